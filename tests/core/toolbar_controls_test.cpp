// Toolbar combo boxes, the font list, the pen-width button, the divider and
// the flat button.

#include "core/ui/Frame3D.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXFlatButton.h"
#include "core/ui/VXMenuSpacer.h"
#include "core/ui/VXPenWidthButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "core/ui/kEnterAsTab.h"

#include "common/FakeServices.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace core_toolbar_controls_test_cases {

namespace {

// Handles pending events so that whatever the previous step queued (a font list refresh, a popup
// being shown or hidden) has run before the next expectation is checked.
void Pump() { QApplication::processEvents(); }

// Pictures are written into the folder named by QUIRA_TEST_OUT so that they can be looked at after
// the run; a failed save fails the test.
QString Out(const QString& Name) { return QDir(QUIRA_TEST_OUT).filePath(Name); }

// A copy of a font file whose family is renamed in its name table: a font
// that no installed family shares. Family names are stored in Latin-1 and in
// UTF-16 big-endian; the new name has the same length, so the table's
// offsets stay valid.
QByteArray RenamedFont(const QString& File, const QByteArray& From, const QByteArray& To)
{
  // A file that cannot be opened gives an empty array, which the caller takes as a reason to skip
  // the test.
  QFile f(File);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QByteArray data = f.readAll();
  // Builds the UTF-16 big-endian form of an ASCII name by putting a zero byte before each byte:
  // "ab" becomes "\0a\0b". Bytes above 127 would not come out as valid UTF-16.
  auto wide = [](const QByteArray& S) {
    QByteArray out;
    for (char c : S)
      out.append('\0').append(c);
    return out;
  };
  // QByteArray::replace changes every occurrence, so each copy of the family name in the table is
  // renamed. If the name is absent, the data comes back unchanged.
  data.replace(From, To);
  data.replace(wide(From), wide(To));
  return data;
}

// Returns the item texts in index order, so a comparison with FontList() also checks their order.
QStringList Items(const QComboBox& C)
{
  QStringList out;
  for (int i = 0; i < C.count(); ++i)
    out << C.itemText(i);
  return out;
}

} // namespace

TEST(FontComboBox, ListsScalableFamiliesOnceEachSorted)
{
  TZRTTBFontComboBox box;
  const QStringList items = Items(box);
  ASSERT_FALSE(items.isEmpty());
  EXPECT_EQ(items, box.FontList());
  // A strict less-than between neighbours proves both the case-insensitive sorting and that no
  // family appears twice, not even in another case.
  for (int i = 1; i < items.size(); ++i)
    EXPECT_LT(items[i - 1].compare(items[i], Qt::CaseInsensitive), 0) << items[i].toStdString();
  EXPECT_TRUE(items.contains("DejaVu Sans"));
  // The standard font of documents, shown by its installed twin.
  EXPECT_TRUE(items.contains("Arial"));
  EXPECT_TRUE(items.contains("Liberation Sans"));
  // Families of several foundries appear once, without the foundry.
  for (const QString& i : items)
    EXPECT_FALSE(i.contains('[')) << i.toStdString();
  // The first font is selected at the start.
  EXPECT_EQ(box.currentIndex(), 0);
}

TEST(FontComboBox, SelectsByNameWithoutRegardToCase)
{
  TZRTTBFontComboBox box;
  // activated counts as a user action; setting the name from code must not emit it.
  int activations = 0;
  QObject::connect(&box, &QComboBox::activated, [&] { ++activations; });
  box.SetFontName("dejavu SANS");
  EXPECT_EQ(box.GetFontName(), "DejaVu Sans");
  // A font that is not installed: nothing selected, and the name is empty.
  box.SetFontName("No Such Font 123");
  EXPECT_EQ(box.currentIndex(), -1);
  // Starts from a non-empty value so the check shows that GetFontName overwrote it with an empty
  // name rather than leaving it alone.
  QString name = "x";
  box.GetFontName(name);
  EXPECT_EQ(name, "");
  EXPECT_EQ(activations, 0);
}

