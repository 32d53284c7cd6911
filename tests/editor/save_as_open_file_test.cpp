// Save as onto a file that another window of the program shows: the user is
// told that it is open there, nothing is written, and the window keeps its
// name; in every edition and by every spelling of the path that opening
// knows. The window's own file and other files are saved as before.
#include "EditorEnv.h"

#include <gtest/gtest.h>

#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Linie.h"
#include "document/Rechteck.h"
#include "editor/DocumentSession.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace editor_save_as_open_file_test_cases {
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

// A window as the session sees it, which knows one file open elsewhere.
class OtherWindowView : public TDocumentSessionView
{
public:
  QString OpenFile;
  QStringList Asked;
  bool FileOpenElsewhere(const QString& Path) override
  {
    Asked << Path;
    return Path == OpenFile;
  }
};

} // namespace

TEST(SaveAsOpenFile, TheSessionAsksItsWindowAndWritesNothing)
{
  TEditorEnv env;
  const QString open = env.Settings.Root() + QStringLiteral("/kunden.lzq");
  {
    QFile f(open);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("des anderen Fensters");
  }
  OtherWindowView view;
  view.OpenFile = open;
  TDocumentSession s;
  s.SetView(&view);
  s.ActiveDesign()->AddFigure(std::make_unique<TRechteck>(s.Context()), false);
  s.FileName = env.Settings.Root() + QStringLiteral("/mein.lzq");
  s.FileNamed = true;
  s.Modified = true;

  env.Fakes.FileDialogs->SaveAnswers = {open};
  EXPECT_FALSE(s.Save(true));
  EXPECT_EQ(env.Fakes.Messages->Texts(),
            QStringList({"Die Datei kunden.lzq ist in einem anderen Fenster geöffnet. Speichern Sie unter "
                         "einem anderen Namen, oder schließen Sie zuerst das andere Fenster."}));
  EXPECT_EQ(Bytes(open), QByteArray("des anderen Fensters"));
  EXPECT_EQ(s.FileName, env.Settings.Root() + QStringLiteral("/mein.lzq"));
  EXPECT_TRUE(s.Modified);
  EXPECT_TRUE(s.SaveCancelled) << "a close waiting for the save stays open";
  // The dialog itself may ask before it takes a file.
  ASSERT_EQ(env.Fakes.FileDialogs->SaveShown.size(), 1);
  const auto& refuse = env.Fakes.FileDialogs->SaveShown[0].RefuseFile;
  ASSERT_TRUE(refuse);
  EXPECT_EQ(refuse(open), env.Fakes.Messages->Texts().value(0));
  EXPECT_EQ(refuse(env.Settings.Root() + QStringLiteral("/neu.lzq")), QString());

  // Another name is written.
  env.Fakes.Messages->Clear();
  s.SaveCancelled = false;
  env.Fakes.FileDialogs->SaveAnswers = {env.Settings.Root() + QStringLiteral("/neu.lzq")};
  EXPECT_TRUE(s.Save(true));
  EXPECT_TRUE(env.Fakes.Messages->Texts().isEmpty());
  EXPECT_EQ(s.FileName, env.Settings.Root() + QStringLiteral("/neu.lzq"));
  EXPECT_FALSE(Bytes(s.FileName).isEmpty());
  EXPECT_FALSE(s.Modified);
  s.SetView(nullptr);
}

// Two windows of the program: Save as in the second onto the first's file,
// by its name and by other spellings of it, is refused; onto its own file
// and onto a new one it saves. Every edition.
TEST(SaveAsOpenFile, AnotherWindowsFileIsNotReplaced)
{
  for (TEdition edition : {TEdition::Label, TEdition::BusinessCard, TEdition::CDLabel}) {
    SCOPED_TRACE(int(edition));
    TEditorEnv env;
    auto m = env.MakeMaster(edition);
    const QString ext = TestEdition(edition).DocumentExtension;
    const QString root = env.Settings.Root();
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("unter")));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/verweis")));

    // The first window shows a saved document.
    TChild* first = m->NewChild();
    first->ActiveDesign()->AddFigure(std::make_unique<TLinie>(first->Context()), false);
    const QString a = root + QStringLiteral("/a.") + ext;
    env.Fakes.FileDialogs->SaveAnswers = {a};
    first->mnuSpeichernUnterClick();
    Settle();
    ASSERT_EQ(first->Session().FileName, a);
    const QByteArray saved = Bytes(a);
    ASSERT_FALSE(saved.isEmpty());

    // The second holds other work.
    TChild* second = m->NewChild();
    Settle();
    second->ActiveDesign()->AddFigure(std::make_unique<TRechteck>(second->Context()), false);
    second->SetModified(true);
    const QString secondName = second->Session().FileName;
    for (const QString& spelling :
         {a, root + QStringLiteral("/unter/../a.") + ext, root + QStringLiteral("/verweis/a.") + ext}) {
      SCOPED_TRACE(spelling.toStdString());
      env.Fakes.Messages->Clear();
      env.Fakes.FileDialogs->SaveAnswers = {spelling};
      second->mnuSpeichernUnterClick();
      Settle();
      EXPECT_EQ(
        env.Fakes.Messages->Texts(),
        QStringList({QStringLiteral("Die Datei a.%1 ist in einem anderen Fenster geöffnet. Speichern Sie "
                                    "unter einem anderen Namen, oder schließen Sie zuerst das andere "
                                    "Fenster.")
                       .arg(ext)}));
      EXPECT_EQ(Bytes(a), saved);
      EXPECT_EQ(second->Session().FileName, secondName);
      EXPECT_TRUE(second->Session().Modified);
    }

    // The first window saves as onto its own file; the second onto a new one.
    env.Fakes.Messages->Clear();
    env.Fakes.FileDialogs->SaveAnswers = {a};
    first->mnuSpeichernUnterClick();
    const QString b = root + QStringLiteral("/b.") + ext;
    env.Fakes.FileDialogs->SaveAnswers = {b};
    second->mnuSpeichernUnterClick();
    Settle();
    EXPECT_TRUE(env.Fakes.Messages->Texts().isEmpty())
      << env.Fakes.Messages->Texts().join('\n').toStdString();
    EXPECT_EQ(second->Session().FileName, b);
    EXPECT_FALSE(second->Session().Modified);
    EXPECT_NE(Bytes(b), QByteArray());

    for (TChild* c : m->Children())
      c->SetModified(false);
    for (TChild* c : m->Children())
      c->mnuSchliessenClick();
    Settle();
  }
}

