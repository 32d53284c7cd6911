// The start mask and the record and page counts of a serial run, worked out
// by hand from the sheet.
#include "document/Etikett.h"
#include "printing/PositionPattern.h"
#include "printing/SerialPreview.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace printing_position_pattern_test_cases {

TEST(PositionPattern, ToggleAndCount)
{
  QString P = FreePositions(10);
  TogglePosition(P, 5);
  EXPECT_EQ(P, "1111011111");
  TogglePosition(P, 5);
  EXPECT_EQ(P, "1111111111");
  // Outside the mask nothing happens.
  TogglePosition(P, 0);
  TogglePosition(P, 11);
  EXPECT_EQ(P, "1111111111");
  P = "x011";
  TogglePosition(P, 1);
  EXPECT_EQ(P, "0011");
  // Only the sheet's positions count; the rest of the mask is free.
  EXPECT_EQ(UsedPositions("0010" + QString(20, '0'), 4), 3);
  EXPECT_EQ(UsedPositions("00", 24), 2);
}

TEST(PositionPattern, MaskStepsOverUsedPositionsOnTheFirstSheetOnly)
{
  // 2 x 2 sheet, positions 1 and 3 used.
  const QString Mask = "0101";
  QStringList Steps;
  int P = 0, Sheet = 1;
  for (int i = 0; i < 6; ++i) {
    bool Wrapped = false;
    P = NextMaskPosition(P, Sheet, 4, Mask, Wrapped);
    if (Wrapped)
      ++Sheet;
    Steps << QStringLiteral("%1/%2").arg(Sheet).arg(P);
  }
  EXPECT_EQ(Steps, QStringList({"1/2", "1/4", "2/1", "2/2", "2/3", "2/4"}));
  // Every position used: no mask at all. The first sheet is a fresh one,
  // filled from position 1 without a wrap before its first label.
  Steps.clear();
  P = 0;
  Sheet = 1;
  for (int i = 0; i < 6; ++i) {
    bool Wrapped = false;
    P = NextMaskPosition(P, Sheet, 4, "0000", Wrapped);
    if (Wrapped)
      ++Sheet;
    Steps << QStringLiteral("%1/%2").arg(Sheet).arg(P);
  }
  EXPECT_EQ(Steps, QStringList({"1/1", "1/2", "1/3", "1/4", "2/1", "2/2"}));
  // A mask shorter than the sheet leaves the rest free: not every position
  // is used.
  bool Wrapped = false;
  EXPECT_EQ(NextMaskPosition(0, 1, 4, "000", Wrapped), 4);
  EXPECT_FALSE(Wrapped);
  EXPECT_TRUE(EveryPositionUsed("0000", 4));
  EXPECT_TRUE(EveryPositionUsed("0000" + QString(20, '1'), 4));
  EXPECT_FALSE(EveryPositionUsed("000", 4));
  EXPECT_FALSE(EveryPositionUsed("0010", 4));
  EXPECT_EQ(UsedPositions("0000", 4), 0);
}