TEST(FontComboBox, AFontAddedWhileRunningIsListedAndTheSelectionStays)
{
  QTemporaryDir dir;
  // The renamed family matches no installed one, so adding it puts a new entry into the list
  // instead of joining an existing family.
  const QByteArray font =
    RenamedFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", "Qvirabc Zyx");
  if (font.isEmpty())
    GTEST_SKIP() << "DejaVuSans.ttf is not installed";
  TZRTTBFontComboBox box;
  // A selection other than the first item, so that falling back to index 0 would show.
  box.SetFontName("Liberation Serif");
  ASSERT_FALSE(Items(box).contains("Qvirabc Zyx"));
  // A negative id means the font data was refused.
  const int id = QFontDatabase::addApplicationFontFromData(font);
  ASSERT_GE(id, 0);
  Pump();
  EXPECT_TRUE(Items(box).contains("Qvirabc Zyx"));
  EXPECT_EQ(box.GetFontName(), "Liberation Serif");
  // Gone again: the selection stays too.
  QFontDatabase::removeApplicationFont(id);
  Pump();
  EXPECT_FALSE(Items(box).contains("Qvirabc Zyx"));
  EXPECT_EQ(box.GetFontName(), "Liberation Serif");

  // A selected font that disappears leaves the first font selected.
  const int id2 = QFontDatabase::addApplicationFontFromData(font);
  Pump();
  box.SetFontName("Qvirabc Zyx");
  ASSERT_EQ(box.GetFontName(), "Qvirabc Zyx");
  QFontDatabase::removeApplicationFont(id2);
  Pump();
  // The box falls back to the first item, not to -1 as it does for an unknown name set from code.
  EXPECT_EQ(box.currentIndex(), 0);
}

