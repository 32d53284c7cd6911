// Curves added to an open path start or continue figures the way a device
// context's path does: a ring of two circles filled with alternate filling
// keeps its hole, and nothing joins the figures with lines.
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

namespace platform_canvas_path_figures_test_cases {

using namespace platform;

namespace {

void Circle(Canvas& C, int CX, int CY, int R)
{
  const int K = R * 552 / 1000;
  const TPoint P[] = {{CX - R, CY},     {CX - R, CY - K}, {CX - K, CY - R}, {CX, CY - R},
                      {CX + K, CY - R}, {CX + R, CY - K}, {CX + R, CY},     {CX + R, CY + K},
                      {CX + K, CY + R}, {CX, CY + R},     {CX - K, CY + R}, {CX - R, CY + K},
                      {CX - R, CY}};
  C.PolyBezier(P);
}

} // namespace

TEST(CanvasPathFigures, BezierFiguresAreNotJoined)
{
  ImageCanvas C(200, 180);
  C.GetBrush().Color = clBlue;
  C.GetPen().Style = PenStyle::Clear;
  C.BeginPath();
  Circle(C, 50, 50, 40);
  Circle(C, 50, 50, 15);
  Circle(C, 150, 130, 40);
  Circle(C, 150, 130, 15);
  C.EndPath();
  C.FillPath();
  EXPECT_EQ(C.GetPixel(50, 50), clWhite); // holes stay empty
  EXPECT_EQ(C.GetPixel(150, 130), clWhite);
  EXPECT_EQ(C.GetPixel(50, 20), clBlue);
  // Lines joining the figures would cut wedges out of the rings and fill
  // the space between them.
  EXPECT_EQ(C.GetPixel(33, 60), clBlue);
  EXPECT_EQ(C.GetPixel(167, 120), clBlue);
  EXPECT_EQ(C.GetPixel(100, 90), clWhite);
}
} // namespace platform_canvas_path_figures_test_cases
