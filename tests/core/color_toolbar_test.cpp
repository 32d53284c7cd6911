// The colour toolbar and its shade popup.

#include "core/Colour.h"
#include "core/ui/ZRTColorToolbar.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace core_color_toolbar_test_cases {

namespace {

// A Selection pairs the callback's kind with its colour. The defaulted == lets a whole QList of
// selections be compared at once.
struct Selection
{
  TSelectColorTyp Typ;
  TColor Color;
  bool operator==(const Selection&) const = default;
};

// The toolbar sits 16 px wide against the host's right edge at x = 380. Its 400 px hold 27 cells
// of 14 px (378 px). Other sits at the top-left and receives presses made away from the shades.
struct ColorToolbar : ::testing::Test
{
  FakeServices Fakes;
  QWidget Host;
  TZRTColorToolbar* Bar = nullptr;
  QPushButton* Other = nullptr;
  QList<Selection> Chosen;
  int OtherPresses = 0;

  void SetUp() override
  {
    Host.resize(400, 420);
    Host.move(200, 100);
    Bar = new TZRTColorToolbar(&Host);
    Bar->setGeometry(380, 0, 16, 400);
    Other = new QPushButton(QStringLiteral("x"), &Host);
    Other->setGeometry(10, 10, 60, 30);
    QObject::connect(Other, &QPushButton::pressed, [this] { ++OtherPresses; });
    Bar->OnSelectColor = [this](QObject*, TSelectColorTyp T, TColor C) { Chosen << Selection{T, C}; };
    Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
  }

  // Presses and moves go to the host's window handle, so every point is given in host coordinates;
  // InWin converts from a child widget.
  QWindow* Win() { return Host.windowHandle(); }
  QPoint InWin(QWidget* W, const QPoint& P) { return W->mapTo(&Host, P); }
  // Cell k covers y = 14k to 14k + 13 on the toolbar; (8, 14k + 7) is its centre. Cell 5, for
  // example, is (8,77) on the bar and (388,77) in the host.
  QPoint CellPoint(int Cell) { return InWin(Bar, QPoint(8, Cell * 14 + 7)); }
  // A popup cell as a point of the host window.
  QPoint PopupPoint(int Cell)
  {
    TColorPopup* p = Bar->Popup();
    return Host.mapFromGlobal(p->mapToGlobal(p->CellSquare(Cell).center()));
  }
  void Pump() { QApplication::processEvents(); }
};

} // namespace

