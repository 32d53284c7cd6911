/*
 * Checks how TRTFDrawer breaks a token list into lines without parsing any RTF: SetTokens writes
 * the drawer's tokens straight from a short spec, Layout runs at the case's width, and Lines
 * prints the result so each case compares one string. The parameterized cases cover exact and
 * fractional fits, overlong words, hyphen breaks, paragraph ends, alignment tokens and zero or
 * negative widths. The remaining tests check one line's height, width and break count, the cached
 * layout width around Layout(-1) and SetRTF, and RotatePoint's rounding.
 */
#include "richtext/RTFDrawer.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace richtext_rtf_layout_test_cases {

namespace {

// Tokens written as "W10" (word 10 mm wide), "B2" (break), "B0" (the empty
// break after a hyphen), "P" (paragraph end), "A1" (alignment change); an
// optional ":h" gives the height.
void SetTokens(TRTFDrawer& D, const QString& Spec)
{
  // Cleared first, so the spec is the whole token list.
  D.Tokens().clear();
  for (const QString& Item : Spec.split(' ', Qt::SkipEmptyParts)) {
    TRTFToken T;
    // mid(1) drops the kind letter and ':' splits off the height: "W10:4" gives ["10", "4"] and
    // "P" gives one empty part.
    const QStringList Parts = Item.mid(1).split(':');
    // A letter with no number, such as "P", gets the value 0.
    const float Value = Parts[0].isEmpty() ? 0 : Parts[0].toFloat();
    switch (Item[0].toLatin1()) {
    case 'W':
      T.Kind = tkWord;
      T.Width = Value;
      break;
    case 'B':
      T.Kind = tkBreak;
      T.Width = Value;
      break;
    case 'P': T.Kind = tkParagraphEnd; break;
    case 'A':
      T.Kind = tkAlignment;
      T.Alignment = uint8_t(Value);
      break;
    }
    // Without ":h" every token, breaks and paragraph ends included, is one unit high.
    T.Height = Parts.size() > 1 ? Parts[1].toFloat() : 1;
    D.Tokens().push_back(T);
  }
}

// Lines as "first-last", "*" when last of its paragraph, "cN" for an
// alignment other than left.
QString Lines(const TRTFDrawer& D)
{
  QStringList Out;
  // First and Last are token indices, both included, so a cut break shows as a gap between lines,
  // as in "0-0 2-2*".
  for (const auto& L : D.Lines())
    Out << QStringLiteral("%1-%2%3%4")
             .arg(L.First)
             .arg(L.Last)
             .arg(L.LastOfParagraph ? "*" : "")
             .arg(L.Alignment ? QStringLiteral("c%1").arg(L.Alignment) : QString());
  return Out.join(' ');
}

struct LayoutCase
{
  const char* Name;
  const char* Tokens;
  float Width;
  const char* Lines;
};

class RTFLayout : public ::testing::TestWithParam<LayoutCase>
{};

TEST_P(RTFLayout, Wraps)
{
  TRTFDrawer D;
  SetTokens(D, QString::fromLatin1(GetParam().Tokens));
  D.Layout(GetParam().Width);
  EXPECT_EQ(Lines(D).toStdString(), GetParam().Lines);
}

const LayoutCase LayoutCases[] = {
  {"ExactFitStays", "W10 B2 W10", 22, "0-2*"},
  {"OneUnitMoreWraps", "W10 B2 W11", 22, "0-0 2-2*"},
  {"FractionsExactFit", "W10.25 B2.5 W9.25", 22, "0-2*"},
  {"CutBreakBelongsToNoLine", "W10 B2 W1", 11, "0-0 2-2*"},
  {"LongWordAloneOnItsLine", "W5 B1 W50 B1 W5", 20, "0-0 2-2 4-4*"},
  {"LongWordFirst", "W50 B1 W5", 20, "0-0 2-2*"},
  {"LongWordsInARow", "W50 W50 B1 W5", 20, "0-0 1-1 3-3*"},
  {"BreaksAfterTheHyphen", "W8 B0 W6", 10, "0-0 2-2*"},
  {"HyphenPartsFit", "W8 B0 W2", 10, "0-2*"},
  {"TwoBlanksOneStays", "W5 B1 B1 W5", 8, "0-1 3-3*"},
  {"WordsAfterTheBreakLaidOutAgain", "W3 B1 W3 W3 W3", 9, "0-0 2-4*"},
  {"ParagraphEndsBelongToTheirLine", "W5 P W5 B1 W5 P W3", 100, "0-1* 2-5* 6-6*"},
  {"EmptyParagraph", "W5 P P W5", 100, "0-1* 2-2* 3-3*"},
  {"AlignmentOnlyMakesNoLine", "A1 W50", 20, "1-1*c1"},
  {"AlignmentPerLine", "A1 W5 P A2 W5 B1 W5", 100, "0-2*c1 3-6*c2"},
  {"ZeroWidthEveryWordAlone", "W5 B1 W5", 0, "0-0 2-2*"},
  {"NegativeWidthNoLines", "W5 B1 W5", -1, ""},
  {"NoTokens", "", 10, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, RTFLayout, ::testing::ValuesIn(LayoutCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(RTFLayout, LineMeasures)
{
  TRTFDrawer D;
  SetTokens(D, QStringLiteral("W10:4 B2:3 W10:5 B0:2 W3:4 P:6 W1:2"));
  D.Layout(100);
  ASSERT_EQ(D.Lines().size(), 2u);
  const TRTFLine& L = D.Lines()[0];
  EXPECT_FLOAT_EQ(L.Height, 6); // the paragraph end counts
  EXPECT_FLOAT_EQ(L.Width, 25);
  EXPECT_EQ(L.Breaks, 2); // the empty break too
  EXPECT_FLOAT_EQ(D.Lines()[1].Height, 2);
  EXPECT_FLOAT_EQ(D.TotalHeight(), 8);
  EXPECT_EQ(D.LastLayoutWidth(), 100.0);
}

TEST(RTFLayout, NegativeWidthKeepsTheCachedWidth)
{
  TRTFDrawer D;
  SetTokens(D, QStringLiteral("W5"));
  D.Layout(30);
  // A negative width empties the lines but leaves LastLayoutWidth at 30; only SetRTF below resets
  // it to -1.
  D.Layout(-1);
  EXPECT_TRUE(D.Lines().empty());
  EXPECT_EQ(D.LastLayoutWidth(), 30.0);
  D.SetRTF(QByteArray("{x}"));
  EXPECT_EQ(D.LastLayoutWidth(), -1.0);
  // An empty text has no height left over from the one before.
  D.Layout(30);
  EXPECT_GT(D.TotalHeight(), 0);
  D.SetRTF(QByteArray("{}"));
  D.Layout(30);
  EXPECT_EQ(D.TotalHeight(), 0);
}

TEST(RTFLayout, RotatePoint)
{
  struct
  {
    int X, Y, CX, CY;
    float Angle;
    int EX, EY;
  } Cases[] = {
    {110, 100, 100, 100, 0, 110, 100}, {110, 100, 100, 100, 90, 100, 110}, // clockwise on the page
    {100, 0, 0, 0, 30, 87, 50},        {100, 0, 0, 0, -90, 0, -100},       {110, 100, 100, 100, 180, 90, 100},
    {100, 0, 0, 0, 30, 87, 50}, // cache reused
    {3, 4, 0, 0, 45, -1, 5},    // 0.707 and 4.95: nearest integers
  };
  for (const auto& C : Cases) {
    TPoint P;
    // Positive angles turn clockwise with y pointing down: (3, 4) at 45 degrees gives 3 x 0.707 -
    // 4 x 0.707 = -0.71 and 3 x 0.707 + 4 x 0.707 = 4.95, rounded to (-1, 5).
    TRTFDrawer::RotatePoint(C.X, C.Y, C.CX, C.CY, C.Angle, P);
    EXPECT_EQ(P.X, C.EX) << C.Angle;
    EXPECT_EQ(P.Y, C.EY) << C.Angle;
  }
}

} // namespace
} // namespace richtext_rtf_layout_test_cases
