// Polygon regions: the point test without a region must answer exactly as
// a built region does, and far-reaching polygons must still build quickly.
#include "platform/CanvasRegion.h"

#include <gtest/gtest.h>

#include <random>

namespace platform_region_polygon_test_cases {

using namespace platform;

TEST(RegionPolygon, PointTestAgreesWithBuiltRegions)
{
  std::mt19937 rng(7);
  int checked = 0;
  for (int round = 0; round < 400; ++round) {
    // One to three random polygons, self-crossing as they come.
    std::vector<TPoint> points;
    std::vector<int> counts;
    const int polygons = 1 + int(rng() % 3);
    for (int p = 0; p < polygons; ++p) {
      const int n = 3 + int(rng() % 6);
      for (int i = 0; i < n; ++i)
        points.emplace_back(int(rng() % 40) - 20, int(rng() % 40) - 20);
      counts.push_back(n);
    }
    const int mode = round % 2 ? WINDING : ALTERNATE;
    const Region r = polygons == 1 ? Region::CreatePolygonRgn(points, mode)
                                   : Region::CreatePolyPolygonRgn(points, counts, mode);
    for (int y = -22; y < 22; ++y)
      for (int x = -22; x < 22; ++x) {
        ASSERT_EQ(Region::PolygonContains(points, counts, mode, x, y), r.PtInRegion(x, y))
          << "round " << round << " at " << x << "," << y;
        ++checked;
      }
  }
  EXPECT_EQ(checked, 400 * 44 * 44);
}

TEST(RegionPolygon, FarReachingPolygonsAreCutToAFrame)
{
  // Without the cut this region would take two billion scan lines.
  const TPoint tall[] = {{0, -2000000000}, {10, 2000000000}, {-10, 2000000000}};
  const Region r = Region::CreatePolygonRgn(tall, ALTERNATE);
  EXPECT_TRUE(r.PtInRegion(0, 0));
  EXPECT_FALSE(r.PtInRegion(20, 0));
  EXPECT_EQ(r.PtInRegion(3, 100), Region::PolygonContains(tall, ALTERNATE, 3, 100));
  const int counts[] = {3};
  EXPECT_TRUE(Region::CreatePolyPolygonRgn(tall, counts, WINDING).PtInRegion(0, 0));
}
} // namespace platform_region_polygon_test_cases
