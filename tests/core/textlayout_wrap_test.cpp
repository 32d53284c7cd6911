// Line breaking, alignment and justification of the text drawers, measured
// with a fake device whose characters are all 10 pixels wide and 20 high.
#include "core/TextLayout.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace core_textlayout_wrap_test_cases {

namespace {

struct TOut
{
  int X, Y;
  QString Text;
  std::vector<int> Dx; // empty: the font's advances
  bool Ext = false;
  bool Clipped = false;
  int JustExtra = 0, JustCount = 0; // justification in force
  double Angle = 0;
};

class TFakeDevice : public TTextDevice
{
public:
  int CharWidth = 10;
  int Height = 20;
  bool Printer = false;

  std::vector<TOut> Outs;
  std::vector<double> Angles;
  int Extents = 0;

  TSize TextExtent(const QString& Text) override
  {
    ++Extents;
    return {static_cast<int>(Text.size()) * CharWidth, Height};
  }
  void SetFontAngle(double Angle) override
  {
    FAngle = Angle;
    Angles.push_back(Angle);
  }
  void SetTextJustification(int Extra, int Count) override
  {
    FExtra = Extra;
    FCount = Count;
  }
  void SetBrushClear() override { BrushClear = true; }
  void SetTextAlignLeftTop() override { AlignSet = true; }
  void TextOut(int X, int Y, const QString& Text) override
  {
    Outs.push_back({X, Y, Text, {}, false, false, FExtra, FCount, FAngle});
  }
  void ExtTextOut(int X, int Y, const QString& Text, const int* Dx, const TRect* Clip) override
  {
    TOut o{X, Y, Text, {}, true, Clip != nullptr, FExtra, FCount, FAngle};
    if (Dx)
      o.Dx.assign(Dx, Dx + Text.size());
    Outs.push_back(o);
  }
  bool IsPrinter() override { return Printer; }

  QStringList Texts() const
  {
    QStringList l;
    for (const auto& o : Outs)
      l << o.Text;
    return l;
  }

  bool BrushClear = false;
  bool AlignSet = false;

private:
  double FAngle = 0;
  int FExtra = 0, FCount = 0;
};

int Wrap(TFakeDevice& D, const QString& Text, TRect R, int Flags, TWrapTextBox& Box, double Angle = 0)
{
  return DrawWrappedText(D, Text, R, Angle, Flags, Box);
}

} // namespace

TEST(WrappedText, ExactFitVersusOnePixelMore)
{
  // "aaa bbb" measures 70 pixels.
  const struct
  {
    int Width;
    QStringList Lines;
  } cases[] = {
    {70, {"aaa", "bbb"}}, // at the end of the text the last word needs room to spare
    {71, {"aaa bbb"}},
    {69, {"aaa", "bbb"}},
  };
  for (const auto& c : cases) {
    TFakeDevice d;
    TWrapTextBox box;
    Wrap(d, "aaa bbb", TRect(0, 0, c.Width, 100), wtLeft | wtTop, box);
    EXPECT_EQ(d.Texts(), c.Lines) << c.Width;
    EXPECT_TRUE(box.AllFits);
  }
}

TEST(WrappedText, WordThatFitsExactlyIsKept)
{
  // Alone on its line, a word exactly as wide as the box is drawn whole
  // (and the text after it is not lost).
  TFakeDevice d;
  TWrapTextBox box;
  Wrap(d, "abcd\r\nxy", TRect(0, 0, 40, 100), wtLeft, box);
  EXPECT_EQ(d.Texts(), QStringList({"abcd", "xy"}));
  d.Outs.clear();
  Wrap(d, "aaa bbbb", TRect(0, 0, 40, 100), wtLeft, box);
  EXPECT_EQ(d.Texts(), QStringList({"aaa", "bbbb"}));
}

