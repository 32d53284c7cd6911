/*
 * Drives TRTFTabelleDataManipulator, which lets the mouse drag the column and row borders of a
 * TRTFTabelleData, through presses, moves and releases given in device pixels. StubArea supplies a
 * scaler of 10 pixels per mm and logs every rectangle it is asked to repaint. Fixture places the
 * default 3 x 3 table as a 60 x 15 mm box and counts OnChange calls; Device maps an unturned mm
 * point through the manipulator's matrix, so tests can aim at border spots at any angle. Drag
 * presses, moves halfway, moves to the end and releases.
 */
#include "richtext/RTFTabelleDataManipulator.h"

#include "core/ScaleCanvas.h"
#include "richtext/RTFTabelleData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace richtext_rtf_tabelle_data_manipulator_test_cases {

namespace {

// A work area of 10 pixels per mm that logs what it was asked to repaint.
class StubArea : public TManipulatorWorkArea
{
public:
  StubArea()
  {
    // 1000 x 800 pixels at 10 per mm, so every mm value in the tests maps to pixels by multiplying
    // by 10.
    Scaler.SetSize(1000, 800);
    Scaler.SetPixelsPerMMX(10);
    Scaler.SetPixelsPerMMY(10);
  }
  TScaleCanvas& ManipulatorScaler() override { return Scaler; }
  void ManipulatorInvalidate(const TRect& R) override { Invalidated.push_back(R); }
  // HasWindow lets a test switch the window off and see that Invalidate then repaints nothing.
  bool ManipulatorHasWindow() const override { return HasWindow; }

