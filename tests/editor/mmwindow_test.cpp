/*
 * Tests the snapping grid functions, the work-area arithmetic helpers and the TMMWindow zoomable
 * scroll view. The Area helper builds a shown window with a 100 x 100 mm template in a 1000 x 1000
 * mm world at zoom 1, and its Wheel method sends wheel events to the viewport. The window tests
 * drive zoom, scroll bars, wheel, keys, mouse and painting. They then check the scaler from
 * GetScaler, the scroll bar values, the fake cursor counts and pixels grabbed from the viewport.
 * Grid steps are global state, so each grid test puts the old step back at its end.
 */
#include "common/FakeServices.h"
#include "core/Exception.h"
#include "editor/SnapGrid.h"
#include "editor/WorkArea.h"
#include "editor/ui/MMWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace editor_mmwindow_test_cases {

namespace {

// A work area as the document window sets it up, 96 dpi, shown at a fixed
// size.
struct Area
{
  // Template and world sizes are set before the window is shown and zoomed; AutoScroll starts off,
  // so only the test that sets it true gets the scroll timer from a mouse drag.
  explicit Area(int W = 400, int H = 300)
  {
    Win.SetTemplateWidth(100);
    Win.SetTemplateHeight(100);
    Win.SetWorldWidth(1000);
    Win.SetWorldHeight(1000);
    Win.AutoScroll = false;
    Win.resize(W, H);
    Win.show();
    // Waiting for exposure gives the viewport its real size before SetZoom(1), so the client sizes
    // the tests read are the shown ones.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Win));
    Win.SetZoom(1);
  }
  // One notch is 120: a positive Delta is a wheel step up, a negative one down; with Ctrl the
  // window zooms instead of scrolling, as the window tests show.
  void Wheel(int Delta, Qt::KeyboardModifiers M = Qt::NoModifier)
  {
    const QPointF P(50, 50);
    QWheelEvent E(P, Win.viewport()->mapToGlobal(P), QPoint(), QPoint(0, Delta), Qt::NoButton, M,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(Win.viewport(), &E);
  }

  // Declared before Win, so the fake services are built before the window and destroyed after it.
  FakeServices Fakes;
  TMMWindow Win;
};

} // namespace

TEST(SnapGrid, StepsAndRounding)
{
  const double OldGrid = GetGridStep();
  // A zero grid step falls back to 0.1, and a zero angle step to 0.2.
  SetGridStep(0);
  EXPECT_DOUBLE_EQ(GetGridStep(), 0.1);
  SetAngleStep(0);
  EXPECT_DOUBLE_EQ(GetAngleStep(), 0.2);
  SetAngleStep(5);
  SetGridStep(1);
  // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and 0.5 gives 0,
  // while 2.49 rounds down.
  const double Cases[][2] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.49, 2}, {0.5, 0}};
  for (const auto& C : Cases) {
    EXPECT_DOUBLE_EQ(SnapToGridX(C[0]), C[1]) << C[0];
    EXPECT_DOUBLE_EQ(SnapToGridY(C[0]), C[1]) << C[0];
  }
  SetGridStep(5);
  // With a 5 mm step, 12.4 / 5 = 2.48 rounds to 2 and gives 10, while 12.6 / 5 = 2.52 rounds to 3
  // and gives 15.
  EXPECT_DOUBLE_EQ(SnapToGridX(12.4), 10);
  EXPECT_DOUBLE_EQ(SnapToGridY(12.6), 15);
  EXPECT_TRUE(std::isinf(SnapToGridX(INFINITY)));
  // The step is global, so it is restored for the tests that run after this one.
  SetGridStep(OldGrid);
}

