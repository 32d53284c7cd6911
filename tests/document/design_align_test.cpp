/*
 * Checks that aligning a selection goes by each figure's drawn box, that on a landscape sheet the
 * label's height is the right edge and its width the bottom, and that the align dialog runs only
 * for a selection and records one undo step when confirmed.
 */
#include "design_fixture.h"

namespace document_design_align_test_cases {

namespace {

TEST_F(DesignTest, AlignsRotatedFiguresByTheirDrawnBox)
{
  AddBoxes(3);
  Design.GetFigure(1)->SetWidth(40);
  Design.GetFigure(1)->SetAngle(90);
  Select({0, 1, 2});
  // Against the label every figure's drawn left edge reaches 0, and the three moves form a single
  // undo item.
  Design.AlignSelection(afLeft | afRelLabel);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(Design.GetFigure(i)->GetVisualLeft(), 0, 0.02) << i;
  // Turned by 90 degrees the 40 x 8 box is 8 wide.
  EXPECT_NEAR(Design.GetFigure(1)->CenterX, 4, 0.02);
  EXPECT_DOUBLE_EQ(Design.GetFigure(1)->Width, 40);
  ASSERT_EQ(Design.UndoList.Count(), 1);
  EXPECT_TRUE(Design.Modified);
  EXPECT_TRUE(Design.TrackersShown);
  // Undo puts all three boxes back at the centres they started from.
  Design.Undo();
  EXPECT_DOUBLE_EQ(Design.GetFigure(0)->CenterX, 10);
  EXPECT_DOUBLE_EQ(Design.GetFigure(1)->CenterX, 30);
  EXPECT_DOUBLE_EQ(Design.GetFigure(2)->CenterX, 50);
}

TEST_F(DesignTest, RightAlignmentOnALandscapeSheetUsesTheHeight)
{
  Host.Breite = 100;
  Host.Hoehe = 60;
  Host.Quer = true;
  AddBoxes(2);
  Select({0, 1});
  Design.AlignSelection(afRight | afRelLabel | afBottom);
  EXPECT_NEAR(Design.GetFigure(0)->GetVisualRight(), 60, 0.02);
  EXPECT_NEAR(Design.GetFigure(1)->GetVisualBottom(), 100, 0.02);
}

TEST_F(DesignTest, AlignDialogRunsForTheSelection)
{
  AddBoxes(3);
  Design.ShowAlignDialog();
  EXPECT_TRUE(Host.AlignCountShown.empty());
  Select({1, 2});
  Host.DialogOk = false;
  Design.ShowAlignDialog();
  EXPECT_EQ(Design.UndoList.Count(), 0);
  Host.DialogOk = true;
  // Relative to the last selected element, figure 2 at centre 50, so figure 1 moves to 50.
  Host.AlignFlags = afCenterH | afRelLastElement;
  Design.ShowAlignDialog();
  EXPECT_EQ(Host.AlignCountShown, (std::vector<int>{2, 2}));
  EXPECT_NEAR(Design.GetFigure(1)->CenterX, 50, 0.02);
  EXPECT_EQ(Design.UndoList.Count(), 1);
}

} // namespace
} // namespace document_design_align_test_cases
