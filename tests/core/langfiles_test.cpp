// The shipped translations: each language file against the program's key set
// (the German defaults and every window text of the English file), and the
// languages they make available.

#include "LocalizerEnv.h"

#include "core/CodePage.h"
#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "core/RegIniFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <iostream>
#include <iterator>

namespace core_langfiles_test_cases {

namespace {

// Every language has every key: a window text added later needs its English
// text and its translations (scripts/lang/make-lang.py lists what is missing).
constexpr bool EveryKeyRequired = true;

// The languages that ship their own texts besides German and English.
const int Translated[] = {2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15};

TMyMemIniFile LoadShipped(int Index)
{
  TMyMemIniFile ini;
  QFile f(QStringLiteral(":/lang/%1.ini").arg(100 + Index));
  if (f.open(QIODevice::ReadOnly))
    ini.LoadFromStream(f);
  return ini;
}

// What a translation has to keep of its source text.
struct TMarks
{
  QStringList Placeholders;
  int CR = 0, LF = 0, Accelerators = 0, HintSplits = 0;
  bool operator==(const TMarks&) const = default;
};

TMarks MarksOf(const QString& Text)
{
  static const QRegularExpression re(QStringLiteral("%(\\d+:)?-?\\d*(\\.\\d+)?[dusxefgnmp]"));
  TMarks m;
  for (auto it = re.globalMatch(Text); it.hasNext();)
    m.Placeholders.append(it.next().captured());
  m.CR = int(Text.count(QStringLiteral("#13#")));
  m.LF = int(Text.count(QStringLiteral("#10#")));
  m.Accelerators = int(QString(Text).remove(QStringLiteral("&&")).count(QLatin1Char('&')));
  m.HintSplits = int(Text.count(QLatin1Char('|')));
  return m;
}

std::string Describe(const TMarks& m)
{
  return QStringLiteral("[%1] cr=%2 lf=%3 &=%4 |=%5")
    .arg(m.Placeholders.join(QLatin1Char(' ')))
    .arg(m.CR)
    .arg(m.LF)
    .arg(m.Accelerators)
    .arg(m.HintSplits)
    .toStdString();
}

// Every key the program asks for, with its source text: the German default
// where the program registers one (stored encoded), else the English text (a
// window's designed captions are German in code; English is their written
// form).
struct TReference
{
  QList<QPair<QString, QString>> Keys; // "Section/Key", source text
  QSet<QString> Known;
};

TReference KeySet()
{
  TLocalizer l;
  RegisterGlobalDefaultTexts(l);
  const TMyMemIniFile english = LoadShipped(1);
  TReference r;
  QStringList sections, keys;
  for (const TMyMemIniFile* ini : {&l.DefaultTexts(), &english}) {
    ini->ReadSections(sections);
    for (const QString& s : sections) {
      ini->ReadSection(s, keys);
      for (const QString& k : keys) {
        const QString id = s + QLatin1Char('/') + k;
        if (r.Known.contains(id))
          continue;
        r.Known.insert(id);
        r.Keys.append({id, ini->ReadString(s, k, QString())});
      }
    }
  }
  return r;
}

TEST(LanguageFiles, EachKeptItsPlaceholdersMarkersAndAccelerators)
{
  const TReference ref = KeySet();
  ASSERT_GT(ref.Keys.size(), 1000);
  for (int lang : Translated) {
    const TMyMemIniFile texts = LoadShipped(lang);
    QStringList sections, keys;
    texts.ReadSections(sections);
    ASSERT_TRUE(sections.contains(QStringLiteral("Default"))) << lang;
    int missing = 0, unknown = 0;
    for (const auto& [id, source] : ref.Keys) {
      const QString section = id.section(QLatin1Char('/'), 0, 0);
      const QString key = id.section(QLatin1Char('/'), 1);
      const QString text = texts.ReadString(section, key, QStringLiteral("\x01"));
      if (text == QLatin1String("\x01")) {
        ++missing;
        if (EveryKeyRequired) {
          ADD_FAILURE() << LangData[lang].Code << ": no text for " << id.toStdString();
        }
        continue;
      }
      if (!source.trimmed().isEmpty()) {
        EXPECT_FALSE(text.trimmed().isEmpty()) << LangData[lang].Code << ": empty " << id.toStdString();
      }
      const TMarks want = MarksOf(source), got = MarksOf(text);
      EXPECT_TRUE(got == want) << LangData[lang].Code << ": " << id.toStdString() << " is "
                               << text.toStdString() << " " << Describe(got) << ", source has "
                               << Describe(want);
    }
    for (const QString& s : sections) {
      texts.ReadSection(s, keys);
      for (const QString& k : keys)
        if (!ref.Known.contains(s + QLatin1Char('/') + k)) {
          ++unknown;
          if (EveryKeyRequired) {
            ADD_FAILURE() << LangData[lang].Code << ": " << s.toStdString() << "/" << k.toStdString()
                          << " is a key the program does not know";
          }
        }
    }
    if (missing || unknown)
      std::cout << LangData[lang].Code << ": " << missing << " keys untranslated, " << unknown
                << " unknown (regenerate with scripts/lang/make-lang.py)\n";
  }
}

// Within one menu every item needs its own access key, or Alt+letter picks
// the first and the others cannot be reached.
TEST(LanguageFiles, MenuAccessKeysDoNotClash)
{
  // The main window's menus, item by item (the recent files use digits).
  const QList<QStringList> Menus = {
    {"mnuDatei", "mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFelder", "mnuDatenbank", "mnuSprache",
     "mnuFenster", "mnuHilfe"},
    {"mnuNeu", "mnuOeffnen", "mnuSpeichern", "mnuSpeichernUnter", "mnuSpeichernVorlage", "mnuSchliessen",
     "mnuVorlagenVerwalten", "mnuExport", "mnuDrucken", "mnuDruckereinrichtung", "mnuDruckposition",
     "mnuBeenden"},
    {"mnuAusschneiden", "mnuKopieren", "mnuEinfuegen", "mnuLoeschen", "mnuAusrichten", "mnuAllesAuswaehlen",
     "mnuNeuZeichnen", "mnuEinsNachVorne", "mnuNachVorne", "mnuEinsNachHinten", "mnuNachHinten",
     "mnuEtikettUmbenennen"},
    {"mnuUebereinander", "mnuNebeneinander", "mnuUeberlappend", "mnuSymboleanordnen"},
    {"mnuAnleitung", "mnuAnleitungFlash", "mnuUeber"},
  };
  static const QRegularExpression accel(QStringLiteral("&([^&])"));
  for (int lang : QList<int>{1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}) {
    const TMyMemIniFile texts = LoadShipped(lang);
    for (const QStringList& menu : Menus) {
      QHash<QString, QString> seen;
      for (const QString& item : menu) {
        const QString caption =
          texts.ReadString(QStringLiteral("TMaster"), item + QStringLiteral(".Caption"), {});
        const auto m = accel.match(caption);
        if (!m.hasMatch())
          continue;
        const QString key = m.captured(1).toUpper();
        EXPECT_FALSE(seen.contains(key))
          << LangData[lang].Code << ": " << caption.toStdString() << " and " << seen.value(key).toStdString()
          << " share Alt+" << key.toStdString();
        seen.insert(key, caption);
      }
    }
  }
}

// The edition mask offers all but Italian and Czech, and all of those ship.
TEST(LanguageFiles, EveryEnabledLanguageIsAvailable)
{
  TLocalizer l;
  l.SetEnabledLanguages(0xFEF7);
  for (int i = 0; i < LanguageCount; ++i)
    EXPECT_EQ(l.IsLanguageAvailable(i), i != 3 && i != 8) << i;
}

struct TStartCase
{
  const char* Name;
  int Sprache; // -99: never chosen
  const char* Locale;
  int Expected;
  const char* Cancel; // the Cancel button in that language
};

class ShippedStartLanguage : public ::testing::TestWithParam<TStartCase>
{};

TEST_P(ShippedStartLanguage, IsChosenAndSpeaksItsLanguage)
{
  const TStartCase& c = GetParam();
  TSettingsEnv settings;
  FakeServices fakes;
  ResetLocalizer([] {
    auto l = std::make_unique<TLocalizer>();
    RegisterGlobalDefaultTexts(*l);
    return l;
  }());
  if (c.Sprache != -99)
    GetRegIniFile().WriteInteger(QString(), QStringLiteral("Sprache"), c.Sprache);
  // The code page is the system's, taken at start: the language leaves it.
  SetDocumentCodePage(1257);
  const QLocale before;
  QLocale::setDefault(QLocale(QString::fromLatin1(c.Locale)));
  Localizer().SetEnabledLanguages(0xFEF7);
  Localizer().SelectStartLanguage();
  QLocale::setDefault(before);
  EXPECT_EQ(Localizer().LanguageIndex(), c.Expected);
  EXPECT_EQ(GetLangText(QStringLiteral("IDS_mbCancel")), QString::fromUtf8(c.Cancel));
  EXPECT_EQ(DocumentCodePage(), 1257);
  ResetLocalizer();
  SetDocumentCodePage(1252);
}

INSTANTIATE_TEST_SUITE_P(Table, ShippedStartLanguage,
                         ::testing::Values(TStartCase{"French", -99, "fr_FR", 2, "Annuler"},
                                           TStartCase{"Greek", -99, "el_GR", 14, "Άκυρο"},
                                           // Croatian comes first in the table for the shared language id.
                                           TStartCase{"SerbianSystem", -99, "sr_RS", 11, "Odustani"},
                                           TStartCase{"Russian", -99, "ru_RU", 15, "Отмена"},
                                           TStartCase{"SavedItalian", 3, "de_DE", 1, "Cancel"},
                                           TStartCase{"SavedPolish", 6, "de_DE", 6, "Anuluj"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The system locale of each menu language: the code page a user of that
// language has at start.
const char* const SystemLocales[LanguageCount] = {"de_DE", "en_GB", "fr_FR", "it_IT", "es_ES", "pt_PT",
                                                  "pl_PL", "hu_HU", "cs_CZ", "nl_NL", "fi_FI", "hr_HR",
                                                  "sr_Latn_RS", "ro_RO", "el_GR", "ru_RU"};

TEST(LanguageFiles, SystemCodePageOfEachLanguageHoldsItsTexts)
{
  const int Expected[LanguageCount] = {1252, 1252, 1252, 1252, 1252, 1252, 1250, 1250,
                                       1250, 1252, 1252, 1250, 1250, 1250, 1253, 1251};
  for (int i = 0; i < LanguageCount; ++i)
    EXPECT_EQ(LocaleCodePage(QLocale(QLatin1String(SystemLocales[i]))), Expected[i]) << i;
  // Each language's own texts fit its system's code page (else a caption
  // typed in the language would be lost in a document).
  for (int lang : Translated) {
    const TMyMemIniFile texts = LoadShipped(lang);
    const QString label = texts.ReadString(QStringLiteral("Default"), QStringLiteral("IDS_CHILDZoom6"), {});
    const QString design = texts.ReadString(QStringLiteral("Default"), QStringLiteral("IDS_CHILDMSG1"), {});
    EXPECT_TRUE(CodePageHolds(label + design, Expected[lang])) << LangData[lang].Code;
  }
}

// A question box answers "No" in the language's own word: the English
// "No" of the track table's number column is another word in most
// languages ("N°", "№").
TEST(LanguageFiles, TheNoButtonSaysNo)
{
  const struct
  {
    int Lang;
    const char* No;
    const char* Number;
  } Cases[] = {
    {2, "Non", "N°"},  {4, "No", "N.º"},  {5, "Não", "N.º"},  {6, "Nie", "Nr"},
    {7, "Nem", "Sz."}, {9, "Nee", "Nr"},  {10, "Ei", "Nro"},  {11, "Ne", "Br."},
    {12, "Ne", "Br."}, {13, "Nu", "Nr."}, {14, "Όχι", "Αρ."}, {15, "Нет", "№"},
  };
  for (const auto& c : Cases) {
    const TMyMemIniFile texts = LoadShipped(c.Lang);
    EXPECT_EQ(texts.ReadString(QStringLiteral("Default"), QStringLiteral("IDS_mbNo"), {}),
              QString::fromUtf8(c.No))
      << LangData[c.Lang].Code;
    EXPECT_EQ(texts.ReadString(QStringLiteral("Default"), QStringLiteral("IDS_TRACKTABELLE1"), {}),
              QString::fromUtf8(c.Number))
      << LangData[c.Lang].Code;
  }
}

// The serial print wizard shows the print wizard's printer page: each of
// its controls says the same in both, in every language ("Properties..."
// is not "Setup...").
TEST(LanguageFiles, BothPrintWizardsNameTheirSharedControlsAlike)
{
  const char* const Shared[] = {
    "lblDrucker",      "BtnDruckerEinrichten", "lblDruckposition", "BtnDruckpositionAendern",
    "cbUseScanlines",  "lblUseScanlines",      "Label5",           "Label7",
    "BtnDruckvorschau"};
  QList<int> Languages{1};
  Languages << QList<int>(std::begin(Translated), std::end(Translated));
  for (const int Lang : Languages) {
    const TMyMemIniFile Texts = LoadShipped(Lang);
    for (const char* Name : Shared) {
      const QString Key = QString::fromLatin1(Name) + QStringLiteral(".Caption");
      const QString Serial = Texts.ReadString(QStringLiteral("TDatasetDruckDlg"), Key, QStringLiteral("?"));
      EXPECT_NE(Serial, QStringLiteral("?")) << LangData[Lang].Code << " " << Name;
      EXPECT_EQ(Serial, Texts.ReadString(QStringLiteral("TDlgDruckauswahl"), Key, QStringLiteral("!")))
        << LangData[Lang].Code << " " << Name;
    }
  }
}

} // namespace
} // namespace core_langfiles_test_cases
