// A file saved through a new file beside it that replaces it only when
// complete: names up to the file system's limit are saved in place, links
// are followed, permissions kept, a cancelled or failed save leaves the
// target and nothing else; the stamp of what was written is the file's,
// with the digest of its bytes; where the system will not name the new
// file, its bytes go into a named one, and when that one finds no room the
// target stays as it was.
#include "common/FullDisk.h"
#include "platform/FileStamp.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform_save_file_test_cases {

using platform::ContentDigest;
using platform::FileStamp;
using platform::SaveFile;

namespace {

QByteArray Bytes(const QString& Name)
{
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void Write(const QString& Name, const QByteArray& Data)
{
  QFile f(Name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Data);
}

// Saves Data to Name; true when the commit took it.
bool Save(const QString& Name, const QByteArray& Data)
{
  SaveFile f(Name);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  f.write(Data);
  return f.commit();
}

QStringList Entries(const QString& Folder)
{
  return QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// The seams of every SaveFile as they were, however the test ends: a seam
// left set (a Sync that captured the test's locals) would take the next
// test down with it.
struct SeamsBack
{
  SeamsBack() = default;
  SeamsBack(const SeamsBack&) = delete;
  SeamsBack& operator=(const SeamsBack&) = delete;
  ~SeamsBack()
  {
    SaveFile::RefuseUnnamedLinks = false;
    SaveFile::Sync = nullptr;
    SaveFile::Committing = nullptr;
  }
};

} // namespace

// Every name the folder takes is saved in place, up to the last byte of the
// limit, with letters of one byte and of two; nothing else is left.
TEST(SaveFile, NamesUpToTheLimitAreSavedInPlace)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const long nameMax = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
  ASSERT_GE(nameMax, 255);
  const struct
  {
    const char* What;
    QString Name;
  } cases[] = {
    {"a short name", QStringLiteral("Kunde.lzq")},
    {"251 letters", QString(247, QLatin1Char('a')) + QStringLiteral(".lzq")},
    {"the whole limit", QString(251, QLatin1Char('b')) + QStringLiteral(".lzq")},
    {"two-byte letters to the limit", QString(125, QChar(0xE4)) + QStringLiteral("c.lzq")},
    {"letters of four bytes at the cut",
     QString(43, QLatin1Char('d')) + QStringLiteral("\U0001F600").repeated(53)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const QString name = dir.filePath(c.Name);
    ASSERT_LE(QFile::encodeName(c.Name).size(), 255);
    EXPECT_TRUE(Save(name, "first")) << "a new file";
    EXPECT_EQ(Bytes(name), QByteArray("first"));
    EXPECT_TRUE(Save(name, "second")) << "in place";
    EXPECT_EQ(Bytes(name), QByteArray("second"));
    EXPECT_EQ(Entries(dir.path()), QStringList{c.Name});
    QFile::remove(name);
  }
}

// The temporary name keeps the target's start and fits the limit.
TEST(SaveFile, TheTemporaryNameFitsTheLimit)
{
  const struct
  {
    QString Name;
    long NameMax;
    QString Expected;
  } cases[] = {
    {QStringLiteral("/a/Kunde.lzq"), 255, QStringLiteral("/a/Kunde.lzq.XyZ012")},
    {QStringLiteral("/a/abcdefgh.lzq"), 12, QStringLiteral("/a/abcde.XyZ012")},
    // Two bytes each: a letter is never cut in half.
    {QStringLiteral("/a/\u00e4\u00e4\u00e4\u00e4"), 12, QStringLiteral("/a/\u00e4\u00e4.XyZ012")},
    {QStringLiteral("/a/x\U0001F600y"), 11, QStringLiteral("/a/x.XyZ012")},
  };
  for (const auto& c : cases) {
    const QString made = SaveFile::TemporaryName(c.Name, QStringLiteral("XyZ012"), c.NameMax);
    EXPECT_EQ(made, c.Expected);
    EXPECT_LE(QFile::encodeName(made.section(QLatin1Char('/'), -1)).size(), c.NameMax);
  }
}

// A folder of short names (14 bytes, 12) still takes a save's temporary
// name: the mark is left out where it cannot fit.
TEST(SaveFile, TheTemporaryNameFitsShortNameLimits)
{
  const struct
  {
    long NameMax;
    bool Marked;
  } cases[] = {{255, true}, {30, true}, {18, true}, {17, false}, {14, false}, {12, false}, {8, false}};
  for (const auto& c : cases) {
    const QString made =
      SaveFile::TemporaryName(QStringLiteral("/a/Kunde.lzq"), SaveFile::RandomSuffix(c.NameMax), c.NameMax);
    const QString name = made.section(QLatin1Char('/'), -1);
    EXPECT_LE(QFile::encodeName(name).size(), c.NameMax) << name.toStdString();
    EXPECT_EQ(name.endsWith(QStringLiteral(".quira-save")), c.Marked) << name.toStdString();
  }
}

// The file a link names is replaced and the link stays; the old file's
// permissions stay; the stamp is that of the file now there.
TEST(SaveFile, LinksAndPermissionsStay)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString real = dir.filePath(QStringLiteral("echt.lzq"));
  const QString link = dir.filePath(QStringLiteral("verweis.lzq"));
  Write(real, "old");
  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
  ASSERT_TRUE(QFile::link(real, link));

  SaveFile f(link);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("new");
  ASSERT_TRUE(f.commit());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Bytes(real), QByteArray("new"));
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(f.writtenStamp(), FileStamp::Of(real));
  EXPECT_TRUE(f.writtenStamp().Exists);
  EXPECT_EQ(f.writtenStamp().Size, 3);
  EXPECT_EQ(Entries(dir.path()), (QStringList{QStringLiteral("echt.lzq"), QStringLiteral("verweis.lzq")}));
}

