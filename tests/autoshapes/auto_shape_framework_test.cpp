// The shape base classes: lazy rebuild, geometry helpers, the segment hit
// test and the rotation cache.
#include "autoshapes/AbstractAutoShape.h"
#include "autoshapes/PfeilShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace autoshapes_auto_shape_framework_test_cases {

namespace {

// Counts rebuilds and returns a fixed point list.
class CountingShape : public TAbstractPolygonShape
{
public:
  // Counts RecalcPolygon calls, to prove that rebuilds are lazy and happen once per change.
  int Rebuilds = 0;
  // The points the next rebuild installs, a closed 10 x 10 square; a test may replace it before
  // the first rebuild.
  TPointArray Next = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

protected:
  void RecalcPolygon() override
  {
    // The base rebuild runs first, then its points are replaced by Next.
    TAbstractPolygonShape::RecalcPolygon();
    ++Rebuilds;
    FPoints = Next;
  }
};

} // namespace

TEST(AutoShapeFramework, NewShapeIsCleanAndEmpty)
{
  CountingShape s;
  EXPECT_FALSE(s.Dirty());
  EXPECT_EQ(s.HotTrackData.HandleCount, 0);
  TRect r{1, 2, 3, 4};
  s.GetBounds(r); // not dirty: nothing is built
  EXPECT_EQ(s.Rebuilds, 0);
  EXPECT_TRUE(s.Points().empty());
  // GetBounds overwrites r's old value with the empty rectangle at the origin.
  EXPECT_EQ(r, TRect(0, 0, 0, 0));
  EXPECT_FALSE(s.HitTest(0, 0, false, 5));
  EXPECT_FALSE(s.HitTest(0, 0, true, 5));
}

TEST(AutoShapeFramework, SettersMarkDirtyOnlyOnRealChange)
{
  struct Case
  {
    const char* What;
    void (*Set)(TAbstractAutoShape&, int);
  };
  const Case cases[] = {
    {"CenterX", [](TAbstractAutoShape& S, int V) { S.SetCenterX(V); }},
    {"CenterY", [](TAbstractAutoShape& S, int V) { S.SetCenterY(V); }},
    {"Width", [](TAbstractAutoShape& S, int V) { S.SetWidth(V); }},
    {"Height", [](TAbstractAutoShape& S, int V) { S.SetHeight(V); }},
    {"Angle", [](TAbstractAutoShape& S, int V) { S.SetAngle(static_cast<float>(V)); }},
  };
  for (const Case& c : cases) {
    CountingShape s;
    // Each case gets a fresh shape whose fields start at 0, so setting 0 is no change.
    c.Set(s, 0);
    EXPECT_FALSE(s.Dirty()) << c.What << ": same value";
    c.Set(s, 7);
    EXPECT_TRUE(s.Dirty()) << c.What << ": new value";
    TRect r;
    // Reading the bounds runs the rebuild, which clears the dirty flag.
    s.GetBounds(r);
    EXPECT_FALSE(s.Dirty()) << c.What << ": rebuild clears";
    c.Set(s, 7);
    EXPECT_FALSE(s.Dirty()) << c.What << ": same value again";
  }
}

TEST(AutoShapeFramework, RebuildsLazilyOncePerChange)
{
  CountingShape s;
  s.SetWidth(10);
  TRect r;
  s.GetBounds(r);
  s.HitTest(5, 5, false, 5);
  s.HitTest(5, 5, true, 5);
  EXPECT_EQ(s.Rebuilds, 1);
  // Bounds are exclusive at right and bottom: the square's points reach 10, so the rectangle runs
  // to 11.
  EXPECT_EQ(r, TRect(0, 0, 11, 11));

  // Handle blocks always count as a change, even an identical one.
  s.SetHotTrackData(s.HotTrackData);
  EXPECT_TRUE(s.Dirty());
  s.GetBounds(r);
  EXPECT_EQ(s.Rebuilds, 2);

  // Setting a single handle also counts as a change, and HitTest rebuilds just as GetBounds does.
  s.SetHandle(0, THotTrackHandle{});
  EXPECT_TRUE(s.Dirty());
  s.HitTest(0, 0, false, 1);
  EXPECT_EQ(s.Rebuilds, 3);
}

