// The owner-drawn grid as a user drives it: wheel, keys, mouse, scroll bar,
// and its refusals.
#include "pictures/ui/VXDrawGrid.h"
#include "common/FakeServices.h"
#include "core/Localizer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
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

// Sizing and moving with fixed cells: the painted feedback, the moving
// timer, and the editor's second click.
class DragGridTest : public ::testing::Test
{
protected:
  FakeServices Services;
  TVXDrawGrid Grid;

  void SetUp() override
  {
    Grid.SetOptions(Grid.Options() | goColSizing | goRowSizing | goColMoving | goRowMoving);
    Grid.SetColCount(4);
    Grid.SetRowCount(20);
    Grid.Color = QColor(200, 220, 240);
    Grid.FixedColor = QColor(120, 140, 100);
    Grid.SetScrollBars(TScrollStyle::ssNone);
    Grid.SetBorderStyle(false);
    Grid.resize(300, 200);
    Grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    // A click on the fixed corner gives the grid the focus and nothing else,
    // so that only the feedback differs between the pictures.
    Send(QEvent::MouseButtonPress, QPoint(10, 10));
    Send(QEvent::MouseButtonRelease, QPoint(10, 10));
  }
  void Send(QEvent::Type Type, QPoint Pos, ulong Time = 0, QWidget* To = nullptr)
  {
    QWidget* w = To ? To : Grid.viewport();
    const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Type, Pos, w->mapToGlobal(Pos), button, held, Qt::NoModifier);
    e.setTimestamp(Time);
    QApplication::sendEvent(w, &e);
  }
  QImage Shot() { return Grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The pixels that differ between two pictures; each must be the
  // inverse of the one below (drawn in XOR).
  static QList<QPoint> Inverted(const QImage& Before, const QImage& After, int* NotInverted)
  {
    QList<QPoint> out;
    *NotInverted = 0;
    for (int y = 0; y < Before.height(); ++y)
      for (int x = 0; x < Before.width(); ++x) {
        const QRgb a = Before.pixel(x, y), b = After.pixel(x, y);
        if (a == b)
          continue;
        out << QPoint(x, y);
        if ((a ^ b) != 0x00FFFFFFu)
          ++*NotInverted;
      }
    return out;
  }
};

TEST_F(DragGridTest, DottedLineFollowsTheMouseWhileSizing)
{
  struct Case
  {
    bool Columns;
    QPoint Press, To;
  } Cases[] = {
    // The line right of column 1 (64 + 1 + 64), in the fixed row.
    {true, {129, 10}, {170, 12}},
    // The line below row 1 (24 + 1 + 24), in the fixed column.
    {false, {10, 49}, {14, 90}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Columns);
    const QImage before = Shot();
    Send(QEvent::MouseButtonPress, C.Press);
    Send(QEvent::MouseMove, C.To);
    const QImage during = Shot();
    int notInverted = 0;
    const QList<QPoint> diff = Inverted(before, during, &notInverted);
    EXPECT_EQ(notInverted, 0);
    // One dotted line through the whole grid, one pixel wide, at the mouse.
    const int length = C.Columns ? before.height() : before.width();
    EXPECT_GT(diff.size(), length / 4);
    EXPECT_LT(diff.size(), length);
    for (const QPoint& d : diff)
      ASSERT_EQ(C.Columns ? d.x() : d.y(), C.Columns ? C.To.x() : C.To.y()) << d.x() << "," << d.y();
    Send(QEvent::MouseButtonRelease, C.To);
    // Column 1 starts at 65, row 1 at 25.
    if (C.Columns)
      EXPECT_EQ(Grid.ColWidths(1), C.To.x() - 65);
    else
      EXPECT_EQ(Grid.RowHeights(1), C.To.y() - 25);
    Grid.SetDefaultColWidth(64); // drops the individual sizes
    Grid.SetDefaultRowHeight(24);
  }
}

