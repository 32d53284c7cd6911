// Selection handles on the work area: placing, painting, hit tests,
// cursors and the drags of corners, edges, the rotation handle, adjust
// handles and line ends, on a fake work area of 4 pixels per millimetre.
#include "core/ScaleCanvas.h"
#include "editor/WorkAreaTracker.h"
#include "platform/Canvas.h"
#include "platform/CanvasPainter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace editor_tracker_test_cases {

namespace {

// Site for the trackers that records what they ask of the work area: the rectangles they
// invalidate, the cursor they set and the tracker running between TrackerStarted and TrackerEnded.
// Its scaler has 4 pixels to a millimetre on an 800 x 600 bitmap, so 50 mm lands on pixel 200 in
// the tests below.
class FakeSite : public TTrackerSite
{
public:
  FakeSite()
  {
    Scaler.SetSize(800, 600);
    Scaler.SetPixelsPerMMX(4);
    Scaler.SetPixelsPerMMY(4);
  }
  TBmpScaleCanvas Scaler;
  // Snap step in millimetres; 0 or less leaves coordinates as they are, otherwise TrackerSnapX and
  // TrackerSnapY round to the nearest multiple, e.g. 21.75 with a step of 5 gives 20.
  double Grid = 0;
  // Reported through TrackerScreenWidth; kept at 1600, the width RotationStepTest passes too.
  int ScreenWidth = 1600;
  Qt::KeyboardModifiers Mods;
  int Cursor = 0;
  // Appended in call order, so a test can check which outline was marked first; tests clear it
  // before the step they check.
  std::vector<TRect> Invalidated;
  // Non-null only between TrackerStarted and TrackerEnded.
  TCustomTracker* Running = nullptr;

  TScaleCanvas& TrackerScaler() override { return Scaler; }
  void InvalidateTrackerRect(const TRect& R) override { Invalidated.push_back(R); }
  double TrackerSnapX(double X) override { return Grid > 0 ? std::nearbyint(X / Grid) * Grid : X; }
  double TrackerSnapY(double Y) override { return Grid > 0 ? std::nearbyint(Y / Grid) * Grid : Y; }
  int TrackerScreenWidth() override { return ScreenWidth; }
  Qt::KeyboardModifiers TrackerModifiers() override { return Mods; }
  int TrackerCursor() override { return Cursor; }
  void SetTrackerCursor(int C) override { Cursor = C; }
  void TrackerStarted(TCustomTracker& T) override { Running = &T; }
  void TrackerEnded(TCustomTracker&) override { Running = nullptr; }
};

// Builds a tracker rectangle from centre and size in millimetres and an angle in degrees; the
// angle defaults to upright.
TTrackerRect Geometry(float CX, float CY, float W, float H, float A = 0)
{
  TTrackerRect r;
  r.CenterX = CX;
  r.CenterY = CY;
  r.Width = W;
  r.Height = H;
  r.Angle = A;
  return r;
}

// One rectangle tracker on a FakeSite; Result keeps the last rectangle passed to OnRectChange and
// Changes counts those calls, so a test sees whether and how often a drag committed.
class TrackerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Site is declared before T, so it is built first and destroyed after the tracker that was
    // given it.
    T = std::make_unique<TWorkAreaRectTracker>(Site);
    T->OnRectChange = [this](const TTrackerRect& R) {
      Result = R;
      ++Changes;
    };
    // 40 x 20 mm about (50, 50): device frame (120, 160)-(280, 240).
    T->SetRect(Geometry(50, 50, 40, 20));
    T->SetVisible(true);
  }
  // Handle codes count from TurnedBase in HandlePoints: 0 and 2 are the top-left and bottom-right
  // corners, 5 the right edge, 6 a handle that changes the height, 8 the rotation handle.
  TPoint Handle(int Code) const { return T->HandlePoints()[size_t(TWorkAreaRectTracker::TurnedBase + Code)]; }
  // Presses on handle Code, moves by (DX, DY) pixels and releases.
  void Drag(int Code, int DX, int DY, Qt::KeyboardModifiers Shift = {})
  {
    const TPoint p = Handle(Code);
    // TrackMouse returns false when the press hits no handle, and the move and release would then
    // drag nothing.
    ASSERT_TRUE(T->TrackMouse(p.X, p.Y));
    T->TrackMove(p.X + DX, p.Y + DY, Shift);
    T->TrackRelease(p.X + DX, p.Y + DY, Shift);
  }

  FakeSite Site;
  std::unique_ptr<TWorkAreaRectTracker> T;
  TTrackerRect Result;
  int Changes = 0;
};