// A link is followed where the system would follow it: not when another
// user (not the folder's owner) put it in a folder that everybody may write
// and that is sticky, as /tmp; there the save is refused and the file the
// link names stays as it was. Links of the user, of the folder's owner, and
// links in other folders are followed. (Links of another user are made
// with lchown, which needs root.)
TEST(SaveFile, ALinkOfAnotherUserInASharedFolderIsNotFollowed)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const uid_t Me = ::geteuid();
  const uid_t Other = Me == 4242 ? 4243 : 4242;
  const uid_t Third = Other + 10;
  const struct
  {
    const char* What;
    mode_t FolderMode;
    uid_t FolderOwner;
    uid_t LinkOwner;
    bool Followed;
  } Cases[] = {
    {"another user's link in a sticky shared folder", 01777, Me, Other, false},
    {"another user's link in a sticky shared folder of a third", 01777, Third, Other, false},
    {"the user's own link there", 01777, Other, Me, true},
    {"the folder owner's link there", 01777, Other, Other, true},
    {"another user's link in a shared folder that is not sticky", 0777, Me, Other, true},
    {"another user's link in a sticky folder only its owner writes", 01755, Me, Other, true},
  };
  const QString important = dir.filePath(QStringLiteral("wichtig.txt"));
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    Write(important, "geheim");
    ASSERT_EQ(::chmod(QFile::encodeName(important).constData(), 0600), 0);
    const QString shared = dir.filePath(QStringLiteral("geteilt"));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QString link = shared + QStringLiteral("/bericht.pdf");
    ASSERT_TRUE(QFile::link(important, link));
    if (::lchown(QFile::encodeName(link).constData(), C.LinkOwner, C.LinkOwner) != 0) {
      ASSERT_EQ(errno, EPERM);
      GTEST_SKIP() << "links of another user are made by root only";
    }
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), C.FolderOwner, C.FolderOwner), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), C.FolderMode), 0);
    // Reached through a link of the user's own elsewhere too.
    const QString mine = dir.filePath(QStringLiteral("meiner.pdf"));
    ASSERT_TRUE(QFile::link(link, mine));
    for (const QString& Target : {link, mine}) {
      SCOPED_TRACE(Target.toStdString());
      Write(important, "geheim");
      SaveFile f(Target);
      const bool Opened = f.open(QIODevice::WriteOnly);
      EXPECT_EQ(Opened, C.Followed);
      EXPECT_EQ(platform::RefusedLink(Target).isEmpty(), C.Followed);
      if (Opened) {
        f.write("%PDF");
        EXPECT_TRUE(f.commit());
      } else {
        EXPECT_EQ(f.errorString().toStdString(), std::strerror(EACCES));
        EXPECT_EQ(platform::RefusedLink(Target), link);
      }
      EXPECT_EQ(Bytes(important), C.Followed ? QByteArray("%PDF") : QByteArray("geheim"));
      EXPECT_TRUE(QFileInfo(link).isSymLink());
      EXPECT_EQ(Entries(shared), QStringList{QStringLiteral("bericht.pdf")});
    }
    ASSERT_TRUE(QFile::remove(mine));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0700), 0);
    ASSERT_TRUE(QDir(shared).removeRecursively());
  }
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("wichtig.txt")});
}

