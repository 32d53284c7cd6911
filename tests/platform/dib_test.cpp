#include "platform/CanvasPainter.h"
#include "platform/Dib.h"

#include "common/PeakMemory.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>

#include <sys/resource.h>

namespace platform_dib_test_cases {

using namespace platform;

namespace {

// A 3 x 2 picture whose pixels all differ: value 10 * (row * 3 + col) + 10
// in red, the column in green, the row in blue.
QImage Numbered()
{
  QImage img(3, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      img.setPixel(x, y, qRgb(10 * (y * 3 + x) + 10, x, y));
  return img;
}

int RedAt(const Dib& D, int X, int DibRow) { return D.Row(DibRow)[X * (D.BitCount() / 8) + 2]; }

uint32_t Le32(const QByteArray& B, int At)
{
  return uint8_t(B[At]) | uint8_t(B[At + 1]) << 8 | uint8_t(B[At + 2]) << 16 |
         uint32_t(uint8_t(B[At + 3])) << 24;
}

} // namespace

// The header and the packed block follow the bitmap layout: 40 bytes, rows
// bottom-up, each padded to 4 bytes.
TEST(Dib, PackedLayoutIsBottomUpAndPadded)
{
  const Dib d = DIBFromBitmap(Numbered());
  ASSERT_EQ(d.BitCount(), 24);
  BITMAPINFOHEADER h;
  DIBInfo(d, h);
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 3);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biSizeImage, 24u); // 9 bytes padded to 12, two rows
  const QByteArray p = d.ToPackedDib();
  ASSERT_EQ(p.size(), 40 + 24);
  EXPECT_EQ(Le32(p, 0), 40u);
  EXPECT_EQ(Le32(p, 4), 3u);
  EXPECT_EQ(Le32(p, 8), 2u);
  // First stored row is the picture's bottom row: pixel (0, 1) = red 40.
  EXPECT_EQ(uint8_t(p[40 + 2]), 40);
  EXPECT_EQ(uint8_t(p[40 + 0]), 1); // blue = row 1
  EXPECT_EQ(uint8_t(p[52 + 2]), 10);
  // And back through the bitmap reader.
  const Dib back = Dib::FromPackedDib(
    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(p.constData()), size_t(p.size())));
  ASSERT_FALSE(back.IsNull());
  EXPECT_EQ(back.Image().convertToFormat(QImage::Format_RGB32), Numbered());
}

TEST(Dib, CreateAndConvert)
{
  EXPECT_TRUE(CreateDIB(0, 5, 24).IsNull());
  EXPECT_TRUE(CreateDIB(5, 5, 16).IsNull());
  EXPECT_TRUE(CreateDIB(1 << 16, 1 << 16, 32).IsNull()); // beyond the pixel cap
  Dib d = CreateDIB(5, 3, 8);
  ASSERT_EQ(d.BitCount(), 8);
  EXPECT_EQ(d.Header().biClrUsed, 256u);
  EXPECT_EQ(d.Image().pixel(4, 2), qRgb(0, 0, 0));
  ASSERT_TRUE(ConvertDIB(d, 32));
  EXPECT_EQ(d.BitCount(), 32);
  EXPECT_EQ(d.Row(0)[3], 255); // opaque after conversion
  // A copy is its own picture.
  Dib c = CopyHandle(d);
  c.Row(0)[0] = 77;
  EXPECT_EQ(d.Row(0)[0], 0);
}

// Right angles move pixels exactly; positive tenths turn counter-clockwise
// on the page.
TEST(Dib, RotateAtRightAnglesIsExact)
{
  const Dib d = DIBFromBitmap(Numbered());
  const struct
  {
    int Tenths;
    int W, H;
    int TopLeftRed; // red of the turned picture's top-left pixel
  } cases[] = {{0, 3, 2, 10},    {900, 2, 3, 30},  {-2700, 2, 3, 30},
               {1800, 3, 2, 60}, {2700, 2, 3, 40}, {-900, 2, 3, 40}};
  for (const auto& c : cases) {
    const Dib r = RotateDIB(d, c.Tenths, clFuchsia);
    ASSERT_FALSE(r.IsNull()) << c.Tenths;
    EXPECT_EQ(r.Width(), c.W) << c.Tenths;
    EXPECT_EQ(r.Height(), c.H) << c.Tenths;
    EXPECT_EQ(RedAt(r, 0, r.Height() - 1), c.TopLeftRed) << c.Tenths;
    // Every pixel is still there once.
    QList<int> reds;
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x)
        reds << RedAt(r, x, y);
    std::sort(reds.begin(), reds.end());
    EXPECT_EQ(reds, QList<int>({10, 20, 30, 40, 50, 60})) << c.Tenths;
  }
}

