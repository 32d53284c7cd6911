// The label edition's New dialog and its New command.
#include "newdoc/ui/QuiraSoftDateiNeu.h"

#include "common/FakeServices.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/SettingsEnv.h"
#include "document/Etikett.h"
#include "newdoc/QuirasoftArtikel.h"
#include "newdoc/ui/BelvoDateiNeuSuche.h"
#include "newdoc/ui/QuiraSoftDateiNeuEtiketten.h"
#include "newdoc/ui/QuiraSoftDateiNeuSuche.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace newdoc_datei_neu_dialog_test_cases {

namespace {

// Language texts in a folder of the test's own: German, English, and
// French and Polish as copies, so that every language can be chosen.
struct Env
{
  explicit Env(int Language = 0)
  {
    // The C locale is set first, so decimals print with a point ("38.00 x 21.20 mm"); a test that
    // wants another separator sets its own locale after building Env.
    QLocale::setDefault(QLocale::c());
    // The localizer is reset before the folder and language are set, so no language state from an
    // earlier test carries into this one.
    ResetLocalizer();
    QFile::copy(":/lang/100.ini", Lang.filePath("100.ini"));
    QFile::copy(":/lang/101.ini", Lang.filePath("101.ini"));
    QFile::copy(":/lang/101.ini", Lang.filePath("102.ini"));
    QFile::copy(":/lang/100.ini", Lang.filePath("106.ini"));
    // The trailing slash is added because the folder is handed over as a path prefix rather than a
    // QDir.
    Localizer().SetLanguageFolder(Lang.path() + "/");
    Localizer().SetLanguage(Language);
  }
  ~Env()
  {
    // The catalogues are freed so that the next test builds them anew, instead of seeing the
    // articles and Quer flags this test changed.
    FreeQuiraArtikelList();
    FreeBelvoArtikelList();
    ResetLocalizer();
  }
  // The folder and its copied texts are removed when Env is destroyed, because QTemporaryDir
  // removes itself by default.
  QTemporaryDir Lang;
  // The ExecuteDateiNeu tests read Fakes.Cursors->Depth to check that the cursor depth is raised
  // during document setup and back to 0 afterwards.
  FakeServices Fakes;
  TSettingsEnv Settings;
};

// Selects the article numbered Nummer on the search page.
TQuirasoftArtikel* Choose(TQuiraSoftDateiNeu& D, const QString& Nummer)
{
  // Setting the text filters the list. The search also matches numbers that merely contain Nummer,
  // so the loop picks the row whose number is exactly equal. It returns nullptr when no row
  // matches.
  D.Suche->edSuchtext->setText(Nummer);
  for (int i = 0; i < D.Suche->lbArtikel->count(); ++i)
    if (D.Suche->ArtikelOfRow(i)->Nummer == Nummer) {
      D.Suche->lbArtikel->setCurrentRow(i);
      return D.Suche->GetArtikel();
    }
  return nullptr;
}

TEST(DateiNeu, FirstArticleGivesItsSheet)
{
  Env env;
  TQuiraSoftDateiNeu d;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Neue Datei anlegen");
  EXPECT_EQ(d.size(), QSize(760, 526));
  // With no stored row, the dialog opens on the search tab with the catalogue's first article
  // selected.
  ASSERT_EQ(d.tab->currentIndex(), 0);
  ASSERT_EQ(d.Suche->GetArtikel(), GetQuiraArtikelList()[0].get());
  d.BtnOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  const TEtikett& e = *d.Etikett;
  EXPECT_EQ(e.Bezeichnung, "Ref. 58401 - 38.00 x 21.20 mm");
  // The sheet values are consistent with each other. Across: 10 + 5 × 38 + 10 = 210. Down: 10.375
  // + 13 × 21.2 + 10.375 = 296.35.
  EXPECT_FLOAT_EQ(e.SeitenBreite, 210);
  EXPECT_FLOAT_EQ(e.SeitenHoehe, 296.35f);
  EXPECT_FLOAT_EQ(e.RandLinks, 10);
  EXPECT_FLOAT_EQ(e.RandOben, 10.375f);
  EXPECT_FLOAT_EQ(e.AbstandX, 0);
  EXPECT_FLOAT_EQ(e.AbstandY, 0);
  EXPECT_FLOAT_EQ(e.Breite, 38);
  EXPECT_FLOAT_EQ(e.Hoehe, 21.2f);
  EXPECT_EQ(e.AnzahlX, 5);
  EXPECT_EQ(e.AnzahlY, 13);
  EXPECT_EQ(e.Eckradius, 0);
  EXPECT_FALSE(e.Quer);
  EXPECT_FALSE(e.ZusatzFlag);
  // OK on a search tab stores the row
  EXPECT_EQ(GetRegIniFile().ReadInteger("DateiNeu\\Suche", "ListIndex", -1), 0);
}

TEST(DateiNeu, DescriptionUsesTheUsersSeparator)
{
  Env env;
  // The German locale is set after Env's C locale, so the description uses commas in place of
  // points.
  QLocale::setDefault(QLocale(QLocale::German));
  TQuiraSoftDateiNeu d;
  d.show();
  d.BtnOK->click();
  EXPECT_EQ(d.Etikett->Bezeichnung, "Ref. 58401 - 38,00 x 21,20 mm");
}

TEST(DateiNeu, LandscapeOnlyWhereTheStockAllowsIt)
{
  Env env;
  // cd is the article with the stock template QUIRA58613. round is the first article without a
  // template whose corner radius lies in the window around 3.18.
  const TQuirasoftArtikel* cd = nullptr;
  const TQuirasoftArtikel* round = nullptr;
  for (const auto& A : GetQuiraArtikelList()) {
    if (A->Vorlage == "QUIRA58613")
      cd = A.get();
    // The window is used because a float radius is not compared for exact equality. The !round
    // check keeps the first hit.
    if (A->Eckradius > 3.17f && A->Eckradius < 3.19f && A->Vorlage.isEmpty() && !round)
      round = A.get();
  }
  ASSERT_TRUE(cd && round);
  struct Case
  {
    QString Nummer;
    bool Quer;
  } cases[] = {{cd->Nummer, false}, {"58401", true}, {round->Nummer, true}};
  for (const Case& c : cases) {
    TQuiraSoftDateiNeu d;
    d.show();
    TQuirasoftArtikel* a = Choose(d, c.Nummer);
    ASSERT_TRUE(a) << c.Nummer.toStdString();
    QTest::mouseClick(d.Suche->rbQuerformat, Qt::LeftButton);
    EXPECT_TRUE(a->Quer);
    // CloseDialog accepts the dialog just as OK does.
    d.CloseDialog();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Etikett->Quer, c.Quer) << c.Nummer.toStdString();
    if (a == round) {
      // no stock drawing: the radius reaches the document
      EXPECT_EQ(d.Etikett->GetWasserzeichenCode(), "none");
      EXPECT_FLOAT_EQ(d.Etikett->Eckradius, 3.18f);
    }
  }
}

