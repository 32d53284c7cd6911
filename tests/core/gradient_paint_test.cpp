// The band painters: band counts on the recording canvas, and where colour 0
// and the last colour land on rendered pixels.
#include "core/Exception.h"
#include "core/GradientGeometry.h"
#include "core/GradientPainters.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

namespace core_gradient_paint_test_cases {

namespace {

// These are the palette's two end colours; the pixel checks accept a rendered colour within 4 of
// them on every channel.
constexpr TColor First = clRed;
constexpr TColor Last = clBlue;

// Each band a painter draws is logged as one named call on the recording canvas, so counting
// "Polygon" or "Ellipse" calls counts the bands.
int Count(const platform::RecordingCanvas& C, const char* Name)
{
  return static_cast<int>(C.CallsNamed(QString::fromLatin1(Name)).size());
}

// Reads a rendered pixel back as a TColor so that Diff can compare it with the palette colours.
TColor Pixel(const QImage& Img, int X, int Y) { return FromQRgb(Img.pixel(X, Y)); }

// Distance of two colours, the largest channel difference.
int Diff(TColor A, TColor B)
{
  // For example, channels (255, 0, 0) and (251, 0, 3) give max(4, 0, 3) = 4, which still passes
  // the tests' limit of 4.
  return std::max({std::abs(GetRValue(A) - GetRValue(B)), std::abs(GetGValue(A) - GetGValue(B)),
                   std::abs(GetBValue(A) - GetBValue(B))});
}

} // namespace

TEST(GradientPainters, BandCounts)
{
  TGradientpalette pal(First, Last);
  // The margin is set here so that the final checks can show that all four painters leave it
  // unchanged.
  pal.SetMargin(0.1);
  {
    platform::RecordingCanvas c;
    PaintLinearGradient(c, TRect(0, 0, 100, 50), pal, 2, 0, 0);
    // 102 / 2 = 51, so there is one polygon per 2-pixel step.
    EXPECT_EQ(Count(c, "Polygon"), 51); // box 102 wide, step 2
  }
  {
    platform::RecordingCanvas c;
    PaintRadialGradient(c, TRect(0, 0, 100, 100), pal, 2, 0, 0, 0);
    // The radius of 70 at step 2 gives 70 / 2 = 35 rings.
    EXPECT_EQ(Count(c, "Ellipse"), 35); // r 70
    // The outermost circle: centre (50, 50), R = 72.
    EXPECT_EQ(c.CallsNamed("Ellipse")[0].Args, std::vector<int>({-22, -22, 122, 122}));
  }
  {
    platform::RecordingCanvas c;
    PaintConeGradient(c, TRect(0, 0, 100, 100), pal, 0, 0, 0);
    // 91 colours at two triangles each give 182 polygons.
    EXPECT_EQ(Count(c, "Polygon"), 2 * 91); // v 90, two triangles a colour
  }
  {
    platform::RecordingCanvas c;
    PaintSquareGradient(c, TRect(0, 0, 100, 100), pal, 2, 0, 0, 0, 0);
    // 51 / 2 = 25 in integer division.
    EXPECT_EQ(Count(c, "Polygon"), 25); // r 51
  }
  // The palette is left as it was found.
  EXPECT_EQ(pal.ColorCount(), 256);
  // The checks above ran with colour count 256 and margin 0.1, and both values must still hold
  // after all four painters.
  EXPECT_DOUBLE_EQ(pal.Margin(), 0.1);
}

TEST(GradientPainters, NothingForEmptyPalettesOrTinyBoxes)
{
  TGradientpalette pal(First, Last);
  // With no colour table, each painter must return without drawing anything.
  pal.SetColorCount(0);
  platform::RecordingCanvas c;
  PaintConeGradient(c, TRect(0, 0, 100, 100), pal, 0, 0, 0);
  PaintRadialGradient(c, TRect(0, 0, 100, 100), pal, 2, 0, 0, 0);
  PaintLinearGradient(c, TRect(0, 0, 100, 100), pal, 2, 0, 0);
  EXPECT_EQ(Count(c, "Polygon") + Count(c, "Ellipse"), 0);
  // Restoring 256 colours means that only the 1-by-1 box can explain why no ellipse is drawn.
  pal.SetColorCount(256);
  PaintRadialGradient(c, TRect(0, 0, 1, 1), pal, 2, 0, 0, 0);
  EXPECT_EQ(Count(c, "Ellipse"), 0);
}

TEST(GradientPainters, PenIsClearWhileDrawing)
{
  TGradientpalette pal(First, Last);
  platform::RecordingCanvas c;
  PaintLinearGradient(c, TRect(0, 0, 20, 20), pal, 2, 0, 0);
  const auto pens = c.CallsNamed("Pen");
  ASSERT_FALSE(pens.empty());
  // Index 2 of a recorded Pen call holds the pen style. The first pen set must be Clear, and the
  // last one must be Solid again.
  EXPECT_EQ(pens[0].Args[2], static_cast<int>(platform::PenStyle::Clear));
  EXPECT_EQ(c.GetPen().Style, platform::PenStyle::Solid); // set back at the end
}

TEST(GradientPainters, ColoursLandWhereExpected)
{
  // Each case names one pixel that must show the first colour and one that must show the last.
  const int W = 200, H = 100;
  struct Case
  {
    const char* Name;
    std::function<void(platform::Canvas&, TGradientpalette&)> Paint;
    QPoint FirstAt, LastAt;
  } cases[] = {
    {"linear 0",
     [&](auto& c, auto& p) { PaintLinearGradient(c, TRect(0, 0, W, H), p, 1, 0, 0); },
     {1, 50},
     {198, 50}},
    {"linear 90",
     [&](auto& c, auto& p) { PaintLinearGradient(c, TRect(0, 0, W, H), p, 1, 0, 90); },
     {100, 1},
     {100, 98}},
    {"linear 180",
     [&](auto& c, auto& p) { PaintLinearGradient(c, TRect(0, 0, W, H), p, 1, 0, 180); },
     {198, 50},
     {1, 50}},
    {"radial",
     [&](auto& c, auto& p) { PaintRadialGradient(c, TRect(0, 0, W, H), p, 1, 0, 0, 0); },
     {0, 0},
     {100, 50}},
    {"cone",
     [&](auto& c, auto& p) { PaintConeGradient(c, TRect(0, 0, W, H), p, 0, 0, 0); },
     {190, 50},
     {10, 50}},
    {"cone 90",
     [&](auto& c, auto& p) { PaintConeGradient(c, TRect(0, 0, W, H), p, 90, 0, 0); },
     {100, 95},
     {100, 5}},
    {"square",
     [&](auto& c, auto& p) { PaintSquareGradient(c, TRect(0, 0, W, H), p, 1, 0, 0, 0, 0); },
     {0, 0},
     {100, 50}},
  };
  // A fresh palette and a fresh canvas for each case keep one case from affecting the next.
  for (const Case& c : cases) {
    TGradientpalette pal(First, Last);
    platform::ImageCanvas canvas(W, H);
    c.Paint(canvas, pal);
    const QImage img = canvas.Snapshot();
    EXPECT_LE(Diff(Pixel(img, c.FirstAt.x(), c.FirstAt.y()), First), 4) << c.Name;
    EXPECT_LE(Diff(Pixel(img, c.LastAt.x(), c.LastAt.y()), Last), 4) << c.Name;
  }
}

TEST(GradientPainters, CentreFollowsTheOffsetOnBoxesThatAreNotSquare)
{
  // A quarter of the height below the middle of a wide box: (100, 75). The
  // vertical offset is a fraction of the height, as the preview sets it.
  const int W = 200, H = 100;
  // gtKegel is drawn by the cone painter. The vertical offset of 0.25 of the height 100 moves the
  // centre from row 50 to row 75.
  for (int typ : {gtRadial, gtRect, gtKegel}) {
    TGradientpalette pal(First, Last);
    platform::ImageCanvas c(W, H);
    if (typ == gtRadial)
      PaintRadialGradient(c, TRect(0, 0, W, H), pal, 1, 0, 0, 0.25);
    else if (typ == gtRect)
      PaintSquareGradient(c, TRect(0, 0, W, H), pal, 1, 0, 0, 0, 0.25);
    else
      PaintConeGradient(c, TRect(0, 0, W, H), pal, 0, 0, 0.25);
    const QImage img = c.Snapshot();
    if (typ == gtKegel) {
      // Next to the apex: the start direction right of it, the end left.
      EXPECT_LE(Diff(Pixel(img, 110, 75), First), 4);
      EXPECT_LE(Diff(Pixel(img, 90, 75), Last), 4);
    } else {
      // The last colour must sit at the moved centre (100, 75). The unmoved middle (100, 50) must
      // differ from it by more than 4, which proves that the centre really moved.
      EXPECT_LE(Diff(Pixel(img, 100, 75), Last), 4) << typ;
      EXPECT_GT(Diff(Pixel(img, 100, 50), Last), 4) << typ;
    }
  }
}

TEST(GradientPainters, OffsetInsideTheTargetRect)
{
  // Painting into a rectangle that does not start at (0, 0).
  TGradientpalette pal(First, Last);
  platform::ImageCanvas c(300, 200);
  // The centre of this rectangle is (150, 100), so the result only passes if the painter adds the
  // rectangle's origin.
  PaintRadialGradient(c, TRect(100, 50, 200, 150), pal, 1, 0, 0, 0);
  EXPECT_LE(Diff(Pixel(c.Image(), 150, 100), Last), 4);
}

TEST(GradientGeometry, Helpers)
{
  // 0 + 10 * 0.25 = 2.5, which rounds to 2; 10 * 0.36 = 3.6, which rounds to 4.
  EXPECT_EQ(InterpolateInt(0, 10, 0.25), 2); // 2.5 rounds to even
  EXPECT_EQ(InterpolateInt(0, 10, 0.36), 4);
  EXPECT_EQ(EnsureRangeInt(5, 10, 0), 5);
  // The bounds are passed high first, and -5 is still clamped up to 0.
  EXPECT_EQ(EnsureRangeInt(-5, 10, 0), 0);
  EXPECT_EQ(EnsureRangeFloat(1, -1, 3), 1);
  EXPECT_EQ(RotateIntPoint(TPoint(10, 0), TPoint(0, 0), 90), TPoint(0, 10)); // clockwise on the page
  // The offset (10, 0) from the centre (5, 5) turns through -90 degrees to (0, -10), which gives
  // (5, -5).
  EXPECT_EQ(RotateIntPoint(TPoint(15, 5), TPoint(5, 5), -90), TPoint(5, -5));
  EXPECT_EQ(RotateIntPoint(TPoint(15, 5), TPoint(5, 5), 0), TPoint(15, 5));

  TPointArray four(4);
  EXPECT_NO_THROW(RectToArray(TRect(1, 2, 3, 4), four));
  // The corners run top-left, top-right, bottom-right, bottom-left.
  EXPECT_EQ(four, TPointArray({{1, 2}, {3, 2}, {3, 4}, {1, 4}}));
  TPointArray five(5);
  RectToArray(TRect(1, 2, 3, 4), five);
  // A fifth slot repeats the first corner, which closes the outline.
  EXPECT_EQ(five[4], TPoint(1, 2));
  TPointArray three(3);
  try {
    // A three-point array must throw the library Exception with this exact message.
    RectToArray(TRect(1, 2, 3, 4), three);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "RectToArray mit weniger als 5 Pkt");
  }
  OffsetPoints(four, 10, -1);
  // Each point is shifted by (10, -1), so (1, 2) becomes (11, 1).
  EXPECT_EQ(four[0], TPoint(11, 1));
}
} // namespace core_gradient_paint_test_cases