// An unsized toolbar is still 16 wide. Cell 0 is white, cell 1 black, and cells 2..26 are hues.
// CellAt divides y by 14: 13 gives 0, 14 gives 1, 377 gives 26, and from 378 = 27 * 14 on it gives
// -1.
TEST(ColorToolbarCells, PaletteAndCellOfAPoint)
{
  TZRTColorToolbar bar;
  EXPECT_EQ(bar.width(), 16);
  EXPECT_EQ(bar.CellColor(0), TColor(0xFFFFFF));
  EXPECT_EQ(bar.CellColor(1), TColor(0));
  // Hue 0 is pure red, 0.5 cyan, 0.66 nearly blue; every hue cell is fully
  // saturated at half lightness: its largest byte 255, its smallest 0.
  EXPECT_EQ(bar.CellColor(2), RGB(255, 0, 0));
  EXPECT_EQ(bar.CellColor(13), RGB(0, 255, 255));
  for (int k = 2; k < 27; ++k) {
    const TColor c = bar.CellColor(k);
    const int hi = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
    const int lo = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
    EXPECT_EQ(hi, 255) << k;
    EXPECT_EQ(lo, 0) << k;
  }
  const struct
  {
    int Y, Cell;
  } cases[] = {{0, 0}, {13, 0}, {14, 1}, {27, 1}, {28, 2}, {377, 26}, {378, -1}, {500, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(TZRTColorToolbar::CellAt(c.Y), c.Cell) << c.Y;
}

// Shade cells are 14 px squares in a grid with a 3 px margin before and 4 after. So one cell is 21
// wide, eleven greys are 3 + 154 + 4 = 161, and 7x7 shades are 105. Anchor x is width + 1. In mode
// 2 the anchor y of 28 is two rows down, at the marked row. Outside the grid CellAt gives -999;
// for example (101,50) has (101 - 3) / 14 = 7, past the last column.
TEST(ColorToolbarCells, PopupModesSizesAndCells)
{
  TZRTColorToolbar bar;
  TColorPopup* p = bar.Popup();
  p->SetMode(0);
  p->SetBaseColor(0xFFFFFF);
  EXPECT_EQ(p->size(), QSize(21, 21));
  EXPECT_EQ(p->Anchor(), QPoint(22, 0));

  p->SetMode(1);
  p->SetBaseColor(0);
  EXPECT_EQ(p->size(), QSize(161, 21));
  EXPECT_EQ(p->Anchor(), QPoint(162, 0));
  ASSERT_EQ(p->Colors().size(), 11u);
  EXPECT_EQ(p->Colors().front(), TColor(0));
  EXPECT_EQ(p->Colors().back(), TColor(0xFFFFFF));
  // The eleven greys must have equal channels and rise strictly from black to white.
  int last = -1;
  for (TColor c : p->Colors()) {
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_EQ(GetGValue(c), GetBValue(c));
    EXPECT_GT(GetRValue(c), last);
    last = GetRValue(c);
  }
  // The middle grey may round to 127 or 128; both are accepted.
  EXPECT_EQ(GetRValue(p->Colors()[5]), 127 + (GetRValue(p->Colors()[5]) == 128)); // half way

  p->SetMode(2);
  p->SetBaseColor(0xFF);
  EXPECT_EQ(p->Anchor(), QPoint(106, 28));
  // For every hue cell the marked shade (row 2, column 6) is that cell's colour.
  for (int k = 2; k < 27; ++k) {
    p->SetBaseColor(bar.CellColor(k));
    EXPECT_EQ(p->size(), QSize(105, 105));
    ASSERT_EQ(p->Colors().size(), 49u);
    EXPECT_EQ(p->Colors()[2 * 7 + 6], bar.CellColor(k)) << k;
  }
  const struct
  {
    QPoint P;
    int Cell;
  } cases[] = {{{3, 3}, 0},     {{16, 16}, 0},   {{17, 3}, 1},      {{3, 17}, 7},     {{100, 100}, 48},
               {{2, 10}, -999}, {{10, 2}, -999}, {{101, 50}, -999}, {{50, 101}, -999}};
  for (const auto& c : cases)
    EXPECT_EQ(p->CellAt(c.P), c.Cell) << c.P.x() << "," << c.P.y();
  EXPECT_EQ(p->CellSquare(8), QRect(17, 17, 14, 14));
}

// A left press on cell 5 opens the 7x7 shades for that cell. Their position is cell - (106, 31):
// the right edge ends one pixel left of the cell's x + 2 (-106 + 105 = -1), and row 2's top, at 3
// + 28, is level with the cell's top.
TEST_F(ColorToolbar, APressShowsTheShadesBesideTheCell)
{
  QTest::mousePress(Win(), Qt::LeftButton, {}, CellPoint(5));
  Pump();
  TColorPopup* p = Bar->Popup();
  ASSERT_TRUE(p->isVisible());
  EXPECT_EQ(p->Mode(), 2);
  EXPECT_EQ(Bar->PressedCell(), 5);
  const QPoint cell = Bar->mapToGlobal(QPoint(2, 5 * 14));
  EXPECT_EQ(p->pos(), cell - QPoint(106, 28 + 3));
  // Its third row lies level with the toolbar cell, its right edge a pixel
  // left of it.
  EXPECT_EQ(p->mapToGlobal(QPoint(0, 3 + 2 * 14)).y(), cell.y());
  EXPECT_EQ(p->geometry().right() + 1, cell.x() - 1);
  // Released on the toolbar: the shades stay.
  QTest::mouseRelease(Win(), Qt::LeftButton, {}, CellPoint(5));
  Pump();
  EXPECT_TRUE(p->isVisible());
  EXPECT_FALSE(Bar->Tracking());

  QImage pic(160, 140, QImage::Format_ARGB32);
  pic.fill(Qt::white);
  {
    QPainter painter(&pic);
    painter.drawPixmap(4, 4, p->grab());
    painter.drawPixmap(130, 4, Bar->grab(QRect(0, 0, 16, 130)));
  }
  ASSERT_TRUE(pic.save(QDir(QUIRA_TEST_OUT).filePath("colortoolbar_shades.png")));
  // Escape closes the shades without a selection.
  QTest::keyClick(p, Qt::Key_Escape);
  Pump();
  EXPECT_FALSE(p->isVisible());
  EXPECT_TRUE(Chosen.isEmpty());
}

// While the right button is held, moving along the bar follows the pointer cell by cell. The
// shades move 14 px per cell and take the new cell's colour. Moving onto shade 29 (row 4, column
// 1) makes it current, and the right release there reports it as a pen colour.
TEST_F(ColorToolbar, DragAlongTheBarAndReleaseRightOnAShadeSetsTheOutline)
{
  TColorPopup* p = Bar->Popup();
  QTest::mousePress(Win(), Qt::RightButton, {}, CellPoint(5));
  Pump();
  ASSERT_TRUE(p->isVisible());
  const QPoint first = p->pos();
  for (int cell = 6; cell <= 9; ++cell) {
    QTest::mouseMove(Win(), CellPoint(cell));
    Pump();
    EXPECT_EQ(Bar->PressedCell(), cell);
  }
  EXPECT_EQ(p->pos(), first + QPoint(0, 4 * 14));
  EXPECT_EQ(p->BaseColor(), Bar->CellColor(9));
  // Into the shades and released on row 4, column 1.
  const int shade = 4 * 7 + 1;
  QTest::mouseMove(Win(), PopupPoint(shade));
  Pump();
  EXPECT_EQ(p->CurrentCell(), shade);
  const TColor expected = p->Colors()[shade];
  QTest::mouseRelease(Win(), Qt::RightButton, {}, PopupPoint(shade));
  Pump();
  EXPECT_FALSE(p->isVisible());
  EXPECT_EQ(Chosen, (QList<Selection>{{sctPen, expected}}));
}

// A left release on a shade reports a fill, and with Ctrl a font colour. Black opens the greys
// (mode 1), whose cell 10 is white. The first cell in mode 0 gives -1.
TEST_F(ColorToolbar, ClickThenPickTheFillAndCtrlNoColourForText)
{
  TColorPopup* p = Bar->Popup();
  // Greys: a click on black, then a left click on a grey: the fill.
  QTest::mouseClick(Win(), Qt::LeftButton, {}, CellPoint(1));
  Pump();
  ASSERT_EQ(p->Mode(), 1);
  QTest::mouseClick(Win(), Qt::LeftButton, {}, PopupPoint(10));
  Pump();
  EXPECT_EQ(Chosen, (QList<Selection>{{sctFill, TColor(0xFFFFFF)}}));

  // The no-colour cell with Ctrl: the text colour, -1.
  Chosen.clear();
  QTest::mouseClick(Win(), Qt::LeftButton, Qt::ControlModifier, CellPoint(0));
  Pump();
  ASSERT_TRUE(p->isVisible());
  EXPECT_EQ(p->Mode(), 0);
  QTest::mouseClick(Win(), Qt::LeftButton, Qt::ControlModifier, PopupPoint(0));
  Pump();
  EXPECT_EQ(Chosen, (QList<Selection>{{sctFont, TColor(-1)}}));
}

TEST_F(ColorToolbar, APressElsewhereClosesWithNothingAndReachesItsWidget)
{
  TColorPopup* p = Bar->Popup();
  QTest::mouseClick(Win(), Qt::LeftButton, {}, CellPoint(12));
  Pump();
  ASSERT_TRUE(p->isVisible());
  // A middle-button release on a shade leaves it open.
  QTest::mouseClick(Win(), Qt::MiddleButton, {}, PopupPoint(3));
  Pump();
  EXPECT_TRUE(p->isVisible());
  // The press away from the shades closes them and still reaches Other.
  QTest::mousePress(Win(), Qt::LeftButton, {}, InWin(Other, QPoint(5, 5)));
  Pump();
  EXPECT_FALSE(p->isVisible());
  EXPECT_FALSE(Bar->PopupOpen());
  EXPECT_EQ(OtherPresses, 1);
  QTest::mouseRelease(Win(), Qt::LeftButton, {}, InWin(Other, QPoint(5, 5)));
  EXPECT_TRUE(Chosen.isEmpty());
}

// A click on cell 20 while the shades are open moves them down (20 - 3) * 14 = 238 px and rebases
// them on cell 20. ClosePopup with sctNone then closes them without a report.
TEST_F(ColorToolbar, APressOnAnotherCellWhileOpenMovesTheShades)
{
  TColorPopup* p = Bar->Popup();
  QTest::mouseClick(Win(), Qt::LeftButton, {}, CellPoint(3));
  Pump();
  const QPoint at3 = p->pos();
  QTest::mouseClick(Win(), Qt::LeftButton, {}, CellPoint(20));
  Pump();
  EXPECT_TRUE(p->isVisible());
  EXPECT_EQ(p->pos(), at3 + QPoint(0, 17 * 14));
  EXPECT_EQ(p->BaseColor(), Bar->CellColor(20));
  Bar->ClosePopup(sctNone, TColor(-1));
  EXPECT_TRUE(Chosen.isEmpty());
}
} // namespace core_color_toolbar_test_cases
