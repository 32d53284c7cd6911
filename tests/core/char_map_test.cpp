// The character table: codes of the cells, closing after an insertion, the
// font setting, the first position and the magnifier.
#include "common/FakeServices.h"
#include "core/CodePage.h"
#include "core/RegIniFile.h"
#include "core/ui/CharMapDlg.h"

#include "SettingsEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace core_char_map_test_cases {

namespace {

struct CharMap : ::testing::Test
{
  TSettingsEnv Env;
  FakeServices Fakes;
  QList<int> Codes;
  QStringList Fonts;

  void Watch(TCharMapDlg& D)
  {
    D.OnInsertChar = [this](QObject*, const QString& Font, int Code) {
      Fonts << Font;
      Codes << Code;
    };
  }
};

TEST_F(CharMap, CornerCellsAndAutoClose)
{
  TCharMapDlg d;
  Watch(d);
  d.cbFensterSchliessen->setChecked(false);
  d.show();
  d.grZeichen->SelectCell(0, 0);
  d.BtnEinfuegen->click();
  EXPECT_TRUE(d.isVisible());
  d.grZeichen->SelectCell(31, 6);
  d.cbFensterSchliessen->setChecked(true);
  d.BtnEinfuegen->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(d.Magnifier()->isVisible());
  EXPECT_EQ(Codes, (QList<int>{32, 255}));
  EXPECT_EQ(Fonts.first(), d.GridFont().family());
  EXPECT_EQ(d.GridFont().pointSize(), 10);
  // Code to character: Windows-1252 outside symbol fonts.
  if (!TCharMapDlg::IsSymbolFont(d.GridFont().family())) {
    EXPECT_EQ(d.CharOf(0x80), QString(QChar(0x20AC)));
    EXPECT_EQ(d.CharOf(0xE4), QStringLiteral("ä"));
    EXPECT_EQ(d.CharOf(65), QStringLiteral("A"));
  }
}

// Closed with its owner while open: the grid loses the focus after the
// magnifier has gone.
TEST_F(CharMap, GoesWhileItsGridHasTheFocus)
{
  auto* d = new TCharMapDlg;
  d->show();
  QApplication::setActiveWindow(d);
  d->grZeichen->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(d->grZeichen->hasFocus());
  delete d;
}

TEST_F(CharMap, MissingFontTakesTheFirstAndSettingsRoundTrip)
{
  ASSERT_GT(QFontDatabase::families().size(), 0);
  {
    TCharMapDlg d;
    // "Wingdings" is the default and not installed here.
    if (d.cbFonts->findText(QStringLiteral("Wingdings")) < 0) {
      EXPECT_EQ(d.cbFonts->currentIndex(), 0);
    }
    ASSERT_GE(d.cbFonts->count(), 1);
    d.cbFonts->setCurrentIndex(d.cbFonts->count() - 1);
    EXPECT_EQ(d.GridFont().family(), d.cbFonts->currentText());
    d.cbFensterSchliessen->setChecked(false);
    d.move(40, 50);
  }
  TVXRegIniFile& ini = GetRegIniFile();
  EXPECT_FALSE(ini.ReadBool("CharMap", "AutoClose", true));
  EXPECT_EQ(ini.ReadInteger("CharMap", "Left", 0), 40);
  EXPECT_EQ(ini.ReadInteger("CharMap", "Top", 0), 50);
  TCharMapDlg again;
  EXPECT_EQ(again.cbFonts->currentIndex(), again.cbFonts->count() - 1);
  EXPECT_FALSE(again.cbFensterSchliessen->isChecked());
  EXPECT_EQ(again.pos(), QPoint(40, 50));
  ini.WriteString("CharMap", "Font", "No Such Font Anywhere");
  TCharMapDlg third;
  EXPECT_EQ(third.cbFonts->currentIndex(), 0);
}

// The arrow, Home and End keys move the selection and stop at the edges;
// other keys leave it.
TEST_F(CharMap, KeysMoveTheSelectionWithinTheGrid)
{
  TCharMapDlg d;
  struct Step
  {
    Qt::Key Key;
    int Repeat;
    QPoint Cell;
  } Steps[] = {
    {Qt::Key_Left, 1, {0, 0}},   {Qt::Key_Up, 1, {0, 0}},     {Qt::Key_End, 1, {31, 0}},
    {Qt::Key_Right, 1, {31, 0}}, {Qt::Key_Down, 10, {31, 6}}, {Qt::Key_Home, 1, {0, 6}},
    {Qt::Key_Up, 1, {0, 5}},     {Qt::Key_Right, 2, {2, 5}},  {Qt::Key_A, 1, {2, 5}},
  };
  d.grZeichen->SelectCell(0, 0);
  for (const Step& S : Steps) {
    for (int i = 0; i < S.Repeat; ++i)
      QTest::keyClick(d.grZeichen, S.Key);
    EXPECT_EQ(QPoint(d.grZeichen->Col(), d.grZeichen->Row()), S.Cell) << S.Key;
  }
}

TEST_F(CharMap, FirstOpeningIsCentred)
{
  TCharMapDlg d;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_LE(std::abs(d.geometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(d.geometry().center().y() - screen.center().y()), 1);
}

TEST_F(CharMap, MagnifierIsClampedAndCentredOnItsCell)
{
  TCharMapDlg d;
  d.show();
  d.grZeichen->SelectCell(5, 3);
  TCharMapHintWindow* m = d.Magnifier();
  ASSERT_TRUE(m->isVisible());
  EXPECT_EQ(m->Text(), d.CharOf(TCharMapDlg::CodeOf(5, 3)));
  EXPECT_TRUE(m->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(m->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_GE(m->width(), 32);
  EXPECT_LE(m->width(), 64);
  EXPECT_GE(m->height(), 36);
  EXPECT_LE(m->height(), 72);
  const QPoint cell = d.grZeichen->mapToGlobal(d.grZeichen->CellRect(5, 3).center());
  EXPECT_LE(std::abs(m->geometry().center().x() - cell.x()), 1);
  EXPECT_LE(std::abs(m->geometry().center().y() - cell.y()), 1);
  // A wide text is cut to 64 pixels, still centred.
  m->ShowAt(300, 200, QStringLiteral("WWWWWWWWWW"));
  EXPECT_EQ(m->width(), 64);
  EXPECT_EQ(m->x(), 300 - 32);
  m->ShowAt(300, 200, QStringLiteral("."));
  EXPECT_EQ(m->width(), 32);
  d.HideMagnifier();
  EXPECT_FALSE(m->isVisible());
}

// A window system that hands the magnifier a click meant for the grid
// (the magnifier covers half of each neighbouring cell): the click picks
// the cell under the pointer, never the magnified one.
TEST_F(CharMap, AClickOnTheMagnifierPicksTheCellBeneath)
{
  TCharMapDlg d;
  Watch(d);
  d.cbFensterSchliessen->setChecked(false);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  TCharMapGrid* g = d.grZeichen;
  TCharMapHintWindow* m = d.Magnifier();
  g->SelectCell(1, 1);
  ASSERT_TRUE(m->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
  // The lower part of the cell above, then the left part of the cell to the
  // right of the one magnified then.
  const struct
  {
    int Col, Row;
    QPoint Offset;
  } Clicks[] = {{1, 0, {0, 7}}, {2, 0, {-6, 0}}};
  for (const auto& C : Clicks) {
    const QPoint at = g->mapToGlobal(g->CellRect(C.Col, C.Row).center() + C.Offset);
    ASSERT_TRUE(m->geometry().contains(at)) << "not under the magnifier";
    QTest::mouseClick(m, Qt::LeftButton, {}, m->mapFromGlobal(at));
    EXPECT_EQ(QPoint(g->Col(), g->Row()), QPoint(C.Col, C.Row));
  }
  // A double click on the upper part of the cell below inserts that
  // cell's character ("B"): its first click moves the magnifier there.
  const QPoint below = g->mapToGlobal(g->CellRect(2, 1).center() + QPoint(0, -7));
  ASSERT_TRUE(m->geometry().contains(below));
  QTest::mouseClick(m, Qt::LeftButton, {}, m->mapFromGlobal(below));
  ASSERT_TRUE(m->geometry().contains(below));
  QTest::mouseDClick(m, Qt::LeftButton, {}, m->mapFromGlobal(below));
  EXPECT_EQ(Codes, QList<int>{66});
}

// Codes the system's code page leaves without a character (Greek: 0xAA,
// 0xD2, 0xFF) show an empty cell, no magnifier, and insert nothing; the
// letters around them are inserted as ever.
TEST_F(CharMap, CodesWithoutACharacterAreEmptyCells)
{
  struct Restore
  {
    ~Restore() { SetDocumentCodePage(1252); }
  } restore;
  SetDocumentCodePage(1253);
  TCharMapDlg d;
  Watch(d);
  d.cbFensterSchliessen->setChecked(false);
  const int dejaVu = d.cbFonts->findText(QStringLiteral("DejaVu Sans"));
  ASSERT_GE(dejaVu, 0) << "the test needs DejaVu Sans";
  d.cbFonts->setCurrentIndex(dejaVu);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  TCharMapGrid* g = d.grZeichen;
  auto cellOf = [](int Code) { return QPoint((Code - 32) % 32, (Code - 32) / 32); };
  // Ink of a cell that is not selected (the selection is elsewhere).
  auto ink = [&](int Code) {
    const QImage img = g->grab().toImage();
    const QPoint c = cellOf(Code);
    const QRect r = g->CellRect(c.x(), c.y());
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        dark += qGray(img.pixel(x, y)) < 160;
    return dark;
  };
  g->SelectCell(0, 0);
  for (int code : {0xAA, 0xD2, 0xFF}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(d.CharOf(code).isEmpty());
    EXPECT_EQ(ink(code), 0) << "the cell shows something";
  }
  EXPECT_GT(ink(0xE1), 0) << "alpha is missing";
  struct Pick
  {
    int Code;
    bool Inserts;
  } Picks[] = {{0xAA, false}, {0xE1, true}, {0xD2, false}, {0xC4, true}, {0xFF, false}};
  for (const Pick& P : Picks) {
    SCOPED_TRACE(P.Code);
    const QPoint c = cellOf(P.Code);
    Codes.clear();
    QTest::mouseClick(g, Qt::LeftButton, {}, g->CellRect(c.x(), c.y()).center());
    ASSERT_EQ(QPoint(g->Col(), g->Row()), c);
    EXPECT_EQ(d.BtnEinfuegen->isEnabled(), P.Inserts);
    EXPECT_EQ(d.Magnifier()->isVisible(), P.Inserts);
    d.BtnEinfuegen->click();
    QTest::mouseDClick(g, Qt::LeftButton, {}, g->CellRect(c.x(), c.y()).center());
    const QList<int> Expected = P.Inserts ? QList<int>{P.Code, P.Code} : QList<int>{};
    EXPECT_EQ(Codes, Expected);
  }
  EXPECT_EQ(d.CharOf(0xE1), QStringLiteral("α"));
}

} // namespace
} // namespace core_char_map_test_cases