TEST_F(TrackerTest, HandlesStandSevenPixelsOutsideAndTheRotationHandleRightOfTheEdge)
{
  // Frame (120,160)-(280,240) with each handle 7 pixels out: the top-left corner at 120 - 7, 160 -
  // 7.
  EXPECT_EQ(Handle(0), TPoint(113, 153));
  EXPECT_EQ(Handle(2), TPoint(287, 247));
  EXPECT_EQ(Handle(5), TPoint(287, 200));
  // 25 pixels right of the right edge at 280, on the centre line y = 200.
  EXPECT_EQ(Handle(8), TPoint(305, 200));
  // Turned by 90 degrees the rotation handle stands below the centre.
  T->SetRect(Geometry(50, 50, 40, 20, 90));
  T->UpdateHandles();
  EXPECT_EQ(Handle(8), TPoint(200, 305));
}

TEST_F(TrackerTest, APressFourPixelsBesideAHandleHitsItFiveMisses)
{
  const TPoint p = Handle(2);
  struct Case
  {
    int DX, DY, Code;
  } cases[] = {{4, 0, 2}, {0, 4, 2}, {-4, -4, 2}, {5, 0, -1}, {0, -5, -1}, {4, 5, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(T->HitHandle(p.X + c.DX, p.Y + c.DY), c.Code) << c.DX << "," << c.DY;
}

TEST_F(TrackerTest, WithFlagsFiveTheEdgesAreSilverAndNeverHit)
{
  // Corners and rotation only: edge handles are still painted but drop out of hit tests, so a
  // press on one starts no drag.
  T->HandleFlags = thCorners | thRotation;
  const TPoint edge = Handle(5);
  EXPECT_EQ(T->HitHandle(edge.X, edge.Y), -1);
  EXPECT_FALSE(T->TrackMouse(edge.X, edge.Y));
  EXPECT_EQ(T->DragHandle, -1);
  EXPECT_EQ(T->HitHandle(Handle(0).X, Handle(0).Y), 0);
  // A grey background, so the white, silver, green, black and red handle pixels all differ from
  // it.
  Site.Scaler.Canvas->GetBrush().Color = 0x808080;
  Site.Scaler.Canvas->FillRect(TRect(0, 0, 800, 600));
  T->PaintHandles();
  const QImage& img = Site.Scaler.Bitmap->Image();
  // A disabled edge handle has a white centre and a silver rim 3 pixels in; an enabled corner has
  // a green centre and a black rim; the rotation handle is red.
  EXPECT_EQ(img.pixelColor(edge.X, edge.Y), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(edge.X - 3, edge.Y), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(img.pixelColor(Handle(0).X, Handle(0).Y), QColor(0, 0xFF, 0));
  EXPECT_EQ(img.pixelColor(Handle(0).X - 3, Handle(0).Y), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(Handle(8).X, Handle(8).Y), QColor(0xFF, 0, 0));
}

TEST_F(TrackerTest, CornerDragKeepsTheProportionAndTheFarCorner)
{
  // (-10 mm, -2 mm): the height decides, 44 x 22 with (70, 60) in place.
  Drag(0, -40, -8);
  // One change, sent on release; Result.Handle names the corner that was dragged.
  EXPECT_EQ(Changes, 1);
  // Width alone would ask a factor of 50/40 = 1.25, height alone 22/20 = 1.1; the smaller factor
  // scales both sides.
  EXPECT_FLOAT_EQ(Result.Width, 44);
  EXPECT_FLOAT_EQ(Result.Height, 22);
  EXPECT_FLOAT_EQ(Result.CenterX + Result.Width / 2, 70);
  EXPECT_FLOAT_EQ(Result.CenterY + Result.Height / 2, 60);
  EXPECT_EQ(Result.Handle, 0);
}

TEST_F(TrackerTest, CornerDragWithShiftKeepsTheCentre)
{
  // With Shift the opposite sides move too: -10 mm each way would make the width 60 (factor 1.5),
  // -2 mm each way the height 24 (1.2); the smaller factor gives 48 x 24 about (50, 50).
  Drag(0, -40, -8, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(Result.CenterX, 50);
  EXPECT_FLOAT_EQ(Result.CenterY, 50);
  EXPECT_FLOAT_EQ(Result.Width, 48);
  EXPECT_FLOAT_EQ(Result.Height, 24);
}

TEST_F(TrackerTest, TurnedFigureKeepsItsOppositeCorner)
{
  T->SetRect(Geometry(50, 50, 40, 20, 90));
  T->UpdateHandles();
  // Handle 2 (bottom-right of the frame) of the turned figure lies at the
  // bottom-left on screen; dragging it outward by 2 mm on both of the
  // frame's axes grows the figure to 42 x 21 (the proportion kept).
  EXPECT_EQ(Handle(2), TPoint(153, 287));
  // On screen the pointer goes (-2, +2) mm; in the frame's axes turned by 90 degrees that is +2 mm
  // of width and +2 of height, factors 1.05 and 1.1, and the smaller one gives 42 x 21.
  Drag(2, -8, 8);
  EXPECT_FLOAT_EQ(Result.Width, 42);
  EXPECT_FLOAT_EQ(Result.Height, 21);
  // Frame top-left (-20, -10) turned by 90 degrees: (60, 30) stays.
  const double a = 90 * M_PI / 180;
  const double tlx = Result.CenterX + (-Result.Width / 2) * std::cos(a) - (-Result.Height / 2) * std::sin(a);
  const double tly = Result.CenterY + (-Result.Width / 2) * std::sin(a) + (-Result.Height / 2) * std::cos(a);
  EXPECT_NEAR(tlx, 60, 1e-4);
  EXPECT_NEAR(tly, 30, 1e-4);
}

TEST_F(TrackerTest, RightEdgePastTheLeftGivesAPositiveWidthBeyondTheFixedEdge)
{
  // -240 pixels is -60 mm: the right edge goes from 70 to 10, past the fixed left edge at 30, and
  // the width is the distance between them.
  Drag(5, -240, 0);
  EXPECT_FLOAT_EQ(Result.Width, 20);
  EXPECT_FLOAT_EQ(Result.Height, 20);
  EXPECT_FLOAT_EQ(Result.CenterX, 20); // from 10 to 30, the old left edge
  EXPECT_FLOAT_EQ(Result.CenterY, 50);
}

TEST_F(TrackerTest, SizesFollowTheGrid)
{
  Site.Grid = 5;
  Drag(6, 0, 7); // +1.75 mm of height: 21.75 snaps to 20
  EXPECT_FLOAT_EQ(Result.Height, 20);
  Drag(6, 0, 11); // +2.75 mm: 22.75 snaps to 25
  EXPECT_FLOAT_EQ(Result.Height, 25);
}

TEST_F(TrackerTest, RotationSnapsCoarselyNearAndFinelyFarOrWithCtrl)
{
  struct Case
  {
    int DX, DY;
    Qt::KeyboardModifiers Shift;
    float Angle;
    int Cursor;
  } cases[] = {
    {50, 30, {}, 30, 201},                     // 58 px from the centre: 15-degree steps
    {50, 30, Qt::ControlModifier, 31.3f, 205}, // Ctrl: 0.1
    {500, 300, {}, 31.0f, 205},                // far: 0.1
    {150, 90, {}, 30, 202},                    // 175 px: 10-degree steps
  };
  // Each case starts from the upright rectangle again, whose rotation handle stands at (305, 200),
  // 105 pixels right of the centre (200, 200).
  for (const Case& c : cases) {
    T->SetRect(Geometry(50, 50, 40, 20));
    T->UpdateHandles();
    const TPoint h = Handle(8);
    ASSERT_TRUE(T->TrackMouse(h.X + 1, h.Y)); // grab one pixel right of the handle
    // The pointer ends at (DX, DY) from the centre plus the one-pixel grab offset; atan2(30, 50)
    // is about 30.96 degrees, 30 in 15- or 10-degree steps and 31.0 in the far case's 0.1 steps.
    T->TrackMove(200 + c.DX + 1, 200 + c.DY, c.Shift);
    // The cursor shows the step in use: 201 with 15 degrees, 202 with 10, 205 with 0.1, whether
    // from Ctrl or from distance.
    EXPECT_EQ(Site.Cursor, c.Cursor);
    T->TrackRelease(200 + c.DX + 1, 200 + c.DY, c.Shift);
    EXPECT_NEAR(Result.Angle, c.Angle, 1e-4) << c.DX;
    EXPECT_FLOAT_EQ(Result.Width, 40);
  }
}

TEST_F(TrackerTest, RotationWithShiftScalesUnlessTheFigureIsTooNarrow)
{
  const TPoint h = Handle(8);
  ASSERT_TRUE(T->TrackMouse(h.X, h.Y)); // 105 px from the centre
  T->TrackMove(h.X + 20, h.Y, Qt::ShiftModifier);
  T->TrackRelease(h.X + 20, h.Y, Qt::ShiftModifier);
  // 20 pixels farther out is 5 mm per side; the height follows in proportion, 20 to 25.
  EXPECT_FLOAT_EQ(Result.Width, 50); // + 2 x 5 mm
  EXPECT_FLOAT_EQ(Result.Height, 25);

  // 0.04 mm is 0.16 pixels at this scale; such a figure keeps its size under a Shift rotation.
  T->SetRect(Geometry(50, 50, 0.04f, 20));
  T->UpdateHandles();
  const TPoint n = Handle(8);
  ASSERT_TRUE(T->TrackMouse(n.X, n.Y));
  T->TrackMove(n.X + 20, n.Y, Qt::ShiftModifier);
  T->TrackRelease(n.X + 20, n.Y, Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(Result.Width, 0.04f);
  EXPECT_FLOAT_EQ(Result.Height, 20);
}

TEST_F(TrackerTest, ShiftPressedDuringTheDragUpdatesAtOnce)
{
  const TPoint p = Handle(2);
  ASSERT_TRUE(T->TrackMouse(p.X, p.Y));
  // +10 mm and +5 mm with the left and top edges fixed: width 50, centre x 55.
  T->TrackMove(p.X + 40, p.Y + 20, {});
  TTrackerRect before = T->Rect();
  EXPECT_FLOAT_EQ(before.CenterX, 55);
  // TrackKeys applies the last move again with the new modifiers, with no mouse event: the right
  // edge's 10 mm is mirrored on the left, width 60 about the old centre.
  T->TrackKeys(Qt::ShiftModifier);
  EXPECT_FLOAT_EQ(T->Rect().CenterX, 50);
  EXPECT_FLOAT_EQ(T->Rect().Width, 60);
  // The same state again changes nothing; the release keeps the last one.
  Site.Invalidated.clear();
  T->TrackKeys(Qt::ShiftModifier);
  EXPECT_TRUE(Site.Invalidated.empty());
  // Without Shift the fixed-edge result comes back.
  T->TrackKeys({});
  EXPECT_FLOAT_EQ(T->Rect().CenterX, 55);
  // TrackCancel still reports the last rectangle once through OnRectChange, and TrackerEnded
  // clears Site.Running.
  T->TrackCancel();
  EXPECT_EQ(Changes, 1);
  EXPECT_FLOAT_EQ(Result.CenterX, 55);
  EXPECT_EQ(Site.Running, nullptr);
  EXPECT_FALSE(T->Tracking());
}

TEST_F(TrackerTest, ADragMoveInvalidatesOnlyTheOldAndTheNewOutline)
{
  const TPoint p = Handle(2);
  ASSERT_TRUE(T->TrackMouse(p.X, p.Y));
  T->TrackMove(p.X + 8, p.Y + 4, {});
  const TRect old = T->OutlineBounds(T->Rect());
  Site.Invalidated.clear();
  T->TrackMove(p.X + 16, p.Y + 8, {});
  const TRect now = T->OutlineBounds(T->Rect());
  // Exactly two marks, the old outline first and the new one second, rather than the whole work
  // area; the width check keeps the new one to the outline's size.
  ASSERT_EQ(Site.Invalidated.size(), 2u);
  EXPECT_EQ(Site.Invalidated[0], old);
  EXPECT_EQ(Site.Invalidated[1], now);
  EXPECT_LT(now.Width(), 200);
  // A move that changes nothing repaints nothing.
  Site.Invalidated.clear();
  T->TrackMove(p.X + 16, p.Y + 8, {});
  EXPECT_TRUE(Site.Invalidated.empty());
  T->TrackRelease(p.X + 16, p.Y + 8, {});
}

TEST_F(TrackerTest, CursorsFollowTheDirectionOfTheTurnedHandle)
{
  auto cursorAt = [&](int Code) { return T->GetHandleCursor(Handle(Code).X, Handle(Code).Y); };
  // Cursor codes upright: corner 0 gets 212, corner 1 214, edges 4 and 5 get 211 and 213, rotation
  // 200, and 0 away from any handle.
  EXPECT_EQ(cursorAt(0), 212);
  EXPECT_EQ(cursorAt(1), 214);
  EXPECT_EQ(cursorAt(4), 211);
  EXPECT_EQ(cursorAt(5), 213);
  EXPECT_EQ(cursorAt(8), 200);
  EXPECT_EQ(T->GetHandleCursor(10, 10), 0);
  T->SetRect(Geometry(50, 50, 40, 20, 90));
  T->UpdateHandles();
  // Turned by 90 degrees, the cursor follows the direction a handle faces on screen: edge 5 takes
  // edge 4's upright cursor and corner 0 takes corner 1's.
  EXPECT_EQ(cursorAt(5), 211);
  EXPECT_EQ(cursorAt(0), 214);
}

TEST_F(TrackerTest, PolarHandleStaysInsideItsRangeAcrossTheLeftAxis)
{
  T->SetRect(Geometry(50, 50, 40, 40));
  THotTrackData d;
  d.HandleCount = 1;
  // Radius 0.5 of the width, held between 0 and 1, and angle 180 degrees, held between 90 and 270.
  d.Handles[0] = {hkPolar, {0, 0, 0}, 0.5f, 0, 1, 180, 90, 270};
  T->AdjustHandles = d;
  T->UpdateHandles();
  std::vector<THotTrackHandle> seen;
  T->OnAdjustHandleDrag = [&](int, const THotTrackHandle& H) { seen.push_back(H); };
  T->OnAdjustHandleChange = [&](int, const THotTrackHandle& H) { seen.push_back(H); };
  const TPoint h = T->HandlePoints()[TWorkAreaRectTracker::AdjustBase];
  // Centre (200, 200) and radius 0.5 x 40 mm = 20 mm = 80 pixels to the left, at 180 degrees.
  EXPECT_EQ(h, TPoint(120, 200)); // half the width out to the left
  ASSERT_TRUE(T->TrackMouse(h.X, h.Y));
  EXPECT_EQ(T->DragHandle, AdjustHandleBase);
  // Just below and just above the left axis (y grows downward), then
  // straight right and beyond the radius limit.
  T->TrackMove(h.X, h.Y + 4, {});
  EXPECT_NEAR(T->AdjustHandles.Handles[0].YValue, 180 - std::atan2(1.0, 20.0) * 180 / M_PI, 1e-3);
  T->TrackMove(h.X, h.Y - 4, {});
  EXPECT_NEAR(T->AdjustHandles.Handles[0].YValue, 180 + std::atan2(1.0, 20.0) * 180 / M_PI, 1e-3);
  // (380, 200) is 45 mm right of the centre: angle 0 lies outside 90 to 270 and is held at one of
  // its limits, and the radius 45/40 = 1.125 is held at 1.
  T->TrackMove(380, 200, {});
  const float right = T->AdjustHandles.Handles[0].YValue;
  EXPECT_TRUE(right == 90 || right == 270) << right;
  EXPECT_FLOAT_EQ(T->AdjustHandles.Handles[0].XValue, 1); // clamped radius
  T->TrackRelease(380, 200, {});
  EXPECT_EQ(Site.Cursor, 0);
  // Adjust handles report through OnAdjustHandleDrag and OnAdjustHandleChange, not OnRectChange;
  // the release sets the cursor back to 0.
  EXPECT_EQ(Changes, 0); // the figure's geometry is not touched
}

TEST_F(TrackerTest, CartesianHandleStopsAtItsLimitsAndAZeroWidthStillPlacesHandles)
{
  T->SetRect(Geometry(50, 50, 0, 20));
  THotTrackData d;
  d.HandleCount = 1;
  // X 0.25 held in -0.5 to 0.5 and Y 0.25 held in 0 to 0.5, as fractions of the width and height
  // from the centre.
  d.Handles[0] = {hkCartesian, {0, 0, 0}, 0.25f, -0.5f, 0.5f, 0.25f, 0, 0.5f};
  T->AdjustHandles = d;
  T->UpdateHandles();
  const TPoint h = T->HandlePoints()[TWorkAreaRectTracker::AdjustBase];
  // x is the centre 200 since the width is 0; y is 200 plus 0.25 x 20 mm = 5 mm = 20 pixels.
  EXPECT_EQ(h, TPoint(200, 220));
  ASSERT_TRUE(T->TrackMouse(h.X, h.Y));
  // 100 mm right and 100 mm up: X stops at its maximum 0.5, Y at its minimum 0.
  T->TrackMove(h.X + 400, h.Y - 400, {});
  EXPECT_FLOAT_EQ(T->AdjustHandles.Handles[0].XValue, 0.5f);
  EXPECT_FLOAT_EQ(T->AdjustHandles.Handles[0].YValue, 0);
  T->TrackMove(h.X - 2, h.Y, {}); // width 0 divides by 1: -0.5 mm
  EXPECT_FLOAT_EQ(T->AdjustHandles.Handles[0].XValue, -0.5f);
  T->TrackRelease(h.X - 2, h.Y, {});
}

TEST(LineTrackerTest, EndPointsAreDiamondsAndTheirDragSnaps)
{
  FakeSite site;
  // Grid of 1 mm, so the dragged end snaps to whole millimetres.
  site.Grid = 1;
  TWorkAreaLineTracker t(site);
  TTrackerLine line;
  line.X1 = 10;
  line.Y1 = 10;
  line.X2 = 50;
  line.Y2 = 30;
  t.SetLine(line);
  t.SetVisible(true);
  TTrackerLine got;
  t.OnLineChange = [&](const TTrackerLine& L) { got = L; };
  // (200, 120) is the second end (50, 30) at 4 pixels per mm; 5 pixels off it lies outside the hit
  // zone.
  EXPECT_EQ(t.GetHandleCursor(200, 120), 210);
  EXPECT_EQ(t.GetHandleCursor(205, 120), 0);
  ASSERT_TRUE(t.TrackMouse(200, 120));
  EXPECT_EQ(site.Running, &t);
  // 52.25 and 28.25 snap to 52 and 28; the first end stays, and Handle 1 names the second end as
  // the one dragged.
  t.TrackMove(200 + 9, 120 - 7, {}); // +2.25, -1.75 mm
  t.TrackRelease(200 + 9, 120 - 7, {});
  EXPECT_FLOAT_EQ(got.X2, 52);
  EXPECT_FLOAT_EQ(got.Y2, 28);
  EXPECT_FLOAT_EQ(got.X1, 10);
  EXPECT_EQ(got.Handle, 1);
  site.Scaler.Canvas->GetBrush().Color = 0x808080;
  site.Scaler.Canvas->FillRect(TRect(0, 0, 800, 600));
  t.SetLine(got);
  t.PaintHandles();
  // (208, 112) is the moved end (52, 28), painted with a green centre.
  EXPECT_EQ(site.Scaler.Bitmap->Image().pixelColor(208, 112), QColor(0, 0xFF, 0));
}

// Select all marks the handles of many trackers for repainting as one
// rectangle: each tracker's HandleBounds is what it marks itself when it
// shows or hides, and showing quietly marks nothing.
TEST(TrackerHandleBoundsTest, AreWhatShowingAndHidingMark)
{
  THotTrackData Adjust;
  Adjust.HandleCount = 1;
  // Out beyond the frame's handles, as a shape's may stand.
  Adjust.Handles[0] = {hkCartesian, {0, 0, 0}, 1.5f, -2, 2, 0.25f, 0, 0.5f};
  struct Case
  {
    const char* Name;
    float Angle;
    bool WithAdjust;
    bool Line;
  } Cases[] = {
    {"upright", 0, false, false},
    {"turned", 30, false, false},
    {"with an adjust handle", 0, true, false},
    {"line", 0, false, true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    FakeSite Site;
    std::unique_ptr<TCustomTracker> T;
    if (C.Line) {
      auto L = std::make_unique<TWorkAreaLineTracker>(Site);
      TTrackerLine Line;
      Line.X1 = 10;
      Line.Y1 = 70;
      Line.X2 = 50;
      Line.Y2 = 30;
      L->SetLine(Line);
      T = std::move(L);
    } else {
      auto R = std::make_unique<TWorkAreaRectTracker>(Site);
      R->SetRect(Geometry(50, 50, 40, 20, C.Angle));
      if (C.WithAdjust)
        R->AdjustHandles = Adjust;
      T = std::move(R);
    }
    // Quiet showing sets Visible without marking anything, so HandleBounds is read with the site's
    // list still empty.
    T->SetVisibleQuietly(true);
    EXPECT_TRUE(T->Visible());
    EXPECT_TRUE(Site.Invalidated.empty());
    const TRect Bounds = T->HandleBounds();
    ASSERT_FALSE(Bounds.IsEmpty());
    T->SetVisible(false);
    ASSERT_FALSE(Site.Invalidated.empty());
    // The union of every rectangle marked while hiding must equal HandleBounds exactly, turned
    // frame, far adjust handle and line ends included.
    TRect Marked = Site.Invalidated.front();
    for (const TRect& R : Site.Invalidated)
      Marked = TRect(std::min(Marked.Left, R.Left), std::min(Marked.Top, R.Top),
                     std::max(Marked.Right, R.Right), std::max(Marked.Bottom, R.Bottom));
    EXPECT_EQ(Marked, Bounds);
    Site.Invalidated.clear();
    T->SetVisible(true);
    EXPECT_FALSE(Site.Invalidated.empty());
    // Showing again may mark several rectangles, each inside HandleBounds.
    for (const TRect& R : Site.Invalidated)
      EXPECT_TRUE(R.Left >= Bounds.Left && R.Top >= Bounds.Top && R.Right <= Bounds.Right &&
                  R.Bottom <= Bounds.Bottom);
  }
}

TEST(RotationStepTest, StepsGrowFinerWithDistance)
{
  // Screen 1600 wide: steps change at 120, 220, 320 and 420 pixels.
  EXPECT_EQ(RotationStep(119, 0, 1600), 15);
  // The step goes by the distance from the centre on either axis: 219 pixels down still gives 10,
  // 220 gives 5.
  EXPECT_EQ(RotationStep(120, 0, 1600), 10);
  EXPECT_EQ(RotationStep(0, 219, 1600), 10);
  EXPECT_EQ(RotationStep(0, 220, 1600), 5);
  EXPECT_EQ(RotationStep(320, 0, 1600), 1);
  // From 420 pixels on the step is 0.1 degree, the finest here.
  EXPECT_DOUBLE_EQ(RotationStep(420, 0, 1600), 0.1);
}

} // namespace
} // namespace editor_tracker_test_cases
