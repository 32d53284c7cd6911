// The symbol chooser with fonts of its own folder: our symbol-encoded test
// font (tests/data/symbolfont) and, where installed, the LGPL "Wingdings"
// of fonts-wine, which lies outside fontconfig's folders. Grid codes, the
// filter, the outline and ratio OK gives, the blank's stand-in, and the
// private fonts' life.
#include "richtext/ui/CharSymbolDlg.h"

#include "core/LocalizerEnv.h"
#include "core/RegIniFile.h"
#include "platform/FontService.h"
#include "richtext/TTFConverter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QPushButton>
#include <QRawFont>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace richtext_char_symbol_dlg_test_cases {

namespace {

const QString TestFamily = QStringLiteral("TestSymbole");
const QString WineWingdings = QStringLiteral("/usr/share/wine/fonts/wingding.ttf");

class CharSymbolDlgTest : public ::testing::Test
{
protected:
  // The program folder's "Symbol" holds the test font, and Wingdings when
  // asked (and installed).
  void PutFonts(bool Wingdings)
  {
    const QString folder = ProgramFolder() + QStringLiteral("Symbol");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUIRA_TEST_DATA "/symbolfont/TestSymbole.ttf"),
                            folder + QStringLiteral("/TestSymbole.ttf")));
    // Hidden files are no fonts of the program.
    QFile::copy(QStringLiteral(QUIRA_TEST_DATA "/symbolfont/TestSymbole.ttf"),
                folder + QStringLiteral("/.hidden.ttf"));
    if (Wingdings && QFile::exists(WineWingdings)) {
      ASSERT_TRUE(QFile::copy(WineWingdings, folder + QStringLiteral("/wingding.ttf")));
    }
  }
  static bool Listed(const QComboBox& C, const QString& Name) { return C.findText(Name) >= 0; }
  // Cell of a code.
  static QPoint Cell(int Code) { return QPoint((Code - 32) % 8, (Code - 32) / 8); }
  void Choose(TDlgCharSymbol& D, const QString& Family, int Code)
  {
    D.cbFonts->setCurrentIndex(D.cbFonts->findText(Family));
    ASSERT_EQ(D.cbFonts->currentText(), Family);
    const QPoint c = Cell(Code);
    ASSERT_TRUE(D.dg->SelectCell(c.x(), c.y()));
    D.BtnOKClick();
  }
  static TFloatRect Bounds(const TKonturList& K)
  {
    TFloatRect r;
    K.GetBounds(r);
    return r;
  }

  TLocalizerEnv Env;
};

TEST_F(CharSymbolDlgTest, CellsHoldTheCodes32To255)
{
  PutFonts(false);
  TDlgCharSymbol d;
  EXPECT_EQ(TDlgCharSymbol::CharCode(0, 0), 32);
  EXPECT_EQ(TDlgCharSymbol::CharCode(7, 27), 255);
  EXPECT_EQ(TDlgCharSymbol::CharCode(0, 28), 32);
  EXPECT_EQ(TDlgCharSymbol::CharCode(7, 31), 32);
  EXPECT_EQ(d.dg->width(), 8 * 60);
  EXPECT_EQ(d.dg->height(), 32 * 60);
  EXPECT_EQ(d.size(), QSize(540, 401));
  EXPECT_TRUE(d.dg->SelectCell(7, 27));
  EXPECT_FALSE(d.dg->SelectCell(0, 28));
  EXPECT_EQ(QPoint(d.dg->Col(), d.dg->Row()), QPoint(7, 27));
  // A click on a blank cell changes nothing either.
  d.show();
  QTest::mouseClick(d.dg, Qt::LeftButton, {}, d.dg->CellRect(3, 30).center());
  EXPECT_EQ(QPoint(d.dg->Col(), d.dg->Row()), QPoint(7, 27));
  // Changing the font goes back to the first cell.
  d.chOnlySymbols->click();
  ASSERT_GT(d.cbFonts->count(), 1);
  d.cbFonts->setCurrentIndex(d.cbFonts->count() - 1);
  EXPECT_EQ(QPoint(d.dg->Col(), d.dg->Row()), QPoint(0, 0));
}

