/*
 * Checks the small geometry helpers: fitting a size into a box with rounding, clamping and sign,
 * reducing angles into the range 0 to under 360, rectangle order and containment, point distance,
 * swapping, and a test for whether a point lies within a tolerance of a segment.
 */
#include "core/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace core_math_utils_test_cases {

namespace {

// One factor scales both sides so that the tighter side meets the box, enlarging as well as
// shrinking, and the results are rounded. For example, 300x200 into 100x100 gives a factor of 1/3
// and a height of 66.67, which rounds to 67.
TEST(MathUtils, FitSizeIntoBox)
{
  const struct
  {
    int W, H, MaxW, MaxH, EW, EH;
  } cases[] = {
    {100, 50, 200, 200, 200, 100}, // enlarges
    {400, 100, 200, 200, 200, 50}, // shrinks
    {50, 100, 200, 200, 100, 200},
    {3, 2, 4, 4, 4, 3},            // 2.666 rounds to 3
    {300, 200, 100, 100, 100, 67},
    {5, 2, 2, 2, 2, 1},            // 0.8 rounds to 1
    {0, 0, 10, 10, 0, 0},          // nothing to scale
  };
  for (const auto& c : cases) {
    int w = c.W, h = c.H;
    FitSizeIntoBox(w, h, c.MaxW, c.MaxH);
    EXPECT_EQ(w, c.EW) << c.W << "x" << c.H;
    EXPECT_EQ(h, c.EH) << c.W << "x" << c.H;
  }
  // The float version does not round: 100x30 into 10x10 gives exactly 10x3.
  double w = 100, h = 30;
  FitFloatSizeIntoBox(w, h, 10, 10);
  EXPECT_DOUBLE_EQ(w, 10.0);
  EXPECT_DOUBLE_EQ(h, 3.0);
}

TEST(MathUtils, ClampAndSign)
{
  // The arguments run low, value, high: 1500 clamps to the upper bound 1000.
  EXPECT_EQ(ClampFloat(-1000, 1500, 1000), 1000);
  EXPECT_EQ(ClampFloat(-1000, -1500, 1000), -1000);
  EXPECT_EQ(ClampFloat(0, 0.5, 1), 0.5);
  EXPECT_EQ(FloatSign(-0.001f), -1);
  EXPECT_EQ(FloatSign(0.0f), 0);
  // Negative zero counts as zero, not as negative.
  EXPECT_EQ(FloatSign(-0.0f), 0);
  EXPECT_EQ(FloatSign(3.0f), 1);
}

TEST(MathUtils, NormalizeAngle)
{
  const struct
  {
    float A, Expected;
  } cases[] = {
    {-30, 330}, {720, 0}, {360, 0}, {0, 0}, {359.5f, 359.5f}, {-720, 0}, {1000.5f, 280.5f}, {-1e-7f, 0},
  };
  // 1000.5 minus two turns of 720 gives 280.5; -30 wraps to 330.
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(NormalizeAngle(c.A), c.Expected) << c.A;
  // Huge values end (stepping by 360 would not).
  const float big = NormalizeAngle(1e30f);
  EXPECT_GE(big, 0);
  EXPECT_LT(big, 360);
}

TEST(MathUtils, Rectangles)
{
  EXPECT_EQ(NormalizeRect({10, 20, 0, 5}), TRect(0, 5, 10, 20));
  EXPECT_EQ(NormalizeRect({0, 5, 10, 20}), TRect(0, 5, 10, 20));
  const TRect outer(0, 0, 100, 50);
  EXPECT_TRUE(RectInRect(outer, outer)); // edges included
  EXPECT_TRUE(RectInRect(outer, {10, 10, 20, 20}));
  EXPECT_FALSE(RectInRect(outer, {10, 10, 101, 20}));
  EXPECT_FALSE(RectInRect(outer, {-1, 10, 20, 20}));
  EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {3, 4}), 5.0);
  int a = 1, b = 2;
  SwapInt(a, b);
  EXPECT_EQ(a * 10 + b, 21);
}

// The tolerance box includes its left end and excludes its right end: with tolerance 4, x = -4 and
// x = 1003 hit, while -5 and 1004 miss. Diagonal segments use the perpendicular distance: (52,48)
// is 4/√2 ≈ 2.8 off and hits, (53,47) is 6/√2 ≈ 4.2 off and misses.
TEST(MathUtils, PointNearSegment)
{
  const struct
  {
    TPoint P, A, B;
    int Tolerance;
    bool Expected;
  } cases[] = {
    {{500, 3}, {0, 0}, {1000, 0}, 4, true},   // 3 pixels beside the middle
    {{500, 3}, {0, 0}, {1000, 0}, 3, false},
    {{500, -3}, {1000, 0}, {0, 0}, 4, true},  // drawn right to left
    {{-5, 0}, {0, 0}, {1000, 0}, 4, false},   // beyond the end
    {{-4, 0}, {0, 0}, {1000, 0}, 4, true},
    {{1003, 0}, {0, 0}, {1000, 0}, 4, true},
    {{1004, 0}, {0, 0}, {1000, 0}, 4, false}, // right edge of the box excluded
    {{52, 48}, {0, 0}, {100, 100}, 4, true},  // diagonal, 2.8 pixels off
    {{53, 47}, {0, 0}, {100, 100}, 4, false}, // 4.2 pixels off
    {{12, 11}, {10, 10}, {10, 10}, 3, true},  // a point
    {{13, 10}, {10, 10}, {10, 10}, 3, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PointNearSegment(c.P, c.A, c.B, c.Tolerance), c.Expected)
      << c.P.X << "," << c.P.Y << " tol " << c.Tolerance;
}

} // namespace
} // namespace core_math_utils_test_cases
