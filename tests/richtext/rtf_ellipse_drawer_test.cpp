#include "richtext/RTFEllipseDrawer.h"

#include "../common/FakeServices.h"
#include "core/ScaleCanvas.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <numbers>

namespace richtext_rtf_ellipse_drawer_test_cases {

namespace {

constexpr double Pi = std::numbers::pi;

// Every character drawn: where its cell's corner lands and how it is turned.
class TextCapture : public platform::RecordingCanvas
{
public:
  using RecordingCanvas::RecordingCanvas;
  struct Run
  {
    int X, Y, Escapement, Height;
    QString Text;
  };
  std::vector<Run> Runs;
  int Polylines = 0;
  int Polygons = 0;

protected:
  void Log(const char* Name, std::initializer_list<int> Args, const QString& Text) override
  {
    RecordingCanvas::Log(Name, Args, Text);
    if (qstrcmp(Name, "ExtTextOut") == 0)
      Runs.push_back({Args.begin()[0], Args.begin()[1], GetFont().Escapement(), GetFont().Height(), Text});
  }
  void LogPoints(const char* Name, std::span<const TPoint> Points, std::span<const int> Counts) override
  {
    RecordingCanvas::LogPoints(Name, Points, Counts);
    if (qstrcmp(Name, "Polyline") == 0)
      ++Polylines;
    if (qstrcmp(Name, "Polygon") == 0 || qstrcmp(Name, "PolyPolygon") == 0)
      ++Polygons;
  }
};

// 10 pixels per mm; a fake clock that does not move unless told; the
// program-wide slow-drawing switch off.
struct EllipseFixture : ::testing::Test
{
  FakeServices Services;
  FakeClock* ClockP = Services.Clock;
  EllipseFixture() { TRTFEllipseDrawer::SetLastScreenDrawTime(0); }
  ~EllipseFixture() override { TRTFEllipseDrawer::SetLastScreenDrawTime(0); }
};

void Scale(TScaleCanvas& SC, float Zoom)
{
  SC.Reset(sdMillimetre);
  SC.SetZoom(Zoom);
}

// Three characters "A", "B", "C" of the given width, ascent 2 mm, letters
// 2 mm above the baseline: 10 pt Arial.
void HandTokens(TRTFEllipseDrawer& D, double Width, int Size = 10)
{
  D.Tokens().clear();
  for (const char* C : {"A", "B", "C"}) {
    TRTFToken T;
    T.Kind = tkWord;
    T.Text = QString::fromLatin1(C);
    T.Width = float(Width);
    T.Height = 3;
    T.Ascent = 2;
    T.Format = TRTFBasicDrawer::DefaultFormat();
    T.Format.FontName = QStringLiteral("Arial");
    T.Format.Size = Size;
    D.Tokens().push_back(T);
  }
  D.CapHeight = 2;
  D.TotalWidth = float(3 * Width);
}

struct TCharCase
{
  int X, Y, Escapement;
};
struct TArcCase
{
  bool Inverted;
  uint8_t Alignment;
  float Kerning;
  float Angle;
  TTextArc Arc; // start and end checked only where StartChecked
  bool StartChecked;
  TCharCase Chars[3];
};

// Radius 12 mm about (50, 50) mm. Normal reading: baseline radius 10, each
// character 30 degrees (width 10 pi / 6); inverted: baseline 12, the width
// 12 pi / 6. The points follow from the baseline point at the character's
// start moved outward (inward) by 2 + (1 - cos 15°) * r / 2 along the
// character's middle radius; escapements are -10 * angle.
const TArcCase ArcCases[] = {
  // Starts at 9 o'clock, reading clockwise.
  {false,
   0,
   1,
   0,
   {100, 120, Pi, 1.5 * Pi, 0.5 * Pi},
   true,
   {{379, 494, 750}, {398, 435, 450}, {444, 392, 150}}},
  // Centred on the top: the middle letter upright (0.1 degree).
  {false,
   1,
   1,
   0,
   {100, 120, 1.25 * Pi, 1.75 * Pi, 0.5 * Pi},
   true,
   {{418, 410, 300}, {474, 382, -1}, {537, 385, -300}}},
  {false,
   2,
   1,
   0,
   {100, 120, 1.5 * Pi, 2 * Pi, 0.5 * Pi},
   true,
   {{506, 379, -150}, {565, 398, -450}, {608, 444, -750}}},
  // Justified is centred.
  {false,
   3,
   1,
   0,
   {100, 120, 1.25 * Pi, 1.75 * Pi, 0.5 * Pi},
   true,
   {{418, 410, 300}, {474, 382, -1}, {537, 385, -300}}},
  // Kerning 2 doubles the sweep and the steps between the characters.
  {false, 1, 2, 0, {100, 120, Pi, 2 * Pi, Pi}, true, {{379, 494, 750}, {444, 392, 150}, {565, 398, -450}}},
  // Turned by 30 degrees: one character on.
  {false,
   1,
   1,
   30,
   {100, 120, 1.4167 * Pi, 1.9167 * Pi, 0.5 * Pi},
   true,
   {{474, 382, -1}, {537, 385, -300}, {590, 418, -600}}},
  // Inverted: along the bottom, left to right, tops toward the centre.
  {true,
   0,
   1,
   0,
   {100, 120, 0.5 * Pi, Pi, 0.5 * Pi},
   true,
   {{401, 494, -750}, {412, 544, -450}, {446, 583, -150}}},
  {true,
   1,
   1,
   0,
   {100, 120, 0.25 * Pi, 0.75 * Pi, 0.5 * Pi},
   true,
   {{426, 566, -300}, {469, 594, -1}, {520, 597, 300}}},
  {true,
   2,
   1,
   0,
   {100, 120, 0, 0.5 * Pi, 0.5 * Pi},
   false,
   {{494, 599, 150}, {544, 588, 450}, {583, 554, 750}}},
  {true,
   3,
   1,
   0,
   {100, 120, 0.25 * Pi, 0.75 * Pi, 0.5 * Pi},
   true,
   {{426, 566, -300}, {469, 594, -1}, {520, 597, 300}}},
  {true, 1, 2, 0, {100, 120, 0, Pi, Pi}, false, {{401, 494, -750}, {446, 583, -150}, {544, 588, 450}}},
};

TEST_F(EllipseFixture, CharactersAndArcFollowTheCircleInBothReadings)
{
  for (const TArcCase& C : ArcCases) {
    SCOPED_TRACE(testing::Message() << "inverted " << C.Inverted << " alignment " << int(C.Alignment)
                                    << " kerning " << C.Kerning << " angle " << C.Angle);
    TextCapture Canvas;
    TScaleCanvas SC(&Canvas);
    Scale(SC, 10);
    TRTFEllipseDrawer D;
    HandTokens(D, (C.Inverted ? 12 : 10) * Pi / 6);
    TTextArc Arc;
    D.Draw(SC, C.Inverted, 50, 50, 12, C.Angle, C.Kerning, C.Alignment, Arc);
    EXPECT_EQ(Arc.InnerRadius, C.Arc.InnerRadius);
    EXPECT_EQ(Arc.OuterRadius, C.Arc.OuterRadius);
    EXPECT_NEAR(Arc.Sweep, C.Arc.Sweep, 1e-5);
    EXPECT_NEAR(Arc.EndAngle - Arc.StartAngle, C.Arc.Sweep, 1e-5);
    EXPECT_GE(Arc.StartAngle, 0);
    if (C.StartChecked) {
      EXPECT_NEAR(Arc.StartAngle, C.Arc.StartAngle, 2e-4);
    }
    ASSERT_EQ(Canvas.Runs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Canvas.Runs[size_t(i)].Text, QString(QChar('A' + i)));
      EXPECT_NEAR(Canvas.Runs[size_t(i)].X, C.Chars[i].X, 1) << i;
      EXPECT_NEAR(Canvas.Runs[size_t(i)].Y, C.Chars[i].Y, 1) << i;
      EXPECT_EQ(Canvas.Runs[size_t(i)].Escapement, C.Chars[i].Escapement) << i;
      // 10 pt at 96 dpi, zoom 10.
      EXPECT_EQ(Canvas.Runs[size_t(i)].Height, -133);
    }
  }
}

TEST_F(EllipseFixture, NoRadiusOrNoTextKeepsTheArcAndDrawsNothing)
{
  const TTextArc Old{7, 8, 1, 2, 1};
  for (int Case = 0; Case < 3; ++Case) {
    TextCapture Canvas;
    TScaleCanvas SC(&Canvas);
    Scale(SC, 10);
    TRTFEllipseDrawer D;
    if (Case != 2)
      HandTokens(D, 5);
    TTextArc Arc = Old;
    D.Draw(SC, Case == 1, 50, 50, Case == 2 ? 12.0f : 0.0f, 0, 1, 1, Arc);
    EXPECT_EQ(Arc, Old);
    EXPECT_TRUE(Canvas.Calls().empty());
  }
}

// Letters taller than the radius (in normal reading the baseline would lie
// at or below the centre) are not drawn, and the drawer tells what it left
// out, blanks made single; inverted they stand on the circle and are drawn.
// A radius of 0 leaves everything out in both readings. The next drawing
// that fits tells nothing.
TEST_F(EllipseFixture, LettersTallerThanTheRadiusAreLeftOutAndTold)
{
  const struct
  {
    bool Inverted;
    float Radius;
    bool Drawn;
    const char* Cut;
  } Cases[] = {
    {false, 12, true, ""},      {false, 2.01f, true, ""},    {false, 2, false, "A B C"},
    {false, 1, false, "A B C"}, {false, -3, false, "A B C"}, {true, 1, true, ""},
    {true, 0, false, "A B C"},
  };
  TRTFEllipseDrawer D;
  HandTokens(D, 1);
  // "A", two blanks, "B", "C": blanks of the text made single.
  TRTFToken Blank = D.Tokens()[0];
  Blank.Kind = tkBreak;
  Blank.Text = QStringLiteral(" ");
  D.Tokens().insert(D.Tokens().begin() + 1, 2, Blank);
  D.Tokens().insert(D.Tokens().begin() + 4, Blank);
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "inverted " << C.Inverted << " radius " << C.Radius);
    TextCapture Canvas(platform::DT_RASPRINTER);
    TScaleCanvas SC(&Canvas);
    Scale(SC, 10);
    TTextArc Arc;
    D.Draw(SC, C.Inverted, 50, 50, C.Radius, 0, 1, 1, Arc);
    // The blanks are drawn as letters are, on paper.
    EXPECT_EQ(Canvas.Runs.size(), C.Drawn ? 6u : 0u);
    EXPECT_EQ(D.CutText(), QString::fromLatin1(C.Cut));
  }
}

