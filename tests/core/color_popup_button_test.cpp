// The colour button and its palette: sizes, layout, hit test, placement,
// and the palette driven by the mouse.

#include "core/ColorList.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"

#include "SettingsEnv.h"
#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace core_color_popup_button_test_cases {

namespace {

// Each test gets a 300x200 host at (100,100) holding the colour button at (10,10) and a plain push
// button at (200,150) that takes presses made away from the palette. Changes and Menus record the
// button's two callbacks in the order they fire. OtherPresses counts presses that reach Other.
struct ColorPopupButton : ::testing::Test
{
  TSettingsEnv Env;
  FakeServices Fakes;
  QWidget Host;
  TVXColorPopupButton* Button = nullptr;
  QPushButton* Other = nullptr;
  QList<TColor> Changes;
  QList<int> Menus;
  int OtherPresses = 0;

  void SetUp() override
  {
    // The custom colour list is cleared before and after each test. Colours added by one test
    // would otherwise add a row to the palette and change the heights that other tests expect.
    ResetCustomColors();
    // A 1280x1024 screen leaves room below the button, so the palette opens in its plain place
    // unless a test shrinks the screen.
    Fakes.Screen->Size = QSize(1280, 1024);
    Host.resize(300, 200);
    Host.move(100, 100);
    Button = new TVXColorPopupButton(&Host);
    Button->move(10, 10);
    Other = new QPushButton(QStringLiteral("x"), &Host);
    Other->setGeometry(200, 150, 80, 30);
    // This counts presses, not clicks, so a test can see a press arrive while the same press
    // closes the palette.
    QObject::connect(Other, &QPushButton::pressed, [this] { ++OtherPresses; });
    Button->OnColorChange = [this](QObject*, TColor C) { Changes << C; };
    Button->OnMenuButtonClick = [this](QObject*, int I) { Menus << I; };
    // The host must be shown and exposed before mapToGlobal and presses sent through the window
    // handle mean anything.
    Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
  }
  void TearDown() override { ResetCustomColors(); }

  TVXColorPopupForm* Popup() const { return Button->PopupForm(); }
  void Pump() { QApplication::processEvents(); }
  // (5,10) lies inside the 12x22 arrow part at (24,0), so the click opens the palette rather than
  // applying the colour.
  void OpenByArrow()
  {
    QTest::mouseClick(Button->ArrowButton(), Qt::LeftButton, {}, QPoint(5, 10));
    Pump();
    ASSERT_TRUE(Popup()->isVisible());
  }
  // Through the window system, as a real press arrives: while a popup is
  // open it goes to the popup first.
  static void WindowPress(QWidget* W, const QPoint& Local)
  {
    QTest::mousePress(W->window()->windowHandle(), Qt::LeftButton, {}, W->mapTo(W->window(), Local));
  }
  static void WindowRelease(QWidget* W, const QPoint& Local)
  {
    QTest::mouseRelease(W->window()->windowHandle(), Qt::LeftButton, {}, W->mapTo(W->window(), Local));
  }
  // Standard cells are 18 px squares, eight to a row, starting at the section's top-left corner;
  // adding 9 gives a cell's centre. For example, index 16 is column 0, row 2, which gives top-left
  // + (9, 45).
  QPoint StandardCell(int Index) const
  {
    const QRect g = Popup()->SectionRect(csStandard);
    return g.topLeft() + QPoint((Index % 8) * 18 + 9, (Index / 8) * 18 + 9);
  }
};

} // namespace

