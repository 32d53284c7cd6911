// The owner-drawn grid as a user drives it: wheel, keys, mouse, scroll bar,
// and its refusals.
#include "pictures/ui/VXDrawGrid.h"
#include "common/FakeServices.h"
#include "core/Localizer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace pictures_vx_draw_grid_test_cases {

namespace {
// The chooser's set-up: no fixed cells, no lines, cells drawn by the owner.
class GridTest : public ::testing::Test
{
protected:
  FakeServices Services;
  TVXDrawGrid Grid;

  void SetUp() override
  {
    Grid.SetFixedCols(0);
    Grid.SetFixedRows(0);
    Grid.SetGridLineWidth(0);
    Grid.SetOptions(goFixedVertLine | goFixedHorzLine);
    Grid.DefaultDrawing = false;
    Grid.SetBorderStyle(false);
    Grid.SetDefaultColWidth(100);
    Grid.SetDefaultRowHeight(110);
    Grid.SetColCount(3);
    Grid.SetRowCount(10);
    Grid.resize(300 + Grid.verticalScrollBar()->sizeHint().width(), 300);
    Grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
  }
  void Wheel(int Delta)
  {
    const QPoint pos(50, 50);
    QWheelEvent e(pos, Grid.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, Delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid.viewport(), &e);
  }
  QPoint CellCentre(int Col, int Row) { return Grid.CellRect(Col, Row).center(); }
};
} // namespace

TEST_F(GridTest, ChooserGeometry)
{
  EXPECT_EQ(Grid.viewport()->height(), 300);
  EXPECT_EQ(Grid.VisibleRowCount(), 2); // the third row is cut
  EXPECT_EQ(Grid.CellRect(1, 2), QRect(100, 220, 100, 110));
  EXPECT_EQ(Grid.MouseCoord(250, 299), QPoint(2, 2));
  EXPECT_EQ(Grid.verticalScrollBar()->maximum(), 127);
}

TEST_F(GridTest, WheelNotchScrollsOneRowAndKeepsTheCurrentCell)
{
  Wheel(-120);
  EXPECT_EQ(Grid.TopRow(), 1);
  EXPECT_EQ(Grid.Row(), 0);
  EXPECT_EQ(Grid.verticalScrollBar()->value(), 127 / 8 + 1); // 1 of 8 steps: 15.875 rounds to 16
  Wheel(-60);
  EXPECT_EQ(Grid.TopRow(), 1); // half a notch waits for the other half
  Wheel(-60);
  EXPECT_EQ(Grid.TopRow(), 2);
  for (int i = 0; i < 20; ++i)
    Wheel(-120);
  EXPECT_EQ(Grid.TopRow(), 8); // rows 8 and 9 are the last two fully visible
  Wheel(120);
  EXPECT_EQ(Grid.TopRow(), 7);
  EXPECT_EQ(Grid.Row(), 0);
}

TEST_F(GridTest, HandledWheelDoesNotScroll)
{
  int calls = 0;
  Grid.OnMouseWheel = [&](TVXDrawGrid*, QWheelEvent*) {
    ++calls;
    return true;
  };
  Wheel(-120);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Grid.TopRow(), 0);
}

TEST_F(GridTest, CutRowIsSelectedWithoutScrollingAndTheNextDownScrolls)
{
  int topChanges = 0;
  Grid.OnTopLeftChanged = [&](TVXDrawGrid*) { ++topChanges; };
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 250));
  EXPECT_EQ(QPoint(Grid.Col(), Grid.Row()), QPoint(1, 2));
  EXPECT_EQ(Grid.TopRow(), 0);
  QTest::keyClick(&Grid, Qt::Key_Down);
  EXPECT_EQ(Grid.Row(), 3);
  EXPECT_EQ(Grid.TopRow(), 2); // row 3 is now the last fully visible one
  EXPECT_EQ(topChanges, 1);
  QTest::keyClick(&Grid, Qt::Key_Up, Qt::ControlModifier); // the view, not the cell
  EXPECT_EQ(Grid.TopRow(), 1);
  EXPECT_EQ(Grid.Row(), 3);
}

TEST_F(GridTest, DraggingBelowTheGridDoesNotScroll)
{
  Grid.SetOptions(Grid.Options() | goRangeSelect);
  QTest::mousePress(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  for (int i = 0; i < 10; ++i) {
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 400 + i),
                     Grid.viewport()->mapToGlobal(QPointF(50, 400 + i)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Grid.viewport(), &move);
    QApplication::processEvents();
  }
  EXPECT_EQ(Grid.TopRow(), 0);
  EXPECT_EQ(Grid.Selection(), QRect(QPoint(0, 0), QPoint(0, 2))); // up to one beyond the visible rows
  QTest::mouseRelease(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 299));
  EXPECT_EQ(Grid.TopRow(), 0);
}