// A window's file moved away outside the program is still that window's
// name: Save as onto it in another window is refused, and the window's own
// Save writes it again. A window whose name leads through a link to the
// file another window holds is told so by Save, which asks for another name
// and writes nothing over the other's file.
TEST(SaveAsOpenFile, AFileMovedAwayOrReachedThroughALinkIsNotReplaced)
{
  TEditorEnv env;
  auto m = env.MakeMaster();
  const QString root = env.Settings.Root();
  ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("unter")));
  const QString told =
    QStringLiteral("Die Datei %1 ist in einem anderen Fenster geöffnet. Speichern Sie unter "
                   "einem anderen Namen, oder schließen Sie zuerst das andere Fenster.");
  const auto edit = [](TChild* C) {
    C->ActiveDesign()->AddFigure(std::make_unique<TRechteck>(C->Context()), false);
    C->SetModified(true);
  };

  TChild* first = m->NewChild();
  edit(first);
  const QString a = root + QStringLiteral("/a.lzq");
  env.Fakes.FileDialogs->SaveAnswers = {a};
  first->mnuSpeichernUnterClick();
  Settle();
  ASSERT_EQ(first->Session().FileName, a);
  edit(first);
  ASSERT_TRUE(QFile::rename(a, root + QStringLiteral("/weg.lzq")));

  TChild* second = m->NewChild();
  edit(second);
  const QString secondName = second->Session().FileName;
  for (const QString& spelling : {a, root + QStringLiteral("/unter/../a.lzq")}) {
    SCOPED_TRACE(spelling.toStdString());
    env.Fakes.Messages->Clear();
    env.Fakes.FileDialogs->SaveAnswers = {spelling};
    second->mnuSpeichernUnterClick();
    Settle();
    EXPECT_EQ(env.Fakes.Messages->Texts(), QStringList{told.arg(QStringLiteral("a.lzq"))});
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(second->Session().FileName, secondName);
  }
  env.Fakes.Messages->Clear();
  first->mnuSpeichernClick();
  Settle();
  EXPECT_TRUE(env.Fakes.Messages->Texts().isEmpty()) << env.Fakes.Messages->Texts().join('\n').toStdString();
  EXPECT_FALSE(Bytes(a).isEmpty());
  EXPECT_FALSE(first->Session().Modified);

  // A name that leads through a link to a file that went away; another
  // window then saves under the file's own name.
  const QString b = root + QStringLiteral("/b.lzq"), link = root + QStringLiteral("/verweis.lzq");
  env.Fakes.FileDialogs->SaveAnswers = {b};
  second->mnuSpeichernUnterClick();
  Settle();
  ASSERT_EQ(second->Session().FileName, b);
  ASSERT_TRUE(QFile::link(b, link));
  second->mnuSchliessenClick();
  Settle();
  TChild* third = m->OpenDocument(link);
  ASSERT_NE(third, nullptr);
  ASSERT_TRUE(QFile::rename(b, root + QStringLiteral("/b-weg.lzq")));
  TChild* fourth = m->NewChild();
  edit(fourth);
  fourth->ActiveDesign()->AddFigure(std::make_unique<TLinie>(fourth->Context()), false);
  env.Fakes.FileDialogs->SaveAnswers = {b};
  fourth->mnuSpeichernUnterClick();
  Settle();
  ASSERT_EQ(fourth->Session().FileName, b);
  const QByteArray fourths = Bytes(b);
  ASSERT_FALSE(fourths.isEmpty());

  edit(third);
  env.Fakes.Messages->Clear();
  env.Fakes.FileDialogs->SaveShown.clear();
  env.Fakes.FileDialogs->SaveAnswers.clear();
  third->mnuSpeichernClick();
  Settle();
  EXPECT_EQ(env.Fakes.Messages->Texts(), QStringList{told.arg(QStringLiteral("verweis.lzq"))});
  EXPECT_EQ(env.Fakes.FileDialogs->SaveShown.size(), 1) << "Save as asks for another name";
  EXPECT_EQ(Bytes(b), fourths);
  EXPECT_TRUE(third->Session().Modified);
  EXPECT_TRUE(third->Session().SaveCancelled);

  for (TChild* c : m->Children())
    c->SetModified(false);
  for (TChild* c : m->Children())
    c->mnuSchliessenClick();
  Settle();
}

} // namespace editor_save_as_open_file_test_cases
