// Saving over a file that another program changed since it was read or
// last written asks first: No leaves that program's file as it is, Yes
// replaces it; a file that is as it was (or only touched), or gone, is
// written without a word. A change right before the file is replaced is
// asked about too.
#include "DocFileWindow.h"

#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "document/EtikettFiler.h"
#include "document/Rechteck.h"
#include "platform/FileStamp.h"
#include "platform/SaveFile.h"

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

// Another last byte, the same size.
void EditInPlace(const QString& Path)
{
  QByteArray Same = ReadBytes(Path);
  Same[Same.size() - 1] = char(Same.back() ^ 1);
  WriteBytes(Path, Same);
}

// Runs Change on the file and puts its modification time back, as cp -p
// and rsync --inplace do; the change time cannot be put back.
void KeepingTheDate(const QString& Path, const std::function<void()>& Change)
{
  struct stat St;
  ASSERT_EQ(::stat(QFile::encodeName(Path).constData(), &St), 0);
  // The system dates changes by a clock of a few milliseconds: the edit
  // comes after its next tick, as it would for a person.
  const QString Probe = Path + QStringLiteral(".uhr");
  for (int Tries = 0; Tries < 1000; ++Tries) {
    WriteBytes(Probe, "tick");
    struct stat P;
    ASSERT_EQ(::stat(QFile::encodeName(Probe).constData(), &P), 0);
    if (P.st_ctim.tv_sec != St.st_ctim.tv_sec || P.st_ctim.tv_nsec != St.st_ctim.tv_nsec)
      break;
    ::usleep(1000);
  }
  QFile::remove(Probe);
  Change();
  const struct timespec Times[2] = {St.st_atim, St.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Path).constData(), Times, 0), 0);
}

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
       EditInPlace(P);
       LaterDate(P, 2);
     },
     true},
    {"an edit of the same size written in place, its date put back",
     [](const QString& P) { KeepingTheDate(P, [&] { EditInPlace(P); }); }, true},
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
       // Kept under another name (a hard link) so that the new file cannot
       // get its number.
       ASSERT_EQ(
         ::link(QFile::encodeName(P).constData(), QFile::encodeName(P + QStringLiteral(".alt")).constData()),
         0);
       ASSERT_TRUE(QFile::remove(P));
       WriteBytes(P, Same);
       ASSERT_TRUE(QFile::remove(P + QStringLiteral(".alt")));
     },
     true},
    {"deleted", [](const QString& P) { ASSERT_TRUE(QFile::remove(P)); }, false},
    {"touched", [](const QString& P) { LaterDate(P, 2); }, false},
    {"written again with the same bytes", [](const QString& P) { WriteBytes(P, ReadBytes(P)); }, false},
    {"its rights changed and changed back",
     [](const QString& P) {
       const QFileDevice::Permissions Was = QFile::permissions(P);
       ASSERT_TRUE(QFile::setPermissions(P, Was | QFileDevice::ExeOwner));
       ASSERT_TRUE(QFile::setPermissions(P, Was));
     },
     false},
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

// Another program writes the file at the last moment, once the document is
// on the disk: asked before the file is replaced; No keeps the other's
// file, Yes replaces it.
TEST_F(DocFileReplace, AChangeRightBeforeTheFileIsReplacedIsAskedAbout)
{
  const QByteArray Others = QByteArrayLiteral("DUVO_0101 written meanwhile");
  for (const int Answer : {platform::mbNo, platform::mbYes}) {
    SCOPED_TRACE(Answer == platform::mbYes ? "yes" : "no");
    QFile::remove(Name);
    Fakes.Messages->Clear();
    TEtikettFiler First(Window);
    ASSERT_TRUE(First.Save(Name));
    const FileStamp Known = First.Stamp();
    const QByteArray Ours = ReadBytes(Name);

    platform::SaveFile::Committing = [&] {
      platform::SaveFile::Committing = nullptr;
      WriteBytes(Name, Others);
    };
    Fakes.Messages->Answers = {Answer};
    TEtikettFiler F(Window);
    const bool Saved = F.Save(Name, &Known);
    platform::SaveFile::Committing = nullptr;
    EXPECT_EQ(Fakes.Messages->Shown.size(), 1);
    EXPECT_EQ(Saved, Answer == platform::mbYes);
    EXPECT_EQ(ReadBytes(Name), Saved ? Ours : Others);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Kunde.lzq")});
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

  // What was read is known by its bytes: touched since, the file is saved
  // over without a question; changed in place, it is asked about.
  LaterDate(Name, 2);
  TEtikettFiler Again(Back);
  EXPECT_TRUE(Again.Save(Name, &F.Stamp()));
  EXPECT_TRUE(Fakes.Messages->Shown.isEmpty());
  EXPECT_EQ(Again.Stamp(), FileStamp::Of(Name));
  const FileStamp Saved = Again.Stamp();
  KeepingTheDate(Name, [&] { EditInPlace(Name); });
  Fakes.Messages->Answers = {platform::mbNo};
  TEtikettFiler Third(Back);
  EXPECT_FALSE(Third.Save(Name, &Saved));
  EXPECT_EQ(Fakes.Messages->Shown.size(), 1);
}

} // namespace document_docfile_replace_test_cases
