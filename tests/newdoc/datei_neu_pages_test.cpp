// The pages of the label edition's New dialog: sizes, rows, search, hint.
#include "newdoc/QuirasoftArtikel.h"
#include "newdoc/ui/QuiraSoftDateiNeuEtiketten.h"
#include "newdoc/ui/QuiraSoftDateiNeuSuche.h"

#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "core/SettingsEnv.h"

#include "TextRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <vector>

namespace newdoc_datei_neu_pages_test_cases {

namespace {

// Shipped texts of Language, the catalogues built anew.
struct Env
{
  explicit Env(int Language = 0)
  {
    QLocale::setDefault(QLocale::c());
    ResetLocalizer();
    Localizer().SetLanguage(Language);
    FreeQuiraArtikelList();
    FreeBelvoArtikelList();
  }
  ~Env()
  {
    FreeQuiraArtikelList();
    FreeBelvoArtikelList();
    ResetLocalizer();
  }
  FakeServices Fakes;
  TSettingsEnv Settings;
};

std::unique_ptr<TQuirasoftArtikel> Art(float W, float H, const char* Feature, const char* Printer = "ILC",
                                       const char* Ecke = "E", const char* Farbe = "",
                                       const char* Pack = "100")
{
  return std::unique_ptr<TQuirasoftArtikel>(AddArtikel("12345", 1, 1, W, H, 0, 0, 0, 0, 0, 210, 297, Pack,
                                                       Printer, Ecke, QString::fromUtf8(Feature), Farbe, "",
                                                       ""));
}

int Sign(int V) { return (V > 0) - (V < 0); }

TEST(CompareSizes, ContinuousLastOnlyWhereTheTextSaysEndlos)
{
  struct Case
  {
    float WA, HA;
    const char* FA;
    float WB, HB;
    const char* FB;
    int Expected;
  };
  const Case cases[] = {
    {38, 21.2f, "", 40, 10, "", -1},                // by width
    {40, 21.2f, "", 40, 10, "", 1},                 // then by height
    {40, 10, "A5", 40, 10, "", 0},                  // equal size
    {200, 50, "", 38, 21.2f, "endlos", -1},         // German continuous after sheets
    {38, 21.2f, "endlos", 200, 50, "", 1},          //
    {38, 21.2f, "endlos", 40, 10, "endlos", -1},    // both continuous: by width
    {38, 21.2f, "Endlos", 200, 50, "", -1},         // the test is case-sensitive
    {38, 21.2f, "continous", 200, 50, "", -1},      // English: mixed in
    {200, 50, "", 38, 21.2f, "continous", 1},       //
    {38, 21.2f, "wiederablösbar", 38, 21.2f, "", 0} // other features do not count
  };
  for (const Case& c : cases) {
    auto a = Art(c.WA, c.HA, c.FA), b = Art(c.WB, c.HB, c.FB);
    EXPECT_EQ(Sign(CompareSizes(*a, *b)), c.Expected) << c.WA << " " << c.FA << " / " << c.WB << " " << c.FB;
  }
}

// The size list in German and English, against the catalogue itself.
TEST(DateiNeuEtiketten, SizeListOrderAndFirstArticles)
{
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    Env env(language);
    TQuiraSoftDateiNeuEtiketten page;
    const TQuirasoftArtikelList& L = GetQuiraArtikelList();
    std::map<QString, const TQuirasoftArtikel*> first;
    std::map<QString, std::pair<bool, bool>> kinds; // continuous, sheet
    for (const auto& A : L) {
      first.emplace(A->GetSizeText(), A.get());
      const bool cont = A->SeitenHoehe > 300;
      (cont ? kinds[A->GetSizeText()].first : kinds[A->GetSizeText()].second) = true;
    }
    ASSERT_EQ(page.lbSize->count(), 166);
    int shared = 0;
    bool seenContinuous = false;
    double lastW = 0, lastH = 0;
    for (int i = 0; i < page.lbSize->count(); ++i) {
      const QString text = page.lbSize->item(i)->text();
      const TQuirasoftArtikel* A = first.at(text);
      const bool cont = A->SeitenHoehe > 300;
      if (kinds[text].first && kinds[text].second) {
        ++shared;
        // sorts by its first article: a sheet
        EXPECT_FALSE(cont) << text.toStdString();
      }
      if (language == 0) {
        if (seenContinuous) {
          EXPECT_TRUE(cont) << text.toStdString();
        }
        if (cont && !seenContinuous) {
          seenContinuous = true;
          lastW = lastH = 0;
        }
      }
      EXPECT_TRUE(A->Breite > lastW || (A->Breite == lastW && A->Hoehe > lastH)) << text.toStdString();
      lastW = A->Breite;
      lastH = A->Hoehe;
    }
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(seenContinuous, language == 0);
    // the first size is chosen with its articles
    EXPECT_EQ(page.lbSize->currentRow(), 0);
    EXPECT_EQ(page.lbArtikel->count(), int(page.ArtikelListe.size()));
    EXPECT_EQ(page.lbArtikel->currentRow(), 0);
  }
}

TEST(DateiNeuEtiketten, LandscapeStaysWithTheArticleAcrossSizes)
{
  Env env;
  TQuiraSoftDateiNeuEtiketten page;
  page.show();
  TQuirasoftArtikel* a = page.GetArtikel();
  ASSERT_TRUE(a);
  EXPECT_TRUE(page.rgAusrichtung->isEnabled());
  EXPECT_TRUE(page.rbHochformat->isChecked());
  QTest::mouseClick(page.rbQuerformat, Qt::LeftButton);
  EXPECT_TRUE(a->Quer);
  page.lbSize->setCurrentRow(5);
  EXPECT_NE(page.GetArtikel(), a);
  EXPECT_TRUE(page.rbHochformat->isChecked());
  page.lbSize->setCurrentRow(0);
  EXPECT_EQ(page.GetArtikel(), a);
  EXPECT_TRUE(page.rbQuerformat->isChecked());
}

// A search page whose rows the test chooses.
class RowsPage : public TQuiraSoftDateiNeuSuche
{
public:
  void Show(const std::vector<TQuirasoftArtikel*>& Rows)
  {
    lbArtikel->clear();
    for (TQuirasoftArtikel* A : Rows)
      AddArtikelItem(A);
    lbArtikel->setCurrentRow(-1);
  }
};

bool IsBlue(QRgb P) { return qBlue(P) > 150 && qRed(P) < 90 && qGreen(P) < 90; }
bool IsRed(QRgb P) { return qRed(P) > 150 && qBlue(P) < 90 && qGreen(P) < 90; }
bool IsDark(QRgb P) { return qGray(P) < 100; }

// How many pixels of the row's band [X1, X2) pass Test.
template <class F>
int Count(const QImage& Img, const QRect& Row, int X1, int X2, F Test)
{
  int n = 0;
  for (int y = Row.top() + 1; y < Row.bottom(); ++y)
    for (int x = Row.left() + X1; x < Row.left() + X2; ++x)
      n += Test(Img.pixel(x, y));
  return n;
}

TEST(DateiNeuRows, IconsColoursAndSheets)
{
  Env env;
  auto lc = Art(38, 21.2f, "", "LC", "E", "$FF", "100");
  auto c = Art(38, 21.2f, "", "C", "R", "$FFFF", "");
  auto kreis = Art(38, 21.2f, "", "I", "Kreis", "", "x");
  auto odd = Art(38, 21.2f, "", "", "", "clRed", "5");
  auto bad = Art(38, 21.2f, "", "", "", "$XYZ", "5");
  RowsPage page;
  page.show();
  page.Show({lc.get(), c.get(), kreis.get(), odd.get(), bad.get()});
  QApplication::processEvents(); // the list lays its items out
  const QImage img = page.lbArtikel->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  img.save(QStringLiteral("dateineu_rows.png"));
  auto row = [&](int I) { return page.lbArtikel->visualItemRect(page.lbArtikel->item(I)); };
  const QRect r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3), r4 = row(4);
  ASSERT_EQ(r0.height(), 20);
  // "LC": L at column + 13, C 20 pixels on
  EXPECT_GT(Count(img, r0, 213, 229, IsBlue), 10);
  EXPECT_EQ(Count(img, r0, 213, 229, IsRed), 0);
  EXPECT_GT(Count(img, r0, 233, 249, IsRed), 10);
  EXPECT_EQ(Count(img, r0, 249, 280, IsRed) + Count(img, r0, 249, 280, IsBlue), 0);
  // "C" alone at + 13
  EXPECT_GT(Count(img, r1, 213, 229, IsRed), 10);
  EXPECT_EQ(Count(img, r1, 229, 280, IsRed), 0);
  // one corner icon, centred in the corner column; none for "Kreis"
  for (const QRect& r : {r0, r1}) {
    EXPECT_GT(Count(img, r, 297, 313, IsDark), 5);
    EXPECT_EQ(Count(img, r, 281, 297, IsDark) + Count(img, r, 313, 330, IsDark), 0);
  }
  EXPECT_EQ(Count(img, r2, 281, 330, IsDark), 0);
  // colour squares at (L + 347, top + 2)
  auto centre = [&](const QRect& r) { return img.pixel(r.left() + 355, r.top() + 10); };
  EXPECT_EQ(centre(r0), qRgb(255, 0, 0));
  EXPECT_EQ(centre(r1), qRgb(255, 255, 0));
  EXPECT_EQ(centre(r2), qRgb(255, 255, 255));
  EXPECT_EQ(centre(r3), qRgb(255, 0, 0)); // a colour name
  EXPECT_EQ(centre(r4), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(r2.left() + 347, r2.top() + 10), qRgb(0x80, 0x80, 0x80));
  // sheets: only when there are some
  EXPECT_GT(Count(img, r0, 153, 197, IsDark), 5);
  EXPECT_EQ(Count(img, r1, 153, 197, IsDark), 0);
  EXPECT_EQ(Count(img, r2, 153, 197, IsDark), 0);
}

