// Pictures are read as their files say: a photo turned as its EXIF
// orientation says (all eight values) and a TIFF as its Orientation tag
// says, compared with ImageMagick's own reading of the same files
// (`convert -auto-orient`); a fax at 204 x 98 and at 204 x 196 dpi with
// square pixels, so that a square inch of it is square.
#include "platform/Dib.h"
#include "platform/PcxReader.h"
#include "platform/PictureShape.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <iterator>

namespace platform_picture_shape_test_cases {

using namespace platform;

namespace {

QString ShapeData(const QString& Name) { return QStringLiteral(QUIRA_TEST_DATA "/pictures/") + Name; }

QByteArray ShapeBytes(const QString& Name)
{
  QFile f(ShapeData(Name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
  return f.readAll();
}

QImage ShapeRead(const QString& Name, QSize ScaledSize = QSize(), bool Upright = true)
{
  QFile f(ShapeData(Name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
  return ReadPicture(f, QByteArray(), ScaledSize, Upright);
}

// The four quadrants of a picture (red, green, blue and white as made,
// turned and mirrored as the orientation says) match the reference's.
void ExpectQuadrantsAsIn(const QImage& Got, const QImage& Want, const std::string& What)
{
  ASSERT_EQ(Got.size(), Want.size()) << What;
  const int w = Want.width(), h = Want.height();
  for (const QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                         QPoint(3 * w / 4, 3 * h / 4)}) {
    const QColor g = Got.pixelColor(p), r = Want.pixelColor(p);
    EXPECT_NEAR(g.red(), r.red(), 12) << What << " at " << p.x() << "," << p.y();
    EXPECT_NEAR(g.green(), r.green(), 12) << What << " at " << p.x() << "," << p.y();
    EXPECT_NEAR(g.blue(), r.blue(), 12) << What << " at " << p.x() << "," << p.y();
  }
}

// Rows (from the top) and columns holding black pixels of a 1-bit picture.
QRect BlackBox(const QImage& Picture)
{
  const QImage grey = Picture.convertToFormat(QImage::Format_Grayscale8);
  QRect box;
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x)
      if (grey.constScanLine(y)[x] < 128)
        box |= QRect(x, y, 1, 1);
  return box;
}

} // namespace

TEST(PictureShape, EveryOrientationIsShownAsImageMagickShowsIt)
{
  for (int o = 1; o <= 8; ++o) {
    const QString name = QStringLiteral("orientation/exif_orientation_%1").arg(o);
    const QImage want(ShapeData(name + QStringLiteral("_upright.png")));
    ASSERT_FALSE(want.isNull());
    ExpectQuadrantsAsIn(ShapeRead(name + QStringLiteral(".jpg")), want, "ReadPicture " + std::to_string(o));
    const Dib dib = ImportDIB(ShapeData(name + QStringLiteral(".jpg")), 0);
    ExpectQuadrantsAsIn(dib.Image(), want, "ImportDIB " + std::to_string(o));
    // The header alone tells the shape shown.
    QSize size;
    int bits = 0;
    ASSERT_TRUE(ReadPictureHeader(ShapeBytes(name + QStringLiteral(".jpg")), size, bits));
    EXPECT_EQ(size, want.size()) << o;
    // Read smaller (as thumbnails and print jobs read photos): the size
    // asked for is the size shown.
    const QSize half = want.size() / 2;
    const QImage small = ShapeRead(name + QStringLiteral(".jpg"), half);
    ExpectQuadrantsAsIn(small, want.scaled(half), "scaled " + std::to_string(o));
    // As its pixels lie, for a picture placed before orientation was read.
    const QImage lying = ShapeRead(name + QStringLiteral(".jpg"), QSize(), false);
    ExpectQuadrantsAsIn(lying,
                        QImage(ShapeData(QStringLiteral("orientation/exif_orientation_1_upright.png"))),
                        "lying " + std::to_string(o));
  }
  ExpectQuadrantsAsIn(ShapeRead(QStringLiteral("orientation/tiff_orientation_6.tif")),
                      QImage(ShapeData(QStringLiteral("orientation/tiff_orientation_6_upright.png"))),
                      "TIFF");
}

// A 1728-dot fax line is 8.47 inches at 204 dpi; the Group 3 pages of 400
// lines at 98 dpi and 800 lines at 196 dpi are both 4.08 inches tall, and
// the square inch drawn on each comes out square. The page stays 1 bit.
TEST(PictureShape, FaxPagesHaveSquarePixels)
{
  const struct
  {
    const char* File;
    int Lines;
  } cases[] = {{"fax/fax_g3_204x98.tif", 400}, {"fax/fax_g3_204x196.tif", 800}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const QImage page = ShapeRead(QString::fromLatin1(c.File));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 1728);
    EXPECT_NEAR(page.height(), 833, 1);
    EXPECT_EQ(page.depth(), 1);
    EXPECT_EQ(page.dotsPerMeterX(), page.dotsPerMeterY());
    const QRect inch = BlackBox(page);
    EXPECT_EQ(inch.width(), 204);
    EXPECT_NEAR(inch.height(), 204, 2);
    const Dib dib = ImportDIB(ShapeData(QString::fromLatin1(c.File)), 0);
    EXPECT_EQ(dib.BitCount(), 1);
    EXPECT_NEAR(dib.Height(), 833, 1);
    // Known from the header: the pixels as the file holds them.
    QSize size;
    int bits = 0;
    ASSERT_TRUE(ReadPictureHeader(ShapeBytes(QString::fromLatin1(c.File)), size, bits));
    EXPECT_EQ(size, QSize(1728, c.Lines));
  }
}

// Resolutions as files name them, in dots per metre: pixels other than
// square by more than half a percent, and no more than 16 times as tall as
// wide, take their shape.
TEST(PictureShape, PixelAspectOfNamedResolutions)
{
  const struct
  {
    PictureResolution R;
    double Aspect;
  } cases[] = {
    {{8031, 3858, true}, 8031.0 / 3858}, // 204 x 98 dpi
    {{8031, 7717, true}, 8031.0 / 7717}, // 204 x 196 dpi
    {{3858, 8031, true}, 3858.0 / 8031}, // wide pixels
    {{2835, 2835, true}, 1},             // 72 dpi
    {{2835, 2843, true}, 1},             // 72 against 72.2 dpi
    {{8031, 3858, false}, 1},            // named by no file
    {{0, 3858, true}, 1},
    {{-8031, 3858, true}, 1},
    {{16000, 1000, true}, 1}, // no picture's
    {{15000, 1000, true}, 15},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(PixelAspect(c.R), c.Aspect) << c.R.X << " x " << c.R.Y << " " << c.R.Named;
}

// Stretching keeps a 1-bit picture at 1 bit and repeats its rows; where
// the stretched picture would pass the largest one, the other side is
// reduced instead.
TEST(PictureShape, StretchedOrReducedToSquarePixels)
{
  QImage lines(4, 3, QImage::Format_Mono);
  lines.fill(0);
  lines.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  lines.setPixel(1, 1, 1);
  const QImage tall = ShowAsMeant(lines, QImageIOHandler::TransformationNone, {200, 100, true}, 1000);
  ASSERT_EQ(tall.size(), QSize(4, 6));
  EXPECT_EQ(tall.format(), QImage::Format_Mono);
  EXPECT_EQ(BlackBox(tall), QRect(1, 2, 1, 2));
  EXPECT_EQ(tall.dotsPerMeterX(), 200);
  EXPECT_EQ(tall.dotsPerMeterY(), 200);
  const QImage narrow = ShowAsMeant(lines, QImageIOHandler::TransformationNone, {200, 100, true}, 20);
  EXPECT_EQ(narrow.size(), QSize(2, 3));
  EXPECT_EQ(narrow.dotsPerMeterX(), 100);
  EXPECT_EQ(narrow.dotsPerMeterY(), 100);
  const QImage wide = ShowAsMeant(lines, QImageIOHandler::TransformationNone, {100, 200, true}, 1000);
  EXPECT_EQ(wide.size(), QSize(8, 3));
}

// A BMP that names one of its two resolutions (the other 0) names none:
// its pixels stay square. Both named, they take their shape.
TEST(PictureShape, BmpWithOneResolutionKeepsSquarePixels)
{
  QImage img(10, 10, QImage::Format_RGB32);
  img.fill(Qt::red);
  img.setDotsPerMeterX(2835);
  img.setDotsPerMeterY(5670);
  QByteArray bmp;
  {
    QBuffer b(&bmp);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QImageWriter(&b, "bmp").write(img));
  }
  // biXPelsPerMeter and biYPelsPerMeter of the 40-byte header after the
  // 14-byte file header.
  ASSERT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 38), 2835);
  ASSERT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 42), 5670);
  const auto read = [](const QByteArray& Bytes) {
    QBuffer b;
    b.setData(Bytes);
    b.open(QIODevice::ReadOnly);
    return ReadPicture(b).size();
  };
  EXPECT_EQ(read(bmp), QSize(20, 10));
  QByteArray one = bmp;
  qToLittleEndian<qint32>(0, one.data() + 38);
  EXPECT_EQ(read(one), QSize(10, 10));
}

