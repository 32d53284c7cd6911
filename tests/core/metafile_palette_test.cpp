// Palette colours and the meta region in the metafile players: pictures
// written byte by byte after the record layouts, played into a bitmap, the
// pixels read back.
#include "LocalizerEnv.h"
#include "MetafileBuilders.h"

#include "core/StreamHelp.h"
#include "core/VXMetaFile.h"
#include "platform/CanvasPainter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace core_metafile_palette_test_cases {

using namespace mftest;

namespace {

constexpr TColor A0 = RGB(200, 100, 0), A1 = RGB(0, 160, 80), A2 = RGB(40, 40, 220);
constexpr TColor B0 = RGB(250, 200, 0), B1 = RGB(120, 0, 120), B2 = RGB(0, 200, 200);

constexpr int64_t PaletteIndex(int I) { return 0x01000000 | I; }
int Lo(int64_t V) { return int(V & 0xFFFF); }
int Hi(int64_t V) { return int((V >> 16) & 0xFFFF); }

// Entries as red, green, blue, flags.
QByteArray Entries(std::initializer_list<TColor> Colors)
{
  QByteArray B;
  for (TColor C : Colors)
    Put32(B, C);
  return B;
}
// A logical palette: version, entry count, the entries.
QByteArray LogPalette(int Count, const QByteArray& E)
{
  QByteArray B;
  Put16(B, 0x300);
  Put16(B, Count);
  return B + E;
}
QByteArray EmfPalette(int Handle, int Count, const QByteArray& E)
{
  QByteArray B;
  Put32(B, Handle);
  return B + LogPalette(Count, E);
}

// A WMF of 100 x 100 units, one unit a pixel when played into 100 x 100.
Wmf Wmf100()
{
  Wmf W;
  W.Right = W.Bottom = 100;
  W.Objects = 8;
  W.Rec(0x020C, {100, 100});
  return W;
}
QByteArray WmfFont()
{
  QByteArray F = QByteArray::fromHex("d8ff000000000000900100000000000000000000");
  F += "Arial";
  F += QByteArray(27, '\0');
  return F;
}
QByteArray WmfText(const QByteArray& Text, int X, int Y)
{
  QByteArray B;
  Put16(B, int(Text.size()));
  B += Text;
  if (Text.size() % 2)
    B += '\0';
  Put16(B, Y);
  Put16(B, X);
  return B;
}
// EXTCREATEFONTINDIRECTW: handle, then the logical font 40 units high.
QByteArray EmfFont(int Handle)
{
  QByteArray B;
  for (int V : {Handle, -40, 0, 0, 0, 400, 0, 0})
    Put32(B, V);
  for (char16_t Ch : u"Arial")
    Put16(B, Ch);
  B += QByteArray(64 - 12, '\0');
  return B;
}
// EXTTEXTOUTW of Latin-1 text at (X, Y), no spacing array.
QByteArray EmfText(const QByteArray& Text, int X, int Y)
{
  QByteArray B;
  for (int V : {0, 0, 0, 0, 1, 0, 0, X, Y, int(Text.size()), 76, 0, 0, 0, 0, 0, 0})
    Put32(B, V);
  for (char Ch : Text)
    Put16(B, uchar(Ch));
  return B;
}

// The picture drawn over a Size x Size bitmap, unturned.
QImage Play(const QByteArray& Bytes, int Size)
{
  TVXMetaFile M;
  TMemoryStream S(Bytes);
  M.LoadFromStream(S, Bytes.size());
  platform::ImageCanvas C(Size, Size);
  C.SetTextAntialiasing(false);
  M.Draw(C, Size / 2, Size / 2, Size, Size, 0);
  return C.Snapshot();
}

TColor At(const QImage& I, int X, int Y)
{
  const QRgb P = I.pixel(X, Y);
  return RGB(qRed(P), qGreen(P), qBlue(P));
}

// Pixels of exactly Color within the rows from Top on.
int Count(const QImage& I, TColor Color, int Top = 0)
{
  int N = 0;
  for (int y = Top; y < I.height(); ++y)
    for (int x = 0; x < I.width(); ++x)
      N += At(I, x, y) == Color;
  return N;
}

// Columns from the first to the last one with a black pixel (-1 when none).
std::pair<int, int> InkColumns(const QImage& I)
{
  int L = -1, R = -1;
  for (int x = 0; x < I.width(); ++x)
    for (int y = 0; y < I.height(); ++y)
      if (At(I, x, y) == clBlack) {
        if (L < 0)
          L = x;
        R = x;
        break;
      }
  return {L, R};
}

// With QUIRA_METAFILE_SEEDS=DIR the pictures are kept for the fuzz targets.
void KeepSeed(const char* Name, const QByteArray& Bytes)
{
  const char* Dir = std::getenv("QUIRA_METAFILE_SEEDS");
  if (!Dir)
    return;
  QFile F(QDir(QString::fromLocal8Bit(Dir)).filePath(QString::fromLatin1(Name)));
  if (F.open(QIODevice::WriteOnly))
    F.write(Bytes);
}

class MetafilePalette : public ::testing::Test
{
protected:
  TLocalizerEnv Env;
};

// Brush, pen and text colour by palette index: a filled rectangle with a
// wide border, then text below it.
void ExpectPaletteColours(const QImage& I)
{
  EXPECT_EQ(At(I, 30, 30), A1);    // fill
  EXPECT_EQ(At(I, 10, 30), A2);    // border
  EXPECT_GT(Count(I, A0, 55), 20); // text
  EXPECT_EQ(Count(I, clBlack, 55), 0);
}

} // namespace