TEST(WrappedText, LinePositionsAndAlignment)
{
  const struct
  {
    int Flags;
    std::vector<int> X;
  } cases[] = {
    {wtLeft, {0, 0}},
    {wtRight, {100 - 50, 100 - 30}},
    {wtCenter, {(100 - 50) / 2, (100 - 30) / 2}},
  };
  for (const auto& c : cases) {
    TFakeDevice d;
    TWrapTextBox box;
    Wrap(d, "aa bb\r\nccc", TRect(0, 0, 100, 200), c.Flags | wtTop, box);
    ASSERT_EQ(d.Outs.size(), 2u);
    EXPECT_EQ(d.Outs[0].X, c.X[0]) << c.Flags;
    EXPECT_EQ(d.Outs[1].X, c.X[1]) << c.Flags;
    EXPECT_EQ(d.Outs[0].Y, 0);
    EXPECT_EQ(d.Outs[1].Y, 20);
  }
}

TEST(WrappedText, JustifiedLineOnScreen)
{
  // "a b c d" is 70 wide in a box of 80: three gaps, 10 pixels to spread.
  TFakeDevice d;
  TWrapTextBox box;
  Wrap(d, "a b c d eeee", TRect(0, 0, 80, 200), wtJustify | wtTop, box);
  ASSERT_EQ(d.Texts(), QStringList({"a b c d", "eeee"}));
  EXPECT_EQ(d.Outs[0].JustExtra, 10);
  EXPECT_EQ(d.Outs[0].JustCount, 3);
  // The last line of the text is not justified.
  EXPECT_EQ(d.Outs[1].JustCount, 0);
  EXPECT_EQ(box.Left, 0);
  EXPECT_EQ(box.Right, 80);
}

TEST(WrappedText, JustifiedLineOnPrinter)
{
  TFakeDevice d;
  d.Printer = true;
  TWrapTextBox box;
  Wrap(d, "a b c d eeee\r\nff gg", TRect(0, 0, 80, 200), wtJustify | wtTop, box, 30);
  ASSERT_EQ(d.Texts(), QStringList({"a b c d", "eeee", "ff gg"}));
  EXPECT_TRUE(d.AlignSet);
  // 4, 3, 3 extra pixels at the three spaces.
  EXPECT_EQ(d.Outs[0].Dx, std::vector<int>({10, 14, 10, 13, 10, 13, 10}));
  EXPECT_EQ(d.Outs[0].JustCount, 0); // the platform's justification is off
  EXPECT_EQ(d.Outs[0].Angle, 30);    // measured unturned, drawn turned
  // Paragraph end and end of text: plain output.
  EXPECT_TRUE(d.Outs[1].Ext);
  EXPECT_TRUE(d.Outs[1].Dx.empty());
  EXPECT_TRUE(d.Outs[2].Dx.empty());
}

TEST(WrappedText, JustifiedSingleWordOnPrinterUsesPlainAdvances)
{
  // "abcdefg" is cut for width: no gap, so the advances are the plain ones.
  TFakeDevice d;
  d.Printer = true;
  TWrapTextBox box;
  Wrap(d, "abcdefgh ij", TRect(0, 0, 75, 200), wtJustify, box);
  ASSERT_GE(d.Outs.size(), 2u);
  EXPECT_EQ(d.Outs[0].Text, "abcdefg");
  EXPECT_EQ(d.Outs[0].Dx, std::vector<int>(7, 10));
}

TEST(WrappedText, JustifiedAdvancesSpreadTheRemainder)
{
  TFakeDevice d;
  std::vector<int> dx;
  JustifiedAdvances(d, "a b c d", 7, dx, 3, 10);
  EXPECT_EQ(dx, std::vector<int>({10, 14, 10, 13, 10, 13, 10}));
  JustifiedAdvances(d, "a b c", 5, dx, 2, 5); // q 2, rem 1, Gaps div 2 = 1
  EXPECT_EQ(dx, std::vector<int>({10, 13, 10, 12, 10}));
  JustifiedAdvances(d, "ab", 2, dx, 0, 10);
  EXPECT_EQ(dx, std::vector<int>({10, 10}));
}

