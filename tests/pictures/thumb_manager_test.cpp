// The thumbnail cache over its container file: every failure is a miss.
#include "common/FakeServices.h"
#include "common/FullDisk.h"
#include "core/KVCompoundFile.h"
#include "pictures/ThumbManager.h"
#include "platform/ContentDigest.h"
#include "platform/FileStamp.h"

#include "common/PeakMemory.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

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
  // A version of it: the date, the size, and a change time.
  static TThumbFileVersion V(double Date, qint64 Size = PicSize)
  {
    TThumbFileVersion v;
    v.Date = Date;
    v.Size = Size;
    v.ChangeNs = 1700000000123456789;
    return v;
  }
};
} // namespace

TEST_F(ThumbManagerTest, HitStaleMissAndDateZero)
{
  const QImage img = Picture(80, 60);
  Cache.StoreThumbnail(Pic, img, V(45000.5));
  QImage out;
  ASSERT_TRUE(Cache.LoadThumbnail(Pic, out, V(45000.5)));
  EXPECT_TRUE(LooksLike(out, img));
  QImage stale(1, 1, QImage::Format_RGB888);
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, stale, V(45001.0)));
  EXPECT_EQ(stale.size(), QSize(1, 1));
  QImage any;
  EXPECT_TRUE(Cache.LoadThumbnail(QStringLiteral("/home/anna//Bilder/urlaub.jpg"), any, V(0)));
  // Names that differ by case are other files.
  EXPECT_FALSE(Cache.LoadThumbnail(QStringLiteral("/home/anna/Bilder/Urlaub.jpg"), any, V(0)));
  EXPECT_FALSE(Cache.LoadThumbnail(QStringLiteral("/HOME/anna/Bilder/urlaub.jpg"), any, V(0)));
  EXPECT_FALSE(Cache.LoadThumbnail(QStringLiteral("/home/anna/other.jpg"), any, V(0)));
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
    cache.StoreThumbnail(Pic, Picture(80, 60), V(45000.5));
    cache.StoreThumbnailsDIB({{Pic, platform::Dib::FromImage(Picture(40, 30), 24), V(45000.5)}});
    disk.Free();
    EXPECT_EQ(files(), QStringList()) << "no store where there was none";
    QImage out;
    EXPECT_FALSE(cache.LoadThumbnail(Pic, out, V(45000.5)));
  }
  {
    TThumbManager cache(name);
    cache.StoreThumbnail(Pic, Picture(80, 60), V(45000.5));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    disk.Fill();
    cache.StoreThumbnail(QStringLiteral("/home/anna/Bilder/neu.jpg"), Picture(300, 200), V(45001.0));
    disk.Free();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(files(), QStringList{QStringLiteral("KVTHUMB.DAT")});
    QImage out;
    EXPECT_TRUE(cache.LoadThumbnail(Pic, out, V(45000.5)));
  }
}

// A file replaced by another under its old date (cp -p, rsync -t, an
// unpacked archive, a tool that keeps dates) is known by its size or, of
// the same size, by its change time or digest: its entry is a miss until
// the next store. Entries of older programs (a JPEG without the comment,
// or with the size alone) are misses too, read only by a lookup of any
// version, and the store made then is found.
TEST_F(ThumbManagerTest, AFileReplacedUnderItsDateIsAMissAndOldEntriesAreMadeAgain)
{
  Cache.StoreThumbnailDIB(Pic, platform::Dib::FromImage(Picture(80, 40), 24), V(45000.5));
  platform::Dib out;
  ASSERT_TRUE(Cache.LoadThumbnailDIB(Pic, out, V(45000.5)));
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, out, V(45000.5, PicSize + 1)));
  QImage bitmap;
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, bitmap, V(45000.5, 0)));
  TThumbFileVersion changed = V(45000.5);
  changed.ChangeNs += 1;
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, out, changed));
  TThumbFileVersion digested = V(45000.5);
  digested.ChangeTimeKept = false;
  digested.Digest = QByteArray::fromHex("0123456789abcdef");
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, out, digested));
  Cache.StoreThumbnailDIB(Pic, platform::Dib::FromImage(Picture(80, 40), 24), digested);
  EXPECT_TRUE(Cache.LoadThumbnailDIB(Pic, out, digested));
  digested.Digest[7] = 0;
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, out, digested));
  Cache.StoreThumbnailDIB(Pic, platform::Dib::FromImage(Picture(80, 40), 24), V(45000.5));

  // The entry is a JPEG stream still: any JPEG reader reads it. Its
  // comment names the version.
  QByteArray entry;
  {
    TKVCompoundFile f(Name);
    double t = 0;
    ASSERT_TRUE(f.ReadFile(Pic, t, entry));
  }
  EXPECT_TRUE(entry.contains("KVTHUMB file size 123456 changed 1700000000123456789"));
  QBuffer b(&entry);
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  EXPECT_EQ(QImageReader(&b, "jpeg").read().size(), QSize(80, 40));

  // Older programs' entries: the JPEG alone, and the JPEG with a comment of
  // the size alone, under the same date.
  QByteArray jpeg;
  QBuffer w(&jpeg);
  ASSERT_TRUE(w.open(QIODevice::WriteOnly));
  ASSERT_TRUE(Picture(80, 40).save(&w, "JPEG", 75));
  const QByteArray sizeComment = "KVTHUMB file size 123456";
  QByteArray sized("\xFF\xD8\xFF\xFE", 4);
  sized += char(0);
  sized += char(sizeComment.size() + 2);
  sized += sizeComment + jpeg.mid(2);
  for (const QByteArray& older : {jpeg, sized}) {
    {
      TKVCompoundFile f(Name);
      f.WriteFile(Pic, older, 45000.5);
    }
    EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, out, V(45000.5)));
    EXPECT_TRUE(Cache.LoadThumbnailDIB(Pic, out, V(0)));
    EXPECT_EQ(out.Width(), 80);
    Cache.StoreThumbnailDIB(Pic, platform::Dib::FromImage(Picture(60, 30), 24), V(45000.5));
    ASSERT_TRUE(Cache.LoadThumbnailDIB(Pic, out, V(45000.5)));
    EXPECT_EQ(out.Width(), 60);
  }
}

