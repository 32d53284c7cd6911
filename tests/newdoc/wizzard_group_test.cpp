// Text layout files: reading, rich text, scaling onto a design, placeholders.
#include "newdoc/WizzardGroup.h"
#include "common/FakeServices.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/FakeDocumentContext.h"
#include "document/RTFText.h"
#include "document/RotateRTFText.h"
#include "richtext/RTFDrawer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

namespace newdoc_wizzard_group_test_cases {

namespace {

// Returns the path even when the open failed; the failure is only recorded as a non-fatal
// expectation.
QString WriteFile(const QTemporaryDir& Dir, const QString& Name, const QByteArray& Text)
{
  const QString path = Dir.filePath(Name);
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Text);
  return path;
}

TWizzardLayoutIni IniOf(const QByteArray& Text)
{
  // QBuffer needs a non-const array, so the const input is copied first.
  QByteArray b = Text;
  QBuffer buf(&b);
  buf.open(QIODevice::ReadOnly);
  TWizzardLayoutIni ini;
  // Goes through the same stream loader as files, without touching the disk.
  EXPECT_TRUE(ini.LoadFromStream(buf));
  return ini;
}

TWizzardGroup GroupOf(const QByteArray& Text)
{
  TWizzardGroup g;
  g.LoadFromIni(IniOf(Text));
  return g;
}

// The visible characters the drawer made of a rich text.
QString DrawnText(const QByteArray& Rtf)
{
  // Only word tokens are joined, so spaces and paragraph ends vanish. That is why expectations
  // drop spaces and two lines come out as "EinsZwei".
  TRTFDrawer d;
  d.SetRTF(Rtf);
  QString s;
  for (const TRTFToken& t : d.Tokens())
    if (t.Kind == tkWord)
      s += t.Text;
  return s;
}

} // namespace

TEST(WizzardLayout, PlainTextGivesTheFixedRichTextForm)
{
  TWizzardText t;
  t.Lines = {QStringLiteral("Sommer"), QStringLiteral("2024")};
  t.FontBold = true;
  // The default is 8 pt Arial; \fs counts half points, so 8 gives \fs16. Bold adds \b, and every
  // line is followed by \par.
  EXPECT_EQ(t.GetRTF(),
            QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                       "Arial;}}{\\colortbl ;\\red0\\green0\\blue0;}\\uc1\\pard\\f0\\fs16\\b "
                       "Sommer\\par 2024\\par }"));
  t.FontItalic = true;
  t.FontSize = 11;
  t.FontName = QStringLiteral("Times New Roman");
  EXPECT_TRUE(t.GetRTF().contains("Times New Roman;}}"));
  // 11 pt gives \fs22, and italic follows bold as \i.
  EXPECT_TRUE(t.GetRTF().contains("\\fs22\\b\\i Sommer"));
}

TEST(WizzardLayout, RichTextLinesAreUsedAsTheyStand)
{
  TWizzardText t;
  t.IsRTF = true;
  t.FontBold = true;
  t.Lines = {QStringLiteral("{\\rtf1 A"), QStringLiteral("\\par B}")};
  // Rich-text lines are joined as they are, each ending in CRLF, and FontBold adds nothing.
  EXPECT_EQ(t.GetRTF(), QByteArray("{\\rtf1 A\r\n\\par B}\r\n"));
}