// The arrow, Home and End keys move the selection; they stop at the edges
// and before the blank cells past code 255.
TEST_F(CharSymbolDlgTest, KeysMoveTheSelectionUpToTheLastCode)
{
  PutFonts(false);
  TDlgCharSymbol d;
  struct Step
  {
    Qt::Key Key;
    int Repeat;
    QPoint Cell;
  } Steps[] = {
    {Qt::Key_Left, 1, {0, 0}},  {Qt::Key_Up, 1, {0, 0}},     {Qt::Key_End, 1, {7, 0}},
    {Qt::Key_Right, 1, {7, 0}}, {Qt::Key_Down, 30, {7, 27}}, {Qt::Key_Home, 1, {0, 27}},
    {Qt::Key_Down, 1, {0, 27}}, {Qt::Key_Up, 2, {0, 25}},    {Qt::Key_A, 1, {0, 25}},
  };
  ASSERT_EQ(QPoint(d.dg->Col(), d.dg->Row()), QPoint(0, 0));
  for (const Step& S : Steps) {
    for (int i = 0; i < S.Repeat; ++i)
      QTest::keyClick(d.dg, S.Key);
    EXPECT_EQ(QPoint(d.dg->Col(), d.dg->Row()), S.Cell) << S.Key;
  }
}

TEST_F(CharSymbolDlgTest, SymbolEncodedFontsAreSymbolFonts)
{
  PutFonts(false);
  TDlgCharSymbol d;
  ASSERT_TRUE(Listed(*d.cbFonts, TestFamily));
  EXPECT_TRUE(platform::FontService::IsSymbolFamily(TestFamily));
  EXPECT_FALSE(platform::FontService::IsSymbolFamily(QStringLiteral("Liberation Sans")));
  EXPECT_FALSE(platform::FontService::IsSymbolFamily(QStringLiteral("No Such Family")));
  d.cbFonts->setCurrentIndex(d.cbFonts->findText(TestFamily));
  // Codes of a symbol font sit at U+F020 ... U+F0FF.
  EXPECT_EQ(d.CharOf(0x41), QString(QChar(0xF041)));
  d.chOnlySymbols->click();
  d.cbFonts->setCurrentIndex(d.cbFonts->findText(QStringLiteral("Liberation Sans")));
  EXPECT_EQ(d.CharOf(0x80), QString(QChar(0x20AC)));
}

TEST_F(CharSymbolDlgTest, TheFilterListsSymbolFontsOrAll)
{
  PutFonts(false);
  TDlgCharSymbol d;
  EXPECT_TRUE(d.chOnlySymbols->isChecked());
  EXPECT_TRUE(Listed(*d.cbFonts, TestFamily));
  EXPECT_FALSE(Listed(*d.cbFonts, QStringLiteral("Liberation Sans")));
  // Symbol fonts of either kind: symbol-encoded, or of their own encoding.
  for (int i = 0; i < d.cbFonts->count(); ++i)
    EXPECT_TRUE(platform::FontService::IsSymbolWritingSystem(d.cbFonts->itemText(i)))
      << d.cbFonts->itemText(i).toStdString();
  d.chOnlySymbols->click();
  EXPECT_TRUE(Listed(*d.cbFonts, QStringLiteral("Liberation Sans")));
  EXPECT_TRUE(Listed(*d.cbFonts, TestFamily));
  const int all = d.cbFonts->count();
  d.chOnlySymbols->click();
  EXPECT_LT(d.cbFonts->count(), all);
  EXPECT_EQ(d.cbFonts->currentIndex(), 0);
  EXPECT_FALSE(Listed(*d.cbFonts, QStringLiteral("Liberation Sans")));
  // Sorted without regard to case.
  for (int i = 1; i < d.cbFonts->count(); ++i)
    EXPECT_LE(d.cbFonts->itemText(i - 1).compare(d.cbFonts->itemText(i), Qt::CaseInsensitive), 0);
}

