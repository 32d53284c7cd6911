// A file on a FAT drive is the same file after the drive was mounted again,
// though the system numbers it anew; a change to it is still seen, on an
// exFAT stick also one whose date was put back. The drives need root (to
// mount an image) and a FAT file system of the kernel's or FUSE's, and
// exFAT of FUSE; where a test stands in for such a drive, none.
#include "platform/FileStamp.h"
#include "platform/SaveFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform_file_stamp_test_cases {

using platform::FileStamp;

namespace {

int Run(const QString& Program, const QStringList& Arguments)
{
  QProcess P;
  P.setProcessChannelMode(QProcess::MergedChannels);
  P.start(Program, Arguments);
  if (!P.waitForFinished(30000))
    return -1;
  return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

bool IsMounted(const QString& Folder)
{
  struct statfs Here, Above;
  return ::statfs(QFile::encodeName(Folder).constData(), &Here) == 0 &&
         ::statfs(QFile::encodeName(Folder + QStringLiteral("/..")).constData(), &Above) == 0 &&
         Here.f_type != Above.f_type;
}

// A FAT image mounted on a folder, by the kernel or by FUSE.
class FatDrive
{
public:
  explicit FatDrive(const QString& Where)
    : FImage(Where + QStringLiteral("/fat.img")), FMount(Where + QStringLiteral("/laufwerk"))
  {
    QDir().mkpath(FMount);
    QFile Image(FImage);
    if (!Image.open(QIODevice::WriteOnly) || !Image.resize(8 * 1024 * 1024))
      return;
    Image.close();
    const QString Mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), {"/usr/sbin", "/sbin"});
    FUsable = !Mkfs.isEmpty() && Run(Mkfs, {FImage}) == 0 && Mount();
  }
  ~FatDrive()
  {
    if (FUsable)
      Unmount();
  }
  bool Usable() const { return FUsable; }
  QString Path(const QString& Name) const { return FMount + QLatin1Char('/') + Name; }

  bool Mount()
  {
    if (Run(QStringLiteral("mount"), {"-o", "loop", "-t", "vfat", FImage, FMount}) == 0)
      return true;
    const QString Fuse = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
    if (Fuse.isEmpty() || Run(Fuse, {"-o", "rw+", FImage, FMount}) != 0)
      return false;
    for (int i = 0; i < 100 && !IsMounted(FMount); ++i)
      QThread::msleep(20);
    return IsMounted(FMount);
  }
  void Unmount() { Run(QStringLiteral("umount"), {FMount}); }

private:
  QString FImage;
  QString FMount;
  bool FUsable = false;
};

// An exFAT image mounted on a folder by FUSE (exfat-fuse), through a loop
// device, as a stick is.
class ExFatDrive
{
public:
  explicit ExFatDrive(const QString& Where)
    : FImage(Where + QStringLiteral("/exfat.img")), FMount(Where + QStringLiteral("/stick"))
  {
    QDir().mkpath(FMount);
    QFile Image(FImage);
    if (!Image.open(QIODevice::WriteOnly) || !Image.resize(8 * 1024 * 1024))
      return;
    Image.close();
    const QStringList Sbin{"/usr/sbin", "/sbin"};
    const QString Mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.exfat"), Sbin);
    const QString Fuse = QStandardPaths::findExecutable(QStringLiteral("mount.exfat-fuse"), Sbin);
    const QString Losetup = QStandardPaths::findExecutable(QStringLiteral("losetup"), Sbin);
    if (Mkfs.isEmpty() || Fuse.isEmpty() || Losetup.isEmpty() || Run(Mkfs, {FImage}) != 0)
      return;
    QProcess P;
    P.start(Losetup, {"-f", "--show", FImage});
    if (!P.waitForFinished(30000) || P.exitCode() != 0)
      return;
    FLoop = QString::fromLocal8Bit(P.readAllStandardOutput()).trimmed();
    if (FLoop.isEmpty() || Run(Fuse, {FLoop, FMount}) != 0)
      return;
    for (int i = 0; i < 100 && !IsMounted(FMount); ++i)
      QThread::msleep(20);
    FUsable = IsMounted(FMount);
  }
  ~ExFatDrive()
  {
    if (IsMounted(FMount))
      Run(QStringLiteral("umount"), {FMount});
    if (!FLoop.isEmpty())
      Run(QStringLiteral("losetup"), {"-d", FLoop});
  }
  bool Usable() const { return FUsable; }
  QString Path(const QString& Name) const { return FMount + QLatin1Char('/') + Name; }

private:
  QString FImage;
  QString FMount;
  QString FLoop;
  bool FUsable = false;
};

// Another program writes Bytes into the file in place and puts its date
// back, as cp -p and rsync --inplace do.
void EditKeepingTheDate(const QString& Name, const QByteArray& Bytes)
{
  struct stat St;
  ASSERT_EQ(::stat(QFile::encodeName(Name).constData(), &St), 0);
  // After the clock's next tick, as a person's edit comes.
  QThread::msleep(20);
  QFile F(Name);
  ASSERT_TRUE(F.open(QIODevice::ReadWrite));
  F.write(Bytes);
  F.close();
  const struct timespec Times[2] = {St.st_atim, St.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(Name).constData(), Times, 0), 0);
}