TEST(WizzardLayout, BracesBackslashesAndOtherScriptsReachTheDrawer)
{
  const struct
  {
    QString Line;
  } cases[] = {
    {QStringLiteral("a{b}c")},          {QStringLiteral("C:\\Musik\\")}, {QStringLiteral("\\par")},
    {QStringLiteral("Müller & Söhne")}, {QStringLiteral("Łódź")},        {QStringLiteral("Ελληνικά")},
    {QStringLiteral("Москва")},
  };
  // Characters that are RTF syntax, or lie outside code page 1252, must reach the drawer
  // unchanged. For example, "Müller & Söhne" draws as "Müller&Söhne" once the spaces are gone.
  for (const auto& c : cases) {
    TWizzardText t;
    t.Lines = {c.Line};
    QString expected = c.Line;
    expected.remove(QLatin1Char(' '));
    EXPECT_EQ(DrawnText(t.GetRTF()), expected) << c.Line.toStdString();
  }
  // Two lines in other scripts stay two lines, in the block's font.
  TWizzardText t;
  t.Lines = {QStringLiteral("Łódź"), QStringLiteral("Kraków")};
  t.FontSize = 12;
  t.FontBold = true;
  TRTFDrawer d;
  d.SetRTF(t.GetRTF());
  int words = 0, pars = 0;
  for (const TRTFToken& tok : d.Tokens()) {
    if (tok.Kind == tkWord) {
      ++words;
      EXPECT_EQ(tok.Format.Size, 12);
      // Bit 1 of Style is taken as bold here. Every word must carry the block's size and weight.
      EXPECT_TRUE(tok.Format.Style & 1);
    }
    pars += tok.Kind == tkParagraphEnd;
  }
  EXPECT_EQ(words, 2);
  EXPECT_EQ(pars, 1);
}

TEST(WizzardLayout, MissingClassNameSkipsTheSectionOnly)
{
  const TWizzardGroup g = GroupOf("[Template]\nWidth=100\nHeight=50\nFigCount=3\n"
                                  "[Fig0]\nClassName=TRTFText\nCenterX=1\n"
                                  "[Fig1]\nCenterX=2\n"
                                  "[Fig2]\nClassName=trotatertftext\nCenterX=3\n");
  // Fig1 has no ClassName and is dropped; Fig0 and Fig2 keep their order.
  ASSERT_EQ(g.Elements.size(), 2u);
  EXPECT_EQ(g.Elements[0]->CenterX, 1);
  EXPECT_EQ(g.Elements[1]->CenterX, 3);
  // Class names match without regard to case: "trotatertftext" still gives a rotate text.
  EXPECT_NE(dynamic_cast<TWizzardRotateText*>(g.Elements[1].get()), nullptr);
  EXPECT_EQ(dynamic_cast<TWizzardRotateText*>(g.Elements[0].get()), nullptr);
  EXPECT_EQ(g.Width, 100);
  EXPECT_EQ(g.Height, 50);
}

TEST(WizzardLayout, KeysAndDefaults)
{
  const TWizzardGroup g =
    GroupOf("[TEMPLATE]\nfigcount=2\nLandscape=5\n"
            "[fig0]\nClassName=TRTFText\nCenterX=2,5\nCenterY=2.5\nWidth=1e1\n"
            "Angle=-12,25\nTextCount=2\nText0=A\nFontBold=-1\nHAlign=2\nVAlign=0\nIsRTF=0\n"
            "[Fig1]\nClassName=TRotateRTFText\nRotTextStyle=1\nKerning=1,5\nTextCount=1\n"
            "Fontname=Courier New\nFontsize=0\nHAlign=9\n");
  // Section and key names match without regard to case. With no Width or Height given, both
  // default to 1.
  EXPECT_EQ(g.Width, 1);
  EXPECT_EQ(g.Height, 1);
  // Any non-zero value, 5 here, counts as true.
  EXPECT_TRUE(g.Landscape);
  ASSERT_EQ(g.Elements.size(), 2u);
  const auto& a = static_cast<const TWizzardText&>(*g.Elements[0]);
  EXPECT_FLOAT_EQ(a.CenterX, 2.5f);
  EXPECT_FLOAT_EQ(a.CenterY, 0); // a decimal point is no number here
  EXPECT_FLOAT_EQ(a.Width, 10);
  EXPECT_FLOAT_EQ(a.Angle, -12.25f);
  // TextCount=2 with only Text0 present gives a second, empty line.
  EXPECT_EQ(a.Lines, (QStringList{"A", ""}));
  // -1 reads as true.
  EXPECT_TRUE(a.FontBold);
  EXPECT_FALSE(a.FontItalic);
  EXPECT_EQ(a.FontName, "Arial");
  // Fontsize=0 falls back to the default of 8.
  EXPECT_EQ(a.FontSize, 8);
  EXPECT_EQ(a.HAlign, 2);
  EXPECT_EQ(a.VAlign, 0);
  const auto& b = static_cast<const TWizzardRotateText&>(*g.Elements[1]);
  EXPECT_EQ(b.RotTextStyle, 1);
  EXPECT_FLOAT_EQ(b.Kerning, 1.5f);
  EXPECT_EQ(b.FontName, "Courier New");
  EXPECT_EQ(b.FontSize, 8);
  // HAlign=9 is out of range and falls back to 1.
  EXPECT_EQ(b.HAlign, 1);
  // TextCount=1 with no Text0 gives one empty line.
  EXPECT_EQ(b.Lines, QStringList{""});
}