// The symbol fonts of the desktop are listed with the filter on: Type 1
// and CFF fonts of an encoding of their own (fonts-urw-base35: the Symbol
// font "Standard Symbols PS" and the dingbats "D050000L"). Qt names each of
// them once per foundry of its font files ("D050000L [urw]" for the Type 1
// file, "D050000L [URW ]" for the OpenType one): the list names the family
// once, as the user knows it, and the name chosen is shown and converted
// in the one file Qt draws for it. Their codes are their own characters:
// code 0x61 of the Symbol font is its alpha, the glyph the Type 1 file
// also gives for U+03B1.
TEST_F(CharSymbolDlgTest, InstalledSymbolFontsOfTheirOwnEncodingAreListedAndGiveTheirGlyphs)
{
  PutFonts(false);
  QStringList Urw;
  for (const QString& F : {QStringLiteral("Standard Symbols PS"), QStringLiteral("D050000L")})
    if (QFontDatabase::hasFamily(F))
      Urw << F;
  if (Urw.isEmpty())
    GTEST_SKIP() << "fonts-urw-base35 is not installed";
  {
    TDlgCharSymbol d;
    ASSERT_TRUE(d.chOnlySymbols->isChecked());
    for (const QString& F : Urw)
      EXPECT_TRUE(Listed(*d.cbFonts, F)) << F.toStdString();
    for (int i = 0; i < d.cbFonts->count(); ++i)
      EXPECT_FALSE(d.cbFonts->itemText(i).contains(QLatin1Char('['))) << d.cbFonts->itemText(i).toStdString();
    EXPECT_FALSE(Listed(*d.cbFonts, QStringLiteral("Liberation Sans")));
    EXPECT_FALSE(Listed(*d.cbFonts, QStringLiteral("DejaVu Sans")));
  }
  // The outline of a character as the converter makes it, in the unit square.
  const auto Outline = [](const QString& Family, char32_t Ch, TKonturList& K) {
    TTTFConverter Converter;
    platform::Font Font;
    Font.SetName(Family);
    Font.SetSize(288);
    Converter.SetFont(Font);
    Converter.ConvertChar(K, Ch);
    K.Normalize();
  };

  int Compared = 0;
  for (const QString& F : Urw) {
    SCOPED_TRACE(F.toStdString());
    TDlgCharSymbol d;
    Choose(d, F, 0x61);
    // The grid and the outline take the same font file: the foundry's
    // family Qt draws the name in (a name that no family has would be
    // converted in the sans face).
    const QString Drawn = QFontInfo(d.GridFont()).family();
    EXPECT_TRUE(Drawn.startsWith(F)) << Drawn.toStdString();
    EXPECT_EQ(platform::FontService::Instance().ResolveFamily(F), Drawn);
    // The grid shows a glyph of the font for every code it has.
    QFont Shown = d.GridFont();
    Shown.setPixelSize(40);
    const QRawFont Raw = QRawFont::fromFont(Shown);
    EXPECT_TRUE(Raw.supportsCharacter(d.CharOf(0x61).at(0)));
    // Not the stand-in of a missing glyph.
    EXPECT_NE(d.Contours.GetCount(), 3);
    ASSERT_GT(d.Contours.GetCount(), 0);
    // What the grid shows in the cell is what OK converts: the glyph of the
    // grid's own font, by its contours and proportions.
    const QPainterPath Glyph = Raw.pathForGlyph(Raw.glyphIndexesForString(d.CharOf(0x61)).value(0));
    int Subpaths = 0;
    for (int i = 0; i < Glyph.elementCount(); ++i)
      Subpaths += Glyph.elementAt(i).isMoveTo() ? 1 : 0;
    EXPECT_EQ(d.Contours.GetCount(), Subpaths);
    const QRectF Box = Glyph.boundingRect();
    ASSERT_GT(Box.height(), 0);
    EXPECT_NEAR(d.Aspect, Box.width() / Box.height(), 0.01);
    ++Compared;
    // The Symbol font's code 0x61 is its alpha: the glyph of U+03B1 where
    // the file drawn also maps Unicode (the Type 1 one).
    if (F != QLatin1String("Standard Symbols PS") || !Raw.supportsCharacter(QChar(0x3B1)))
      continue;
    TKonturList Alpha;
    Outline(F, U'\u03B1', Alpha);
    ASSERT_EQ(d.Contours.GetCount(), Alpha.GetCount());
    for (int i = 0; i < Alpha.GetCount(); ++i) {
      ASSERT_EQ(d.Contours.GetKontur(i).GetCount(), Alpha.GetKontur(i).GetCount()) << i;
      for (int j = 0; j < Alpha.GetKontur(i).GetCount(); ++j) {
        EXPECT_FLOAT_EQ(d.Contours.GetKontur(i).GetStroke(j).X1, Alpha.GetKontur(i).GetStroke(j).X1);
        EXPECT_FLOAT_EQ(d.Contours.GetKontur(i).GetStroke(j).Y1, Alpha.GetKontur(i).GetStroke(j).Y1);
      }
    }
    // And no Latin "a".
    TKonturList Latin;
    Outline(QStringLiteral("Liberation Sans"), U'a', Latin);
    EXPECT_FALSE(Latin.GetCount() == Alpha.GetCount() &&
                 Latin.GetKontur(0).GetCount() == Alpha.GetKontur(0).GetCount());
  }
  EXPECT_GT(Compared, 0);
}