// Each article's feature in the words of the language: one longer than its
// column ends in an ellipsis inside the column (the mouse over it shows it
// whole); a shorter one stands whole.
TEST(DateiNeuRows, AFeatureLongerThanItsColumnEndsInAnEllipsis)
{
  for (const int Language : {0, 1, 14, 15}) {
    SCOPED_TRACE(Language);
    Env env(Language);
    RowsPage page;
    page.show();
    std::vector<TQuirasoftArtikel*> all;
    for (const auto& A : GetQuiraArtikelList())
      all.push_back(A.get());
    page.Show(all);
    QApplication::processEvents();
    TextRecorder shown;
    const QFontMetrics metrics(page.font(), &shown);
    const int width = page.lbArtikel->viewport()->width();
    const int column = width - 380 - 6;
    int cut = 0;
    for (int r = 0; r < page.lbArtikel->count(); ++r) {
      const QString feature = page.ArtikelOfRow(r)->Besonderheit;
      shown.Clear();
      {
        QPainter p(&shown);
        page.lbArtikelDrawItem(p, r, QRect(0, 0, width, 20), false);
      }
      const QString text = shown.TextFrom(380);
      SCOPED_TRACE(feature.toStdString());
      EXPECT_LE(metrics.horizontalAdvance(text), column) << text.toStdString();
      if (text == feature)
        continue;
      ++cut;
      EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
      EXPECT_TRUE(feature.startsWith(text.chopped(1).trimmed())) << text.toStdString();
    }
    if (Language >= 14) {
      EXPECT_GT(cut, 0) << "no feature is longer than its column";
    }
  }
}

