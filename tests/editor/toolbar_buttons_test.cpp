// The grid-width button, the status bar and the auto-shape flyout.

#include "autoshapes/AutoShapeClassNames.h"
#include "autoshapes/AutoShapeFactory.h"
#include "editor/ui/AutoFormPopupButton.h"
#include "editor/ui/VXRastenButton2.h"
#include "editor/ui/VXStatusBar.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace editor_toolbar_buttons_test_cases {

namespace {

// LocaleGuard sets the default locale for its scope. On destruction it restores the C locale, not
// whatever was set before.
struct LocaleGuard
{
  explicit LocaleGuard(QLocale::Language L) { QLocale::setDefault(QLocale(L)); }
  ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

// MenuTexts returns the texts of the menu's actions in menu order.
QStringList MenuTexts(QMenu* M)
{
  QStringList out;
  for (QAction* a : M->actions())
    out << a->text();
  return out;
}

void Pump() { QApplication::processEvents(); }

} // namespace

// Both cases start at the default width of 1 mm. Only the decimal separator differs between the
// two locales.
TEST(RastenButton, CaptionsFollowTheLocaleAndTheUnit)
{
  const struct
  {
    QLocale::Language Lang;
    const char* Metric;
    const char* Menu0;
    const char* Inch;
    const char* InchMenu0;
  } cases[] = {
    {QLocale::German, "1,0 mm", "0,1 mm", "0,050\"", "0,005\" "},
    {QLocale::English, "1.0 mm", "0.1 mm", "0.050\"", "0.005\" "},
  };
  for (const auto& c : cases) {
    LocaleGuard locale(c.Lang);
    TVXRastenButton2 b;
    EXPECT_DOUBLE_EQ(b.GitterWeite(), 1.0);
    EXPECT_EQ(b.GlyphText(), c.Metric);
    const QStringList menu = MenuTexts(b.BuildMenu());
    ASSERT_EQ(menu.size(), 6); // no "weitere..." without a dialog
    EXPECT_EQ(menu[0], c.Menu0);
    int events = 0;
    b.OnGWChange = [&](QObject*, double) { ++events; };
    // Inch mode at the default width: 0.05 inch, without an event.
    b.SetShowInch(true);
    // 1.27 mm is the 0.05 inch of the caption: 0.05 × 25.4.
    EXPECT_DOUBLE_EQ(b.GitterWeite(), 1.27);
    EXPECT_EQ(b.GlyphText(), c.Inch);
    EXPECT_EQ(MenuTexts(b.BuildMenu())[0], c.InchMenu0);
    EXPECT_EQ(events, 0);
    // The glyph is as wide as the text plus the grid sign.
    EXPECT_EQ(b.Glyph().width(), QFontMetrics(b.font()).horizontalAdvance(b.GlyphText()) + 12);
  }
}

// ItemChosen(4) gives 2.0 mm. Switching to inch keeps 2.0 and raises no event. ItemChosen(0) in
// inch mode gives 0.005 × 25.4 = 0.127 mm. So exactly two events arrive: 2.0 and 0.127.
TEST(RastenButton, PresetsAndTheFurtherWidthsDialog)
{
  TVXRastenButton2 b;
  QList<double> events;
  b.OnGWChange = [&](QObject*, double V) { events << V; };
  b.ItemChosen(4);
  EXPECT_DOUBLE_EQ(b.GitterWeite(), 2.0);
  b.SetShowInch(true);
  EXPECT_DOUBLE_EQ(b.GitterWeite(), 2.0); // only the default width turns into 0.05 inch
  b.ItemChosen(0);
  EXPECT_DOUBLE_EQ(b.GitterWeite(), 0.005 * 25.4);
  ASSERT_EQ(events.size(), 2);
  EXPECT_DOUBLE_EQ(events[1], 0.127);

  double answer = -1;
  // Once OnGitterDlg is set, the menu gains a seventh item. The dialog's answer of −1 is dropped
  // with no event, and 2.5 is taken.
  b.OnGitterDlg = [&](QObject*, double& V) { V = answer; };
  const QStringList menu = MenuTexts(b.BuildMenu());
  ASSERT_EQ(menu.size(), 7);
  EXPECT_EQ(menu[6], "weitere...");
  b.ItemChosen(6);
  EXPECT_EQ(events.size(), 2);
  answer = 2.5;
  b.ItemChosen(6);
  EXPECT_DOUBLE_EQ(b.GitterWeite(), 2.5);
  EXPECT_EQ(events.size(), 3);
}

TEST(StatusBar, TextAndControls)
{
  TVXStatusBar bar;
  // The status bar has a height of 20. Adding a permanent widget and showing the bar leave the
  // simple text as it was.
  EXPECT_EQ(bar.height(), 20);
  bar.SetSimpleText(" X: 12,5 mm");
  EXPECT_EQ(bar.SimpleText(), " X: 12,5 mm");
  auto* b = new QPushButton(QStringLiteral("b"));
  bar.addPermanentWidget(b);
  bar.show();
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(bar.SimpleText(), " X: 12,5 mm");
}

// CellAt returns the index of the cell under P and sets r to that cell's 23 × 22 rectangle, 8
// cells per row. For example, cell 71 is column 7, row 8, at (2 + 7·23, 2 + 8·22) = (163, 178). A
// miss returns −999 and sets r to a null QRect. The initial (1, 1, 1, 1) shows that r is
// overwritten in both cases.
TEST(AutoFormFlyoutCells, CellOfAPointBorderGapIncluded)
{
  const QSize client(188, 202);
  const struct
  {
    QPoint P;
    int Cell;
    QRect R;
  } cases[] = {
    {{3, 3}, 0, QRect(2, 2, 23, 22)},
    {{24, 23}, 0, QRect(2, 2, 23, 22)},
    {{25, 3}, 1, QRect(25, 2, 23, 22)},
    {{3, 24}, 8, QRect(2, 24, 23, 22)},
    {{184, 198}, 71, QRect(163, 178, 23, 22)},
    {{2, 100}, -999, QRect()},   // the border gap
    {{185, 100}, -999, QRect()}, // right gap
    {{100, 199}, -999, QRect()}, // bottom gap
    {{-5, 10}, -999, QRect()},
  };
  for (const auto& c : cases) {
    QRect r(1, 1, 1, 1);
    EXPECT_EQ(TAutoFormPopupForm::CellAt(c.P, client, &r), c.Cell) << c.P.x() << "," << c.P.y();
    EXPECT_EQ(r, c.R) << c.P.x() << "," << c.P.y();
  }
}

namespace {

// The fixture hosts the flyout button at the window's left edge and a second button elsewhere. It
// records chosen shape names, cancels and presses of that second button.
struct AutoFormFlyout : ::testing::Test
{
  FakeServices Fakes;
  QWidget Host;
  TAutoFormPopupButton* Button = nullptr;
  QPushButton* Other = nullptr;
  QStringList Chosen;
  int Cancels = 0;
  int OtherPresses = 0;