TEST(WizzardLayout, NumbersTakeOnlyTheDecimalComma)
{
  const struct
  {
    const char* Text;
    bool Ok;
    double Value;
  } cases[] = {
    {"2,5", true, 2.5}, {" -0,75 ", true, -0.75}, {"+3", true, 3},    {",5", true, 0.5},
    {"5,", true, 5},    {"1,5E2", true, 150},     {"2.5", false, 0},  {"1.000,5", false, 0},
    {"", false, 0},     {",", false, 0},          {"1e", false, 0},   {"nan", false, 0},
    {"inf", false, 0},  {"1e400", false, 0},      {"0x10", false, 0}, {"1,2,3", false, 0},
  };
  // Leading and trailing spaces, signs and an exponent are accepted. A dot, grouping, a lone
  // comma, an unfinished exponent, nan, inf, overflow past double (1e400), hex and a second comma
  // are all refused. On refusal, v is not checked.
  for (const auto& c : cases) {
    double v = -99;
    EXPECT_EQ(WizzardStrToFloat(QString::fromLatin1(c.Text), v), c.Ok) << c.Text;
    if (c.Ok) {
      EXPECT_DOUBLE_EQ(v, c.Value) << c.Text;
    }
  }
}

TEST(WizzardLayout, EmptyOrNegativeAreaCountsAsOne)
{
  // Zero, negatives, a tiny positive value such as 1e-300, and text that is not a number all give
  // size 1.
  for (const char* size : {"0", "-4", "0,0", "1e-300", "x"}) {
    const TWizzardGroup g = GroupOf(QByteArray("[Template]\nWidth=") + size + "\nHeight=" + size + "\n");
    EXPECT_EQ(g.Width, 1) << size;
    EXPECT_EQ(g.Height, 1) << size;
  }
}

TEST(WizzardLayout, MissingFileIsAnEmptyLayout)
{
  TWizzardGroup g = GroupOf("[Template]\nWidth=5\nFigCount=1\n[Fig0]\nClassName=TRTFText\n");
  ASSERT_EQ(g.Elements.size(), 1u);
  // Loading a missing file clears the elements from the earlier load and resets the size to 1;
  // nothing of the old layout stays.
  g.LoadFromFile(QStringLiteral("/nonexistent/layout.ini"));
  EXPECT_TRUE(g.Elements.empty());
  EXPECT_EQ(g.Width, 1);
  EXPECT_EQ(g.Height, 1);
}

TEST(WizzardLayout, HugeCountsAndFilesStayBounded)
{
  QTemporaryDir dir;
  TWizzardGroup g;
  g.LoadFromFile(
    WriteFile(dir, "count.ini", "[Template]\nFigCount=2147483648\n[Fig0]\nClassName=TRTFText\n"));
  EXPECT_TRUE(g.Elements.empty()); // not a 32-bit number: the default 0
  g.LoadFromFile(WriteFile(
    dir, "max.ini", "[Template]\nFigCount=2147483647\n[Fig0]\nClassName=TRTFText\nTextCount=2147483647\n"));
  // The maximum int figure count is accepted, but only Fig0 exists, so one element results. The
  // maximum text count is cut down to MaxLines.
  ASSERT_EQ(g.Elements.size(), 1u);
  EXPECT_EQ(static_cast<TWizzardText&>(*g.Elements[0]).Lines.size(), TWizzardText::MaxLines);

  // A 100 MB file is not read at all.
  const QString big = dir.filePath("big.ini");
  {
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Template]\nFigCount=1\n[Fig0]\nClassName=TRTFText\n");
    // resize pads the file with zeros after the valid header. The file is then too large to be
    // read at all, and the earlier elements are cleared.
    ASSERT_TRUE(f.resize(100LL * 1024 * 1024));
  }
  g.LoadFromFile(big);
  EXPECT_TRUE(g.Elements.empty());
  // Many sections: still only the capped count.
  QByteArray many = "[Template]\nFigCount=1000\n";
  // Sections are appended until the file is just under the size limit, so it is still read.
  // FigCount=1000 then limits how many figures are taken.
  for (int i = 0; many.size() < TWizzardLayoutIni::MaxFileSize - 40; ++i)
    many += "[Fig" + QByteArray::number(i) + "]\nClassName=TRTFText\n";
  g.LoadFromFile(WriteFile(dir, "many.ini", many));
  EXPECT_EQ(g.Elements.size(), 1000u);
}