// A link to a folder on the way is followed as a link at the last name is:
// not when another user (not the folder's owner) put it in a folder that
// everybody may write and that is sticky; then the save is refused, that
// link is named, and the file in the folder it names stays. Reached
// through the user's own links too, one after the other. (Links of another
// user are made with lchown, which needs root.)
TEST(SaveFile, ALinkToAFolderOnTheWayIsFollowedOnlyWhereTheSystemWould)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const uid_t Me = ::geteuid();
  const uid_t Other = Me == 4242 ? 4243 : 4242;
  const QString privat = dir.filePath(QStringLiteral("privat"));
  ASSERT_TRUE(QDir().mkpath(privat));
  const QString important = privat + QStringLiteral("/wichtig.lzq");
  const struct
  {
    const char* What;
    mode_t FolderMode;
    uid_t FolderOwner;
    uid_t LinkOwner;
    bool Followed;
  } Cases[] = {
    {"another user's link in a sticky shared folder", 01777, Me, Other, false},
    {"the user's own link there", 01777, Other, Me, true},
    {"the folder owner's link there", 01777, Other, Other, true},
    {"another user's link in a shared folder that is not sticky", 0777, Me, Other, true},
    {"another user's link in a sticky folder only its owner writes", 01755, Me, Other, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    const QString shared = dir.filePath(QStringLiteral("geteilt"));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QString link = shared + QStringLiteral("/ablage");
    // Relative, through the shared folder's parent.
    ASSERT_TRUE(QFile::link(QStringLiteral("../privat"), link));
    if (::lchown(QFile::encodeName(link).constData(), C.LinkOwner, C.LinkOwner) != 0) {
      ASSERT_EQ(errno, EPERM);
      GTEST_SKIP() << "links of another user are made by root only";
    }
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), C.FolderOwner, C.FolderOwner), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), C.FolderMode), 0);
    // The user's own links: to the file through the folder link, and to the
    // folder link itself, then a folder below the chain.
    const QString toFile = dir.filePath(QStringLiteral("zur-datei.lzq"));
    const QString toFolder = dir.filePath(QStringLiteral("zum-ordner"));
    ASSERT_TRUE(QFile::link(link + QStringLiteral("/wichtig.lzq"), toFile));
    ASSERT_TRUE(QFile::link(QStringLiteral("geteilt/ablage"), toFolder));
    for (const QString& Target :
         {link + QStringLiteral("/wichtig.lzq"), toFile, toFolder + QStringLiteral("/wichtig.lzq"),
          toFolder + QStringLiteral("/../privat/wichtig.lzq")}) {
      SCOPED_TRACE(Target.toStdString());
      Write(important, "geheim");
      ASSERT_EQ(::chmod(QFile::encodeName(important).constData(), 0600), 0);
      SaveFile f(Target);
      const bool Opened = f.open(QIODevice::WriteOnly);
      EXPECT_EQ(Opened, C.Followed);
      if (Opened) {
        f.write("neu");
        EXPECT_TRUE(f.commit());
        EXPECT_TRUE(platform::RefusedLink(Target).isEmpty());
      } else {
        EXPECT_EQ(f.errorString().toStdString(), std::strerror(EACCES));
        EXPECT_EQ(platform::RefusedLink(Target), link);
      }
      EXPECT_EQ(Bytes(important), C.Followed ? QByteArray("neu") : QByteArray("geheim"));
      EXPECT_EQ(Entries(privat), QStringList{QStringLiteral("wichtig.lzq")});
      EXPECT_EQ(Entries(shared), QStringList{QStringLiteral("ablage")});
    }
    ASSERT_TRUE(QFile::remove(toFile));
    ASSERT_TRUE(QFile::remove(toFolder));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0700), 0);
    ASSERT_TRUE(QDir(shared).removeRecursively());
  }
}

