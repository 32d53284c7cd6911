/*
 * Checks how the localizer finds texts. Each test builds a TLocalizerEnv, writes language files
 * through it, switches with SetLanguage and compares what GetLangText, GetLangSectionText and
 * FormatLangText return. A lookup tries the chosen language's file first, then the registered
 * German defaults, then the fixed text "kein Defaultwert definiert". Further cases cover refused
 * and unreadable languages, dump mode (which blocks switching), the start language chosen from the
 * saved setting or the locale, manual file names, the per-language glyphs and the language table.
 */
#include "LocalizerEnv.h"

#include "core/Exception.h"
#include "core/RegIniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLocale>

namespace core_localizer_test_cases {

namespace {

// Gtest builds the fixture anew for each test, so every test starts with its own environment; L()
// is only a shorthand for Localizer().
class LocalizerTest : public ::testing::Test
{
protected:
  TLocalizerEnv Env;
  TLocalizer& L() { return Localizer(); }
};

TEST_F(LocalizerTest, LookupChain)
{
  // Language 1 gets its own error text, a two-line text stored with #13##10# markers, a value that
  // lookup treats as absent and one key in another section.
  Env.WriteLanguage(1, "[Default]\n"
                       "IDS_ERROR=A problem occurred:\n"
                       "IDS_TWOLINES=first#13##10#second\n"
                       "IDS_MISSINGMARK=ZE2001 kein String\n"
                       "[Template]\nID_CARD=Cards\n");
  // Texts are read when the language is switched, which is why the file is written first.
  L().SetLanguage(1);
  struct Case
  {
    const char* Section;
    const char* Key;
    QString Expected;
  } cases[] = {
    {"Default", "IDS_ERROR", "A problem occurred:"},          // the language's own text
    {"Default", "ids_error", "A problem occurred:"},          // keys in any case
    {"Default", "IDS_PRINTSUPP3", "Bereit"},                  // German default
    {"Default", "IDS_NOWHERE", "kein Defaultwert definiert"}, // neither
    {"Default", "IDS_MISSINGMARK", "kein Defaultwert definiert"},
    {"Default", "IDS_TWOLINES", "first\r\nsecond"},
    {"Template", "ID_CARD", "Cards"},
    {"Template", "ID_LABEL", "Adress-Etikett"},
    {"TemplateQUIRA", "ID_ENDLOS", "endlos"},
  };
  // A key that language 1 lacks falls back to the German default, and one missing there too gives
  // the fixed text. Keys match in any letter case, and the stored markers come back as CR LF.
  for (const Case& c : cases)
    EXPECT_EQ(GetLangSectionText(c.Section, c.Key), c.Expected) << c.Key;
  EXPECT_EQ(GetLangText("IDS_ERROR"), "A problem occurred:");

  // Without its own text the default shows again.
  Env.WriteLanguage(1, "[Default]\nIDS_OTHER=x\n");
  // Switching to the same index again rereads the rewritten file, so the missing IDS_ERROR shows
  // its German default again.
  L().SetLanguage(1);
  EXPECT_EQ(GetLangText("IDS_ERROR"), "Ein Problem ist aufgetreten:");
}

// With no SetLanguage call at all, lookups and formatting work from the registered defaults alone,
// including the localizer's own section and the shortcut names.
TEST_F(LocalizerTest, DefaultsBeforeAnyLanguage)
{
  EXPECT_EQ(GetLangText("IDS_PRINTSUPP3"), "Bereit");
  EXPECT_EQ(FormatLangText("IDS_LOADFILE", {12}), "Datei wird geladen - 12 Elemente");
  EXPECT_EQ(GetLangSectionText("Localizer", "NoLanguageFile"), "Die Sprache wird nicht unterstützt");
  EXPECT_EQ(GetLangText("XSmkcCtrl"), "Strg+");
}

TEST_F(LocalizerTest, LineBreaksAreStoredAsMarkers)
{
  // On registration CR is stored as #13# and LF as #10#, while a lone '#' stays as it is; lookup
  // turns the markers back into the original text.
  RegisterDefaultText("IDS_TEST", "eins\r\nzwei\nd#rei");
  // DefaultTexts() keeps the encoded form, read here directly with an empty fallback.
  EXPECT_EQ(L().DefaultTexts().ReadString("Default", "IDS_TEST", ""), "eins#13##10#zwei#10#d#rei");
  EXPECT_EQ(GetLangText("IDS_TEST"), "eins\r\nzwei\nd#rei");
  RegisterSectionText("Mine", "K", "a\rb");
  EXPECT_EQ(GetLangSectionText("Mine", "K"), "a\rb");
  EXPECT_EQ(EncodeLangText("x\r\ny"), "x#13##10#y");
  EXPECT_EQ(DecodeLangText("#13##10##10#"), "\r\n\n");
}

// When the arguments do not fit the pattern, because one is missing or a string stands where %d
// wants a number, FormatLangText returns the pattern unformatted instead of raising.
TEST_F(LocalizerTest, FormatFallsBackToThePattern)
{
  // %0:s names the first argument by index, so one argument fills all three places: "lzq" gives
  // "lzq-Datei (*.lzq)|*.lzq".
  RegisterDefaultText("IDS_T", "%0:s-Datei (*.%0:s)|*.%0:s");
  struct Case
  {
    const char* Key;
    QVariantList Args;
    QString Expected;
  } cases[] = {
    {"IDS_T", {QString("lzq")}, "lzq-Datei (*.lzq)|*.lzq"},
    {"IDS_FILEFILTER", {QString("qvb")}, "qvb-Datei (*.qvb)|*.qvb|alle Dateien (*.*)|*.*"},
    {"IDS_SEITEXVONX", {2, 7}, "Seite 2 von 7"},
    {"IDS_SEITEXVONX", {2}, "Seite %d von %d"},                               // an argument missing
    {"IDS_LOADFILE", {QString("zwölf")}, "Datei wird geladen - %d Elemente"}, // wrong type
    {"IDS_PRINTSUPP4", {255}, "Der Drucker ist beschäftigt bzw nicht bereit. (FF)."},
    {"IDS_NOWHERE", {1}, "kein Defaultwert definiert"},
  };
  // In the IDS_PRINTSUPP4 case the default pattern prints its number in hex, so 255 appears as FF.
  for (const Case& c : cases)
    EXPECT_EQ(FormatLangText(c.Key, c.Args), c.Expected) << c.Key;
}

TEST_F(LocalizerTest, RefusedLanguages)
{
  Env.WriteLanguage(1, "[Default]\nIDS_ERROR=Error:\n");
  L().SetLanguage(1);
  // 16 lies past the table, -1 lies before it, and language 3 has no file; each one is refused
  // with a single message while language 1 and its texts stay.
  for (int index : {16, -1, 3}) { // out of range, and a language without texts
    Env.Fakes.Messages->Clear();
    L().SetLanguage(index);
    EXPECT_EQ(Env.Fakes.Messages->Texts(), QStringList{"Ausgewählte Sprache steht nicht zur Verfügung"});
    EXPECT_EQ(L().LanguageIndex(), 1);
    EXPECT_EQ(GetLangText("IDS_ERROR"), "Error:");
  }
  // Disabled languages are refused even with texts.
  Env.WriteLanguage(3, "[Default]\n");
  // Under this mask language 3 is disabled, so writing a file for it does not make it selectable.
  L().SetEnabledLanguages(0xFEF7);
  Env.Fakes.Messages->Clear();
  L().SetLanguage(3);
  EXPECT_EQ(Env.Fakes.Messages->Texts().size(), 1);
  EXPECT_EQ(L().LanguageIndex(), 1);
  // The busy cursor is pushed during the attempt and popped again, so the depth ends at zero even
  // though the switch was refused.
  EXPECT_EQ(Env.Fakes.Cursors->Depth, 0);
  EXPECT_GT(Env.Fakes.Cursors->Pushes, 0);
}

TEST_F(LocalizerTest, UnreadableTextsRaiseAndFallBackToTheDefaults)
{
  Env.WriteLanguage(1, "[Default]\nIDS_ERROR=Error:\n");
  L().SetLanguage(1);
  // A folder where the file should be: present but unreadable.
  QDir().mkpath(Env.LanguageFile(2));
  try {
    L().SetLanguage(2);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Die Sprache wird nicht unterstützt: fra");
  }
  // The index and code already point at language 2 when the read fails, so after the exception
  // language 2 counts as active while its texts come from the German defaults.
  EXPECT_EQ(L().LanguageIndex(), 2);
  EXPECT_EQ(L().GetLanguageCode(), "fra");
  EXPECT_EQ(GetLangText("IDS_ERROR"), "Ein Problem ist aufgetreten:");
}

TEST(LocalizerDump, LanguageCannotBeSwitched)
{
  // true builds the environment in dump mode. There SetLanguage only shows the message and the
  // index stays at 0.
  TLocalizerEnv env(true);
  env.WriteLanguage(1, "[Default]\n");
  Localizer().SetLanguage(1);
  EXPECT_EQ(env.Fakes.Messages->Texts(),
            QStringList{"Sprachumschaltung nicht möglich, da Resourcenschreibmodus aktiviert ist"});
  EXPECT_EQ(Localizer().LanguageIndex(), 0);
}

// Start language: the saved choice, else the user's locale, else English.
struct StartCase
{
  const char* Name;
  int Sprache; // -99: never saved
  QLocale::Language Locale;
  QList<int> Shipped; // languages with texts
  // 0xFFFF means no mask is set before SelectStartLanguage runs.
  quint16 MaskBefore; // mask when the start language is chosen
  int Expected;       // language afterwards
  bool Refused;       // "not available" shown
  bool Loaded = true; // that language's texts are in use
};

class StartLanguage : public ::testing::TestWithParam<StartCase>
{};

TEST_P(StartLanguage, IsChosen)
{
  const StartCase& c = GetParam();
  TLocalizerEnv env;
  // Each shipped language's file sets IDS_LANG to its own index, so the text that is read shows
  // which file is in use.
  for (int i : c.Shipped)
    env.WriteLanguage(i, QStringLiteral("[Default]\nIDS_LANG=%1\n").arg(i));
  // -99 leaves the Sprache setting unwritten, so the locale decides.
  if (c.Sprache != -99)
    GetRegIniFile().WriteInteger("", "Sprache", c.Sprache);
  // Setting Qt's default locale lets each case pick the user's language.
  QLocale::setDefault(QLocale(c.Locale));
  TLocalizer& l = Localizer();
  if (c.MaskBefore != 0xFFFF)
    l.SetEnabledLanguages(c.MaskBefore);
  l.SelectStartLanguage();
  // The editions pass their mask right after.
  l.SetEnabledLanguages(0xFEF7);
  EXPECT_EQ(l.LanguageIndex(), c.Expected);
  EXPECT_EQ(!env.Fakes.Messages->Shown.isEmpty(), c.Refused);
  // Where the chosen language has no file, IDS_LANG resolves to the fixed fallback text instead of
  // a number.
  EXPECT_EQ(GetLangText("IDS_LANG"), c.Loaded ? QString::number(c.Expected) : "kein Defaultwert definiert");
}

// Every index from 0 to 15 is shipped.
const QList<int> All = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Both Serbian and Croatian locales give 11, German 0 and Greek 14; an unknown locale gives
// English (1), and so does a saved value that is out of range, negative or disabled by the mask.
INSTANTIATE_TEST_SUITE_P(
  Table, StartLanguage,
  ::testing::Values(StartCase{"SerbianLocale", -99, QLocale::Serbian, All, 0xFFFF, 11, false},
                    StartCase{"CroatianLocale", -99, QLocale::Croatian, All, 0xFFFF, 11, false},
                    StartCase{"GermanLocale", -99, QLocale::German, All, 0xFFFF, 0, false},
                    StartCase{"GreekLocale", -99, QLocale::Greek, All, 0xFFFF, 14, false},
                    StartCase{"UnknownLocale", -99, QLocale::Japanese, All, 0xFFFF, 1, false},
                    StartCase{"DisabledLocale", -99, QLocale::Italian, All, 0xFEF7, 1, false},
                    // The locale's language has no texts: nothing is set.
                    StartCase{"LocaleWithoutTexts", -99, QLocale::Serbian, {0, 1}, 0xFFFF, 0, false, false},
                    StartCase{"Saved", 5, QLocale::German, All, 0xFFFF, 5, false},
                    // Italian saved, then the edition's mask drops it: English.
                    StartCase{"SavedThenDisabled", 3, QLocale::German, All, 0xFFFF, 1, false},
                    StartCase{"SavedDisabled", 3, QLocale::German, All, 0xFEF7, 1, false},
                    StartCase{"SavedOutOfRange", 20, QLocale::German, All, 0xFFFF, 1, false},
                    StartCase{"SavedNegative", -5, QLocale::German, All, 0xFFFF, 1, false},
                    // Saved but not shipped: refused, German stays.
                    StartCase{"SavedWithoutTexts", 3, QLocale::German, {0, 1}, 0xFFFF, 0, true, false}),
  [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LocalizerTest, ManualFileName)
{
  // The manual name is the program name cut at its first dot, then "_", the language code and
  // ".pdf", in the Bin folder: "Label.SE.exe" with language 1 gives "Label_eng.pdf".
  SetProgramFileName("Label.SE.exe");
  EXPECT_EQ(L().GetManualFileName(1), Env.Settings.Bin() + "Label_eng.pdf");
  EXPECT_EQ(L().GetManualFileName(15), Env.Settings.Bin() + "Label_rus.pdf");
  SetProgramFileName("QUIRALabelSE");
  EXPECT_EQ(L().GetManualFileName(0), Env.Settings.Bin() + "QUIRALabelSE_deu.pdf");
  // Clearing the name keeps it from reaching later tests.
  SetProgramFileName(QString());
}

TEST_F(LocalizerTest, GlyphsFollowTheLanguage)
{
  // The sheet has one 16-pixel row per language index. Language 15 uses the row at y = 15 * 16 =
  // 240, and bold, italic and underline sit at x = 0, 16 and 32.
  const QImage sheet = QImage(":/glyphs/FETTKURSIVUNT.png").convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(sheet.isNull());
  EXPECT_EQ(L().GetBoldGlyph(), sheet.copy(0, 0, 16, 16));
  Env.WriteLanguage(15, "[Default]\n");
  L().SetLanguage(15);
  EXPECT_EQ(L().GetBoldGlyph(), sheet.copy(0, 240, 16, 16));
  EXPECT_EQ(L().GetItalicGlyph(), sheet.copy(16, 240, 16, 16));
  EXPECT_EQ(L().GetUnderlineGlyph(), sheet.copy(32, 240, 16, 16));
  EXPECT_EQ(L().GetUnderlineGlyph().size(), QSize(16, 16));
}

TEST(LocalizerTable, Languages)
{
  EXPECT_STREQ(LangData[0].Code, "deu");
  EXPECT_STREQ(LangData[11].Code, "cro");
  EXPECT_STREQ(LangData[12].Code, "ser");
  // Croatian (11) and Serbian (12) share a primary language id, and every code has exactly three
  // letters.
  EXPECT_EQ(LangData[11].PrimaryLangId, LangData[12].PrimaryLangId);
  for (int i = 0; i < LanguageCount; ++i)
    EXPECT_EQ(std::strlen(LangData[i].Code), 3u);
}

} // namespace
} // namespace core_localizer_test_cases