TEST(Dib, RotateByOtherAnglesFillsTheCorners)
{
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::black);
  const Dib r = RotateDIB(DIBFromBitmap(img), 450, RGB(0, 255, 0));
  ASSERT_FALSE(r.IsNull());
  EXPECT_NEAR(r.Width(), 43, 1); // (40 + 20) / sqrt 2
  EXPECT_NEAR(r.Height(), 43, 1);
  EXPECT_EQ(r.Image().pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(r.Image().pixel(r.Width() / 2, r.Height() / 2), qRgb(0, 0, 0));
}

TEST(Dib, GreyKeepsDepthAndAlpha)
{
  QImage img(2, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(30, 60, 90, 128));
  img.setPixel(1, 0, qRgba(255, 0, 0, 255));
  const Dib g = GrayDIB(Dib::FromImage(img, 32));
  ASSERT_EQ(g.BitCount(), 32);
  EXPECT_EQ(g.Image().pixel(0, 0), qRgba(60, 60, 60, 128));
  EXPECT_EQ(g.Image().pixel(1, 0), qRgba(85, 85, 85, 255));
}

// Reducing averages what each target pixel covers.
TEST(Dib, StretchAndScaleToGraySmooth)
{
  QImage img(4, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      img.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  const Dib d = DIBFromBitmap(img);
  for (const Dib& r : {ScaleToGray(d, 1, 1), StretchDIB(d, 2, 2)}) {
    ASSERT_FALSE(r.IsNull());
    EXPECT_EQ(r.BitCount(), 24);
    const int v = qRed(r.Image().pixel(0, 0));
    EXPECT_NEAR(v, 128, 3);
  }
  EXPECT_EQ(StretchDIB(d, 9, 5).Width(), 9);
  EXPECT_TRUE(StretchDIB(d, 0, 5).IsNull());
}

// The format comes from the data: a PNG named .jpg loads, a damaged PCX
// (its header names no planes) and garbage give no picture; transparent
// parts become white.
TEST(Dib, ImportFindsTheFormatFromTheData)
{
  QImage img(2, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(0, 0, 255, 0));
  img.setPixel(1, 0, qRgba(0, 0, 255, 255));
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("picture.jpg"));
  ASSERT_TRUE(img.save(name, "PNG"));
  const Dib d = ImportDIB(name);
  ASSERT_FALSE(d.IsNull());
  EXPECT_EQ(d.BitCount(), 24);
  EXPECT_EQ(d.Image().pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(d.Image().pixel(1, 0), qRgb(0, 0, 255));

  // A PCX header (version 5, 8 bits, RLE, no planes) with a little data.
  QByteArray pcx(128, '\0');
  pcx[0] = 0x0A;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 8;
  pcx += QByteArray(64, '\x11');
  EXPECT_TRUE(ImportDIBFromData(pcx).IsNull());
  EXPECT_TRUE(ImportDIBFromData(QByteArray("not a picture at all")).IsNull());
  EXPECT_TRUE(ImportDIBFromData(QByteArray()).IsNull());
}

// The largest this process has been, in kilobytes.
long PeakKilobytes()
{
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

uint32_t Crc32(const QByteArray& Bytes)
{
  uint32_t c = 0xFFFFFFFF;
  for (const char b : Bytes) {
    c ^= uchar(b);
    for (int k = 0; k < 8; ++k)
      c = (c >> 1) ^ (0xEDB88320 & (0 - (c & 1)));
  }
  return ~c;
}

// A PNG with a text chunk before its end chunk, or before its image data
// (right after the header chunk): its length field says Length, its data is
// Text.
QByteArray PngWithText(uint32_t Length, const QByteArray& Text, bool BeforeImageData = false)
{
  QImage img(16, 8, QImage::Format_RGB32);
  img.fill(Qt::blue);
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  // Signature (8) and header chunk (12 + 13).
  const qsizetype At = BeforeImageData ? 33 : png.size() - 12;
  QByteArray Chunk;
  for (int i = 3; i >= 0; --i)
    Chunk.append(char((Length >> (8 * i)) & 0xFF));
  const QByteArray Body = QByteArray("tEXt") + Text;
  const uint32_t Crc = Crc32(Body);
  Chunk.append(Body);
  for (int i = 3; i >= 0; --i)
    Chunk.append(char((Crc >> (8 * i)) & 0xFF));
  return png.left(At) + Chunk + png.mid(At);
}

// A chunk longer than what follows it (the fuzzer's find: a text chunk of
// 1.8 GB in a PNG of 4 KB) is never handed to the PNG library, which would
// allocate and clear the whole length before the short read failed it: the
// picture is read up to that chunk. After the image data it shows as the
// sound file does; before it, the picture is refused. A text chunk that fits
// loads.
TEST(Dib, PngChunkLongerThanTheFileIsNeverDecoded)
{
  const QByteArray Text("Comment\0Hallo", 13);
  const Dib Sound = ImportDIBFromData(PngWithText(uint32_t(Text.size()), Text));
  ASSERT_FALSE(Sound.IsNull());
  EXPECT_FALSE(ImportDIBFromData(PngWithText(uint32_t(Text.size()), Text, true)).IsNull());
  const long Before = PeakKilobytes();
  for (uint32_t Length : {1000u, 1827711269u, 0x7FFFFFFFu}) {
    const Dib After = ImportDIBFromData(PngWithText(Length, Text));
    ASSERT_FALSE(After.IsNull()) << Length;
    EXPECT_EQ(After.Image(), Sound.Image()) << Length;
    EXPECT_TRUE(ImportDIBFromData(PngWithText(Length, Text, true)).IsNull()) << Length;
  }
  EXPECT_LT(PeakKilobytes() - Before, 256 * 1024);
}

// A JPEG of Picture whose frame header then claims Width x Height.
QByteArray JpegClaiming(const QImage& Picture, int Width, int Height)
{
  QByteArray Jpeg;
  QBuffer B(&Jpeg);
  B.open(QIODevice::WriteOnly);
  Picture.save(&B, "JPEG", 90);
  for (qsizetype At = 2; At + 9 < Jpeg.size();) {
    const uchar Marker = uchar(Jpeg[At + 1]);
    if (Marker == 0xC0) {
      Jpeg[At + 5] = char(Height >> 8);
      Jpeg[At + 6] = char(Height & 0xFF);
      Jpeg[At + 7] = char(Width >> 8);
      Jpeg[At + 8] = char(Width & 0xFF);
      return Jpeg;
    }
    At += 2 + (uchar(Jpeg[At + 2]) << 8 | uchar(Jpeg[At + 3]));
  }
  return {};
}

// A BMP of 24 bits whose header claims Width x Height, with Pixels bytes.
QByteArray BmpClaiming(int Width, int Height, int Pixels)
{
  QByteArray B("BM");
  auto Put = [&B](uint32_t V, int Bytes) {
    for (int i = 0; i < Bytes; ++i)
      B.append(char(V >> (8 * i) & 0xFF));
  };
  Put(uint32_t(54 + Pixels), 4);
  Put(0, 4);
  Put(54, 4);
  for (uint32_t V : {40u, uint32_t(Width), uint32_t(Height)})
    Put(V, 4);
  Put(1, 2);
  Put(24, 2);
  for (int i = 0; i < 6; ++i)
    Put(0, 4);
  return B + QByteArray(Pixels, '\x80');
}

// A header that claims far more pixels than its file can hold is refused
// before the picture is allocated (the image reader would allocate it
// whole and fill in what the data lacks): a BMP of 70 bytes and JPEGs of a
// few hundred that claim 8192 x 8191 pixels. The allocation is measured in
// a child process.
TEST(Dib, HeadersClaimingMoreThanTheFileHoldsAreRefused)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QImage Grey(16, 16, QImage::Format_Grayscale8);
  Grey.fill(128);
  QImage Colour(16, 16, QImage::Format_RGB32);
  Colour.fill(qRgb(200, 60, 30));
  const struct
  {
    const char* What;
    QByteArray Bytes;
  } Lies[] = {
    {"BMP", BmpClaiming(8192, 8191, 16)},
    {"grey JPEG", JpegClaiming(Grey, 8192, 8191)},
    {"colour JPEG", JpegClaiming(Colour, 8192, 8191)},
  };
  for (const auto& L : Lies) {
    SCOPED_TRACE(L.What);
    ASSERT_LT(L.Bytes.size(), 1000);
    EXPECT_EXIT(peak_memory::ExitWithPeak(
                  [&] {
                    QBuffer B;
                    B.setData(L.Bytes);
                    B.open(QIODevice::ReadOnly);
                    return ImportDIBFromData(L.Bytes).IsNull() && ReadPicture(B).isNull();
                  },
                  8 * 1024),
                testing::ExitedWithCode(0), "");
  }
  // The same files with the sizes they hold read; a BMP short of only its
  // last line's padding too.
  EXPECT_EQ(ImportDIBFromData(JpegClaiming(Grey, 16, 16)).Width(), 16);
  EXPECT_EQ(ImportDIBFromData(JpegClaiming(Colour, 16, 16)).Width(), 16);
  EXPECT_EQ(ImportDIBFromData(BmpClaiming(3, 2, 12 + 9)).Width(), 3);
  EXPECT_TRUE(ImportDIBFromData(BmpClaiming(3, 2, 12 + 8)).IsNull());
}

// Honest large pictures still read: 60 megapixels as a JPEG (read at a
// smaller size, as thumbnails are) and as a BMP of 8 bits.
TEST(Dib, SixtyMegapixelPicturesRead)
{
  constexpr int W = 10000, H = 6000;
  QByteArray Jpeg, Bmp;
  {
    QImage Big(W, H, QImage::Format_Grayscale8);
    for (int y = 0; y < H; ++y)
      std::memset(Big.scanLine(y), (y / 8) & 0xFF, size_t(W));
    QBuffer J(&Jpeg);
    J.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Big.save(&J, "JPEG", 75));
    QBuffer M(&Bmp);
    M.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Big.convertToFormat(QImage::Format_Indexed8).save(&M, "BMP"));
  }
  for (QByteArray* File : {&Jpeg, &Bmp}) {
    QBuffer B(File);
    B.open(QIODevice::ReadOnly);
    EXPECT_EQ(ReadPicture(B, QByteArray(), QSize(W / 10, H / 10)).size(), QSize(W / 10, H / 10));
  }
}

