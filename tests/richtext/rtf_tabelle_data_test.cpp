/*
 * Checks TRTFTabelleData, a grid of rich-text cells with column widths, row heights, pixel entries
 * for each column and row, and a TRTFDrawer per cell. Streams are written byte by byte with Bytes,
 * which pins the stored layout down: version, column and row counts, widths, heights, pixel
 * entries, default width and height, then each cell's text behind a length. Tests cover round
 * trips and Assign, damaged streams that must raise and leave the table as it was, memory per cell
 * measured in a child process, inserting and deleting rows and columns, equalising, drawing
 * through a recording canvas, and the static edit hook that works on a copy.
 */
#include "richtext/RTFTabelleData.h"

#include "common/PeakMemory.h"
#include "core/Exception.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "platform/CanvasRecording.h"
#include "richtext/RTFDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace richtext_rtf_tabelle_data_test_cases {

namespace {

// Little-endian values written out by hand.
struct Bytes
{
  QByteArray B;
  Bytes& I(int32_t V)
  {
    // Lowest byte first; the shift works on uint32_t, so a negative value such as -1 gives four
    // 0xFF bytes.
    for (int i = 0; i < 4; ++i)
      B.append(char((uint32_t(V) >> (8 * i)) & 0xFF));
    return *this;
  }
  Bytes& F(float V)
  {
    uint32_t U;
    // memcpy moves the float's bits into an integer without breaking aliasing rules.
    std::memcpy(&U, &V, 4);
    return I(int32_t(U));
  }
  Bytes& S(const QByteArray& Text)
  {
    // Length first, then the bytes with no terminator; an empty text is just four zero bytes.
    I(int32_t(Text.size()));
    B.append(Text);
    return *this;
  }
};

QByteArray Save(const TRTFTabelleData& T)
{
  TMemoryStream M;
  T.SaveToStream(M);
  return M.Bytes();
}

void Load(TRTFTabelleData& T, const QByteArray& B)
{
  TMemoryStream M(B);
  T.LoadFromStream(M);
}

std::vector<float> Widths(const TRTFTabelleData& T)
{
  std::vector<float> W;
  for (int i = 0; i < T.GetColCount(); ++i)
    W.push_back(T.GetColWidth(i));
  return W;
}

TEST(RTFTabelleData, NewTableStreamIsHandWritten104Bytes)
{
  TRTFTabelleData T;
  EXPECT_EQ(T.GetColCount(), 3);
  EXPECT_EQ(T.GetRowCount(), 3);
  EXPECT_FLOAT_EQ(T.GetTotalWidth(), 60);
  EXPECT_FLOAT_EQ(T.GetTotalHeight(), 15);
  EXPECT_EQ(T.DrawerCount(), 9);
  // 01 00 00 00 | 03.. | 03.. | 00 00 A0 41 x3 | 00 00 A0 40 x3 | FF FF FF FF 0 0 | ...
  const QByteArray Expected = QByteArray::fromHex("01000000"
                                                  "03000000"
                                                  "03000000"
                                                  "0000a041"
                                                  "0000a041"
                                                  "0000a041"
                                                  "0000a040"
                                                  "0000a040"
                                                  "0000a040"
                                                  "ffffffff"
                                                  "00000000"
                                                  "00000000"
                                                  "ffffffff"
                                                  "00000000"
                                                  "00000000"
                                                  "0000a041"
                                                  "0000a040") +
                              QByteArray(36, '\0');
  // 12 bytes of version and counts, 12 of widths, 12 of heights, 24 of pixel entries for three
  // columns and three rows, 8 of default width and height, and 36 for the nine empty cells'
  // lengths make 104.
  ASSERT_EQ(Expected.size(), 104);
  EXPECT_EQ(Save(T), Expected);
}

// A 2 x 2 table with texts, pixel entries and other defaults, by hand.
QByteArray TwoByTwo(int32_t Version = 1)
{
  Bytes B;
  // Version, 2 columns, 2 rows, widths 12.5 and 30, heights 4 and 7.25, column pixel entries 100
  // and 80, row entries 45 and -1, default width 18 and height 6.
  B.I(Version).I(2).I(2).F(12.5f).F(30).F(4).F(7.25f).I(100).I(80).I(45).I(-1).F(18).F(6);
  // Cells go row by row, (0, 0), (1, 0), (0, 1), (1, 1), and GetCellText takes column then row, so
  // (1, 0) is the empty one.
  B.S("{\\rtf1 a}").S("").S("{\\rtf1 \\b c}").S("d\xe4");
  return B.B;
}

TEST(RTFTabelleData, LoadsAnyVersionAndSavesTheSameBytes)
{
  // Versions 0 and 2 load like 1; the version read is not kept.
  for (int32_t Version : {1, 2, 0}) {
    TRTFTabelleData T;
    Load(T, TwoByTwo(Version));
    EXPECT_EQ(T.GetColCount(), 2);
    EXPECT_EQ(Widths(T), (std::vector<float>{12.5f, 30}));
    EXPECT_FLOAT_EQ(T.GetRowHeight(1), 7.25f);
    EXPECT_EQ(T.GetColPixels(1), 80);
    EXPECT_EQ(T.GetRowPixels(1), -1);
    EXPECT_FLOAT_EQ(T.DefaultColWidth, 18);
    EXPECT_EQ(T.GetCellText(1, 0), QByteArray());
    EXPECT_EQ(T.GetCellText(1, 1), QByteArray("d\xe4"));
    EXPECT_EQ(T.DrawerCount(), 4);
    // Written back always as version 1.
    EXPECT_EQ(Save(T), TwoByTwo(1));
    TRTFTabelleData C;
    // Assign copies everything that is streamed, as the identical bytes show.
    C.Assign(T);
    EXPECT_EQ(Save(C), TwoByTwo(1));
  }
}

TEST(RTFTabelleData, DamagedStreamsRaiseAndLeaveTheTable)
{
  TRTFTabelleData T;
  Load(T, TwoByTwo());
  const QByteArray Before = Save(T);
  auto ExpectDamaged = [&](const QByteArray& B, const char* What) {
    TMemoryStream M(B);
    try {
      T.LoadFromStream(M);
      ADD_FAILURE() << What << " loaded";
    } catch (const Exception& E) {
      EXPECT_FALSE(E.Message().isEmpty());
    }
    // The table is compared by its saved bytes, so a failed load must leave every field as it was.
    EXPECT_EQ(Save(T), Before) << What;
  };
  const QByteArray Good = TwoByTwo();
  // Every prefix of the good stream, from empty to one byte short, must raise.
  for (int n = 0; n < Good.size(); ++n)
    ExpectDamaged(Good.left(n), "cut");
  struct Case
  {
    const char* What;
    QByteArray Data;
  };
  Bytes Neg;
  Neg.I(1).I(-1).I(2);
  Bytes NegRows;
  NegRows.I(1).I(1).I(-5);
  Bytes Huge;
  // 100000 x 100000 is ten billion cells, more than an int32_t can count.
  Huge.I(1).I(100000).I(100000);
  Bytes HugeString;
  // One column and one row: width 10, height 5, two pixel entries, defaults 20 and 5, then a cell
  // length of 0x7FFFFFFF with no bytes behind it.
  HugeString.I(1).I(1).I(1).F(10).F(5).I(0).I(0).F(20).F(5).I(0x7FFFFFFF);
  Bytes NegString;
  NegString.I(1).I(1).I(1).F(10).F(5).I(0).I(0).F(20).F(5).I(-3).B.append("abc");
  Bytes NaNWidth;
  NaNWidth.I(1).I(1).I(1).F(std::numeric_limits<float>::quiet_NaN()).F(5).I(0).I(0).F(20).F(5).I(0);
  Bytes InfDefault;
  InfDefault.I(1).I(1).I(1).F(10).F(5).I(0).I(0).F(std::numeric_limits<float>::infinity()).F(5).I(0);
  for (const Case& C :
       {Case{"negative columns", Neg.B}, Case{"negative rows", NegRows.B}, Case{"ten billion cells", Huge.B},
        Case{"2 GB string", HugeString.B}, Case{"negative string", NegString.B},
        Case{"NaN width", NaNWidth.B}, Case{"infinite default", InfDefault.B}})
    ExpectDamaged(C.Data, C.What);
}

// A table of Cols x Rows cells, each holding Text.
QByteArray TableOf(int32_t Cols, int32_t Rows, const QByteArray& Text)
{
  Bytes B;
  B.I(1).I(Cols).I(Rows);
  for (int32_t i = 0; i < Cols; ++i)
    B.F(20);
  for (int32_t i = 0; i < Rows; ++i)
    B.F(5);
  for (int32_t i = 0; i < Cols + Rows; ++i)
    B.I(0);
  B.F(20).F(5);
  // int64_t, so Cols x Rows cannot overflow in the loop bound.
  for (int64_t i = 0; i < int64_t(Cols) * Rows; ++i)
    B.S(Text);
  return B.B;
}

// What a table takes stays near what its stream holds: an empty cell (four
// bytes) has no drawer until one is asked for, and a short text's drawer
// keeps no room for tokens it does not have. 200,000 empty cells (800 KB)
// and 20,000 cells of one letter (100 KB) are measured in a child process.
TEST(RTFTabelleData, CellsTakeMemoryAfterTheirStream)
{
  // The threadsafe style runs the death test in a newly started copy of the test binary, so the
  // measured peak is that child's alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct
  {
    const char* What;
    QByteArray Stream;
    int Cells;
    long BudgetKb;
  } Cases[] = {
    {"empty cells", TableOf(1000, 200, QByteArray()), 200000, 16 * 1024},
    {"one letter each", TableOf(200, 100, QByteArrayLiteral("x")), 20000, 24 * 1024},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    // The child loads the stream and runs the check; the test expects it to exit with code 0.
    EXPECT_EXIT(peak_memory::ExitWithPeak(
                  [&] {
                    TRTFTabelleData T;
                    Load(T, C.Stream);
                    return T.GetColCount() * T.GetRowCount() == C.Cells;
                  },
                  C.BudgetKb),
                testing::ExitedWithCode(0), "");
  }
  // An empty cell's drawer, asked for, is there and empty.
  TRTFTabelleData T;
  Load(T, TableOf(2, 1, QByteArray()));
  EXPECT_EQ(T.DrawerCount(), 2);
  EXPECT_TRUE(T.Drawer(1, 0).Tokens().empty());
}

TEST(RTFTabelleData, InsertAndDelete)
{
  TRTFTabelleData T;
  T.SetColCount(2);
  T.SetColWidth(0, 10);
  T.SetColWidth(1, 30);
  // Position 2 equals the column count, so this appends.
  T.InsertCol(2);
  EXPECT_EQ(Widths(T), (std::vector<float>{10, 30, 30})) << "at the end: the last width";
  T.DeleteCol(2);
  // Inserting at 0 gives the new column the width of the column that was at 0, 10.
  T.InsertCol(0);
  EXPECT_EQ(Widths(T), (std::vector<float>{10, 10, 30}));
  EXPECT_EQ(T.GetColPixels(0), -1) << "pixel entries are not moved";
  EXPECT_EQ(T.GetColPixels(2), 0);

  T.SetCellText(0, 1, "x");
  // Row 1's texts move down to row 2 and the new row 1 is empty.
  T.InsertRow(1);
  EXPECT_EQ(T.GetCellText(0, 2), QByteArray("x"));
  EXPECT_EQ(T.GetCellText(0, 1), QByteArray());
  T.UpdateDrawers();
  EXPECT_EQ(T.DrawerCount(), 12);

  const QByteArray Before = Save(T);
  struct Bad
  {
    bool Col;
    int Index;
    const char* Message;
  };
  // Columns run 0 to 2 and rows 0 to 3, so 3 and 4 are the first indices past the end.
  for (Bad B : {Bad{true, -1, "DeleteCol"}, Bad{true, 3, "DeleteCol"}, Bad{false, -1, "DeleteRow"},
                Bad{false, 4, "DeleteRow"}}) {
    try {
      B.Col ? T.DeleteCol(B.Index) : T.DeleteRow(B.Index);
      ADD_FAILURE() << B.Message << " " << B.Index;
    } catch (const Exception& E) {
      // The message is the method's name, then a fixed German text.
      EXPECT_EQ(E.Message(),
                QString::fromLatin1(B.Message) + QStringLiteral(": index außerhalb des zulässigen Bereichs"));
    }
    EXPECT_EQ(Save(T), Before);
  }
  // Out-of-range cells and insert positions raise instead of corrupting.
  EXPECT_THROW(T.GetCellText(3, 0), Exception);
  EXPECT_THROW(T.SetCellText(0, -1, "y"), Exception);
  // Insert positions run 0 to the count; 4 is past a count of 3.
  EXPECT_THROW(T.InsertCol(4), Exception);
  EXPECT_THROW(T.InsertRow(-1), Exception);
  EXPECT_EQ(Save(T), Before);
}

TEST(RTFTabelleData, Equalize)
{
  TRTFTabelleData T;
  T.SetColWidth(0, 10);
  T.SetColWidth(1, 20);
  T.SetColWidth(2, 30);
  // 10 + 20 + 30 = 60 shared by three gives 20 each; heights 1 + 2 + 6 = 9 give 3 each.
  EqualizeColWidths(T);
  EXPECT_EQ(Widths(T), (std::vector<float>{20, 20, 20}));
  T.SetRowHeight(0, 1);
  T.SetRowHeight(1, 2);
  T.SetRowHeight(2, 6);
  EqualizeRowHeights(T);
  for (int r = 0; r < 3; ++r)
    EXPECT_FLOAT_EQ(T.GetRowHeight(r), 3);
}

// Records lines and the cells' texts at 10 pixels per mm.
struct DrawFixture
{
  platform::RecordingCanvas Canvas;
  // Canvas comes before SC, so SC takes the address of a canvas already built.
  TScaleCanvas SC{&Canvas};
  DrawFixture()
  {
    SC.Reset(sdScreen);
    SC.SetPixelsPerMMX(10);
    SC.SetPixelsPerMMY(10);
  }
  // MoveTo/LineTo pairs as (x1, y1, x2, y2).
  std::vector<std::array<int, 4>> Lines() const
  {
    std::vector<std::array<int, 4>> L;
    std::vector<platform::CanvasCall> C;
    for (const auto& Call : Canvas.Calls())
      if (Call.Name == "MoveTo" || Call.Name == "LineTo")
        C.push_back(Call);
    // Only a MoveTo directly followed by a LineTo makes a line; calls of other kinds are filtered
    // out first.
    for (size_t i = 0; i + 1 < C.size(); ++i)
      if (C[i].Name == "MoveTo" && C[i + 1].Name == "LineTo")
        L.push_back({C[i].Args[0], C[i].Args[1], C[i + 1].Args[0], C[i + 1].Args[1]});
    return L;
  }
  int Texts() const
  {
    int n = 0;
    for (const auto& C : Canvas.Calls())
      n += C.Name.contains(QStringLiteral("TextOut")) && !C.Text.isEmpty();
    return n;
  }
};

TEST(RTFTabelleData, DrawCutsTopAndBottomToANarrowBoxButDrawsEveryEdge)
{
  DrawFixture F;
  TRTFTabelleData T; // 3 x 20 mm, 3 x 5 mm
  T.SetCellText(0, 0, "{\\rtf1 A}");
  T.SetCellText(2, 2, "{\\rtf1 B}");
  T.UpdateDrawers();
  // The box is 40 x 15 mm at (10, 10): the table is wider.
  T.Draw(F.SC, 30, 17.5f, 40, 15, 0);
  const auto L = F.Lines();
  // The box spans x 100 to 500 px and y 100 to 250 px while the 60 mm table runs on to 700 px:
  // four verticals at 100, 300, 500 and 700, then four horizontals at the row edges.
  ASSERT_EQ(L.size(), 8u);
  using A = std::array<int, 4>;
  // Verticals at the left edge and at every column edge, the last beyond the box.
  EXPECT_EQ(L[0], (A{100, 100, 100, 250}));
  EXPECT_EQ(L[1], (A{300, 100, 300, 250}));
  EXPECT_EQ(L[3], (A{700, 100, 700, 250}));
  // Horizontals only as wide as the box.
  EXPECT_EQ(L[4], (A{100, 100, 500, 100}));
  EXPECT_EQ(L[7], (A{100, 250, 500, 250}));
  // Cell (2, 2) lies between 50 and 70 mm, outside the box.
  EXPECT_EQ(F.Texts(), 2) << "both texts, the one outside the box too";
}

TEST(RTFTabelleData, DrawTurnsAboutTheCentre)
{
  DrawFixture F;
  TRTFTabelleData T;
  T.Draw(F.SC, 30, 7.5f, 60, 15, 90);
  const auto L = F.Lines();
  ASSERT_EQ(L.size(), 8u);
  // The top edge (0,0)-(60,0) turned a quarter about (30, 7.5).
  const auto& Top = L[4];
  EXPECT_NEAR(Top[0], Top[2], 1) << "vertical after a quarter turn";
  // The 60 mm edge is 600 px long whichever way it now runs.
  EXPECT_NEAR(std::abs(Top[3] - Top[1]), 600, 1);
}

TEST(RTFTabelleData, ClearPenDrawsTextsOnlyAndEmptyCellsNothing)
{
  DrawFixture F;
  TRTFTabelleData T;
  T.Draw(F.SC, 30, 7.5f, 60, 15, 0);
  EXPECT_EQ(F.Texts(), 0) << "empty cells";
  EXPECT_EQ(T.DrawerCount(), 9);
  F.Canvas.Clear();
  T.SetCellText(1, 1, "{\\rtf1 Mitte}");
  T.UpdateDrawers();
  // A clear pen suppresses every MoveTo and LineTo but not the text.
  F.SC.GetPen().Style = platform::PenStyle::Clear;
  T.Draw(F.SC, 30, 7.5f, 60, 15, 0);
  EXPECT_TRUE(F.Lines().empty());
  EXPECT_TRUE(F.Canvas.CallsNamed("LineTo").empty());
  EXPECT_EQ(F.Texts(), 1);
}

TEST(RTFTabelleData, EditWithoutADialogCancels)
{
  TRTFTabelleData T;
  // The hook is set on the class, not on one table, so this test clears it again at the end.
  TRTFTabelleData::SetEditHook(nullptr);
  EXPECT_FALSE(T.Edit());
  bool Called = false;
  TRTFTabelleData::SetEditHook([&](TRTFTabelleData& Copy) {
    Called = true;
    // The hook gets a copy, not T itself.
    EXPECT_NE(&Copy, &T);
    Copy.InsertCol(3);
    Copy.SetCellText(3, 0, "{\\rtf1 neu}");
    return false;
  });
  EXPECT_FALSE(T.Edit());
  EXPECT_TRUE(Called);
  EXPECT_EQ(T.GetColCount(), 3) << "cancel changes nothing";
  TRTFTabelleData::SetEditHook([](TRTFTabelleData& Copy) {
    Copy.InsertCol(3);
    Copy.SetCellText(3, 0, "{\\rtf1 neu}");
    return true;
  });
  EXPECT_TRUE(T.Edit());
  EXPECT_EQ(T.GetColCount(), 4);
  EXPECT_EQ(T.GetCellText(3, 0), QByteArray("{\\rtf1 neu}"));
  // The copy's four columns and three rows come back with 12 drawers.
  EXPECT_EQ(T.DrawerCount(), 12);
  TRTFTabelleData::SetEditHook(nullptr);
}

} // namespace
} // namespace richtext_rtf_tabelle_data_test_cases
