// Saving over a file that another program changed since it was read or
// last written asks first: No leaves that program's file as it is, Yes
// replaces it; a file that is as it was, or gone, is written without a
// word. A change while the document is being written is asked about too.
#include "DocFileWindow.h"

#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "document/EtikettFiler.h"
#include "document/Rechteck.h"
#include "platform/FileStamp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace document_docfile_replace_test_cases {

using platform::FileStamp;

namespace {

QByteArray ReadBytes(const QString& Path)
{
  QFile F(Path);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("(missing)");
}

void WriteBytes(const QString& Path, const QByteArray& Bytes)
{
  QFile F(Path);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
  F.write(Bytes);
}

// Moves the file's modification time Seconds on.
void LaterDate(const QString& Path, int Seconds)
{
  struct stat St;
  ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &St), 0);
  struct timespec Times[2] = {St.st_atim, St.st_mtim};
  Times[1].tv_sec += Seconds;
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, 0), 0);
}

// A rectangle whose record lets another program write the file while the
// document is being written.
class InterruptedRectangle : public TRechteck
{
public:
  using TRechteck::TRechteck;
  std::function<void()> Meanwhile;
  void WriteData(TEtikettFiler& Filer) override
  {
    TRechteck::WriteData(Filer);
    // While the file is written, not while the document is counted.
    if (Meanwhile && qobject_cast<QFileDevice*>(&Filer.Stream()))
      std::exchange(Meanwhile, nullptr)();
  }
};

class DocFileReplace : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    Name = Dir.filePath(QStringLiteral("Kunde.lzq"));
    Window.Design(0).AddFigure(std::make_unique<TRechteck>(&Window.Ctx), false);
  }

  QStringList Entries() const
  {
    return QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QString Name;
  TestDocumentWindow Window;
};

} // namespace

TEST_F(DocFileReplace, AFileChangedSinceItWasReadIsReplacedOnlyWhenTheUserSaysSo)
{
  const QByteArray Others = QByteArrayLiteral("DUVO_0101 the other program's work");
  const struct
  {
    const char* What;
    std::function<void(const QString&)> Change;
    bool Asked;
  } Cases[] = {
    {"nothing changed", [](const QString&) {}, false},
    {"written in place", [&](const QString& P) { WriteBytes(P, Others); }, true},
    {"written in place with the same size, later",
     [](const QString& P) {
       QByteArray Same = ReadBytes(P);
       Same[Same.size() - 1] = char(Same.back() ^ 1);
       WriteBytes(P, Same);
       LaterDate(P, 2);
     },
     true},
    {"replaced by a new file",
     [&](const QString& P) {
       WriteBytes(P + QStringLiteral(".neu"), Others);
       ASSERT_EQ(::rename(QFile::encodeName(P + QStringLiteral(".neu")).constData(),
                          QFile::encodeName(P).constData()),
                 0);
     },
     true},
    {"deleted and made again with the same bytes",
     [&](const QString& P) {
       const QByteArray Same = ReadBytes(P);
       // Kept under another name so that the new file cannot get its number.
       ASSERT_TRUE(QFile::link(P, P + QStringLiteral(".alt")));
       ASSERT_TRUE(QFile::remove(P));
       WriteBytes(P, Same);
       ASSERT_TRUE(QFile::remove(P + QStringLiteral(".alt")));
     },
     true},
    {"deleted", [](const QString& P) { ASSERT_TRUE(QFile::remove(P)); }, false},
  };
  const QString Question =
    QStringLiteral(
      "Die Datei %1 wurde geändert, seit dieses Fenster sie geöffnet oder zuletzt gespeichert hat "
      "(von einem anderen Programm oder auf einem anderen Rechner). Soll sie trotzdem ersetzt werden? "
      "Die dort gemachten Änderungen gehen dann verloren.")
      .arg(Name);
  for (const auto& C : Cases) {
    for (const int Answer : {platform::mbNo, platform::mbYes}) {
      SCOPED_TRACE(std::string(C.What) + (Answer == platform::mbYes ? ", yes" : ", no"));
      QFile::remove(Name);
      Fakes.Messages->Clear();
      // What this window wrote last, then the other program's turn.
      TEtikettFiler First(Window);
      ASSERT_TRUE(First.Save(Name));
      const FileStamp Known = First.Stamp();
      ASSERT_EQ(Known, FileStamp::Of(Name));
      const QByteArray Ours = ReadBytes(Name);
      C.Change(Name);
      const QByteArray There = ReadBytes(Name);

      Fakes.Messages->Answers = {Answer};
      TEtikettFiler F(Window);
      const bool Saved = F.Save(Name, &Known);
      if (!C.Asked) {
        EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
        EXPECT_TRUE(Saved);
        EXPECT_EQ(ReadBytes(Name), Ours);
        EXPECT_EQ(F.Stamp(), FileStamp::Of(Name));
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("Kunde.lzq")});
        break; // the answer does not matter
      }
      ASSERT_EQ(Fakes.Messages->Shown.size(), 1);
      EXPECT_EQ(Fakes.Messages->Shown[0].Text, Question);
      EXPECT_EQ(Fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
      EXPECT_EQ(Fakes.Messages->Shown[0].Buttons, platform::mbYes | platform::mbNo);
      EXPECT_EQ(Saved, Answer == platform::mbYes);
      EXPECT_EQ(ReadBytes(Name), Answer == platform::mbYes ? Ours : There);
      if (Answer == platform::mbYes) {
        EXPECT_EQ(F.Stamp(), FileStamp::Of(Name));
      }
      EXPECT_EQ(Entries(), QStringList{QStringLiteral("Kunde.lzq")}) << "nothing left beside it";
      EXPECT_EQ(Fakes.Cursors->Depth, 0);
    }
  }
}