// The version of a file on disk: a photo turned by a tool that keeps its
// date and size (700 bytes before and after) has another change time; on a
// file system that keeps none (FUSE exFAT gives the modification time),
// another digest of its ends. A file that is only touched back to its date
// with the same bytes keeps its digest there.
TEST_F(ThumbManagerTest, TheVersionOfAFileReplacedUnderItsDateAndSizeIsAnother)
{
  const QString photo = Dir.filePath(QStringLiteral("Foto.jpg"));
  const auto write = [&](char Fill) {
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(700, Fill));
  };
  write('a');
  const QDateTime date = QFileInfo(photo).lastModified();
  const TThumbFileVersion before = TThumbFileVersion::Of(photo);
  ASSERT_NE(before.Date, 0);
  EXPECT_EQ(before.Size, 700);
  EXPECT_EQ(before.Date, TThumbManager::FileDate(date));
  EXPECT_TRUE(before.Digest.isEmpty()) << "a change time is enough here";
  Cache.StoreThumbnailDIB(photo, platform::Dib::FromImage(Picture(60, 80), 24), before);

  // The file system's clock ticks coarsely: the turned file is written
  // once a tick has passed, as a tool's would be.
  TThumbFileVersion after;
  for (int i = 0; i < 1000 && (after.Date == 0 || after.ChangeNs == before.ChangeNs); ++i) {
    QThread::msleep(1);
    write('b');
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
    f.close();
    after = TThumbFileVersion::Of(photo);
  }
  EXPECT_EQ(after.Date, before.Date);
  EXPECT_EQ(after.Size, before.Size);
  EXPECT_NE(after.ChangeNs, before.ChangeNs);
  platform::Dib out;
  EXPECT_FALSE(Cache.LoadThumbnailDIB(photo, out, after)) << "the turned photo shows its old thumbnail";
  EXPECT_TRUE(Cache.LoadThumbnailDIB(photo, out, before));

  // As FUSE exFAT reports it: the change time is the modification time.
  if (!platform::ContentDigest::Available())
    GTEST_SKIP() << "no xxHash library: no digests";
  platform::FileStamp::Reported = [](platform::FileStamp& S) {
    S.CTimeNs = S.MTimeNs;
    S.StableIdentity = false;
  };
  write('a');
  {
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
  }
  const TThumbFileVersion fuseBefore = TThumbFileVersion::Of(photo);
  write('b');
  {
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
  }
  const TThumbFileVersion fuseAfter = TThumbFileVersion::Of(photo);
  const TThumbFileVersion fuseAgain = TThumbFileVersion::Of(photo);
  platform::FileStamp::Reported = nullptr;
  EXPECT_FALSE(fuseBefore.ChangeTimeKept);
  EXPECT_EQ(fuseBefore.ChangeNs, fuseAfter.ChangeNs);
  EXPECT_EQ(fuseBefore.Digest.size(), 8);
  EXPECT_NE(fuseBefore.Digest, fuseAfter.Digest);
  EXPECT_TRUE(fuseAfter == fuseAgain);
  Cache.StoreThumbnailDIB(photo, platform::Dib::FromImage(Picture(60, 80), 24), fuseBefore);
  EXPECT_FALSE(Cache.LoadThumbnailDIB(photo, out, fuseAfter));
}

TEST_F(ThumbManagerTest, DibEntriesComeBackAt24Bits)
{
  const platform::Dib dib = platform::Dib::FromImage(Picture(80, 40), 24);
  Cache.StoreThumbnailDIB(Pic, dib, V(7));
  platform::Dib out;
  ASSERT_TRUE(Cache.LoadThumbnailDIB(Pic, out, V(7)));
  EXPECT_EQ(out.BitCount(), 24);
  EXPECT_TRUE(LooksLike(out.Image().convertToFormat(QImage::Format_RGB888), dib.Image()));
  platform::Dib kept = platform::Dib::FromImage(Picture(3, 3), 24);
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, kept, V(8)));
  EXPECT_EQ(kept.Width(), 3);
}

