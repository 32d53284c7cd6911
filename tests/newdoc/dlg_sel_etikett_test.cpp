// The media-sheet chooser: its rows per tab and language, the telling rows,
// the stock each row resolves to, the stored choice and the preview.
#include "newdoc/ui/DlgSelEtikett.h"

#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "core/SettingsEnv.h"
#include "document/Etikett.h"
#include "document/WasserzeichenTables.h"
#include "newdoc/CDVorlagen.h"

#include "TextRecorder.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolTip>

#include <cstring>

namespace newdoc_dlg_sel_etikett_test_cases {

namespace {

// Language indices as passed to SetLanguage; Env puts a text file named 100 plus the index in its
// folder for each of them.
constexpr int Deutsch = 0, Englisch = 1, Franzoesisch = 2, Spanisch = 4, Ungarisch = 7;

// Language texts in a folder of the test's own; the languages without
// shipped texts are copies, so that every index can be chosen.
struct Env
{
  explicit Env(int Language = Deutsch)
  {
    // The C locale keeps locale-dependent number texts the same on every machine.
    QLocale::setDefault(QLocale::c());
    // The reset comes before the folder and language are set, so each Env starts from a fresh
    // localizer.
    ResetLocalizer();
    QFile::copy(":/lang/100.ini", Lang.filePath("100.ini"));
    QFile::copy(":/lang/101.ini", Lang.filePath("101.ini"));
    // French gets a copy of the English texts, and Spanish and Hungarian get copies of the German
    // ones.
    QFile::copy(":/lang/101.ini", Lang.filePath("102.ini"));
    QFile::copy(":/lang/100.ini", Lang.filePath("104.ini"));
    QFile::copy(":/lang/100.ini", Lang.filePath("107.ini"));
    Localizer().SetLanguageFolder(Lang.path() + "/");
    Localizer().SetLanguage(Language);
  }
  // The localizer is reset in the body, before the members are destroyed in reverse order:
  // Settings first and the text folder last.
  ~Env() { ResetLocalizer(); }
  QTemporaryDir Lang;
  FakeServices Fakes;
  TSettingsEnv Settings;
};

// The rows of Tab a language shows, in list order.
std::vector<const TCDVorlage*> Rows(int Tab, int Language)
{
  std::vector<const TCDVorlage*> out;
  // A negative Sprache marks a row every language shows, and other rows appear only for their own
  // language; the tests below use the index into this vector as the dialog's row index.
  for (const TCDVorlage& V : CDVorlagen(Tab))
    if (V.Sprache < 0 || V.Sprache == Language)
      out.push_back(&V);
  return out;
}

int IndexOf(int Tab, int Language, const char* Artikel)
{
  const auto rows = Rows(Tab, Language);
  for (size_t i = 0; i < rows.size(); ++i)
    if (std::strcmp(rows[i]->Artikel, Artikel) == 0)
      return int(i);
  // -1 when the tab shows no row of that article in that language.
  return -1;
}

bool IsWholePage(const TEtikett& E)
{
  // Exact compares: only a single A4 label covering the whole A4 page, with no margin, gap or
  // corner radius, counts.
  return E.Breite == 210 && E.Hoehe == 297 && E.SeitenBreite == 210 && E.SeitenHoehe == 297 &&
         E.AnzahlX == 1 && E.AnzahlY == 1 && E.RandLinks == 0 && E.RandOben == 0 && E.AbstandX == 0 &&
         E.AbstandY == 0 && E.Eckradius == 0;
}

TEST(DlgSelEtikett, RowsPerTabAndLanguage)
{
  struct Case
  {
    int Language;
    std::vector<int> Counts; // per tab shown
    const char* Tab5;
  };
  // German shows 35 rows on tab 0, Spanish 40 and Hungarian 38; only English and French get the
  // sixth tab, with 23 rows.
  const Case cases[] = {
    {Deutsch, {35, 4, 3, 3, 9}, nullptr},
    {Spanisch, {40, 4, 3, 3, 9}, nullptr},
    {Ungarisch, {38, 4, 3, 3, 9}, nullptr},
    {Englisch, {35, 4, 3, 3, 9, 23}, "Multimedia Belvo"},
    {Franzoesisch, {35, 4, 3, 3, 9, 23}, "Multimédia Belvo"},
  };
  for (const Case& c : cases) {
    Env env(c.Language);
    TDlgSelEtikett d;
    ASSERT_EQ(d.tab->count(), int(c.Counts.size())) << c.Language;
    for (int t = 0; t < d.tab->count(); ++t) {
      d.tab->setCurrentIndex(t);
      EXPECT_EQ(d.lbEtikett->count(), c.Counts[size_t(t)]) << c.Language << " tab " << t;
      // Each tab switch starts the list at its first row.
      EXPECT_EQ(d.lbEtikett->currentRow(), 0);
    }
    if (c.Tab5) {
      EXPECT_EQ(d.tab->tabText(5), QString::fromUtf8(c.Tab5));
    }
  }
}

TEST(DlgSelEtikett, GermanAndEnglishCaptions)
{
  {
    Env env(Deutsch);
    TDlgSelEtikett d;
    EXPECT_EQ(d.windowTitle(), "Vorlagentyp wählen");
    EXPECT_EQ(d.tab->tabText(4), "Andere");
    EXPECT_EQ(d.rgAusrichtungItems->button(1)->text(), "&Querformat");
    EXPECT_EQ(d.GetFormText("ID_Grusskarten"), "ID_Grusskarten");
    EXPECT_TRUE(d.BtnOK->isDefault());
    // hidden in every edition
    EXPECT_TRUE(d.BtnDesignWizzard->isHidden());
    EXPECT_TRUE(d.cmdNeu->isHidden());
    EXPECT_TRUE(d.cmdLoeschen->isHidden());
    EXPECT_TRUE(d.cmdAendern->isHidden());
    EXPECT_TRUE(d.BtnOeffnen->isHidden());
    EXPECT_EQ(d.pbVorschau->size(), QSize(150, 150));
    // the two buttons traded places
    EXPECT_LT(d.BtnOeffnen->x(), d.BtnDesignWizzard->x());
    EXPECT_EQ(d.EtikettAt(0)->Bezeichnung, "CD-Etiketten - Ø114 mm");
  }
  Env env(Englisch);
  TDlgSelEtikett d;
  EXPECT_EQ(d.windowTitle(), "Select template type");
  EXPECT_EQ(d.tab->tabText(4), "Other");
  EXPECT_EQ(d.BtnAbbrechen->text(), "Cancel");
  EXPECT_EQ(d.EtikettAt(0)->Bezeichnung, "CD labels - Ø114 mm");
}

// Every row's name in the words of the language: one longer than the row
// ends in an ellipsis inside it and shows whole in its tool tip; a shorter
// one stands whole and has none.
TEST(DlgSelEtikett, ANameLongerThanItsRowEndsInAnEllipsisAndShowsInItsToolTip)
{
  for (const int Language : {Deutsch, Englisch, 14, 15}) {
    SCOPED_TRACE(Language);
    // The default locale is saved here and restored at the end of the pass, because this pass sets
    // it to C itself instead of using Env; languages 14 and 15 get no copied text files.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    ResetLocalizer();
    Localizer().SetLanguage(Language);
    FakeServices fakes;
    TSettingsEnv settings;
    TDlgSelEtikett d;
    d.show();
    d.tab->setCurrentIndex(0);
    QApplication::processEvents();
    // The list's delegate paints each row below into a TextRecorder, so the test reads the text
    // actually drawn rather than the item's text.
    QAbstractItemDelegate* delegate = d.lbEtikett->itemDelegate();
    TextRecorder shown;
    int cut = 0;
    for (int t = 0; t < d.tab->count(); ++t) {
      d.tab->setCurrentIndex(t);
      QApplication::processEvents();
      for (int r = 0; r < d.lbEtikett->count(); ++r) {
        const QModelIndex index = d.lbEtikett->model()->index(r, 0);
        QStyleOptionViewItem option;
        option.initFrom(d.lbEtikett->viewport());
        // A row 16 px high across the whole viewport; the width check and the help event below are
        // measured against this rect.
        option.rect = QRect(0, 0, d.lbEtikett->viewport()->width(), 16);
        // Cleared for each row, so TextFrom(0) returns only this row's text.
        shown.Clear();
        {
          QPainter p(&shown);
          delegate->paint(&p, option, index);
        }
        const QString name = d.EtikettAt(r)->Bezeichnung;
        const QString text = shown.TextFrom(0);
        SCOPED_TRACE(name.toStdString());
        // The drawn text must fit the row less 6 px.
        EXPECT_LE(QFontMetrics(d.lbEtikett->font(), &shown).horizontalAdvance(text), option.rect.width() - 6);
        // A tool-tip request at (10, 8), inside the row rect, given in viewport and global
        // coordinates.
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 8), d.lbEtikett->viewport()->mapToGlobal(QPoint(10, 8)));
        // Hidden first, so a tip left over from the previous row cannot pass the checks below.
        QToolTip::hideText();
        delegate->helpEvent(&help, d.lbEtikett, option, index);
        // A name drawn whole must not raise a tip showing that name.
        if (text == name) {
          EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == name);
          continue;
        }
        ++cut;
        // A cut name ends in the ellipsis U+2026, and what stands before it, trimmed, starts the
        // full name; the tip then shows the full name.
        EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
        EXPECT_TRUE(name.startsWith(text.chopped(1).trimmed())) << text.toStdString();
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), name);
      }
    }
    QToolTip::hideText();
    // Only 14 and 15 must cut some name; in German and English every name may fit.
    if (Language >= 14) {
      EXPECT_GT(cut, 0) << "no name is longer than its row";
    }
    QLocale::setDefault(saved);
    ResetLocalizer();
  }
}