namespace {

// Small picture files written byte by byte: 20 x 10 grey pixels, with the
// resolution XDpi by YDpi in each format's own field (0: not named).
constexpr int ResW = 20, ResH = 10;

void PutLe16(QByteArray& B, int V) { B += char(V & 0xFF), B += char((V >> 8) & 0xFF); }
void PutLe32(QByteArray& B, quint32 V)
{
  PutLe16(B, int(V & 0xFFFF));
  PutLe16(B, int(V >> 16));
}
void PutBe16(QByteArray& B, int V) { B += char((V >> 8) & 0xFF), B += char(V & 0xFF); }
void PutBe32(QByteArray& B, quint32 V)
{
  PutBe16(B, int(V >> 16));
  PutBe16(B, int(V & 0xFFFF));
}
int DpiToDpm(int Dpi) { return int(Dpi * 100 / 2.54 + 0.5); }

QByteArray ResBmp(int XDpi, int YDpi)
{
  const int stride = (ResW * 3 + 3) / 4 * 4;
  QByteArray b("BM");
  PutLe32(b, quint32(54 + stride * ResH));
  PutLe32(b, 0);
  PutLe32(b, 54);
  PutLe32(b, 40);
  PutLe32(b, ResW);
  PutLe32(b, ResH);
  PutLe16(b, 1);
  PutLe16(b, 24);
  PutLe32(b, 0);
  PutLe32(b, quint32(stride * ResH));
  PutLe32(b, quint32(DpiToDpm(XDpi)));
  PutLe32(b, quint32(DpiToDpm(YDpi)));
  PutLe32(b, 0);
  PutLe32(b, 0);
  return b + QByteArray(stride * ResH, char(0x80));
}

// 8 bits, one plane, literal bytes (below 0xC0), the palette at the end.
QByteArray ResPcx(int XDpi, int YDpi)
{
  QByteArray b(128, '\0');
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  qToLittleEndian<quint16>(ResW - 1, b.data() + 8);
  qToLittleEndian<quint16>(ResH - 1, b.data() + 10);
  qToLittleEndian<quint16>(quint16(XDpi), b.data() + 12);
  qToLittleEndian<quint16>(quint16(YDpi), b.data() + 14);
  b[65] = 1;
  qToLittleEndian<quint16>(ResW, b.data() + 66);
  b[68] = 1;
  b += QByteArray(ResW * ResH, char(0x80));
  b += char(12);
  for (int i = 0; i < 256; ++i)
    b += QByteArray(3, char(i));
  return b;
}

// Little-endian, 8-bit grey, uncompressed, its directory after the pixels
// (as many writers put it), the resolutions as rationals of 1.
QByteArray ResTiff(int XDpi, int YDpi)
{
  QByteArray b("II*\0", 4);
  const int pixels = 8, rationals = pixels + ResW * ResH, directory = rationals + 16;
  PutLe32(b, directory);
  b += QByteArray(ResW * ResH, char(0x80));
  PutLe32(b, quint32(XDpi));
  PutLe32(b, 1);
  PutLe32(b, quint32(YDpi));
  PutLe32(b, 1);
  const struct
  {
    int Tag, Type, Value;
  } entries[] = {
    {256, 3, ResW},          {257, 3, ResH}, {258, 3, 8},    {259, 3, 1},           {262, 3, 1},
    {273, 4, pixels},        {277, 3, 1},    {278, 3, ResH}, {279, 4, ResW * ResH}, {282, 5, rationals},
    {283, 5, rationals + 8}, {296, 3, 2}};
  PutLe16(b, int(std::size(entries)));
  for (const auto& e : entries) {
    PutLe16(b, e.Tag);
    PutLe16(b, e.Type);
    PutLe32(b, 1);
    PutLe32(b, quint32(e.Value));
  }
  PutLe32(b, 0);
  return b;
}

quint32 ResCrc(const QByteArray& Bytes)
{
  quint32 c = 0xFFFFFFFFu;
  for (const char ch : Bytes) {
    c ^= uchar(ch);
    for (int k = 0; k < 8; ++k)
      c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

void ResChunk(QByteArray& Png, const QByteArray& Kind, const QByteArray& Data)
{
  PutBe32(Png, quint32(Data.size()));
  Png += Kind + Data;
  PutBe32(Png, ResCrc(Kind + Data));
}

// Grey, 8 bits, its lines in one stored deflate block; pHYs in dots per
// metre.
QByteArray ResPng(int XDpi, int YDpi)
{
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray head;
  PutBe32(head, ResW);
  PutBe32(head, ResH);
  head += QByteArray("\x08\x00\x00\x00\x00", 5);
  ResChunk(png, "IHDR", head);
  QByteArray phys;
  PutBe32(phys, quint32(DpiToDpm(XDpi)));
  PutBe32(phys, quint32(DpiToDpm(YDpi)));
  phys += char(1);
  ResChunk(png, "pHYs", phys);
  QByteArray lines;
  for (int y = 0; y < ResH; ++y)
    lines += '\0' + QByteArray(ResW, char(0x80));
  quint32 a = 1, bsum = 0;
  for (const char ch : lines) {
    a = (a + uchar(ch)) % 65521;
    bsum = (bsum + a) % 65521;
  }
  QByteArray z("\x78\x01\x01", 3);
  PutLe16(z, int(lines.size()));
  PutLe16(z, int(~lines.size() & 0xFFFF));
  z += lines;
  PutBe32(z, bsum << 16 | a);
  ResChunk(png, "IDAT", z);
  ResChunk(png, "IEND", QByteArray());
  return png;
}

// A JPEG of the pixels whose first segment is a JFIF segment written here:
// version 1.1, unit 1 (dots per inch), the densities, no thumbnail.
QByteArray ResJpeg(int XDpi, int YDpi)
{
  QImage grey(ResW, ResH, QImage::Format_Grayscale8);
  grey.fill(0x80);
  QByteArray coded;
  QBuffer out(&coded);
  out.open(QIODevice::WriteOnly);
  EXPECT_TRUE(QImageWriter(&out, "jpeg").write(grey));
  // Qt's own JFIF segment comes first: it goes.
  EXPECT_TRUE(coded.startsWith("\xFF\xD8\xFF\xE0"));
  const int own = 2 + 2 + qFromBigEndian<quint16>(coded.constData() + 4);
  QByteArray jfif("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01", 14);
  PutBe16(jfif, XDpi);
  PutBe16(jfif, YDpi);
  jfif += QByteArray(2, '\0');
  return jfif + coded.mid(own);
}

} // namespace

// A resolution named on one side only counts as none, in every format the
// picture tools read: the pixels stay square (20 x 10), where the image
// reader's default of 96 dpi for the other side would stretch them (to
// 20 x 21 or 42 x 10). Both named (200 x 100 dpi: pixels twice as tall as
// wide), the picture takes their shape (20 x 20), a PCX too.
TEST(PictureShape, AResolutionOnOneSideOnlyCountsAsNone)
{
  const struct
  {
    const char* Format;
    QByteArray (*Make)(int, int);
  } formats[] = {{"TIFF", ResTiff}, {"JPEG", ResJpeg}, {"PNG", ResPng}, {"BMP", ResBmp}, {"PCX", ResPcx}};
  const struct
  {
    int X, Y;
    QSize Shown;
  } resolutions[] = {
    {200, 100, QSize(20, 20)}, {100, 200, QSize(40, 10)}, {300, 0, QSize(20, 10)},
    {0, 300, QSize(20, 10)},   {0, 0, QSize(20, 10)},     {150, 150, QSize(20, 10)},
  };
  for (const auto& f : formats)
    for (const auto& r : resolutions) {
      SCOPED_TRACE(std::string(f.Format) + " at " + std::to_string(r.X) + " x " + std::to_string(r.Y));
      const QByteArray file = f.Make(r.X, r.Y);
      QBuffer b;
      b.setData(file);
      ASSERT_TRUE(b.open(QIODevice::ReadOnly));
      const QImage read = ReadPicture(b);
      ASSERT_FALSE(read.isNull());
      EXPECT_EQ(read.size(), r.Shown);
      EXPECT_EQ(qGray(read.pixel(read.width() / 2, read.height() / 2)), 0x80);
      // Placed pictures are read so too.
      const Dib dib = ImportDIBFromData(file, 0);
      EXPECT_EQ(QSize(dib.Width(), dib.Height()), r.Shown);
      b.seek(0);
      EXPECT_EQ(NamesBothResolutions(b, 0, QImageReader(&b).format()).value_or(r.X > 0 && r.Y > 0),
                r.X > 0 && r.Y > 0);
    }
}

} // namespace platform_picture_shape_test_cases
