#include "richtext/RTFDrawer.h"

#include "core/ScaleCanvas.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace richtext_rtf_draw_test_cases {

namespace {

// Records every text call in order (empty ones too) with where it lands,
// its width and the x of each of its characters.
class TextCapture : public platform::RecordingCanvas
{
public:
  struct Run
  {
    TPoint Origin;
    QString Text;
    std::vector<int> Offsets;
    int Width = 0;
    int Escapement = 0;
  };
  std::vector<Run> Runs;

protected:
  void Log(const char* Name, std::initializer_list<int> Args, const QString& Text) override
  {
    RecordingCanvas::Log(Name, Args, Text);
    if (qstrcmp(Name, "TextOut") == 0 || qstrcmp(Name, "ExtTextOut") == 0)
      Runs.push_back({TPoint(Args.begin()[0], Args.begin()[1]), Text, {}, 0, GetFont().Escapement()});
  }
  void PaintText(const TextRun& R) override
  {
    Runs.back().Offsets = R.Offsets;
    Runs.back().Width = R.Width;
  }
};

// A scaled canvas at the screen's resolution, zoomed so that rounding is
// small against the lengths checked.
struct DrawFixture
{
  TextCapture Canvas;
  TScaleCanvas SC{&Canvas};
  DrawFixture()
  {
    SC.Reset(sdScreen);
    SC.SetZoom(4);
  }
};

// Hand-made tokens: words "x" of the given widths with one advance each.
void SetTokens(TRTFDrawer& D, std::initializer_list<std::pair<char, float>> Items, float Height = 4)
{
  D.Tokens().clear();
  for (auto [Kind, Width] : Items) {
    TRTFToken T;
    T.Kind = Kind == 'W' ? tkWord : Kind == 'B' ? tkBreak : tkParagraphEnd;
    T.Width = Kind == 'P' ? 0 : Width;
    T.Height = Height;
    T.Format = TRTFBasicDrawer::DefaultFormat();
    T.Format.Size = 10;
    if (T.Kind == tkWord) {
      T.Text = QStringLiteral("x");
      T.Advances = {Width};
    } else if (T.Kind == tkBreak)
      T.Text = Width > 0 ? QStringLiteral(" ") : QString();
    D.Tokens().push_back(T);
  }
}

// Every character drawn with the device x it starts at, in order.
struct Glyph
{
  QChar Char;
  int X;
};
std::vector<Glyph> Glyphs(const TextCapture& C)
{
  std::vector<Glyph> G;
  for (const auto& R : C.Runs)
    for (qsizetype k = 0; k < R.Text.size(); ++k)
      G.push_back({R.Text[k], R.Origin.X + (size_t(k) < R.Offsets.size() ? R.Offsets[size_t(k)] : 0)});
  return G;
}

TEST(RTFDraw, JustifySpreadsOverEveryBreakIncludingEmptyOnes)
{
  DrawFixture F;
  TRTFDrawer D;
  // Word, empty break (after a hyphen), word, blank, word | word.
  SetTokens(D, {{'W', 10}, {'B', 0}, {'W', 10}, {'B', 2}, {'W', 10}, {'B', 2}, {'W', 10}});
  TRect R;
  D.Draw(F.SC, raJustify, 50, 50, 35, 40, 0, 0, R);
  ASSERT_EQ(D.Lines().size(), 2u);
  // A line of one format is one run; the break where the line was cut is
  // not drawn.
  ASSERT_EQ(F.Canvas.Runs.size(), 2u);
  // Line 1 is 32 mm wide with two breaks: each takes 1.5 mm more.
  const float Left = 32.5f;
  const struct
  {
    char Char;
    float X;
  } Expected[] = {{'x', Left}, {'x', Left + 11.5f}, {' ', Left + 21.5f}, {'x', Left + 25}, {'x', Left}};
  const std::vector<Glyph> G = Glyphs(F.Canvas);
  ASSERT_EQ(G.size(), std::size(Expected));
  for (size_t i = 0; i < G.size(); ++i) {
    EXPECT_EQ(G[i].Char, QLatin1Char(Expected[i].Char)) << i;
    EXPECT_EQ(G[i].X, F.SC.XToDevice(Expected[i].X)) << i;
  }
  // The last word ends at the right edge; the last line stays left.
  EXPECT_NEAR(F.Canvas.Runs[0].Origin.X + F.Canvas.Runs[0].Width, F.SC.XToDevice(Left + 35), 1);
  EXPECT_EQ(F.Canvas.Runs[1].Origin.X, F.SC.XToDevice(Left));
}

TEST(RTFDraw, JustifiedRealTextReachesTheRightEdge)
{
  DrawFixture F;
  TRTFDrawer D;
  D.SetRTF(
    QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\plain\\fs20 Lorem ipsum "
               "dolor-sit amet, {\\f1\\b consectetur} adipiscing elit, sed do eiusmod tempor incididunt "
               "ut labore.\\par Second paragraph with a few more words in it.}"));
  TRect R;
  const float CX = 60, W = 42;
  D.Draw(F.SC, raJustify, CX, 60, W, 100, 0, 0, R);
  ASSERT_GE(D.Lines().size(), 4u);
  // The runs of a line go from left to right; each line starts again at
  // the left edge.
  std::vector<std::pair<size_t, size_t>> Lines;
  for (size_t i = 0; i < F.Canvas.Runs.size(); ++i) {
    if (i == 0 || F.Canvas.Runs[i].Origin.X <= F.Canvas.Runs[i - 1].Origin.X)
      Lines.push_back({i, i});
    Lines.back().second = i;
  }
  ASSERT_EQ(Lines.size(), D.Lines().size());
  int Spread = 0, Left = 0;
  for (size_t l = 0; l < Lines.size(); ++l) {
    const auto& FirstRun = F.Canvas.Runs.at(Lines[l].first);
    const auto& LastRun = F.Canvas.Runs.at(Lines[l].second);
    EXPECT_EQ(FirstRun.Origin.X, F.SC.XToDevice(CX - W / 2));
    const int End = LastRun.Origin.X + LastRun.Width;
    if (!D.Lines()[l].LastOfParagraph) {
      EXPECT_NEAR(End, F.SC.XToDevice(CX + W / 2), 1) << LastRun.Text.toStdString();
      ++Spread;
    } else {
      EXPECT_LT(End, F.SC.XToDevice(CX + W / 2) - 10);
      ++Left;
    }
  }
  EXPECT_GE(Spread, 2);
  EXPECT_EQ(Left, 2);
  // Every character is drawn once, the blanks within lines included (a
  // line ends at a blank, which is not drawn).
  QStringList Drawn;
  for (const auto& [First, Last] : Lines) {
    Drawn << QString();
    for (size_t i = First; i <= Last; ++i)
      Drawn.back() += F.Canvas.Runs[i].Text;
  }
  EXPECT_EQ(Drawn.join(QLatin1Char(' ')),
            QStringLiteral("Lorem ipsum dolor-sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                           "incididunt ut labore. Second paragraph with a few more words in it."));
}

TEST(RTFDraw, CharactersPlacedByTheMeasuredAdvances)
{
  DrawFixture F;
  TRTFDrawer D;
  D.SetRTF(QByteArray("{\\rtf1\\plain\\fs30 Wolkenkratzer}"));
  TRect R;
  D.Draw(F.SC, raLeft, 50, 50, 80, 20, 0, 0, R);
  ASSERT_EQ(F.Canvas.Runs.size(), 1u);
  const auto& Run = F.Canvas.Runs[0];
  const auto& A = D.Tokens()[0].Advances;
  ASSERT_EQ(Run.Offsets.size(), A.size());
  // Character k starts where characters 0..k-1 end in mm, rounded once.
  for (size_t k = 1; k < A.size(); ++k)
    EXPECT_EQ(Run.Offsets[k], F.SC.XToDevice(A[k - 1]) - F.SC.XToDevice(0)) << k;
}

struct VAlignCase
{
  uint8_t VAlign;
  float Height;
  float Top; // mm
  float Bottom;
  int LinesDrawn;
  int CellLinesDrawn;
};

TEST(RTFDraw, VerticalAlignmentAndLinesThatFit)
{
  // Three lines of 4 mm (12 mm) in a box centred at y = 50.
  const VAlignCase Cases[] = {
    {0, 20, 40, 52, 3, 3},          {1, 20, 44, 56, 3, 3},
    {2, 20, 48, 60, 3, 3},          {2, 10, 45, 55, 2, 2},             // taller than the box: from its top
    {1, 10, 45, 55, 2, 2},          {0, 11.96f, 44.02f, 55.98f, 3, 3}, // within 0.05 mm
    {0, 11.8f, 44.1f, 55.9f, 2, 2}, {0, 2, 49, 51, 1, 0},              // Draw always draws the first line
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "VAlign " << int(C.VAlign) << " height " << C.Height);
    for (bool Cell : {false, true}) {
      if (Cell && C.VAlign != 0)
        continue; // cells are always top-aligned
      DrawFixture F;
      TRTFDrawer D;
      SetTokens(D, {{'W', 5}, {'P', 0}, {'W', 5}, {'P', 0}, {'W', 5}});
      TRect R;
      if (Cell)
        D.DrawInCell(F.SC, R, 50, 50, 30, C.Height, 0);
      else
        D.Draw(F.SC, raLeft, 50, 50, 30, C.Height, 0, C.VAlign, R);
      EXPECT_EQ(R.Top, F.SC.YToDevice(C.Top));
      EXPECT_EQ(R.Bottom, F.SC.YToDevice(C.Bottom));
      EXPECT_EQ(int(F.Canvas.Runs.size()), Cell ? C.CellLinesDrawn : C.LinesDrawn);
    }
  }
}

TEST(RTFDraw, BaselinesOfALineAligned)
{
  DrawFixture F;
  TRTFDrawer D;
  D.SetRTF(QByteArray("{\\rtf1\\plain\\fs20 small {\\fs60 BIG} small}"));
  TRect R;
  D.Draw(F.SC, raLeft, 50, 50, 80, 40, 0, 0, R);
  // "small ", "BIG" and " small": a run for each format.
  ASSERT_EQ(F.Canvas.Runs.size(), 3u);
  EXPECT_EQ(F.Canvas.Runs[1].Text, QStringLiteral("BIG"));
  const int Base0 = F.Canvas.Runs[0].Origin.Y + D.Tokens()[0].DeviceAscent;
  EXPECT_EQ(F.Canvas.Runs[1].Origin.Y + D.Tokens()[2].DeviceAscent, Base0);
  EXPECT_EQ(F.Canvas.Runs[2].Origin.Y + D.Tokens()[4].DeviceAscent, Base0);
  EXPECT_EQ(F.Canvas.Runs[1].Origin.Y, R.Top); // the tallest token starts at the top
}

TEST(RTFDraw, ALoneWordIsCutAtTheRightEdge)
{
  DrawFixture F;
  TRTFDrawer D;
  D.SetRTF(QByteArray("{\\rtf1\\plain\\fs20 Donaudampfschifffahrt}"));
  TRect R;
  D.Draw(F.SC, raLeft, 50, 50, 12, 20, 0, 0, R);
  ASSERT_EQ(F.Canvas.Runs.size(), 1u);
  const auto& Run = F.Canvas.Runs[0];
  const int Right = F.SC.XToDevice(56);
  EXPECT_LE(Run.Origin.X + Run.Width, Right);
  EXPECT_FALSE(Run.Text.isEmpty());
  // One more character would pass the edge.
  const QString Full = D.Tokens()[0].Text;
  ASSERT_LT(Run.Text.size(), Full.size());
  EXPECT_GT(Run.Origin.X + F.Canvas.TextWidth(Full.left(Run.Text.size() + 1)), Right);
}

TEST(RTFDraw, OnlyALoneWordIsCut)
{
  // Words whose characters reach further than the words' widths: alone on
  // a line the word is cut, two words on a line are drawn whole.
  for (int Words : {1, 2}) {
    DrawFixture F;
    TRTFDrawer D;
    D.SetRTF(QByteArray("{\\rtf1\\plain\\fs20 Donaudampfschifffahrt Donaudampfschifffahrt}"));
    auto& T = D.Tokens();
    T.erase(T.begin() + 1); // the words now follow each other without a break
    T.resize(size_t(Words));
    for (auto& Tk : T) {
      Tk.Width = 5;
      for (size_t k = 0; k < Tk.Advances.size(); ++k)
        Tk.Advances[k] = 0.7f * float(k + 1);
    }
    D.Layout(12);
    TRect R;
    D.Draw(F.SC, raLeft, 50, 50, 12, 20, 0, 0, R);
    ASSERT_EQ(F.Canvas.Runs.size(), size_t(Words));
    EXPECT_EQ(F.Canvas.Runs[0].Text.size() < 21, Words == 1) << Words;
  }
}

// What a box leaves out is quoted as the text has it: blanks where the
// text breaks, none where a line ended inside a word (between the runs of
// a word in two fonts, after a hyphen).
TEST(RTFDraw, WhatIsLeftOutIsQuotedAsTheTextHasIt)
{
  const QByteArray Fonts =
    "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset238 Arial;}}\\plain\\f0\\fs20 ";
  const struct
  {
    const char* Name;
    QByteArray Text;
    const char* FirstLine; // the box is as wide as this and one line high
    QString Lost;
  } Cases[] = {
    {"two fonts", "Herr Brz\\f1 \\'eaczyszczykiewicz\\f0  aus}", "Herr Brz",
     QStringLiteral(u"Brzęczyszczykiewicz aus")},
    {"hyphens", "Bio-Vollmilch-Schokolade}", "Bio-", "Vollmilch-Schokolade"},
    {"paragraphs", "eins\\par zwei drei\\par vier}", "eins", "zwei drei vier"},
    // The end of a word cut at the edge joins the rest of the word below.
    {"cut word", "Donaudampf\\f1 \\'easchiff\\f0  fahrt}", "Donau", QStringLiteral(u"dampfęschiff fahrt")},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TRTFDrawer First;
    First.SetRTF(Fonts + C.FirstLine + "}");
    First.Layout(1000);
    ASSERT_EQ(First.Lines().size(), 1u);
    TRTFDrawer D;
    D.SetRTF(Fonts + C.Text);
    const float W = First.Lines()[0].Width + 0.1f, H = First.Lines()[0].Height + 0.01f;
    DrawFixture F;
    TRect R;
    D.Draw(F.SC, raLeft, 50, 50, W, H, 0, 0, R);
    EXPECT_EQ(D.CutText(), C.Lost);
  }
}

TEST(RTFDraw, CellLinesTakeTheirOwnAlignment)
{
  DrawFixture F;
  TRTFDrawer D;
  D.SetRTF(QByteArray("{\\rtf1\\plain\\fs20\\qr right\\par\\qc centre\\par\\pard left}"));
  TRect R;
  D.DrawInCell(F.SC, R, 50, 50, 40, 30, 0);
  ASSERT_EQ(F.Canvas.Runs.size(), 3u);
  EXPECT_NEAR(F.Canvas.Runs[0].Origin.X + F.Canvas.Runs[0].Width, F.SC.XToDevice(70), 1);
  EXPECT_NEAR(F.Canvas.Runs[1].Origin.X + F.Canvas.Runs[1].Width / 2.0, F.SC.XToDevice(50), 1);
  EXPECT_EQ(F.Canvas.Runs[2].Origin.X, F.SC.XToDevice(30));
  // Draw takes the argument's alignment for every line instead.
  DrawFixture G;
  D.Draw(G.SC, raLeft, 50, 50, 40, 30, 0, 0, R);
  for (const auto& Run : G.Canvas.Runs)
    EXPECT_EQ(Run.Origin.X, G.SC.XToDevice(30));
}

TEST(RTFDraw, EmptyCellDrawsNothing)
{
  DrawFixture F;
  TRTFDrawer D;
  D.SetRTF(QByteArray("{\\rtf1 text}"));
  TRect R(1, 2, 3, 4);
  D.DrawInCell(F.SC, R, 50, 50, 0, 30, 0);
  EXPECT_EQ(R, TRect(0, 0, 0, 0));
  D.DrawInCell(F.SC, R, 50, 50, 30, 0, 0);
  EXPECT_EQ(R, TRect(0, 0, 0, 0));
  EXPECT_TRUE(F.Canvas.Runs.empty());
}

TEST(RTFDraw, RotatedAboutTheBoxCentre)
{
  DrawFixture F;
  TRTFDrawer D;
  D.SetRTF(QByteArray("{\\rtf1\\plain\\fs20 one two}"));
  TRect R;
  D.Draw(F.SC, raLeft, 50, 50, 40, 20, 30, 0, R);
  ASSERT_EQ(F.Canvas.Runs.size(), 3u);
  // Unrotated, "one" would start at the box's top-left corner.
  TPoint P;
  TRTFDrawer::RotatePoint(F.SC.XToDevice(30), F.SC.YToDevice(40), F.SC.XToDevice(50), F.SC.YToDevice(50), 30,
                          P);
  EXPECT_EQ(F.Canvas.Runs[0].Origin.X, P.X);
  EXPECT_EQ(F.Canvas.Runs[0].Origin.Y, P.Y);
  EXPECT_EQ(F.Canvas.Runs[0].Escapement, -300); // clockwise
  // The unrotated block.
  EXPECT_EQ(R.Left, F.SC.XToDevice(30));
  EXPECT_EQ(R.Top, F.SC.YToDevice(40));
}

TEST(RTFDraw, RotatedBounds)
{
  struct
  {
    float Height, Angle;
    TRect Expected; // at 10 pixels per mm
  } Cases[] = {
    {30, 0, {400, 350, 600, 470}},
    {30, 90, {530, 400, 650, 600}},
    {30, 180, {400, 530, 600, 650}},
    {6, 0, {400, 470, 600, 550}}, // stops after the first line past the height
  };
  for (const auto& C : Cases) {
    TRTFDrawer D;
    SetTokens(D, {{'W', 5}, {'P', 0}, {'W', 5}, {'P', 0}, {'W', 5}});
    TCustomScaler S;
    S.SetPixelsPerMMX(10);
    S.SetPixelsPerMMY(10);
    TRect R;
    D.GetRotatedBounds(S, R, 50, 50, 20, C.Height, C.Angle);
    EXPECT_EQ(R, C.Expected) << C.Height << " " << C.Angle;
  }
}

} // namespace
} // namespace richtext_rtf_draw_test_cases
