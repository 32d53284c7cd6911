/*
 * Tests the business-card chooser TVKDesignWizzard. It covers the tabs and stock rows each
 * language offers, the sheet measures, the buttons and pages as built, and landscape handling. It
 * also covers the drawn preview and new documents made through TCardNewChooser from the main
 * window. When opened by the New command the chooser is modal, so WhenChooserShown queues the
 * actions to run once it is on screen, and then mnuNeuClick is called, which returns when the
 * chooser closes. The fixture's document maker only counts its calls, so tests that never confirm
 * can check that nothing was made.
 */
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "editions/card_extras/ui/CardNewChooser.h"
#include "editions/card_extras/ui/QUIRAMeineDaten.h"
#include "editions/card_extras/ui/VKDesignWizzard.h"
#include "editor/EditorEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace editions_vk_design_wizzard_test_cases {

// Runs Act on the chooser once its modal loop runs.
void WhenChooserShown(std::function<void(TVKDesignWizzard&)> Act)
{
  // A zero delay defers the search until an event loop runs, which is the chooser's modal loop
  // started after this returns; finding no visible chooser there is a failure.
  QTimer::singleShot(0, [Act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TVKDesignWizzard*>(w); d && d->isVisible()) {
        Act(*d);
        return;
      }
    ADD_FAILURE() << "no chooser shown";
  });
}

class CardChooserTest : public ::testing::Test
{
protected:
  // The C locale is restored around every test because some tests set a German or US default
  // locale for the decimal separator in row texts.
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }

  // Sets the language and stops the test when the Localizer did not take the index.
  void Language(int Index)
  {
    Localizer().SetLanguage(Index);
    ASSERT_EQ(Localizer().LanguageIndex(), Index);
  }

  TEditorEnv Env;
  // Stands for the document maker and only counts its calls in Made.
  TVKDesignWizzard::TMakeDocument Record = [this](const TEtikett&) { ++Made; };
  int Made = 0;
};

// Per language: the number of tabs, and the row counts of the first and second tab, with 0 when
// there is one tab.
struct RowCountCase
{
  int Language;
  int Tabs;
  int Rows0;
  int Rows1;
};

TEST_F(CardChooserTest, RowsByLanguage)
{
  // Languages 1 and 2 get a second tab of 15 rows. Language 4 has 18 rows and language 7 has 13;
  // the others have 11.
  const RowCountCase cases[] = {
    {0, 1, 11, 0}, {1, 2, 11, 15}, {2, 2, 11, 15}, {3, 1, 11, 0}, {4, 1, 18, 0}, {7, 1, 13, 0}, {8, 1, 11, 0},
  };
  for (const RowCountCase& c : cases) {
    Language(c.Language);
    TVKDesignWizzard D(nullptr, Record);
    ASSERT_EQ(D.tbArtikel->count(), c.Tabs) << c.Language;
    EXPECT_EQ(D.tbArtikel->currentIndex(), 0);
    EXPECT_EQ(D.lbEtikett->count(), c.Rows0) << c.Language;
    EXPECT_EQ(D.lbEtikett->currentRow(), 0);
    EXPECT_EQ(D.AusrichtungIndex(), 0);
    EXPECT_FALSE(D.Etikett().Quer);
    // Turning to the second tab selects its first row and makes that row's sheet current; turning
    // back restores the first tab's rows.
    if (c.Tabs == 2) {
      D.tbArtikel->setCurrentIndex(1);
      EXPECT_EQ(D.lbEtikett->count(), c.Rows1);
      EXPECT_EQ(D.lbEtikett->currentRow(), 0);
      EXPECT_EQ(D.Etikett().Vorlage, D.RowEtikett(0)->Vorlage);
      D.tbArtikel->setCurrentIndex(0);
      EXPECT_EQ(D.lbEtikett->count(), c.Rows0);
    }
  }
  // Building and switching tabs never call the document maker.
  EXPECT_EQ(Made, 0);
}