// The path is taken as the system takes it: relative to the current
// folder, ".." after a link to a folder being the parent of the folder it
// names, a link that names no file yet makes that file, a name ending in
// "/" names a folder, a chain of 40 links is followed and one of 41 refused
// (ELOOP); a loop of links is saved over as the link. Each save writes the
// file the system's own reading of the path finds.
TEST(SaveFile, PathsAreFollowedAsTheSystemFollowsThem)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString root = dir.path();
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/a/b")));
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/c")));
  // b2 names a/b: b2/.. is a, not the folder of b2.
  ASSERT_TRUE(QFile::link(QStringLiteral("a/b"), root + QStringLiteral("/b2")));
  ASSERT_TRUE(QFile::link(QStringLiteral("../c/neu.lzq"), root + QStringLiteral("/a/zu-neu.lzq")));
  ASSERT_TRUE(QFile::link(QStringLiteral("zu-neu.lzq"), root + QStringLiteral("/a/kette.lzq")));
  ASSERT_TRUE(QFile::link(QStringLiteral("schleife2"), root + QStringLiteral("/schleife1")));
  ASSERT_TRUE(QFile::link(QStringLiteral("schleife1"), root + QStringLiteral("/schleife2")));
  ASSERT_TRUE(QFile::link(root + QStringLiteral("/c/fehlt/x.lzq"), root + QStringLiteral("/ins-leere.lzq")));
  // Chains of the user's own links: 40 the system follows, 41 it refuses.
  for (const int Length : {40, 41})
    for (int i = 0; i < Length; ++i)
      ASSERT_TRUE(QFile::link(i + 1 < Length ? QStringLiteral("k%1-%2").arg(Length).arg(i + 1)
                                             : QStringLiteral("c/kette%1.lzq").arg(Length),
                              root + QStringLiteral("/k%1-%2").arg(Length).arg(i)));
  for (const int Length : {40, 41}) {
    const int Fd = ::open(QFile::encodeName(root + QStringLiteral("/k%1-0").arg(Length)).constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(Fd >= 0 ? 0 : errno, Length == 41 ? ELOOP : 0) << "the system's own reading, " << Length;
    if (Fd >= 0) {
      ::close(Fd);
      ::unlink(QFile::encodeName(root + QStringLiteral("/c/kette40.lzq")).constData());
    }
  }
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(root + QStringLiteral("/a")));
  const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
  const struct
  {
    QString Target;
    QString Written; // the file that holds the bytes after the save; empty: refused
    int Error;
  } Cases[] = {
    {QStringLiteral("relativ.lzq"), root + QStringLiteral("/a/relativ.lzq"), 0},
    {root + QStringLiteral("/b2/../oben.lzq"), root + QStringLiteral("/a/oben.lzq"), 0},
    {QStringLiteral("../b2/./unten.lzq"), root + QStringLiteral("/a/b/unten.lzq"), 0},
    {QStringLiteral("kette.lzq"), root + QStringLiteral("/c/neu.lzq"), 0},
    {root + QStringLiteral("//c///doppelt.lzq"), root + QStringLiteral("/c/doppelt.lzq"), 0},
    {root + QStringLiteral("/schleife1"), root + QStringLiteral("/schleife1"), 0},
    {root + QStringLiteral("/c/"), QString(), EISDIR},
    {root + QStringLiteral("/c/."), QString(), EISDIR},
    {root + QStringLiteral("/b2"), QString(), EISDIR},
    {root + QStringLiteral("/a/relativ.lzq/x"), QString(), ENOTDIR},
    {root + QStringLiteral("/ins-leere.lzq"), QString(), ENOENT},
    {root + QStringLiteral("/k40-0"), root + QStringLiteral("/c/kette40.lzq"), 0},
    {root + QStringLiteral("/k41-0"), QString(), ELOOP},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Target.toStdString());
    SaveFile f(C.Target);
    const bool Opened = f.open(QIODevice::WriteOnly);
    ASSERT_EQ(Opened, C.Error == 0) << f.errorString().toStdString();
    if (!Opened) {
      EXPECT_EQ(f.errorString().toStdString(), std::strerror(C.Error));
      continue;
    }
    f.write(QFile::encodeName(C.Target));
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(Bytes(C.Written), QFile::encodeName(C.Target));
    if (C.Target.endsWith(QLatin1String("schleife1")))
      EXPECT_FALSE(QFileInfo(C.Written).isSymLink()) << "the loop is broken at the name saved";
    else
      EXPECT_EQ(Bytes(C.Target), QFile::encodeName(C.Target)) << "the system reads what was written";
  }
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("/a/kette.lzq")).isSymLink());
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("/k41-0")).isSymLink()) << "the refused chain stays whole";
  EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/c/kette41.lzq")));
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("/a/zu-neu.lzq")).isSymLink());
  EXPECT_TRUE(QFileInfo(root + QStringLiteral("/b2")).isSymLink());
}

namespace {

// A process of another user that makes a link at Link to To and removes it
// again, over and over, until the object goes.
class LinkFlipper
{
public:
  LinkFlipper(const QString& Link, const QString& To, uid_t Other)
  {
    const QByteArray L = QFile::encodeName(Link), T = QFile::encodeName(To);
    const pid_t Parent = ::getpid();
    FPid = ::fork();
    if (FPid != 0)
      return;
    // Only calls of the system from here on: the test's other threads are
    // not in this process.
    (void)::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != Parent || ::setresgid(Other, Other, Other) != 0 ||
        ::setresuid(Other, Other, Other) != 0)
      ::_exit(1);
    for (;;) {
      (void)::symlink(T.constData(), L.constData());
      (void)::unlink(L.constData());
    }
  }
  LinkFlipper(const LinkFlipper&) = delete;
  LinkFlipper& operator=(const LinkFlipper&) = delete;
  ~LinkFlipper() { (void)Stop(); }
  bool Started() const { return FPid > 0; }
  // Whether it flipped until now (it did not end by itself).
  bool Stop()
  {
    if (FPid <= 0)
      return false;
    ::kill(FPid, SIGKILL);
    int Status = 0;
    ::waitpid(FPid, &Status, 0);
    FPid = -1;
    return WIFSIGNALED(Status);
  }

private:
  pid_t FPid = -1;
};

} // namespace