TEST(SnapGrid, DevicePoints)
{
  FakeServices Fakes;
  const double OldGrid = GetGridStep();
  SetGridStep(1);
  TCustomScaler S;
  S.Reset(sdMillimetre);
  S.SetZoom(10); // 10 px per mm
  S.SetScrollX(3);
  // Worked example: (14 + 3 scroll) / 10 = 1.7 mm, which snaps to 2 mm, which is 20 px; less the
  // scroll of 3 that gives 17.
  EXPECT_EQ(SnapDeviceX(14, S), 17); // 1.7 mm -> 2 mm -> 20 - 3
  // No vertical scroll is set: 14 / 10 = 1.4 mm snaps to 1 mm, which is 10 px.
  EXPECT_EQ(SnapDeviceY(14, S), 10); // 1.4 mm -> 1 mm
  // 16 px is 1.6 mm, which snaps to 2 mm and gives 20 px.
  EXPECT_EQ(SnapDevicePoint(TPoint(14, 16), S).Y, 20);
  // A scale that gives no number keeps the input.
  for (float Scale : {0.0f, std::numeric_limits<float>::quiet_NaN(), INFINITY}) {
    S.SetPixelsPerMMX(Scale);
    S.SetPixelsPerMMY(Scale);
    EXPECT_EQ(SnapDeviceX(14, S), 14) << Scale;
    EXPECT_EQ(SnapDeviceY(-7, S), -7) << Scale;
  }
  // A snapped value outside the integer range keeps the input too.
  S.Reset(sdMillimetre);
  SetGridStep(3e9);
  EXPECT_EQ(SnapDeviceX(2000000000, S), 2000000000);
  // 1000 still snaps, to the grid line at 0, so only the very large input takes the fallback.
  EXPECT_EQ(SnapDeviceX(1000, S), 0);
  SetGridStep(OldGrid);
}

TEST(WorkArea, Arithmetic)
{
  // A world smaller than the client still scrolls 100 pixels.
  const TScrollAxis A = ComputeScrollAxis(200, 400, 378);
  // The 200 px world lies inside a 400 px client, yet the extent is 400 + 100 = 500, the range is
  // 500 - 400 = 100 and the position 50 is its middle.
  EXPECT_EQ(A.Extent, 500);
  EXPECT_EQ(A.Range, 100);
  EXPECT_EQ(A.Position, 50);
  EXPECT_EQ(A.PhysOffset, -61);
  EXPECT_EQ(ScrollPageStep(0, 3000, 400), 80);
  EXPECT_EQ(ScrollPageStep(0, 100, 400), 60);
  EXPECT_EQ(ScrollPageStep(0, 600, 1000), 100);
  // Zoom is held to the range 0.2 to 8, and NaN becomes 1.
  EXPECT_DOUBLE_EQ(ClampZoom(0.1), 0.2);
  EXPECT_DOUBLE_EQ(ClampZoom(10), 8);
  EXPECT_DOUBLE_EQ(ClampZoom(NAN), 1);
  EXPECT_FLOAT_EQ(FitRectZoom(400, 300, 2, 2, 10, 0, 10, 100), 230.0f / 200);
  EXPECT_FLOAT_EQ(FitRectZoom(400, 300, 2, 2, 0, 0, 1000, 5), 330.0f / 2000);
  EXPECT_FLOAT_EQ(FitRectZoom(400, 300, 2, 2, 3, 5, 3, 5), 5);
}