TEST_F(EllipseFixture, MergeFieldsAreDroppedAndParagraphsRunOn)
{
  TRTFEllipseDrawer D;
  D.SetRTF(
    QByteArray("{\\rtf1 {\\fonttbl{\\f0 Arial;}}\\f0\\fs20 AB\\par C {\\field{\\*\\fldinst Name}{\\fldrslt "
               "x}}D\\par\\qc E}"));
  QString Text;
  float Width = 0;
  for (const TRTFToken& T : D.Tokens()) {
    EXPECT_LE(T.Kind, tkBreak);
    Text += T.Text;
    Width += T.Width;
  }
  EXPECT_EQ(Text, QStringLiteral("ABC DE"));
  EXPECT_FLOAT_EQ(D.TotalWidth, Width);
  EXPECT_GT(D.CapHeight, 2.0f); // 10 pt capitals are about 2.5 mm
  EXPECT_LT(D.CapHeight, 3.0f);
}

// Zoom 0.5 at 96 dpi: 7 pt come out at 5 pixels.
TEST_F(EllipseFixture, TinyLettersAreBoxesOnScreenAndLettersInPrint)
{
  for (bool Printer : {false, true}) {
    TextCapture Canvas(Printer ? platform::DT_RASPRINTER : platform::DT_RASDISPLAY);
    TScaleCanvas SC(&Canvas);
    Scale(SC, 0.5);
    TRTFEllipseDrawer D;
    HandTokens(D, 10 * Pi / 6, 7);
    D.Tokens()[1].Text = QStringLiteral(" ");
    D.Tokens()[1].Kind = tkBreak;
    TTextArc Arc;
    D.Draw(SC, false, 50, 50, 12, 0, 1, 1, Arc);
    if (Printer) {
      ASSERT_EQ(Canvas.Runs.size(), 3u);
      EXPECT_EQ(Canvas.Runs[0].Height, -5);
      EXPECT_EQ(Canvas.Polylines, 0);
    } else {
      EXPECT_TRUE(Canvas.Runs.empty());
      // "A" and "C" as boxes, the blank as nothing.
      ASSERT_EQ(Canvas.Polylines, 2);
      const auto Calls = Canvas.CallsNamed(QStringLiteral("Polyline"));
      // A from 225° to 255° on the 10 mm baseline at 0.5 px/mm: (25-3.5, 25-3.5)
      // to (25-1.3, 25-4.8); then 70 % of the ascent outward.
      const std::vector<int> Box = Calls[0].Args;
      ASSERT_EQ(Box.size(), 10u);
      EXPECT_EQ(Box[0], 21);
      EXPECT_EQ(Box[1], 21);
      EXPECT_EQ(Box[8], Box[0]);
      EXPECT_EQ(Box[9], Box[1]);
    }
  }
}