TEST_F(MetafilePalette, WmfBrushPenAndTextTakeThePalettesColours)
{
  Wmf W = Wmf100();
  W.Raw(0x00F7, LogPalette(3, Entries({A0, A1, A2}))); // slot 0
  W.Rec(0x0234, {0}).Rec(0x0035, {});
  W.Rec(0x02FC, {0, Lo(PaletteIndex(1)), Hi(PaletteIndex(1)), 0});    // brush, slot 1
  W.Rec(0x02FA, {0, 5, 0, Lo(PaletteIndex(2)), Hi(PaletteIndex(2))}); // pen, slot 2
  W.Rec(0x012D, {1}).Rec(0x012D, {2});
  W.Rec(0x041B, {50, 50, 10, 10});
  W.Raw(0x02FB, WmfFont()).Rec(0x012D, {3});
  W.Rec(0x0209, {Lo(PaletteIndex(0)), Hi(PaletteIndex(0))}).Rec(0x0102, {1});
  W.Raw(0x0521, WmfText("MW", 10, 60));
  KeepSeed("palette-colours.wmf", W.Bytes());
  ExpectPaletteColours(Play(W.Bytes(), 100));
}

TEST_F(MetafilePalette, EmfBrushPenAndTextTakeThePalettesColours)
{
  Emf E;
  E.Raw(49, EmfPalette(1, 3, Entries({A0, A1, A2})));
  E.Rec(48, {1}).Rec(52, {});
  E.Rec(39, {2, 0, PaletteIndex(1), 0});
  E.Rec(38, {3, 0, 5, 0, PaletteIndex(2)});
  E.Rec(37, {2}).Rec(37, {3});
  E.Rec(43, {10, 10, 50, 50});
  E.Raw(82, EmfFont(4)).Rec(37, {4});
  E.Rec(24, {PaletteIndex(0)}).Rec(18, {1});
  E.Raw(84, EmfText("MW", 10, 60));
  KeepSeed("palette-colours.emf", E.Bytes());
  ExpectPaletteColours(Play(E.Bytes(), 102));
}

TEST_F(MetafilePalette, SelectingAnotherPaletteRecoloursTheSelectedBrush)
{
  // Palettes A (slot 0) and B (slot 1), a brush of index 1 (slot 2) and a
  // clear pen (slot 3). A saved state brings its palette back.
  Wmf W = Wmf100();
  W.Raw(0x00F7, LogPalette(3, Entries({A0, A1, A2})));
  W.Raw(0x00F7, LogPalette(3, Entries({B0, B1, B2})));
  W.Rec(0x02FC, {0, Lo(PaletteIndex(1)), Hi(PaletteIndex(1)), 0});
  W.Rec(0x02FA, {5, 0, 0, 0, 0});
  W.Rec(0x012D, {2}).Rec(0x012D, {3});
  W.Rec(0x0234, {0}).Rec(0x041B, {40, 40, 0, 0});
  W.Rec(0x0234, {1}).Rec(0x041B, {40, 90, 0, 50});
  W.Rec(0x001E, {}).Rec(0x0234, {0}).Rec(0x0127, {0xFFFF});
  W.Rec(0x041B, {90, 40, 50, 0});
  // A brush made while B is selected, then B deleted while selected.
  W.Rec(0x02FC, {0, Lo(PaletteIndex(2)), Hi(PaletteIndex(2)), 0}).Rec(0x012D, {4});
  W.Rec(0x01F0, {1}).Rec(0x041B, {90, 90, 50, 50});
  const QImage I = Play(W.Bytes(), 100);
  EXPECT_EQ(At(I, 20, 20), A1);
  EXPECT_EQ(At(I, 70, 20), B1);
  EXPECT_EQ(At(I, 20, 70), B1);
  EXPECT_EQ(At(I, 70, 70), B2);
}

