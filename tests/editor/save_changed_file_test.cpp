// A document open in a window whose file another program wrote meanwhile:
// Save asks before it replaces that file; No keeps the other program's
// file and the window's changes, Yes replaces it, and the next Save asks
// nothing. Save as onto the same file and the close question ask the same.
// A name of 251 letters is saved in place; a name beyond the limit is told.
#include "EditorEnv.h"

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Rechteck.h"
#include "editor/DocumentSession.h"

#include <QDir>
#include <QFile>

namespace editor_save_changed_file_test_cases {
namespace {

void Settle()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents();
}

QByteArray Bytes(const QString& File)
{
  QFile f(File);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Edit(TChild* C)
{
  C->ActiveDesign()->AddFigure(std::make_unique<TRechteck>(C->Context()), false);
  C->SetModified(true);
}

// Another run of the program: it opens the file, adds a figure and saves.
void AnotherProgramSaves(const QString& File)
{
  TDocumentSession other;
  TEtikettFiler in(other);
  ASSERT_TRUE(in.Load(File));
  other.ActiveDesign()->AddFigure(std::make_unique<TRechteck>(other.Context()), false);
  other.ActiveDesign()->AddFigure(std::make_unique<TRechteck>(other.Context()), false);
  TEtikettFiler out(other);
  ASSERT_TRUE(out.Save(File));
}

QString Question(const QString& File)
{
  return QStringLiteral(
           "Die Datei %1 wurde geändert, seit dieses Fenster sie geöffnet oder zuletzt gespeichert "
           "hat (von einem anderen Programm oder auf einem anderen Rechner). Soll sie trotzdem "
           "ersetzt werden? Die dort gemachten Änderungen gehen dann verloren.")
    .arg(File);
}

QStringList Entries(const QString& Folder)
{
  return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(SaveChangedFile, SaveAsksBeforeItReplacesAnotherProgramsWork)
{
  TEditorEnv env;
  const QString root = env.Settings.Root() + QStringLiteral("/docs");
  ASSERT_TRUE(QDir().mkpath(root));
  const QString file = root + QStringLiteral("/a.lzq");
  {
    TDocumentSession first;
    TEtikettFiler(first).Save(file);
  }
  auto m = env.MakeMaster();
  TChild* c = m->OpenDocument(file);
  ASSERT_NE(c, nullptr);
  Settle();

  // Saved without a change elsewhere: nothing asked.
  Edit(c);
  c->mnuSpeichernClick();
  EXPECT_TRUE(env.Fakes.Messages->Texts().isEmpty()) << env.Fakes.Messages->Texts().join('\n').toStdString();
  EXPECT_FALSE(c->Session().Modified);

  // Through every way the window saves: Save, Save as onto the same file,
  // the close question's Yes. No first, then Yes.
  enum class Way { Save, SaveAsSameFile, CloseQuestion };
  for (Way way : {Way::Save, Way::SaveAsSameFile, Way::CloseQuestion}) {
    SCOPED_TRACE(int(way));
    AnotherProgramSaves(file);
    const QByteArray others = Bytes(file);
    Edit(c);
    const int figures = c->ActiveDesign()->GetFigureCount();
    const auto save = [&] {
      switch (way) {
      case Way::Save: c->mnuSpeichernClick(); return true;
      case Way::SaveAsSameFile:
        env.Fakes.FileDialogs->SaveAnswers = {file};
        c->mnuSpeichernUnterClick();
        return true;
      case Way::CloseQuestion: return c->CloseQuery();
      }
      return false;
    };

    env.Fakes.Messages->Clear();
    // The close question's Yes comes first.
    if (way == Way::CloseQuestion)
      env.Fakes.Messages->Answers = {platform::mbYes, platform::mbNo};
    else
      env.Fakes.Messages->Answers = {platform::mbNo};
    const bool closes = save();
    Settle();
    EXPECT_EQ(env.Fakes.Messages->Texts().value(env.Fakes.Messages->Texts().size() - 1), Question(file));
    EXPECT_EQ(Bytes(file), others) << "No keeps the other program's file";
    EXPECT_TRUE(c->Session().Modified) << "and the window's changes";
    EXPECT_EQ(c->ActiveDesign()->GetFigureCount(), figures);
    EXPECT_EQ(c->Session().FileName, file);
    EXPECT_TRUE(way != Way::CloseQuestion || !closes) << "the window stays open";

    env.Fakes.Messages->Clear();
    if (way == Way::CloseQuestion)
      env.Fakes.Messages->Answers = {platform::mbYes, platform::mbYes};
    else
      env.Fakes.Messages->Answers = {platform::mbYes};
    EXPECT_TRUE(save());
    Settle();
    EXPECT_EQ(env.Fakes.Messages->Texts().value(env.Fakes.Messages->Texts().size() - 1), Question(file));
    EXPECT_NE(Bytes(file), others);
    EXPECT_FALSE(c->Session().Modified);
    TDocumentSession back;
    ASSERT_TRUE(TEtikettFiler(back).Load(file));
    EXPECT_EQ(back.ActiveDesign()->GetFigureCount(), figures) << "the window's document replaced it";

    // What the window wrote is its own now: the next save asks nothing.
    env.Fakes.Messages->Clear();
    Edit(c);
    c->mnuSpeichernClick();
    EXPECT_TRUE(env.Fakes.Messages->Texts().isEmpty())
      << env.Fakes.Messages->Texts().join('\n').toStdString();
    EXPECT_EQ(Entries(root), QStringList{QStringLiteral("a.lzq")});
  }
  c->SetModified(false);
}

// A document whose name has 251 letters (and one up to the 255-byte limit)
// opens and is saved in place, by Save and by Save as; a name beyond the
// limit is told as too long.
TEST(SaveChangedFile, LongNamesAreSavedInPlace)
{
  TEditorEnv env;
  const QString root = env.Settings.Root() + QStringLiteral("/lang");
  ASSERT_TRUE(QDir().mkpath(root));
  auto m = env.MakeMaster();
  for (int letters : {251, 255}) {
    SCOPED_TRACE(letters);
    const QString name = QString(letters - 4, QLatin1Char('L')) + QStringLiteral(".lzq");
    const QString file = root + QLatin1Char('/') + name;
    {
      TDocumentSession first;
      ASSERT_TRUE(TEtikettFiler(first).Save(file));
    }
    TChild* c = m->OpenDocument(file);
    ASSERT_NE(c, nullptr);
    Settle();
    const QByteArray before = Bytes(file);
    Edit(c);
    c->mnuSpeichernClick();
    Settle();
    EXPECT_TRUE(env.Fakes.Messages->Texts().isEmpty())
      << env.Fakes.Messages->Texts().join('\n').toStdString();
    EXPECT_FALSE(c->Session().Modified);
    EXPECT_NE(Bytes(file), before);
    Edit(c);
    env.Fakes.FileDialogs->SaveAnswers = {file};
    c->mnuSpeichernUnterClick();
    Settle();
    EXPECT_TRUE(env.Fakes.Messages->Texts().isEmpty())
      << env.Fakes.Messages->Texts().join('\n').toStdString();
    EXPECT_FALSE(c->Session().Modified);
    EXPECT_EQ(Entries(root), QStringList{name});
    c->mnuSchliessenClick();
    Settle();
    QFile::remove(file);
  }

  // One letter more than the folder takes.
  TDocumentSession s;
  s.ActiveDesign()->AddFigure(std::make_unique<TRechteck>(s.Context()), false);
  const QString tooLong = QString(252, QLatin1Char('L')) + QStringLiteral(".lzq");
  env.Fakes.FileDialogs->SaveAnswers = {root + QLatin1Char('/') + tooLong};
  QString message;
  try {
    s.Save(true);
  } catch (const Exception& E) {
    message = E.Message();
  }
  EXPECT_EQ(message,
            QStringLiteral("Die Datei %1/%2 konnte nicht gespeichert werden.\r\n\r\nDer Dateiname %2 ist "
                           "zu lang: Im Ordner %1 darf ein Name höchstens 255 Bytes lang sein.")
              .arg(root, tooLong));
  EXPECT_TRUE(Entries(root).isEmpty());
}

} // namespace editor_save_changed_file_test_cases
