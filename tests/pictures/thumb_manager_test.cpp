// The thumbnail cache over its container file: every failure is a miss.
#include "common/FakeServices.h"
#include "common/FullDisk.h"
#include "core/KVCompoundFile.h"
#include "pictures/ThumbManager.h"

#include "common/PeakMemory.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace pictures_thumb_manager_test_cases {

namespace {
QImage Picture(int W, int H)
{
  QImage img(W, H, QImage::Format_RGB888);
  img.fill(Qt::white);
  QPainter p(&img);
  p.fillRect(0, 0, W / 2, H, QColor(200, 30, 30));
  return img;
}

// JPEG at quality 75 keeps the halves' colours near.
bool LooksLike(const QImage& A, const QImage& B)
{
  if (A.size() != B.size())
    return false;
  for (QPoint pt : {QPoint(2, 2), QPoint(A.width() - 3, A.height() - 3)}) {
    const QColor a = A.pixelColor(pt), b = B.pixelColor(pt);
    if (std::abs(a.red() - b.red()) > 12 || std::abs(a.green() - b.green()) > 12 ||
        std::abs(a.blue() - b.blue()) > 12)
      return false;
  }
  return true;
}

class ThumbManagerTest : public ::testing::Test
{
protected:
  FakeServices Services;
  QTemporaryDir Dir;
  QString Name = Dir.filePath(QStringLiteral("KVTHUMB.DAT"));
  TThumbManager Cache{Name};
  const QString Pic = QStringLiteral("/home/anna/Bilder/urlaub.jpg");
  // The size of the file the entries are of.
  static constexpr qint64 PicSize = 123456;
};
} // namespace

TEST_F(ThumbManagerTest, HitStaleMissAndDateZero)
{
  const QImage img = Picture(80, 60);
  Cache.StoreThumbnail(Pic, img, 45000.5, PicSize);
  QImage out;
  ASSERT_TRUE(Cache.LoadThumbnail(Pic, out, 45000.5, PicSize));
  EXPECT_TRUE(LooksLike(out, img));
  QImage stale(1, 1, QImage::Format_RGB888);
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, stale, 45001.0, PicSize));
  EXPECT_EQ(stale.size(), QSize(1, 1));
  QImage any;
  EXPECT_TRUE(Cache.LoadThumbnail(QStringLiteral("/home/anna//Bilder/urlaub.jpg"), any, 0, PicSize));
  // Names that differ by case are other files.
  EXPECT_FALSE(Cache.LoadThumbnail(QStringLiteral("/home/anna/Bilder/Urlaub.jpg"), any, 0, PicSize));
  EXPECT_FALSE(Cache.LoadThumbnail(QStringLiteral("/HOME/anna/Bilder/urlaub.jpg"), any, 0, PicSize));
  EXPECT_FALSE(Cache.LoadThumbnail(QStringLiteral("/home/anna/other.jpg"), any, 0, PicSize));
  // The entry is JPEG, quality 75: far smaller than the pixels.
  TKVCompoundFile f(Name);
  QByteArray data;
  double t = 0;
  ASSERT_TRUE(f.ReadFile(Pic, t, data));
  EXPECT_TRUE(data.startsWith("\xFF\xD8"));
  EXPECT_EQ(t, 45000.5);
}

// On a full disk a store is a miss that leaves nothing behind: no empty
// container where there was none, an existing one as it was.
TEST_F(ThumbManagerTest, AFullDiskLeavesNoEmptyStoreAndKeepsAnOldOne)
{
  FullDisk disk;
  ASSERT_FALSE(disk.Path().isEmpty());
  const QString name = disk.Path() + QStringLiteral("/KVTHUMB.DAT");
  const auto files = [&] { return QDir(disk.Path()).entryList(QDir::Files); };
  {
    TThumbManager cache(name);
    disk.Fill();
    cache.StoreThumbnail(Pic, Picture(80, 60), 45000.5, PicSize);
    cache.StoreThumbnailsDIB({{Pic, platform::Dib::FromImage(Picture(40, 30), 24), 45000.5}});
    disk.Free();
    EXPECT_EQ(files(), QStringList()) << "no store where there was none";
    QImage out;
    EXPECT_FALSE(cache.LoadThumbnail(Pic, out, 45000.5, PicSize));
  }
  {
    TThumbManager cache(name);
    cache.StoreThumbnail(Pic, Picture(80, 60), 45000.5, PicSize);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    disk.Fill();
    cache.StoreThumbnail(QStringLiteral("/home/anna/Bilder/neu.jpg"), Picture(300, 200), 45001.0, PicSize);
    disk.Free();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(files(), QStringList{QStringLiteral("KVTHUMB.DAT")});
    QImage out;
    EXPECT_TRUE(cache.LoadThumbnail(Pic, out, 45000.5, PicSize));
  }
}