TEST_F(CharSymbolDlgTest, AWideGlyphGivesItsRatioAndAUnitSquareOutline)
{
  PutFonts(false);
  TDlgCharSymbol d;
  Choose(d, TestFamily, 0x41);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_NEAR(d.Aspect, 2.0f, 0.01f);
  ASSERT_EQ(d.Contours.GetCount(), 1);
  const TFloatRect r = Bounds(d.Contours);
  EXPECT_FLOAT_EQ(r.Left, 0);
  EXPECT_FLOAT_EQ(r.Top, 0);
  EXPECT_FLOAT_EQ(r.Right, 1);
  EXPECT_FLOAT_EQ(r.Bottom, 1);

  TDlgCharSymbol tall;
  Choose(tall, TestFamily, 0x42);
  EXPECT_NEAR(tall.Aspect, 0.5f, 0.01f);
  // The ring: outer square and hole.
  TDlgCharSymbol ring;
  Choose(ring, TestFamily, 0xFF);
  EXPECT_NEAR(ring.Aspect, 1.0f, 0.01f);
  EXPECT_EQ(ring.Contours.GetCount(), 2);
}

TEST_F(CharSymbolDlgTest, ABlankBecomesACrossedSquare)
{
  PutFonts(false);
  TDlgCharSymbol d;
  Choose(d, TestFamily, 32);
  EXPECT_FLOAT_EQ(d.Aspect, 1.0f);
  ASSERT_EQ(d.Contours.GetCount(), 3);
  const TKontur& box = d.Contours.GetKontur(0);
  ASSERT_EQ(box.GetCount(), 5);
  const float want[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(box.GetStroke(i).Kind, i == 0 ? skMove : skLine);
    EXPECT_FLOAT_EQ(box.GetStroke(i).X1, want[i][0]);
    EXPECT_FLOAT_EQ(box.GetStroke(i).Y1, want[i][1]);
  }
  EXPECT_FLOAT_EQ(d.Contours.GetKontur(1).GetStroke(1).X1, 1);
  EXPECT_FLOAT_EQ(d.Contours.GetKontur(1).GetStroke(1).Y1, 1);
  EXPECT_FLOAT_EQ(d.Contours.GetKontur(2).GetStroke(0).X1, 1);
  EXPECT_FLOAT_EQ(d.Contours.GetKontur(2).GetStroke(1).Y1, 1);
  // A code the font lacks too.
  TDlgCharSymbol missing;
  Choose(missing, TestFamily, 0x43);
  EXPECT_EQ(missing.Contours.GetCount(), 3);
}

TEST_F(CharSymbolDlgTest, PrivateFontsLiveAsLongAsTheDialog)
{
  PutFonts(false);
  ASSERT_FALSE(QFontDatabase::families().contains(TestFamily));
  {
    TDlgCharSymbol d;
    EXPECT_EQ(d.PrivateFonts.size(), 1) << d.PrivateFonts.join(",").toStdString();
    EXPECT_TRUE(QFontDatabase::families().contains(TestFamily));
  }
  EXPECT_FALSE(QFontDatabase::families().contains(TestFamily));
  EXPECT_FALSE(platform::FontService::IsSymbolFamily(TestFamily));
  // No folder: no fonts, no message.
  QDir(ProgramFolder() + QStringLiteral("Symbol")).removeRecursively();
  TDlgCharSymbol d;
  EXPECT_TRUE(d.PrivateFonts.isEmpty());
  EXPECT_FALSE(Listed(*d.cbFonts, TestFamily));
}

