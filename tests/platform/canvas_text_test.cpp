// Font service metrics and the placement of text on the bitmap canvas.
#include "CanvasTestUtil.h"

#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"
#include "platform/FontService.h"

#include <gtest/gtest.h>

namespace platform_canvas_text_test_cases {

using namespace platform;
using canvastest::InkBox;

namespace {

FontData Face(const QString& Name, int Height, int Style = 0)
{
  FontData F;
  F.Name = Name;
  F.Height = Height;
  F.Style = Style;
  return F;
}

TEST(FontServiceTest, CommonFacesResolveToMetricCompatibleFamilies)
{
  struct Case
  {
    const char* Face;
    const char* Family;
  } Cases[] = {
    {"Arial", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "Liberation Sans"},
    {"No Such Face 123", "Liberation Sans"},
    {"DejaVu Serif", "DejaVu Serif"},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(FontService::Instance().ResolveFamily(C.Face), QString(C.Family)) << C.Face;
}

// At an em of 2048 pixels the advances are the font's design units, which
// the metric-compatible faces share with the faces they stand in for.
TEST(FontServiceTest, AdvancesAreDesignWidthsWithoutKerning)
{
  FontService& Fs = FontService::Instance();
  const std::vector<int> A = Fs.Advances(Face("Arial", -2048), "AViW ");
  EXPECT_EQ(A, (std::vector<int>{1366, 1366, 455, 1933, 569}));
  // no kerning: the pair measures as its parts
  EXPECT_EQ(Fs.TextWidth(Face("Arial", -2048), "AV"), 2 * 1366);
  const std::vector<int> M = Fs.Advances(Face("Courier New", -2048), "iW.");
  EXPECT_EQ(M, (std::vector<int>{1229, 1229, 1229}));
  // rounded per character: 455 * 11 / 2048 = 2.44 -> 2, ten times
  EXPECT_EQ(Fs.TextWidth(Face("Arial", -11), "iiiiiiiiii"), 20);
}

TEST(FontServiceTest, MetricsFollowTheWindowsAscentAndDescent)
{
  FontService& Fs = FontService::Instance();
  // usWinAscent 1854, usWinDescent 434 on 2048 units per em
  TextMetric M = Fs.Metrics(Face("Arial", -100));
  EXPECT_EQ(M.EmHeight, 100);
  EXPECT_EQ(M.Ascent, 91);  // 90.53
  EXPECT_EQ(M.Descent, 21); // 21.19
  EXPECT_EQ(M.Height, 112);
  EXPECT_EQ(M.InternalLeading, 12);
  EXPECT_EQ(M.AveCharWidth, 44); // xAvgCharWidth 904
  // a positive height is the cell: 112 pixels is again an em of 100
  EXPECT_EQ(Fs.EmPixels(Face("Arial", 112)), 100);
  EXPECT_EQ(Fs.Metrics(Face("Arial", 112)).Height, 112);
  // Bold has its own file and widths
  EXPECT_GT(Fs.TextWidth(Face("Arial", -100, fsBold), "mmm"), Fs.TextWidth(Face("Arial", -100), "mmm"));
}

TEST(FontServiceTest, SizeAndHeightConvertAtTheFontResolution)
{
  Font F;
  F.SetPixelsPerInch(96);
  F.SetSize(12);
  EXPECT_EQ(F.Height(), -16);
  EXPECT_EQ(F.Size(), 12);
  int Changes = 0;
  F.OnChange = [&] { ++Changes; };
  F.SetHeight(-16);
  EXPECT_EQ(Changes, 0);
  F.SetStyle(fsBold);
  EXPECT_EQ(Changes, 1);
  Font G;
  G.OnChange = [&] { ++Changes; };
  G.Assign(F);
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(G, F);
}

class TextPlacement : public ::testing::Test
{
protected:
  ImageCanvas C{200, 200};
  void SetUp() override
  {
    C.SetTextAntialiasing(false);
    C.GetFont().SetName("Arial");
    C.GetFont().SetHeight(-40);
  }
};

TEST_F(TextPlacement, TopLeftOfTheCellIsTheReference)
{
  const TextMetric M = C.GetTextMetrics();
  C.TextOut(50, 60, "H");
  const QRect Ink = InkBox(C.Image());
  // "H" stands on the baseline, its cap height below the internal leading
  EXPECT_EQ(Ink.bottom(), 60 + M.Ascent - 1);
  EXPECT_GE(Ink.top(), 60 + M.InternalLeading);
  EXPECT_GE(Ink.left(), 50);
  EXPECT_LT(Ink.right(), 50 + C.TextWidth("H"));
}

TEST_F(TextPlacement, AlignmentFlagsMoveTheReference)
{
  const int W = C.TextWidth("HH");
  struct Case
  {
    int Align;
    int MaxRight; // ink right edge bound
    int Bottom;   // ink bottom row
  } Cases[] = {
    {TA_RIGHT | TA_BASELINE, 100, 99},
    {TA_CENTER | TA_BASELINE, 100 + W / 2, 99},
    {TA_LEFT | TA_BOTTOM, 100 + W, 100 - C.GetTextMetrics().Descent - 1},
  };
  for (const Case& Cs : Cases) {
    C.SetSize(200, 200);
    C.SetTextAlign(Cs.Align);
    C.TextOut(100, 100, "HH");
    const QRect Ink = InkBox(C.Image());
    EXPECT_LT(Ink.right(), Cs.MaxRight) << Cs.Align;
    EXPECT_GE(Ink.right(), Cs.MaxRight - 6) << Cs.Align;
    EXPECT_EQ(Ink.bottom(), Cs.Bottom) << Cs.Align;
  }
}

TEST_F(TextPlacement, UpdateCpAdvancesThePenPosition)
{
  C.SetTextAlign(TA_UPDATECP);
  C.MoveTo(10, 10);
  C.TextOut(0, 0, "Hi");
  EXPECT_EQ(C.PenPos(), TPoint(10 + C.TextWidth("Hi"), 10));
}

TEST_F(TextPlacement, EscapementTurnsCounterClockwiseAboutTheReference)
{
  C.GetFont().SetEscapement(900);
  C.TextOut(100, 150, "HHHH");
  const QRect Ink = InkBox(C.Image());
  const TextMetric M = C.GetTextMetrics();
  // the text runs upwards from the reference, the cell's top to the left
  EXPECT_LE(Ink.bottom(), 150);
  EXPECT_GE(Ink.top(), 150 - C.TextWidth("HHHH") - 1);
  EXPECT_GE(Ink.left(), 100);
  EXPECT_LE(Ink.right(), 100 + M.Ascent);
}

TEST_F(TextPlacement, ExplicitAdvancesPlaceEveryCharacter)
{
  const int Dx[3] = {30, 30, 30};
  C.ExtTextOut(10, 10, 0, nullptr, "iii", Dx);
  const QRect Ink = InkBox(C.Image());
  EXPECT_GE(Ink.right(), 70);
  EXPECT_LT(Ink.right(), 80);
  // clipped to a rectangle
  C.SetSize(200, 200);
  const TRect Clip(0, 0, 45, 200);
  C.ExtTextOut(10, 10, ETO_CLIPPED, &Clip, "iii", Dx);
  EXPECT_LT(InkBox(C.Image()).right(), 45);
}

TEST_F(TextPlacement, JustificationWidensTheSpaces)
{
  C.SetTextAlign(TA_UPDATECP);
  C.MoveTo(0, 0);
  C.SetTextJustification(10, 2);
  C.TextOut(0, 0, "a b c");
  EXPECT_EQ(C.PenPos().X, C.TextWidth("a b c") + 10);
  C.SetTextJustification(0, 0);
  C.MoveTo(0, 0);
  C.TextOut(0, 0, "a b c");
  EXPECT_EQ(C.PenPos().X, C.TextWidth("a b c"));
}

// A non-breaking hyphen is drawn as a hyphen in every face, whether the
// face has it (DejaVu Sans; Arial as Liberation Sans 1), has only the plain
// hyphen U+2010 (Arial as Liberation Sans 2) or neither (Nimbus Sans, "-"),
// never as the face's missing-glyph box, and is measured as drawn; a
// non-breaking space draws as a space.
TEST_F(TextPlacement, NonBreakingHyphensAndSpacesDrawAsHyphensAndSpacesInEveryFace)
{
  const QChar Hyphens[] = {QChar(0x2011), QChar(0x2010), QChar(u'-')};
  for (const char* Name : {"Arial", "DejaVu Sans", "Nimbus Sans", "Courier New"}) {
    SCOPED_TRACE(Name);
    C.GetFont().SetName(Name);
    C.SetSize(200, 200);
    C.TextOut(50, 50, QString(QChar(0x2011)));
    const QRect Bar = InkBox(C.Image());
    const TextMetric M = C.GetTextMetrics();
    // A level bar between the baseline and the x-height, not a box.
    ASSERT_FALSE(Bar.isEmpty());
    EXPECT_GT(Bar.width(), 2 * Bar.height());
    EXPECT_LT(Bar.height(), M.EmHeight / 8);
    EXPECT_LT(Bar.bottom(), 50 + M.Ascent - M.EmHeight / 8);
    EXPECT_GT(Bar.top(), 50 + M.Ascent - M.EmHeight / 2);
    // As wide as a hyphen the face draws.
    int SameWidth = 0;
    for (QChar H : Hyphens)
      SameWidth += C.TextWidth(QString(H)) == C.TextWidth(QString(QChar(0x2011)));
    EXPECT_GT(SameWidth, 1);
    // "a b" and "a\u00a0b" alike, pixel for pixel.
    C.SetSize(200, 200);
    C.TextOut(50, 50, "a b");
    const QImage Space = C.Image().copy();
    C.SetSize(200, 200);
    C.TextOut(50, 50, QStringLiteral(u"a\u00a0b"));
    EXPECT_EQ(C.Image(), Space);
  }
}

TEST(RecordingCanvasTest, LogsCallsWithIntegerArgumentsAndChangedObjects)
{
  RecordingCanvas R;
  R.Ellipse(0, 0, 11, 11);
  R.GetPen().Width = 3;
  const TPoint P[3] = {{1, 2}, {3, 4}, {5, 6}};
  R.Polyline(P);
  R.TextOut(7, 8, "ab");
  const int Counts[2] = {3, 0};
  R.PolyPolygon(P, Counts);
  EXPECT_EQ(R.Lines(), QStringList({
                         "Pen(0,1,0)",
                         "Brush(16777215,0)",
                         "Font(-11,0,0,\"Arial\")",
                         "Ellipse(0,0,11,11)",
                         "Pen(0,3,0)",
                         "Polyline(1,2,3,4,5,6)",
                         "TextOut(7,8,\"ab\")",
                         "PolyPolygon(2,3,0,1,2,3,4,5,6)",
                       }));
  // the recorder measures text like the real canvases
  ImageCanvas I(10, 10);
  EXPECT_EQ(R.TextExtent("Hello"), I.TextExtent("Hello"));
  EXPECT_EQ(R.CallsNamed("TextOut").size(), 1u);
}

} // namespace
} // namespace platform_canvas_text_test_cases
