// The picture list of a folder and its thumbnail worker: listing, order,
// priorities, stopping, the cache, and the decoder itself.
#include "common/FakeServices.h"
#include "common/FaxTiff.h"
#include "common/PeakMemory.h"
#include "core/KVCompoundFile.h"
#include "core/PictureLoad.h"
#include "pictures/PicFileList.h"
#include "pictures/ThumbManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <semaphore>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

namespace pictures_pic_file_list_test_cases {

namespace {
void MakePicture(const QString& Name, int W, int H, const char* Format = nullptr)
{
  QImage img(W, H, QImage::Format_RGB888);
  img.fill(QColor(20, 90, 200));
  ASSERT_TRUE(img.save(Name, Format)) << Name.toStdString();
}

void Touch(const QString& Name)
{
  QFile f(Name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
}

// A decoder that records its calls and can hold the worker inside a call.
struct FakeDecoder
{
  QMutex Lock;
  QStringList Calls;
  // std semaphores: their hand-over is visible to the thread sanitizer.
  std::counting_semaphore<> Started{0}, Go{0};
  bool Hold = false;

  TPicFileList::TDecoder Make()
  {
    return [this](const QString& FileName, int Size) {
      bool hold;
      {
        QMutexLocker l(&Lock);
        Calls << QFileInfo(FileName).fileName();
        hold = Hold;
        Hold = false;
      }
      if (hold) {
        Started.release();
        Go.acquire();
      }
      return platform::Dib::FromImage(QImage(Size, Size / 2, QImage::Format_RGB888), 24);
    };
  }
  QStringList Seen()
  {
    QMutexLocker l(&Lock);
    return Calls;
  }
};

class PicFileListTest : public ::testing::Test
{
protected:
  FakeServices Services;
  QTemporaryDir Dir;
  TThumbManager Cache{Dir.filePath(QStringLiteral("KVTHUMB.DAT"))};
  QString Folder = Dir.filePath(QStringLiteral("pics"));
  FakeDecoder Fake;
  TPicFileList List;

  void SetUp() override
  {
    QDir().mkpath(Folder);
    List.SetCache(nullptr);
    List.Decoder = Fake.Make();
  }
  void MakeFiles(int N)
  {
    for (int i = 0; i < N; ++i)
      Touch(Folder + QStringLiteral("/p%1.png").arg(i, 2, 10, QLatin1Char('0')));
  }
};
} // namespace

TEST(FitIntoBox, KeepsTheProportions)
{
  const struct
  {
    int W, H, EW, EH;
  } cases[] = {{40, 20, 80, 40}, {800, 200, 80, 20}, {100, 400, 20, 80}, {80, 80, 80, 80}, {81, 80, 80, 79}};
  for (const auto& c : cases) {
    int w = c.W, h = c.H;
    FitIntoBox(w, h, 80, 80);
    EXPECT_EQ(QSize(w, h), QSize(c.EW, c.EH)) << c.W << "x" << c.H;
  }
}

TEST_F(PicFileListTest, ListsPicturesOfAnyCaseSorted)
{
  for (const char* n : {"b.JPG", "a.png", "C.Tif", "d.jpeg", "e.txt", ".hidden.png", "f.emf", "g.gif",
                        "h.BMP", "i.TIFF", "j.tiffx", "k.ti"})
    Touch(Folder + QLatin1Char('/') + QLatin1String(n));
  QDir().mkpath(Folder + QStringLiteral("/folder.jpg"));
  List.ReadFolder(Folder);
  QStringList names;
  for (int i = 0; i < List.Count(); ++i) {
    names << QFileInfo(List.Items(i)->FileName).fileName();
    EXPECT_EQ(List.Items(i)->Index, i);
  }
  // "*.tif" takes the four-letter ".tiff" too.
  EXPECT_EQ(names, (QStringList{"a.png", "b.JPG", "C.Tif", "d.jpeg", "f.emf", "g.gif", "h.BMP", "i.TIFF"}));
  const QDateTime mod = QFileInfo(List.Items(0)->FileName).lastModified();
  EXPECT_EQ(List.Items(0)->Version.Date, TThumbManager::FileDate(mod));
  EXPECT_EQ(List.Items(0)->Version.Size, 1);
}

TEST_F(PicFileListTest, EmptyFolderStartsNoWorker)
{
  List.ReadFolder(Folder);
  List.StartLoading();
  EXPECT_FALSE(List.IsLoading());
}

TEST_F(PicFileListTest, MakesThumbnailsInOrderAndHandsThemBackOnTheMainThread)
{
  MakeFiles(5);
  List.ReadFolder(Folder);
  QList<int> delivered;
  bool onMain = true;
  List.OnThumbLoaded = [&](TPicFileList* Sender, int Index) {
    EXPECT_EQ(Sender, &List);
    onMain = onMain && QThread::currentThread() == qApp->thread();
    delivered << Index;
  };
  List.StartLoading();
  List.WaitUntilIdle();
  QCoreApplication::processEvents();
  EXPECT_EQ(Fake.Seen(), (QStringList{"p00.png", "p01.png", "p02.png", "p03.png", "p04.png"}));
  EXPECT_EQ(delivered, (QList<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(onMain);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(List.Items(i)->Loaded());
    EXPECT_EQ(List.Items(i)->DIB.Width(), 80);
  }
}

TEST_F(PicFileListTest, PrioritizedEntriesComeNextAndOnce)
{
  MakeFiles(6);
  List.ReadFolder(Folder);
  Fake.Hold = true;
  List.StartLoading();
  Fake.Started.acquire(); // the worker is inside p00
  List.Prioritize(4);
  List.Prioritize(2);
  List.Prioritize(4);
  Fake.Go.release();
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen(), (QStringList{"p00.png", "p04.png", "p02.png", "p01.png", "p03.png", "p05.png"}));
  List.Prioritize(1); // already loaded: nothing
  List.StartLoading();
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen().size(), 6);
}

TEST_F(PicFileListTest, StopWaitsForTheThumbnailInProgress)
{
  MakeFiles(4);
  List.ReadFolder(Folder);
  QList<int> delivered;
  List.OnThumbLoaded = [&](TPicFileList*, int Index) { delivered << Index; };
  Fake.Hold = true;
  List.StartLoading();
  Fake.Started.acquire();
  // Let the decoder finish only once the stop has been asked for.
  std::thread releaser([&] {
    while (!List.StopRequested())
      std::this_thread::yield();
    Fake.Go.release();
  });
  List.StopLoading();
  releaser.join();
  EXPECT_FALSE(List.IsLoading());
  EXPECT_TRUE(List.Items(0)->Loaded());
  EXPECT_FALSE(List.Items(1)->Loaded());
  EXPECT_EQ(Fake.Seen(), QStringList{"p00.png"});
  QCoreApplication::processEvents();
  EXPECT_EQ(delivered, QList<int>{0});
  // Hand-backs of a cleared list are dropped.
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
}

TEST_F(PicFileListTest, CachedThumbnailsSkipTheDecoderUntilTheFileChanges)
{
  MakeFiles(3);
  List.SetCache(&Cache);
  List.ReadFolder(Folder);
  List.StartLoading();
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen().size(), 3);
  List.Clear();
  List.ReadFolder(Folder);
  List.StartLoading();
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen().size(), 3);
  EXPECT_EQ(List.Items(1)->DIB.Width(), 80);
  // A new file date: made anew and the entry replaced.
  QFile f(List.Items(1)->FileName);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
  f.close();
  List.Clear();
  List.ReadFolder(Folder);
  List.StartLoading();
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen().size(), 4);
  EXPECT_EQ(Fake.Seen().last(), "p01.png");
}