TEST_F(EllipseFixture, OneSlowScreenDrawingSwitchesTheScreenToOutlines)
{
  ClockP->AutoAdvance = 150;
  TRTFEllipseDrawer D;
  HandTokens(D, 10 * Pi / 6);
  auto DrawOn = [&](int Technology) {
    auto C = std::make_unique<TextCapture>(Technology);
    TScaleCanvas SC(C.get());
    Scale(SC, 10);
    TTextArc Arc;
    D.Draw(SC, false, 50, 50, 12, 0, 1, 1, Arc);
    return C;
  };
  EXPECT_EQ(DrawOn(platform::DT_RASDISPLAY)->Runs.size(), 3u);
  EXPECT_EQ(TRTFEllipseDrawer::LastScreenDrawTime(), 150);
  auto Screen = DrawOn(platform::DT_RASDISPLAY);
  EXPECT_TRUE(Screen->Runs.empty());
  EXPECT_EQ(Screen->Polygons, 3);
  auto Print = DrawOn(platform::DT_RASPRINTER);
  EXPECT_EQ(Print->Runs.size(), 3u);
  EXPECT_EQ(Print->Polygons, 0);
}

int Ink(const QImage& I, int X, int Y) { return qGray(I.pixel(X, Y)) < 128; }

QImage DrawText(bool Inverted, uint8_t Alignment, float Zoom, bool Outlines, const QByteArray& Rtf)
{
  TRTFEllipseDrawer::SetLastScreenDrawTime(Outlines ? 1000 : 0);
  // The screen's scale: 96 dpi, fonts and millimetres agree.
  const int Side = int(100 * 96 / 25.4 * Zoom);
  platform::ImageCanvas Canvas(Side, Side);
  Canvas.GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Solid};
  Canvas.FillRect(TRect(0, 0, Canvas.Width(), Canvas.Height()));
  TScaleCanvas SC(&Canvas);
  SC.Reset(sdScreen);
  SC.SetZoom(Zoom);
  TRTFEllipseDrawer D;
  D.SetRTF(Rtf);
  TTextArc Arc;
  Canvas.GetPen() = platform::Pen{clSilver, 1, platform::PenStyle::Solid};
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  SC.Ellipse(10, 10, 90, 90);
  D.Draw(SC, Inverted, 50, 50, 40, 0, 1, Alignment, Arc);
  TRTFEllipseDrawer::SetLastScreenDrawTime(0);
  return Canvas.Snapshot();
}