// Export writes the named format through a temporary file; formats Qt
// cannot write give false and no file.
TEST(Dib, ExportByFormat)
{
  QTemporaryDir dir;
  const Dib d = DIBFromBitmap(Numbered());
  for (const char* f : {"png", "bmp", "jpg", "tif"}) {
    const QString name = dir.filePath(QStringLiteral("out.") + QLatin1String(f));
    EXPECT_TRUE(ExportDIB(d, name, f)) << f;
    const Dib back = ImportDIB(name);
    ASSERT_FALSE(back.IsNull()) << f;
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
  }
  const QString pcx = dir.filePath(QStringLiteral("out.pcx"));
  EXPECT_FALSE(ExportDIB(d, pcx, "pcx"));
  EXPECT_FALSE(QFile::exists(pcx));
}

// The stretched blit draws the picture opaque into the rectangle.
TEST(Dib, StretchDIBBltDrawsOpaque)
{
  QImage img(2, 1, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(255, 0, 0, 0));
  img.setPixel(1, 0, qRgba(0, 0, 255, 255));
  const Dib d = Dib::FromImage(img, 32);
  QImage target(10, 10, QImage::Format_RGB32);
  target.fill(Qt::white);
  {
    PainterCanvas c(&target, DT_RASDISPLAY, 96, 96);
    StretchDIBBlt(c, 0, 0, 10, 4, d, 0, 0, 2, 1, SRCCOPY);
  }
  EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(9, 3), qRgb(0, 0, 255));
  EXPECT_EQ(target.pixel(9, 4), qRgb(255, 255, 255));
}
} // namespace platform_dib_test_cases