TEST(DateiNeuSuche, SearchRule)
{
  Env env;
  const TQuirasoftArtikelList& Q = GetQuiraArtikelList();
  auto count = [&](const QString& Needle, const TQuirasoftArtikelList& L) {
    int n = 0;
    for (const auto& A : L)
      n += TQuiraSoftDateiNeuSuche::Matches(Needle, *A);
    return n;
  };
  int width212 = 0, photo = 0, hundred = 0;
  for (const auto& A : Q) {
    width212 += qRound(A->Breite * 100) == 2120 || qRound(A->Hoehe * 100) == 2120 ||
                QString::number(A->Breite, 'f', 2).contains("21.2") ||
                QString::number(A->Hoehe, 'f', 2).contains("21.2");
    photo += A->Besonderheit.startsWith(QString::fromUtf8("Photoqualität"));
    hundred += A->Nummer.contains("100") || A->Blattzahl == 100 || A->Blattzahl == 1000 ||
               A->GetSizeText().contains("100");
  }
  EXPECT_EQ(count("21.2", Q), width212);
  EXPECT_GT(width212, 2);
  EXPECT_EQ(count("endlos", Q), 67);
  EXPECT_EQ(count("ENDLOS", Q), 67);
  EXPECT_EQ(count("100", Q), hundred);
  EXPECT_TRUE(TQuiraSoftDateiNeuSuche::Matches("100", *Q[0]));  // pack 100
  EXPECT_FALSE(TQuiraSoftDateiNeuSuche::Matches("100", *Q[4])); // 58405: pack 20, 60 x 60
  EXPECT_EQ(count(QString::fromUtf8("photoqualität"), Q), 14);
  EXPECT_EQ(photo, 14);
  EXPECT_EQ(count(QString::fromUtf8("PHOTOQUALITÄT"), Q), 0);
  EXPECT_EQ(count("|||", Q), 0);
  // the bar is dropped from the text, and no match spans two fields
  EXPECT_TRUE(TQuiraSoftDateiNeuSuche::Matches("584|01", *Q[0]));
  EXPECT_FALSE(TQuiraSoftDateiNeuSuche::Matches("58401|38", *Q[0]));
  auto abc = Art(10, 10, "abcdef");
  EXPECT_TRUE(TQuiraSoftDateiNeuSuche::Matches("abc|def", *abc));
  EXPECT_FALSE(TQuiraSoftDateiNeuSuche::Matches("abc def", *abc));
  // no pack: its sheets field 0 is found
  auto none = Art(11.11f, 11.11f, "", "ILC", "E", "", "");
  auto five = Art(11.11f, 11.11f, "", "ILC", "E", "", "5");
  EXPECT_TRUE(TQuiraSoftDateiNeuSuche::Matches("0", *none));
  EXPECT_FALSE(TQuiraSoftDateiNeuSuche::Matches("0", *five));
}