// Another program writes the file while this one writes the document: asked
// before the file is replaced; No keeps the other's file, Yes replaces it.
TEST_F(DocFileReplace, AChangeWhileTheDocumentIsWrittenIsAskedAbout)
{
  const QByteArray Others = QByteArrayLiteral("DUVO_0101 written meanwhile");
  for (const int Answer : {platform::mbNo, platform::mbYes}) {
    SCOPED_TRACE(Answer == platform::mbYes ? "yes" : "no");
    QFile::remove(Name);
    Fakes.Messages->Clear();
    TEtikettFiler First(Window);
    ASSERT_TRUE(First.Save(Name));
    const FileStamp Known = First.Stamp();

    auto Slow = std::make_unique<InterruptedRectangle>(&Window.Ctx);
    Slow->Meanwhile = [&] { WriteBytes(Name, Others); };
    Window.Design(0).AddFigure(std::move(Slow), false);
    Fakes.Messages->Answers = {Answer};
    TEtikettFiler F(Window);
    const bool Saved = F.Save(Name, &Known);
    EXPECT_EQ(Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Saved, Answer == platform::mbYes);
    EXPECT_EQ(ReadBytes(Name) == Others, !Saved);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Kunde.lzq")});
    Window.Design(0).FigureList.Delete(Window.Design(0).GetFigureCount() - 1);
  }
}

// Loading keeps the version read: the same file as it lies on the disk.
TEST_F(DocFileReplace, LoadingKeepsTheVersionRead)
{
  TEtikettFiler First(Window);
  ASSERT_TRUE(First.Save(Name));
  TestDocumentWindow Back;
  TEtikettFiler F(Back);
  ASSERT_TRUE(F.Load(Name));
  EXPECT_TRUE(F.Stamp().Exists);
  EXPECT_EQ(F.Stamp(), FileStamp::Of(Name));
  EXPECT_EQ(F.Stamp(), First.Stamp());
}

} // namespace document_docfile_replace_test_cases