// Tab 0 over both language sets, tab 5 in English: the whole-page sheets
// and their size texts.
TEST(DlgSelEtikett, SizeTextCounts)
{
  QMap<QString, int> sizes;
  int wholePage = 0;
  // No tab is chosen, so the list holds tab 0, which Rows(0, language) mirrors row by row.
  for (int language : {Spanisch, Ungarisch}) {
    Env env(language);
    TDlgSelEtikett d;
    for (int i = 0; i < d.lbEtikett->count(); ++i) {
      const TEtikett& e = *d.EtikettAt(i);
      const bool languageRow = Rows(0, language)[size_t(i)]->Sprache >= 0;
      if (language == Ungarisch && !languageRow)
        continue; // the shared rows once
      if (!IsWholePage(e))
        continue;
      ++wholePage;
      // The size is the text after the first " - "; a name without one is counted under the empty
      // key.
      const qsizetype dash = e.Bezeichnung.indexOf(" - ");
      sizes[dash < 0 ? QString() : e.Bezeichnung.mid(dash + 3)]++;
    }
  }
  // 10 + 19 + 8 + 1 makes the 38 whole pages, and the size check confirms there are no other keys.
  EXPECT_EQ(wholePage, 38);
  EXPECT_EQ(sizes.value("Ø114 mm"), 10);
  EXPECT_EQ(sizes.value("Ø117 mm"), 19);
  EXPECT_EQ(sizes.value("121 x 121 mm"), 8);
  EXPECT_EQ(sizes.value(QString()), 1);
  EXPECT_EQ(sizes.size(), 4);

  Env env(Englisch);
  TDlgSelEtikett d;
  d.tab->setCurrentIndex(1);
  // Tab 1 in English: the row at index 2 ends in the Ø 76 mm size, and rows 2 and 3 carry row
  // numbers 56 and 57.
  EXPECT_TRUE(d.EtikettAt(2)->Bezeichnung.endsWith(" - Ø 76 mm"))
    << d.EtikettAt(2)->Bezeichnung.toStdString();
  EXPECT_EQ(d.RowNumber(2), 56);
  EXPECT_EQ(d.RowNumber(3), 57);
  d.tab->setCurrentIndex(5);
  // On tab 5, each whole-page sheet uses a BELVO drawing; the 9 rows without a drawing carry row
  // number 6 or 7, and 4 of them have a 2 mm corner radius.
  int whole = 0, noTemplate = 0, rounded = 0;
  for (int i = 0; i < d.lbEtikett->count(); ++i) {
    const TEtikett& e = *d.EtikettAt(i);
    if (IsWholePage(e)) {
      ++whole;
      EXPECT_TRUE(e.Vorlage.startsWith("BELVO")) << e.Vorlage.toStdString();
    }
    if (e.Vorlage.isEmpty()) {
      ++noTemplate;
      EXPECT_TRUE(d.RowNumber(i) == 6 || d.RowNumber(i) == 7);
      // The bool adds as 0 or 1.
      rounded += e.Eckradius == 2.0f;
    }
  }
  EXPECT_EQ(whole, 12);
  EXPECT_EQ(noTemplate, 9);
  EXPECT_EQ(rounded, 4);
}