// A picture replaced by another under its old date (as `cp -p`, `rsync -t`
// or an unpacked archive leave it) is known by its size, and one of the
// same size (a photo turned by a tool that keeps its date) by its change
// time: a new chooser makes its thumbnail again instead of taking the old
// one from the cache, and so does the chooser that lists the folder again.
TEST_F(PicFileListTest, APictureReplacedUnderItsOldDateIsMadeAgain)
{
  MakeFiles(2);
  List.SetCache(&Cache);
  List.ReadFolder(Folder);
  List.StartLoading();
  List.WaitUntilIdle();
  ASSERT_EQ(Fake.Seen().size(), 2);
  const auto replace = [&](const QByteArray& Bytes) {
    const QString name = List.Items(1)->FileName;
    const QDateTime date = QFileInfo(name).lastModified();
    const TThumbFileVersion before = TThumbFileVersion::Stat(name);
    // Written once the file system's coarse clock has ticked, as a tool's
    // later write is.
    for (int i = 0; i < 1000 && TThumbFileVersion::Stat(name).ChangeNs == before.ChangeNs; ++i) {
      QThread::msleep(1);
      QFile f(name);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(Bytes);
      ASSERT_TRUE(f.flush());
      ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(name).lastModified(), date);
  };
  replace(QByteArray(700, 'a'));
  List.Clear();
  List.ReadFolder(Folder);
  List.StartLoading();
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen(), (QStringList{"p00.png", "p01.png", "p01.png"}));
  for (const char fill : {'b', 'c'}) {
    // The same size under the same date.
    replace(QByteArray(700, fill));
    List.Clear();
    List.ReadFolder(Folder);
    List.StartLoading();
    List.WaitUntilIdle();
    EXPECT_EQ(Fake.Seen().size(), fill == 'b' ? 4 : 5) << "a new chooser shows the replaced picture";
    EXPECT_EQ(Fake.Seen().last(), "p01.png");
  }
  replace(QByteArray(700, 'd'));
  List.Relist(Folder);
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen().size(), 6) << "the chooser listing again shows the replaced picture";
  EXPECT_EQ(Fake.Seen().last(), "p01.png");
  // Unchanged, it keeps the thumbnail made last.
  List.Clear();
  List.ReadFolder(Folder);
  List.StartLoading();
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen().size(), 6);
  List.Relist(Folder);
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen().size(), 6);
}