  void SetUp() override
  {
    Host.resize(500, 400);
    Host.move(50, 50);
    Button = new TAutoFormPopupButton(&Host);
    Button->setGeometry(2, 100, 24, 24);
    Button->setToolTip("dynamische Formen");
    Other = new QPushButton("x", &Host);
    Other->setGeometry(300, 350, 60, 30);
    QObject::connect(Other, &QPushButton::pressed, [this] { ++OtherPresses; });
    Button->OnAutoFormSelect = [this](QObject*, const QString& N) { Chosen << N; };
    Button->OnCancelSelect = [this](QObject*) { ++Cancels; };
    Host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
  }
  QWindow* Win() { return Host.windowHandle(); }
  // FormPoint maps a point in the popup's client coordinates to Host coordinates, because every
  // test event is sent to the host's window.
  QPoint FormPoint(const QPoint& Client)
  {
    return Host.mapFromGlobal(Button->PopupForm()->mapToGlobal(Client));
  }
  // Open clicks the button's centre and requires the popup to be visible afterwards.
  void Open()
  {
    QTest::mouseClick(Win(), Qt::LeftButton, {}, Button->geometry().center());
    Pump();
    ASSERT_TRUE(Button->PopupForm()->isVisible());
  }
};

} // namespace

TEST_F(AutoFormFlyout, AChoiceNamesItsShape)
{
  Open();
  TAutoFormPopupForm* f = Button->PopupForm();
  // The popup is 188 × 202, opens at the button's top right (24, 0), and suppresses the button's
  // hint while it is open.
  EXPECT_EQ(f->size(), QSize(188, 202));
  EXPECT_EQ(f->pos(), Button->mapToGlobal(QPoint(24, 0)));
  EXPECT_FALSE(Button->ShowHint());
  // Row 1, column 6.
  const QPoint cell = FormPoint(QPoint(2 + 6 * 23 + 11, 2 + 22 + 11));
  QTest::mouseMove(Win(), cell);
  Pump();
  EXPECT_EQ(f->CurrentIndex(), 14);
  QTest::mouseClick(Win(), Qt::LeftButton, {}, cell);
  Pump();
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(Button->ShowHint());
  EXPECT_EQ(Chosen, QStringList{AutoShapeClassNames()[14]});
  EXPECT_EQ(Cancels, 0);
}

TEST_F(AutoFormFlyout, ReleaseInTheGapEscapeAndAPressElsewhereCancel)
{
  Open();
  // (1, 100) lies in the form's left border gap, so releasing there cancels instead of choosing.
  QTest::mouseClick(Win(), Qt::LeftButton, {}, FormPoint(QPoint(1, 100)));
  Pump();
  EXPECT_FALSE(Button->IsOpen());
  EXPECT_EQ(Cancels, 1);

  Open();
  QTest::keyClick(Button->PopupForm(), Qt::Key_Escape);
  Pump();
  EXPECT_EQ(Cancels, 2);

  // Pressed on a cell, released outside: still open.
  Open();
  QTest::mousePress(Win(), Qt::LeftButton, {}, FormPoint(QPoint(30, 30)));
  QTest::mouseMove(Win(), QPoint(400, 50));
  QTest::mouseRelease(Win(), Qt::LeftButton, {}, QPoint(400, 50));
  Pump();
  EXPECT_TRUE(Button->IsOpen());
  // A press on another window closes, and that window still gets it.
  QTest::mousePress(Win(), Qt::LeftButton, {}, Other->geometry().center());
  Pump();
  EXPECT_FALSE(Button->IsOpen());
  EXPECT_EQ(Cancels, 3);
  EXPECT_EQ(OtherPresses, 1);
  QTest::mouseRelease(Win(), Qt::LeftButton, {}, Other->geometry().center());
  // A press on the flyout button itself closes without opening again.
  Open();
  QTest::mousePress(Win(), Qt::LeftButton, {}, Button->geometry().center());
  Pump();
  QTest::mouseRelease(Win(), Qt::LeftButton, {}, Button->geometry().center());
  Pump();
  EXPECT_FALSE(Button->IsOpen());
  EXPECT_EQ(Cancels, 4);
  EXPECT_TRUE(Chosen.isEmpty());
}

TEST_F(AutoFormFlyout, OpensLeftOfTheButtonAtTheRightEdge)
{
  // The host is moved near the bottom-right of an 800 × 600 screen.
  Fakes.Screen->Size = QSize(800, 600);
  Host.move(700, 500);
  Pump();
  Open();
  const QPoint b = Button->mapToGlobal(QPoint(0, 0));
  // The form sits 188 + 2 pixels left of the button, and its bottom lines up with the button's
  // bottom: y = b.y + 24 − 202.
  EXPECT_EQ(Button->PopupForm()->pos(), QPoint(b.x() - 188 - 2, b.y() + 24 - 202));
  // ClosePopup(−999) closes with no cell chosen.
  Button->ClosePopup(-999);
}

// The sheet is 8 cells of 23 by 9 cells of 22, i.e. 184 × 198 for the 72 class names. A name
// registered with the factory, matched case-insensitively, must be drawn with the light blue fill
// and a black outline. Any other name gets a grey placeholder with no fill.
TEST(AutoFormSheet, DrawsEveryRegisteredShapeAndPlaceholdersForTheRest)
{
  FakeServices fakes;
  const QImage sheet = AutoFormSheet();
  ASSERT_EQ(sheet.size(), QSize(184, 198));
  const QStringList registered = AutoShapeFactory().Names();
  const QStringList& names = AutoShapeClassNames();
  ASSERT_EQ(names.size(), 72);
  int drawn = 0;
  for (int i = 0; i < 72; ++i) {
    const QRect cell((i % 8) * 23, (i / 8) * 22, 23, 22);
    int fill = 0, grey = 0, black = 0, opaque = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QRgb p = sheet.pixel(x, y);
        if (qAlpha(p) == 0)
          continue;
        ++opaque;
        if ((p & 0xFFFFFF) == (qRgb(160, 200, 240) & 0xFFFFFF))
          ++fill;
        if ((p & 0xFFFFFF) == 0x808080)
          ++grey;
        if ((p & 0xFFFFFF) == 0)
          ++black;
      }
    if (registered.contains(names[i], Qt::CaseInsensitive)) {
      ++drawn;
      // Outlined and filled (thin shapes have little inside).
      EXPECT_GT(fill, 0) << names[i].toStdString();
      EXPECT_GT(black, 10) << names[i].toStdString();
    } else {
      EXPECT_EQ(fill, 0) << names[i].toStdString();
      EXPECT_GT(grey, 10) << names[i].toStdString();
    }
    // Nothing spills over the edge into the neighbours' rows: the corners
    // stay clear.
    EXPECT_EQ(qAlpha(sheet.pixel(cell.left(), cell.top())), 0) << names[i].toStdString();
    (void)opaque;
  }
  EXPECT_GT(drawn, 20);
  // Drawing the sheet must not show any message.
  EXPECT_TRUE(fakes.Messages->Shown.isEmpty());
  // The sheet is copied three times enlarged onto a light grey ground for viewing.
  QImage pic(sheet.size() * 3, QImage::Format_ARGB32);
  pic.fill(QColor(240, 240, 240));
  {
    QPainter p(&pic);
    p.drawImage(pic.rect(), sheet);
  }
  ASSERT_TRUE(pic.save(QDir(QUIRA_TEST_OUT).filePath("autoform_sheet.png")));
}
} // namespace editor_toolbar_buttons_test_cases