TEST_F(CardChooserTest, TellingRowsFieldByField)
{
  Language(0);
  // The German locale gives decimal commas in the row text, as in 86,00.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TVKDesignWizzard D(nullptr, Record);
  EXPECT_EQ(D.lbEtikett->item(0)->text(), "58631 Visitenkarten, weiß (86,00 x 54,00 mm)");
  struct Row
  {
    int Index;
    QString Article;
    float W, H, L, T, AX, AY;
    int NX, NY;
    float R, PW, PH;
  };
  // Each row gives the list index and article number, then card width and height, left and top
  // margin, gaps across and down, cards across and down, corner radius, and page width and height
  // in mm. Row 10 is on a page other than 210 by 297.
  const Row rows[] = {
    {0, "58631", 86, 54, 16.5f, 7.96f, 5, 1.5f, 2, 5, 0, 210, 297},
    {2, "58632", 86, 54, 9.5f, 84.5f, 19, 20, 2, 2, 2, 210, 297},
    {3, "58633", 85.7f, 53.975f, 16.6f, 5, 5, 1.5875f, 2, 5, 0, 210, 297},
    {4, "58634", 88.9f, 50.8f, 15.9f, 21.5f, 0, 0, 2, 5, 0, 210, 297},
    {10, "58635", 88.9f, 50.8f, 19.1f, 12.705f, 0, 0, 2, 5, 0, 216, 279.41f},
  };
  for (const Row& r : rows) {
    const TEtikett* e = D.RowEtikett(r.Index);
    ASSERT_NE(e, nullptr);
    // The list text is the description, then " (" and the sizes.
    EXPECT_TRUE(e->Bezeichnung.startsWith(r.Article + " ")) << e->Bezeichnung.toStdString();
    EXPECT_TRUE(D.lbEtikett->item(r.Index)->text().startsWith(e->Bezeichnung + " ("));
    EXPECT_EQ(e->Vorlage, "");
    EXPECT_FLOAT_EQ(e->Breite, r.W);
    EXPECT_FLOAT_EQ(e->Hoehe, r.H);
    EXPECT_FLOAT_EQ(e->RandLinks, r.L);
    EXPECT_FLOAT_EQ(e->RandOben, r.T);
    EXPECT_FLOAT_EQ(e->AbstandX, r.AX);
    EXPECT_FLOAT_EQ(e->AbstandY, r.AY);
    EXPECT_EQ(e->AnzahlX, r.NX);
    EXPECT_EQ(e->AnzahlY, r.NY);
    EXPECT_FLOAT_EQ(e->Eckradius, r.R);
    EXPECT_FLOAT_EQ(e->SeitenBreite, r.PW) << r.Article.toStdString();
    EXPECT_FLOAT_EQ(e->SeitenHoehe, r.PH);
  }
  // The first row has a twin; the four rows from 58634 on are alike.
  EXPECT_TRUE(D.RowEtikett(1)->Bezeichnung.startsWith("58630 "));
  // Row 1 differs from row 0 only in its description: a copy given row 0's description equals it.
  // Rows 5 to 7 likewise equal row 4.
  EXPECT_TRUE(D.RowEtikett(1)->IsEqual(*D.RowEtikett(0)) == false);
  TEtikett twin;
  twin.Assign(*D.RowEtikett(1));
  twin.SetBezeichnung(D.RowEtikett(0)->Bezeichnung);
  EXPECT_TRUE(twin.IsEqual(*D.RowEtikett(0)));
  for (int i = 5; i <= 7; ++i) {
    twin.Assign(*D.RowEtikett(i));
    twin.SetBezeichnung(D.RowEtikett(4)->Bezeichnung);
    EXPECT_TRUE(twin.IsEqual(*D.RowEtikett(4))) << i;
  }
}