TEST_F(GridTest, RefusedCellsAreNeitherClickedNorReachedByKeys)
{
  Grid.OnSelectCell = [](TVXDrawGrid*, int ACol, int ARow, bool& CanSelect) {
    CanSelect = !(ACol == 1 && ARow == 0);
  };
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 0));
  EXPECT_EQ(QPoint(Grid.Col(), Grid.Row()), QPoint(0, 0));
  QTest::keyClick(&Grid, Qt::Key_Right);
  EXPECT_EQ(QPoint(Grid.Col(), Grid.Row()), QPoint(0, 0));
  QTest::keyClick(&Grid, Qt::Key_Down);
  QTest::keyClick(&Grid, Qt::Key_Right);
  EXPECT_EQ(QPoint(Grid.Col(), Grid.Row()), QPoint(1, 1));
}

TEST_F(GridTest, ThumbIsFollowedOnlyWhenTrackingOrReleased)
{
  QScrollBar* sb = Grid.verticalScrollBar();
  sb->setSliderDown(true);
  sb->setSliderPosition(127);
  EXPECT_EQ(Grid.TopRow(), 0);
  sb->setSliderDown(false); // released
  EXPECT_EQ(Grid.TopRow(), 8);
  Grid.SetOptions(Grid.Options() | goThumbTracking);
  sb->setSliderDown(true);
  sb->setSliderPosition(0);
  EXPECT_EQ(Grid.TopRow(), 0);
  sb->setSliderDown(false);
  // Arrow and page actions of the bar.
  sb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(Grid.TopRow(), 1);
  EXPECT_EQ(sb->value(), 16);
  sb->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(Grid.TopRow(), 2);
  sb->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(Grid.TopRow(), 8);
  EXPECT_EQ(sb->value(), 127);
}

TEST_F(GridTest, CountsAndTheirMessages)
{
  Grid.SetColCount(0);
  EXPECT_EQ(Grid.ColCount(), 1);
  try {
    Grid.SetFixedCols(1);
    ADD_FAILURE();
  } catch (const EInvalidGridOperation& e) {
    EXPECT_EQ(e.Message(),
              QString::fromUtf8("Die Anzahl fester Spalten muß kleiner sein als die Spaltenanzahl"));
  }
  EXPECT_THROW(Grid.SetFixedRows(-1), EInvalidGridOperation);
  EXPECT_THROW(Grid.SetRowCount(200000000), EInvalidGridOperation);
  EXPECT_EQ(Grid.RowCount(), 10);
  EXPECT_THROW(Grid.SetCol(5), EInvalidGridOperation);
  Grid.SetColCount(4);
  Grid.SetFixedCols(1);
  EXPECT_EQ(Grid.Col(), 1);
  // Fewer columns than fixed ones: the fixed count follows.
  Grid.SetColCount(1);
  EXPECT_EQ(Grid.FixedCols(), 0);
}

TEST_F(GridTest, LinesAndOwnerDrawing)
{
  std::vector<QRect> drawn;
  Grid.OnDrawCell = [&](TVXDrawGrid* G, int, int, const QRect& Rect, TVXGridDrawState) {
    EXPECT_NE(G->Canvas(), nullptr);
    drawn.push_back(Rect);
  };
  Grid.grab();
  ASSERT_EQ(drawn.size(), 9u);                      // three rows touch the 300 pixels
  EXPECT_EQ(drawn[1].left(), drawn[0].right() + 1); // no lines: cells touch
  drawn.clear();
  Grid.SetGridLineWidth(1);
  Grid.SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine);
  Grid.grab();
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].left(), drawn[0].right() + 2);
}

TEST_F(GridTest, EditorTakesTextFromTheOwnerAndHandsChangesBack)
{
  Grid.SetOptions(Grid.Options() | goEditing);
  QString stored = QStringLiteral("abc");
  Grid.OnGetEditText = [&](TVXDrawGrid*, int, int, QString& Value) { Value = stored; };
  Grid.OnSetEditText = [&](TVXDrawGrid*, int, int, const QString& Value) { stored = Value; };
  Grid.setFocus();
  QTest::keyClick(&Grid, Qt::Key_F2);
  ASSERT_TRUE(Grid.InplaceEditor() && Grid.InplaceEditor()->isVisible());
  EXPECT_EQ(Grid.InplaceEditor()->text(), "abc");
  QTest::keyClicks(Grid.InplaceEditor(), "de");
  EXPECT_EQ(stored, "abcde");
  QTest::keyClick(Grid.InplaceEditor(), Qt::Key_Return);
  EXPECT_FALSE(Grid.InplaceEditor()->isVisible());
}
} // namespace pictures_vx_draw_grid_test_cases