TEST(AutoShapeFramework, BoxEdgesInFloatingPoint)
{
  CountingShape s;
  s.SetCenterX(10);
  s.SetWidth(5);
  s.SetCenterY(-3);
  s.SetHeight(4);
  // Edges are the centre minus and plus half the size in floating point: 10 - 2.5 = 7.5 and -3 - 4
  // / 2 = -5.
  EXPECT_FLOAT_EQ(s.GetLeft(), 7.5f);
  EXPECT_FLOAT_EQ(s.GetRight(), 12.5f);
  EXPECT_FLOAT_EQ(s.GetTop(), -5.0f);
  EXPECT_FLOAT_EQ(s.GetBottom(), -1.0f);
}

TEST(AutoShapeFramework, PointsBounds)
{
  struct Case
  {
    TPointArray Points;
    TRect Expected;
  };
  // A single point (3, 4) gives (3, 4, 4, 5) because right and bottom are exclusive; a repeated
  // point adds nothing.
  const Case cases[] = {
    {{{3, 4}}, {3, 4, 4, 5}},
    {{{3, 4}, {-2, 9}, {7, -1}}, {-2, -1, 8, 10}},
    {{{5, 5}, {5, 5}}, {5, 5, 6, 6}},
  };
  for (const Case& c : cases) {
    TRect r;
    TAbstractAutoShape::GetPointsBounds(c.Points, r);
    EXPECT_EQ(r, c.Expected);
  }
}

TEST(AutoShapeFramework, HitTestPolylineEdges)
{
  const TPointArray seg = {{0, 0}, {100, 0}};
  const TPointArray diag = {{0, 0}, {100, 100}};
  const TPointArray dot = {{10, 10}};
  const TPointArray zero = {{10, 10}, {10, 10}};
  const TPointArray none;
  // A single point or a zero-length segment hits anywhere in the square probe: (14, 6) lies 5.66
  // from (10, 10), yet counts at tolerance 5.
  struct Case
  {
    const TPointArray* Points;
    int X, Y, Tolerance;
    bool Hit;
  };
  const Case
    cases[] =
      {
        {&seg, 50, 4, 5, true},    {&seg, 50, 5, 5, false},  // the inflated rectangle excludes y = 5
        {&seg, 50, -5, 5, false},                            // |ey| = 5 is not below the tolerance
        {&seg, 50, -4, 5, true},   {&seg, 105, 0, 5, false}, // right edge of the inflated rectangle
        {&seg, 104, 0, 5, true},                             // beyond the end, but on the line
        {&seg, -5, 0, 5, true},    {&seg, -6, 0, 5, false},
        {&diag, 50, 53, 5, true},  // 2.1 from the line
        {&diag, 50, 58, 5, false}, // 5.7 from the line
        {&dot, 10, 10, 5, true},   {&dot, 14, 14, 5, true},
        {&dot, 5, 5, 5, false}, // point at the right/bottom edge of the probe rectangle
        {&dot, 6, 6, 5, true},     {&dot, 15, 15, 5, true},
        {&dot, 16, 10, 5, false},  {&zero, 14, 6, 5, true},
        {&zero, 6, 14, 5, true},   {&none, 0, 0, 5, false},
      };
  for (const Case& c : cases)
    EXPECT_EQ(TAbstractAutoShape::HitTestPolyline(*c.Points, c.X, c.Y, c.Tolerance), c.Hit)
      << "(" << c.X << ", " << c.Y << ") on " << c.Points->size() << " points";
}

TEST(AutoShapeFramework, RotatePointAboutAndItsCache)
{
  struct Case
  {
    TPoint P;
    int CX, CY;
    float Angle;
    TPoint Expected;
  };
  // Results are rounded to whole pixels: 10 at 45 degrees gives 7.07, so (7, 7); 100 at 30 degrees
  // gives (86.6, 50), so (87, 50).
  const Case cases[] = {
    {{17, -4}, 0, 0, 0.0f, {17, -4}},  {{10, 0}, 0, 0, 90.0f, {0, 10}}, // clockwise on the screen
    {{12, 5}, 2, 5, 90.0f, {2, 15}},   {{10, 0}, 0, 0, 180.0f, {-10, 0}},  {{10, 0}, 0, 0, 45.0f, {7, 7}},
    {{10, 0}, 0, 0, -90.0f, {0, -10}}, {{17, -4}, 3, 3, 0.0f, {17, -4}}, // back to 0 after a cached angle
    {{100, 0}, 0, 0, 30.0f, {87, 50}}, {{0, 100}, 0, 0, 30.0f, {-50, 87}},
  };
  for (const Case& c : cases) {
    TPoint q;
    TAbstractAutoShape::RotatePointAbout(c.P, c.CX, c.CY, c.Angle, q);
    EXPECT_EQ(q, c.Expected) << c.Angle;
  }
}