TEST(DateiNeuSuche, KeysMoveTheListWhileTheFocusStays)
{
  Env env;
  TQuiraSoftDateiNeuSuche page;
  page.show();
  ASSERT_EQ(page.lbArtikel->count(), 454);
  EXPECT_EQ(page.lbArtikel->currentRow(), 0);
  page.edSuchtext->setFocus();
  QTest::keyClicks(page.edSuchtext, "100");
  const int found = page.lbArtikel->count();
  ASSERT_GT(found, 2);
  page.pb->grab();
  EXPECT_FALSE(page.ArtikelOfRow(1)->Thumbnail);
  QTest::keyClick(page.edSuchtext, Qt::Key_Down);
  EXPECT_EQ(page.lbArtikel->currentRow(), 1);
  EXPECT_EQ(page.edSuchtext->text(), "100");
  // the preview draws the new row
  page.pb->grab();
  EXPECT_TRUE(page.GetArtikel()->Thumbnail);
  QTest::keyClick(page.edSuchtext, Qt::Key_End);
  EXPECT_EQ(page.lbArtikel->currentRow(), found - 1);
  QTest::keyClick(page.edSuchtext, Qt::Key_Left);
  EXPECT_EQ(page.edSuchtext->cursorPosition(), 2);
  EXPECT_EQ(page.lbArtikel->currentRow(), found - 1);
}

TEST(DateiNeuSuche, NothingFoundGivesAGreyPreviewAndNoOrientation)
{
  Env env;
  TQuiraSoftDateiNeuSuche page;
  page.show();
  page.edSuchtext->setText("no such article");
  EXPECT_EQ(page.lbArtikel->count(), 0);
  EXPECT_EQ(page.GetArtikel(), nullptr);
  EXPECT_FALSE(page.rgAusrichtung->isEnabled());
  const QImage img = page.pb->grab().toImage();
  EXPECT_EQ(img.pixelColor(70, 90), page.palette().color(QPalette::Button));
  EXPECT_NE(img.pixelColor(70, 90), QColor(Qt::white));
  page.edSuchtext->setText("");
  EXPECT_TRUE(page.rgAusrichtung->isEnabled());
  EXPECT_EQ(page.pb->grab().toImage().pixelColor(3, 3), QColor(Qt::white));
}

