// Pixel rules of the bitmap canvas: which pixels lines, shapes, fills,
// clips and text touch.
#include "CanvasTestUtil.h"

#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

namespace platform_canvas_rules_test_cases {

using namespace platform;
using canvastest::CountColour;
using canvastest::InkBox;
using canvastest::PixelAt;

namespace {

// Each test gets a new 40 x 30 bitmap canvas. Tests call SetSize between cases and then expect
// only the new drawing, so they rely on SetSize to clear the bitmap to white; a clip that is
// already selected stays in force across it.
class CanvasRules : public ::testing::Test
{
protected:
  ImageCanvas C{40, 30};
  QImage Shot() { return C.Snapshot(); }
};

TEST_F(CanvasRules, LinesStopShortOfTheirLastPixel)
{
  C.MoveTo(2, 3);
  C.LineTo(10, 3);
  // From (2, 3) to (10, 3) inks x = 2 to 9, eight pixels, while the pen position still moves to
  // the end point.
  EXPECT_EQ(InkBox(Shot()), QRect(QPoint(2, 3), QPoint(9, 3)));
  EXPECT_EQ(C.PenPos(), TPoint(10, 3));

  C.SetSize(40, 30);
  const TPoint P[3] = {{2, 2}, {12, 2}, {12, 9}};
  C.Polyline(P);
  QImage Img = Shot();
  // The corner (12, 2) is inked as the first pixel of the second segment, while the polyline's
  // last point (12, 9) is left out, so the box ends at y = 8.
  EXPECT_EQ(InkBox(Img), QRect(QPoint(2, 2), QPoint(12, 8)));
  EXPECT_EQ(PixelAt(Img, 12, 2), clBlack); // the corner is drawn
}

// Ends further apart than an int holds (figures thrown far off the page)
// still give the line through the bitmap (the sanitizer build also sees
// that no difference overflows).
TEST_F(CanvasRules, LinesBetweenFarOffPointsCrossTheBitmap)
{
  // Both ends lie 2^30 from the origin, so each coordinate differs by 2^31, one more than an int
  // holds; the line y = x passes through (10, 10) and (25, 25) but not (10, 20).
  const TPoint P[2] = {{-1073741824, -1073741824}, {1073741824, 1073741824}};
  C.Polyline(P);
  QImage Img = Shot();
  EXPECT_EQ(PixelAt(Img, 10, 10), clBlack);
  EXPECT_EQ(PixelAt(Img, 25, 25), clBlack);
  EXPECT_EQ(PixelAt(Img, 10, 20), clWhite);
}

TEST_F(CanvasRules, LinesLeaveOutTheirEndWhicheverWayTheyRun)
{
  struct Case
  {
    TPoint From, To;
    TPoint Drawn, Missing; // the first pixel and the left-out end
    int Pixels;
  };
  // Right, left, down, up, a diagonal, a one-pixel step and a zero-length line. For (8, 4) to (1,
  // 1), x is the longer axis (7 against 3), so one pixel is drawn for each x from 8 down to 2:
  // seven pixels.
  const Case Cases[] = {
    {{1, 6}, {8, 6}, {1, 6}, {8, 6}, 7}, {{8, 6}, {1, 6}, {8, 6}, {1, 6}, 7},
    {{6, 1}, {6, 8}, {6, 1}, {6, 8}, 7}, {{6, 8}, {6, 1}, {6, 8}, {6, 1}, 7},
    {{8, 4}, {1, 1}, {8, 4}, {1, 1}, 7}, {{3, 3}, {4, 3}, {3, 3}, {4, 3}, 1},
    {{3, 3}, {3, 3}, {3, 3}, {3, 3}, 0},
  };
  for (const Case& K : Cases) {
    C.SetSize(12, 12);
    C.MoveTo(K.From.X, K.From.Y);
    C.LineTo(K.To.X, K.To.Y);
    const QImage Img = Shot();
    SCOPED_TRACE(testing::Message() << K.From.X << "," << K.From.Y << " -> " << K.To.X << "," << K.To.Y);
    EXPECT_EQ(CountColour(Img, clBlack), K.Pixels);
    // The zero-length line draws nothing, so its only check is that the shared From and To pixel
    // stays white.
    if (K.Pixels > 0) {
      EXPECT_EQ(PixelAt(Img, K.Drawn.X, K.Drawn.Y), clBlack);
    }
    EXPECT_EQ(PixelAt(Img, K.Missing.X, K.Missing.Y), clWhite);
  }
}

TEST_F(CanvasRules, PenWidthZeroAndOneAreOnePixel)
{
  for (int W : {0, 1}) {
    C.SetSize(40, 30);
    C.GetPen().Width = W;
    C.MoveTo(0, 5);
    C.LineTo(30, 5);
    EXPECT_EQ(InkBox(Shot()).height(), 1) << W;
  }
  C.SetSize(40, 30);
  C.GetPen().Width = 5;
  C.MoveTo(5, 10);
  C.LineTo(30, 10);
  // A width of 5 covers five rows, against one row for widths 0 and 1.
  EXPECT_EQ(InkBox(Shot()).height(), 5);
}

TEST_F(CanvasRules, DashesOnlyOnThinPens)
{
  C.GetPen().Style = PenStyle::Dash;
  C.MoveTo(0, 5);
  C.LineTo(40, 5);
  QImage Img = Shot();
  int Ink = 0;
  for (int X = 0; X < 40; ++X)
    Ink += PixelAt(Img, X, 5) == clBlack;
  EXPECT_EQ(Ink, 18 + 16); // 18 on, 6 off, then the next dash up to x = 39 (the end pixel stays off)

  C.SetSize(40, 30);
  C.GetPen().Width = 3;
  C.MoveTo(2, 10);
  C.LineTo(38, 10);
  Img = Shot();
  // With width 3 the dash style is expected to be ignored: every pixel from x = 3 to 36 on row 10
  // is inked; the ends are left unchecked.
  for (int X = 3; X < 37; ++X)
    EXPECT_EQ(PixelAt(Img, X, 10), clBlack) << X;
}

TEST_F(CanvasRules, RectangleExcludesRightAndBottom)
{
  C.GetBrush().Color = clRed;
  C.Rectangle(2, 3, 12, 9);
  QImage Img = Shot();
  EXPECT_EQ(InkBox(Img), QRect(QPoint(2, 3), QPoint(11, 8)));
  EXPECT_EQ(PixelAt(Img, 2, 3), clBlack);
  EXPECT_EQ(PixelAt(Img, 11, 8), clBlack);
  EXPECT_EQ(PixelAt(Img, 5, 5), clRed);
  // The outline covers x = 2 to 11 and y = 3 to 8, so the red inside is x = 3 to 10 and y = 4 to
  // 7: 8 x 4 pixels.
  EXPECT_EQ(CountColour(Img, clRed), 8 * 4);

  // without a pen the fill stops one pixel shorter still, as on a device context
  C.SetSize(40, 30);
  C.GetPen().Style = PenStyle::Clear;
  C.Rectangle(2, 3, 12, 9);
  // The pen-less box, (2, 3) to (10, 7), is 9 x 5 pixels.
  EXPECT_EQ(InkBox(Shot()), QRect(QPoint(2, 3), QPoint(10, 7)));
}

TEST_F(CanvasRules, EllipseExcludesRightAndBottom)
{
  C.GetBrush().Style = BrushStyle::Clear;
  // With a clear brush only the outline is drawn; the bounds 0 to 11 give an 11 x 11 pixel box, x
  // and y from 0 to 10, with a white centre.
  C.Ellipse(0, 0, 11, 11);
  QImage Img = Shot();
  EXPECT_EQ(InkBox(Img), QRect(0, 0, 11, 11));
  EXPECT_EQ(PixelAt(Img, 5, 5), clWhite);
  EXPECT_EQ(PixelAt(Img, 0, 5), clBlack);
  EXPECT_EQ(PixelAt(Img, 10, 5), clBlack);
}

TEST_F(CanvasRules, PolygonOutlineTouchesEveryVertexAndFillExcludesFarEdges)
{
  const TPoint Square[4] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
  C.Polygon(Square);
  // The outline reaches the far vertex (12, 12), unlike Rectangle's.
  EXPECT_EQ(InkBox(Shot()), QRect(QPoint(2, 2), QPoint(12, 12)));

  C.SetSize(40, 30);
  C.GetPen().Style = PenStyle::Clear;
  C.GetBrush().Color = clBlue;
  C.Polygon(Square);
  QImage Img = Shot();
  EXPECT_EQ(InkBox(Img), QRect(QPoint(2, 2), QPoint(11, 11)));
  // Without a pen the fill covers x and y from 2 to 11: 10 x 10 = 100 pixels.
  EXPECT_EQ(CountColour(Img, clBlue), 100);
}

TEST_F(CanvasRules, FillModeDecidesTheInnerPentagon)
{
  // A five-pointed star drawn in one stroke: its centre is covered twice.
  const TPoint Star[5] = {{20, 1}, {31, 28}, {3, 11}, {37, 11}, {9, 28}};
  C.GetPen().Style = PenStyle::Clear;
  C.GetBrush().Color = clBlack;
  C.SetPolyFillMode(ALTERNATE);
  C.Polygon(Star);
  // At the centre a ray crosses two edges: ALTERNATE leaves an even count empty, while WINDING
  // fills it because the winding number there is 2.
  EXPECT_EQ(PixelAt(Shot(), 20, 16), clWhite);
  C.SetPolyFillMode(WINDING);
  C.Polygon(Star);
  EXPECT_EQ(PixelAt(Shot(), 20, 16), clBlack);
}

TEST_F(CanvasRules, FillRectUsesOnlyTheBrush)
{
  C.GetBrush().Color = clLime;
  C.GetPen().Color = clRed;
  C.FillRect(TRect(3, 4, 8, 6));
  QImage Img = Shot();
  EXPECT_EQ(InkBox(Img), QRect(QPoint(3, 4), QPoint(7, 5)));
  // (3, 4) to (8, 6) fills 5 x 2 = 10 pixels with the brush; the red pen leaves no mark.
  EXPECT_EQ(CountColour(Img, clLime), 10);
  C.GetBrush().Style = BrushStyle::Clear;
  C.FillRect(TRect(20, 20, 30, 30));
  // A clear brush paints nothing, so only the ten lime pixels differ from white.
  EXPECT_EQ(CountColour(Shot(), clWhite), 40 * 30 - 10);
}

TEST_F(CanvasRules, NotXorTwiceRestoresThePicture)
{
  C.GetBrush().Color = clRed;
  C.FillRect(TRect(0, 0, 20, 30));
  const QImage Before = Shot();
  C.SetROP2(R2_NOTXORPEN);
  C.GetBrush().Style = BrushStyle::Clear;
  C.Rectangle(5, 5, 30, 25);
  const QImage Between = Shot();
  EXPECT_NE(Between, Before);
  // black pen: not(black xor white) = black, not(black xor red) = red
  EXPECT_EQ(PixelAt(Between, 25, 5), clBlack);
  // Not-xor applied twice restores each pixel: not(pen xor not(pen xor dest)) equals dest.
  C.Rectangle(5, 5, 30, 25);
  EXPECT_EQ(Shot(), Before);
}

TEST_F(CanvasRules, ClipRegionsCombineInDevicePixels)
{
  Region A = Region::CreateRectRgn(0, 0, 10, 10);
  C.SelectClipRgn(&A);
  C.GetBrush().Color = clBlack;
  C.FillRect(TRect(0, 0, 40, 30));
  EXPECT_EQ(InkBox(Shot()), QRect(0, 0, 10, 10));
  TRect Box;
  EXPECT_EQ(C.GetClipBox(Box), SIMPLEREGION);
  EXPECT_EQ(Box, TRect(0, 0, 10, 10));

  C.SetSize(40, 30);
  Region B = Region::CreateRectRgn(20, 0, 30, 10);
  C.ExtSelectClipRgn(&B, RGN_OR);
  C.ExcludeClipRect(0, 0, 5, 10);
  C.FillRect(TRect(0, 0, 40, 30));
  QImage Img = Shot();
  // After the OR the clip is two 10 x 10 squares, 200 pixels; excluding x = 0 to 4 of the first
  // removes 50, leaving 50 + 100.
  EXPECT_EQ(CountColour(Img, clBlack), 50 + 100);
  EXPECT_EQ(PixelAt(Img, 4, 4), clWhite);

  C.SelectClipRgn(nullptr);
  Region E = Region::CreateEllipticRgn(0, 0, 21, 21);
  EXPECT_TRUE(E.PtInRegion(10, 10));
  EXPECT_FALSE(E.PtInRegion(1, 1));
  // The ellipse's region leaves out its right edge x = 21 and the corners of its box, yet its fill
  // still reaches x = 20, giving a 21 x 21 ink box.
  EXPECT_FALSE(E.PtInRegion(21, 10));
  C.SetSize(40, 30);
  C.SelectClipRgn(&E);
  C.FillRect(TRect(0, 0, 40, 30));
  Img = Shot();
  EXPECT_EQ(PixelAt(Img, 1, 1), clWhite);
  EXPECT_EQ(PixelAt(Img, 10, 10), clBlack);
  EXPECT_EQ(InkBox(Img), QRect(0, 0, 21, 21));
}

TEST_F(CanvasRules, MetaRegionBoundsLaterClipsUntilRestored)
{
  // The left half becomes the meta region; the clip itself is reset.
  C.GetBrush().Color = clBlack;
  C.SaveDC();
  C.IntersectClipRect(0, 0, 20, 30);
  // The clip narrowed to the left half becomes the meta region, and the clip itself is reset, so
  // GetClipRgn reports none while the clip box is still the left half.
  C.SetMetaRgn();
  Region Clip;
  EXPECT_FALSE(C.GetClipRgn(Clip));
  TRect Box;
  C.GetClipBox(Box);
  EXPECT_EQ(Box, TRect(0, 0, 20, 30));
  Region Right = Region::CreateRectRgn(10, 0, 40, 30);
  C.SelectClipRgn(&Right);
  C.FillRect(TRect(0, 0, 40, 30));
  // Right (x = 10 to 39) meets the meta region (x = 0 to 19): only x = 10 to 19 is filled.
  EXPECT_EQ(InkBox(Shot()), QRect(10, 0, 10, 30));
  // A clip moved stays inside the meta region, which does not move.
  C.SetSize(40, 30);
  // Moved left by 10, the clip spans x = 0 to 29, and the meta region still cuts it at x = 19.
  C.OffsetClipRgn(-10, 0);
  C.FillRect(TRect(0, 0, 40, 30));
  EXPECT_EQ(InkBox(Shot()), QRect(0, 0, 20, 30));
  C.SetSize(40, 30);
  C.SelectClipRgn(nullptr);
  C.FillRect(TRect(0, 0, 40, 30));
  EXPECT_EQ(InkBox(Shot()), QRect(0, 0, 20, 30));
  // Restoring to the state saved before SetMetaRgn drops the meta region, so the whole bitmap is
  // filled.
  C.RestoreDC(-1);
  C.SetSize(40, 30);
  C.FillRect(TRect(0, 0, 40, 30));
  EXPECT_EQ(InkBox(Shot()), QRect(0, 0, 40, 30));
}

TEST_F(CanvasRules, PolygonRegionsFollowTheFillMode)
{
  const TPoint Star[5] = {{20, 1}, {31, 28}, {3, 11}, {37, 11}, {9, 28}};
  EXPECT_FALSE(Region::CreatePolygonRgn(Star, ALTERNATE).PtInRegion(20, 16));
  EXPECT_TRUE(Region::CreatePolygonRgn(Star, WINDING).PtInRegion(20, 16));
  const TPoint Two[8] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {8, 2}, {8, 8}, {2, 8}};
  const int Counts[2] = {4, 4};
  // Two squares, the inner one (2 to 8) inside the outer one (0 to 10): with ALTERNATE the inner
  // one is a hole.
  Region Ring = Region::CreatePolyPolygonRgn(Two, Counts, ALTERNATE);
  EXPECT_TRUE(Ring.PtInRegion(1, 1));
  EXPECT_FALSE(Ring.PtInRegion(5, 5));
  Region Both;
  // The two 10 x 10 squares overlap in the single rectangle (5, 5) to (10, 10), so the result is
  // SIMPLEREGION.
  EXPECT_EQ(Both.Combine(Region::CreateRectRgn(0, 0, 10, 10), Region::CreateRectRgn(5, 5, 15, 15), RGN_AND),
            SIMPLEREGION);
  EXPECT_EQ(Both.Box(), TRect(5, 5, 10, 10));
}

TEST_F(CanvasRules, PathsFillStrokeAndClip)
{
  C.BeginPath();
  C.MoveTo(2, 2);
  C.LineTo(12, 2);
  C.LineTo(12, 12);
  C.LineTo(2, 12);
  C.CloseFigure();
  C.EndPath();
  C.GetBrush().Color = clRed;
  C.FillPath();
  QImage Img = Shot();
  // The closed path fills like a polygon: x and y from 2 to 11, 100 pixels.
  EXPECT_EQ(CountColour(Img, clRed), 100);

  C.BeginPath();
  C.Rectangle(20, 0, 30, 10);
  C.EndPath();
  // RGN_COPY makes the rectangle path the whole clip, so the blue fill lands only at x = 20 to 29,
  // y = 0 to 9; the red square stays, keeping the ink box's left at 2.
  EXPECT_TRUE(C.SelectClipPath(RGN_COPY));
  C.GetBrush().Color = clBlue;
  C.FillRect(TRect(0, 0, 40, 30));
  EXPECT_EQ(InkBox(Shot(), clWhite).left(), 2);
  EXPECT_GT(CountColour(Shot(), clBlue), 60);
  EXPECT_EQ(PixelAt(Shot(), 35, 20), clWhite);
}

TEST_F(CanvasRules, MappingScalesGeometryButNotThinPens)
{
  // A window extent of 2 against a viewport extent of 1 halves logical coordinates: (20, 10) maps
  // to device (10, 5).
  C.SetMapMode(MM_ANISOTROPIC);
  C.SetWindowExtEx(2, 2);
  C.SetViewportExtEx(1, 1);
  EXPECT_EQ(C.LPtoDP(TPoint(20, 10)), TPoint(10, 5));
  EXPECT_EQ(C.DPtoLP(TPoint(10, 5)), TPoint(20, 10));
  C.MoveTo(0, 20);
  C.LineTo(40, 20);
  // Logical (0, 20) to (40, 20) becomes device (0, 10) to (20, 10), inked from x = 0 to 19 and one
  // pixel high.
  EXPECT_EQ(InkBox(Shot()), QRect(QPoint(0, 10), QPoint(19, 10)));
  TRect Box;
  C.GetClipBox(Box);
  // The clip box is in logical units: the 40 x 30 device pixels become 80 x 60.
  EXPECT_EQ(Box, TRect(0, 0, 80, 60));
}

TEST_F(CanvasRules, BackgroundModeFillsTextCellsAndHatchGaps)
{
  C.SetSize(80, 30);
  C.GetFont().SetHeight(-16);
  C.SetBkColor(clYellow);
  C.TextOut(2, 2, "Hi");
  EXPECT_EQ(CountColour(Shot(), clYellow), 0); // transparent until asked
  C.SetBkMode(OPAQUE);
  C.TextOut(40, 2, "Hi");
  const TSize Ext = C.TextExtent("Hi");
  QImage Img = Shot();
  EXPECT_EQ(PixelAt(Img, 40, 2), clYellow);
  // In OPAQUE mode the whole TextExtent cell from (40, 2) takes the background colour, up to (40 +
  // cx - 1, 2 + cy - 1), and the next column stays white.
  EXPECT_EQ(PixelAt(Img, 40 + Ext.cx - 1, 2 + Ext.cy - 1), clYellow);
  EXPECT_EQ(PixelAt(Img, 40 + Ext.cx, 2), clWhite);

  // hatches: gaps stay as they were, or take the background colour
  C.SetSize(80, 30);
  C.GetBrush() = Brush{clBlack, BrushStyle::Cross};
  C.SetBkMode(TRANSPARENT);
  C.FillRect(TRect(0, 0, 40, 30));
  C.SetBkMode(OPAQUE);
  C.FillRect(TRect(40, 0, 80, 30));
  Img = Shot();
  const int Left = CountColour(Img.copy(0, 0, 40, 30), clBlack);
  // A cross hatch inks its lines only: on the transparent half the black count is more than 40 but
  // under half of 1,200 pixels, and every other pixel stays white.
  EXPECT_GT(Left, 40);
  EXPECT_LT(Left, 40 * 30 / 2);
  EXPECT_EQ(CountColour(Img.copy(0, 0, 40, 30), clWhite), 40 * 30 - Left);
  // On the opaque half every gap takes the background colour, yellow since SetBkColor above,
  // leaving no white.
  EXPECT_EQ(CountColour(Img.copy(40, 0, 40, 30), clYellow),
            40 * 30 - CountColour(Img.copy(40, 0, 40, 30), clBlack));
  EXPECT_EQ(CountColour(Img.copy(40, 0, 40, 30), clWhite), 0);
}

TEST_F(CanvasRules, ScanLinesShareThePaintedBuffer)
{
  C.GetBrush().Color = clRed;
  C.FillRect(TRect(0, 0, 1, 1));
  uchar* Row = C.ScanLine(0);
  ASSERT_NE(Row, nullptr);
  // The row's bytes are blue, green, red for each pixel, four bytes a pixel, so red shows as 0 in
  // byte 0 and 0xFF in byte 2.
  EXPECT_EQ(Row[0], 0);    // blue
  EXPECT_EQ(Row[2], 0xFF); // red
  Row[4] = 0xFF;           // pixel 1 blue
  Row[5] = 0;
  Row[6] = 0;
  // Bytes 4 to 6 are pixel 1, so the write shows through GetPixel, and the later FillRect keeps
  // it.
  EXPECT_EQ(C.GetPixel(1, 0), clBlue);
  C.FillRect(TRect(2, 0, 3, 1));
  EXPECT_EQ(PixelAt(C.Image(), 1, 0), clBlue);
  EXPECT_EQ(PixelAt(C.Image(), 2, 0), clRed);
  // Row 30 is past the last of the 30 rows, so no pointer is given.
  EXPECT_EQ(C.ScanLine(30), nullptr);
}

TEST(ImageCanvasTest, EmptyBitmapDrawsNothingAndResizes)
{
  // A default canvas has no pixels, so the drawing calls change nothing; SetSize then gives a
  // white 5 x 4 bitmap.
  ImageCanvas C;
  C.Rectangle(0, 0, 10, 10);
  C.TextOut(0, 0, "x");
  EXPECT_EQ(C.Width(), 0);
  C.SetSize(5, 4);
  EXPECT_EQ(C.Image().size(), QSize(5, 4));
  EXPECT_EQ(C.GetPixel(0, 0), clWhite);
}

} // namespace
} // namespace platform_canvas_rules_test_cases
