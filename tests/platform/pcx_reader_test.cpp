#include "platform/Dib.h"
#include "platform/PcxReader.h"

#include "common/PeakMemory.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <vector>

namespace platform_pcx_reader_test_cases {

using namespace platform;

namespace {

QByteArray PcxFileBytes(const QString& Name)
{
  QFile F(QStringLiteral(QUIRA_TEST_DATA "/pictures/pcx/") + Name);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

QImage PcxRgb32(const QImage& Img) { return Img.convertToFormat(QImage::Format_RGB32); }

// Pixels that differ between two pictures of one size (-1: sizes differ).
int PcxDifferentPixels(const QImage& A, const QImage& B)
{
  if (A.size() != B.size())
    return -1;
  const QImage X = PcxRgb32(A), Y = PcxRgb32(B);
  int N = 0;
  for (int y = 0; y < X.height(); ++y)
    for (int x = 0; x < X.width(); ++x)
      N += X.pixel(x, y) != Y.pixel(x, y);
  return N;
}

// A PCX file written from the published layout: the 128-byte header, then
// every line of every plane coded as a run of one where the byte needs it
// (top bits set), as itself otherwise.
struct HandPcx
{
  int Bits = 8, Planes = 1, Width = 1, Height = 1, LineBytes = 1;
  int PaletteInfo = 1;                          // 2: grey
  std::vector<QRgb> HeaderPalette;              // up to 16
  std::vector<std::vector<uint8_t>> PlaneLines; // Height * Planes lines of LineBytes
  QByteArray Tail;                              // after the picture (an end palette)

  QByteArray Bytes() const
  {
    QByteArray H(128, '\0');
    auto Put16 = [&H](int At, int V) {
      H[At] = char(V & 0xFF);
      H[At + 1] = char(V >> 8 & 0xFF);
    };
    H[0] = 10;
    H[1] = 5;
    H[2] = 1;
    H[3] = char(Bits);
    Put16(8, Width - 1);
    Put16(10, Height - 1);
    Put16(12, 72);
    Put16(14, 72);
    for (size_t i = 0; i < HeaderPalette.size(); ++i) {
      H[16 + 3 * int(i)] = char(qRed(HeaderPalette[i]));
      H[17 + 3 * int(i)] = char(qGreen(HeaderPalette[i]));
      H[18 + 3 * int(i)] = char(qBlue(HeaderPalette[i]));
    }
    H[65] = char(Planes);
    Put16(66, LineBytes);
    Put16(68, PaletteInfo);
    QByteArray Out = H;
    for (const auto& L : PlaneLines)
      for (uint8_t B : L) {
        if ((B & 0xC0) == 0xC0)
          Out.append(char(0xC1));
        Out.append(char(B));
      }
    return Out + Tail;
  }
};

QByteArray PcxEndPalette(const std::vector<QRgb>& Colours)
{
  QByteArray P(1, char(12));
  for (int i = 0; i < 256; ++i) {
    const QRgb C = i < int(Colours.size()) ? Colours[size_t(i)] : 0;
    P.append(char(qRed(C)));
    P.append(char(qGreen(C)));
    P.append(char(qBlue(C)));
  }
  return P;
}

} // namespace

// Files that ImageMagick wrote from the PNG beside each: the pixels read
// back are the PNG's, through the reader and through the picture import.
// Its 1-bit file is the one exception: it writes white as 0 under a header
// palette of black (0) and white (1), and reads such files back its own
// way; by the palette, as the format has it, the picture is the negative.
TEST(PcxReader, FilesOfAnotherWriterGiveTheSourcePixels)
{
  const struct
  {
    const char* Name;
    int Width, Height;
    bool Negative;
  } Cases[] = {
    {"pcx_1bit_mono", 37, 23, true},       // 1 bit, header palette
    {"pcx_8bit_16colours", 41, 19, false}, // 8 bits, palette at the end
    {"pcx_8bit_palette", 29, 17, false},   // 197 colours
    {"pcx_24bit_planes", 33, 21, false},   // three planes of 8 bits
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Base = QString::fromLatin1(C.Name);
    QImage Source(QStringLiteral(QUIRA_TEST_DATA "/pictures/pcx/") + Base + QStringLiteral(".png"));
    ASSERT_EQ(Source.size(), QSize(C.Width, C.Height));
    Source = PcxRgb32(Source);
    if (C.Negative)
      Source.invertPixels();
    const QByteArray File = PcxFileBytes(Base + QStringLiteral(".pcx"));
    ASSERT_FALSE(File.isEmpty());
    EXPECT_TRUE(LooksLikePcx(File));
    const QImage Read = ReadPcx(File, kMaxPicturePixels);
    EXPECT_EQ(PcxDifferentPixels(Read, Source), 0);
    const Dib Imported =
      ImportDIB(QStringLiteral(QUIRA_TEST_DATA "/pictures/pcx/") + Base + QStringLiteral(".pcx"));
    ASSERT_FALSE(Imported.IsNull());
    EXPECT_EQ(Imported.BitCount(), 24);
    EXPECT_EQ(PcxDifferentPixels(Imported.Image(), Source), 0);
  }
}

// The kinds the other writer does not make, written by hand: 1 bit with
// the header's two colours, 2 and 4 bits packed, 16 colours in four planes
// of 1 bit, 8 bits without a palette (grey), and runs that cross lines.
TEST(PcxReader, HandWrittenKindsAndPalettes)
{
  const std::vector<QRgb> Sixteen = {
    qRgb(0, 0, 0),     qRgb(200, 0, 0),   qRgb(0, 200, 0),   qRgb(0, 0, 200),
    qRgb(200, 200, 0), qRgb(0, 200, 200), qRgb(200, 0, 200), qRgb(90, 90, 90),
    qRgb(250, 128, 0), qRgb(128, 0, 250), qRgb(10, 20, 30),  qRgb(40, 50, 60),
    qRgb(70, 80, 90),  qRgb(100, 110, 1), qRgb(1, 130, 140), qRgb(255, 255, 255)};
  struct Case
  {
    const char* What;
    HandPcx File;
    QImage Expected;
  };
  std::vector<Case> Cases;
  auto Picture = [](int W, int H, const std::vector<QRgb>& Pixels) {
    QImage Img(W, H, QImage::Format_RGB32);
    for (int i = 0; i < W * H; ++i)
      Img.setPixel(i % W, i / W, Pixels[size_t(i)]);
    return Img;
  };
  {
    // 10 x 2, 1 bit: 0b10110000 0b01xxxxxx / 0b01001111 0b11xxxxxx.
    HandPcx F;
    F.Bits = 1;
    F.Width = 10;
    F.Height = 2;
    F.LineBytes = 2;
    F.HeaderPalette = {qRgb(250, 240, 10), qRgb(20, 30, 200)};
    F.PlaneLines = {{0xB0, 0x40}, {0x4F, 0xC0}};
    const QRgb A = F.HeaderPalette[0], B = F.HeaderPalette[1];
    Cases.push_back(
      {"1 bit, coloured", F, Picture(10, 2, {B, A, B, B, A, A, A, A, A, B, A, B, A, A, B, B, B, B, B, B})});
  }
  {
    // 3 x 1, 2 bits: indices 3, 0, 2.
    HandPcx F;
    F.Bits = 2;
    F.Width = 3;
    F.LineBytes = 2;
    F.HeaderPalette = {Sixteen[0], Sixteen[1], Sixteen[2], Sixteen[3]};
    F.PlaneLines = {{0xC8, 0x00}};
    Cases.push_back({"2 bits", F, Picture(3, 1, {Sixteen[3], Sixteen[0], Sixteen[2]})});
  }
  {
    // 5 x 2, 4 bits packed: 0..4 and 15..11.
    HandPcx F;
    F.Bits = 4;
    F.Width = 5;
    F.Height = 2;
    F.LineBytes = 4;
    F.HeaderPalette = Sixteen;
    F.PlaneLines = {{0x01, 0x23, 0x40, 0x00}, {0xFE, 0xDC, 0xB0, 0x00}};
    Cases.push_back({"4 bits packed", F,
                     Picture(5, 2,
                             {Sixteen[0], Sixteen[1], Sixteen[2], Sixteen[3], Sixteen[4], Sixteen[15],
                              Sixteen[14], Sixteen[13], Sixteen[12], Sixteen[11]})});
  }
  {
    // 4 x 1 in four planes of 1 bit: indices 1, 2, 12, 15 (plane 0 is the
    // lowest bit).
    HandPcx F;
    F.Bits = 1;
    F.Planes = 4;
    F.Width = 4;
    F.LineBytes = 2;
    F.HeaderPalette = Sixteen;
    F.PlaneLines = {{0x90, 0}, {0x50, 0}, {0x30, 0}, {0x30, 0}};
    Cases.push_back(
      {"16 colours in planes", F, Picture(4, 1, {Sixteen[1], Sixteen[2], Sixteen[12], Sixteen[15]})});
  }
  {
    // 8 bits, no palette at the end, the header says grey.
    HandPcx F;
    F.PaletteInfo = 2;
    F.Width = 3;
    F.LineBytes = 4;
    F.PlaneLines = {{0, 0x80, 0xFF, 0}};
    Cases.push_back(
      {"8 bits grey", F, Picture(3, 1, {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255)})});
  }
  {
    // 8 bits with an end palette; 4 x 2 coded as one run over both lines.
    HandPcx F;
    F.Width = 4;
    F.Height = 2;
    F.LineBytes = 4;
    F.Tail = PcxEndPalette({qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)});
    // Six times index 2, then 1 and 1: one run across the line end.
    const QByteArray Runs = F.Bytes().left(128) + QByteArray::fromHex("c6020101") + F.Tail;
    const QRgb P0 = qRgb(1, 2, 3), P1 = qRgb(4, 5, 6), P2 = qRgb(7, 8, 9);
    EXPECT_EQ(
      PcxDifferentPixels(ReadPcx(Runs, kMaxPicturePixels), Picture(4, 2, {P2, P2, P2, P2, P2, P2, P1, P1})),
      0);
    F.PlaneLines = {{2, 0, 1, 2}, {1, 1, 0, 2}};
    Cases.push_back({"8 bits, end palette", F, Picture(4, 2, {P2, P0, P1, P2, P1, P1, P0, P2})});
  }
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    const QImage Read = ReadPcx(C.File.Bytes(), kMaxPicturePixels);
    EXPECT_EQ(PcxDifferentPixels(Read, C.Expected), 0);
  }
}