TEST(WizzardLayout, AddedFiguresAreScaledAndMoved)
{
  FakeDocumentContext ctx;
  TEinzelEtikett design(&ctx);
  ctx.ActiveDesignValue = &design;
  TWizzardGroup g =
    GroupOf("[Template]\nWidth=100\nHeight=50\nFigCount=2\n"
            "[Fig0]\nClassName=TRTFText\nCenterX=50\nCenterY=25\nWidth=80\nHeight=10\nAngle=15\n"
            "HAlign=2\nVAlign=2\nTextCount=1\nText0=Titel\n"
            "[Fig1]\nClassName=TRotateRTFText\nCenterX=50\nCenterY=25\nWidth=40\nHeight=40\n"
            "RotTextStyle=1\nKerning=1,25\nHAlign=0\nTextCount=1\nText0=Rund\n");
  // A 100x50 layout mapped onto 117x117 at offset 20,30 gives scales of 1.17 in x and 2.34 in y.
  // CenterX becomes 20 + 50*1.17 = 78.5 and CenterY becomes 30 + 25*2.34 = 88.5. Width becomes
  // 80*1.17 = 93.6 and Height 10*2.34 = 23.4. The angle stays at 15.
  g.AddToDocument(&ctx, 117, 117, 20, 30);
  ASSERT_EQ(design.FigureList.Count(), 2);
  // The added figures are not selected.
  EXPECT_TRUE(design.Selection.Count() == 0);
  auto* t = dynamic_cast<TRTFText*>(design.GetFigure(0));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ClassName(), "TRTFText");
  EXPECT_NEAR(t->CenterX, 78.5, 1e-4);
  EXPECT_NEAR(t->CenterY, 88.5, 1e-4);
  EXPECT_NEAR(t->Width, 93.6, 1e-4);
  EXPECT_NEAR(t->Height, 23.4, 1e-4);
  EXPECT_NEAR(t->Angle, 15, 1e-4);
  EXPECT_EQ(t->HAlign, 2);
  EXPECT_EQ(t->VAlign, 2);
  EXPECT_EQ(t->MarginLeft + t->MarginTop + t->MarginRight + t->MarginBottom, 0);
  EXPECT_EQ(DrawnText(t->RTFText()), "Titel");
  auto* r = dynamic_cast<TRotateRTFText*>(design.GetFigure(1));
  ASSERT_NE(r, nullptr);
  EXPECT_NEAR(r->CenterX, 78.5, 1e-4);
  // RotTextStyle=1 becomes Inverted; Kerning is carried over unchanged.
  EXPECT_EQ(r->Inverted, 1);
  EXPECT_FLOAT_EQ(float(r->Kerning), 1.25f);
  EXPECT_EQ(r->HAlign, 0);
  EXPECT_EQ(r->VAlign, 1); // the circle text keeps its own
  EXPECT_EQ(r->MarginLeft + r->MarginTop + r->MarginRight + r->MarginBottom, 0);

  // Without a design nothing happens.
  ctx.ActiveDesignValue = nullptr;
  g.AddToDocument(&ctx, 117, 117, 20, 30);
  EXPECT_EQ(design.FigureList.Count(), 2);
}