TEST(AutoShapeFramework, PointOnEllipseAndClamp)
{
  CountingShape s;
  s.SetCenterX(100);
  s.SetCenterY(50);
  s.SetWidth(40);
  s.SetHeight(20);
  s.SetAngle(30); // not applied
  TPoint p;
  // The factor scales the full width and height: 0.5 x 40 = 20 gives x = 120; as on the screen, 90
  // degrees lies below the centre, at y = 50 + 0.5 x 20 = 60.
  s.PointOnEllipse(p, 0.5f, 0);
  EXPECT_EQ(p, TPoint(120, 50));
  s.PointOnEllipse(p, 0.5f, 90);
  EXPECT_EQ(p, TPoint(100, 60));
  s.PointOnEllipse(p, 0.25f, 180);
  EXPECT_EQ(p, TPoint(90, 50));

  // Clamp returns values already in the range unchanged and pulls any other value to the nearer
  // end.
  EXPECT_EQ(TAbstractAutoShape::Clamp(-1, 0, 1), 0);
  EXPECT_EQ(TAbstractAutoShape::Clamp(2, 0, 1), 1);
  EXPECT_EQ(TAbstractAutoShape::Clamp(0.5f, 0, 1), 0.5f);
}

TEST(AutoShapeFramework, PolygonHitTestUsesTheRegionOrTheOutline)
{
  CountingShape s;
  // A real change makes the shape dirty, so the next HitTest builds the square from Next.
  s.SetWidth(1);
  // inside / outside the 10 x 10 square (right and bottom edges excluded)
  EXPECT_TRUE(s.HitTest(5, 5, false, 0));
  EXPECT_TRUE(s.HitTest(0, 0, false, 0));
  EXPECT_TRUE(s.HitTest(9, 9, false, 0));
  EXPECT_FALSE(s.HitTest(10, 5, false, 0));
  EXPECT_FALSE(s.HitTest(-1, 5, false, 0));
  // outline only: the middle is far from every edge
  EXPECT_FALSE(s.HitTest(5, 5, true, 3));
  // (5, 8) is 2 pixels from the bottom edge, within the tolerance of 3.
  EXPECT_TRUE(s.HitTest(5, 8, true, 3));

  // Even-odd: the inner square of a doubled outline is a hole.
  CountingShape ring;
  // Outer square back to its start, then the inner square back to its own start and to the origin,
  // all in one point list.
  ring.Next = {{0, 0},   {30, 0},  {30, 30}, {0, 30},  {0, 0}, {10, 10},
               {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 0}};
  ring.SetWidth(1);
  EXPECT_TRUE(ring.HitTest(5, 5, false, 0));
  EXPECT_FALSE(ring.HitTest(15, 15, false, 0));
}

TEST(AutoShapeFramework, BaseShapeAnswersNothing)
{
  // The bare base class builds no outline: bounds and repaint rectangle shrink to the centre
  // whatever the size, and no point hits.
  TAbstractAutoShape s;
  s.SetCenterX(4);
  s.SetCenterY(6);
  s.SetWidth(100);
  TRect r;
  s.GetBounds(r);
  EXPECT_EQ(r, TRect(4, 6, 4, 6));
  s.GetRepaintRect(r);
  EXPECT_EQ(r, TRect(4, 6, 4, 6));
  EXPECT_FALSE(s.HitTest(4, 6, false, 10));
}

TEST(AutoShapeFramework, DoChangeReportsTheShape)
{
  TPfeilShape s;
  TAbstractAutoShape* sender = nullptr;
  s.DoChange(); // unassigned: nothing
  s.OnChange = [&](TAbstractAutoShape* S) { sender = S; };
  s.DoChange();
  EXPECT_EQ(sender, &s);
}

TEST(AutoShapeFramework, InvalidateUsesTheRepaintRect)
{
  // Records each rectangle and the erase flag that Invalidate passes on.
  struct Target : TRepaintTarget
  {
    std::vector<TRect> Rects;
    bool Erased = true;
    void InvalidateRect(const TRect& R, bool Erase) override
    {
      Rects.push_back(R);
      Erased = Erase;
    }
  } target;
  TPfeilShape s;
  s.SetWidth(100);
  s.SetHeight(50);
  s.Invalidate(target);
  ASSERT_EQ(target.Rects.size(), 1u);
  // The arrow's 100 x 50 box around the origin, exclusive at right and bottom, is invalidated
  // without erasing.
  EXPECT_EQ(target.Rects[0], TRect(-50, -25, 51, 26));
  EXPECT_FALSE(target.Erased);
}
} // namespace autoshapes_auto_shape_framework_test_cases
