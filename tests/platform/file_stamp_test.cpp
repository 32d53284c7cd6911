// A file on a FAT drive is the same file after the drive was mounted again,
// though the system numbers it anew; a change to it is still seen. Needs
// root (to mount an image) and a FAT file system of the kernel's or FUSE's.
#include "platform/FileStamp.h"
#include "platform/SaveFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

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

} // namespace platform_file_stamp_test_cases
