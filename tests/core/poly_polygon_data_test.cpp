// The poly-polygon buffer: layout, drawing calls, regions, bounds and hit
// tests, with the cases written out by hand.
#include "core/PolyPolygonData.h"
#include "platform/CanvasRecording.h"

#include <gtest/gtest.h>

namespace core_poly_polygon_data_test_cases {

using platform::RecordingCanvas;

namespace {

void AddPolygon(TPolyPolygonData& D, std::initializer_list<TPoint> Points)
{
  for (const TPoint& p : Points)
    D.AddPoint(p.X, p.Y);
  D.ClosePolygon();
}

} // namespace

TEST(PolyPolygonData, EmptyDataDrawsAndHitsNothing)
{
  TPolyPolygonData d;
  for (int pass = 0; pass < 2; ++pass) {
    RecordingCanvas c;
    d.Fill(c);
    d.DrawOutline(c);
    EXPECT_TRUE(c.Calls().empty());
    EXPECT_TRUE(d.CreateRegion().IsEmpty());
    EXPECT_TRUE(d.CreateUnionRegion().IsEmpty());
    TRect r{1, 2, 3, 4};
    d.GetBounds(r);
    EXPECT_EQ(r, TRect(0, 0, 0, 0));
    EXPECT_FALSE(d.HitTest(0, 0, true, 5));
    EXPECT_FALSE(d.HitTest(0, 0, false, 5));
    // Cleared data is the same as new.
    AddPolygon(d, {{0, 0}, {10, 0}, {0, 10}});
    d.AddPoint(50, 50);
    d.Clear();
  }
}

TEST(PolyPolygonData, PointsAndCountsLieOneAfterTheOther)
{
  TPolyPolygonData d;
  AddPolygon(d, {{0, 0}, {10, 0}, {0, 10}});
  d.AddPointF(2.5f, 3.5f); // halves to even
  d.AddPointF(-2.5f, 7.49f);
  d.ClosePolygon();
  d.ClosePolygon(); // an empty polygon is stored too
  ASSERT_EQ(d.Count(), 3);
  EXPECT_EQ(std::vector<int>(d.GetCounts().begin(), d.GetCounts().end()), (std::vector<int>{3, 2, 0}));
  const std::vector<TPoint> pts(d.GetPoints().begin(), d.GetPoints().end());
  EXPECT_EQ(pts, (std::vector<TPoint>{{0, 0}, {10, 0}, {0, 10}, {2, 4}, {-2, 7}}));
}

TEST(PolyPolygonData, OnePolygonIsOnePolygonCallSeveralAPolyPolygon)
{
  TPolyPolygonData d;
  AddPolygon(d, {{0, 0}, {10, 0}, {0, 10}});
  d.AddPoint(99, 99); // open: not drawn
  RecordingCanvas c;
  d.Fill(c);
  d.DrawOutline(c);
  ASSERT_EQ(c.CallsNamed("Polygon").size(), 1u);
  EXPECT_EQ(c.CallsNamed("Polygon")[0].Args, (std::vector<int>{0, 0, 10, 0, 0, 10}));
  // The outline leaves the closing edge out.
  ASSERT_EQ(c.CallsNamed("Polyline").size(), 1u);
  EXPECT_EQ(c.CallsNamed("Polyline")[0].Args, (std::vector<int>{0, 0, 10, 0, 0, 10}));

  d.Clear();
  AddPolygon(d, {{0, 0}, {4, 0}, {4, 4}});
  AddPolygon(d, {{10, 10}, {12, 10}});
  c.Clear();
  d.Fill(c);
  d.DrawOutline(c);
  ASSERT_EQ(c.CallsNamed("PolyPolygon").size(), 1u);
  EXPECT_EQ(c.CallsNamed("PolyPolygon")[0].Args,
            (std::vector<int>{2, 3, 2, 0, 0, 4, 0, 4, 4, 10, 10, 12, 10}));
  EXPECT_EQ(c.CallsNamed("Polyline").size(), 2u);
}

TEST(PolyPolygonData, TriangleHitTests)
{
  TPolyPolygonData d;
  AddPolygon(d, {{0, 0}, {10, 0}, {0, 10}});
  EXPECT_TRUE(d.HitTest(2, 2, false, 3));   // inside the region
  EXPECT_TRUE(d.HitTest(5, -2, false, 3));  // outside, 2 from the top edge
  EXPECT_FALSE(d.HitTest(-2, 5, false, 3)); // 2 from the closing edge, which is not tested
  EXPECT_FALSE(d.HitTest(2, 2, true, 1));   // inside but away from every edge
  EXPECT_TRUE(d.HitTest(5, -2, true, 3));
  EXPECT_FALSE(d.HitTest(20, 20, false, 3));
}

TEST(PolyPolygonData, NestedPolygonsMakeAHoleOnlyInThePlainRegion)
{
  TPolyPolygonData d;
  AddPolygon(d, {{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  AddPolygon(d, {{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  EXPECT_TRUE(d.CreateRegion().PtInRegion(2, 2));
  EXPECT_FALSE(d.CreateRegion().PtInRegion(10, 10));
  EXPECT_TRUE(d.CreateUnionRegion().PtInRegion(10, 10));
  // The hit test follows the plain region.
  EXPECT_FALSE(d.HitTest(10, 10, false, 2));
  EXPECT_TRUE(d.HitTest(2, 2, false, 2));
}

TEST(PolyPolygonData, BoundsCountOpenPointsAndAddNothing)
{
  TPolyPolygonData d;
  AddPolygon(d, {{3, 4}, {8, -2}, {5, 9}});
  TRect r;
  d.GetBounds(r);
  EXPECT_EQ(r, TRect(3, -2, 8, 9));
  d.AddPoint(-7, 30);
  d.GetBounds(r);
  EXPECT_EQ(r, TRect(-7, -2, 8, 30));
}

TEST(PolyPolygonData, PointNearEdgeTable)
{
  struct Case
  {
    TPoint P;
    bool Hit;
  } cases[] = {
    {{50, 4}, true},   // inside the tolerance
    {{50, 5}, false},  // on the grown box's bottom edge, which is outside
    {{50, -5}, false}, // 5 away: not nearer than the tolerance
    {{105, 0}, false}, // past the right end
    {{-5, 0}, true},   // the left edge of the grown box is inside
  };
  for (const Case& c : cases)
    EXPECT_EQ(PointNearEdge(c.P, {0, 0}, {100, 0}, 5), c.Hit) << c.P.X << "," << c.P.Y;
  // A zero-length edge hits within the box around its point.
  EXPECT_TRUE(PointNearEdge({3, -4}, {0, 0}, {0, 0}, 5));
  EXPECT_FALSE(PointNearEdge({5, 0}, {0, 0}, {0, 0}, 5));
  // Far coordinates neither overflow nor hit by accident.
  EXPECT_FALSE(PointNearEdge({0, 0}, {-2000000000, 1}, {2000000000, 2000000000}, 5));
  EXPECT_TRUE(PointNearEdge({0, 1}, {-2000000000, 1}, {2000000000, 1}, 5));
}
} // namespace core_poly_polygon_data_test_cases