// Another user who makes and removes a link at the name a save writes, or at
// a folder on its way, again and again, in a shared sticky folder: whatever
// the moment the link comes or goes, the file it names keeps its bytes; a
// save that is refused says so, and one that says it is done left its own
// file at the name. (The other user's process is made by root only.)
TEST(SaveFile, ALinkThatComesAndGoesWhileTheSaveRunsLeadsNowhereElse)
{
  if (::geteuid() != 0)
    GTEST_SKIP() << "a process of another user is made by root only";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const uid_t Other = 4242;
  const SeamsBack back;
  // Nothing waits for the disk: the race is what is looked at.
  SaveFile::Sync = [](int) { return 0; };
  const QString privat = dir.filePath(QStringLiteral("privat"));
  ASSERT_TRUE(QDir().mkpath(privat));
  const QString important = privat + QStringLiteral("/wichtig.lzq");
  Write(important, "geheim");
  ASSERT_EQ(::chmod(QFile::encodeName(important).constData(), 0600), 0);
  // The other user reaches the shared folder.
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  const QString shared = dir.filePath(QStringLiteral("geteilt"));
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  const struct
  {
    const char* What;
    QString Link, To, Target;
  } Cases[] = {
    {"at the name", shared + QStringLiteral("/bericht.lzq"), important,
     shared + QStringLiteral("/bericht.lzq")},
    {"at a folder on the way", shared + QStringLiteral("/ablage"), privat,
     shared + QStringLiteral("/ablage/wichtig.lzq")},
  };
  const QByteArray data = "neu";
  constexpr int Saves = 3000;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    LinkFlipper flipper(C.Link, C.To, Other);
    ASSERT_TRUE(flipper.Started());
    int refused = 0, done = 0;
    for (int i = 0; i < Saves; ++i) {
      SaveFile f(C.Target);
      bool committed = false;
      if (f.open(QIODevice::WriteOnly)) {
        f.write(data);
        committed = f.commit();
      } else {
        ++refused;
        EXPECT_FALSE(f.errorString().isEmpty());
      }
      ASSERT_EQ(Bytes(important), QByteArray("geheim")) << "save " << i << " went through the link";
      struct stat st;
      const QByteArray name = QFile::encodeName(C.Target);
      if (committed) {
        ++done;
        ASSERT_EQ(::lstat(name.constData(), &st), 0) << "save " << i << " said done, and nothing is there";
        ASSERT_TRUE(S_ISREG(st.st_mode)) << "save " << i;
        ASSERT_EQ(st.st_uid, ::geteuid());
        ASSERT_EQ(Bytes(C.Target), data);
      }
      // The name free again for the next save.
      if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
          st.st_ino != FileStamp::Of(important).Inode)
        ::unlink(name.constData());
    }
    EXPECT_TRUE(flipper.Stop()) << "the other user's process ran throughout";
    RecordProperty(std::string(C.What) + " refused", refused);
    RecordProperty(std::string(C.What) + " saved", done);
    QFile::remove(C.Link);
    EXPECT_EQ(Bytes(important), QByteArray("geheim"));
    EXPECT_EQ(Entries(privat), QStringList{QStringLiteral("wichtig.lzq")});
  }
}