// Each language gets its own Env, so the tab set is built from that language's texts. In these
// cases, only English and French show the third, Belvo tab.
TEST(DateiNeu, TabsByLanguage)
{
  struct Case
  {
    int Language;
    QStringList Tabs;
  } cases[] = {
    {0, {"Suche", "Etikettengrößen"}},
    {6, {"Suche", "Etikettengrößen"}}, // Polish: here the German texts
    {1, {"Search", "Label sizes", "Belvo Labels"}},
    {2, {"Search", "Label sizes", "Etiquettes Belvo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    Env env(c.Language);
    ASSERT_EQ(Localizer().LanguageIndex(), c.Language);
    TQuiraSoftDateiNeu d;
    d.show();
    QStringList tabs;
    for (int i = 0; i < d.tab->count(); ++i)
      tabs << d.tab->tabText(i);
    EXPECT_EQ(tabs, c.Tabs);
    EXPECT_EQ(d.BelvoSuche != nullptr, c.Tabs.size() == 3);
    if (d.BelvoSuche) {
      // Switching to the Belvo tab disables the search page. OK then builds the label from the
      // Belvo catalogue's first article and stores its row under a separate section.
      d.tab->setCurrentIndex(2);
      EXPECT_TRUE(d.BelvoSuche->isEnabled());
      EXPECT_FALSE(d.Suche->isEnabled());
      EXPECT_EQ(d.BelvoSuche->GetArtikel(), GetBelvoArtikelList()[0].get());
      d.BtnOK->click();
      EXPECT_EQ(d.Etikett->Bezeichnung, "Ref. 736001 - 80.00 x 120.00 mm");
      EXPECT_EQ(GetRegIniFile().ReadInteger("DateiNeu\\SucheBelvo", "ListIndex", -1), 0);
    }
  }
}

TEST(DateiNeu, OkOnTheSizesTabStoresNothing)
{
  Env env;
  TQuiraSoftDateiNeu d;
  d.show();
  // Hiding the search page by changing tab writes row 3. The section is then erased, so the later
  // checks show that OK on the sizes tab wrote nothing.
  d.Suche->lbArtikel->setCurrentRow(3);
  d.tab->setCurrentIndex(1);
  // the search page keeps its row when it is hidden
  EXPECT_EQ(GetRegIniFile().ReadInteger("DateiNeu\\Suche", "ListIndex", -1), 3);
  GetRegIniFile().EraseSection("DateiNeu");
  EXPECT_TRUE(d.Etiketten->isEnabled());
  EXPECT_FALSE(d.Suche->isEnabled());
  EXPECT_FALSE(d.Suche->isVisible());
  ASSERT_TRUE(d.Etiketten->GetArtikel());
  d.BtnOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Etikett->Bezeichnung.left(5), "Ref. ");
  QStringList values;
  GetRegIniFile().ReadSection("DateiNeu\\Suche", values);
  EXPECT_TRUE(values.isEmpty());
  GetRegIniFile().ReadSection("DateiNeu\\SucheBelvo", values);
  EXPECT_TRUE(values.isEmpty());
}

TEST(DateiNeu, OkWithoutAnArticleKeepsTheDialogOpen)
{
  Env env;
  TQuiraSoftDateiNeu d;
  d.show();
  d.Suche->edSuchtext->setFocus();
  // Return on a search with no rows confirms nothing. OK then leaves the dialog visible with
  // result 0, and no article description reaches the label.
  d.Suche->edSuchtext->setText("nothing at all");
  QTest::keyClick(d.Suche->edSuchtext, Qt::Key_Return);
  d.BtnOK->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(d.result(), 0);
  EXPECT_TRUE(d.Etikett->Bezeichnung.isEmpty() || !d.Etikett->Bezeichnung.startsWith("Ref."));
  // Enter with a row confirms
  d.Suche->edSuchtext->setText("58402");
  QTest::keyClick(d.Suche->edSuchtext, Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(d.Etikett->Bezeichnung.startsWith("Ref. 58402"));
}

TEST(DateiNeu, DoubleClickIsOk)
{
  Env env;
  TQuiraSoftDateiNeu d;
  d.show();
  d.tab->setCurrentIndex(1);
  // Events are processed so the list lays out its items before visualItemRect is read.
  QApplication::processEvents();
  QListWidget* list = d.Etiketten->lbArtikel;
  const QRect r = list->visualItemRect(list->item(0));
  // The first click selects the row; the double click on that row then accepts the dialog.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
}

// Pictures of every tab in German and English (beside the test program),
// to be looked at.
TEST(DateiNeu, TabPictures)
{
  for (int language : {0, 1}) {
    Env env(language);
    TQuiraSoftDateiNeu d;
    d.show();
    for (int i = 0; i < d.tab->count(); ++i) {
      d.tab->setCurrentIndex(i);
      QApplication::processEvents();
      const QImage img = d.grab().toImage();
      EXPECT_EQ(img.size(), QSize(760, 526));
      // The files are written to the working directory, one per language and tab, for example
      // dateineu_eng_tab2.png.
      img.save(QStringLiteral("dateineu_%1_tab%2.png").arg(language ? "eng" : "deu").arg(i));
    }
  }
}

// Runs Action on the modal New dialog once it is open.
void OnDialog(std::function<void(TQuiraSoftDateiNeu&)> Action)
{
  // ExecuteDateiNeu blocks in the dialog's modal loop. The zero timer runs inside that loop, once
  // the dialog is the active modal widget. ASSERT_TRUE there leaves only the lambda.
  QTimer::singleShot(0, [Action] {
    auto* d = qobject_cast<TQuiraSoftDateiNeu*>(QApplication::activeModalWidget());
    ASSERT_TRUE(d);
    Action(*d);
  });
}

TEST(ExecuteDateiNeu, CancelMakesNoDocument)
{
  Env env;
  QMainWindow main;
  int made = 0;
  OnDialog([](TQuiraSoftDateiNeu& D) { D.BtnCancel->click(); });
  // The callback counts calls, so made staying 0 shows that Cancel builds no document.
  EXPECT_FALSE(ExecuteDateiNeu(&main, [&](const TEtikett&) { ++made; }));
  EXPECT_EQ(made, 0);
  // the catalogues went with the dialog
  OnDialog([](TQuiraSoftDateiNeu& D) { QTest::keyClick(&D, Qt::Key_Escape); });
  EXPECT_FALSE(ExecuteDateiNeu(&main, [&](const TEtikett&) { ++made; }));
  EXPECT_EQ(made, 0);
}

TEST(ExecuteDateiNeu, OkMakesTheDocumentWithoutRepaints)
{
  Env env;
  QMainWindow main;
  QString made;
  bool updates = true;
  int cursors = 0;
  OnDialog([](TQuiraSoftDateiNeu& D) { D.BtnOK->click(); });
  // The callback records the repaint state and cursor depth during setup. Updates are off with one
  // cursor pushed then, and both are restored after ExecuteDateiNeu returns.
  EXPECT_TRUE(ExecuteDateiNeu(&main, [&](const TEtikett& E) {
    made = E.Bezeichnung;
    updates = main.updatesEnabled();
    cursors = env.Fakes.Cursors->Depth;
  }));
  EXPECT_EQ(made, "Ref. 58401 - 38.00 x 21.20 mm");
  EXPECT_FALSE(updates);
  EXPECT_EQ(cursors, 1);
  EXPECT_TRUE(main.updatesEnabled());
  EXPECT_EQ(env.Fakes.Cursors->Depth, 0);
}

TEST(ExecuteDateiNeu, AThrowingSetUpLeavesNothingBehind)
{
  Env env;
  QMainWindow main;
  OnDialog([](TQuiraSoftDateiNeu& D) { D.BtnOK->click(); });
  // The exception passes out of ExecuteDateiNeu, yet updates are re-enabled and the cursor depth
  // is back to 0.
  EXPECT_THROW(ExecuteDateiNeu(&main, [](const TEtikett&) { throw Exception("no window"); }), Exception);
  EXPECT_TRUE(main.updatesEnabled());
  EXPECT_EQ(env.Fakes.Cursors->Depth, 0);
}

} // namespace
} // namespace newdoc_datei_neu_dialog_test_cases