TEST(FontComboBox, PreviewFollowsTheHighlightedFontAndLetsTheMouseThrough)
{
  QWidget host;
  host.resize(300, 100);
  auto* box = new TZRTTBFontComboBox(&host);
  box->setGeometry(4, 4, 152, box->height());
  int closeUps = 0;
  box->OnCloseUp = [&](QObject*) { ++closeUps; };
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  box->SetFontName("Liberation Serif");
  box->showPopup();
  Pump();
  TZRTTBFontWindow* preview = box->PreviewWindow();
  ASSERT_TRUE(preview->isVisible());
  // The preview sits just below the box, with its left edge one pixel inside the box's right edge,
  // in global coordinates.
  EXPECT_EQ(preview->pos(), box->mapToGlobal(QPoint(box->width() - 1, box->height())));
  // Both the widget attribute and the window flag are checked, so that clicks reach the list
  // underneath.
  EXPECT_TRUE(preview->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(preview->windowFlags() & Qt::WindowTransparentForInput);
  // Highlighting an item draws it selected: the preview shows that font.
  const int serif = box->findText("DejaVu Sans");
  box->view()->setCurrentIndex(box->model()->index(serif, 0));
  // repaint() paints at once, so the highlighted row has been drawn before the preview is read.
  box->view()->viewport()->repaint();
  Pump();
  EXPECT_EQ(preview->Text(), "DejaVu Sans - Franz jagt im komplett ...");
  EXPECT_EQ(preview->font().family(), "DejaVu Sans");
  // The preview is 25 pixels wider than its text in its own font.
  EXPECT_EQ(preview->width(), QFontMetrics(preview->font()).horizontalAdvance(preview->Text()) + 25);
  // The window, the open list and the preview are put into one picture at fixed offsets so the
  // result can be looked at.
  QImage pic(460, 330, QImage::Format_ARGB32);
  pic.fill(Qt::white);
  {
    QPainter p(&pic);
    p.drawPixmap(0, 0, host.grab());
    p.drawPixmap(0, 40, box->view()->window()->grab());
    p.drawPixmap(160, 40, preview->grab());
  }
  ASSERT_TRUE(pic.save(Out("fontcombo_open.png")));
  box->hidePopup();
  Pump();
  EXPECT_FALSE(preview->isVisible());
  // Closing the popup calls OnCloseUp exactly once.
  EXPECT_EQ(closeUps, 1);
}

TEST(ToolbarComboBox, HeightFitsTheFontAndDisabledLooksGrey)
{
  QWidget host;
  host.resize(200, 60);
  auto* box = new TZRTTBComboBox(&host);
  box->addItems({"8", "10", "12"});
  box->setGeometry(4, 4, 44, box->height());
  // The height follows the font: a line height of 16 gives 22, even though setGeometry asked for
  // the old height.
  EXPECT_EQ(box->height(), QFontMetrics(box->font()).height() + 6);
  QFont big = box->font();
  big.setPointSize(big.pointSize() + 6);
  box->setFont(big);
  EXPECT_EQ(box->height(), QFontMetrics(big).height() + 6);
  // Back to the default font, so the grabbed pixels belong to that font.
  box->setFont(QFont());
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

  // Hovered: the frame is lit; then disabled while the pointer stays.
  QEnterEvent enter(QPointF(5, 5), QPointF(9, 9), QPointF(9, 9));
  QApplication::sendEvent(box, &enter);
  // The enter event sets the lowest bit of State().
  EXPECT_EQ(box->State() & 1, 1);
  const QImage lit = box->grab().toImage();
  // Pixels are masked with 0xFFFFFF so that alpha takes no part in the comparison. Column 0 is the
  // lit frame edge.
  EXPECT_EQ(lit.pixel(0, 5) & 0xFFFFFF, SysColor::BtnShadow().rgb() & 0xFFFFFF);
  // No leave event is sent, so the pointer still counts as over the box.
  box->setEnabled(false);
  const QImage off = box->grab().toImage();
  const QRect b = box->ButtonRect();
  // The arrow's top row in the middle of the button, and the text area.
  const int ax = b.left() + (b.width() - 5) / 2 + 2, ay = b.top() + (b.height() - 3) / 2;
  EXPECT_EQ(off.pixel(ax, ay) & 0xFFFFFF, SysColor::BtnShadow().rgb() & 0xFFFFFF);
  // The text area is filled with BtnFace while disabled and with Window while enabled.
  EXPECT_EQ(off.pixel(4, box->height() - 5) & 0xFFFFFF, SysColor::BtnFace().rgb() & 0xFFFFFF);
  box->setEnabled(true);
  const QImage on = box->grab().toImage();
  EXPECT_EQ(on.pixel(ax, ay) & 0xFFFFFF, SysColor::WindowText().rgb() & 0xFFFFFF);
  EXPECT_EQ(on.pixel(4, box->height() - 5) & 0xFFFFFF, SysColor::Window().rgb() & 0xFFFFFF);
  QImage pic(120, 30, QImage::Format_ARGB32);
  pic.fill(Qt::white);
  {
    QPainter p(&pic);
    p.drawImage(0, 0, lit);
    p.drawImage(60, 0, off);
  }
  ASSERT_TRUE(pic.save(Out("toolbarcombo_lit_disabled.png")));
}

TEST(PenWidthButton, WidthsMenuAndEvents)
{
  TVXPenWidthButton b;
  // The size is fixed: resize() leaves it at 58 by 22.
  EXPECT_EQ(b.size(), QSize(58, 22));
  b.resize(80, 30);
  EXPECT_EQ(b.size(), QSize(58, 22));
  // The main part (46) and the arrow part (12) together fill the 58 pixels.
  EXPECT_EQ(b.MainButton()->geometry(), QRect(0, 0, 46, 22));
  EXPECT_EQ(b.ArrowButton()->geometry(), QRect(46, 0, 12, 22));
  EXPECT_DOUBLE_EQ(b.PenWidth(), 0.18);
  QList<double> events;
  b.OnPenWidthChange = [&](QObject*, double W) { events << W; };
  b.SetPenWidth(0.333);
  // 0.333 is kept as 0.33. Setting the width from code fires no change event.
  EXPECT_DOUBLE_EQ(b.PenWidth(), 0.33);
  EXPECT_TRUE(events.isEmpty());

  const QStringList texts = {"0,1 mm", "0,18 mm", "0,25 mm", "0,35 mm", "0,5 mm", "0,7 mm",
                             "1 mm",   "1,5 mm",  "2 mm",    "3,5 mm",  "5 mm"};
  const QList<QAction*> actions = b.Menu()->actions();
  ASSERT_EQ(actions.size(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(actions[i]->text(), texts[i]);
    // The data values run from 101 upward in menu order.
    EXPECT_EQ(actions[i]->data().toInt(), 101 + i);
  }
  // The menu entry sets 1.5 and reports it. The click on the main part reports the current width
  // again, hence two equal events.
  actions[7]->trigger();
  EXPECT_DOUBLE_EQ(b.PenWidth(), 1.5);
  QTest::mouseClick(b.MainButton(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(events, (QList<double>{1.5, 1.5}));
}

TEST(PenWidthButton, NoWidthIsAGreyLineCrossedTwice)
{
  const QImage none = TVXPenWidthButton::PenWidthGlyph(0);
  ASSERT_EQ(none.size(), QSize(41, 18));
  // On the middle row, column 3 is grey, and the two navy strokes cross it.
  EXPECT_EQ(none.pixel(3, 9) & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(none.pixel(5, 6) & 0xFFFFFF, 0x000080u); // navy: QRgb 0x000080 is blue 128
  EXPECT_EQ(none.pixel(28, 6) & 0xFFFFFF, 0x000080u);
  // The margin is left clear.
  EXPECT_EQ(qAlpha(none.pixel(1, 9)), 0);

  const QImage one = TVXPenWidthButton::PenWidthGlyph(1.0);
  // A width of 1 draws a black line on row 9; rows above it and column 40 stay transparent.
  EXPECT_EQ(one.pixel(4, 9) & 0xFFFFFF, 0u);
  EXPECT_EQ(qAlpha(one.pixel(4, 3)), 0);
  EXPECT_EQ(qAlpha(one.pixel(40, 9)), 0);

  // Eight glyphs in a grid of four 45-by-22 cells, saved at three times the size.
  QImage pic(4 * 45, 2 * 22, QImage::Format_ARGB32);
  pic.fill(Qt::white);
  {
    QPainter p(&pic);
    const double widths[] = {0, 0.1, 0.35, 1, 1.5, 2, 3.5, 5};
    for (int i = 0; i < 8; ++i)
      p.drawImage((i % 4) * 45, (i / 4) * 22, TVXPenWidthButton::PenWidthGlyph(widths[i]));
  }
  ASSERT_TRUE(pic.scaled(pic.size() * 3).save(Out("penwidth_glyphs.png")));
}

TEST(MenuSpacer, EtchedLineInTheMiddle)
{
  QWidget host;
  auto* v = new TVXMenuSpacer(&host);
  v->setGeometry(0, 0, 8, 22);
  const QImage vi = v->grab().toImage();
  const QRgb shadow = SysColor::BtnShadow().rgb() & 0xFFFFFF,
             light = SysColor::BtnHighlight().rgb() & 0xFFFFFF;
  // Vertically, the shadow is in column 3 and the highlight in column 4, from row 2 to row 19;
  // rows 1 and 20 are left unpainted.
  EXPECT_EQ(vi.pixel(3, 2) & 0xFFFFFF, shadow);
  EXPECT_EQ(vi.pixel(4, 2) & 0xFFFFFF, light);
  EXPECT_EQ(vi.pixel(3, 19) & 0xFFFFFF, shadow);
  EXPECT_NE(vi.pixel(3, 20) & 0xFFFFFF, shadow);
  EXPECT_NE(vi.pixel(3, 1) & 0xFFFFFF, shadow);
  auto* h = new TVXMenuSpacer(&host);
  h->SetOrientation(soHorz);
  h->setGeometry(0, 0, 24, 8);
  const QImage hi = h->grab().toImage();
  // Horizontally, the shadow is row 3 and the highlight row 4, from column 2 to column 21.
  EXPECT_EQ(hi.pixel(2, 3) & 0xFFFFFF, shadow);
  EXPECT_EQ(hi.pixel(21, 4) & 0xFFFFFF, light);
  EXPECT_NE(hi.pixel(22, 3) & 0xFFFFFF, shadow);
}

TEST(FlatButton, PartsPressesAndKeys)
{
  QWidget host;
  host.resize(200, 100);
  auto* b = new TVXFlatButton(&host);
  auto* edit = new QLineEdit(&host);
  edit->setGeometry(0, 50, 80, 20);
  b->move(10, 10);
  EXPECT_EQ(b->size(), QSize(40, 20));
  b->SetStyle(fbCombo);
  EXPECT_EQ(b->MainRect(), QRect(0, 0, 28, 20));
  // The drop-down part runs from column 27 to 39 inclusive, so it shares column 27 with the
  // 28-wide main part.
  EXPECT_EQ(b->DropDownRect(), QRect(QPoint(27, 0), QPoint(39, 19)));
  QMenu menu;
  menu.addAction("eins");
  b->SetComboPopupMenu(&menu);
  int clicks = 0;
  b->OnClick = [&](QObject*) { ++clicks; };
  host.show();
  host.activateWindow();
  // The window must be active for the focus and key checks below.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b->hasFocus());
  // Pressed, moved off the part: up again and no click.
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
  // The bit with value 2 of State() marks the part as pressed.
  EXPECT_EQ(b->State() & 2, 2);
  const QImage pressed = b->grab().toImage();
  EXPECT_EQ(pressed.pixel(5, 10) & 0xFFFFFF, 0x808080u);
  // The move carries the held left button into the drop-down part, which releases the pressed
  // state of the main part.
  QMouseEvent move(QEvent::MouseMove, QPointF(33, 5), QPointF(33, 5), QPointF(33, 5), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(b, &move);
  EXPECT_EQ(b->State() & 2, 0);
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(33, 5));
  EXPECT_EQ(clicks, 1);
  // The arrow part opens the menu.
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(33, 5));
  Pump();
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  // Space presses and releases; Enter clicks, Ctrl+Enter opens the menu.
  QTest::keyClick(b, Qt::Key_Space);
  EXPECT_EQ(clicks, 2);
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_EQ(clicks, 3);
  QTest::keyClick(b, Qt::Key_Return, Qt::ControlModifier);
  Pump();
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  EXPECT_EQ(clicks, 3);
}

TEST(FlatButton, EnterAsTabLeavesItsEnterAlone)
{
  QDialog dlg;
  auto* edit = new QLineEdit(&dlg);
  auto* b = new TVXFlatButton(&dlg);
  auto* edit2 = new QLineEdit(&dlg);
  b->move(0, 30);
  edit2->move(0, 60);
  // The dialog, as parent, owns the helper.
  new TkEnterAsTab(&dlg);
  int clicks = 0;
  b->OnClick = [&](QObject*) { ++clicks; };
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
  dlg.activateWindow();
  b->setFocus();
  Pump();
  ASSERT_TRUE(b->hasFocus());
  // Return on the flat button clicks it, and focus does not move on to edit2.
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(b->hasFocus());
  (void)edit;
}
} // namespace core_toolbar_controls_test_cases