// What a stopped save of the document left beside it (its whole name, a
// dot, six letters and digits, ".quira-save": a file of the user's that no
// save holds locked) goes at the next save of that document. Everything
// else stays: the user's own files of similar names, other documents'
// leftovers, links, files of other users or with a second name, a file a
// running save holds, and the names of earlier versions, which cannot be
// told from a user's file.
TEST(SaveFile, WhatAStoppedSaveLeftGoesAtTheNextSave)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("big.lzq"));
  Write(name, "old");
  const QStringList gone = {QStringLiteral("big.lzq.0RDJH4.quira-save"),
                            QStringLiteral("big.lzq.abcdef.quira-save")};
  QStringList kept = {QStringLiteral("big.lzq.backup"),
                      QStringLiteral("big.lzq.0RDJH4"),
                      QStringLiteral("big.lzq.0RDJH.quira-save"),
                      QStringLiteral("big.lzq.0RDJH4x.quira-save"),
                      QStringLiteral("big.lzq.0R-JH4.quira-save"),
                      QStringLiteral("big.lzq.0RDJH4.quira-save.old"),
                      QStringLiteral("other.lzq.0RDJH4.quira-save"),
                      QStringLiteral("xbig.lzq.0RDJH4.quira-save"),
                      QStringLiteral("big.lzq.linked.quira-save"),
                      QStringLiteral("big.lzq.second.quira-save"),
                      QStringLiteral("big.lzq.locked.quira-save")};
  for (const QString& n : gone + kept)
    if (n != QStringLiteral("big.lzq.linked.quira-save"))
      Write(dir.filePath(n), "left");
  // A link of that name (to a file of the user's), a file with a second
  // name, and one a running save holds.
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("big.lzq.backup")),
                          dir.filePath(QStringLiteral("big.lzq.linked.quira-save"))));
  ASSERT_EQ(::link(QFile::encodeName(dir.filePath(QStringLiteral("big.lzq.second.quira-save"))).constData(),
                   QFile::encodeName(dir.filePath(QStringLiteral("second"))).constData()),
            0);
  kept << QStringLiteral("second");
  const int held =
    ::open(QFile::encodeName(dir.filePath(QStringLiteral("big.lzq.locked.quira-save"))).constData(),
           O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // Another user's (made by root only).
  const QString foreign = dir.filePath(QStringLiteral("big.lzq.OTHERS.quira-save"));
  Write(foreign, "left");
  if (::chown(QFile::encodeName(foreign).constData(), 4242, 4242) == 0)
    kept << QStringLiteral("big.lzq.OTHERS.quira-save");
  else
    QFile::remove(foreign);

  EXPECT_TRUE(Save(name, "new"));
  ::close(held);
  EXPECT_EQ(Bytes(name), QByteArray("new"));
  QStringList expected = kept;
  expected << QStringLiteral("big.lzq");
  expected.sort();
  QStringList there = Entries(dir.path());
  there.sort();
  EXPECT_EQ(there.join(u' ').toStdString(), expected.join(u' ').toStdString());
  EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("big.lzq.backup"))), QByteArray("left"));

  // A save of another document takes its own leftover and leaves this
  // one's alone.
  Write(dir.filePath(gone[0]), "left");
  EXPECT_TRUE(Save(dir.filePath(QStringLiteral("other.lzq")), "other"));
  EXPECT_TRUE(QFile::exists(dir.filePath(gone[0])));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("other.lzq.0RDJH4.quira-save"))));
}

// A document whose name holds the characters of a name pattern ("*", "?",
// "[...]") takes only its own leftovers, never those of the documents the
// pattern would match, nor those of a name that differs only in case.
TEST(SaveFile, ANameOfPatternCharactersTakesOnlyItsOwnLeftovers)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct
  {
    QString Document;
    QString Other; // a leftover of another document, same length as the own one
  } cases[] = {
    {QStringLiteral("a*.lzq"), QStringLiteral("ab.lzq.0RDJH4.quira-save")},
    {QStringLiteral("a?.lzq"), QStringLiteral("ab.lzq.0RDJH4.quira-save")},
    {QStringLiteral("x[ab].lzq"), QStringLiteral("xa.lzq.123abc456.quira-save")},
    // Names differ in case here.
    {QStringLiteral("kunde.lzq"), QStringLiteral("KUNDE.lzq.0RDJH4.quira-save")},
  };
  for (const auto& c : cases) {
    const QString other = dir.filePath(c.Other);
    const QString own = dir.filePath(c.Document + QStringLiteral(".abcdef.quira-save"));
    Write(other, "left");
    Write(own, "left");
    EXPECT_TRUE(Save(dir.filePath(c.Document), "new"));
    EXPECT_TRUE(QFile::exists(other)) << c.Document.toStdString();
    EXPECT_FALSE(QFile::exists(own)) << c.Document.toStdString();
    QFile::remove(other);
    QFile::remove(dir.filePath(c.Document));
  }
}

// The save's own temporary file carries the name a leftover is known by,
// and holds the lock while it lives.
TEST(SaveFile, TheTemporaryFileIsNamedAndLockedAsThisProgramsOwn)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const SeamsBack back;
  SaveFile::RefuseUnnamedLinks = true;
  const QString name = dir.filePath(QStringLiteral("Kunde.lzq"));
  Write(name, "old");
  QStringList seen;
  bool locked = false;
  SaveFile::Sync = [&](int Fd) {
    // The named copy, put on the disk before its rename.
    for (const QString& n : Entries(dir.path()))
      if (n != QStringLiteral("Kunde.lzq")) {
        seen << n;
        const int other = ::open(QFile::encodeName(dir.filePath(n)).constData(), O_RDONLY | O_CLOEXEC);
        locked = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0;
        if (other >= 0)
          ::close(other);
      }
    return ::fsync(Fd);
  };
  EXPECT_TRUE(Save(name, "new"));
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Kunde\\.lzq\\.[A-Za-z0-9]{6}\\.quira-save$"))
                .match(seen.first())
                .hasMatch())
    << seen.first().toStdString();
  EXPECT_TRUE(locked);
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Kunde.lzq")});
}