TEST_F(CardChooserTest, SecondFirmsRowsInEnglish)
{
  Language(1);
  // The US locale gives a decimal point, as in 86.00.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TVKDesignWizzard D(nullptr, Record);
  EXPECT_EQ(D.tbArtikel->tabText(0), "QUIRA cards");
  EXPECT_EQ(D.tbArtikel->tabText(1), "Belvo cards");
  EXPECT_EQ(D.lbEtikett->item(0)->text(), "58631 Business cards, white (86.00 x 54.00 mm)");
  D.tbArtikel->setCurrentIndex(1);
  const TEtikett* first = D.RowEtikett(0);
  // Unlike the first tab's rows checked above, this row names a template.
  EXPECT_TRUE(first->Bezeichnung.startsWith("736215 "));
  EXPECT_EQ(first->Vorlage, "1KNICKV");
  EXPECT_FLOAT_EQ(first->Breite, 200);
  EXPECT_FLOAT_EQ(first->Hoehe, 138.5f);
  EXPECT_EQ(first->AnzahlX, 1);
  EXPECT_EQ(first->AnzahlY, 2);
  EXPECT_FLOAT_EQ(first->AbstandY, 10);
  const TEtikett* second = D.RowEtikett(1);
  EXPECT_TRUE(second->Bezeichnung.startsWith("736216 "));
  EXPECT_FLOAT_EQ(second->Breite, 169.1f);
  EXPECT_FLOAT_EQ(second->AbstandY, 47.75f);
  const TEtikett* last = D.RowEtikett(14);
  EXPECT_TRUE(last->Bezeichnung.startsWith("736217 "));
  EXPECT_FLOAT_EQ(last->Breite, 34.7f);
  EXPECT_FLOAT_EQ(last->Hoehe, 44.5f);
  EXPECT_EQ(last->AnzahlX, 5);
  EXPECT_EQ(last->AnzahlY, 5);
  EXPECT_FLOAT_EQ(last->RandLinks, 5.9f);
  EXPECT_FLOAT_EQ(last->RandOben, 22.25f);
  EXPECT_FLOAT_EQ(last->AbstandX, 6.6f);
  EXPECT_FLOAT_EQ(last->AbstandY, 7.4f);
  // Every row of every list fits its page and has a description of its own.
  QSet<QString> seen;
  // Every row must fit its page, allowing 0.01 mm of float rounding. For the last row across: 5.9
  // + 5 × 34.7 + 4 × 6.6 = 205.8 mm. Down: 22.25 + 5 × 44.5 + 4 × 7.4 = 274.35 mm. Descriptions
  // must also be unique over both tabs and never the default text.
  for (int tab = 0; tab < 2; ++tab) {
    D.tbArtikel->setCurrentIndex(tab);
    for (int i = 0; i < D.lbEtikett->count(); ++i) {
      const TEtikett* e = D.RowEtikett(i);
      EXPECT_FALSE(e->Bezeichnung.startsWith("kein Default")) << i;
      EXPECT_FALSE(seen.contains(e->Bezeichnung)) << e->Bezeichnung.toStdString();
      seen.insert(e->Bezeichnung);
      EXPECT_LE(e->RandLinks + e->AnzahlX * e->Breite + (e->AnzahlX - 1) * e->AbstandX,
                e->SeitenBreite + 0.01f);
      EXPECT_LE(e->RandOben + e->AnzahlY * e->Hoehe + (e->AnzahlY - 1) * e->AbstandY, e->SeitenHoehe + 0.01f);
    }
  }
}

TEST_F(CardChooserTest, ButtonsAndSecondPageAsMade)
{
  Language(0);
  TVKDesignWizzard D(nullptr, Record);
  D.show();
  EXPECT_EQ(D.windowTitle(), "Design-Wizzard");
  EXPECT_EQ(D.BtnOK->text(), "OK");
  EXPECT_TRUE(D.BtnOK->isDefault());
  // The own-data, blank-card and Back buttons start hidden, and the wizard page is hidden and
  // disabled. The preview is 133 by 158 pixels, which the preview test builds on.
  EXPECT_FALSE(D.BtnMeineDaten->isVisible());
  EXPECT_FALSE(D.BtnLeereKarte->isVisible());
  EXPECT_FALSE(D.BtnZurueck->isVisible());
  EXPECT_TRUE(D.panVorlage->isVisible());
  EXPECT_FALSE(D.panWizzard->isVisible());
  EXPECT_FALSE(D.panWizzard->isEnabled());
  EXPECT_EQ(D.pbVorschau->size(), QSize(133, 158));
  // Building prepares the hidden page for orientation 0, portrait.
  EXPECT_EQ(D.Orientation, 0);
}

// Landscape stays when another row is chosen, but a row whose template sets eoKeinQuer forces
// portrait and ignores the radio buttons.
TEST_F(CardChooserTest, LandscapeOnlyWhereTheStockAllowsIt)
{
  Language(0);
  TVKDesignWizzard D(nullptr, Record);
  QTest::mouseClick(D.rbQuerformat, Qt::LeftButton);
  EXPECT_EQ(D.AusrichtungIndex(), 1);
  EXPECT_TRUE(D.Etikett().Quer);
  // Another row keeps the orientation.
  D.lbEtikett->setCurrentRow(3);
  EXPECT_TRUE(D.Etikett().Quer);
  EXPECT_FLOAT_EQ(D.Etikett().Breite, 85.7f);
  // Stock whose artwork forbids landscape.
  D.RowEtikett(4)->SetVorlage("KV-3492");
  ASSERT_TRUE(D.RowEtikett(4)->Optionen & eoKeinQuer);
  D.lbEtikett->setCurrentRow(4);
  EXPECT_FALSE(D.Etikett().Quer);
  QTest::mouseClick(D.rbHochformat, Qt::LeftButton);
  QTest::mouseClick(D.rbQuerformat, Qt::LeftButton);
  EXPECT_FALSE(D.Etikett().Quer);
  // The hidden page was prepared once, for portrait.
  EXPECT_EQ(D.Orientation, 0);
}