// Damaged files and headers that promise what the file does not hold give
// no picture, and nothing is allocated for a picture a header only claims.
TEST(PcxReader, DamagedAndLyingFilesGiveNoPicture)
{
  const QByteArray Good = PcxFileBytes(QStringLiteral("pcx_24bit_planes.pcx"));
  ASSERT_FALSE(ReadPcx(Good, kMaxPicturePixels).isNull());
  for (int Cut : {0, 4, 127, 128, 129, 200, int(Good.size()) / 2, int(Good.size()) - 1}) {
    SCOPED_TRACE(Cut);
    EXPECT_TRUE(ReadPcx(Good.left(Cut), kMaxPicturePixels).isNull());
    EXPECT_TRUE(ImportDIBFromData(Good.left(Cut)).IsNull());
  }
  auto With = [&Good](int At, std::initializer_list<int> Bytes) {
    QByteArray B = Good;
    int i = At;
    for (int V : Bytes)
      B[i++] = char(V);
    return B;
  };
  const struct
  {
    const char* What;
    QByteArray Bytes;
  } Lies[] = {
    {"right edge before the left", With(4, {40, 0, 0, 0, 10, 0})},
    {"bottom above the top", With(6, {30, 0})},
    {"lines shorter than the width", With(66, {20, 0})},
    {"no planes", With(65, {0})},
    {"two planes of 8 bits", With(65, {2})},
    {"five planes of 1 bit", With(3, {1}).replace(65, 1, QByteArray(1, 5))},
    {"3 bits a pixel", With(3, {3})},
    {"not run-length coded", With(2, {0})},
    {"unknown version", With(1, {1})},
    {"65536 x 65536 pixels", With(8, {0xFF, 0xFF, 0xFF, 0xFF}).replace(66, 2, QByteArray("\xff\xff", 2))},
    {"more lines than the data holds", With(10, {0xFF, 0x01})},
  };
  for (const auto& L : Lies) {
    SCOPED_TRACE(L.What);
    EXPECT_TRUE(ReadPcx(L.Bytes, kMaxPicturePixels).isNull());
    EXPECT_TRUE(ImportDIBFromData(L.Bytes).IsNull());
  }
  // 8 bits cut in the palette at the end, whose header does not say grey.
  const QByteArray Palette8 = PcxFileBytes(QStringLiteral("pcx_8bit_palette.pcx"));
  ASSERT_FALSE(ReadPcx(Palette8, kMaxPicturePixels).isNull());
  EXPECT_TRUE(ReadPcx(Palette8.left(Palette8.size() - 300), kMaxPicturePixels).isNull());
  // A picture beyond the pixel cap, whole and well coded, is refused too.
  EXPECT_TRUE(ReadPcx(Good, 33 * 21 - 1).isNull());
}