// Layouts are written with the decimal comma of the shipped files whatever
// the desktop's locale, and read back the same.
TEST(WizzardLayout, SavedTemplateReadsBackUnderEveryLocale)
{
  // The default locale at the start is restored before each read-back.
  const QLocale old;
  for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany),
                                QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()}) {
    const std::string name = locale.name().toStdString();
    // The default locale is set before the figures are built and saved, so any locale-dependent
    // number formatting would show in the saved text.
    QLocale::setDefault(locale);
    FakeDocumentContext ctx;
    TEinzelEtikett design(&ctx);
    ctx.ActiveDesignValue = &design;
    TWizzardGroup g =
      GroupOf("[Template]\nWidth=100\nHeight=50\nFigCount=2\n"
              "[Fig0]\nClassName=TRTFText\nCenterX=12,5\nCenterY=20\nWidth=30,25\nHeight=10\n"
              "FontBold=1\nFontsize=14\nTextCount=2\nText0=Eins\nText1=Zwei\n"
              "[Fig1]\nClassName=TRotateRTFText\nCenterX=50\nCenterY=25\nWidth=40\nHeight=40\n"
              "Angle=12,75\nRotTextStyle=1\nKerning=1,5\nTextCount=1\nText0=Rund\n");
    // The target matches the layout, 100x50 at 0,0, so the scale is 1 and the values come out
    // unchanged.
    g.AddToDocument(&ctx, 100, 50, 0, 0);
    TMyMemIniFile out;
    design.SaveTemplateIni(out);
    // The figures are saved, then the Template size is added by hand, so the read-back layout has
    // the same 100x50 area.
    out.WriteString("Template", "Width", "100");
    out.WriteString("Template", "Height", "50");
    EXPECT_EQ(out.ReadString("Fig0", "CenterX", ""), "12,5") << name;
    EXPECT_EQ(out.ReadString("Fig0", "Width", ""), "30,25") << name;
    EXPECT_EQ(out.ReadString("Fig0", "Height", ""), "10") << name;
    EXPECT_EQ(out.ReadString("Fig1", "Angle", ""), "12,75") << name;
    EXPECT_EQ(out.ReadString("Fig1", "Kerning", ""), "1,5") << name;
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    out.SaveToStream(buf);
    QLocale::setDefault(old);

    const TWizzardGroup back = GroupOf(buf.data());
    ASSERT_EQ(back.Elements.size(), 2u) << name;
    const auto& a = static_cast<const TWizzardText&>(*back.Elements[0]);
    // Saved figures store their rich text, so the text read back is RTF.
    EXPECT_TRUE(a.IsRTF);
    EXPECT_FLOAT_EQ(a.CenterX, 12.5f) << name;
    EXPECT_FLOAT_EQ(a.Width, 30.25f) << name;
    EXPECT_EQ(DrawnText(a.GetRTF()), "EinsZwei");
    const auto& b = static_cast<const TWizzardRotateText&>(*back.Elements[1]);
    EXPECT_EQ(b.RotTextStyle, 1);
    EXPECT_FLOAT_EQ(b.Angle, 12.75f) << name;
    EXPECT_FLOAT_EQ(b.Kerning, 1.5f) << name;
    EXPECT_EQ(DrawnText(b.GetRTF()), "Rund");
  }
}

TEST(WizzardLayout, PlaceholdersAreReplacedWithoutRegardToCase)
{
  TWizzardTemplateTexts texts;
  // The list holds "Name" twice under different case. The first value wins, as shown by "{name}"
  // and "{NAME}" both giving "Anna Berg".
  texts.Values = {"Name=Anna Berg", "Firma={Ort} GmbH", "Ort=Lindau", "name=Zweiter"};
  EXPECT_EQ(ReplaceTemplateTexts(texts, "{name}, {NAME}"), "Anna Berg, Anna Berg");
  EXPECT_EQ(ReplaceTemplateTexts(texts, "{Firma}"), "Lindau GmbH"); // later names apply to earlier values
  // An unknown name and an unclosed brace are left as they stand.
  EXPECT_EQ(ReplaceTemplateTexts(texts, "{Telefon} {Name"), "{Telefon} {Name");

  TWizzardGroup g = GroupOf("[Template]\nFigCount=1\n[Fig0]\nClassName=TRotateRTFText\nTextCount=2\n"
                            "Text0={Name}\nText1=Tel. {telefon}\n");
  // "{x}" in this value has no entry and stays. "{telefon}" matches "Telefon" without regard to
  // case.
  texts.Values << "Telefon=0123 {x}";
  g.ApplyTexts(texts);
  EXPECT_EQ(static_cast<TWizzardText&>(*g.Elements[0]).Lines, (QStringList{"Anna Berg", "Tel. 0123 {x}"}));
}