// Whatever size is asked for, the button stays 36x22. Palette width 154 is 5 + 8 cells of 18 + 5.
// Brush adds a 22 px "none" row and two 22 px rows after the separator, for 178. Pen has one such
// row after it, for 156. Colour and font give 134: 5 + 90 + 12 + 22 + 5. The Sections values are
// compared exactly as given.
TEST_F(ColorPopupButton, KeepsItsSizeAndLaysItsPartsOutPerStyle)
{
  Button->resize(100, 50);
  EXPECT_EQ(Button->size(), QSize(36, 22));
  struct
  {
    TColorButtonStyle Style;
    QRect Main;
    bool Arrow;
    int Sections;
    int Height; // palette without custom colours
  } cases[] = {
    {cbsColor, QRect(0, 0, 36, 22), false, 11, 134},
    {cbsBrush, QRect(0, 0, 24, 22), true, 31, 5 + 22 + 90 + 12 + 22 + 22 + 5},
    {cbsPen, QRect(0, 0, 24, 22), true, 15, 5 + 22 + 90 + 12 + 22 + 5},
    {cbsFont, QRect(0, 0, 24, 22), true, 11, 134},
  };
  for (const auto& c : cases) {
    Button->SetColorButtonStyle(c.Style);
    EXPECT_EQ(Button->MainButton()->geometry(), c.Main) << c.Style;
    EXPECT_EQ(Button->ArrowButton()->isVisible(), c.Arrow) << c.Style;
    if (c.Arrow) {
      EXPECT_EQ(Button->ArrowButton()->geometry(), QRect(24, 0, 12, 22));
    }
    EXPECT_EQ(Popup()->Sections(), c.Sections);
    // The size is checked after an explicit UpdateLayout, which recomputes the palette from the
    // current style.
    Popup()->UpdateLayout();
    EXPECT_EQ(Popup()->size(), QSize(154, c.Height)) << c.Style;
  }
}

// Nine colours need ceil(9/8) = 2 rows of 18 px. The user section starts at 5 + 90 + 12 = 107. The
// point (14, 134) is column 0, row 1, which is index 8, the ninth colour 0x010101 * 9. At x = 32,
// column 1 of that row would be index 9, which holds no colour.
TEST_F(ColorPopupButton, CustomColoursMakeARowOfEightPerStartedEight)
{
  for (int i = 0; i < 9; ++i)
    GetCustomColors().AddColor(0x010101 * (i + 1), 0);
  Button->SetColorButtonStyle(cbsColor);
  Popup()->UpdateLayout();
  // 5 + standard 90 + separator 12 + two rows 36 + separator 12 + row 22 + 5
  EXPECT_EQ(Popup()->height(), 182);
  EXPECT_EQ(Popup()->SectionRect(csUser), QRect(5, 107, 144, 36));
  TColor c = 0;
  // Second row, first cell: the ninth colour; the next cell is empty.
  EXPECT_EQ(Popup()->ChoiceAt(QPoint(14, 107 + 27), c), ccColor);
  EXPECT_EQ(c, TColor(0x090909));
  EXPECT_EQ(Popup()->ChoiceAt(QPoint(32, 107 + 27), c), ccNothing);
}

// In brush style the sections stack downwards: none at 5..27, standard at 27..117, a 12 px
// separator at 117..129, other at 129..151, gradient at 151..173. The texture section is empty.
// (148,116) is 5 + 143, 27 + 89: the last pixel of cell 63. (59,63) is column 3, row 2, index 19.
// x = 2 and x = 151 lie in the 5 px margins.
TEST_F(ColorPopupButton, ItemsUnderThePointer)
{
  Button->SetColorButtonStyle(cbsBrush);
  Popup()->UpdateLayout();
  const QRect none = Popup()->SectionRect(csNone);
  const QRect std = Popup()->SectionRect(csStandard);
  EXPECT_EQ(none, QRect(5, 5, 144, 22));
  EXPECT_EQ(std, QRect(5, 27, 144, 90));
  EXPECT_EQ(Popup()->SectionRect(csOther), QRect(5, 129, 144, 22));
  EXPECT_EQ(Popup()->SectionRect(csGradient), QRect(5, 151, 144, 22));
  EXPECT_TRUE(Popup()->SectionRect(csTexture).isEmpty());
  struct
  {
    QPoint P;
    int Choice;
    TColor Color;
  } cases[] = {
    {QPoint(5, 27), ccColor, 0x000000}, // first cell, its corner
    {QPoint(5 + 17, 27 + 17), ccColor, 0x000000},
    {QPoint(5 + 18, 27), ccColor, 0x003399}, // next column
    {QPoint(148, 116), ccColor, 0xFFFFFF},   // last cell, last pixel
    {QPoint(5 + 18 * 3, 27 + 18 * 2), ccColor, 0x669933},
    {QPoint(77, 16), ccNone, 0},
    {QPoint(77, 122), ccNothing, 0}, // separator
    {QPoint(77, 140), ccOther, 0},
    {QPoint(77, 160), ccGradient, 0},
    {QPoint(2, 60), ccNothing, 0}, // frame
    {QPoint(151, 60), ccNothing, 0},
  };
  for (const auto& c : cases) {
    // The value is seeded with something no expected cell holds, so a match proves ChoiceAt wrote
    // it, even for black at the first cell.
    TColor color = 0x123;
    EXPECT_EQ(Popup()->ChoiceAt(c.P, color), c.Choice) << c.P.x() << "," << c.P.y();
    if (c.Choice == ccColor) {
      EXPECT_EQ(color, c.Color) << c.P.x() << "," << c.P.y();
    }
  }
  // For a point inside a colour cell, ItemRect gives that 18x18 cell; for a row item it gives the
  // whole row.
  EXPECT_EQ(Popup()->ItemRect(QPoint(5 + 18 * 3 + 4, 27 + 18 * 2 + 4)), QRect(59, 63, 18, 18));
  EXPECT_EQ(Popup()->ItemRect(QPoint(77, 140)), QRect(5, 129, 144, 22));
}