TEST_F(DragGridTest, DropMarkAndTimerWhileMovingARow)
{
  int from = -1, to = -1;
  Grid.OnRowMoved = [&](TVXDrawGrid*, int F, int T) {
    from = F;
    to = T;
  };
  const QImage before = Shot();
  const QRect row2 = Grid.CellRect(0, 2), row4 = Grid.CellRect(0, 4);
  Send(QEvent::MouseButtonPress, row2.center());
  ASSERT_TRUE(Grid.MoveTimer());
  EXPECT_TRUE(Grid.MoveTimer()->isActive());
  EXPECT_EQ(Grid.MoveTimer()->interval(), 60);
  Send(QEvent::MouseMove, row4.center());
  EXPECT_EQ(Grid.MovePos(), 4);
  int notInverted = 0;
  const QList<QPoint> diff = Inverted(before, Shot(), &notInverted);
  EXPECT_EQ(notInverted, 0);
  // A dotted band 5 pixels high on the lower edge of row 4, across the grid.
  const int line = row4.bottom() + 1;
  QSet<int> rows;
  for (const QPoint& d : diff) {
    ASSERT_GE(d.y(), line - 2);
    ASSERT_LE(d.y(), line + 2);
    rows.insert(d.y());
  }
  EXPECT_EQ(rows.size(), 5);
  EXPECT_GT(diff.size(), 5 * before.width() / 4);

  // Inside the scrolling area the timer moves nothing.
  Grid.MoveTimerTick();
  EXPECT_EQ(Grid.TopRow(), 1);
  // Below the grid: one row per tick, the drop place along at the bottom.
  Send(QEvent::MouseMove, QPoint(10, Grid.viewport()->height() + 30));
  const int lastShown = Grid.MovePos();
  for (int tick = 1; tick <= 3; ++tick) {
    Grid.MoveTimerTick();
    EXPECT_EQ(Grid.TopRow(), 1 + tick);
    EXPECT_EQ(Grid.MovePos(), lastShown + tick);
  }
  // Above the scrolling cells (over the fixed row): back up.
  Send(QEvent::MouseMove, QPoint(10, 5));
  Grid.MoveTimerTick();
  EXPECT_EQ(Grid.TopRow(), 3);
  EXPECT_EQ(Grid.MovePos(), 3);
  Send(QEvent::MouseButtonRelease, QPoint(10, 5));
  EXPECT_FALSE(Grid.MoveTimer()->isActive());
  EXPECT_EQ(from, 2);
  EXPECT_EQ(to, 3);
  EXPECT_EQ(Grid.MovePos(), -1);
}

// The click that opens the editor and a click into it soon after make a
// double click; a later one is a plain click.
TEST_F(DragGridTest, SecondClickIntoTheNewEditorIsADoubleClick)
{
  Grid.SetOptions(Grid.Options() | goEditing);
  int doubles = 0;
  Grid.OnDblClick = [&](TVXDrawGrid*) { ++doubles; };
  const ulong interval = ulong(QApplication::doubleClickInterval());
  const struct
  {
    ulong Later;
    int Doubles;
  } Cases[] = {{1, 1}, {interval - 1, 1}, {interval, 0}, {interval + 200, 0}};
  ulong time = 100000;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Later);
    doubles = 0;
    Grid.SetEditorMode(false);
    const QPoint cell = Grid.CellRect(Grid.Col(), Grid.Row()).center();
    Send(QEvent::MouseButtonPress, cell, time);
    Send(QEvent::MouseButtonRelease, cell, time + 1);
    ASSERT_TRUE(Grid.InplaceEditor() && Grid.InplaceEditor()->isVisible());
    TVXDrawGrid::TInplaceEdit* edit = Grid.InplaceEditor();
    Send(QEvent::MouseButtonPress, QPoint(5, 5), time + C.Later, edit);
    // Where the window system saw the double click too, it reports it
    // after the press: still one.
    if (C.Doubles)
      Send(QEvent::MouseButtonDblClick, QPoint(5, 5), time + C.Later, edit);
    Send(QEvent::MouseButtonRelease, QPoint(5, 5), time + C.Later + 1, edit);
    EXPECT_EQ(doubles, C.Doubles);
    // Only the first click into the editor counts.
    Send(QEvent::MouseButtonPress, QPoint(5, 5), time + C.Later + 2, edit);
    EXPECT_EQ(doubles, C.Doubles);
    time += 10 * interval;
  }
}
} // namespace pictures_vx_draw_grid_test_cases