// The preview: the longer side spans the box less one pixel, the other is
// centred.
TEST_F(CardChooserTest, PreviewFitsAndCentresTheSheet)
{
  Language(0);
  TVKDesignWizzard D(nullptr, Record);
  D.show();
  // The bounds of all pixels darker than gray 60, taken as the outline of the drawn sheet.
  auto sheetBounds = [&] {
    const QImage img = D.pbVorschau->grab().toImage();
    int l = img.width(), r = -1, t = img.height(), b = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 60) {
          l = std::min(l, x);
          r = std::max(r, x);
          t = std::min(t, y);
          b = std::max(b, y);
        }
    return QRect(QPoint(l, t), QPoint(r, b));
  };
  // A4 upright: 157 / 297 pixels per mm, 111 pixels wide, centred in 133.
  const QRect portrait = sheetBounds();
  // 210 × 157 / 297 ≈ 111.0 pixels wide, so the left edge is at (133 − 111) / 2 = 11, with one
  // pixel of slack.
  EXPECT_EQ(portrait.top(), 0);
  EXPECT_NEAR(portrait.height(), 158, 1);
  EXPECT_NEAR(portrait.width(), 111, 1);
  EXPECT_NEAR(portrait.left(), (133 - 111) / 2, 1);
  QTest::mouseClick(D.rbQuerformat, Qt::LeftButton);
  // Landscape: 132 / 297, 93 pixels high, centred in 158.
  const QRect landscape = sheetBounds();
  // 210 × 132 / 297 ≈ 93.3 pixels high, so the top is at (158 − 94) / 2 = 32, with one pixel of
  // slack.
  EXPECT_EQ(landscape.left(), 0);
  EXPECT_NEAR(landscape.width(), 133, 1);
  EXPECT_NEAR(landscape.height(), 94, 1);
  EXPECT_NEAR(landscape.top(), (158 - 94) / 2, 1);
}

// Pictures to look at, German and English.
TEST_F(CardChooserTest, Pictures)
{
  // Saves pictures of the chooser in landscape and of the data dialog for people to look at, named
  // by language code; only the save result is checked.
  for (int language : {0, 1}) {
    Language(language);
    const QString code = Localizer().GetLanguageCode();
    TVKDesignWizzard D(nullptr, Record);
    D.show();
    QTest::mouseClick(D.rbQuerformat, Qt::LeftButton);
    D.lbEtikett->setCurrentRow(2);
    EXPECT_TRUE(D.grab().save(QStringLiteral(QUIRA_TEST_OUT "/card_chooser_%1.png").arg(code)));
    TQUIRAMeineDaten M;
    M.show();
    M.edFirma->setText("Łódź Druck");
    EXPECT_TRUE(M.grab().save(QStringLiteral(QUIRA_TEST_OUT "/card_meinedaten_%1.png").arg(code)));
  }
}

class CardNewTest : public CardChooserTest
{
protected:
  // A main window of the card edition whose New command opens the chooser through TCardNewChooser.
  std::unique_ptr<TMaster> Master =
    Env.MakeMaster(TEdition::BusinessCard, std::make_shared<TCardNewChooser>());
};