// Headers whose lines the data cannot fill are refused before the lines
// are allocated: lines longer than the width needs (padded to an even
// count), and more bytes than the runs can give (63 for every two coded
// bytes). The allocation is measured in a child process.
TEST(PcxReader, LyingHeadersAllocateNothing)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto Lie = [](int Width, int Height, int LineBytes, int Pairs) {
    HandPcx F;
    F.Width = Width;
    F.Height = Height;
    F.LineBytes = LineBytes;
    F.PaletteInfo = 2;
    QByteArray B = F.Bytes().left(128);
    for (int i = 0; i < Pairs; ++i)
      B.append("\xff\x00", 2); // 63 zeros
    return B;
  };
  const struct
  {
    const char* What;
    QByteArray Bytes;
  } Lies[] = {
    // 4096 lines of 16384 bytes for one pixel each: 64 MiB, and the runs of
    // 1.08 MB coded bytes would give 68 MB at 63 a byte.
    {"line of 16384 bytes for one pixel", Lie(1, 4096, 16384, 540000)},
    // 64 x 50000 pixels (3.2 MB) from 65536 coded bytes (4.1 MB at 63 a
    // byte, 2.1 MB at 63 for two).
    {"runs short of the lines", Lie(64, 50000, 64, 1 << 15)},
  };
  for (const auto& L : Lies) {
    SCOPED_TRACE(L.What);
    EXPECT_EXIT(peak_memory::ExitWithPeak([&] { return ReadPcx(L.Bytes, kMaxPicturePixels).isNull(); }, 1024),
                testing::ExitedWithCode(0), "");
  }
  // Where the runs just give the lines, and lines padded to an even count,
  // the picture reads: 126 pixels from two runs of 63 in four bytes.
  QByteArray Exact = Lie(126, 1, 126, 2);
  EXPECT_EQ(ReadPcx(Exact, kMaxPicturePixels).size(), QSize(126, 1));
  EXPECT_TRUE(ReadPcx(Exact.left(Exact.size() - 1), kMaxPicturePixels).isNull());
  EXPECT_EQ(ReadPcx(Lie(125, 1, 126, 2), kMaxPicturePixels).size(), QSize(125, 1));
  EXPECT_TRUE(ReadPcx(Lie(125, 1, 128, 3), kMaxPicturePixels).isNull());
}

} // namespace platform_pcx_reader_test_cases