TEST(DlgSelEtikett, TellingRows)
{
  // One expected row: the tab and language where it shows, what the dialog's sheet holds field by
  // field, and the number RowNumber gives it.
  struct Row
  {
    int Tab, Language;
    const char* Artikel;
    const char* Bezeichnung;
    const char* Vorlage;
    float W, H;
    int NX, NY;
    float L, T, AX, AY, PW, PH, Radius;
    bool Quer;
    int Nr;
  };
  const Row rows[] = {
    {0, Deutsch, "58611", "CD-Etiketten - Ø114 mm", "QUIRA58611", 210, 297, 1, 1, 0, 0, 0, 0, 210, 297, 0,
     false, 0},
    {0, Deutsch, "58612", "DVD-Etiketten, matt - Ø114 mm", "QUIRA58613", 210, 297, 1, 1, 0, 0, 0, 0, 210, 297,
     0, false, 0},
    {0, Spanisch, "58614", "CD-Etiketten, Vollformat, Großpackung - Ø117 mm", "QUIRA58625", 210, 297, 1, 1, 0,
     0, 0, 0, 210, 297, 0, false, 0},
    {0, Deutsch, "58615", "CD-Etiketten, A5-Bogen - Ø117 mm", "QUIRA58615", 149.23f, 210, 1, 1, 0, 0, 0, 0,
     149.23f, 210, 0, false, 0},
    {0, Deutsch, "58616", "DVD-Hüllen-Einleger - 272 x 182 mm", "QUIRA58616", 182, 272, 1, 1, 14, 13.23f, 0,
     0, 210, 297, 0, true, 0},
    {0, Deutsch, "58617", "CD-Etiketten, Letter-Bogen - Ø117 mm", "QUIRA58617", 215.9f, 279.4f, 1, 1, 0, 0, 0,
     0, 215.9f, 279.4f, 0, false, 0},
    {0, Deutsch, "58618", "CD-Hüllen-Rückenstreifen - 114,5 x 5,5 mm", "", 114.5f, 5.5f, 1, 37, 47.75f,
     16.68f, 0, 1.6f, 210, 297, 1.0f, false, 1},
    {0, Deutsch, "58619", "CD-Etiketten, Sortiment", "QUIRA58619", 210, 297, 1, 1, 0, 0, 0, 0, 210, 297, 0,
     false, 0},
    {1, Deutsch, "58622", "Scheckkarten-CD-Etiketten - 70x52 mm", "QUIRA58622C", 70, 52, 2, 5, 23.3f, 19.23f,
     23.4f, 0, 210, 297, 0, false, 1},
    {3, Deutsch, "58624", "Disketten-Etiketten, Letter-Bogen - 70x70 mm", "", 69.8f, 69.8f, 3, 3, 3.3f, 12.7f,
     0, 6.4f, 216, 279.4f, 3.0f, false, 3},
    {4, Deutsch, "58623", "Hinweis-Etiketten - 44x10 mm", "QUIRA58623", 44, 10, 4, 21, 9.8f, 28.23f, 4.8f,
     1.6f, 210, 297, 0, false, 4},
    {4, Deutsch, "58620", "Audiokassetten-Etiketten - 89x42 mm", "QUIRA58620", 89, 42, 2, 6, 14.7f, 23.23f,
     2.6f, 0, 210, 297, 0, false, 4},
    {5, Englisch, "736211", "CD labels Classic, white - Ø114 mm", "BELVO736211", 210, 297, 1, 1, 0, 0, 0, 0,
     210, 297, 0, false, 4},
    {5, Englisch, "736212", "CD labels Maxi, A5 sheet - Ø117 mm", "BELVO736212", 118, 118, 1, 1, 15, 48, 0, 0,
     148.5f, 210, 0, false, 5},
    {5, Englisch, "736214", "Cassette labels - 89x41 mm", "QUIRA58620", 89, 40.9f, 2, 7, 15.7f, 5, 0, 0.1f,
     210, 297, 0, false, 6},
  };
  for (const Row& r : rows) {
    Env env(r.Language);
    TDlgSelEtikett d;
    d.tab->setCurrentIndex(r.Tab);
    // IndexOf finds the row through the same language filter the dialog uses, so the test needs no
    // fixed positions.
    const int i = IndexOf(r.Tab, r.Language, r.Artikel);
    ASSERT_GE(i, 0) << r.Artikel;
    const TEtikett& e = *d.EtikettAt(i);
    SCOPED_TRACE(r.Artikel);
    EXPECT_EQ(e.Bezeichnung, QString::fromUtf8(r.Bezeichnung));
    EXPECT_EQ(e.Vorlage, QString::fromLatin1(r.Vorlage));
    EXPECT_FLOAT_EQ(e.Breite, r.W);
    EXPECT_FLOAT_EQ(e.Hoehe, r.H);
    EXPECT_EQ(e.AnzahlX, r.NX);
    EXPECT_EQ(e.AnzahlY, r.NY);
    EXPECT_FLOAT_EQ(e.RandLinks, r.L);
    EXPECT_FLOAT_EQ(e.RandOben, r.T);
    EXPECT_FLOAT_EQ(e.AbstandX, r.AX);
    EXPECT_FLOAT_EQ(e.AbstandY, r.AY);
    EXPECT_FLOAT_EQ(e.SeitenBreite, r.PW);
    EXPECT_FLOAT_EQ(e.SeitenHoehe, r.PH);
    EXPECT_FLOAT_EQ(e.Eckradius, r.Radius);
    EXPECT_EQ(e.Quer, r.Quer);
    EXPECT_EQ(d.RowNumber(i), r.Nr);
  }
  // first and last rows of tab 0, the Hungarian rows right after the A5 row
  EXPECT_EQ(IndexOf(0, Deutsch, "58611"), 0);
  EXPECT_EQ(IndexOf(0, Deutsch, "58619"), 34);
  // The three rows after the A5 row in the Hungarian list are Hungarian-only, and the first of
  // them has row number 60.
  const int a5 = IndexOf(0, Ungarisch, "58615");
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(Rows(0, Ungarisch)[size_t(a5 + k)]->Sprache, Ungarisch);
  {
    Env env(Ungarisch);
    TDlgSelEtikett d;
    EXPECT_EQ(d.RowNumber(a5 + 1), 60);
  }
}