const QByteArray
  SampleRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl;\\red0\\green0\\blue160;}"
            "\\f0\\fs36 Rund um die {\\b\\cf1 Scheibe}\\f1\\i  gelesen}");

TEST_F(EllipseFixture, FontsAndOutlinesCoverTheSameInk)
{
  for (bool Inverted : {false, true}) {
    const QImage Fonts = DrawText(Inverted, 1, 1.5, false, SampleRtf);
    const QImage Outlines = DrawText(Inverted, 1, 1.5, true, SampleRtf);
    Outlines.save(QUIRA_TEST_OUT "/arc_text_outlines.png");
    // Ink of one that has ink of the other within a pixel: hinting and
    // antialiasing move edges by that much, a misplaced letter by far more.
    auto Near = [](const QImage& I, int X, int Y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (I.rect().contains(X + dx, Y + dy) && Ink(I, X + dx, Y + dy))
            return true;
      return false;
    };
    int A = 0, B = 0, AinB = 0, BinA = 0;
    for (int y = 0; y < Fonts.height(); ++y)
      for (int x = 0; x < Fonts.width(); ++x) {
        if (Ink(Fonts, x, y)) {
          ++A;
          AinB += Near(Outlines, x, y);
        }
        if (Ink(Outlines, x, y)) {
          ++B;
          BinA += Near(Fonts, x, y);
        }
      }
    ASSERT_GT(A, 1000);
    EXPECT_GE(AinB, 0.9 * A) << "inverted " << Inverted;
    EXPECT_GE(BinA, 0.9 * B) << "inverted " << Inverted;
    EXPECT_NEAR(A, B, 0.15 * A);
  }
}

TEST_F(EllipseFixture, PicturesForTheEye)
{
  // Both readings, three alignments at zoom 1.5; at zoom 0.75 fonts and
  // outlines one above the other.
  QImage Sheet(3 * 567 + 284, 2 * 567, QImage::Format_RGB32);
  Sheet.fill(Qt::white);
  QPainter P(&Sheet);
  for (int Inv = 0; Inv < 2; ++Inv) {
    for (int Al = 0; Al < 3; ++Al)
      P.drawImage(Al * 567, Inv * 567, DrawText(Inv, uint8_t(Al), 1.5, false, SampleRtf));
    P.drawImage(1701, Inv * 567, DrawText(Inv, 1, 0.75, false, SampleRtf));
    P.drawImage(1701, Inv * 567 + 284, DrawText(Inv, 1, 0.75, true, SampleRtf));
  }
  P.end();
  EXPECT_TRUE(Sheet.save(QUIRA_TEST_OUT "/arc_text_sheet.png"));
}

} // namespace
} // namespace richtext_rtf_ellipse_drawer_test_cases