// Below: x is the owner's left and y its bottom. If the popup would pass the screen bottom, it
// sits above instead (y = top - 178). If it would pass the right edge, its right edge goes two
// pixels left of the owner's right (736 - 154 - 2 = 580). Beside: x is the owner's right, with the
// same two-pixel rule on the left side when flipped. Its top is level with the owner's, or its
// bottom with the owner's bottom. For example, 500 + 178 = 678 > 600, so y becomes 522 - 178 =
// 344.
TEST(PopupPlacement, FlipsAtTheScreenEdges)
{
  const QSize screen(800, 600);
  const QSize popup(154, 178);
  struct
  {
    QRect Owner;
    QPoint Below;
    QPoint Beside;
  } cases[] = {
    // Room everywhere.
    {QRect(100, 100, 36, 22), QPoint(100, 122), QPoint(136, 100)},
    // Near the bottom: above the button / bottoms together.
    {QRect(100, 500, 36, 22), QPoint(100, 500 - 178), QPoint(136, 522 - 178)},
    // Near the right edge: right-aligned, two pixels further left / left of it.
    {QRect(700, 100, 36, 22), QPoint(736 - 154 - 2, 122), QPoint(700 - 154 - 2, 100)},
    // Bottom-right corner: both.
    {QRect(760, 570, 36, 22), QPoint(796 - 154 - 2, 570 - 178), QPoint(760 - 154 - 2, 592 - 178)},
    // Exactly fitting is no flip.
    {QRect(0, 400, 36, 22), QPoint(0, 422), QPoint(36, 400)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceBelowOwner(c.Owner, popup, screen), c.Below) << c.Owner.x() << "," << c.Owner.y();
    EXPECT_EQ(PlaceBesideOwner(c.Owner, popup, screen), c.Beside) << c.Owner.x() << "," << c.Owner.y();
  }
}

TEST_F(ColorPopupButton, OpensBelowTheButtonOrAboveItAtTheScreenBottom)
{
  // With an 800x600 screen, moving the host to (700,560) puts the button near the bottom-right
  // corner, so the second opening flips both ways.
  Fakes.Screen->Size = QSize(800, 600);
  OpenByArrow();
  const QPoint b = Button->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(Popup()->pos(), b + QPoint(0, 22));
  // CloseUp with ccNothing closes the palette without a callback, so the next OpenByArrow starts
  // from a closed state.
  Button->CloseUp(ccNothing, 0);
  Host.move(700, 560);
  // Pump lets the host move take effect before mapToGlobal reads the new position.
  Pump();
  OpenByArrow();
  const QPoint b2 = Button->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(Popup()->pos(), QPoint(b2.x() + 36 - 154 - 2, b2.y() - Popup()->height()));
  Button->CloseUp(ccNothing, 0);
}