  TBmpScaleCanvas Scaler;
  std::vector<TRect> Invalidated;
  bool HasWindow = true;
};

// A 3 x 3 table of 20 x 5 mm cells with its top-left corner at (10, 10) mm.
struct Fixture
{
  StubArea Area;
  TRTFTabelleData Table;
  TRTFTabelleDataManipulator M{Table, Area};
  int Changes = 0;
  Fixture(float Angle = 0)
  {
    // Centre (40, 17.5) with 60 x 15 mm puts the top-left corner at (10, 10), matching the default
    // 3 x 3 table of 20 x 5 mm cells.
    M.CenterX = 40;
    M.CenterY = 17.5f;
    M.Width = 60;
    M.Height = 15;
    M.Angle = Angle;
    M.OnChange = [this](TElementManipulator* Sender) {
      EXPECT_EQ(Sender, &M);
      // The widths still sum to 60 when OnChange runs, so it fires before the new width is
      // written.
      EXPECT_FLOAT_EQ(Table.GetColWidth(0) + Table.GetColWidth(1) + Table.GetColWidth(2), 60)
        << "before the change";
      ++Changes;
    };
  }
  // The device point of a spot (mm, unturned) turned with the table.
  TPoint Device(float X, float Y)
  {
    // UpdateTransform comes first, so Matrix follows any Width, Centre or Angle a test has just
    // changed.
    M.UpdateTransform();
    float TX, TY;
    MatrixTransformPoint(M.Matrix, X, Y, TX, TY);
    return TPoint(Area.Scaler.XToDevice(TX), Area.Scaler.YToDevice(TY));
  }
  bool Drag(TPoint From, TPoint To, Qt::MouseButton B = Qt::LeftButton)
  {
    if (!M.MouseDown(B, {}, From.X, From.Y))
      return false;
    M.MouseMove({}, (From.X + To.X) / 2, (From.Y + To.Y) / 2);
    M.MouseMove({}, To.X, To.Y);
    return M.MouseUp(B, {}, To.X, To.Y);
  }
};

TEST(RTFTabelleDataManipulator, HandleSpotsAreHitWithinThreePixels)
{
  Fixture F;
  const TPoint Col0 = F.Device(30, 10); // right border of column 0, top end
  int Cursor = 0;
  // The spot at (300, 100) px is hit 3 pixels off in both directions but not 4 off in either.
  EXPECT_TRUE(F.M.GetCursor(Col0.X + 3, Col0.Y + 3, Cursor));
  EXPECT_EQ(Cursor, 210);
  EXPECT_FALSE(F.M.GetCursor(Col0.X + 4, Col0.Y, Cursor));
  EXPECT_FALSE(F.M.GetCursor(Col0.X, Col0.Y - 4, Cursor));
  EXPECT_TRUE(F.M.MouseDown(Qt::LeftButton, {}, Col0.X + 3, Col0.Y + 3));
  EXPECT_EQ(F.M.DragIndex, 0);
  EXPECT_FALSE(F.M.DragRows);
  F.M.MouseUp(Qt::LeftButton, {}, Col0.X + 3, Col0.Y + 3);
  EXPECT_FALSE(F.M.MouseDown(Qt::LeftButton, {}, Col0.X - 4, Col0.Y));
  // Row 1's bottom border lies at 10 + 2 x 5 = 20 mm.
  const TPoint Row1 = F.Device(10, 20); // bottom border of row 1, left end
  EXPECT_TRUE(F.M.MouseDown(Qt::LeftButton, {}, Row1.X - 3, Row1.Y + 2));
  EXPECT_EQ(F.M.DragIndex, 1);
  EXPECT_TRUE(F.M.DragRows);
}

TEST(RTFTabelleDataManipulator, OfNeighbouringSpotsTheLastIsTaken)
{
  Fixture F;
  F.M.OnChange = nullptr;
  F.Table.SetColWidth(1, 0.3f); // spots at 300, 303 and 305 px
  F.Table.SetColWidth(2, 0.2f);
  F.M.Width = 20.5f;
  F.M.CenterX = 10 + F.M.Width / 2;
  const TPoint S = F.Device(30, 10);
  // Borders lie at 300, 303 and 305 px: a press at 302 is within 3 pixels of all three and takes
  // the last, index 2; a press at 300 reaches only the first two and takes index 1.
  ASSERT_TRUE(F.M.MouseDown(Qt::LeftButton, {}, S.X + 2, S.Y));
  EXPECT_EQ(F.M.DragIndex, 2);
  F.M.MouseUp(Qt::LeftButton, {}, S.X + 2, S.Y);
  ASSERT_TRUE(F.M.MouseDown(Qt::LeftButton, {}, S.X, S.Y));
  EXPECT_EQ(F.M.DragIndex, 1) << "305 is 5 px off";
}

TEST(RTFTabelleDataManipulator, DraggedSizesSnapToTheStepAndNeverGoNegative)
{
  struct Case
  {
    float Step;
    int DX; // pixels at 10 per mm
    float Width;
  };
  // A 74 px move is 7.4 mm, giving 27.4 mm: step 1 snaps to 27, step 0.5 to 27.5 and step 0 keeps
  // 27.4; 76 px gives 27.6, snapped to 28; -900 px would give -70, held at 0. The box width
  // becomes the other columns' 40 mm plus the new width.
  for (Case C :
       {Case{1, 74, 27}, Case{1, 76, 28}, Case{0, 74, 27.4f}, Case{0.5f, 74, 27.5f}, Case{1, -900, 0}}) {
    Fixture F;
    F.M.Step = C.Step;
    const TPoint S = F.Device(30, 10);
    // The 7 px vertical part of the move leaves a column border's width alone.
    ASSERT_TRUE(F.Drag(S, TPoint(S.X + C.DX, S.Y + 7)));
    EXPECT_NEAR(F.Table.GetColWidth(0), C.Width, 1e-4) << C.Step << " " << C.DX;
    EXPECT_NEAR(F.M.Width, 40 + C.Width, 1e-4);
    EXPECT_EQ(F.Changes, 1);
    EXPECT_FALSE(F.M.Dragging());
  }
}

TEST(RTFTabelleDataManipulator, WideningTheFirstColumnKeepsTheTurnedCorner)
{
  for (float Angle : {0.0f, 90.0f, 30.0f}) {
    Fixture F(Angle);
    F.M.Step = 1;
    const TPoint Corner = F.Device(10, 10);
    // In the unturned frame the border moves 100 px (10 mm) right.
    const TPoint S = F.Device(30, 10);
    const TPoint To = F.Device(40, 10);
    ASSERT_TRUE(F.Drag(S, To)) << Angle;
    EXPECT_NEAR(F.Table.GetColWidth(0), 30, 1e-4) << Angle;
    EXPECT_NEAR(F.M.Width, 70, 1e-4);
    EXPECT_NEAR(F.M.Height, 15, 1e-4);
    // With width 70 the corner sits at CenterX - 35, CenterY - 7.5; it must land on the same
    // device pixel as before the drag, within 1.
    const TPoint After = F.Device(F.M.CenterX - 35, F.M.CenterY - 7.5f);
    EXPECT_NEAR(After.X, Corner.X, 1) << Angle;
    EXPECT_NEAR(After.Y, Corner.Y, 1) << Angle;
  }
}

TEST(RTFTabelleDataManipulator, TurnedSpotsFollowTheTable)
{
  Fixture F(90);
  // A quarter turn about (40, 17.5): the top end of column 0's border at (30, 10)
  // lands at (47.5, 7.5).
  const TPoint S = F.Device(30, 10);
  // The corner offset (-10, -7.5) from the centre turns to (7.5, -10).
  EXPECT_EQ(S.X, 475);
  EXPECT_EQ(S.Y, 75);
  int Cursor = 0;
  EXPECT_TRUE(F.M.GetCursor(475, 75, Cursor));
  EXPECT_FALSE(F.M.GetCursor(300, 100, Cursor)) << "the unturned place is no spot";
}

TEST(RTFTabelleDataManipulator, OnlyTheLeftButtonDragsAndMissesChangeNothing)
{
  Fixture F;
  const TPoint S = F.Device(30, 10);
  EXPECT_FALSE(F.M.MouseDown(Qt::RightButton, {}, S.X, S.Y));
  EXPECT_FALSE(F.M.Dragging());
  EXPECT_FALSE(F.M.MouseMove({}, S.X + 50, S.Y));
  ASSERT_TRUE(F.M.MouseDown(Qt::LeftButton, {}, S.X, S.Y));
  F.M.MouseMove({}, S.X + 50, S.Y);
  EXPECT_FALSE(F.M.MouseUp(Qt::RightButton, {}, S.X + 50, S.Y));
  EXPECT_TRUE(F.M.Dragging());
  EXPECT_EQ(F.Changes, 0);
  EXPECT_FLOAT_EQ(F.Table.GetColWidth(0), 20);
  EXPECT_TRUE(F.M.MouseUp(Qt::LeftButton, {}, S.X + 50, S.Y));
  EXPECT_EQ(F.Changes, 1);
  Fixture G;
  EXPECT_FALSE(G.M.MouseDown(Qt::LeftButton, {}, 600, 600));
  EXPECT_FALSE(G.M.MouseUp(Qt::LeftButton, {}, 600, 600));
  EXPECT_EQ(G.Changes, 0);
}

TEST(RTFTabelleDataManipulator, RubberLinesAndRepaints)
{
  Fixture F;
  const TPoint S = F.Device(30, 10);
  ASSERT_TRUE(F.M.MouseDown(Qt::LeftButton, {}, S.X, S.Y));
  F.Area.Invalidated.clear();
  F.M.MouseMove({}, S.X + 50, S.Y);
  // Old and new lines are repainted.
  ASSERT_EQ(F.Area.Invalidated.size(), 2u);
  // The earlier rectangle lies to the left, as the line moved 50 px to the right.
  EXPECT_LT(F.Area.Invalidated[0].Right, F.Area.Invalidated[1].Right);
  const auto L = F.M.RubberLines();
  // Top and bottom edges from the box's right edge to the new end, the
  // dragged border and the two later borders shifted by 5 mm.
  ASSERT_EQ(L.size(), 5u);
  EXPECT_FLOAT_EQ(L[0].X1, 35);
  EXPECT_FLOAT_EQ(L[0].X2, 75);
  EXPECT_FLOAT_EQ(L[2].X1, 35);
  // Each later border moves by the same 5 mm: 50 to 55 and 70 to 75.
  EXPECT_FLOAT_EQ(L[3].X1, 55);
  EXPECT_FLOAT_EQ(L[4].X1, 75);
  F.M.MouseUp(Qt::LeftButton, {}, S.X + 50, S.Y);
  EXPECT_TRUE(F.M.RubberLines().empty());

  // Handles are invalidated only once the window exists.
  F.Area.Invalidated.clear();
  F.M.Invalidate();
  EXPECT_EQ(F.Area.Invalidated.size(), 6u);
  F.Area.HasWindow = false;
  F.Area.Invalidated.clear();
  F.M.Invalidate();
  EXPECT_TRUE(F.Area.Invalidated.empty());
  TRect B;
  F.M.GetBounds(B);
  // Bounds run 10 px beyond the box: the left edge at 10 mm is 100 px, less 10 gives 90; after the
  // drag the width is 65 mm, so the right edge is at 75 mm, 750 px, plus 10.
  EXPECT_EQ(B.Left, 90);
  EXPECT_EQ(B.Top, 90);
  EXPECT_EQ(B.Right, 10 * (10 + 65) + 10);
}

} // namespace
} // namespace richtext_rtf_tabelle_data_manipulator_test_cases
