#include "MetafileBuilders.h"
#include "common/FakeServices.h"
#include "common/FaxTiff.h"
#include "common/PeakMemory.h"
#include "core/Exception.h"
#include "core/LoadPNG.h"
#include "core/PictureHelpers.h"
#include "core/PictureLoad.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <future>
#include <vector>

namespace core_picture_load_test_cases {

using platform::Dib;

namespace {

QString Write(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
  const QString path = Dir.filePath(Name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(Bytes);
  return path;
}

QByteArray Encode(const QImage& Img, const char* Format, int Quality = -1)
{
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  Img.save(&buf, Format, Quality);
  return b;
}

// A placeable WMF of W x H screen pixels (1440 units per inch) filled with
// a red rectangle over its whole frame.
QByteArray RedWmf(int W, int H)
{
  mftest::Wmf w;
  w.Right = W * 15;
  w.Bottom = H * 15;
  w.Rec(0x020C, {H * 15, W * 15})         // SETWINDOWEXT
    .Rec(0x02FC, {0, 0x00FF, 0x0000, 0})  // CREATEBRUSHINDIRECT solid red
    .Rec(0x012D, {0})                     // SELECTOBJECT
    .Rec(0x041B, {H * 15, W * 15, 0, 0}); // RECTANGLE
  return w.Bytes();
}

} // namespace

// The PNG's top-left pixel is the DIB's last row, first column; the alpha
// survives.
TEST(LoadPNG, TopLeftPixelIsInTheLastRow)
{
  QImage img(3, 2, QImage::Format_ARGB32);
  img.fill(qRgba(0, 0, 0, 255));
  img.setPixel(0, 0, qRgba(200, 100, 50, 128));
  const Dib d = LoadPNGAsDIBFromData(Encode(img, "PNG"));
  ASSERT_EQ(d.BitCount(), 32);
  ASSERT_EQ(d.Width(), 3);
  ASSERT_EQ(d.Height(), 2);
  const uchar* top = d.Row(1);
  EXPECT_EQ(top[0], 50);
  EXPECT_EQ(top[1], 100);
  EXPECT_EQ(top[2], 200);
  EXPECT_EQ(top[3], 128);
  EXPECT_EQ(d.Row(0)[3], 255);
  EXPECT_TRUE(LoadPNGAsDIBFromData(QByteArray("\x89PNG broken")).IsNull());
  EXPECT_TRUE(LoadPNGAsDIB(QStringLiteral("/nonexistent/x.png")).IsNull());
}

TEST(LoadPNG, FlattenAlpha)
{
  QImage img(2, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(30, 20, 10, 128));
  img.setPixel(1, 0, qRgba(30, 20, 10, 255));
  Dib d = Dib::FromImage(img, 32);
  FlattenAlphaDIB(d, clWhite);
  EXPECT_EQ(d.Image().pixel(0, 0), qRgba(255, 255, 255, 128));
  EXPECT_EQ(d.Image().pixel(1, 0), qRgba(30, 20, 10, 255));
  Dib d24 = Dib::FromImage(img, 24);
  const QImage before = d24.Image().copy();
  FlattenAlphaDIB(d24, clWhite);
  EXPECT_EQ(d24.Image(), before);
}

// Colour type in the PNG header (byte 25): 2 RGB, 6 RGBA.
TEST(LoadPNG, SaveWithAndWithoutAlpha)
{
  QImage img(2, 2, QImage::Format_ARGB32);
  img.fill(qRgba(10, 20, 30, 0));
  const Dib d = Dib::FromImage(img, 32);
  for (bool alpha : {false, true}) {
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    SaveDIBAsPNG(b, d, alpha);
    const QByteArray png = b.data();
    ASSERT_GT(png.size(), 26);
    EXPECT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(int(png[25]), alpha ? 6 : 2);
    EXPECT_EQ(png.contains("tRNS"), false);
    const QImage back = QImage::fromData(png, "PNG");
    EXPECT_EQ(back.pixel(0, 0), alpha ? qRgba(10, 20, 30, 0) : qRgb(10, 20, 30));
  }
  EXPECT_THROW(SaveDIBAsPNG(QStringLiteral("/nonexistent/dir/x.png"), d, true), Exception);
  EXPECT_THROW(SaveDIBAsPNG(QStringLiteral("/tmp/x.png"), Dib::FromImage(img, 24), true), Exception);
}

TEST(PictureLoad, JpegDecodeScale)
{
  const struct
  {
    QSize Full;
    int Box;
    QSize Decode;
  } cases[] = {
    {{4000, 3000}, 100, {500, 375}}, // ratio 30: one eighth
    {{300, 200}, 100, {300, 200}},   // ratio 2: full size
    {{1000, 600}, 100, {250, 150}},  // ratio 6: one quarter
    {{500, 500}, 100, {125, 125}},   // ratio 5: one quarter
    {{4001, 3001}, 100, {501, 376}}, // rounded up as the decoder does
    {{250, 250}, 100, {125, 125}},   // ratio 2.5: one half
  };
  for (const auto& c : cases)
    EXPECT_EQ(JPEGThumbDecodeSize(c.Full, c.Box, c.Box), c.Decode) << c.Full.width();
}

TEST(PictureLoad, Thumbnails)
{
  QTemporaryDir dir;
  QImage big(4000, 3000, QImage::Format_RGB32);
  big.fill(qRgb(0, 0, 200));
  const QString bigJpg = Write(dir, QStringLiteral("big.jpg"), Encode(big, "JPEG", 50));
  // The decoder really gives the reduced size.
  QFile f(bigJpg);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(platform::ReadPicture(f, "jpeg", {500, 375}).size(), QSize(500, 375));
  QImage small(300, 200, QImage::Format_RGB32);
  small.fill(qRgb(0, 200, 0));
  const QString smallJpg = Write(dir, QStringLiteral("small.JPG"), Encode(small, "JPEG"));
  QImage alpha(40, 20, QImage::Format_ARGB32);
  alpha.fill(qRgba(0, 0, 0, 0));
  const QString png = Write(dir, QStringLiteral("clear.png"), Encode(alpha, "PNG"));
  // A PNG named .jpg: the JPEG reader refuses it, the general loader reads it.
  const QString fake = Write(dir, QStringLiteral("fake.jpg"), Encode(small, "PNG"));
  const QString wmf = Write(dir, QStringLiteral("red.wmf"), RedWmf(50, 20));
  const QString broken = Write(dir, QStringLiteral("broken.jpg"), QByteArray("\xFF\xD8\xFF garbage"));

  const struct
  {
    QString File;
    QSize Size;
    QRgb Centre;
  } cases[] = {
    {bigJpg, {100, 75}, qRgb(0, 0, 200)}, {smallJpg, {100, 67}, qRgb(0, 200, 0)},
    {fake, {100, 67}, qRgb(0, 200, 0)},   {png, {40, 20}, qRgb(255, 255, 255)},
    {wmf, {100, 40}, qRgb(255, 0, 0)},
  };
  for (const auto& c : cases) {
    const Dib d = LoadPictureThumbDIB(c.File, 100, 100);
    ASSERT_FALSE(d.IsNull()) << c.File.toStdString();
    EXPECT_EQ(QSize(d.Width(), d.Height()), c.Size) << c.File.toStdString();
    const QRgb centre = d.Image().pixel(d.Width() / 2, d.Height() / 2);
    EXPECT_NEAR(qRed(centre), qRed(c.Centre), 4) << c.File.toStdString();
    EXPECT_NEAR(qGreen(centre), qGreen(c.Centre), 4) << c.File.toStdString();
    EXPECT_NEAR(qBlue(centre), qBlue(c.Centre), 4) << c.File.toStdString();
  }
  EXPECT_THROW(LoadJPEGThumbDIB(fake, 100, 100), Exception);
  EXPECT_TRUE(LoadPictureThumbDIB(broken, 100, 100).IsNull());
  EXPECT_TRUE(LoadPictureThumbDIB(dir.filePath(QStringLiteral("missing.png")), 100, 100).IsNull());
  EXPECT_THROW(LoadMetafileThumbDIB(png, 100, 100), std::exception);
  // A metafile is drawn over its whole box: the rectangle's black outline
  // starts on the first pixels, its fill reaches the last ones.
  const Dib m = LoadMetafileThumbDIB(wmf, 100, 100);
  EXPECT_EQ(m.Image().pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(m.Image().pixel(99, 39), qRgb(255, 0, 0));
  EXPECT_EQ(m.Image().pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(m.Image().pixel(98, 38), qRgb(255, 0, 0));
  // A thin picture keeps one pixel across.
  QImage thin(1000, 2, QImage::Format_RGB32);
  thin.fill(Qt::black);
  const Dib t = LoadPictureThumbDIB(Write(dir, QStringLiteral("thin.bmp"), Encode(thin, "BMP")), 100, 100);
  ASSERT_FALSE(t.IsNull());
  EXPECT_EQ(QSize(t.Width(), t.Height()), QSize(100, 1));
}

// A thumbnail shows a PNG as it looks on white paper; the general loader
// keeps its rule that pixels not fully opaque become white.
TEST(PictureLoad, ThumbnailsLayHalfTransparentPixelsOverWhite)
{
  const QString png = QStringLiteral(QUIRA_TEST_DATA "/pictures/png_rgba_alpha.png");
  const QImage picture = QImage(png).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(picture.isNull());
  QImage onWhite(picture.size(), QImage::Format_RGB32);
  onWhite.fill(Qt::white);
  {
    QPainter p(&onWhite);
    p.drawImage(0, 0, picture);
  }
  const Dib thumb = LoadPictureThumbDIB(png, 400, 400);
  ASSERT_EQ(QSize(thumb.Width(), thumb.Height()), picture.size());
  const QImage t = thumb.Image().convertToFormat(QImage::Format_RGB32);
  const Dib full = LoadPictureDIB(png);
  const QImage f = full.Image().convertToFormat(QImage::Format_RGB32);
  int worst = 0, half = 0, notWhite = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb a = t.pixel(x, y), b = onWhite.pixel(x, y);
      worst = std::max(
        {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      const int alpha = qAlpha(picture.pixel(x, y));
      if (alpha > 0 && alpha < 255) {
        ++half;
        notWhite += f.pixel(x, y) != qRgb(255, 255, 255);
      }
    }
  EXPECT_LE(worst, 1);
  EXPECT_GT(half, 1000);
  EXPECT_EQ(notWhite, 0);
}

// Files cut short at the end load like the whole file, as pictures and as
// thumbnails, as long as all their image data is there: the end chunk's
// checksum missing (as some programs write them), part of the end chunk or
// all of it. A cut into the image data refuses the picture.
TEST(PictureLoad, PngCutShortLoadsWhenItsImageDataIsComplete)
{
  QTemporaryDir dir;
  for (const char* Name :
       {"png_rgba_alpha.png", "png_palette_8bit.png", "png_gray_interlaced.png", "png_16bit_rgb.png"}) {
    SCOPED_TRACE(Name);
    QFile f(QStringLiteral(QUIRA_TEST_DATA "/pictures/") + QLatin1String(Name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    ASSERT_EQ(whole.right(12).mid(4, 4), QByteArray("IEND"));
    // Where the image data ends: chunks after it (text, the end chunk) may
    // go, one byte of it may not.
    qsizetype at = 8, dataEnd = -1;
    while (at + 8 <= whole.size() && whole.mid(at + 4, 4) != "IEND") {
      const qsizetype next = at + 12 + qFromBigEndian<quint32>(whole.constData() + at);
      if (whole.mid(at + 4, 4) == "IDAT")
        dataEnd = next;
      at = next;
    }
    ASSERT_GT(dataEnd, 0);
    const int trailer = int(whole.size() - dataEnd);
    const QImage expected = QImage::fromData(whole, "PNG");
    ASSERT_FALSE(expected.isNull());
    for (const int cut : {4, 7, 8, 11, 12, trailer - 3, trailer}) {
      SCOPED_TRACE(cut);
      const QString path =
        Write(dir, QStringLiteral("cut%1_").arg(cut) + QLatin1String(Name), whole.chopped(cut));
      const Dib d = LoadPictureDIB(path);
      ASSERT_FALSE(d.IsNull());
      EXPECT_EQ(d.Image(), LoadPictureDIB(f.fileName()).Image());
      EXPECT_EQ(QSize(d.Width(), d.Height()), expected.size());
      EXPECT_FALSE(LoadPictureThumbDIB(path, 64, 64).IsNull());
    }
    // One byte of image data short, and its chunk's checksum.
    const QString path =
      Write(dir, QStringLiteral("short_") + QLatin1String(Name), whole.chopped(trailer + 5));
    EXPECT_TRUE(LoadPictureDIB(path).IsNull());
    EXPECT_TRUE(LoadPictureThumbDIB(path, 64, 64).IsNull());
  }
}

// The loaders keep no shared state: thumbnails made on several threads at
// once are those made one by one.
TEST(PictureLoad, ThumbnailsOnThreads)
{
  QTemporaryDir dir;
  QImage img(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      img.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  QStringList files = {Write(dir, QStringLiteral("a.jpg"), Encode(img, "JPEG")),
                       Write(dir, QStringLiteral("b.png"), Encode(img, "PNG")),
                       Write(dir, QStringLiteral("c.wmf"), RedWmf(300, 100)),
                       QString::fromUtf8(QUIRA_TEST_DATA "/metafile/wmf/made/lo_text_umlauts_latin1.wmf")};
  std::vector<QImage> expected;
  for (const QString& f : files)
    expected.push_back(LoadPictureThumbDIB(f, 80, 80).Image().copy());
  std::vector<std::future<std::vector<QImage>>> runs;
  for (int t = 0; t < 4; ++t)
    runs.push_back(std::async(std::launch::async, [&files] {
      std::vector<QImage> out;
      for (int round = 0; round < 3; ++round)
        for (const QString& f : files)
          out.push_back(LoadPictureThumbDIB(f, 80, 80).Image().copy());
      return out;
    }));
  for (auto& r : runs) {
    const std::vector<QImage> out = r.get();
    for (size_t i = 0; i < out.size(); ++i)
      EXPECT_EQ(out[i], expected[i % files.size()]) << files[int(i % files.size())].toStdString();
  }
}

// Pictures of a few hundred bytes that claim 64 million pixels: a blank fax
// page, a fax 65535 pixels wide and an arithmetic-coded JPEG of a white
// page. Their thumbnails (picture catalogue, collage) are made from a
// decoding for the box or from the picture's own bits, never from 24 bits
// of each pixel, and the general loader keeps a fax at 1 bit. Measured in
// a child under an address-space limit.
TEST(PictureLoad, PicturesThatClaimManyPixelsThumbnailInLittleMemory)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir dir;
  QFile jpeg(QStringLiteral(QUIRA_TEST_DATA "/pictures/big/jpeg_arithmetic_8000_white.jpg"));
  ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
  const struct
  {
    QString File;
    QSize Thumb, Full;
    int Bits;
  } cases[] = {
    {Write(dir, QStringLiteral("fax.tif"), faxtiff::BlankFaxTiff(8000, 8000)), {80, 80}, {8000, 8000}, 1},
    {Write(dir, QStringLiteral("wide.tif"), faxtiff::BlankFaxTiff(65535, 1024)), {80, 1}, {65535, 1024}, 1},
    {Write(dir, QStringLiteral("page.jpg"), jpeg.readAll()), {80, 80}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.toStdString());
    EXPECT_EXIT(peak_memory::ExitWithPeak(
                  [&] {
                    const Dib thumb = LoadPictureThumbDIB(c.File, 80, 80);
                    if (QSize(thumb.Width(), thumb.Height()) != c.Thumb || thumb.BitCount() != 24 ||
                        thumb.Image().pixel(0, 0) != qRgb(255, 255, 255))
                      return false;
                    const QImage forRow = LoadPictureForBox(c.File, 10000, 60);
                    if (forRow.height() > 60 || forRow.width() > 10000 || forRow.isNull())
                      return false;
                    if (c.Bits == 0)
                      return true;
                    const Dib full = LoadPictureDIB(c.File);
                    return QSize(full.Width(), full.Height()) == c.Full && full.BitCount() == c.Bits;
                  },
                  32 * 1024),
                testing::ExitedWithCode(0), "");
  }
}

TEST(PictureLoad, SaveBitmapAsJpeg)
{
  QTemporaryDir dir;
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(qRgb(250, 10, 10));
  const QString name = dir.filePath(QStringLiteral("out.jpg"));
  SaveBitmapAsJPEG(img, name);
  QImageReader r(name);
  EXPECT_EQ(r.format(), QByteArray("jpeg"));
  EXPECT_EQ(r.size(), QSize(20, 10));
  try {
    SaveBitmapAsJPEG(img, dir.filePath(QStringLiteral("no/such/folder/out.jpg")));
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Kann jpg nicht speichern"));
  }
}

// The table of masks and the opaque stretched drawing of a bitmap.
TEST(PictureHelpers, MasksAndStretchDraw)
{
  const QStringList masks = {"*.bmp", "*.wmf", "*.tif", "*.jpg", "*.pcx", "*.emf", "*.gif", "*.png"};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(PictureFileMasks[i], masks[i]);
  QImage bmp(2, 2, QImage::Format_RGB32);
  bmp.fill(qRgb(0, 0, 255));
  QImage target(20, 20, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    platform::PainterCanvas c(&target, platform::DT_RASDISPLAY, 96, 96);
    StretchDrawBitmap(c, bmp, 5, 5, 15, 10);
  }
  EXPECT_EQ(target.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(14, 9), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(15, 9), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(14, 10), qRgb(255, 255, 255));
  FakeServices fakes;
  platform::RecordingCanvas rec;
  StretchDrawBitmap(rec, QImage(), 0, 0, 10, 10);
  EXPECT_EQ(fakes.Messages->Beeps, 1);
  EXPECT_TRUE(rec.Lines().isEmpty());
}
} // namespace core_picture_load_test_cases