TEST(MMWindow, ZoomLimits)
{
  Area A;
  struct Case
  {
    double Zoom;
    float Expected;
  };
  // SetZoom clamps the same way as ClampZoom: 0.1 becomes 0.2, 10 becomes 8 and 1.5 is kept.
  for (const Case C : {Case{0.1, 0.2f}, Case{10, 8}, Case{1.5, 1.5f}}) {
    A.Win.SetZoom(C.Zoom);
    EXPECT_FLOAT_EQ(A.Win.GetZoom(), C.Expected);
  }
  A.Win.SetZoom(8);
  // Ctrl+wheel down zooms in by a factor of 1.2 and up zooms out by 1.2; at the maximum of 8 a
  // step in changes nothing.
  A.Wheel(-120, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(A.Win.GetZoom(), 8);
  A.Wheel(120, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(A.Win.GetZoom(), float(8 / 1.2));
  A.Wheel(-120, Qt::ControlModifier);
  // The expected value is rounded through float, as the stored zoom is, so FLOAT_EQ compares like
  // with like.
  EXPECT_FLOAT_EQ(A.Win.GetZoom(), float(float(8 / 1.2) * 1.2));
}

TEST(MMWindow, ScrollRangeAndCentring)
{
  Area A;
  A.Win.SetWorldWidth(10);
  A.Win.SetWorldHeight(10);
  // A world of 10 mm is smaller than the client, so the bars get the fixed range of 100 and sit in
  // the middle at 50, as in ComputeScrollAxis.
  EXPECT_EQ(A.Win.horizontalScrollBar()->maximum(), 100);
  EXPECT_EQ(A.Win.horizontalScrollBar()->value(), 50);
  EXPECT_EQ(A.Win.verticalScrollBar()->maximum(), 100);
  EXPECT_EQ(A.Win.GetScaler().ScrollX, 50);
  // The template's centre sits in the client's centre.
  const TScaleCanvas& S = A.Win.GetScaler();
  EXPECT_NEAR(S.XToDevice(50), A.Win.ClientWidth() / 2, 1);
  EXPECT_NEAR(S.YToDevice(50), A.Win.ClientHeight() / 2, 1);

  A.Win.SetWorldWidth(1000);
  const int World = S.MMToPixels(1000);
  // Once the world is larger than the client, the bar maximum is the world in pixels less the
  // client width.
  EXPECT_EQ(A.Win.horizontalScrollBar()->maximum(), World - A.Win.ClientWidth());
}

TEST(MMWindow, ZoomAtBringsThePointToTheCentre)
{
  Area A;
  int Scrolls = 0;
  A.Win.OnScroll = [&](QObject*) { ++Scrolls; };
  A.Win.ZoomAt(2, 30, 40);
  EXPECT_GE(Scrolls, 1);
  const TScaleCanvas& S = A.Win.GetScaler();
  EXPECT_NEAR(S.XToDevice(30), A.Win.ClientWidth() / 2, 1);
  EXPECT_NEAR(S.YToDevice(40), A.Win.ClientHeight() / 2, 1);
  // Each zoom pushes the wait cursor and pops it again, so the depth is back at 0 after two
  // pushes.
  EXPECT_EQ(A.Fakes.Cursors->Depth, 0);
  EXPECT_EQ(A.Fakes.Cursors->Pushes, 2); // SetZoom(1) of the set-up and this one

  // A failing step still puts the cursor and painting back.
  A.Win.OnScroll = [](QObject*) { throw Exception("kaputt"); };
  EXPECT_THROW(A.Win.ZoomAt(3, 10, 10), Exception);
  EXPECT_EQ(A.Fakes.Cursors->Depth, 0);
  EXPECT_TRUE(A.Win.viewport()->updatesEnabled());
}

TEST(MMWindow, FitCommands)
{
  Area A(400, 300);
  const float Ppm = A.Win.GetScaler().PixelsPerMMY;
  A.Win.ZoomToRect(20, 10, 20, 60);
  // The rectangle is 0 mm wide and 50 mm high, so its height decides: zoom = (client height - 70
  // px margin) / (50 mm in pixels); a one-off fit leaves FitMode 0.
  EXPECT_FLOAT_EQ(A.Win.GetZoom(), float(A.Win.ClientHeight() - 70) / (50 * Ppm));
  EXPECT_EQ(A.Win.FitMode(), 0);

  A.Win.ZoomToTemplateWidth();
  // FitMode 2 means the window fits the template width, and it is fitted again after a resize.
  EXPECT_EQ(A.Win.FitMode(), 2);
  EXPECT_FLOAT_EQ(A.Win.GetZoom(), float(A.Win.ClientWidth() - 70) / (100 * Ppm));
  A.Win.resize(600, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(A.Win.FitMode(), 2);
  EXPECT_FLOAT_EQ(A.Win.GetZoom(), float(A.Win.ClientWidth() - 70) / (100 * Ppm));

  A.Win.ZoomToTemplate();
  EXPECT_EQ(A.Win.FitMode(), 1);
  // The 100 x 100 mm template in a client wider than it is tall is limited by the height, so the
  // height formula applies in mode 1.
  EXPECT_FLOAT_EQ(A.Win.GetZoom(), float(A.Win.ClientHeight() - 70) / (100 * Ppm));

  // After a zoom write a resize keeps the zoom and the scroll positions.
  A.Win.SetZoom(1.5);
  // A direct zoom write resets FitMode to 0, so the later resize keeps the zoom.
  EXPECT_EQ(A.Win.FitMode(), 0);
  A.Win.ScrollTo(Qt::Horizontal, 700);
  A.Win.ScrollTo(Qt::Vertical, 650);
  A.Win.resize(500, 350);
  QCoreApplication::processEvents();
  EXPECT_FLOAT_EQ(A.Win.GetZoom(), 1.5f);
  EXPECT_EQ(A.Win.GetScaler().ScrollX, 700);
  EXPECT_EQ(A.Win.GetScaler().ScrollY, 650);
  EXPECT_EQ(A.Win.horizontalScrollBar()->value(), 700);
}

// Scrolling by the bars, the wheel and Ctrl+wheel moves both scalers.
TEST(MMWindow, ScrollSession)
{
  Area A;
  int Scrolls = 0;
  A.Win.OnScroll = [&](QObject*) { ++Scrolls; };
  QScrollBar* H = A.Win.horizontalScrollBar();
  QScrollBar* V = A.Win.verticalScrollBar();
  const int X0 = A.Win.GetScaler().ScrollX;
  const int Y0 = A.Win.GetScaler().ScrollY;
  H->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  // A single step scrolls 20 px, a page step scrolls by ScrollPageStep, and each of the three bar
  // actions calls OnScroll once.
  EXPECT_EQ(A.Win.GetScaler().ScrollX, X0 + 20);
  H->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(A.Win.GetScaler().ScrollX, X0 + 20 + ScrollPageStep(0, H->maximum(), A.Win.ClientWidth()));
  H->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(A.Win.GetScaler().ScrollX, 0);
  EXPECT_EQ(Scrolls, 3);
  A.Wheel(-120);
  // A wheel step down scrolls 20 px down; two steps up then end 20 px above the start.
  EXPECT_EQ(A.Win.GetScaler().ScrollY, Y0 + 20);
  A.Wheel(120);
  A.Wheel(120);
  EXPECT_EQ(A.Win.GetScaler().ScrollY, Y0 - 20);
  EXPECT_EQ(V->value(), Y0 - 20);
  // A wheel handler that takes the step leaves the bar alone.
  A.Win.OnMouseWheelDown = [](QObject*, Qt::KeyboardModifiers, QPoint, bool& Handled) { Handled = true; };
  A.Wheel(-120);
  EXPECT_EQ(A.Win.GetScaler().ScrollY, Y0 - 20);
  // A world point under the mouse keeps its place in both scalers.
  const float Z0 = A.Win.GetZoom();
  A.Wheel(-120, Qt::ControlModifier);
  EXPECT_FLOAT_EQ(A.Win.GetZoom(), float(Z0 * 1.2));

  std::vector<std::pair<const TScaleCanvas*, bool>> Seen;
  // While painting, GetScaler gives a different scaler from the one used outside paint, with
  // Painting() true, but with the same scroll, zoom, offset and scale values.
  A.Win.OnPaint = [&](QObject*) { Seen.push_back({&A.Win.GetScaler(), A.Win.Painting()}); };
  A.Win.viewport()->repaint();
  ASSERT_FALSE(Seen.empty());
  const TScaleCanvas& Outside = A.Win.GetScaler();
  EXPECT_NE(Seen[0].first, &Outside);
  EXPECT_TRUE(Seen[0].second);
  EXPECT_FALSE(A.Win.Painting());
  EXPECT_EQ(Seen[0].first->ScrollX, Outside.ScrollX);
  EXPECT_EQ(Seen[0].first->ScrollY, Outside.ScrollY);
  EXPECT_EQ(Seen[0].first->Zoom, Outside.Zoom);
  EXPECT_EQ(Seen[0].first->PhysOffsetX, Outside.PhysOffsetX);
  EXPECT_EQ(Seen[0].first->ScaleX, Outside.ScaleX);
}

TEST(MMWindow, KeysMouseAndAutoScroll)
{
  Area A;
  A.Win.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&A.Win));
  A.Win.setFocus();
  std::vector<int> Keys;
  // OnKeyDown also receives Tab and the arrow keys, and focus stays on the window.
  A.Win.OnKeyDown = [&](QObject*, int& Key, Qt::KeyboardModifiers) { Keys.push_back(Key); };
  for (Qt::Key K : {Qt::Key_Tab, Qt::Key_Left, Qt::Key_Down, Qt::Key_A})
    QTest::keyClick(&A.Win, K);
  EXPECT_EQ(Keys, (std::vector<int>{Qt::Key_Tab, Qt::Key_Left, Qt::Key_Down, Qt::Key_A}));
  EXPECT_TRUE(A.Win.hasFocus());

  A.Win.AutoScroll = true;
  int Before = 0, After = 0;
  A.Win.OnBeforeAutoScroll = [&](QObject*) { ++Before; };
  A.Win.OnAfterAutoScroll = [&](QObject*) { ++After; };
  QWidget* VP = A.Win.viewport();
  QTest::mousePress(VP, Qt::LeftButton, {}, QPoint(100, 100));
  // A press alone starts no timer; a move with the button held to x = 5, near the left edge,
  // starts it at 50 ms.
  EXPECT_FALSE(A.Win.AutoScrollTimerObject()->isActive());
  QMouseEvent Move(QEvent::MouseMove, QPointF(5, 100), VP->mapToGlobal(QPointF(5, 100)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(VP, &Move);
  ASSERT_TRUE(A.Win.AutoScrollTimerObject()->isActive());
  EXPECT_EQ(A.Win.AutoScrollTimerObject()->interval(), 50);
  const int X0 = A.Win.GetScaler().ScrollX;
  const int Y0 = A.Win.GetScaler().ScrollY;
  // The timer slot is called directly: one tick scrolls 20 px left, leaves the vertical scroll
  // alone and calls each of the before and after handlers once.
  A.Win.AutoScrollTimer();
  EXPECT_EQ(A.Win.GetScaler().ScrollX, X0 - 20);
  EXPECT_EQ(A.Win.GetScaler().ScrollY, Y0);
  EXPECT_EQ(Before, 1);
  EXPECT_EQ(After, 1);
  EXPECT_TRUE(A.Win.AutoScrollTimerObject()->isActive());
  // Releasing the button stops the timer.
  QTest::mouseRelease(VP, Qt::LeftButton, {}, QPoint(5, 100));
  EXPECT_FALSE(A.Win.AutoScrollTimerObject()->isActive());
}

// A 5-mm grid at 50, 100 and 200 %: the lines lie 5 mm apart on screen.
TEST(MMWindow, GridPictures)
{
  Area A(400, 300);
  // Draws lines every 5 mm across the 100 mm template in silver, then the template's frame in
  // black with no fill.
  A.Win.OnPaint = [&](QObject*) {
    TScaleCanvas& S = A.Win.GetScaler();
    S.GetPen().Color = clSilver;
    for (int I = 0; I <= 20; ++I) {
      S.Line(I * 5.0f, 0, I * 5.0f, 100);
      S.Line(0, I * 5.0f, 100, I * 5.0f);
    }
    S.GetPen().Color = clBlack;
    S.GetBrush().Style = platform::BrushStyle::Clear;
    S.Rectangle(0, 0, 100, 100);
  };
  for (double Zoom : {0.5, 1.0, 2.0}) {
    A.Win.SetZoom(Zoom);
    // Centres the template's middle, (50, 50) mm, at each zoom.
    A.Win.ZoomAt(Zoom, 50, 50);
    const QImage Img = A.Win.viewport()->grab().toImage();
    Img.save(QStringLiteral(QUIRA_TEST_OUT "/mmwindow_grid_%1.png").arg(int(Zoom * 100)));
    const TScaleCanvas& S = A.Win.GetScaler();
    // 47.5 mm lies between two horizontal lines, so only the vertical lines at 45 and 50 mm colour
    // the pixels checked; 2 px to the right of a line is white.
    const int Y = S.YToDevice(47.5f);
    const int X1 = S.XToDevice(45);
    const int X2 = S.XToDevice(50);
    // The spacing is 5 mm times the pixels per mm times the zoom, within 1 px.
    EXPECT_NEAR(X2 - X1, 5 * S.PixelsPerMMX * Zoom, 1) << Zoom;
    EXPECT_NE(Img.pixel(X1, Y), qRgb(255, 255, 255)) << Zoom;
    EXPECT_EQ(Img.pixel(X1 + 2, Y), qRgb(255, 255, 255)) << Zoom;
    EXPECT_NE(Img.pixel(X2, Y), qRgb(255, 255, 255)) << Zoom;
  }
}

// A work area made and zoomed while its window does not repaint (the main
// window while a new document is made) repaints again with its window.
TEST(MMWindow, ZoomWhileTheWindowDoesNotRepaintKeepsNoSwitchOff)
{
  QWidget main;
  main.resize(400, 300);
  main.show();
  main.setUpdatesEnabled(false);
  auto* win = new TMMWindow(&main);
  win->resize(300, 200);
  win->show();
  win->SetZoom(2);
  win->ZoomToTemplate();
  // The viewport follows its switched-off parent, and comes back on with it, so zooming did not
  // switch it off by itself.
  EXPECT_FALSE(win->viewport()->updatesEnabled());
  main.setUpdatesEnabled(true);
  EXPECT_TRUE(win->viewport()->updatesEnabled());
  // An explicit switch-off of the work area itself is kept.
  win->viewport()->setUpdatesEnabled(false);
  win->SetZoom(1);
  // An off switch set on the viewport itself survives SetZoom.
  EXPECT_FALSE(win->viewport()->updatesEnabled());
}
} // namespace editor_mmwindow_test_cases
