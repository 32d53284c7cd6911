// Millimetre-to-pixel mapping of the scaler and the scaled canvas.
#include "core/ScaleCanvas.h"
#include "platform/CanvasPrinter.h"
#include "platform/CanvasRecording.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

namespace core_scaler_test_cases {

using namespace platform;

namespace {

// Reports a fixed screen size and the given pixels per inch; once installed through SetScreen, a
// reset to sdScreen reads X and Y from it.
class FixedScreen : public ScreenService
{
public:
  FixedScreen(int X, int Y) : X(X), Y(Y) {}
  QSize ScreenSize() override { return {1920, 1080}; }
  int PixelsPerInchX() override { return X; }
  int PixelsPerInchY() override { return Y; }
  int X, Y;
};

// Answers GetDeviceCaps with the given resolution and physical offsets, calls itself a raster
// printer and gives 0 for any other index; it has no canvas.
class FakePrinter : public PrinterDevice
{
public:
  FakePrinter(int X, int Y, int OffX = 0, int OffY = 0) : X(X), Y(Y), OffX(OffX), OffY(OffY) {}
  int GetDeviceCaps(int Index) override
  {
    switch (Index) {
    case LOGPIXELSX: return X;
    case LOGPIXELSY: return Y;
    case PHYSICALOFFSETX: return OffX;
    case PHYSICALOFFSETY: return OffY;
    case TECHNOLOGY: return DT_RASPRINTER;
    default: return 0;
    }
  }
  bool Printing() override { return true; }
  Canvas* GetCanvas() override { return nullptr; }
  int X, Y, OffX, OffY;
};

// Installs a screen resolution (and a printer) for one test.
class ScalerEnv : public ::testing::Test
{
protected:
  void UseScreen(int X, int Y) { SetScreen(std::make_unique<FixedScreen>(X, Y)); }
  // Removes the screen, the printer and the shared measuring canvas, so the next test builds them
  // again from its own devices.
  void TearDown() override
  {
    SetScreen(nullptr);
    SetApplicationPrinter(nullptr);
    FreeCalcScaleCanvas();
  }
};

TEST(ScalerTest, DefaultScalerRoundsHalvesToEven)
{
  TScaler S;
  struct Case
  {
    float MM;
    int Px;
  } Cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {3.49f, 3}, {3.51f, 4}};
  for (const Case& C : Cases) {
    EXPECT_EQ(S.XToDevice(C.MM), C.Px) << C.MM;
    EXPECT_EQ(S.YToDevice(C.MM), C.Px) << C.MM;
  }
  // Each corner rounds the same way, so 0.5 and 2.5 both give even pixels.
  EXPECT_EQ(S.RectToDevice(0.5f, 1.5f, 2.5f, 3.5f), TRect(0, 2, 2, 4));
}

TEST_F(ScalerEnv, ScreenResolutionOriginAndScroll)
{
  UseScreen(96, 96);
  TScaler S;
  S.Reset(sdScreen);
  // 25.4 mm is one inch, that is 96 pixels at 96 dpi.
  EXPECT_EQ(S.XToDevice(25.4f), 96);
  EXPECT_EQ(S.MMToPixels(25.4f), 96);
  S.SetOriginX(10);
  S.SetScrollX(5);
  EXPECT_EQ(S.XToDevice(0), 33); // round(10 * 96 / 25.4) - 5
  // The scroll is kept as the device offset.
  EXPECT_EQ(S.DevOffsetX, 5);
  S.SetPhysOffsetX(7);
  // The physical offset adds to the scroll: 5 + 7 = 12, so the origin now lands at 38 - 12 = 26.
  EXPECT_EQ(S.DevOffsetX, 12);
  EXPECT_EQ(S.XToDevice(0), 26);
  // Reset clears every offset again
  S.Reset(sdScreen);
  EXPECT_EQ(S.XToDevice(0), 0);
}

TEST_F(ScalerEnv, DeviceToWorldInvertsWithinHalfAPixel)
{
  UseScreen(120, 144);
  TScaler S;
  S.Reset(sdScreen);
  // An odd zoom, origins and scrolls of both signs and unequal X and Y resolutions, so the round
  // trip is tested away from easy numbers.
  S.SetZoom(1.37f);
  S.SetOriginX(3.3f);
  S.SetOriginY(-2.1f);
  S.SetScrollX(17);
  S.SetScrollY(-40);
  for (float MM = -50; MM < 300; MM += 7.77f) {
    // Half a device pixel expressed in millimetres is 0.5 / ScaleX, ScaleX being pixels per
    // millimetre at this zoom.
    EXPECT_NEAR(S.DeviceToX(S.XToDevice(MM)), MM, 0.5 / S.ScaleX + 1e-4) << MM;
    EXPECT_NEAR(S.DeviceToY(S.YToDevice(MM)), MM, 0.5 / S.ScaleY + 1e-4) << MM;
  }
  // PixelsToMM goes by the Y scale: 144 dpi at zoom 1.37.
  EXPECT_FLOAT_EQ(S.PixelsToMM(144), float(144 / (144 / 25.4 * 1.37)));
  EXPECT_EQ(S.MMToPixelsX(10), int(std::nearbyint(10 * 120 / 25.4f * 1.37f)));
}

TEST(ScalerTest, AssignScalingLeavesTheTargetFontAlone)
{
  RecordingCanvas Ra, Rb;
  TScaleCanvas A(&Ra), B(&Rb);
  Font F;
  F.SetHeight(-10);
  A.SetFont(F);
  B.SetFont(F);
  A.SetZoom(3);
  // SetZoom rescales the device font at once: -10 x 3 = -30.
  EXPECT_EQ(Ra.GetFont().Height(), -30);
  const int Before = Rb.GetFont().Height();
  // AssignScaling takes over the zoom but leaves B's canvas font untouched until the next Recalc.
  B.AssignScaling(A);
  EXPECT_EQ(B.Zoom, 3);
  EXPECT_EQ(Rb.GetFont().Height(), Before);
  B.Recalc(); // the next rescaling catches up
  EXPECT_EQ(Rb.GetFont().Height(), -30);
}

TEST(ScalerTest, AssignScalingCopiesTheCachesWithoutRecalc)
{
  TScaler A;
  A.SetZoom(2);
  A.SetScrollX(4);
  // The cached ScaleY is copied as it stands, not computed from the zoom.
  A.ScaleY = 77; // a stale cache is copied as it is
  TScaler B;
  B.AssignScaling(A);
  EXPECT_EQ(B.Zoom, 2);
  EXPECT_EQ(B.ScaleY, 77);
  EXPECT_EQ(B.DevOffsetX, 4);
  // Zoom 2 and the scroll of 4 together: 10 x 2 - 4 = 16.
  EXPECT_EQ(B.XToDevice(10), 16);
}

TEST(ScalerFunctions, RoundToStepsAndRotation)
{
  // Rounds to multiples of 1/Steps: 1.26 x 4 = 5.04 rounds to 5, giving 1.25; with 0 steps it
  // rounds to a whole number.
  EXPECT_FLOAT_EQ(RoundToSteps(1.26f, 4), 1.25f);
  EXPECT_FLOAT_EQ(RoundToSteps(1.26f, 0), 1.0f);
  EXPECT_FLOAT_EQ(RoundToSteps(0.125f, 4), 0.0f); // 0.5 rounds to even
  struct Case
  {
    double Angle;
    float X, Y;
  } Cases[] = {{90, 0, 1}, {450, 0, 1}, {-450, 0, -1}, {-90, 0, -1}, {180, -1, 0}, {720, 1, 0}};
  for (const Case& C : Cases) {
    const TFloatPoint R = RotateFloatVector({1, 0}, C.Angle);
    EXPECT_NEAR(R.X, C.X, 1e-6) << C.Angle;
    EXPECT_NEAR(R.Y, C.Y, 1e-6) << C.Angle;
  }
  // 720 stays 360 (not 0): the turn uses the slightly short degree factor
  EXPECT_FLOAT_EQ(RotateFloatVector({0, 1}, 720).X, RotateFloatVector({0, 1}, 360).X);
  EXPECT_NE(RotateFloatVector({0, 1}, 360).X, 0.0f);
  // damaged angles finish
  EXPECT_NEAR(RotateFloatVector({1, 0}, 1e300).X * RotateFloatVector({1, 0}, 1e300).X +
                RotateFloatVector({1, 0}, 1e300).Y * RotateFloatVector({1, 0}, 1e300).Y,
              1, 1e-5);
  // A NaN angle leaves the vector as it was.
  EXPECT_EQ(RotateFloatVector({1, 0}, std::nan("")), FloatPoint(1, 0));
  // Turning (20, 10) by 90 degrees about (10, 10) moves it to (10, 20).
  const TFloatPoint Q = RotateFloatPoint({20, 10}, {10, 10}, 90);
  EXPECT_NEAR(Q.X, 10, 1e-5);
  EXPECT_NEAR(Q.Y, 20, 1e-5);
}

TEST(ScaleCanvasTest, BezierEllipsePoints)
{
  RecordingCanvas R;
  CanvasBezierEllipse(R, 50, 50, 20, 10);
  // The ellipse is one PolyBezier of 13 points, four segments that start and end at the left
  // point.
  ASSERT_EQ(R.CallsNamed("PolyBezier").size(), 1u);
  // ox = round(5.52) = 6, oy = round(2.76) = 3; L 40, R 59, T 45, B 54
  EXPECT_EQ(R.CallsNamed("PolyBezier")[0].Args,
            (std::vector<int>{40, 50, 40, 47, 44, 45, 50, 45, 56, 45, 59, 47, 59,
                              50, 59, 53, 56, 54, 50, 54, 44, 54, 40, 53, 40, 50}));
}

TEST(ScaleCanvasTest, ShapesReachTheDeviceAsTheDrawingRulesNeed)
{
  RecordingCanvas R;
  TScaleCanvas S(&R);
  R.Clear();
  // The ellipse gains one pixel on its right and bottom, the rectangle reaches the device as a
  // closed five-point polygon, and line ends round halves to even.
  S.Ellipse(0, 0, 10, 10);
  S.Rectangle(1, 2, 3, 4);
  S.FillRect(1, 2, 3, 4);
  S.Line(0.5f, 1.5f, 2.5f, 3.5f);
  S.SetPenWidth(2.4f);
  // 2.4 rounds to 2, and a negative width is held at 0.
  EXPECT_EQ(R.GetPen().Width, 2);
  S.SetPenWidth(-3);
  EXPECT_EQ(R.GetPen().Width, 0);
  S.FillRotatedRect(0, 0, 10, 4, 90);
  S.BezierEllipse(40, 45, 60, 55);
  QStringList Drawn;
  for (const CanvasCall& C : R.Calls())
    if (C.Name != "Pen" && C.Name != "Brush" && C.Name != "Font")
      Drawn << C.ToString();
  EXPECT_EQ(Drawn,
            QStringList({
              "Ellipse(0,0,11,11)",
              "Polygon(1,2,3,2,3,4,1,4,1,2)",
              "FillRect(1,2,3,4)",
              "MoveTo(0,2)",
              "LineTo(2,4)",
              // turned by 90 degrees clockwise about (5, 2)
              "Polygon(7,-3,7,7,3,7,3,-3,7,-3)",
              "PolyBezier(40,50,40,47,44,45,50,45,56,45,59,47,59,50,59,53,56,54,50,54,44,54,40,53,40,50)",
            }));
}

TEST_F(ScalerEnv, FontScalingAndFontTooSmall)
{
  UseScreen(96, 96);
  RecordingCanvas R;
  TScaleCanvas S(&R);
  S.Reset(sdScreen);
  Font F;
  F.SetPixelsPerInch(96);
  F.SetHeight(-8);
  S.SetFont(F);
  S.SetZoom(0.1f);
  EXPECT_EQ(R.GetFont().Height(), 0); // trunc(-0.8)
  // A device font height of zero marks the font as too small: TextOut then draws nothing, while
  // widths can still be measured.
  EXPECT_TRUE(S.FontTooSmall);
  R.Clear();
  S.TextOut(1, 1, "x");
  EXPECT_TRUE(R.CallsNamed("TextOut").empty());
  EXPECT_GT(S.TextWidthMM("x"), 0); // still measurable
  S.SetZoom(2);
  // At zoom 2 the height doubles to -16, and text is drawn again.
  EXPECT_EQ(R.GetFont().Height(), -16);
  EXPECT_FALSE(S.FontTooSmall);
  S.TextOut(1, 1, "x");
  EXPECT_EQ(R.CallsNamed("TextOut").size(), 1u);
  // the design font's own resolution scales too: 10 px at 72 dpi is 13.33 px at 96
  F.SetPixelsPerInch(72);
  F.SetHeight(-10);
  S.SetFont(F);
  S.SetZoom(1);
  // -10 x 96 / 72 = -13.33 truncates to -13, and the device font takes the screen's 96 pixels per
  // inch.
  EXPECT_EQ(R.GetFont().Height(), -13);
  EXPECT_EQ(R.GetFont().PixelsPerInch(), 96);
}

TEST_F(ScalerEnv, GetFontTakesBackWhatTheCallerChangedOnTheCanvasFont)
{
  UseScreen(96, 96);
  RecordingCanvas R;
  TScaleCanvas S(&R);
  S.Reset(sdScreen);
  S.SetZoom(2);
  Font F;
  F.SetHeight(-10);
  S.SetFont(F);
  EXPECT_EQ(R.GetFont().Height(), -20);
  R.GetFont().SetName("Courier New");
  R.GetFont().SetHeight(-30);
  Font& D = S.GetFont();
  EXPECT_EQ(D.Name(), "Courier New");
  // GetFont reads the canvas font back, taking its name and dividing its height by the zoom, -30 /
  // 2 = -15, without changing the canvas font.
  EXPECT_EQ(D.Height(), -15);
  EXPECT_EQ(R.GetFont().Height(), -30);
  // changing the returned font rescales the canvas font
  D.SetHeight(-5);
  // -5 at zoom 2 gives -10 on the canvas.
  EXPECT_EQ(R.GetFont().Height(), -10);
}

TEST_F(ScalerEnv, FontAngleIsEscapementInTenthsCounterClockwise)
{
  RecordingCanvas R;
  TScaleCanvas S(&R);
  S.SetFontAngle(90);
  // 90 degrees becomes -900 tenths in both escapement and orientation; -12.34 degrees gives 123.
  EXPECT_EQ(S.DesignFont.Escapement(), -900);
  EXPECT_EQ(R.GetFont().Escapement(), -900);
  EXPECT_EQ(R.GetFont().Orientation(), -900);
  S.SetFontAngle(0);
  EXPECT_EQ(R.GetFont().Escapement(), 0);
  S.SetFontAngle(-12.34f);
  EXPECT_EQ(R.GetFont().Escapement(), 123);
}

TEST_F(ScalerEnv, MeasuringCanvasHasAHundredPixelsPerMillimetre)
{
  for (int Dpi : {96, 120, 144, 72}) {
    UseScreen(Dpi, Dpi);
    // Freed on each pass so the canvas is built again for the new screen resolution.
    FreeCalcScaleCanvas();
    TScaleCanvas& C = GetCalcScaleCanvas();
    EXPECT_NEAR(C.ScaleY, 100.0f, 1e-4) << Dpi;
    // Whatever the screen, the measuring canvas maps 1.234 mm to 123 pixels, and later calls
    // return the same object.
    EXPECT_EQ(C.MMToPixels(1.234f), 123) << Dpi;
    EXPECT_EQ(&GetCalcScaleCanvas(), &C);
  }
}

TEST_F(ScalerEnv, PrinterResetMakesLogicalUnitsSquare)
{
  struct Case
  {
    int X, Y;
    bool Mapped;
    int WinExt, VpX, VpY;
    int FontPpi;
  } Cases[] = {
    {600, 300, true, 600, 600, 300, 600},
    {300, 600, true, 600, 300, 600, 0},
    {600, 600, false, 0, 0, 0, 0},
  };
  for (const Case& C : Cases) {
    SetApplicationPrinter(std::make_unique<FakePrinter>(C.X, C.Y, 50, 60));
    RecordingCanvas R(DT_RASPRINTER, C.X, C.Y);
    TScaleCanvas S(&R);
    S.Reset(sdPrinter);
    // Logical units are made square at the larger of the two resolutions.
    EXPECT_FLOAT_EQ(S.PixelsPerMMX, std::max(C.X, C.Y) / 25.4f) << C.X;
    EXPECT_FLOAT_EQ(S.PixelsPerMMY, std::max(C.X, C.Y) / 25.4f) << C.X;
    EXPECT_EQ(S.PhysOffsetX, 50);
    EXPECT_EQ(S.PhysOffsetY, 60);
    EXPECT_EQ(S.FontPixelsPerInch, C.FontPpi) << C.X;
    const auto Maps = R.CallsNamed("SetMapMode");
    // With equal resolutions no mapping mode is set.
    if (!C.Mapped) {
      EXPECT_TRUE(Maps.empty());
      continue;
    }
    ASSERT_EQ(Maps.size(), 1u);
    EXPECT_EQ(Maps[0].Args[0], MM_ANISOTROPIC);
    // Both window extents take the larger resolution while the viewport keeps each axis's own, so
    // a unit along the finer axis stays one device pixel.
    EXPECT_EQ(R.GetWindowExt(), (TSize{C.WinExt, C.WinExt}));
    EXPECT_EQ(R.GetViewportExt(), (TSize{C.VpX, C.VpY}));
  }
}

TEST_F(ScalerEnv, PrinterFontsUseThePrinterResolution)
{
  SetApplicationPrinter(std::make_unique<FakePrinter>(600, 300));
  UseScreen(96, 96);
  RecordingCanvas R(DT_RASPRINTER, 600, 300);
  TScaleCanvas S(&R);
  S.Reset(sdPrinter);
  Font F;
  F.SetPixelsPerInch(96);
  F.SetHeight(-16);
  S.SetFont(F);
  // trunc(-16 * 300 / 96) = -50, in square units of 600 dpi: -100
  EXPECT_EQ(R.GetFont().Height(), -100);
  // The device font is given the printer's Y resolution.
  EXPECT_EQ(R.GetFont().PixelsPerInch(), 300);
  EXPECT_FALSE(S.IsScreen());
}

TEST(BmpScaleCanvasTest, SizeSetsTheClipBoxAndScanlinesReachThePixels)
{
  TBmpScaleCanvas B;
  // Before SetSize the clip box spans -32000 to 32000; afterwards it is the picture.
  EXPECT_EQ(B.ClipBox, TRect(-32000, -32000, 32000, 32000));
  B.SetSize(200, 100);
  EXPECT_EQ(B.ClipBox, TRect(0, 0, 200, 100));
  EXPECT_TRUE(B.IsScreen());
  B.GetBrush().Color = clRed;
  B.FillRect(10, 10, 20, 20);
  const uchar* Row = B.GetScanline(15);
  ASSERT_NE(Row, nullptr);
  // Four bytes per pixel, byte 2 being red and byte 1 green: column 15 lies in the red fill,
  // column 5 outside it stays white, and row 100 lies past the last row.
  EXPECT_EQ(Row[15 * 4 + 2], 0xFF);
  EXPECT_EQ(Row[15 * 4 + 1], 0);
  EXPECT_EQ(Row[5 * 4 + 1], 0xFF); // white outside
  EXPECT_EQ(B.GetScanline(100), nullptr);
}

TEST(RegionScaleCanvasTest, PointInRegionGoesThroughTheMapping)
{
  RecordingCanvas R(DT_RASPRINTER, 600, 300);
  TRegionScaleCanvas S(&R);
  S.Regions.push_back(Region::CreateRectRgn(0, 0, 10, 10));
  // With a one-to-one mapping the point (15, 5) lies outside the region 0 to 10.
  EXPECT_TRUE(S.PointInRegion(S.Regions[0], 15, 5) == false);
  R.SetMapMode(MM_ANISOTROPIC);
  R.SetWindowExtEx(2, 2);
  R.SetViewportExtEx(1, 1);
  // With window extent 2 and viewport extent 1 the point is halved on its way to the device and
  // falls inside.
  EXPECT_TRUE(S.PointInRegion(S.Regions[0], 15, 5));
  S.ClearRegions();
  EXPECT_TRUE(S.Regions.empty());
  // ClearRegions empties the list, and Turned stays false.
  EXPECT_FALSE(S.Turned);
}

} // namespace
} // namespace core_scaler_test_cases