TEST_F(MetafilePalette, EmfPaletteEntriesChangeAndResizeTheSelectedPalette)
{
  // A brush of index 1 over the selected palette A; each step paints one
  // column.
  Emf E;
  E.Raw(49, EmfPalette(1, 3, Entries({A0, A1, A2})));
  E.Rec(48, {1}).Rec(39, {2, 0, PaletteIndex(1), 0}).Rec(37, {2});
  E.Rec(37, {int64_t(0x80000000u | 8)}); // clear pen
  int Column = 0;
  auto Paint = [&] {
    const int L = 2 + 16 * Column++;
    E.Rec(43, {L, 10, L + 14, 50});
  };
  auto SetEntries = [&](int Start, int Count, const QByteArray& Given) {
    QByteArray P;
    Put32(P, 1);
    Put32(P, Start);
    Put32(P, Count);
    E.Raw(50, P + Given);
  };
  Paint(); // A1
  SetEntries(1, 1, Entries({B1}));
  Paint(); // B1
  E.Rec(51, {1, 1});
  Paint(); // index 1 beyond the palette: entry 0
  E.Rec(51, {1, 3});
  Paint();                          // a new entry is black
  SetEntries(1, 5, Entries({B2}));  // more entries claimed than given
  SetEntries(3, 1, Entries({B0}));  // beyond the palette: nothing
  E.Rec(51, {1, int64_t(1) << 30}); // too large: nothing
  E.Rec(40, {1});
  Paint(); // deleted while selected: the selection keeps it
  E.Rec(48, {int64_t(0x80000000u | 15)});
  Paint(); // the default palette's second colour
  KeepSeed("palette-entries.emf", E.Bytes());
  const QImage I = Play(E.Bytes(), 102);
  const TColor Want[] = {A1, B1, A0, clBlack, B2, RGB(128, 0, 0)};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(At(I, 8 + 16 * i, 30), Want[i]) << "column " << i;
}

TEST_F(MetafilePalette, EmfPaletteGrowthIsBoundedPerPlaying)
{
  // Sixteen palettes grown to the largest size use up the budget; the
  // seventeenth keeps its one entry, so index 5 falls back to entry 0 there
  // and is a new black entry of the sixteenth.
  Emf E;
  E.Handles = 20;
  for (int H = 1; H <= 17; ++H)
    E.Raw(49, EmfPalette(H, 1, Entries({A0})));
  for (int H = 1; H <= 17; ++H)
    E.Rec(51, {H, 65535});
  E.Rec(39, {18, 0, PaletteIndex(5), 0}).Rec(37, {18});
  E.Rec(48, {16}).Rec(43, {10, 10, 40, 90});
  E.Rec(48, {17}).Rec(43, {60, 10, 90, 90});
  const QByteArray Bytes = E.Bytes();
  TVXMetaFile M;
  TMemoryStream S(Bytes);
  M.LoadFromStream(S, Bytes.size());
  for (int Round = 0; Round < 2; ++Round) { // the budget is per playing
    platform::ImageCanvas C(102, 102);
    M.Draw(C, 51, 51, 102, 102, 0);
    const QImage I = C.Snapshot();
    EXPECT_EQ(At(I, 25, 50), clBlack) << Round;
    EXPECT_EQ(At(I, 75, 50), A0) << Round;
  }
}