namespace platform_dib_test_cases {

namespace {

// A bare DIB (no file header) of W x H at 24 bits with Pixels bytes of
// pixels, its resolution fields set as scanners and editors write them.
QByteArray BareDibClaiming(int Width, int Height, int Pixels)
{
  QByteArray B;
  auto Put = [&B](uint32_t V, int Bytes) {
    for (int i = 0; i < Bytes; ++i)
      B.append(char(V >> (8 * i) & 0xFF));
  };
  for (uint32_t V : {40u, uint32_t(Width), uint32_t(Height)})
    Put(V, 4);
  Put(1, 2);
  Put(24, 2);
  Put(0, 4);    // uncompressed
  Put(0, 4);    // image size
  Put(2835, 4); // 72 dpi
  Put(2835, 4);
  Put(0, 4);
  Put(0, 4);
  return B + QByteArray(Pixels, '\x80');
}

QImage ReadAs(const QByteArray& Bytes, const QByteArray& Format)
{
  QBuffer B;
  B.setData(Bytes);
  B.open(QIODevice::ReadOnly);
  return ReadPicture(B, Format);
}

} // namespace

// A bare DIB's header starts at its first byte: an honest one reads, one
// that claims 8192 x 8191 pixels in 70 bytes is refused before the picture
// is allocated.
TEST(Dib, BareDibsAreMeasuredFromTheirInfoHeader)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 3 x 2 at 24 bits: two lines of 9 bytes padded to 12.
  const QImage Honest = ReadAs(BareDibClaiming(3, 2, 24), "dib");
  ASSERT_EQ(Honest.size(), QSize(3, 2));
  EXPECT_EQ(Honest.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
  EXPECT_TRUE(ReadAs(BareDibClaiming(3, 2, 12 + 8), "dib").isNull());
  const QByteArray Lie = BareDibClaiming(8192, 8191, 30);
  EXPECT_EXIT(peak_memory::ExitWithPeak([&] { return ReadAs(Lie, "dib").isNull(); }, 8 * 1024),
              testing::ExitedWithCode(0), "");
}

// Arithmetic coding codes a white page of 8000 x 8000 pixels in 142 bytes
// (libjpeg-turbo decodes it): such an honest file reads, held to the pixel
// cap alone.
TEST(Dib, ArithmeticJpegOfABlankPageReads)
{
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/pictures/big/jpeg_arithmetic_8000_white.jpg"));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Bytes = F.readAll();
  ASSERT_LT(Bytes.size(), 400);
  ASSERT_EQ(uchar(Bytes[Bytes.indexOf("\xFF\xC9")]), 0xFF); // the arithmetic frame
  const Dib D = ImportDIBFromData(Bytes, 0);
  ASSERT_EQ(QSize(D.Width(), D.Height()), QSize(8000, 8000));
  EXPECT_EQ(D.BitCount(), 8);
  EXPECT_EQ(D.Image().pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_LT(qGray(D.Image().pixel(4000, 4000)), 200); // the grey dot
}

// A grey picture is taken to 8 bits a pixel as it is: the arithmetic JPEG
// of a white page (64 million grey pixels) costs its grey bytes and one copy
// of them, never 32 bits a pixel. Measured in a child under an
// address-space limit.
TEST(Dib, GreyPicturesTakeEightBitsWithoutAWiderCopy)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/pictures/big/jpeg_arithmetic_8000_white.jpg"));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Bytes = F.readAll();
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  const Dib D = ImportDIBFromData(Bytes, 0);
                  return D.BitCount() == 8 && D.Width() == 8000 &&
                         D.Image().pixel(7999, 7999) == qRgb(255, 255, 255);
                },
                160 * 1024),
              testing::ExitedWithCode(0), "");
  // The grey tones stay what they were.
  QImage Grey(3, 1, QImage::Format_Grayscale8);
  Grey.scanLine(0)[0] = 0;
  Grey.scanLine(0)[1] = 128;
  Grey.scanLine(0)[2] = 255;
  const Dib D = Dib::FromImage(Grey, 8);
  ASSERT_EQ(D.BitCount(), 8);
  EXPECT_EQ(D.Image().pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(D.Image().pixel(1, 0), qRgb(128, 128, 128));
  EXPECT_EQ(D.Image().pixel(2, 0), qRgb(255, 255, 255));
}