bool Save(const QString& Name, const QByteArray& Data, FileStamp& Stamp)
{
  platform::SaveFile F(Name);
  if (!F.open(QIODevice::WriteOnly))
    return false;
  F.write(Data);
  if (!F.commit())
    return false;
  Stamp = F.writtenStamp();
  return true;
}

} // namespace

TEST(FileStamp, AFileOnAFatDriveMountedAgainIsTheSameFile)
{
  if (::geteuid() != 0)
    GTEST_SKIP() << "mounting a drive needs root";
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  FatDrive Drive(Dir.path());
  if (!Drive.Usable())
    GTEST_SKIP() << "no FAT file system to mount here (mkfs.vfat, and vfat or fusefat)";
  FileStamp A, B;
  ASSERT_TRUE(Save(Drive.Path(QStringLiteral("A.LZQ")), "erstes Etikett", A));
  ASSERT_TRUE(Save(Drive.Path(QStringLiteral("B.LZQ")), "zweites Etikett", B));
  ASSERT_EQ(A, FileStamp::Of(Drive.Path(QStringLiteral("A.LZQ"))));

  Drive.Unmount();
  ASSERT_TRUE(Drive.Mount());
  // Looked at in the other order, the files get each other's numbers.
  const FileStamp BNow = FileStamp::Of(Drive.Path(QStringLiteral("B.LZQ")));
  const FileStamp ANow = FileStamp::Of(Drive.Path(QStringLiteral("A.LZQ")));
  ASSERT_TRUE(ANow.Exists);
  if (ANow.Inode == A.Inode && ANow.Device == A.Device)
    GTEST_SKIP() << "the drive numbered its files as before";
  EXPECT_FALSE(ANow.StableIdentity);
  EXPECT_EQ(ANow, A);
  EXPECT_EQ(BNow, B);
  EXPECT_TRUE(A.StillCurrent(Drive.Path(QStringLiteral("A.LZQ"))));

  // Another version is still seen, by its size and times.
  FileStamp Other;
  ASSERT_TRUE(Save(Drive.Path(QStringLiteral("A.LZQ")), "erstes Etikett und mehr", Other));
  EXPECT_FALSE(A.StillCurrent(Drive.Path(QStringLiteral("A.LZQ"))));
}

// On a stick of exFAT mounted by FUSE the change time is the modification
// time: an edit written in place whose date was put back leaves both as
// they were. The bytes tell it, while a file only touched is as it was.
TEST(FileStamp, AnEditOnAnExFatStickWithItsDatePutBackIsSeen)
{
  if (::geteuid() != 0)
    GTEST_SKIP() << "mounting a drive needs root";
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  ExFatDrive Drive(Dir.path());
  if (!Drive.Usable())
    GTEST_SKIP() << "no exFAT of FUSE to mount here (exfatprogs, exfat-fuse and a loop device)";
  const QString Name = Drive.Path(QStringLiteral("Stick.lzq"));
  FileStamp Known;
  ASSERT_TRUE(Save(Name, "Etikett vom Stick", Known));
  EXPECT_FALSE(Known.StableIdentity);
  EXPECT_EQ(Known, FileStamp::Current(Name)) << "times as the drive gives them";
  EditKeepingTheDate(Name, "Etikett vom Stock");
  EXPECT_EQ(Known, FileStamp::Current(Name)) << "the drive shows nothing of the edit";
  EXPECT_FALSE(Known.StillCurrent(Name));

  FileStamp Touched;
  ASSERT_TRUE(Save(Name, "Etikett vom Stick", Touched));
  EditKeepingTheDate(Name, "Etikett vom Stick");
  EXPECT_TRUE(Touched.StillCurrent(Name));
}

// The same where a test stands in for such a file system: the times say
// nothing of an edit whose date was put back, its bytes do; the same bytes
// written again are as they were.
TEST(FileStamp, WhereTheTimesCannotTellTheBytesDo)
{
  FileStamp::Reported = [](FileStamp& S) {
    S.CTimeNs = S.MTimeNs;
    S.StableIdentity = false;
  };
  struct Reset
  {
    ~Reset() { FileStamp::Reported = nullptr; }
  } Reset;
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  const QString Name = Dir.filePath(QStringLiteral("Stick.lzq"));
  const struct
  {
    const char* What;
    QByteArray Written;
    bool Current;
  } Cases[] = {
    {"an edit of the same size, its date put back", "Etikett vom Stock", false},
    {"the same bytes written again, the date put back", "Etikett vom Stick", true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    FileStamp Known;
    ASSERT_TRUE(Save(Name, "Etikett vom Stick", Known));
    EditKeepingTheDate(Name, C.Written);
    ASSERT_EQ(Known, FileStamp::Current(Name));
    EXPECT_EQ(Known.StillCurrent(Name), C.Current);
  }
}

} // namespace platform_file_stamp_test_cases
