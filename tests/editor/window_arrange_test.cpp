#include "editor/WindowArrange.h"

#include <gtest/gtest.h>

namespace editor_window_arrange_test_cases {

TEST(WindowArrange, TilesShareTheAreaAndTheLastTakesTheRest)
{
  const QRect area(0, 0, 100, 50);
  const auto across = TileRects(area, 3, Qt::Horizontal);
  ASSERT_EQ(across.size(), 3u);
  EXPECT_EQ(across[0], QRect(0, 0, 33, 50));
  EXPECT_EQ(across[1], QRect(33, 0, 33, 50));
  EXPECT_EQ(across[2], QRect(66, 0, 34, 50));
  const auto down = TileRects(area, 2, Qt::Vertical);
  EXPECT_EQ(down[0], QRect(0, 0, 100, 25));
  EXPECT_EQ(down[1], QRect(0, 25, 100, 25));
  EXPECT_TRUE(TileRects(area, 0, Qt::Vertical).empty());
  // More windows than pixels still gives every window a pixel.
  for (const QRect& r : TileRects(QRect(0, 0, 3, 3), 5, Qt::Horizontal))
    EXPECT_GE(r.width(), 1);
}

TEST(WindowArrange, IconsLineUpFromTheBottomLeft)
{
  const auto r = IconRects(QRect(0, 0, 100, 200), 3, QSize(40, 20));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], QRect(0, 180, 40, 20));
  EXPECT_EQ(r[1], QRect(40, 180, 40, 20));
  EXPECT_EQ(r[2], QRect(0, 160, 40, 20)); // two fit in a row
  EXPECT_TRUE(IconRects(QRect(0, 0, 100, 200), 2, QSize(0, 20)).empty());
}
} // namespace editor_window_arrange_test_cases