// A file replaced by another under its old date (cp -p, rsync -t, an
// unpacked archive) is known by its size: its entry is a miss until the
// next store. An entry of an older program, a JPEG without the size, is a
// miss too, and the store made then is found.
TEST_F(ThumbManagerTest, AFileReplacedUnderItsDateIsAMissAndOldEntriesAreMadeAgain)
{
  Cache.StoreThumbnailDIB(Pic, platform::Dib::FromImage(Picture(80, 40), 24), 45000.5, PicSize);
  platform::Dib out;
  ASSERT_TRUE(Cache.LoadThumbnailDIB(Pic, out, 45000.5, PicSize));
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, out, 45000.5, PicSize + 1));
  QImage bitmap;
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, bitmap, 45000.5, 0));

  // The entry is a JPEG stream still: any JPEG reader reads it.
  QByteArray entry;
  {
    TKVCompoundFile f(Name);
    double t = 0;
    ASSERT_TRUE(f.ReadFile(Pic, t, entry));
  }
  QBuffer b(&entry);
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(QImageReader(&b, "jpeg").read().size(), QSize(80, 40));

  // An older program's entry: the JPEG alone, under the same date.
  QByteArray jpeg;
  QBuffer w(&jpeg);
  ASSERT_TRUE(w.open(QIODevice::WriteOnly));
  ASSERT_TRUE(Picture(80, 40).save(&w, "JPEG", 75));
  {
    TKVCompoundFile f(Name);
    f.WriteFile(Pic, jpeg, 45000.5);
  }
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, out, 45000.5, PicSize));
  Cache.StoreThumbnailDIB(Pic, platform::Dib::FromImage(Picture(60, 30), 24), 45000.5, PicSize);
  ASSERT_TRUE(Cache.LoadThumbnailDIB(Pic, out, 45000.5, PicSize));
  EXPECT_EQ(out.Width(), 60);
}

TEST_F(ThumbManagerTest, DibEntriesComeBackAt24Bits)
{
  const platform::Dib dib = platform::Dib::FromImage(Picture(80, 40), 24);
  Cache.StoreThumbnailDIB(Pic, dib, 7, PicSize);
  platform::Dib out;
  ASSERT_TRUE(Cache.LoadThumbnailDIB(Pic, out, 7, PicSize));
  EXPECT_EQ(out.BitCount(), 24);
  EXPECT_TRUE(LooksLike(out.Image().convertToFormat(QImage::Format_RGB888), dib.Image()));
  platform::Dib kept = platform::Dib::FromImage(Picture(3, 3), 24);
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, kept, 8, PicSize));
  EXPECT_EQ(kept.Width(), 3);
}

// Several DIB entries stored together come back each with its own date; an
// entry without a picture is left out.
TEST_F(ThumbManagerTest, BatchOfDibEntriesComesBackEntryByEntry)
{
  std::vector<TThumbManager::TDIBEntry> batch;
  for (int i = 0; i < 4; ++i)
    batch.push_back({QStringLiteral("/bilder/b%1.jpg").arg(i),
                     platform::Dib::FromImage(Picture(80, 40 + i), 24), double(100 + i), PicSize});
  batch.push_back({QStringLiteral("/bilder/leer.jpg"), platform::Dib(), 7, PicSize});
  Cache.StoreThumbnailsDIB(batch);
  for (int i = 0; i < 4; ++i) {
    platform::Dib out;
    ASSERT_TRUE(Cache.LoadThumbnailDIB(batch[size_t(i)].FileName, out, double(100 + i), PicSize)) << i;
    EXPECT_EQ(out.Height(), 40 + i);
  }
  platform::Dib none;
  EXPECT_FALSE(Cache.LoadThumbnailDIB(QStringLiteral("/bilder/leer.jpg"), none, 0, PicSize));
}

TEST_F(ThumbManagerTest, UndecodableEntryIsAMiss)
{
  {
    TKVCompoundFile f(Name);
    f.WriteFile(Pic, QByteArray("not a picture"), 3);
  }
  QImage out(2, 2, QImage::Format_RGB888);
  // Looked up for any version, so that the entry is decoded.
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, 0, PicSize));
  EXPECT_EQ(out.size(), QSize(2, 2));
  platform::Dib dib;
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, dib, 0, PicSize));
  EXPECT_TRUE(dib.IsNull());
}