// Widths of the runs of ink (darker than 250) along row Y of Image.
std::vector<int> InkRuns(const QImage& Image, int Y)
{
  std::vector<int> runs;
  int run = 0;
  for (int x = 0; x < Image.width(); ++x) {
    if (qGray(Image.pixel(x, Y)) < 250) {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  if (run > 0)
    runs.push_back(run);
  return runs;
}

// On a screen of scale 2 the sheet preview is drawn in the screen's own
// pixels: its lines are as thin there as at scale 1 (one or two pixels of
// grey), not a doubled picture whose every line is two or four wide.
TEST(DateiNeuSuche, PreviewIsDrawnInTheScreensPixels)
{
  Env env;
  TQuiraSoftDateiNeuSuche page;
  page.show();
  ASSERT_GT(page.lbArtikel->count(), 0);
  page.lbArtikel->setCurrentRow(0);
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    QImage shot(page.pb->size() * ratio, QImage::Format_RGB32);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::white);
    {
      QPainter p(&shot);
      page.pbPaint(p);
    }
    shot.save(QStringLiteral(QUIRA_TEST_OUT "/new_preview_x%1.png").arg(ratio));
    // The rows across the middle of the sheet cross its vertical lines; a
    // row that runs along a horizontal line is left out.
    std::map<int, int> widths;
    for (int y = shot.height() / 3; y < shot.height() * 2 / 3; y += 5) {
      const std::vector<int> runs = InkRuns(shot, y);
      if (std::all_of(runs.begin(), runs.end(), [](int w) { return w < 20; }))
        for (const int w : runs)
          ++widths[w];
    }
    ASSERT_FALSE(widths.empty());
    EXPECT_GT(widths[1], 0);
    EXPECT_LE(widths.rbegin()->first, 2);
  }
}

TEST(DateiNeuSuche, FeatureHintRightOfTheRule)
{
  Env env;
  TQuiraSoftDateiNeuSuche page;
  page.show();
  page.edSuchtext->setText("endlos");
  const QRect r = page.lbArtikel->visualItemRect(page.lbArtikel->item(0));
  page.lbArtikelMouseMove(400, r.center().y());
  EXPECT_EQ(page.HintIndex, 0);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), "endlos");
  page.lbArtikelMouseMove(100, r.center().y());
  QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 3000); // the hint fades out
  // the same row again, right of the rule: the hint row does not change
  page.lbArtikelMouseMove(400, r.center().y());
  EXPECT_EQ(page.HintIndex, 0);
  page.edSuchtext->setText("58403");
  ASSERT_EQ(page.lbArtikel->count(), 1);
  page.lbArtikelMouseMove(400, 100);
  EXPECT_EQ(page.HintIndex, -1);
  EXPECT_EQ(page.lbArtikel->toolTip(), "");
}

TEST(DateiNeuSuche, ListIndexIsAppliedToTheFullList)
{
  Env env;
  {
    TQuiraSoftDateiNeuSuche page;
    page.show();
    page.edSuchtext->setText("100");
    ASSERT_GT(page.lbArtikel->count(), 8);
    ASSERT_NE(page.ArtikelOfRow(7), GetQuiraArtikelList()[7].get());
    page.lbArtikel->setCurrentRow(7);
    page.hide();
  }
  EXPECT_EQ(GetRegIniFile().ReadInteger("DateiNeu\\Suche", "ListIndex", -1), 7);
  TQuiraSoftDateiNeuSuche page;
  page.show();
  EXPECT_EQ(page.lbArtikel->count(), 454);
  EXPECT_EQ(page.GetArtikel(), GetQuiraArtikelList()[7].get());
  // outside the list: ignored
  page.hide();
  GetRegIniFile().WriteInteger("DateiNeu\\Suche", "ListIndex", 454);
  page.show();
  EXPECT_EQ(page.lbArtikel->currentRow(), 0);
}

} // namespace
} // namespace newdoc_datei_neu_pages_test_cases