// The artwork resolver must find every row's own stock code, not one that
// happens to occur in its description; the stock's regions come with it.
TEST(DlgSelEtikett, EveryTemplateResolves)
{
  // Article keys over all tabs and three languages; the set counts rows shared between languages
  // once.
  QSet<QString> artikel;
  int checked = 0;
  for (int language : {Englisch, Spanisch, Ungarisch}) {
    Env env(language);
    TDlgSelEtikett d;
    for (int t = 0; t < d.tab->count(); ++t) {
      d.tab->setCurrentIndex(t);
      const auto rows = Rows(t, language);
      ASSERT_EQ(int(rows.size()), d.lbEtikett->count());
      for (int i = 0; i < d.lbEtikett->count(); ++i) {
        const TEtikett& e = *d.EtikettAt(i);
        artikel.insert(QString::fromLatin1(rows[size_t(i)]->Artikel));
        // The resolver sees name and drawing code together, and the first entry of
        // ArtikelSuchliste contained in that text wins, so that entry must be the row's own code
        // and not one taken from its name.
        const QString text = e.Bezeichnung + ' ' + e.Vorlage;
        const char* found = nullptr;
        for (const TArtikelSuche& s : ArtikelSuchliste())
          if (text.contains(QLatin1String(s.Suchtext))) {
            found = s.Suchtext;
            break;
          }
        // A row without a drawing must match no entry at all.
        if (e.Vorlage.isEmpty()) {
          EXPECT_EQ(found, nullptr) << e.Bezeichnung.toStdString();
          continue;
        }
        ++checked;
        ASSERT_NE(found, nullptr) << e.Vorlage.toStdString();
        EXPECT_EQ(QLatin1String(found), e.Vorlage);
        EXPECT_NE(e.GetWasserzeichenCode(), "none");
        // a whole CD sheet brings its printing regions
        if (IsWholePage(e) && e.Bezeichnung.contains("Ø")) {
          EXPECT_GT(e.Regionen.Count(), 0) << e.Vorlage.toStdString();
        }
      }
    }
  }
  // More than 60 rows with a drawing were checked.
  EXPECT_GT(checked, 60);
  // one article, one key: 43 + 4 + 3 + 3 + 9 + 23 rows
  EXPECT_EQ(artikel.size(), 85);
  // each with a German and an English text of its own
  TMyMemIniFile german, english;
  // The shipped German and English texts, read straight from the resources.
  for (auto [ini, name] : {std::pair{&german, ":/lang/100.ini"}, std::pair{&english, ":/lang/101.ini"}}) {
    QFile f(QString::fromLatin1(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ini->LoadFromStream(f);
  }
  for (const QString& a : artikel) {
    // Each article needs its own text under ID_REF plus the article number, in section
    // TemplateQUIRA, in both files.
    EXPECT_FALSE(german.ReadString("TemplateQUIRA", "ID_REF" + a, "").isEmpty()) << a.toStdString();
    EXPECT_FALSE(english.ReadString("TemplateQUIRA", "ID_REF" + a, "").isEmpty()) << a.toStdString();
  }
}

TEST(DlgSelEtikett, StoredTabOutOfRangeIsIgnored)
{
  // Stored tab 5 exists only with the sixth tab of English; German falls back to tab 0 but keeps
  // row 3.
  for (int language : {Deutsch, Englisch}) {
    Env env(language);
    GetRegIniFile().WriteInteger("SelectTemplate", "DefTab", 5);
    GetRegIniFile().WriteInteger("SelectTemplate", "DefVorlage", 3);
    TDlgSelEtikett d;
    EXPECT_EQ(d.tab->currentIndex(), language == Deutsch ? 0 : 5);
    EXPECT_EQ(d.lbEtikett->currentRow(), 3);
  }
  Env env;
  // A negative tab and a row past the end both fall back to 0.
  GetRegIniFile().WriteInteger("SelectTemplate", "DefTab", -1);
  GetRegIniFile().WriteInteger("SelectTemplate", "DefVorlage", 99);
  TDlgSelEtikett d;
  EXPECT_EQ(d.tab->currentIndex(), 0);
  EXPECT_EQ(d.lbEtikett->currentRow(), 0);
}

TEST(DlgSelEtikett, SelectEtikettIgnoresLandscapeAndOtherTabs)
{
  Env env;
  TEtikett sheet;
  {
    // The sheet is copied from row 2 of tab 4 and then turned to landscape.
    TDlgSelEtikett source;
    source.tab->setCurrentIndex(4);
    sheet.Assign(*source.EtikettAt(2));
  }
  sheet.Quer = true;
  {
    // With tab 4 showing, the landscape copy still finds row 2, and the row click resets the
    // orientation.
    GetRegIniFile().WriteInteger("SelectTemplate", "DefTab", 4);
    TDlgSelEtikett d;
    d.SelectEtikett(sheet);
    EXPECT_EQ(d.lbEtikett->currentRow(), 2);
    // the row click ran: the orientation is the row's own
    EXPECT_EQ(d.Ausrichtung(), 0);
  }
  // With tab 0 showing, the sheet from tab 4 is not found: row 0 is current and the orientation
  // set by hand stays.
  GetRegIniFile().WriteInteger("SelectTemplate", "DefTab", 0);
  GetRegIniFile().WriteInteger("SelectTemplate", "DefVorlage", 4);
  TDlgSelEtikett d;
  d.SetAusrichtung(1);
  d.SelectEtikett(sheet);
  EXPECT_EQ(d.lbEtikett->currentRow(), 0);
  EXPECT_EQ(d.Ausrichtung(), 1); // no row click
}

TEST(DlgSelEtikett, ForbiddingSheetStaysPortrait)
{
  Env env;
  TDlgSelEtikett d;
  d.show();
  // The first row of the default tab forbids landscape through eoKeinQuer, so the orientation
  // group is disabled.
  TEtikett& cd = *d.GetSelectedEtikett();
  ASSERT_TRUE(cd.Optionen & eoKeinQuer);
  EXPECT_FALSE(d.rgAusrichtung->isEnabled());
  // Forcing landscape by hand, running the click handler and painting the preview still leave the
  // sheet portrait, and so does OK.
  d.SetAusrichtung(1);
  d.rgAusrichtungClick();
  d.pbVorschau->grab();
  EXPECT_FALSE(cd.Quer);
  d.BtnOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(cd.Quer);

  // the DVD case cover may turn
  TDlgSelEtikett d2;
  // The DVD case cover is landscape itself (Quer in TellingRows), so choosing it enables the group
  // and shows orientation 1; button 0 turns it back to portrait.
  const int cover = IndexOf(0, Deutsch, "58616");
  d2.lbEtikett->setCurrentRow(cover);
  EXPECT_TRUE(d2.rgAusrichtung->isEnabled());
  EXPECT_EQ(d2.Ausrichtung(), 1);
  d2.rgAusrichtungItems->button(0)->click();
  EXPECT_FALSE(d2.GetSelectedEtikett()->Quer);
}

TEST(DlgSelEtikett, OpenLeavesTheSettingsAndOkStoresThem)
{
  Env env;
  GetRegIniFile().WriteInteger("SelectTemplate", "DefTab", 1);
  GetRegIniFile().WriteInteger("SelectTemplate", "DefVorlage", 2);
  {
    TDlgSelEtikett d;
    // Open is hidden in every edition, so it is shown here to make it clickable.
    d.BtnOeffnen->show();
    d.show();
    d.tab->setCurrentIndex(3);
    d.lbEtikett->setCurrentRow(1);
    // Open ends the dialog with 20 and leaves the stored tab 1 and row 2 untouched.
    d.BtnOeffnen->click();
    EXPECT_EQ(d.result(), 20);
    EXPECT_EQ(GetRegIniFile().ReadInteger("SelectTemplate", "DefTab", -1), 1);
    EXPECT_EQ(GetRegIniFile().ReadInteger("SelectTemplate", "DefVorlage", -1), 2);
  }
  // The next dialog opens on the stored tab and row; OK then stores tab 3 and row 1.
  TDlgSelEtikett d;
  EXPECT_EQ(d.tab->currentIndex(), 1);
  EXPECT_EQ(d.lbEtikett->currentRow(), 2);
  d.show();
  d.tab->setCurrentIndex(3);
  d.lbEtikett->setCurrentRow(1);
  d.BtnOK->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(GetRegIniFile().ReadInteger("SelectTemplate", "DefTab", -1), 3);
  EXPECT_EQ(GetRegIniFile().ReadInteger("SelectTemplate", "DefVorlage", -1), 1);
}

TEST(DlgSelEtikett, UserSheetButtonsFollowTheRowNumber)
{
  Env env;
  TDlgSelEtikett d;
  // Row number 150 at the end of the list: the 35 rows of tab 0 plus this one.
  d.AddSheet(150, "Eigener Bogen", "", 50, 30, 5, 5, 0, 0, 4, 9, 0);
  d.lbEtikett->setCurrentRow(d.lbEtikett->count() - 1);
  EXPECT_TRUE(d.cmdLoeschen->isEnabled());
  EXPECT_TRUE(d.cmdAendern->isEnabled());
  // Delete and change follow whether the row's text reads as a number; with "x" they are disabled,
  // and deleting neither asks nor removes anything.
  d.lbEtikett->currentItem()->setText("x");
  d.lbEtikettClick();
  EXPECT_FALSE(d.cmdLoeschen->isEnabled());
  d.cmdLoeschenClick(); // not a number: nothing happens
  EXPECT_EQ(d.lbEtikett->count(), 36);
  EXPECT_TRUE(env.Fakes.Messages->Shown.isEmpty());

  d.lbEtikett->currentItem()->setText("150");
  // An entry stored under the row number, and a Yes queued for the confirmation.
  GetRegIniFile().WriteString("Vorlagen", "150", "x");
  env.Fakes.Messages->Answers.push_back(platform::mbYes);
  d.cmdLoeschenClick();
  ASSERT_EQ(env.Fakes.Messages->Shown.size(), 1);
  EXPECT_EQ(env.Fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
  // After the delete the list is back to 35 rows with row 0 current, and the stored entry is gone,
  // so the default comes back.
  EXPECT_EQ(d.lbEtikett->count(), 35);
  EXPECT_EQ(d.lbEtikett->currentRow(), 0);
  EXPECT_EQ(GetRegIniFile().ReadString("Vorlagen", "150", "gone"), "gone");
}

TEST(DlgSelEtikett, PreviewZoomAndOffsets)
{
  struct Case
  {
    float W, H;
    bool Quer;
    int BoxW, BoxH;
    float Zoom;
    int OffX, OffY;
  };
  // A4 in a box of 150 x 100 (and 151 x 100: an odd difference, truncated
  // toward zero): 210 mm at 99/297 is 70 px, at 149/297 105 px.
  const Case cases[] = {
    {210, 297, false, 150, 100, 99.f / 297, -40, 0}, {210, 297, false, 151, 100, 99.f / 297, -40, 0},
    {210, 297, true, 150, 100, 149.f / 297, 0, 2},   {297, 210, false, 150, 100, 149.f / 297, 0, 2},
    {297, 210, true, 150, 100, 99.f / 297, -40, 0},  {210, 297, false, 150, 150, 149.f / 297, -22, 0},
  };
  // In each case the zoom is the box side that the page's long side runs along, less one, over
  // 297. Landscape A4, or 297 x 210 upright, is 149 px across and 105 px high, 5 more than the
  // box, hence +2. In the 150 x 150 box the 105 px page leaves 45 px, and -22.5 truncates to -22.
  for (const Case& c : cases) {
    TScaler s;
    s.Reset(sdMillimetre);
    TDlgSelEtikett::SetVorschauScaling(s, c.W, c.H, c.Quer, c.BoxW, c.BoxH);
    EXPECT_FLOAT_EQ(s.Zoom, c.Zoom) << c.W << " " << c.Quer << " " << c.BoxW;
    EXPECT_EQ(s.PhysOffsetX, c.OffX) << c.W << " " << c.Quer << " " << c.BoxW;
    EXPECT_EQ(s.PhysOffsetY, c.OffY) << c.W << " " << c.Quer << " " << c.BoxW;
  }

  // The painted A4 page stands in the middle of the box.
  Env env;
  TDlgSelEtikett d;
  d.show();
  const QImage img = d.pbVorschau->grab().toImage();
  ASSERT_EQ(img.size(), QSize(150, 150));
  int left = -1, right = -1;
  // Row 75 is the middle of the box; the dark pixels there are the page's outline, giving its left
  // and right edge.
  for (int x = 0; x < img.width(); ++x)
    if (qGray(img.pixel(x, 75)) < 64) {
      if (left < 0)
        left = x;
      right = x;
    }
  // 22 px on the left, as the -22 offset of the 150 x 150 case gives, and 105 px wide.
  EXPECT_EQ(left, 22);
  EXPECT_NEAR(right, 22 + 105, 1);
  // The image is written to the working folder to look at; nothing checks the save.
  const QString out = QDir::currentPath() + "/dlgseletikett-preview.png";
  img.save(out);
}

// Pictures of the dialog to look at (under the build folder).
TEST(DlgSelEtikett, Pictures)
{
  for (int language : {Deutsch, Englisch}) {
    Env env(language);
    // Row 3 is stored, so the pictures show a row other than the first one chosen.
    GetRegIniFile().WriteInteger("SelectTemplate", "DefVorlage", 3);
    TDlgSelEtikett d;
    d.BtnOeffnen->show();
    d.show();
    const QImage img = d.grab().toImage();
    // The grab covers the whole dialog.
    EXPECT_EQ(img.size(), d.size());
    img.save(QDir::currentPath() + (language == Deutsch ? "/dlgseletikett-de.png" : "/dlgseletikett-en.png"));
  }
}

} // namespace

} // namespace newdoc_dlg_sel_etikett_test_cases
