/*
 * Tests AlignItems on plain boxes that keep a centre and a size and work out their edges from
 * them. Items hands the boxes over as pointers in vector order, so a box's index is its selection
 * order, and the last one is the last selected. The cases cover distribution by equal gaps, by
 * centres and by edges; alignment to the label, the selection or the last element; spreading over
 * the label; and the landscape swap of the label extent. Expected values are edges or centres read
 * back from the moved boxes.
 */
#include "document/Align.h"

#include <gtest/gtest.h>

#include <vector>

namespace document_align_test_cases {

namespace {

// A box given by its centre and drawn size.
struct Box : TAlignItem
{
  // The centre and size are in label units; only the centres change when AlignItems runs.
  Box(double CX, double CY, double W, double H) : Cx(CX), Cy(CY), W(W), H(H) {}
  double Cx, Cy, W, H;
  double CenterX() override { return Cx; }
  double CenterY() override { return Cy; }
  double VisualWidth() override { return W; }
  double VisualHeight() override { return H; }
  void SetCenterX(double X) override { Cx = X; }
  void SetCenterY(double Y) override { Cy = Y; }
  double Left() const { return Cx - W / 2; }
  double Right() const { return Cx + W / 2; }
  double Top() const { return Cy - H / 2; }
  double Bottom() const { return Cy + H / 2; }
};

std::vector<TAlignItem*> Items(std::vector<Box>& Boxes)
{
  std::vector<TAlignItem*> out;
  for (Box& b : Boxes)
    out.push_back(&b);
  return out;
}

TEST(AlignItems, EqualGapsPutTheMiddleBoxBetween)
{
  // Selection order is not the order on the page.
  std::vector<Box> b{{85, 0, 30, 5}, {60, 0, 20, 5}, {5, 0, 10, 5}};
  // The boxes span 0 to 100 with widths of 30, 20 and 10, which leaves 40 free and so two gaps of
  // 20. The outer boxes stay put, and the middle box lands at 30 to 50.
  AlignItems(Items(b), afDistGapH, 200, 100);
  EXPECT_DOUBLE_EQ(b[2].Left(), 0);
  EXPECT_DOUBLE_EQ(b[1].Left(), 30);
  EXPECT_DOUBLE_EQ(b[1].Right(), 50);
  EXPECT_DOUBLE_EQ(b[0].Right(), 100);
}

TEST(AlignItems, DistributedCentresAndEdges)
{
  struct Case
  {
    TAlignFlags Flags;
    std::vector<double> Start; // centres X (or Y)
    std::vector<double> Expected;
  } cases[] = {
    {afDistCenterH, {0, 10, 11, 30}, {0, 10, 20, 30}}, {afDistCenterH, {30, 11, 0, 10}, {30, 20, 0, 10}},
    {afDistLeft, {5, 50, 9, 95}, {5, 65, 35, 95}},     {afDistRight, {5, 50, 9, 95}, {5, 65, 35, 95}},
    {afDistCenterV, {0, 10, 11, 30}, {0, 10, 20, 30}}, {afDistCenterH, {40, 10}, {40, 10}},
  };
  for (const Case& c : cases) {
    std::vector<Box> b;
    // Vertical cases put the start values in Cy and fix Cx at 1.
    const bool v = c.Flags == afDistCenterV;
    for (double x : c.Start)
      b.emplace_back(v ? 1 : x, v ? x : 1, 10, 10);
    AlignItems(Items(b), c.Flags, 200, 200);
    for (size_t i = 0; i < b.size(); ++i)
      EXPECT_DOUBLE_EQ(v ? b[i].Cy : b[i].Cx, c.Expected[i]) << "flags " << c.Flags << " box " << i;
  }
}

TEST(AlignItems, AlignmentTargets)
{
  // Label 200 x 100; boxes in selection order, the last one selected last.
  auto make = [] { return std::vector<Box>{{30, 20, 20, 10}, {100, 60, 40, 20}, {150, 40, 10, 30}}; };
  struct Case
  {
    TAlignFlags Flags;
    bool Vertical;
    int Edge; // 0 low, 1 centre, 2 high
    double Target;
  } cases[] = {
    {afLeft, false, 0, 0},
    {afLeft | afRelLabel, false, 0, 0},
    {afCenterH, false, 1, 0},
    {afCenterH | afRelLabel, false, 1, 100},
    {afRight, false, 2, 200},
    {afRight | afRelLastElement, false, 2, 155},
    {afCenterH | afRelLastElement, false, 1, 150},
    {afLeft | afRelSelection, false, 0, 20},
    {afCenterH | afRelSelection, false, 1, 87.5},
    {afRight | afRelSelection, false, 2, 155},
    {afTop | afRelLabel, true, 0, 0},
    {afCenterV | afRelLabel, true, 1, 50},
    {afBottom, true, 2, 100},
    {afBottom | afRelSelection, true, 2, 70},
    {afTop | afRelSelection, true, 0, 15},
    {afCenterV | afRelLastElement, true, 1, 40},
    // The selection reference overrides the others.
    {afLeft | afRelLabel | afRelSelection, false, 0, 20},
  };
  for (const Case& c : cases) {
    std::vector<Box> b = make();
    AlignItems(Items(b), c.Flags, 200, 100);
    for (size_t i = 0; i < b.size(); ++i) {
      // Edge chooses the low edge, the centre or the high edge in the tested direction; every box
      // must reach the same target.
      const double got = c.Vertical ? (c.Edge == 0   ? b[i].Top()
                                       : c.Edge == 1 ? b[i].Cy
                                                     : b[i].Bottom())
                                    : (c.Edge == 0   ? b[i].Left()
                                       : c.Edge == 1 ? b[i].Cx
                                                     : b[i].Right());
      EXPECT_DOUBLE_EQ(got, c.Target) << "flags " << c.Flags << " box " << i;
      // The other direction stays.
      EXPECT_DOUBLE_EQ(c.Vertical ? b[i].Cx : b[i].Cy, c.Vertical ? make()[i].Cx : make()[i].Cy);
    }
  }
}

TEST(AlignItems, SpreadOverTheLabel)
{
  std::vector<Box> b{{50, 0, 10, 10}, {20, 0, 20, 10}, {80, 0, 10, 10}};
  // The leftmost box goes to 0 and the rightmost to 200 minus its width of 10, which is 190. The
  // middle box's left falls halfway, at 95.
  AlignItems(Items(b), afDistLeft | afSpreadOverLabel, 200, 100);
  EXPECT_DOUBLE_EQ(b[1].Left(), 0);
  EXPECT_DOUBLE_EQ(b[2].Right(), 200);
  EXPECT_DOUBLE_EQ(b[0].Left(), (0 + 190) / 2.0);

  std::vector<Box> two{{50, 50, 10, 10}, {20, 20, 10, 10}};
  AlignItems(Items(two), afDistGapV | afSpreadOverLabel, 200, 100);
  EXPECT_DOUBLE_EQ(two[1].Top(), 0);
  EXPECT_DOUBLE_EQ(two[0].Bottom(), 100);

  // One figure: nothing to divide by.
  std::vector<Box> one{{50, 50, 10, 10}};
  // With one box there are no gaps to spread, so both centres must stay unchanged.
  AlignItems(Items(one), afDistCenterH | afDistGapV, 200, 100);
  EXPECT_DOUBLE_EQ(one[0].Cx, 50);
  EXPECT_DOUBLE_EQ(one[0].Cy, 50);
}

TEST(AlignItems, LandscapeSwapsTheLabelExtent)
{
  double w, h;
  AlignLabelExtent(100, 50, false, w, h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  // In landscape the width and height of the label come back swapped.
  AlignLabelExtent(100, 50, true, w, h);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 100);
}

} // namespace
} // namespace document_align_test_cases
