#include "common/FakePrinter.h"
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/PictureBudget.h"
#include "core/ScaleCanvas.h"
#include "core/ZRTRotate90DIB.h"
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTransform>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace core_zrt_rotate90_dib_test_cases {

using platform::Dib;

namespace {

QByteArray Encode(const QImage& Img, const char* Format)
{
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  Img.save(&buf, Format);
  return b;
}

QString Write(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Bytes)
{
  const QString path = Dir.filePath(Name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(Bytes);
  return path;
}

QByteArray StreamForm(const QByteArray& Ext, const QByteArray& Bytes)
{
  QByteArray b;
  const int32_t n = int32_t(Ext.size());
  b.append(reinterpret_cast<const char*>(&n), 4);
  return b + Ext + Bytes;
}

QImage Make(int W, int H, QImage::Format F, const std::function<QRgb(int, int)>& Pixel)
{
  QImage img(W, H, F);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      img.setPixel(x, y, Pixel(x, y));
  return img;
}

// Every pixel a colour of its own: red and green the column, blue the row.
QImage Unique(int W, int H)
{
  return Make(W, H, QImage::Format_RGB32, [](int x, int y) { return qRgb(x, 128 + y, y); });
}

// Opaque inside, alpha 0 in a border of B pixels.
QImage Framed(int W, int H, int B, QRgb Inside)
{
  return Make(W, H, QImage::Format_ARGB32, [=](int x, int y) {
    const bool in = x >= B && y >= B && x < W - B && y < H - B;
    return in ? Inside : qRgba(0, 255, 0, 0);
  });
}

// A scaled canvas over an image of the given resolution, as a printer or a
// screen would be (not a bitmap canvas: the device paths).
struct DeviceCanvas
{
  DeviceCanvas(int W, int H, int Dpi, QRgb Background = qRgb(0, 0, 255)) : Image(W, H, QImage::Format_RGB32)
  {
    Image.fill(Background);
    Device = std::make_unique<platform::PainterCanvas>(&Image, platform::DT_RASPRINTER, Dpi, Dpi);
    Scaled = std::make_unique<TScaleCanvas>(Device.get());
    Scaled->SetPixelsPerMMX(float(Dpi / 25.4));
    Scaled->SetPixelsPerMMY(float(Dpi / 25.4));
  }
  QImage Done()
  {
    Scaled.reset();
    Device.reset();
    return Image;
  }
  QImage Image;
  std::unique_ptr<platform::PainterCanvas> Device;
  std::unique_ptr<TScaleCanvas> Scaled;
};

int Count(const QImage& Img, const std::function<bool(QRgb)>& Pred)
{
  int n = 0;
  for (int y = 0; y < Img.height(); ++y)
    for (int x = 0; x < Img.width(); ++x)
      n += Pred(Img.pixel(x, y));
  return n;
}

QStringList FilesBelow(const QString& Dir)
{
  QStringList out;
  QDirIterator it(Dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext())
    out << it.next();
  out.sort();
  return out;
}

} // namespace

// 100 x 50 pixels into 20 x 10 mm at 5 px/mm: every device pixel of the box
// shows one picture pixel, each picture pixel once.
TEST(ZRTRotate90DIB, BitmapCoversExactlyItsPixels)
{
  TZRTRotate90DIB s;
  s.SetDIB(platform::DIBFromBitmap(Unique(100, 50)));
  TBmpScaleCanvas c;
  c.SetSize(200, 100);
  c.SetPixelsPerMMX(5);
  c.SetPixelsPerMMY(5);
  s.Draw(c, 0, 20, 10, 20, 10);
  const QImage img = c.Bitmap->Snapshot();
  QRect ink;
  std::set<QRgb> seen;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (img.pixel(x, y) != qRgb(255, 255, 255)) {
        ink |= QRect(x, y, 1, 1);
        seen.insert(img.pixel(x, y));
      }
  EXPECT_EQ(ink.size(), QSize(100, 50));
  EXPECT_EQ(seen.size(), 5000u);
  // The picture's top-left pixel at the box's top-left, upright.
  EXPECT_EQ(img.pixel(ink.left(), ink.top()), qRgb(0, 128, 0));
  EXPECT_EQ(img.pixel(ink.right(), ink.bottom()), qRgb(99, 177, 49));
}

TEST(ZRTRotate90DIB, TransparencyFromAlpha)
{
  QTemporaryDir dir;
  const struct
  {
    QString Name;
    QByteArray Bytes;
    uint8_t Transparent;
  } cases[] = {
    {"framed.png", Encode(Framed(20, 20, 3, qRgb(255, 0, 0)), "PNG"), 1},
    {"opaque.png", Encode(Unique(20, 20), "PNG"), 0},
    {"clear.PNG",
     Encode(Make(4, 4, QImage::Format_ARGB32, [](int, int) { return qRgba(1, 2, 3, 0); }), "PNG"), 0},
    {"photo.jpg", Encode(Unique(20, 20), "JPEG"), 0},
    // Alpha in another format counts only for PNG files.
    {"framed.bmp", Encode(Framed(20, 20, 3, qRgb(255, 0, 0)), "BMP"), 0},
  };
  for (const auto& c : cases) {
    TZRTRotate90DIB s;
    s.LoadFromFile(Write(dir, c.Name, c.Bytes));
    EXPECT_EQ(s.Transparent, c.Transparent) << c.Name.toStdString();
    EXPECT_EQ(s.GetWidth(), c.Name.startsWith(QLatin1String("clear")) ? 4 : 20);
  }
}

// Pixels that are not fully opaque leave the background, on bitmaps and on
// devices, upright and turned.
TEST(ZRTRotate90DIB, TransparentEdgesKeepTheBackground)
{
  FakePrinterList printer;
  TZRTRotate90DIB s;
  s.SetDIB(Dib::FromImage(Framed(20, 20, 5, qRgb(255, 0, 0)), 32));
  ASSERT_EQ(s.Transparent, 1);
  for (int angle : {0, 30, 90}) {
    // Bitmap: 40 x 40 px box on a blue bitmap.
    TBmpScaleCanvas b;
    b.SetSize(80, 80);
    b.Bitmap->GetBrush().Color = RGB(0, 0, 255);
    b.Bitmap->FillRect(TRect(0, 0, 80, 80));
    b.SetPixelsPerMMX(4);
    b.SetPixelsPerMMY(4);
    s.Draw(b, angle, 10, 10, 10, 10);
    // Device at 102 dpi (4 px/mm), no reduction.
    DeviceCanvas d(80, 80, 102);
    d.Scaled->SetPixelsPerMMX(4);
    d.Scaled->SetPixelsPerMMY(4);
    s.Draw(*d.Scaled, angle, 10, 10, 10, 10);
    for (const QImage& img : {b.Bitmap->Snapshot(), d.Done()}) {
      const int red = Count(img, [](QRgb p) { return p == qRgb(255, 0, 0); });
      const int blue = Count(img, [](QRgb p) { return p == qRgb(0, 0, 255); });
      EXPECT_EQ(red + blue, 80 * 80) << angle; // nothing else, no green
      EXPECT_NEAR(red, 20 * 20, 40) << angle;  // the opaque 10 x 10 inside, doubled
      EXPECT_EQ(img.pixel(40, 40), qRgb(255, 0, 0)) << angle;
    }
  }
}

// A half-transparent inside is laid over the background, on bitmaps and on
// devices (also at 600 dpi, sampled as blocks), upright and turned, and in
// grey on a grey printer; a click on it hits the picture.
TEST(ZRTRotate90DIB, HalfTransparentPixelsBlendOverTheBackground)
{
  TZRTRotate90DIB s;
  s.SetDIB(Dib::FromImage(Framed(20, 20, 5, qRgba(255, 0, 0, 128)), 32));
  ASSERT_EQ(s.Transparent, 1);
  EXPECT_TRUE(s.HitTest({10, 10}));
  EXPECT_FALSE(s.HitTest({2, 10}));
  // Red at 128 over blue (0, 0, 255), and its grey (85) over blue.
  const QRgb mixed = qRgb(128, 0, 127), greyMixed = qRgb(43, 43, 170);
  for (bool colour : {true, false})
    for (int angle : {0, 30, 90}) {
      SCOPED_TRACE(testing::Message() << "angle " << angle << (colour ? " colour" : " grey"));
      FakePrinterList printer;
      printer->ColorValue = colour;
      std::vector<QImage> out;
      if (colour) {
        TBmpScaleCanvas b;
        b.SetSize(80, 80);
        b.Bitmap->GetBrush().Color = RGB(0, 0, 255);
        b.Bitmap->FillRect(TRect(0, 0, 80, 80));
        b.SetPixelsPerMMX(4);
        b.SetPixelsPerMMY(4);
        s.Draw(b, angle, 10, 10, 10, 10);
        out.push_back(b.Bitmap->Snapshot());
      }
      for (int dpi : {102, 600}) {
        DeviceCanvas d(80, 80, dpi);
        d.Scaled->SetPixelsPerMMX(4);
        d.Scaled->SetPixelsPerMMY(4);
        s.Draw(*d.Scaled, angle, 10, 10, 10, 10);
        out.push_back(d.Done());
      }
      const QRgb want = colour ? mixed : greyMixed;
      for (const QImage& img : out) {
        const QRgb c = img.pixel(40, 40);
        EXPECT_NEAR(qRed(c), qRed(want), 2);
        EXPECT_NEAR(qGreen(c), qGreen(want), 2);
        EXPECT_NEAR(qBlue(c), qBlue(want), 2);
        // The clear frame leaves the background.
        EXPECT_EQ(img.pixel(40, 40 - 18), qRgb(0, 0, 255));
        const int blended = Count(img, [&](QRgb p) { return p != qRgb(0, 0, 255); });
        EXPECT_NEAR(blended, 20 * 20, 60);
      }
    }
}

// An opaque picture turned at a right angle on a device: 90 degrees turn it
// clockwise on the page.
TEST(ZRTRotate90DIB, RightAnglesOnDevices)
{
  FakePrinterList printer;
  TZRTRotate90DIB s;
  // Top-left quarter red, the rest white.
  s.SetDIB(platform::DIBFromBitmap(Make(20, 10, QImage::Format_RGB32, [](int x, int y) {
    return x < 10 && y < 5 ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
  })));
  const struct
  {
    int Angle;
    QPoint Red, White; // device pixels
  } cases[] = {
    {0, {20, 23}, {35, 23}}, {90, {35, 20}, {25, 40}}, {180, {45, 35}, {25, 25}}, {270, {25, 45}, {35, 20}}};
  for (const auto& c : cases) {
    DeviceCanvas d(60, 60, 102);
    d.Scaled->SetPixelsPerMMX(4);
    d.Scaled->SetPixelsPerMMY(4);
    s.Draw(*d.Scaled, c.Angle, 7.5f, 7.5f, 10, 5); // 40 x 20 px about (30, 30)
    const QImage img = d.Done();
    EXPECT_EQ(img.pixel(c.Red), qRgb(255, 0, 0)) << c.Angle;
    EXPECT_EQ(img.pixel(c.White), qRgb(255, 255, 255)) << c.Angle;
    const int painted = Count(img, [](QRgb p) { return p != qRgb(0, 0, 255); });
    EXPECT_EQ(painted, 800) << c.Angle;
  }
}

// Above 360 dpi a turned picture is sampled at the reduced resolution and
// drawn in n x n blocks; at 300 dpi pixel by pixel. The zoom is what it was.
TEST(ZRTRotate90DIB, TurnedPicturesInBlocksAbove360Dpi)
{
  FakePrinterList printer;
  TZRTRotate90DIB s;
  s.SetDIB(platform::DIBFromBitmap(Make(64, 64, QImage::Format_RGB32, [](int x, int y) {
    return (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
  })));
  for (int dpi : {600, 300}) {
    DeviceCanvas d(400, 400, dpi, qRgb(0, 200, 0));
    const float zoom = d.Scaled->Zoom;
    // 64 device pixels across at this resolution.
    const float mm = float(64 * 25.4 / dpi);
    s.Draw(*d.Scaled, 30, 200 * 25.4f / dpi, 200 * 25.4f / dpi, mm, mm);
    EXPECT_EQ(d.Scaled->Zoom, zoom);
    const QImage img = d.Done();
    int blocks = 0, mixed = 0;
    for (int y = 100; y < 300; y += 2)
      for (int x = 100; x < 300; x += 2) {
        const QRgb p = img.pixel(x, y);
        if (p == qRgb(0, 200, 0))
          continue;
        const bool same =
          img.pixel(x + 1, y) == p && img.pixel(x, y + 1) == p && img.pixel(x + 1, y + 1) == p;
        (same ? blocks : mixed) += 1;
      }
    if (dpi == 600) {
      EXPECT_GT(blocks, 500);
      EXPECT_EQ(mixed, 0); // every aligned 2 x 2 block one sample (edges against the ground included)
    } else {
      EXPECT_GT(mixed, 500);
    }
  }
}

TEST(ZRTRotate90DIB, ZoomBackAfterAPictureOffThePage)
{
  FakePrinterList printer;
  TZRTRotate90DIB s;
  s.SetDIB(platform::DIBFromBitmap(Unique(10, 10)));
  for (int angle : {0, 30, 90}) {
    DeviceCanvas d(100, 100, 1200);
    d.Scaled->SetZoom(1.5f);
    s.Draw(*d.Scaled, angle, -500, -500, 10, 10);
    EXPECT_EQ(d.Scaled->Zoom, 1.5f) << angle;
    EXPECT_EQ(Count(d.Done(), [](QRgb p) { return p != qRgb(0, 0, 255); }), 0) << angle;
  }
}

// A printer set to grey makes pictures grey on devices.
TEST(ZRTRotate90DIB, GreyWhenThePrinterPrintsGrey)
{
  FakePrinterList printer;
  printer->ColorValue = false;
  TZRTRotate90DIB s;
  s.SetDIB(
    platform::DIBFromBitmap(Make(10, 10, QImage::Format_RGB32, [](int, int) { return qRgb(255, 30, 0); })));
  for (int angle : {0, 30}) {
    DeviceCanvas d(60, 60, 102, qRgb(255, 255, 255));
    d.Scaled->SetPixelsPerMMX(4);
    d.Scaled->SetPixelsPerMMY(4);
    s.Draw(*d.Scaled, angle, 7.5f, 7.5f, 5, 5);
    EXPECT_EQ(d.Done().pixel(30, 30), qRgb(95, 95, 95)) << angle;
  }
}

// The file's own bytes go out with the extension as it was spelled, and
// come back as the same picture.
TEST(ZRTRotate90DIB, StreamKeepsTheFileBytes)
{
  QTemporaryDir dir;
  const QByteArray jpeg = Encode(Unique(30, 20), "JPEG");
  TZRTRotate90DIB s;
  s.LoadFromFile(Write(dir, QStringLiteral("Photo.JPG"), jpeg));
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  s.SaveToStream(out);
  EXPECT_EQ(out.data(), StreamForm(".JPG", jpeg));

  QBuffer in;
  in.setData(out.data());
  in.open(QIODevice::ReadOnly);
  TZRTRotate90DIB t;
  t.LoadFromStream(in);
  EXPECT_EQ(t.Extension, QByteArray(".JPG"));
  EXPECT_EQ(t.DIB.Image(), s.DIB.Image());
  QBuffer again;
  again.open(QIODevice::WriteOnly);
  t.SaveToStream(again);
  EXPECT_EQ(again.data(), out.data());
}

// A copy has no file: it writes ".png" and a PNG of its picture, with alpha
// when the picture has transparent parts.
// A picture without a file is written as PNG, which becomes its file; a
// copy keeps the file it was copied with, in the same memory.
TEST(ZRTRotate90DIB, AStoreWithoutAFileSavesPngAndACopyItsFile)
{
  for (bool transparent : {false, true}) {
    TZRTRotate90DIB s;
    if (transparent)
      s.SetDIB(Dib::FromImage(Framed(8, 8, 2, qRgb(0, 0, 255)), 32));
    else
      s.SetDIB(platform::DIBFromBitmap(Unique(8, 8)));
    ASSERT_FALSE(s.HasFile);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    s.SaveToStream(out);
    const QByteArray b = out.data();
    EXPECT_EQ(b.left(8), StreamForm(".png", QByteArray()));
    EXPECT_EQ(b.mid(8, 8), QByteArray("\x89PNG\r\n\x1A\n"));
    EXPECT_EQ(int(b[8 + 25]), transparent ? 6 : 2);
    const QImage back = QImage::fromData(b.mid(8), "PNG");
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32),
              s.DIB.Image().convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(s.HasFile);
    EXPECT_EQ(s.FileBytes, b.mid(8));

    TZRTRotate90DIB t;
    t.Assign(s);
    EXPECT_EQ(t.Transparent, s.Transparent);
    EXPECT_TRUE(t.HasFile);
    EXPECT_EQ(t.FileBytes.constData(), s.FileBytes.constData());
    QBuffer copied;
    copied.open(QIODevice::WriteOnly);
    t.SaveToStream(copied);
    EXPECT_EQ(copied.data(), b);
  }
  // An empty store writes nothing.
  TZRTRotate90DIB empty;
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  empty.SaveToStream(out);
  EXPECT_TRUE(out.data().isEmpty());
}

// Copies of a picture in one budget hold one charge between them, also
// when a copy is given the budget it has already (as each store of a
// document is given the document's); the room comes back when the last
// holder lets go.
TEST(ZRTRotate90DIB, CopiesInOneBudgetCountOnce)
{
  auto budget = std::make_shared<TPictureBudget>(qint64(1) << 20);
  TZRTRotate90DIB a;
  a.SetBudget(budget);
  a.SetDIB(platform::DIBFromBitmap(Unique(100, 50)));
  const qint64 once = budget->Used();
  EXPECT_EQ(once, platform::DibBytes(100, 50, 24));
  TZRTRotate90DIB b;
  b.SetBudget(budget);
  b.Assign(a);
  EXPECT_EQ(budget->Used(), once);
  b.SetBudget(budget);
  EXPECT_EQ(budget->Used(), once);
  a.Clear();
  EXPECT_EQ(budget->Used(), once);
  b.Clear();
  EXPECT_EQ(budget->Used(), 0);
}

TEST(ZRTRotate90DIB, HitTest)
{
  TZRTRotate90DIB s;
  EXPECT_TRUE(s.HitTest({5, 5})); // no picture: everywhere
  s.SetDIB(Dib::FromImage(Framed(10, 8, 2, qRgb(0, 0, 255)), 32));
  const struct
  {
    TPoint P;
    bool Hit;
  } transparent[] = {{{0, 0}, false}, {{5, 4}, true},   {{2, 2}, true},   {{1, 4}, false}, {{7, 5}, true},
                     {{8, 5}, false}, {{-1, 4}, false}, {{10, 4}, false}, {{4, 8}, false}};
  for (const auto& c : transparent)
    EXPECT_EQ(s.HitTest(c.P), c.Hit) << c.P.X << "," << c.P.Y;
  s.SetDIB(platform::DIBFromBitmap(Unique(10, 8)));
  EXPECT_TRUE(s.HitTest({0, 0}));
  EXPECT_TRUE(s.HitTest({9, 7}));
  EXPECT_FALSE(s.HitTest({10, 7}));
}

// The extension is outside input: a path in it, or a very long one, is kept
// and written back but never names a file. No file is written anywhere.
TEST(ZRTRotate90DIB, ExtensionNeverNamesAFile)
{
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
  const QString oldCwd = QDir::currentPath();
  QDir::setCurrent(dir.filePath(QStringLiteral("a/b")));
  const QStringList tempBefore = FilesBelow(TempFolder());
  const QByteArray png = Encode(Unique(6, 4), "PNG");
  for (const QByteArray& ext :
       {QByteArray("../../x"), QByteArray("/../../../tmp/evil.png"), QByteArray(5000, 'e')}) {
    const QByteArray form = StreamForm(ext, png);
    QBuffer in;
    in.setData(form);
    in.open(QIODevice::ReadOnly);
    TZRTRotate90DIB s;
    s.LoadFromStream(in);
    EXPECT_EQ(s.GetWidth(), 6);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    s.SaveToStream(out);
    EXPECT_EQ(out.data(), form);
  }
  EXPECT_TRUE(FilesBelow(dir.path()).isEmpty());
  EXPECT_EQ(FilesBelow(TempFolder()), tempBefore);
  EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil.png")));
  QDir::setCurrent(oldCwd);
}

// Damaged stream forms raise the can't-read message and leave the store
// empty.
TEST(ZRTRotate90DIB, DamagedStreams)
{
  FakeServices fakes;
  const QByteArray png = Encode(Unique(6, 4), "PNG");
  QByteArray hugeLength = StreamForm(".png", png);
  hugeLength[0] = char(0xFF);
  hugeLength[1] = char(0xFF);
  hugeLength[2] = char(0xFF);
  hugeLength[3] = char(0x7F);
  const QByteArray cases[] = {
    QByteArray(),
    QByteArray("\x04\x00"),
    hugeLength,
  };
  for (const QByteArray& c : cases) {
    QBuffer in;
    in.setData(c);
    in.open(QIODevice::ReadOnly);
    TZRTRotate90DIB s;
    s.SetDIB(platform::DIBFromBitmap(Unique(3, 3)));
    try {
      s.LoadFromStream(in);
      ADD_FAILURE() << c.size();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Die Grafik konnte nicht gelesen werden."));
    }
    EXPECT_TRUE(s.DIB.IsNull());
    EXPECT_EQ(s.GetWidth(), 0);
  }
  // A picture file that cannot be decoded in a stream that is whole is
  // held back as its bytes and noted, never decoded again; its stream form
  // is written back as it came.
  const QByteArray undecodable[] = {
    StreamForm(".png", png.left(30)),
    StreamForm(".jpg", QByteArray("no picture")),
    StreamForm(".pcx", QByteArray(200, '\x0A')),
  };
  for (const QByteArray& c : undecodable) {
    QBuffer held;
    held.setData(c);
    held.open(QIODevice::ReadOnly);
    TZRTRotate90DIB s;
    auto budget = std::make_shared<TPictureBudget>();
    s.SetBudget(budget);
    ASSERT_NO_THROW(s.LoadFromStream(held)) << c.size();
    EXPECT_TRUE(s.Withheld()) << c.size();
    EXPECT_FALSE(s.Readmit()) << c.size();
    EXPECT_EQ(budget->TakeUnreadable(), 1) << c.size();
    EXPECT_EQ(budget->TakeRefusals(), 0) << c.size();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    s.SaveToStream(out);
    EXPECT_EQ(out.data(), c) << c.size();
  }
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
  // A length of 0 or less reads no extension.
  QBuffer in;
  QByteArray negative = StreamForm("", png);
  negative[0] = char(0xFE);
  negative[1] = negative[2] = negative[3] = char(0xFF);
  in.setData(negative);
  in.open(QIODevice::ReadOnly);
  TZRTRotate90DIB s;
  s.LoadFromStream(in);
  EXPECT_EQ(s.GetWidth(), 6);
  EXPECT_TRUE(s.Extension.isEmpty());
}

TEST(ZRTRotate90DIB, FilesOfTheFilters)
{
  QTemporaryDir dir;
  const Dib pic = platform::DIBFromBitmap(Unique(12, 7));
  const QString png = dir.filePath(QStringLiteral("filtered.png"));
  ASSERT_TRUE(SaveDIBToFile(pic, png));
  EXPECT_EQ(QImage(png).size(), QSize(12, 7));
  EXPECT_TRUE(SaveDIBToFile(pic, dir.filePath(QStringLiteral("filtered.JPG"))));
  EXPECT_FALSE(SaveDIBToFile(pic, dir.filePath(QStringLiteral("filtered.pcx"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("filtered.pcx"))));
  EXPECT_FALSE(SaveDIBToFile(pic, dir.filePath(QStringLiteral("no/folder/x.png"))));

  // The store takes the file's bytes and the file itself.
  TZRTRotate90DIB s;
  QFile f(png);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  s.SetDIBAndFile(platform::CopyHandle(pic), png);
  EXPECT_FALSE(QFile::exists(png));
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  s.SaveToStream(out);
  EXPECT_EQ(out.data(), StreamForm(".png", bytes));
}

TEST(ZRTRotate90DIB, UnreadableFiles)
{
  QTemporaryDir dir;
  TZRTRotate90DIB s;
  EXPECT_THROW(s.LoadFromFile(dir.filePath(QStringLiteral("missing.jpg"))), Exception);
  EXPECT_THROW(s.LoadFromFile(Write(dir, QStringLiteral("x.png"), QByteArray("nothing"))), Exception);
  EXPECT_TRUE(s.DIB.IsNull());
  EXPECT_EQ(s.GetWidth(), 0);
}
} // namespace core_zrt_rotate90_dib_test_cases

namespace core_zrt_rotate90_dib_test_cases {

// A fax page (a Group-4 TIFF) stays 1 bit in the store, also after it was
// drawn and saved; drawn at its size it shows its own pixels, upright and
// at right angles, on devices and on bitmaps; drawn at half its size each
// device pixel is the mean of the four it covers.
TEST(ZRTRotate90DIB, FaxStaysOneBitAndDrawsItsPixels)
{
  FakePrinterList printer;
  const QString file = QStringLiteral(QUIRA_TEST_DATA "/pictures/tiff_1bit_g4.tif");
  const QImage fax = QImage(file).convertToFormat(QImage::Format_RGB32); // 160 x 100, the oracle
  ASSERT_EQ(fax.size(), QSize(160, 100));
  TZRTRotate90DIB s;
  s.LoadFromFile(file);
  ASSERT_EQ(s.DIB.BitCount(), 1);
  for (int angle : {0, 90, 180, 270}) {
    SCOPED_TRACE(angle);
    // 40 x 25 mm at 4 px/mm about (30, 30) mm: 160 x 100 device pixels.
    DeviceCanvas d(240, 240, 102, qRgb(0, 0, 255));
    d.Scaled->SetPixelsPerMMX(4);
    d.Scaled->SetPixelsPerMMY(4);
    s.Draw(*d.Scaled, angle, 30, 30, 40, 25);
    const QImage want = fax.transformed(QTransform().rotate(angle));
    const QImage got =
      d.Done().copy(QRect(QPoint(120 - want.width() / 2, 120 - want.height() / 2), want.size()));
    EXPECT_EQ(got, want);
  }
  TBmpScaleCanvas c;
  c.SetSize(240, 240);
  c.SetPixelsPerMMX(4);
  c.SetPixelsPerMMY(4);
  s.Draw(c, 0, 30, 30, 40, 25);
  // The bitmap's sampling rounds its halves down: a column further right.
  EXPECT_EQ(c.Bitmap->Snapshot().copy(41, 70, 160, 100).convertToFormat(QImage::Format_RGB32), fax);

  DeviceCanvas half(240, 240, 102, qRgb(0, 0, 255));
  half.Scaled->SetPixelsPerMMX(2);
  half.Scaled->SetPixelsPerMMY(2);
  s.Draw(*half.Scaled, 0, 60, 60, 40, 25); // 80 x 50 about (120, 120)
  const QImage got = half.Done();
  int worst = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x) {
      int sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += qGreen(fax.pixel(2 * x + k % 2, 2 * y + k / 2));
      const QRgb p = got.pixel(80 + x, 95 + y);
      worst = std::max(worst, std::abs(qGreen(p) - (sum + 2) / 4));
      EXPECT_TRUE(qRed(p) == qGreen(p) && qBlue(p) == qGreen(p)) << x << "," << y;
    }
  EXPECT_LE(worst, 1);
  EXPECT_EQ(s.DIB.BitCount(), 1);

  // No file: written as a PNG of one bit.
  TZRTRotate90DIB copy;
  copy.SetDIB(platform::CopyHandle(s.DIB));
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  copy.SaveToStream(out);
  EXPECT_EQ(int(out.data()[8 + 24]), 1); // bit depth of the PNG header
  EXPECT_EQ(QImage::fromData(out.data().mid(8), "PNG").convertToFormat(QImage::Format_RGB32), fax);
}

} // namespace core_zrt_rotate90_dib_test_cases