// The first scan stores its thumbnails in batches: a small folder's
// thumbnails in one commit of the container (one sync of its journal, one
// of the file), not one per picture; every thumbnail is in the cache after the worker
// ended, and a second scan decodes nothing.
TEST_F(PicFileListTest, FirstScanCommitsItsThumbnailsInOneBatch)
{
  static int Commits = 0;
  Commits = 0;
  TKVCompoundFile::CommitStepHook = [](int Step) { Commits += Step == 1; };
  MakeFiles(5);
  List.SetCache(&Cache);
  List.ReadFolder(Folder);
  List.StartLoading();
  List.WaitUntilIdle();
  TKVCompoundFile::CommitStepHook = nullptr;
  // The lookups that missed wrote nothing; the batch holds the five
  // thumbnails.
  EXPECT_EQ(Commits, 1);
  for (int i = 0; i < List.Count(); ++i) {
    platform::Dib dib;
    EXPECT_TRUE(Cache.LoadThumbnailDIB(List.Items(i)->FileName, dib, List.Items(i)->Version)) << i;
  }
  List.Clear();
  List.ReadFolder(Folder);
  List.StartLoading();
  List.WaitUntilIdle();
  EXPECT_EQ(Fake.Seen().size(), 5);
}

TEST_F(PicFileListTest, FailedDecoderLeavesTheEntryLoadedWithoutPicture)
{
  MakeFiles(2);
  List.Decoder = [](const QString&, int) -> platform::Dib { throw std::runtime_error("broken"); };
  List.ReadFolder(Folder);
  List.StartLoading();
  List.WaitUntilIdle();
  EXPECT_TRUE(List.Items(0)->Loaded());
  EXPECT_TRUE(List.Items(0)->DIB.IsNull());
}