// Several DIB entries stored together come back each with its own date; an
// entry without a picture is left out.
TEST_F(ThumbManagerTest, BatchOfDibEntriesComesBackEntryByEntry)
{
  std::vector<TThumbManager::TDIBEntry> batch;
  for (int i = 0; i < 4; ++i)
    batch.push_back({QStringLiteral("/bilder/b%1.jpg").arg(i),
                     platform::Dib::FromImage(Picture(80, 40 + i), 24), V(double(100 + i))});
  batch.push_back({QStringLiteral("/bilder/leer.jpg"), platform::Dib(), V(7)});
  Cache.StoreThumbnailsDIB(batch);
  for (int i = 0; i < 4; ++i) {
    platform::Dib out;
    ASSERT_TRUE(Cache.LoadThumbnailDIB(batch[size_t(i)].FileName, out, V(double(100 + i)))) << i;
    EXPECT_EQ(out.Height(), 40 + i);
  }
  platform::Dib none;
  EXPECT_FALSE(Cache.LoadThumbnailDIB(QStringLiteral("/bilder/leer.jpg"), none, V(0)));
}

TEST_F(ThumbManagerTest, UndecodableEntryIsAMiss)
{
  {
    TKVCompoundFile f(Name);
    f.WriteFile(Pic, QByteArray("not a picture"), 3);
  }
  QImage out(2, 2, QImage::Format_RGB888);
  // Looked up for any version, so that the entry is decoded.
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, V(0)));
  EXPECT_EQ(out.size(), QSize(2, 2));
  platform::Dib dib;
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, dib, V(0)));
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
                  return !Cache.LoadThumbnail(Pic, Out, V(0)) && !Cache.LoadThumbnailDIB(Pic, D, V(0));
                },
                8 * 1024),
              testing::ExitedWithCode(0), "");
}

TEST_F(ThumbManagerTest, SecondOpenerMissesAndLosesItsStore)
{
  Cache.StoreThumbnail(Pic, Picture(10, 10), V(1));
  {
    TKVCompoundFile holder(Name);
    QImage out;
    EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, V(1)));
    Cache.StoreThumbnail(QStringLiteral("/x.png"), Picture(10, 10), V(1));
  }
  QImage out;
  EXPECT_TRUE(Cache.LoadThumbnail(Pic, out, V(1)));
  EXPECT_FALSE(Cache.LoadThumbnail(QStringLiteral("/x.png"), out, V(1)));
  EXPECT_FALSE(QFile::exists(Name + QStringLiteral(".damaged")));
}

// Lookups only read: a miss makes no store and changes no byte of one, and
// a store the user may not write is still read.
TEST_F(ThumbManagerTest, LookupsWriteNothingAndAReadOnlyStoreIsRead)
{
  QImage out;
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, V(1)));
  platform::Dib dib;
  EXPECT_FALSE(Cache.LoadThumbnailDIB(Pic, dib, V(1)));
  EXPECT_FALSE(QFile::exists(Name));

  Cache.StoreThumbnail(Pic, Picture(40, 20), V(1));
  const auto bytes = [&] {
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray before = bytes();
  ASSERT_FALSE(before.isEmpty());
  for (const char* miss : {"/home/anna/Bilder/neu.jpg", "/home/berta/Urlaub/2026/a.jpg", "/srv/x.jpg"}) {
    EXPECT_FALSE(Cache.LoadThumbnail(QString::fromUtf8(miss), out, V(1))) << miss;
    EXPECT_FALSE(Cache.LoadThumbnailDIB(QString::fromUtf8(miss), dib, V(1))) << miss;
    EXPECT_EQ(bytes(), before) << miss;
    EXPECT_FALSE(QFile::exists(TKVCompoundFile::JournalName(Name))) << miss;
  }
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, V(2)));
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
  const bool found = Cache.LoadThumbnail(Pic, hit, V(1));
  platform::Dib hitDib;
  const bool foundDib = Cache.LoadThumbnailDIB(Pic, hitDib, V(1));
  Cache.StoreThumbnail(QStringLiteral("/x.png"), Picture(10, 10), V(1));
  const bool storedAnyway = Cache.LoadThumbnail(QStringLiteral("/x.png"), out, V(1));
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
  EXPECT_FALSE(Cache.LoadThumbnail(Pic, out, V(1)));
  EXPECT_EQ(QFile(Name + QStringLiteral(".damaged")).size(), 4096);
  Cache.StoreThumbnail(Pic, Picture(10, 10), V(1));
  EXPECT_TRUE(Cache.LoadThumbnail(Pic, out, V(1)));
}
} // namespace pictures_thumb_manager_test_cases