TEST_F(CharSymbolDlgTest, WingdingsIsTheDefaultElseTheFirstFont)
{
  PutFonts(false);
  {
    TDlgCharSymbol d;
    ASSERT_FALSE(Listed(*d.cbFonts, QStringLiteral("Wingdings")));
    EXPECT_EQ(d.cbFonts->currentIndex(), 0);
  }
  // The dialog remembers filter and font.
  GetRegIniFile().WriteString(QStringLiteral("CharSymbolDlg"), QStringLiteral("Fontname"),
                              QStringLiteral("Wingdings"));
  if (!QFile::exists(WineWingdings))
    GTEST_SKIP() << "fonts-wine is not installed";
  PutFonts(true);
  {
    TDlgCharSymbol d;
    EXPECT_EQ(d.cbFonts->currentText(), QStringLiteral("Wingdings"));
    EXPECT_TRUE(platform::FontService::IsSymbolFamily(QStringLiteral("Wingdings")));
    d.chOnlySymbols->click();
    d.cbFonts->setCurrentIndex(d.cbFonts->findText(TestFamily));
  }
  EXPECT_FALSE(
    GetRegIniFile().ReadBool(QStringLiteral("CharSymbolDlg"), QStringLiteral("OnlySymbols"), true));
  EXPECT_EQ(
    GetRegIniFile().ReadString(QStringLiteral("CharSymbolDlg"), QStringLiteral("Fontname"), QString()),
    TestFamily);
  TDlgCharSymbol again;
  EXPECT_FALSE(again.chOnlySymbols->isChecked());
  EXPECT_EQ(again.cbFonts->currentText(), TestFamily);
}

TEST_F(CharSymbolDlgTest, OkThroughTheModalChooser)
{
  PutFonts(true);
  TKonturList k;
  float aspect = 0;
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<TDlgCharSymbol*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->cbFonts->setCurrentIndex(d->cbFonts->findText(TestFamily));
    // A double click on the wide rectangle chooses it.
    QTest::mouseDClick(d->dg, Qt::LeftButton, {}, d->dg->CellRect(1, 4).center());
  });
  ASSERT_TRUE(SelectCharSymbol(k, aspect));
  EXPECT_NEAR(aspect, 2.0f, 0.01f);
  EXPECT_EQ(k.GetCount(), 1);
  QTimer::singleShot(0, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
  float unchanged = 7;
  EXPECT_FALSE(SelectCharSymbol(k, unchanged));
  EXPECT_EQ(unchanged, 7);
  EXPECT_EQ(k.GetCount(), 1);
}

TEST_F(CharSymbolDlgTest, Pictures)
{
  PutFonts(true);
  QFile english(":/lang/101.ini");
  ASSERT_TRUE(english.open(QIODevice::ReadOnly));
  {
    QFile out(Env.LanguageFile(1));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(english.readAll());
  }
  for (int lang : {0, 1}) {
    Localizer().SetLanguage(lang);
    TDlgCharSymbol d;
    if (lang == 1) {
      EXPECT_EQ(d.chOnlySymbols->text(), QStringLiteral("Show symbol fonts only"));
      EXPECT_EQ(d.BtnAbbrechen->text(), QStringLiteral("Cancel"));
      d.cbFonts->setCurrentIndex(d.cbFonts->findText(TestFamily));
      d.dg->SelectCell(1, 4);
    }
    d.show();
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(QUIRA_TEST_OUT));
    d.grab().save(QStringLiteral(QUIRA_TEST_OUT "/charsymbol_dlg_%1.png").arg(lang == 0 ? "de" : "en"));
  }
  Localizer().SetLanguage(0);
}

} // namespace

} // namespace richtext_char_symbol_dlg_test_cases