TEST(SerialRun, RecordsOfEveryMode)
{
  struct Case
  {
    const char* Name;
    int Mode, RecFrom, RecTo, PageFrom, PageTo, Copies, Records, Positions;
    const char* Pattern;
    int Start, Count;
  } Cases[] = {
    {"all", 0, 1, 1, 1, 1, 1, 25, 24, "", 1, 25},
    {"records 3-7", 1, 3, 7, 1, 1, 1, 25, 24, "", 3, 5},
    {"records clamped", 1, -4, 99, 1, 1, 1, 25, 24, "", 1, 25},
    {"records reversed", 1, 9, 4, 1, 1, 1, 25, 24, "", 9, 0},
    // Pages 2-3 of a 3 x 7 sheet, 100 records.
    {"pages, 1 copy", 2, 1, 1, 2, 3, 1, 100, 21, "", 22, 42},
    {"pages, 3 copies", 2, 1, 1, 2, 3, 3, 100, 21, "", 8, 14},
    {"pages, used positions", 2, 1, 1, 2, 3, 1, 100, 21, "011", 22, 41},
    // Pages 5-6 of 25 records on 3 x 8: the last record, as printing takes it.
    {"pages beyond the records", 2, 1, 1, 5, 6, 1, 25, 24, "", 25, 1},
    {"pages reversed", 2, 1, 1, 3, 1, 1, 100, 21, "", 43, 0},
    {"pages, every position used", 2, 1, 1, 1, 1, 1, 10, 4, "0000", 1, 4},
    {"pages, all but one used", 2, 1, 1, 1, 1, 1, 10, 4, "0001", 1, 1},
    {"no records", 2, 1, 1, 2, 3, 1, 0, 21, "", 1, 0},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TSerialPrintAnswers A;
    A.RecordMode = C.Mode;
    A.RecordFrom = C.RecFrom;
    A.RecordTo = C.RecTo;
    A.PageFrom = C.PageFrom;
    A.PageTo = C.PageTo;
    A.Copies = C.Copies;
    A.Pattern = QString::fromLatin1(C.Pattern);
    const TSerialRecords R = SerialRecordRange(A, C.Records, C.Positions);
    EXPECT_EQ(R.Start, C.Start);
    EXPECT_EQ(R.Count, C.Count);
  }
}

TEST(SerialRun, PagesCountTheUsedPositionsOfTheFirstSheet)
{
  // A first sheet with every position used is a fresh sheet.
  const QString None = FreePositions(24);
  QString TwoUsed = None;
  TwoUsed[0] = TwoUsed[1] = '0';
  const QString AllUsed(24, '0');
  struct Case
  {
    long long Labels;
    const QString* Mask;
    int Pages;
  } Cases[] = {{25, &None, 2},    {24, &None, 1},    {23, &TwoUsed, 2},
               {22, &TwoUsed, 1}, {0, &None, 1},     {1, &AllUsed, 1},
               {24, &AllUsed, 1}, {25, &AllUsed, 2}, {3000000000LL, &None, 125000000}};
  for (const Case& C : Cases)
    EXPECT_EQ(SerialPageCount(C.Labels, 24, *C.Mask), C.Pages) << C.Labels;
}
// The clip of one label: towards a neighbour the printer takes half the gap
// and the preview all of it; the sheet's outer edges take half the margin
// (left margin for the right edge, top margin for the bottom) in both.
TEST(LabelClip, GapsAndOuterEdges)
{
  TEtikett E;
  E.Breite = 60;
  E.Hoehe = 30;
  E.RandLinks = 8;
  E.RandOben = 12;
  E.AbstandX = 4;
  E.AbstandY = 2;
  const struct
  {
    int Columns, Rows, Column, Row;
    float GapShare;
    float Left, Top, Right, Bottom;
  } Cases[] = {
    // 3 x 3, the middle label: gaps on every side.
    {3, 3, 1, 1, 0.5f, -2, -1, 62, 31},
    {3, 3, 1, 1, 1, -4, -2, 64, 32},
    // Top-left and bottom-right corners.
    {3, 3, 0, 0, 0.5f, -4, -6, 62, 31},
    {3, 3, 2, 2, 1, -4, -2, 64, 36},
    // One column, one row: both edges outer.
    {1, 3, 0, 1, 0.5f, -4, -1, 64, 31},
    {3, 1, 1, 0, 1, -4, -6, 64, 36},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Columns << "x" << C.Rows << " at " << C.Column << "," << C.Row
                                    << " share " << C.GapShare);
    E.AnzahlX = C.Columns;
    E.AnzahlY = C.Rows;
    const TLabelClip K = LabelClip(E, C.Column, C.Row, C.GapShare);
    EXPECT_FLOAT_EQ(K.Left, C.Left);
    EXPECT_FLOAT_EQ(K.Top, C.Top);
    EXPECT_FLOAT_EQ(K.Right, C.Right);
    EXPECT_FLOAT_EQ(K.Bottom, C.Bottom);
  }
}

} // namespace printing_position_pattern_test_cases