TEST_F(CardNewTest, OkMakesAnEmptyDocumentOnTheSelectedSheet)
{
  WhenChooserShown([](TVKDesignWizzard& D) {
    D.lbEtikett->setCurrentRow(2);
    QTest::mouseClick(D.BtnOK, Qt::LeftButton);
  });
  // Returns after the queued action pressed OK. Row 2 is the 58632 stock, with a 2 mm radius and
  // two rows of cards, and the document starts with one empty design. The busy cursor was pushed
  // at least once and popped back to depth 0.
  Master->mnuNeuClick();
  ASSERT_EQ(Master->ChildCount(), 1);
  TChild* c = Master->ActiveChild();
  EXPECT_TRUE(c->Etikett().Bezeichnung.startsWith("58632 "));
  EXPECT_FLOAT_EQ(c->Etikett().Eckradius, 2);
  EXPECT_EQ(c->Etikett().AnzahlY, 2);
  EXPECT_FALSE(c->Etikett().Quer);
  ASSERT_EQ(c->DesignCount(), 1);
  EXPECT_EQ(c->Design(0).GetFigureCount(), 0);
  EXPECT_EQ(Env.Fakes.Cursors->Depth, 0);
  EXPECT_GE(Env.Fakes.Cursors->Pushes, 1);
}

// Without a row change, landscape then OK gives the first stock turned.
TEST_F(CardNewTest, LandscapeThenOkGivesALandscapeSheet)
{
  WhenChooserShown([](TVKDesignWizzard& D) {
    QTest::mouseClick(D.rbQuerformat, Qt::LeftButton);
    QTest::mouseClick(D.BtnOK, Qt::LeftButton);
  });
  Master->mnuNeuClick();
  ASSERT_EQ(Master->ChildCount(), 1);
  EXPECT_TRUE(Master->ActiveChild()->Etikett().Quer);
  EXPECT_TRUE(Master->ActiveChild()->Etikett().Bezeichnung.startsWith("58631 "));
}

// The keyboard is in the list of stocks when the chooser opens: Down four
// times and Enter make a document on the fifth stock.
TEST_F(CardNewTest, DownFourTimesAndEnterTakeTheFifthStock)
{
  // Filled inside the queued action from row 4, then compared with the description of the document
  // made.
  QString fifth;
  WhenChooserShown([&](TVKDesignWizzard& D) {
    ASSERT_GT(D.lbEtikett->count(), 5);
    fifth = D.RowEtikett(4)->Bezeichnung;
    QWidget* keys = D.focusWidget();
    EXPECT_EQ(keys, D.lbEtikett) << (keys ? keys->objectName().toStdString() : "no control");
    if (keys)
      for (const Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
        QTest::keyClick(D.focusWidget(), k);
    // Rejecting the chooser when Enter left it open lets mnuNeuClick return, so the test reports a
    // failure instead of staying in the modal loop.
    if (D.isVisible()) {
      ADD_FAILURE() << "Enter did not close the chooser";
      D.reject();
    }
  });
  Master->mnuNeuClick();
  ASSERT_EQ(Master->ChildCount(), 1);
  EXPECT_EQ(Master->ActiveChild()->Etikett().Bezeichnung, fifth);
}

TEST_F(CardNewTest, DoubleClickIsOk)
{
  WhenChooserShown([](TVKDesignWizzard& D) {
    QListWidgetItem* item = D.lbEtikett->item(3);
    D.lbEtikett->setCurrentItem(item);
    const QRect r = D.lbEtikett->visualItemRect(item);
    // The press of a double click's first half, then the double click.
    QTest::mouseClick(D.lbEtikett->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(D.lbEtikett->viewport(), Qt::LeftButton, {}, r.center());
    if (D.isVisible()) {
      ADD_FAILURE() << "double click did not close the chooser";
      D.reject();
    }
  });
  Master->mnuNeuClick();
  ASSERT_EQ(Master->ChildCount(), 1);
  EXPECT_TRUE(Master->ActiveChild()->Etikett().Bezeichnung.startsWith("58633 "));
}

// Cancelling a second New leaves the one document, but puts its zoom back to the value it had when
// made, after it was tripled.
TEST_F(CardNewTest, CancelMakesNoDocumentButStillZooms)
{
  WhenChooserShown([](TVKDesignWizzard& D) { QTest::mouseClick(D.BtnOK, Qt::LeftButton); });
  Master->mnuNeuClick();
  ASSERT_EQ(Master->ChildCount(), 1);
  TChild* c = Master->ActiveChild();
  const double whole = c->Zoom();
  c->SetZoom(whole * 3);
  ASSERT_NE(c->Zoom(), whole);
  WhenChooserShown([](TVKDesignWizzard& D) { QTest::mouseClick(D.BtnAbbrechen, Qt::LeftButton); });
  Master->mnuNeuClick();
  EXPECT_EQ(Master->ChildCount(), 1);
  EXPECT_DOUBLE_EQ(c->Zoom(), whole);
}

} // namespace editions_vk_design_wizzard_test_cases