// An entry whose JPEG header claims 8192 x 8191 pixels in 200 bytes is a
// miss, and nothing is allocated for it (measured in a child process).
TEST_F(ThumbManagerTest, EntryClaimingMorePixelsThanItHoldsIsAMiss)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QImage Grey(16, 16, QImage::Format_Grayscale8);
  Grey.fill(100);
  QByteArray Jpeg;
  QBuffer B(&Jpeg);
  B.open(QIODevice::WriteOnly);
  ASSERT_TRUE(Grey.save(&B, "JPEG", 90));
  const qsizetype Frame = Jpeg.indexOf("\xff\xc0");
  ASSERT_GT(Frame, 0);
  Jpeg.replace(Frame + 5, 4, QByteArray("\x1f\xff\x20\x00", 4)); // 8191 high, 8192 wide
  {
    TKVCompoundFile f(Name);
    f.WriteFile(Pic, Jpeg, 3);
  }
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  QImage Out;
                  platform::Dib D;
                  return !Cache.LoadThumbnail(Pic, Out, 0, PicSize) &&
                         !Cache.LoadThumbnailDIB(Pic, D, 0, PicSize);
                },
                8 * 1024),
              testing::ExitedWithCode(0), "");
}

TEST_F(ThumbManagerTest, SecondOpenerMissesAndLosesItsStore)
{
  Cache.StoreThumbnail(Pic, Picture(10, 10), 1, PicSize);
  {
    TKVCompoundFile holder(Name);
    QImage out;
    EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, 1, PicSize));
    Cache.StoreThumbnail(QStringLiteral("/x.png"), Picture(10, 10), 1, PicSize);
  }
  QImage out;
  EXPECT_TRUE(Cache.LoadThumbnail(Pic, out, 1, PicSize));
  EXPECT_FALSE(Cache.LoadThumbnail(QStringLiteral("/x.png"), out, 1, PicSize));
  EXPECT_FALSE(QFile::exists(Name + QStringLiteral(".damaged")));
}

// Lookups only read: a miss makes no store and changes no byte of one, and
// a store the user may not write is still read.
TEST_F(ThumbManagerTest, LookupsWriteNothingAndAReadOnlyStoreIsRead)
{
  QImage out;
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, 1, PicSize));
  platform::Dib dib;
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, dib, 1, PicSize));
  EXPECT_FALSE(QFile::exists(Name));

  Cache.StoreThumbnail(Pic, Picture(40, 20), 1, PicSize);
  const auto bytes = [&] {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray before = bytes();
  ASSERT_FALSE(before.isEmpty());
  for (const char* miss : {"/home/anna/Bilder/neu.jpg", "/home/berta/Urlaub/2026/a.jpg", "/srv/x.jpg"}) {
    EXPECT_FALSE(Cache.LoadThumbnail(QString::fromUtf8(miss), out, 1, PicSize)) << miss;
    EXPECT_FALSE(Cache.LoadThumbnailDIB(QString::fromUtf8(miss), dib, 1, PicSize)) << miss;
    EXPECT_EQ(bytes(), before) << miss;
    EXPECT_FALSE(QFile::exists(TKVCompoundFile::JournalName(Name))) << miss;
  }
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, 2, PicSize));
  EXPECT_EQ(bytes(), before);

  // Read-only: permissions for a user, an immutable file for root (whom
  // permissions do not stop).
  ASSERT_TRUE(
    QFile::setPermissions(Name, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  const bool root = ::geteuid() == 0;
  if (root && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), Name}) != 0) {
    GTEST_SKIP() << "running as root without chattr: a read-only store cannot be made";
  }
  if (!root) {
    ASSERT_FALSE(QFile(Name).open(QIODevice::ReadWrite));
  }
  QImage hit;
  const bool found = Cache.LoadThumbnail(Pic, hit, 1, PicSize);
  platform::Dib hitDib;
  const bool foundDib = Cache.LoadThumbnailDIB(Pic, hitDib, 1, PicSize);
  Cache.StoreThumbnail(QStringLiteral("/x.png"), Picture(10, 10), 1, PicSize);
  const bool storedAnyway = Cache.LoadThumbnail(QStringLiteral("/x.png"), out, 1, PicSize);
  if (root)
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), Name});
  EXPECT_TRUE(found);
  EXPECT_EQ(hit.size(), QSize(40, 20));
  EXPECT_TRUE(foundDib);
  EXPECT_FALSE(storedAnyway);
  EXPECT_EQ(bytes(), before);
}

TEST_F(ThumbManagerTest, DamagedFileIsSetAsideAndANewOneStarted)
{
  {
    QFile f(Name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
  }
  QImage out;
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, 1, PicSize));
  EXPECT_EQ(QFile(Name + QStringLiteral(".damaged")).size(), 4096);
  Cache.StoreThumbnail(Pic, Picture(10, 10), 1, PicSize);
  EXPECT_TRUE(Cache.LoadThumbnail(Pic, out, 1, PicSize));
}
} // namespace pictures_thumb_manager_test_cases
