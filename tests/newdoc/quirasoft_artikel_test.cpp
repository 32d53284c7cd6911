// The two built-in label-stock catalogues and their articles.
#include "newdoc/QuirasoftArtikel.h"

#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "document/Etikett.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <map>
#include <set>

namespace newdoc_quirasoft_artikel_test_cases {

namespace {

struct LocaleGuard
{
  // Sets the default locale for the guard's lifetime and puts the C locale back afterwards.
  explicit LocaleGuard(QLocale::Language L) { QLocale::setDefault(QLocale(L)); }
  ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

// Catalogues built in Language with the shipped texts; freed again after.
class Catalogues : public ::testing::Test
{
protected:
  // Frees both catalogues and the localizer before switching language, so the next Get call builds
  // the lists anew with that language's texts.
  void Use(int Language)
  {
    FreeQuiraArtikelList();
    FreeBelvoArtikelList();
    ResetLocalizer();
    Localizer().SetLanguage(Language);
  }
  void SetUp() override { Use(0); }
  // Frees both lists again, so no catalogue built here reaches another test.
  void TearDown() override
  {
    FreeQuiraArtikelList();
    FreeBelvoArtikelList();
    ResetLocalizer();
  }
  // A member, so English holds from before SetUp until after TearDown; the size texts follow the
  // default locale.
  LocaleGuard Locale{QLocale::English};
};

// Counts the articles of L per key that Key returns; std::map keeps the keys sorted, so whole maps
// can be compared.
template <class F>
std::map<QString, int> CountBy(const TQuirasoftArtikelList& L, F Key)
{
  std::map<QString, int> M;
  for (const auto& A : L)
    ++M[Key(*A)];
  return M;
}

// Two decimals in fixed notation; QString::number ignores the default locale, so these keys stay
// the same in every test.
QString Num(double V) { return QString::number(V, 'f', 2); }

// Shared by the feature counts below and the telling row 58406.
const char* const PhotoRemovable = "Photoqualität, wiederablösbar";

TEST_F(Catalogues, FirstCatalogueHoldsItsFacts)
{
  const TQuirasoftArtikelList& L = GetQuiraArtikelList();
  // 454 articles, each with a distinct five-digit number; every sheet holds its labels within 0.01
  // mm of the page, and none is landscape.
  ASSERT_EQ(L.size(), 454u);
  std::set<QString> numbers;
  for (const auto& A : L) {
    EXPECT_EQ(A->Nummer.size(), 5) << A->Nummer.toStdString();
    EXPECT_TRUE(std::all_of(A->Nummer.begin(), A->Nummer.end(), [](QChar c) { return c.isDigit(); }));
    numbers.insert(A->Nummer);
    // every sheet holds its labels
    EXPECT_LE(A->RandLinks + A->AnzahlX * A->Breite + (A->AnzahlX - 1) * A->AbstandX, A->SeitenBreite + 0.01);
    // For 58401: 10 + 5 x 38 = 200 across and 10.375 + 13 x 21.2 = 285.975 down, within 210 x
    // 296.35.
    EXPECT_LE(A->RandOben + A->AnzahlY * A->Hoehe + (A->AnzahlY - 1) * A->AbstandY, A->SeitenHoehe + 0.01);
    EXPECT_FALSE(A->Quer);
  }
  EXPECT_EQ(numbers.size(), 454u);
  EXPECT_EQ(L[0]->Nummer, "58401");
  EXPECT_EQ(L[1]->Nummer, "58402");

  // 252 + 46 + 37 + 36 + 12 + 71 makes all 454.
  EXPECT_EQ(CountBy(L, [](auto& A) { return A.Druckeignung; }),
            (std::map<QString, int>{{"ILC", 252}, {"I", 46}, {"LC", 37}, {"L", 36}, {"C", 12}, {"", 71}}));
  auto corners = CountBy(L, [](auto& A) { return A.Ecke; });
  // Three corner keys, one of them empty for 3 articles; no article here has a Kreis corner.
  EXPECT_EQ(corners[""], 3);
  EXPECT_EQ(corners.count("Kreis"), 0u);
  EXPECT_EQ(corners.size(), 3u);
  // The feature counts add up to 454: 256 plain articles, with the rest split over 13 features.
  EXPECT_EQ(CountBy(L, [](auto& A) { return A.Besonderheit; }),
            (std::map<QString, int>{{"", 256},
                                    {"wiederablösbar", 10},
                                    {"fluoreszierend", 20},
                                    {"Photoqualität", 11},
                                    {"transparent", 10},
                                    {"Polyester", 10},
                                    {"endlos", 67},
                                    {"magnetisch", 1},
                                    {"Letter", 14},
                                    {"cremefarben", 5},
                                    {"Extra stark haftender Kleber", 5},
                                    {"Sicherheitsetikett", 3},
                                    {"A5", 39},
                                    {PhotoRemovable, 3}}));
  auto colours = CountBy(L, [](auto& A) { return A.Farbe; });
  // operator[] adds the empty key if it is missing, so it is erased before the 8 colours are
  // counted, and the loop's lookups come only after the size check.
  EXPECT_EQ(454 - colours[""], 54);
  colours.erase("");
  EXPECT_EQ(colours.size(), 8u);
  for (const char* c : {"$FFFF", "$FF", "$33CC33", "$CCFF", "$FF9966", "$C0C0C0", "$DFF0F2", "$00FF"})
    EXPECT_GT(colours[c], 0) << c;

  // 166 distinct size texts.
  auto sizes = CountBy(L, [](auto& A) { return A.GetSizeText(); });
  EXPECT_EQ(sizes.size(), 166u);
  // Page sizes keyed with two decimals; the six listed cover 376 of the 454.
  auto pages = CountBy(L, [](auto& A) { return Num(A.SeitenBreite) + "x" + Num(A.SeitenHoehe); });
  EXPECT_EQ(pages["210.00x296.35"], 225);
  EXPECT_EQ(pages["210.00x298.46"], 78);
  EXPECT_EQ(pages["148.00x210.00"], 30);
  EXPECT_EQ(pages["210.00x298.40"], 16);
  EXPECT_EQ(pages["216.00x279.41"], 14);
  EXPECT_EQ(pages["210.00x297.00"], 13);
  float minCont = 1e9, maxCont = 0;
  int cont = 0;
  for (const auto& A : L) {
    // Exact float compare against the same literal as the catalogue's endlos page height; with 67
    // such articles and 67 endlos in the feature counts, the two sets coincide.
    if (A->SeitenHoehe == 304.81f) {
      ++cont;
      EXPECT_EQ(A->Besonderheit, "endlos");
      minCont = std::min(minCont, A->SeitenBreite);
      maxCont = std::max(maxCont, A->SeitenBreite);
    }
    // The Letter feature means a 216 mm wide page, and the Letter category implies the Letter
    // feature.
    if (A->Besonderheit == "Letter") {
      EXPECT_EQ(A->SeitenBreite, 216.f);
    }
    if (A->Kategorie == "Letter") {
      EXPECT_EQ(A->Besonderheit, "Letter");
    }
  }
  EXPECT_EQ(cont, 67);
  EXPECT_FLOAT_EQ(minCont, 99.1f);
  EXPECT_FLOAT_EQ(maxCont, 366.f);
  // The corner radius counts add up to 454, and 252 articles have none.
  EXPECT_EQ(
    CountBy(L, [](auto& A) { return Num(A.Eckradius); }),
    (std::map<QString, int>{
      {"0.00", 252}, {"1.00", 1}, {"2.00", 34}, {"3.00", 99}, {"3.10", 1}, {"3.18", 66}, {"30.00", 1}}));

  // The smallest and largest value of one field over the list, widened to double; a float literal
  // on the expected side, such as 298.46f, widens the same way, so the compare is exact.
  auto range = [&](auto Field) {
    auto [lo, hi] =
      std::minmax_element(L.begin(), L.end(), [&](auto& a, auto& b) { return Field(*a) < Field(*b); });
    return std::make_pair(double(Field(**lo)), double(Field(**hi)));
  };
  using P = std::pair<double, double>;
  EXPECT_EQ(range([](auto& A) { return A.AnzahlX; }), P(1, 15));
  EXPECT_EQ(range([](auto& A) { return A.AnzahlY; }), P(1, 29));
  EXPECT_EQ(range([](auto& A) { return A.Breite; }), P(8, 216));
  EXPECT_EQ(range([](auto& A) { return A.Hoehe; }), P(5, 298.46f));
  EXPECT_EQ(range([](auto& A) { return A.RandLinks; }), P(0, 30));
  EXPECT_EQ(range([](auto& A) { return A.RandOben; }), P(0, 34.98f));
  EXPECT_EQ(range([](auto& A) { return A.AbstandX; }), P(0, 34));
  EXPECT_EQ(range([](auto& A) { return A.AbstandY; }), P(0, 48.5f));
  EXPECT_EQ(range([](auto& A) { return A.Blattzahl; }), P(5, 500));

  // Each listed category, the empty one included, occurs at least once.
  const std::set<QString> categories = {"Seite 10", "Seite 23",   "Seite 95", "Seite 96",
                                        "Letter",   "Frankreich", ""};
  auto cats = CountBy(L, [](auto& A) { return A.Kategorie; });
  for (const QString& c : categories)
    EXPECT_GT(cats[c], 0) << c.toStdString();

  // 18 articles name a drawing, 4 of them QUIRA58404 and one Kreis.
  auto templates = CountBy(L, [](auto& A) { return A.Vorlage; });
  EXPECT_EQ(454 - templates[""], 18);
  EXPECT_EQ(templates["QUIRA58404"], 4);
  EXPECT_EQ(templates["Kreis"], 1);
}

TEST_F(Catalogues, SecondCatalogueHoldsItsFacts)
{
  const TQuirasoftArtikelList& L = GetBelvoArtikelList();
  // 394 articles with six-digit numbers; a number may occur twice, and then its two rows differ in
  // a margin.
  ASSERT_EQ(L.size(), 394u);
  auto numbers = CountBy(L, [](auto& A) { return A.Nummer; });
  int twice = 0;
  for (auto& [n, c] : numbers) {
    EXPECT_EQ(n.size(), 6);
    EXPECT_LE(c, 2);
    if (c == 2) {
      ++twice;
      std::vector<const TQuirasoftArtikel*> rows;
      for (const auto& A : L)
        if (A->Nummer == n)
          rows.push_back(A.get());
      EXPECT_TRUE(rows[0]->RandLinks != rows[1]->RandLinks || rows[0]->RandOben != rows[1]->RandOben);
    }
  }
  // Exactly two numbers occur twice.
  EXPECT_EQ(twice, 2);
  // 310 + 40 + 33 + 11 = 394, so this catalogue has no empty printer text.
  EXPECT_EQ(CountBy(L, [](auto& A) { return A.Druckeignung; }),
            (std::map<QString, int>{{"ILC", 310}, {"I", 40}, {"L", 33}, {"LC", 11}}));
  auto corners = CountBy(L, [](auto& A) { return A.Ecke; });
  // 31 Kreis corners and no empty corner text.
  EXPECT_EQ(corners["Kreis"], 31);
  EXPECT_EQ(corners.count(""), 0u);
  EXPECT_EQ(CountBy(L, [](auto& A) { return A.Besonderheit; }),
            (std::map<QString, int>{{"", 200},
                                    {"wiederablösbar", 10},
                                    {"Photoqualität", 11},
                                    {"transparent", 16},
                                    {"endlos", 63},
                                    {"gold", 6},
                                    {"farbig sortiert", 2},
                                    {"A5", 86}}));
  auto colours = CountBy(L, [](auto& A) { return A.Farbe; });
  // 88 coloured articles in 12 colours; the empty key is erased before the colours are counted.
  EXPECT_EQ(394 - colours[""], 88);
  colours.erase("");
  EXPECT_EQ(colours.size(), 12u);
  EXPECT_EQ(CountBy(L, [](auto& A) { return A.GetSizeText(); }).size(), 154u);
  auto pages = CountBy(L, [](auto& A) { return Num(A.SeitenBreite) + "x" + Num(A.SeitenHoehe); });
  EXPECT_EQ(pages["210.00x297.00"], 245);
  EXPECT_EQ(pages["148.00x210.00"], 86);
  int cont = 0;
  for (const auto& A : L) {
    // 63 endlos sheets, 304.8 mm high and 89 to 355 mm wide.
    if (A->SeitenHoehe == 304.8f) {
      ++cont;
      EXPECT_EQ(A->Besonderheit, "endlos");
      EXPECT_GE(A->SeitenBreite, 89.f);
      EXPECT_LE(A->SeitenBreite, 355.f);
    }
    // Every Kreis article names QUIRA58404, and with 31 of each the two sets coincide.
    if (A->Ecke == "Kreis") {
      EXPECT_EQ(A->Vorlage, "QUIRA58404");
    }
    // A pack count of 0 is allowed; any other lies between 10 and 200.
    if (A->Blattzahl) {
      EXPECT_GE(A->Blattzahl, 10);
      EXPECT_LE(A->Blattzahl, 200);
    }
    // Corners are square or 2 mm round: 173 + 221 = 394.
    EXPECT_TRUE(A->Eckradius == 0 || A->Eckradius == 2.f);
  }
  EXPECT_EQ(cont, 63);
  EXPECT_EQ(CountBy(L, [](auto& A) { return Num(A.Eckradius); }),
            (std::map<QString, int>{{"0.00", 173}, {"2.00", 221}}));
  // Limits: up to 14 labels across and 32 down, labels 8 to 210 mm wide and 5.9 to 297 mm high.
  auto [lx, hx] =
    std::minmax_element(L.begin(), L.end(), [](auto& a, auto& b) { return a->AnzahlX < b->AnzahlX; });
  EXPECT_EQ((*lx)->AnzahlX, 1);
  EXPECT_EQ((*hx)->AnzahlX, 14);
  auto [ly, hy] =
    std::minmax_element(L.begin(), L.end(), [](auto& a, auto& b) { return a->AnzahlY < b->AnzahlY; });
  EXPECT_EQ((*ly)->AnzahlY, 1);
  EXPECT_EQ((*hy)->AnzahlY, 32);
  auto [lw, hw] =
    std::minmax_element(L.begin(), L.end(), [](auto& a, auto& b) { return a->Breite < b->Breite; });
  EXPECT_EQ((*lw)->Breite, 8.f);
  EXPECT_EQ((*hw)->Breite, 210.f);
  auto [lh, hh] =
    std::minmax_element(L.begin(), L.end(), [](auto& a, auto& b) { return a->Hoehe < b->Hoehe; });
  EXPECT_EQ((*lh)->Hoehe, 5.9f);
  EXPECT_EQ((*hh)->Hoehe, 297.f);
  auto templates = CountBy(L, [](auto& A) { return A.Vorlage; });
  EXPECT_EQ(394 - templates[""], 33);
  EXPECT_EQ(templates["QUIRA58404"], 31);
}

// Expected fields of one article; Pack is the sheet count, and Printer, Corner, Feature, Colour,
// Category and Template are the text fields.
struct Telling
{
  const char* Nummer;
  int NX, NY;
  float W, H, RL, RO, AX, AY, R, PW, PH;
  int Pack;
  const char *Printer, *Corner, *Feature, *Colour, *Category, *Template;
};

TEST_F(Catalogues, TellingRowsFieldByField)
{
  const Telling rows[] = {
    {"58401", 5, 13, 38, 21.2f, 10, 10.375f, 0, 0, 0, 210, 296.35f, 100, "ILC", "E", "", "", "Seite 10", ""},
    {"58402", 5, 13, 38, 21.2f, 10, 10.375f, 0, 0, 0, 210, 296.35f, 100, "ILC", "E", "wiederablösbar", "",
     "Seite 10", ""},
    {"58403", 1, 12, 73.7f, 23.3f, 12.7f, 1.06f, 0, 2.12f, 3.18f, 99.1f, 304.81f, 500, "", "R", "endlos", "",
     "Seite 95", ""},
    {"58404", 3, 4, 60, 60, 9, 13.175f, 6, 10, 30, 210, 296.35f, 100, "ILC", "R", "", "", "Seite 11",
     "QUIRA58404"},
    {"58405", 3, 4, 60, 60, 9, 13.175f, 6, 10, 0, 210, 296.35f, 20, "LC", "R", "fluoreszierend", "$FFFF",
     "Seite 19", "QUIRA58405"},
    {"58406", 2, 2, 90, 130, 10, 15, 10, 7, 2, 210, 297, 5, "I", "R", PhotoRemovable, "", "Seite 21", ""},
    {"736001", 2, 2, 80, 120, 22.5f, 26, 5, 5, 0, 210, 297, 10, "I", "E", "Photoqualität", "",
     "Wine label (I)", ""},
    {"736002", 14, 21, 8, 8, 13.5f, 4.5f, 1.5f, 1.5f, 0, 148, 210, 16, "ILC", "Kreis", "A5", "",
     "Pastille (ILC)", "QUIRA58404"},
    {"736003", 4, 12, 80, 23.3f, 10, 0, 0, 2.1f, 2, 340, 304.8f, 0, "ILC", "R", "endlos", "", "Continu (ILC)",
     ""},
  };
  const TQuirasoftArtikelList& Q = GetQuiraArtikelList();
  const TQuirasoftArtikelList& B = GetBelvoArtikelList();
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Telling& t = rows[i];
    SCOPED_TRACE(t.Nummer);
    // The first six rows are the first six of the first catalogue, and the rest the first three of
    // the second.
    const TQuirasoftArtikel& A = i < 6 ? *Q[i] : *B[i - 6];
    EXPECT_EQ(A.Nummer, t.Nummer);
    EXPECT_EQ(A.AnzahlX, t.NX);
    EXPECT_EQ(A.AnzahlY, t.NY);
    EXPECT_EQ(A.Breite, t.W);
    EXPECT_EQ(A.Hoehe, t.H);
    EXPECT_EQ(A.RandLinks, t.RL);
    EXPECT_EQ(A.RandOben, t.RO);
    EXPECT_EQ(A.AbstandX, t.AX);
    EXPECT_EQ(A.AbstandY, t.AY);
    EXPECT_EQ(A.Eckradius, t.R);
    EXPECT_EQ(A.SeitenBreite, t.PW);
    EXPECT_EQ(A.SeitenHoehe, t.PH);
    EXPECT_EQ(A.Blattzahl, t.Pack);
    EXPECT_EQ(A.Druckeignung, t.Printer);
    EXPECT_EQ(A.Ecke, t.Corner);
    EXPECT_EQ(A.Besonderheit, QString::fromUtf8(t.Feature));
    EXPECT_EQ(A.Farbe, t.Colour);
    EXPECT_EQ(A.Kategorie, t.Category);
    EXPECT_EQ(A.Vorlage, t.Template);
    // No article comes landscape, and no thumbnail exists before CreateThumbnail.
    EXPECT_FALSE(A.Quer);
    EXPECT_FALSE(A.Thumbnail);
  }
}

TEST_F(Catalogues, EveryTemplateNamesAStockDrawing)
{
  int checked = 0;
  // Each article naming a drawing keeps it as the watermark code once copied into a sheet; 18 + 33
  // matches the template counts of the two catalogue tests.
  for (const TQuirasoftArtikelList* L : {&GetQuiraArtikelList(), &GetBelvoArtikelList()})
    for (const auto& A : *L) {
      if (A->Vorlage.isEmpty())
        continue;
      TEtikett E;
      A->CopyToEtikett(E);
      EXPECT_EQ(E.GetWasserzeichenCode(), A->Vorlage) << A->Nummer.toStdString();
      ++checked;
    }
  EXPECT_EQ(checked, 18 + 33);
}

// One text line per article with every field and two-decimal numbers; AnzahlX x 100 + AnzahlY
// packs both counts and stays unambiguous while AnzahlY is below 100, which it is here (at most
// 32).
QString Digest(const TQuirasoftArtikelList& L)
{
  QString s;
  for (const auto& A : L)
    s += A->Nummer + A->GetSizeText() + Num(A->RandLinks) + Num(A->RandOben) + Num(A->AbstandX) +
         Num(A->AbstandY) + Num(A->Eckradius) + Num(A->SeitenBreite) + Num(A->SeitenHoehe) +
         QString::number(A->AnzahlX * 100 + A->AnzahlY) + QString::number(A->Blattzahl) + A->Druckeignung +
         A->Ecke + A->Besonderheit + A->Farbe + A->Kategorie + A->Vorlage + (A->Quer ? "Q" : "-") + "\n";
  return s;
}

TEST_F(Catalogues, RebuildingGivesTheSameRowsInPortrait)
{
  const QString first = Digest(GetQuiraArtikelList()) + Digest(GetBelvoArtikelList());
  // Turning two articles to landscape and rebuilding gives the first digest again, so a rebuild
  // starts from portrait rows.
  GetQuiraArtikelList()[3]->Quer = true;
  GetBelvoArtikelList()[0]->Quer = true;
  FreeQuiraArtikelList();
  FreeBelvoArtikelList();
  EXPECT_EQ(Digest(GetQuiraArtikelList()) + Digest(GetBelvoArtikelList()), first);
}

TEST_F(Catalogues, FeatureTextsFollowTheLanguageOfTheBuild)
{
  // Language 0 gives German feature texts; after Use(1) the rebuilt list is English.
  EXPECT_EQ(GetQuiraArtikelList()[2]->Besonderheit, "endlos");
  Use(1);
  EXPECT_EQ(GetQuiraArtikelList()[2]->Besonderheit, "continous");
  EXPECT_EQ(GetQuiraArtikelList()[5]->Besonderheit, "photo glossy, removable");
  // A key written in lower case resolves as well.
  EXPECT_EQ(GetTemplateText("id_kopierer"), "Copier");
  EXPECT_EQ(GetTemplateText("ID_Laser"), "Laser printer");
  Use(0);
  EXPECT_EQ(GetTemplateText("ID_Inkjet"), "Inkjet");
  EXPECT_EQ(GetTemplateText("ID_Laser"), "Laserdrucker");
}

TEST_F(Catalogues, SizeTextUsesTheUsersSeparator)
{
  const TQuirasoftArtikel& A = *GetQuiraArtikelList()[0];
  // The fixture's English default gives a point; the German locale switches to a comma without
  // rebuilding the list.
  EXPECT_EQ(A.GetSizeText(), "38.00 x 21.20");
  QLocale::setDefault(QLocale(QLocale::German));
  EXPECT_EQ(A.GetSizeText(), "38,00 x 21,20");
}

TEST(QuirasoftArtikel, PackTextGivesSheets)
{
  // Only whole digit strings count; an empty, mixed or decimal text gives 0 sheets.
  const std::pair<const char*, int> cases[] = {{"100", 100}, {"5", 5},   {"", 0},
                                               {"12a", 0},   {"1.5", 0}, {"x", 0}};
  for (auto [text, sheets] : cases) {
    // AddArtikel returns a new article, which the test owns through unique_ptr.
    std::unique_ptr<TQuirasoftArtikel> A(
      AddArtikel("1", 1, 1, 10, 10, 0, 0, 0, 0, 0, 210, 297, text, "", "", "", "", "", ""));
    EXPECT_EQ(A->Blattzahl, sheets) << text;
    EXPECT_FALSE(A->Quer);
  }
}

// The thumbnail is a grey picture of the page, centred.
TEST_F(Catalogues, ThumbnailIsAGreyCentredPage)
{
  TQuirasoftArtikel& A = *GetQuiraArtikelList()[0];
  // A thumbnail of 121 x 165 px for 58401, whose page is 210 x 296.35 mm.
  A.CreateThumbnail(121, 165);
  ASSERT_TRUE(A.Thumbnail);
  EXPECT_EQ(A.ThumbInfo.biWidth, 121);
  EXPECT_EQ(A.ThumbInfo.biHeight, 165);
  const QImage img = A.Thumbnail.Image().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(img.size(), QSize(121, 165));
  int left = 999, right = -1, top = 999, bottom = -1, grey = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      // Every pixel must be grey, with red, green and blue equal.
      ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
      // Below 250 counts as drawn; the box around the drawn pixels gives the page's edges.
      if (qRed(p) < 250) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      if (qRed(p) > 20 && qRed(p) < 235)
        ++grey;
    }
  // The page (210 x 296.35) fits the height: its outline runs along the
  // top and bottom rows and the spare width is shared on both sides.
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 164);
  // 165 x 210 / 296.35 is about 117 px wide, which leaves about 4 px shared by both sides.
  EXPECT_NEAR(left, 120 - right, 1);
  EXPECT_NEAR(right - left + 1, 165 * 210 / 296.35, 3); // plus the outline
  // anti-aliased: the lines are grey, not black and white
  EXPECT_GT(grey, 200);
  // Setting an empty thumbnail clears its info as well.
  A.SetThumbnail({});
  EXPECT_EQ(A.ThumbInfo.biSize, 0u);
  EXPECT_EQ(A.ThumbInfo.biWidth, 0);
}

} // namespace
} // namespace newdoc_quirasoft_artikel_test_cases