// Cancelled, dropped without a commit, or refused: the target as it was and
// nothing left beside it.
TEST(SaveFile, WhatIsNotCommittedLeavesNothing)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("Kunde.lzq"));
  Write(name, "old");
  {
    SaveFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'x'));
    f.cancelWriting();
    EXPECT_FALSE(f.commit());
  }
  {
    SaveFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'y'));
  }
  EXPECT_EQ(Bytes(name), QByteArray("old"));
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Kunde.lzq")});

  // A folder of the name and a folder that is not there are refused.
  SaveFile folder(dir.path());
  EXPECT_FALSE(folder.open(QIODevice::WriteOnly));
  SaveFile missing(dir.filePath(QStringLiteral("fehlt/Kunde.lzq")));
  EXPECT_FALSE(missing.open(QIODevice::WriteOnly));
  EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Kunde.lzq")});
}

// The commit asks right before it replaces the target, once every byte is
// on the disk: "no" leaves the target as it is and nothing beside it; what
// the target holds when asked is still the old file.
TEST(SaveFile, TheCommitAsksRightBeforeItReplaces)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("Kunde.lzq"));
  for (const bool Yes : {false, true}) {
    SCOPED_TRACE(Yes ? "yes" : "no");
    Write(name, "old");
    SaveFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'n'));
    QByteArray seen;
    EXPECT_EQ(f.commit([&] {
      seen = Bytes(name);
      return Yes;
    }),
              Yes);
    EXPECT_EQ(seen, QByteArray("old"));
    EXPECT_EQ(Bytes(name), Yes ? QByteArray(100000, 'n') : QByteArray("old"));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("Kunde.lzq")});
  }
}

// A commit that fails at its last steps keeps the system's reason: the file
// closed after it does not clear it.
TEST(SaveFile, AFailedCommitKeepsItsReason)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.filePath(QStringLiteral("weg"));
  ASSERT_TRUE(QDir().mkpath(folder));
  SaveFile f(folder + QStringLiteral("/Kunde.lzq"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("data");
  // The folder goes while the file is written (possible while the new file
  // has no name there yet).
  if (!QDir().rmdir(folder))
    GTEST_SKIP() << "the new file has a name in the folder on this file system";
  EXPECT_FALSE(f.commit());
  EXPECT_EQ(f.errorString().toStdString(), std::strerror(ENOENT));
}

// The digest of the bytes written is the one a reader of the file gets,
// however they were written (small pieces in the buffer, pieces larger than
// it); a write that went back over the file, or a byte that did not pass
// through the file's writes, gives none rather than a wrong one.
TEST(SaveFile, TheWrittenStampCarriesTheDigestOfItsBytes)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("Kunde.lzq"));
  QByteArray all;
  {
    SaveFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 3000; ++i) {
      const QByteArray piece = QByteArray::number(i) + ' ';
      f.write(piece);
      all += piece;
    }
    const QByteArray large(100000, 'L');
    f.write(large);
    all += large;
    f.write("!");
    all += '!';
    ASSERT_TRUE(f.commit());
    ASSERT_EQ(Bytes(name), all);
    QByteArray read;
    FileStamp readStamp;
    ASSERT_EQ(platform::ReadRegularFile(name, 1 << 20, read, nullptr, &readStamp),
              platform::ReadResult::Done);
    EXPECT_FALSE(f.writtenStamp().Digest.isEmpty());
    EXPECT_EQ(f.writtenStamp().Digest, readStamp.Digest);
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(f.writtenStamp().Digest, ContentDigest::OfDescriptor(fd));
    ::close(fd);
    EXPECT_NE(f.writtenStamp().Digest, ContentDigest::Of(all.chopped(1)));
  }
  // A byte written back into the file leaves no digest; one put by
  // putChar counts as any other.
  for (const bool back : {true, false}) {
    SaveFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(20000, 'a'));
    if (back) {
      f.seek(10);
      f.write("b");
    } else {
      f.putChar('c');
    }
    ASSERT_TRUE(f.commit());
    if (back) {
      EXPECT_TRUE(f.writtenStamp().Digest.isEmpty());
      EXPECT_EQ(Bytes(name), QByteArray(10, 'a') + 'b' + QByteArray(19989, 'a'));
    } else {
      EXPECT_EQ(f.writtenStamp().Digest, ContentDigest::Of(QByteArray(20000, 'a') + 'c'));
    }
  }
}