TEST(WrappedText, EmptyLineFromTwoLineBreaks)
{
  TFakeDevice d;
  TWrapTextBox box;
  const int h = Wrap(d, "aa\r\n\r\nbb", TRect(0, 0, 100, 200), wtLeft, box);
  ASSERT_EQ(d.Texts(), QStringList({"aa", "bb"}));
  EXPECT_EQ(d.Outs[1].Y, 40);
  EXPECT_EQ(h, 60);
}

TEST(WrappedText, VerticalCentreAndBottom)
{
  // Two lines in a box four lines high.
  TFakeDevice d;
  TWrapTextBox box;
  Wrap(d, "aa\r\nbb", TRect(0, 100, 100, 180), wtLeft | wtVCenter, box);
  ASSERT_EQ(d.Outs.size(), 2u); // the measuring pass draws nothing
  EXPECT_EQ(d.Outs[0].Y, 120);
  d.Outs.clear();
  Wrap(d, "aa\r\nbb", TRect(0, 100, 100, 180), wtLeft | wtBottom, box);
  ASSERT_EQ(d.Outs.size(), 2u);
  EXPECT_EQ(d.Outs[0].Y, 140);
  EXPECT_EQ(box.Bottom, 180); // starts at Bottom - 1, grows to the last line
  EXPECT_EQ(box.Top, 140);
}

TEST(WrappedText, BoxValues)
{
  TFakeDevice d;
  TWrapTextBox box;
  Wrap(d, "ab", TRect(10, 20, 110, 120), wtLeft | wtTop | wtMeasureOnly, box);
  EXPECT_TRUE(d.Outs.empty());
  EXPECT_EQ(box.Left, 11);
  EXPECT_EQ(box.Top, 21);
  EXPECT_EQ(box.Right, 11);
  EXPECT_EQ(box.Bottom, 21);
  Wrap(d, "ab", TRect(10, 20, 110, 120), wtLeft | wtTop, box);
  EXPECT_EQ(box.Left, 10);
  EXPECT_EQ(box.Top, 20);
  EXPECT_EQ(box.Right, 30);
  EXPECT_EQ(box.Bottom, 40);
  EXPECT_TRUE(box.AllFits);
  // Right aligned, vertically unaligned: the box starts at the centre row.
  Wrap(d, "ab", TRect(10, 20, 110, 120), wtRight, box);
  EXPECT_EQ(box.Left, 90);
  EXPECT_EQ(box.Right, 110);
  EXPECT_EQ(box.Top, 20);
  EXPECT_EQ(box.Bottom, 70);
}

TEST(WrappedText, TurnsAboutTheCentre)
{
  TFakeDevice d;
  TWrapTextBox box;
  Wrap(d, "ab", TRect(0, 0, 100, 100), wtLeft | wtTop, box, 90);
  ASSERT_EQ(d.Outs.size(), 1u);
  // (0, 0) turned by 90 degrees clockwise about (50, 50).
  EXPECT_EQ(d.Outs[0].X, 100);
  EXPECT_EQ(d.Outs[0].Y, 0);
  EXPECT_EQ(d.Outs[0].Angle, 90);
  EXPECT_EQ(d.Angles.back(), 0); // upright again afterwards
  EXPECT_TRUE(d.BrushClear);
  // The box stays in the unturned frame.
  EXPECT_EQ(box.Left, 0);
  EXPECT_EQ(box.Right, 20);
}

TEST(WrappedText, OverflowAndCutting)
{
  TFakeDevice d;
  TWrapTextBox box;
  // Three lines into a box two lines high.
  Wrap(d, "aa\r\nbb\r\ncc", TRect(0, 0, 100, 40), wtLeft, box);
  EXPECT_EQ(d.Texts(), QStringList({"aa", "bb"}));
  EXPECT_FALSE(box.AllFits);
  // A word longer than the box is cut to what fits.
  d.Outs.clear();
  Wrap(d, "abcdefghij", TRect(0, 0, 55, 100), wtLeft, box);
  EXPECT_EQ(d.Texts(), QStringList({"abcde", "fghij"}));
  // Not even one character fits: the pass stops.
  d.Outs.clear();
  Wrap(d, "abc def", TRect(0, 0, 5, 100), wtLeft, box);
  EXPECT_LE(d.Outs.size(), 1u);
}