// StandardCell(16) is column 0, row 2, whose colour is 0x0000FF. TColor keeps red in its lowest
// byte, while QRgb keeps it in bits 16-23, which is why the glyph pixel reads 0xFF0000.
TEST_F(ColorPopupButton, AColourCellAppliesTheColour)
{
  Button->SetColorButtonStyle(cbsPen);
  OpenByArrow();
  EXPECT_TRUE(Button->IsOpen());
  // The main part's hint is off while the palette is open and comes back when it closes.
  EXPECT_FALSE(Button->MainButton()->ShowHint());
  QTest::mouseClick(Popup(), Qt::LeftButton, {}, StandardCell(16));
  Pump();
  EXPECT_FALSE(Popup()->isVisible());
  EXPECT_FALSE(Button->IsOpen());
  EXPECT_TRUE(Button->MainButton()->ShowHint());
  EXPECT_EQ(Changes, QList<TColor>{0x0000FF});
  EXPECT_TRUE(Menus.isEmpty());
  EXPECT_EQ(Button->Color(), TColor(0x0000FF));
  // The swatch shows it.
  const QImage g = Button->MainButton()->Glyph();
  EXPECT_EQ(g.pixel(10, 9) & 0xFFFFFF, 0xFF0000u); // QRgb: red
  EXPECT_EQ(g.pixel(6, 5) & 0xFFFFFF, 0x000000u);  // outline

  // The main part applies the colour again; SetColor fires nothing.
  QTest::mouseClick(Button->MainButton(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Changes.size(), 2);
  Button->SetColor(0x00FF00);
  EXPECT_EQ(Changes.size(), 2);
}

// The none row reports through OnMenuButtonClick only, never OnColorChange, and sets the colour to
// 1. The glyph then draws a white swatch crossed by two black diagonals.
TEST_F(ColorPopupButton, NoColourReportsTheMenuCodeAndCrossesTheSwatch)
{
  Button->SetColorButtonStyle(cbsPen);
  Button->SetColor(0x0000FF);
  OpenByArrow();
  QTest::mouseClick(Popup(), Qt::LeftButton, {}, Popup()->SectionRect(csNone).center());
  Pump();
  EXPECT_EQ(Menus, QList<int>{ccNone});
  EXPECT_TRUE(Changes.isEmpty());
  EXPECT_EQ(Button->Color(), TColor(1));
  const QImage g = Button->MainButton()->Glyph();
  EXPECT_EQ(g.pixel(8, 10) & 0xFFFFFF, 0xFFFFFFu); // white inside
  EXPECT_EQ(g.pixel(10, 9) & 0xFFFFFF, 0x000000u); // on the falling diagonal
  EXPECT_EQ(g.pixel(11, 9) & 0xFFFFFF, 0x000000u); // on the rising diagonal
  // The glyph is saved under QUIRA_TEST_OUT to be looked at by eye; the test fails if the file
  // cannot be written.
  ASSERT_TRUE(g.save(QDir(QUIRA_TEST_OUT).filePath("colorpopup_pen_none.png")));

  // The other rows only report their code.
  Menus.clear();
  OpenByArrow();
  QTest::mouseClick(Popup(), Qt::LeftButton, {}, Popup()->SectionRect(csOther).center());
  Pump();
  EXPECT_EQ(Menus, QList<int>{ccOther});
  EXPECT_EQ(Button->Color(), TColor(1));
}

// The press goes through the window system, so the open palette sees it first. It closes the
// palette and the press still reaches Other. The release afterwards completes the press on Other,
// and neither press nor release may report anything.
TEST_F(ColorPopupButton, APressElsewhereClosesAndReachesItsWidget)
{
  OpenByArrow();
  WindowPress(Other, QPoint(10, 10));
  Pump();
  EXPECT_FALSE(Popup()->isVisible());
  EXPECT_FALSE(Button->IsOpen());
  EXPECT_EQ(OtherPresses, 1);
  WindowRelease(Other, QPoint(10, 10));
  EXPECT_TRUE(Changes.isEmpty());
  EXPECT_TRUE(Menus.isEmpty());
}

// A press on the arrow while open closes the palette. The release that follows on the same arrow
// must not reopen it.
TEST_F(ColorPopupButton, APressOnTheButtonClosesWithoutOpeningAgain)
{
  OpenByArrow();
  WindowPress(Button->ArrowButton(), QPoint(5, 10));
  Pump();
  WindowRelease(Button->ArrowButton(), QPoint(5, 10));
  Pump();
  EXPECT_FALSE(Popup()->isVisible());
  EXPECT_FALSE(Button->IsOpen());
}

// A release counts as a choice only over the same item that was pressed. A release outside keeps
// the palette open, and a release over the frame at (1,1), in the 5 px margin, closes it with
// nothing. Escape also closes it with nothing.
TEST_F(ColorPopupButton, EscapeAndAReleaseOutsideAfterAPressInside)
{
  OpenByArrow();
  // Press on a cell, release outside: still open, nothing chosen.
  QTest::mousePress(Popup(), Qt::LeftButton, {}, StandardCell(3));
  // The move comes before the release so the palette follows the pointer out of its area, as a
  // real drag would.
  QTest::mouseMove(Popup(), QPoint(300, 300));
  QTest::mouseRelease(Popup(), Qt::LeftButton, {}, QPoint(300, 300));
  Pump();
  EXPECT_TRUE(Popup()->isVisible());
  // A release over the frame closes with nothing.
  QTest::mouseClick(Popup(), Qt::LeftButton, {}, QPoint(1, 1));
  Pump();
  EXPECT_FALSE(Popup()->isVisible());
  EXPECT_TRUE(Changes.isEmpty());

  OpenByArrow();
  QTest::keyClick(Popup(), Qt::Key_Escape);
  Pump();
  EXPECT_FALSE(Popup()->isVisible());
  EXPECT_TRUE(Changes.isEmpty());
  EXPECT_TRUE(Menus.isEmpty());
}

// In colour style the main part fills all 36 px and opens the palette itself, without applying a
// colour. Its 30x16 glyph holds a grey-framed swatch, a black arrow at x 24..28 and a transparent
// last column.
TEST_F(ColorPopupButton, TheColourStyleOpensWithItsWholeFace)
{
  Button->SetColorButtonStyle(cbsColor);
  Button->SetColor(0x00FF00);
  QTest::mouseClick(Button->MainButton(), Qt::LeftButton, {}, QPoint(10, 10));
  Pump();
  EXPECT_TRUE(Popup()->isVisible());
  EXPECT_TRUE(Changes.isEmpty());
  // Its picture: a swatch with a grey frame and an arrow.
  const QImage g = Button->MainButton()->Glyph();
  EXPECT_EQ(g.size(), QSize(30, 16));
  EXPECT_EQ(g.pixel(10, 8) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(g.pixel(2, 2) & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(g.pixel(24, 7) & 0xFFFFFF, 0u);
  EXPECT_EQ(g.pixel(28, 7) & 0xFFFFFF, 0u);
  EXPECT_EQ(qAlpha(g.pixel(29, 7)), 0);
  Button->CloseUp(ccNothing, 0);
}

TEST_F(ColorPopupButton, PicturesOfEveryStyleAndItsPalette)
{
  // Five colours fill one user row; the mask keeps each product within 24 bits.
  for (int i = 0; i < 5; ++i)
    GetCustomColors().AddColor(0x203040 * (i + 1) & 0xFFFFFF, 0);
  const struct
  {
    TColorButtonStyle Style;
    const char* Name;
  } styles[] = {{cbsColor, "color"}, {cbsBrush, "brush"}, {cbsPen, "pen"}, {cbsFont, "font"}};
  for (const auto& s : styles) {
    Button->SetColorButtonStyle(s.Style);
    Button->SetColor(0x3366FF);
    // DropDown opens the palette directly. The move over cell 10 makes the hover mark appear in
    // the grabbed picture.
    Button->DropDown();
    QTest::mouseMove(Popup(), StandardCell(10));
    Pump();
    const QString out = QDir(QUIRA_TEST_OUT).filePath(QStringLiteral("colorpopup_%1.png").arg(s.Name));
    QImage pic(360, 260, QImage::Format_ARGB32);
    pic.fill(Qt::white);
    {
      QPainter p(&pic);
      p.drawPixmap(4, 4, Button->grab());
      p.drawPixmap(50, 4, Popup()->grab());
      // The button four times as large, to look at its pixels.
      p.drawImage(210, 4, Button->grab().toImage().scaled(144, 88));
    }
    ASSERT_TRUE(pic.save(out));
    // The palette is closed before the next style, so each DropDown starts from a closed state.
    Button->CloseUp(ccNothing, 0);
  }
}
} // namespace core_color_popup_button_test_cases