// A system that will not name the unnamed file (no /proc, and a kernel that
// lets only privileged programs link a descriptor) still saves: the bytes go
// into a named file beside the target, whose name fits the limit, with the
// old file's permissions; nothing is left beside it.
TEST(SaveFile, AFileTheSystemWillNotNameIsCopiedToANamedOne)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const SeamsBack back;
  SaveFile::RefuseUnnamedLinks = true;
  const QByteArray data = QByteArray(3 * 1024 * 1024 + 17, 'x') + "end";
  for (const QString& leaf :
       {QStringLiteral("Kunde.lzq"), QString(251, QLatin1Char('b')) + QStringLiteral(".lzq")}) {
    SCOPED_TRACE(leaf.size());
    const QString name = dir.filePath(leaf);
    Write(name, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0640), 0);
    SaveFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    EXPECT_TRUE(f.commit()) << f.errorString().toStdString();
    EXPECT_EQ(Bytes(name), data);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(f.writtenStamp(), FileStamp::Of(name));
    EXPECT_EQ(f.writtenStamp().Digest, ContentDigest::Of(data));
    EXPECT_EQ(Entries(dir.path()), QStringList{leaf});
    QFile::remove(name);
  }
}

// The named copy needs the room of the file a second time: on a disk
// that holds the new file once, its write fails, the commit says why, the
// copy is gone and the target holds what it held. (Where no file system
// can be mounted, writes are capped instead and fail with EFBIG.)
TEST(SaveFile, ANamedCopyWithoutRoomLeavesTheTarget)
{
  FullDisk disk;
  ASSERT_FALSE(disk.Path().isEmpty());
  const QString name = disk.Path() + QStringLiteral("/Kunde.lzq");
  Write(name, "old");
  const SeamsBack back;
  SaveFile::RefuseUnnamedLinks = true;
  {
    SaveFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(QByteArray(300 * 1024, 'x')), 300 * 1024);
    ASSERT_TRUE(f.flush());
    disk.Fill(64 * 1024);
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(f.errorString().toStdString(), std::strerror(disk.IsReal() ? ENOSPC : EFBIG));
  }
  disk.Free();
  EXPECT_EQ(Bytes(name), QByteArray("old"));
  EXPECT_EQ(Entries(disk.Path()), QStringList{QStringLiteral("Kunde.lzq")});
}

// A disk that fills up in the middle of one large write takes part of it
// without an error of the file's own. A caller that does not look at what
// write answered (a settings file, a picture) still gets no commit: the
// target keeps what it held and the reason is named. So for a write that
// comes after, small enough to be gathered.
TEST(SaveFile, AWriteTakenInPartIsNeverCommitted)
{
  for (const bool later : {false, true}) {
    SCOPED_TRACE(later ? "a small write after it" : "the large write alone");
    FullDisk disk(256);
    ASSERT_FALSE(disk.Path().isEmpty());
    const QString name = disk.Path() + QStringLiteral("/Einstellungen.json");
    Write(name, "old");
    disk.Fill(64 * 1024);
    {
      SaveFile f(name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      (void)f.write(QByteArray(1024 * 1024, 'x'));
      if (later)
        (void)f.write("}", 1);
      EXPECT_FALSE(f.commit());
      EXPECT_FALSE(f.errorString().isEmpty());
    }
    disk.Free();
    EXPECT_EQ(Bytes(name), QByteArray("old"));
    EXPECT_EQ(Entries(disk.Path()), QStringList{QStringLiteral("Einstellungen.json")});
  }
}

// The commit puts the new file on the disk, renames it over the target and
// then puts the folder on the disk, whose entry names the new file from
// then on: a save reported done survives a power cut. So does the named
// copy made where the system cannot name the unnamed file.
TEST(SaveFile, TheFolderGoesOnTheDiskAfterTheRename)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString name = dir.filePath(QStringLiteral("Kunde.lzq"));
  const QString folder = QFileInfo(dir.path()).canonicalFilePath();
  struct Synced
  {
    QString What;     // the path the descriptor names
    QByteArray There; // the target's bytes at that moment
  };
  QList<Synced> calls;
  const SeamsBack back;
  SaveFile::Sync = [&](int Fd) {
    char Link[4096];
    const QByteArray Proc = "/proc/self/fd/" + QByteArray::number(Fd);
    const ssize_t N = ::readlink(Proc.constData(), Link, sizeof Link);
    calls.push_back({N > 0 ? QString::fromLocal8Bit(Link, int(N)) : QString(), Bytes(name)});
    return ::fsync(Fd);
  };
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named copy" : "unnamed file");
    SaveFile::RefuseUnnamedLinks = named;
    calls.clear();
    Write(name, "alt");
    SaveFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(named ? "neu, als Kopie" : "neu");
    ASSERT_TRUE(f.commit());
    ASSERT_EQ(calls.size(), named ? 3 : 2) << "the file, its copy, the folder";
    EXPECT_EQ(calls.last().What, folder);
    EXPECT_EQ(calls.last().There, named ? QByteArray("neu, als Kopie") : QByteArray("neu"));
    for (int i = 0; i + 1 < calls.size(); ++i) {
      EXPECT_NE(calls[i].What, folder) << i;
      EXPECT_EQ(calls[i].There, QByteArray("alt")) << i << ": the file before its rename";
    }
  }
}

} // namespace platform_save_file_test_cases