TEST(WrappedText, LineCountIsBounded)
{
  TFakeDevice d;
  TWrapTextBox box;
  QString text;
  for (int i = 0; i < 12000; ++i)
    text += "a ";
  Wrap(d, text, TRect(0, 0, 15, 100000000), wtLeft, box);
  EXPECT_EQ(d.Outs.size(), 10001u);
}

TEST(TextBlock, WrapTextLines)
{
  const struct
  {
    const char* Text;
    int Width;
    std::vector<TWrappedLine> Lines;
  } cases[] = {
    {"", 100, {{"", true}}},
    {"aa bb cc", 50, {{"aa bb", false}, {"cc", true}}},
    {"aa bb\r\ncc", 100, {{"aa bb", true}, {"cc", true}}},
    {"aa\r\n\r\nbb", 100, {{"aa", true}, {"", true}, {"bb", true}}},
    {"abcdefg", 30, {{"abc", false}, {"def", false}, {"g", true}}},
    {"abc", 5, {{"a", false}, {"b", false}, {"c", false}}}, // narrower than a character
    {"aa\r", 100, {{"aa", true}}},
    {"aa\rbb", 100, {{"aa", true}, {"bb", true}}},
  };
  for (const auto& c : cases) {
    TFakeDevice d;
    std::vector<TWrappedLine> lines;
    WrapTextLines(d, c.Width, c.Text, lines);
    EXPECT_EQ(lines, c.Lines) << c.Text;
  }
}

TEST(TextBlock, ResultAndAlignment)
{
  const TRect r(0, 0, 100, 200);
  struct Case
  {
    uint8_t HAlign, VAlign;
    int Result, FirstX, FirstY;
  } cases[] = {
    {0, 0, 60, 0, 0},
    {1, 1, (200 - 60) / 2 + 60, (100 - 50) / 2, 70},
    {2, 2, 200, 100 - 50, 140},
  };
  for (const auto& c : cases) {
    TFakeDevice d;
    EXPECT_EQ(DrawTextBlock(d, "aa bb\r\ncc\r\ndd", r, c.HAlign, c.VAlign), c.Result);
    ASSERT_EQ(d.Outs.size(), 3u);
    EXPECT_EQ(d.Outs[0].X, c.FirstX);
    EXPECT_EQ(d.Outs[0].Y, c.FirstY);
    EXPECT_TRUE(d.Outs[0].Clipped);
    EXPECT_TRUE(d.BrushClear);
  }
  TFakeDevice d;
  EXPECT_EQ(DrawTextBlock(d, "aa", TRect(0, 0, 0, 100), 0, 0), 0);
  EXPECT_EQ(DrawTextBlock(d, "aa", TRect(0, 0, 100, 0), 0, 0), 0);
  EXPECT_TRUE(d.Outs.empty());
  // Text taller than the rectangle: the result stops at its bottom.
  EXPECT_EQ(DrawTextBlock(d, "a\r\nb\r\nc", TRect(0, 0, 100, 30), 0, 0), 30);
  EXPECT_EQ(d.Outs.size(), 2u);
}

TEST(TextBlock, JustifiedLines)
{
  TFakeDevice d;
  // Width 80: "a b c d" (70) is broken for width, "eeee" ends the text.
  DrawTextBlock(d, "a b c d eeee", TRect(0, 0, 80, 100), 3, 0);
  ASSERT_EQ(d.Outs.size(), 2u);
  EXPECT_EQ(d.Outs[0].Dx, std::vector<int>({10, 14, 10, 13, 10, 13, 10}));
  EXPECT_FALSE(d.Outs[0].Clipped);
  EXPECT_TRUE(d.Outs[1].Dx.empty());
  EXPECT_TRUE(d.Outs[1].Clipped);
}
} // namespace core_textlayout_wrap_test_cases