// Pictures keep their own depth when asked: a fax page stays 1 bit (its
// header tells so before it is decoded), grey tones 8, photos 24.
TEST(Dib, OwnDepthOfImportedPictures)
{
  const struct
  {
    const char* File;
    int Bits;
  } Cases[] = {
    {"tiff_1bit_g4.tif", 1},    {"bmp_1bit_mono.bmp", 1},      {"png_palette_8bit.png", 8},
    {"jpeg_grayscale.jpg", 8},  {"jpeg_baseline_420.jpg", 24}, {"tiff_rgb_lzw.tif", 24},
    {"png_rgba_alpha.png", 24}, // laid on white
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File);
    QFile F(QStringLiteral(QUIRA_TEST_DATA "/pictures/") + QLatin1String(C.File));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    const Dib Own = ImportDIBFromData(Bytes, 0);
    EXPECT_EQ(Own.BitCount(), C.Bits);
    QSize Size;
    int Bits = 0;
    ASSERT_TRUE(ReadPictureHeader(Bytes, Size, Bits));
    EXPECT_EQ(Size, QSize(Own.Width(), Own.Height()));
    EXPECT_EQ(Bits, C.Bits);
    EXPECT_EQ(DibBytes(Own.Width(), Own.Height(), Own.BitCount()),
              Own.ToPackedDib().size() + (C.Bits <= 8 ? 4 * ((1 << C.Bits) - Own.Image().colorCount()) : 0));
    // The same pixels as the 24-bit import.
    EXPECT_EQ(Own.Image().convertToFormat(QImage::Format_RGB32),
              ImportDIBFromData(Bytes).Image().convertToFormat(QImage::Format_RGB32));
  }
}

} // namespace platform_dib_test_cases
