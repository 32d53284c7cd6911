// The thumbnail store is opened as the settings are written: never through
// a link another user put in a shared sticky folder, and never a store file
// of another user's in such a folder (his file would receive the user's
// pictures and the paths of the files they show, and give the user his).
// Either way the store is a miss and stays as it is. (Files and links of
// another user are made by root only.)
#include "common/FakeServices.h"
#include "core/KVCompoundFile.h"
#include "pictures/ThumbManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pictures_thumb_store_links_test_cases {

namespace {

constexpr uid_t ThumbStoreOtherUser = 4242;

// A version of a file by its date and size only.
TThumbFileVersion LinkTestVersion(double Date, qint64 Size)
{
  TThumbFileVersion Version;
  Version.Date = Date;
  Version.Size = Size;
  return Version;
}

QByteArray ThumbStoreBytes(const QString& File)
{
  QFile f(File);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string ThumbStoreEntries(const QString& Folder)
{
  return QDir(Folder)
    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)
    .join(QStringLiteral(", "))
    .toStdString();
}

QImage ThumbStorePicture(QRgb Colour)
{
  QImage Img(40, 30, QImage::Format_RGB888);
  Img.fill(Colour);
  return Img;
}

class ThumbStoreLinks : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(Dir.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(Shared));
    ASSERT_EQ(::chmod(QFile::encodeName(Shared).constData(), 01777), 0);
    ASSERT_TRUE(QDir().mkpath(His + QStringLiteral("/QUIRALabel")));
  }

  // A store of the other user at File (0666), holding his picture of Pic.
  void HisStore(const QString& File, bool Damaged = false)
  {
    if (Damaged) {
      QFile f(File);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(3000, 'x'));
    } else {
      TThumbManager(File).StoreThumbnail(Pic, ThumbStorePicture(qRgb(0, 200, 0)), LinkTestVersion(45000.5, 1234));
    }
    ASSERT_TRUE(QFile::exists(File));
    ASSERT_EQ(::chmod(QFile::encodeName(File).constData(), 0666), 0);
    ASSERT_EQ(::chown(QFile::encodeName(File).constData(), ThumbStoreOtherUser, ThumbStoreOtherUser), 0);
  }

  FakeServices Services;
  QTemporaryDir Dir;
  const QString Shared = Dir.path() + QStringLiteral("/geteilt");
  const QString His = Dir.path() + QStringLiteral("/seins");
  const QString Pic = QStringLiteral("/home/anna/Bilder/urlaub.jpg");
  const QString Private = QStringLiteral("/home/anna/Privat/brief.jpg");
};

} // namespace

// His store in the shared folder, his link to his folder holding his store,
// and a damaged store of his: the user's picture and its path never reach
// his file, his picture is no hit, and his damaged file is neither kept
// aside nor removed.
TEST_F(ThumbStoreLinks, AnotherUsersStoreAndLinkAreNotUsed)
{
  if (::geteuid() != 0)
    GTEST_SKIP() << "files and links of another user are made by root only";
  ASSERT_TRUE(QFile::link(His, Shared + QStringLiteral("/QUIRA")));
  ASSERT_EQ(::lchown(QFile::encodeName(Shared + QStringLiteral("/QUIRA")).constData(), ThumbStoreOtherUser,
                     ThumbStoreOtherUser),
            0);
  const struct
  {
    const char* What;
    QString Store;   // as the program names it
    QString HisFile; // where his file lies
    bool Damaged;
  } Cases[] = {
    {"his store in the shared folder", Shared + QStringLiteral("/KVTHUMB.DAT"),
     Shared + QStringLiteral("/KVTHUMB.DAT"), false},
    {"his link to his folder", Shared + QStringLiteral("/QUIRA/QUIRALabel/KVTHUMB.DAT"),
     His + QStringLiteral("/QUIRALabel/KVTHUMB.DAT"), false},
    {"his damaged store in the shared folder", Shared + QStringLiteral("/KVTHUMB.DAT"),
     Shared + QStringLiteral("/KVTHUMB.DAT"), true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    HisStore(C.HisFile, C.Damaged);
    const QByteArray Before = ThumbStoreBytes(C.HisFile);
    const std::string SharedBefore = ThumbStoreEntries(Shared),
                      HisBefore = ThumbStoreEntries(His + "/QUIRALabel");
    ASSERT_EQ(::chown(QFile::encodeName(His).constData(), ThumbStoreOtherUser, ThumbStoreOtherUser), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(His).constData(), 0777), 0);
    TThumbManager Store(C.Store);
    Store.StoreThumbnail(Private, ThumbStorePicture(qRgb(200, 0, 0)), LinkTestVersion(45001.5, 999));
    QImage Got;
    EXPECT_FALSE(Store.LoadThumbnail(Pic, Got, LinkTestVersion(45000.5, 1234))) << "his picture is no hit";
    EXPECT_FALSE(Store.LoadThumbnail(Private, Got, LinkTestVersion(45001.5, 999)));
    EXPECT_EQ(ThumbStoreBytes(C.HisFile), Before);
    EXPECT_FALSE(ThumbStoreBytes(C.HisFile).contains("Privat"));
    EXPECT_EQ(ThumbStoreEntries(Shared), SharedBefore);
    EXPECT_EQ(ThumbStoreEntries(His + "/QUIRALabel"), HisBefore);
    ASSERT_TRUE(QFile::remove(C.HisFile));
  }
}

// The user's own store in a shared sticky folder serves as any other.
TEST_F(ThumbStoreLinks, TheUsersOwnStoreInASharedFolderServes)
{
  TThumbManager Store(Shared + QStringLiteral("/KVTHUMB.DAT"));
  Store.StoreThumbnail(Pic, ThumbStorePicture(qRgb(0, 0, 200)), LinkTestVersion(45000.5, 1234));
  QImage Got;
  EXPECT_TRUE(Store.LoadThumbnail(Pic, Got, LinkTestVersion(45000.5, 1234)));
  EXPECT_EQ(Got.size(), QSize(40, 30));
  // Kept aside when damaged, in the folder it lies in.
  {
    QFile f(Shared + QStringLiteral("/KVTHUMB.DAT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(3000, 'x'));
  }
  EXPECT_FALSE(Store.LoadThumbnail(Pic, Got, LinkTestVersion(45000.5, 1234)));
  EXPECT_EQ(ThumbStoreEntries(Shared), "KVTHUMB.DAT.damaged");
}

} // namespace pictures_thumb_store_links_test_cases