TEST_F(MetafilePalette, IndicesBeyondThePaletteAndPaletteRgb)
{
  struct Case
  {
    const char* What;
    int Claimed; // -1: no palette
    QByteArray Given;
    int64_t Ref;
    TColor Want;
  };
  const QByteArray Three = Entries({A0, A1, A2});
  const Case Cases[] = {
    {"index in range", 3, Three, PaletteIndex(2), A2},
    {"index beyond", 3, Three, PaletteIndex(7), A0},
    {"last index", 3, Three, PaletteIndex(0xFFFF), A0},
    {"empty palette", 0, QByteArray(), PaletteIndex(0), clBlack},
    {"count beyond the record", 1000, Entries({A0, A1}), PaletteIndex(1), A1},
    {"index past the given entries", 1000, Entries({A0, A1}), PaletteIndex(5), A0},
    {"palette-relative RGB", 3, Three, 0x02000000 | RGB(10, 200, 30), RGB(10, 200, 30)},
    {"no palette: the default one", -1, QByteArray(), PaletteIndex(13), RGB(255, 0, 0)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    Wmf W = Wmf100();
    Emf E;
    if (C.Claimed >= 0) {
      W.Raw(0x00F7, LogPalette(C.Claimed, C.Given)).Rec(0x0234, {0});
      E.Raw(49, EmfPalette(1, C.Claimed, C.Given)).Rec(48, {1});
    } else {
      W.Raw(0x00F8, QByteArray(4, '\0')); // keeps the brush in slot 1
    }
    W.Rec(0x02FC, {0, Lo(C.Ref), Hi(C.Ref), 0}).Rec(0x012D, {1}).Rec(0x041B, {90, 90, 10, 10});
    E.Rec(39, {2, 0, C.Ref, 0}).Rec(37, {2}).Rec(43, {10, 10, 90, 90});
    EXPECT_EQ(At(Play(W.Bytes(), 100), 50, 50), C.Want) << "WMF";
    EXPECT_EQ(At(Play(E.Bytes(), 102), 50, 50), C.Want) << "EMF";
  }
}

TEST_F(MetafilePalette, EmfMetaRegionBoundsTheClipsThatFollow)
{
  // The left half is clipped, then made the meta region; a black rectangle
  // over everything shows what is left.
  struct Case
  {
    const char* What;
    std::function<void(Emf&)> After;
    std::pair<int, int> Columns;
  };
  const Case Cases[] = {
    {"clip reset",
     [](Emf& E) {
       E.Rec(75, {0, 5});
     },
     {0, 49}},
    {"clip narrowed and moved",
     [](Emf& E) {
       E.Rec(30, {0, 0, 30, 102}).Rec(26, {40, 0});
     },
     {40, 49}},
    {"restored with the saved state", [](Emf& E) { E.Rec(34, {-1}); }, {0, 101}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    Emf E;
    E.Rec(37, {int64_t(0x80000000u | 4)}).Rec(37, {int64_t(0x80000000u | 8)});
    E.Rec(33, {}).Rec(30, {0, 0, 50, 102}).Rec(28, {});
    C.After(E);
    E.Rec(43, {-10, -10, 120, 120});
    if (C.Columns.first == 40)
      KeepSeed("meta-region.emf", E.Bytes());
    EXPECT_EQ(InkColumns(Play(E.Bytes(), 102)), C.Columns);
  }
}

} // namespace core_metafile_palette_test_cases

namespace core_metafile_palette_test_cases {

// A created object takes the lowest free slot of the table, else it is
// appended: deleting slots 3 and 1 lets the next two brushes take 1 and 3,
// and brushes past the ten slots a header without objects gets go on at
// 10 and 11.
TEST_F(MetafilePalette, CreatedObjectsTakeTheLowestFreeSlot)
{
  Wmf W = Wmf100();
  W.Objects = 0;
  auto brush = [&](TColor C) { W.Rec(0x02FC, {0, Lo(C), Hi(C), 0}); };
  W.Rec(0x02FA, {5, 0, 0, 0, 0}); // clear pen, slot 0
  brush(RGB(255, 0, 0));          // 1
  brush(RGB(0, 255, 0));          // 2
  brush(RGB(0, 0, 255));          // 3
  W.Rec(0x01F0, {3}).Rec(0x01F0, {1});
  brush(RGB(255, 255, 0)); // 1
  brush(RGB(255, 0, 255)); // 3
  brush(RGB(0, 255, 255)); // 4
  for (int i = 5; i < 11; ++i)
    brush(RGB(0, 0, 0));  // 5 to 10
  brush(RGB(10, 20, 30)); // 11
  W.Rec(0x012D, {0});
  const int Slots[] = {1, 3, 4, 2, 11};
  for (int i = 0; i < 5; ++i)
    W.Rec(0x012D, {Slots[i]}).Rec(0x041B, {100, 20 * i + 21, 0, 20 * i});
  const QImage I = Play(W.Bytes(), 100);
  const TColor Want[] = {RGB(255, 255, 0), RGB(255, 0, 255), RGB(0, 255, 255), RGB(0, 255, 0),
                         RGB(10, 20, 30)};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(At(I, 20 * i + 10, 50), Want[i]) << "column " << i;
}

} // namespace core_metafile_palette_test_cases