TEST(WizzardLayout, TemplateTextsOfTheLanguageElseEnglish)
{
  FakeServices services;
  QTemporaryDir lang;
  // The C locale plus SetLanguage(0) with the two copied language files gives "deu" as the
  // language code.
  QLocale::setDefault(QLocale::c());
  ResetLocalizer();
  QFile::copy(":/lang/100.ini", lang.filePath("100.ini"));
  QFile::copy(":/lang/101.ini", lang.filePath("101.ini"));
  Localizer().SetLanguageFolder(lang.path() + "/");
  Localizer().SetLanguage(0);
  ASSERT_EQ(Localizer().GetLanguageCode(), "deu");

  QTemporaryDir dir;
  const QString both = WriteFile(dir, "texte.ini",
                                 "[eng]\nName=John Smith\nCity=York\n[DEU]\nName=Hans Muster\nname=doppelt\n"
                                 "Ort=Bern\n[deu]\nPLZ=3000\n");
  // [DEU] and [deu] are both read, in file order. Keys keep their own spelling, but values are
  // looked up without regard to case, so "name" gets Hans Muster and not "doppelt".
  TWizzardTemplateTexts de(both);
  EXPECT_EQ(de.Values, (QStringList{"Name=Hans Muster", "name=Hans Muster", "Ort=Bern", "PLZ=3000"}));
  const QString english = WriteFile(dir, "english.ini", "[fra]\nNom=X\n[eng]\nName=John Smith\nCity=York\n");
  TWizzardTemplateTexts en(english);
  // With no section for the language, [eng] is used and [fra] is ignored.
  EXPECT_EQ(en.Values, (QStringList{"Name=John Smith", "City=York"}));
  TWizzardTemplateTexts none(dir.filePath("missing.ini"));
  EXPECT_TRUE(none.Values.isEmpty());
  // The localizer is reset so that later tests do not run in German.
  ResetLocalizer();
}

TEST(WizzardLayout, PreviewPaintsTheTextsScaled)
{
  TBmpScaleCanvas c;
  c.SetSize(400, 400);
  c.SetPixelsPerMMX(3);
  c.SetPixelsPerMMY(3);
  // The canvas is 400x400 px at 3 px per mm and is filled white, so only the painted text is dark.
  c.Canvas->GetBrush().Color = 0xFFFFFF;
  c.Canvas->FillRect(TRect{0, 0, 400, 400});
  TWizzardGroup g = GroupOf("[Template]\nWidth=100\nHeight=100\nFigCount=2\n"
                            "[Fig0]\nClassName=TRTFText\nCenterX=50\nCenterY=70\nWidth=90\nHeight=20\n"
                            "Fontsize=20\nFontBold=1\nTextCount=2\nText0=Sommerfest\nText1=Łódź 2026\n"
                            "[Fig1]\nClassName=TRotateRTFText\nCenterX=50\nCenterY=50\nWidth=80\nHeight=80\n"
                            "Fontsize=16\nTextCount=1\nText0=Rund um den Ring\n");
  // The 100x100 layout is painted into 117x117 mm, which is 351 px at 3 px per mm.
  g.PaintScaled(c, 117, 117);
  const QImage img = c.Bitmap->Snapshot();
  img.save(QStringLiteral(QUIRA_TEST_OUT "/wizzard_layout_preview.png"));
  int dark = 0, darkOutside = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        ++dark;
        // A dark pixel past 117*3 + 2 = 353 in either direction means something was painted
        // outside the scaled area. The 2 px allow for edge rounding.
        darkOutside += x > 117 * 3 + 2 || y > 117 * 3 + 2;
      }
  EXPECT_GT(dark, 500);
  EXPECT_EQ(darkOutside, 0);
}

} // namespace newdoc_wizzard_group_test_cases