TEST(GdiPlusThumbnail, FitsPicturesOnWhiteAt24Bits)
{
  QTemporaryDir dir;
  const struct
  {
    int W, H, EW, EH;
    const char* Ext;
  } cases[] = {{40, 20, 80, 40, "png"}, {800, 200, 80, 20, "jpg"}, {100, 400, 20, 80, "BMP"}};
  for (const auto& c : cases) {
    const QString name = dir.filePath(QStringLiteral("p.%1").arg(QLatin1String(c.Ext)));
    MakePicture(name, c.W, c.H, QByteArray(c.Ext).toLower() == "jpg" ? "JPG" : nullptr);
    const platform::Dib dib = GdiPlusThumbnail(name, 80);
    ASSERT_FALSE(dib.IsNull()) << c.Ext;
    EXPECT_EQ(QSize(dib.Width(), dib.Height()), QSize(c.EW, c.EH));
    EXPECT_EQ(dib.BitCount(), 24);
    const QColor mid = dib.Image().pixelColor(c.EW / 2, c.EH / 2);
    EXPECT_NEAR(mid.blue(), 200, 8) << c.Ext;
  }
  // A transparent picture lies on white.
  QImage clear(10, 10, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  ASSERT_TRUE(clear.save(dir.filePath(QStringLiteral("t.png"))));
  const platform::Dib t = GdiPlusThumbnail(dir.filePath(QStringLiteral("t.png")), 80);
  ASSERT_FALSE(t.IsNull());
  EXPECT_EQ(t.Image().pixelColor(40, 40), QColor(Qt::white));
  // Half-transparent pixels are laid over white, as on paper.
  const QString half = QStringLiteral(QUIRA_TEST_DATA "/pictures/png_rgba_alpha.png");
  QImage onWhite(160, 100, QImage::Format_RGB32);
  onWhite.fill(Qt::white);
  {
    QPainter p(&onWhite);
    p.drawImage(0, 0, QImage(half));
  }
  const platform::Dib h = GdiPlusThumbnail(half, 160);
  ASSERT_EQ(QSize(h.Width(), h.Height()), onWhite.size());
  int worst = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 160; ++x) {
      const QRgb a = h.Image().pixel(x, y), b = onWhite.pixel(x, y);
      worst = std::max(
        {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }
  EXPECT_LE(worst, 1);
  // Unreadable files give no picture.
  Touch(dir.filePath(QStringLiteral("bad.jpg")));
  EXPECT_TRUE(GdiPlusThumbnail(dir.filePath(QStringLiteral("bad.jpg")), 80).IsNull());
  EXPECT_TRUE(GdiPlusThumbnail(dir.filePath(QStringLiteral("missing.png")), 80).IsNull());
  const platform::Dib w =
    GdiPlusThumbnail(QStringLiteral(QUIRA_TEST_DATA "/metafile/wmf/corpus/wmf2svg_fulltest.wmf"), 80);
  ASSERT_FALSE(w.IsNull());
  EXPECT_TRUE(w.Width() == 80 || w.Height() == 80);
}

// A thumbnail shows a picture as the label does: a phone photo upright as
// its EXIF orientation says (the reference is ImageMagick's reading of the
// file), a fax of 204 x 98 or 204 x 196 dpi in the page's proportions, and
// a PNG transparent everywhere to the same degree in its full colours; the
// same picture named other than .png is laid over white, as the label lays
// it. The chooser's thumbnails and the catalogue's agree.
TEST(GdiPlusThumbnail, PicturesAsTheLabelShowsThem)
{
  QTemporaryDir dir;
  const QString data = QStringLiteral(QUIRA_TEST_DATA "/pictures/");
  for (int o = 1; o <= 8; ++o) {
    SCOPED_TRACE(o);
    const QString photo = data + QStringLiteral("orientation/exif_orientation_%1.jpg").arg(o);
    const QImage upright(data + QStringLiteral("orientation/exif_orientation_%1_upright.png").arg(o));
    // The chooser's thumbnail grows to its box, the catalogue's is the
    // picture's own size at most.
    const struct
    {
      platform::Dib Thumb;
      QSize Size;
    } thumbs[] = {{GdiPlusThumbnail(photo, 80), o > 4 ? QSize(60, 80) : QSize(80, 60)},
                  {LoadPictureThumbDIB(photo, 80, 80), upright.size()}};
    for (const auto& t : thumbs) {
      ASSERT_EQ(QSize(t.Thumb.Width(), t.Thumb.Height()), t.Size);
      const QImage want = upright.scaled(t.Size);
      for (const QPoint p :
           {QPoint(want.width() / 4, want.height() / 4), QPoint(3 * want.width() / 4, want.height() / 4),
            QPoint(want.width() / 4, 3 * want.height() / 4)}) {
        const QColor got = t.Thumb.Image().pixelColor(p), w = want.pixelColor(p);
        EXPECT_NEAR(got.red(), w.red(), 16);
        EXPECT_NEAR(got.green(), w.green(), 16);
        EXPECT_NEAR(got.blue(), w.blue(), 16);
      }
    }
  }
  for (const char* fax : {"fax/fax_g3_204x98.tif", "fax/fax_g3_204x196.tif"}) {
    SCOPED_TRACE(fax);
    for (const platform::Dib& t : {GdiPlusThumbnail(data + QLatin1String(fax), 80),
                                   LoadPictureThumbDIB(data + QLatin1String(fax), 80, 80)})
      EXPECT_EQ(QSize(t.Width(), t.Height()), QSize(80, 39)); // 8.47 x 4.08 inches
  }
  QImage half(40, 40, QImage::Format_ARGB32);
  half.fill(qRgba(255, 0, 0, 128));
  const QString png = dir.filePath(QStringLiteral("half.png"));
  ASSERT_TRUE(half.save(png, "PNG"));
  const QString gif = dir.filePath(QStringLiteral("half.gif"));
  ASSERT_TRUE(QFile::copy(png, gif));
  const struct
  {
    QString File;
    QRgb Colour;
  } cases[] = {{png, qRgb(255, 0, 0)}, {gif, qRgb(255, 127, 127)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.toStdString());
    for (const platform::Dib& t : {GdiPlusThumbnail(c.File, 80), LoadPictureThumbDIB(c.File, 80, 80)}) {
      ASSERT_FALSE(t.IsNull());
      const QColor mid = t.Image().pixelColor(t.Width() / 2, t.Height() / 2);
      EXPECT_NEAR(mid.red(), qRed(c.Colour), 2);
      EXPECT_NEAR(mid.green(), qGreen(c.Colour), 2);
      EXPECT_NEAR(mid.blue(), qBlue(c.Colour), 2);
    }
  }
}

// The chooser's thumbnails of pictures of a few hundred bytes that claim 64
// million pixels (a blank fax page, a fax 65535 pixels wide, an
// arithmetic-coded JPEG of a white page) cost the thumbnail, not 32 bits of
// each pixel. Measured in a child under an address-space limit.
TEST(GdiPlusThumbnail, PicturesThatClaimManyPixelsCostTheirThumbnail)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir dir;
  const auto write = [&](const char* Name, const QByteArray& Bytes) {
    QFile f(dir.filePath(QString::fromLatin1(Name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    return f.fileName();
  };
  QFile jpeg(QStringLiteral(QUIRA_TEST_DATA "/pictures/big/jpeg_arithmetic_8000_white.jpg"));
  ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
  const struct
  {
    QString File;
    QSize Thumb;
  } cases[] = {
    {write("fax.tif", faxtiff::BlankFaxTiff(8000, 8000)), {80, 80}},
    {write("wide.tif", faxtiff::BlankFaxTiff(65535, 1024)), {80, 1}},
    {write("page.jpg", jpeg.readAll()), {80, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.toStdString());
    EXPECT_EXIT(peak_memory::ExitWithPeak(
                  [&] {
                    const platform::Dib t = GdiPlusThumbnail(c.File, 80);
                    return QSize(t.Width(), t.Height()) == c.Thumb && t.BitCount() == 24 &&
                           t.Image().pixel(0, 0) == qRgb(255, 255, 255);
                  },
                  32 * 1024),
                testing::ExitedWithCode(0), "");
  }
}
} // namespace pictures_pic_file_list_test_cases
