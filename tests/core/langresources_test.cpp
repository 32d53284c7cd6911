// The shipped language texts and glyph sheet, and the generator that makes
// them (run by hand: --gtest_also_run_disabled_tests --gtest_filter=*DISABLED_Generate*).

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>

namespace core_langresources_test_cases {

namespace {

// Source tree root, two directories above the test data folder. Generation writes under it, and
// the English byte check reads eng.ini and 101.ini from it. The other tests read the ":/" resource
// copies instead.
const QString SourceRoot = QDir::cleanPath(QStringLiteral(QUIRA_TEST_DATA "/../.."));

// Encodes the lines as UTF-16 little-endian after the FF FE byte order mark, and ends every line,
// the last one included, with CR LF. Each QChar is one UTF-16 code unit, written low byte first:
// "A" gives 41 00 and the line end gives 0D 00 0A 00. A character outside the basic plane arrives
// as two surrogate units, and both are written.
QByteArray Utf16LEWithMark(const QStringList& Lines)
{
  QByteArray out("\xFF\xFE", 2);
  for (const QString& line : Lines)
    for (QChar c : line + QStringLiteral("\r\n")) {
      out.append(char(c.unicode() & 0xFF));
      out.append(char(c.unicode() >> 8));
    }
  return out;
}

// Writes the bytes to the file, replacing its contents. A failed open is a fatal gtest failure,
// but inside a helper it only returns from here, so the calling test goes on with its next step.
void WriteBytes(const QString& Name, const QByteArray& Bytes)
{
  QFile f(Name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Name.toStdString();
  f.write(Bytes);
}

// Parses an ini file, usually given as a ":/" resource path. When the file cannot be opened, the
// result is an empty ini, so the checks against it fail on content instead of aborting.
TMyMemIniFile LoadIni(const QString& Name)
{
  TMyMemIniFile ini;
  QFile f(Name);
  if (f.open(QIODevice::ReadOnly))
    ini.LoadFromStream(f);
  return ini;
}

// Bold, italic and underline letters in each language of the table.
const char* const GlyphLetters[LanguageCount] = {
  "FKU", "BIU", "GIS", "GCS", "NCS", "NIS", "PKP", "FDA",
  "TKP", "VCO", "LKA", "PKP", "PKP", "ACS", "ΕΠΥ", "ЖКЧ",
};

// Renders the style-button sheet on a transparent background: one 16-pixel row per language, each
// with three 16x16 cells. The cells hold bold sans, italic serif, and plain sans with a drawn
// underline. GlyphSheetHasAGlyphPerLanguageAndStyle checks exactly this layout.
QImage DrawGlyphSheet()
{
  QImage sheet(48, 16 * LanguageCount, QImage::Format_ARGB32);
  sheet.fill(Qt::transparent);
  QPainter p(&sheet);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(Qt::black);
  for (int row = 0; row < LanguageCount; ++row) {
    // The table holds UTF-8, so Greek and Cyrillic letters span several bytes. After decoding,
    // each letter is one QChar, so mid(col, 1) picks a letter, not a byte.
    const QString letters = QString::fromUtf8(GlyphLetters[row]);
    for (int col = 0; col < 3; ++col) {
      QFont f(QStringLiteral("DejaVu Sans"));
      f.setPixelSize(13);
      f.setBold(col == 0);
      f.setItalic(col == 1);
      if (col == 1)
        f.setFamily(QStringLiteral("DejaVu Serif"));
      p.setFont(f);
      const QRect cell(col * 16, row * 16, 16, 16);
      // Text is centred in the cell shifted up 2 pixels, which lifts the letter above the
      // underline drawn at row 14.
      p.drawText(cell.adjusted(0, -2, 0, -2), Qt::AlignCenter, letters.mid(col, 1));
      // The underline is a 10x1 black bar covering x+3 to x+12 on row 14 of the cell. The sheet
      // test reads exactly this row and needs at least 10 opaque pixels, so a shorter bar fails
      // it.
      if (col == 2)
        p.fillRect(cell.left() + 3, cell.top() + 14, 10, 1, Qt::black);
    }
  }
  return sheet;
}

// The shipped English file as the UTF-8 source gives it: comments dropped,
// blank lines empty, one blank line at the end.
QByteArray EnglishResourceFromSource()
{
  QFile src(SourceRoot + "/scripts/lang/eng.ini");
  // A missing source yields an empty array, which EnglishResourceIsItsSource rejects before
  // comparing.
  if (!src.open(QIODevice::ReadOnly))
    return {};
  QStringList lines;
  // Splitting on LF leaves an empty last element when the source ends with a newline. Only lines
  // with ';' in the first column are dropped, and whitespace-only lines become empty.
  for (const QString& line : QString::fromUtf8(src.readAll()).split(QLatin1Char('\n')))
    if (!line.startsWith(QLatin1Char(';')))
      lines.append(line.trimmed().isEmpty() ? QString() : line);
  // Trailing blank lines are removed and exactly one empty line is appended. Example: "a\n\n\n"
  // splits into "a" and three empty strings, is cut to "a", then becomes "a" plus "". That gives
  // the mark, "a", CR LF, CR LF, however many blank lines the source ends with.
  while (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  lines.append(QString());
  return Utf16LEWithMark(lines);
}

// Label-stock texts that only the language files hold (no built-in
// default): German as 100.ini writes them.
const char* const LanguageOnlyTexts[][3] = {
  {"TemplateQUIRA", "ID_LETTER", "Letter"},
  {"TemplateQUIRA", "ID_CREAM", "cremefarben"},
  {"TemplateQUIRA", "ID_SUPERSTICKY", "Extra stark haftender Kleber"},
  {"TemplateQUIRA", "ID_SICHERHEITSETIKETT", "Sicherheitsetikett"},
  {"TemplateQUIRA", "ID_GOLD", "gold"},
  {"TemplateQUIRA", "ID_FARBIGSORTIERT", "farbig sortiert"},
  {"TemplateQUIRA", "ID_INKJET", "Inkjet"},
  {"TemplateQUIRA", "ID_LASER", "Laserdrucker"},
  {"TemplateQUIRA", "ID_KOPIERER", "Kopierer"},
  // Descriptions of the business-card chooser's rows.
  {"TemplateQUIRA", "ID_REF58637", "58637 Visitenkarten, glänzend"},
  {"TemplateQUIRA", "ID_REF58638", "58638 Visitenkarten, matt"},
  {"TemplateQUIRA", "ID_REF58639", "58639 Visitenkarten, Recyclingkarton"},
  {"TemplateQUIRA", "ID_REF58635", "58635 Visitenkarten, Letter"},
  {"TemplateQUIRA", "ID_REF58642", "58642 Clip-Namensschilder, farbig"},
  {"TemplateQUIRA", "ID_REF58643", "58643 Visitenkarten, perlmutt"},
  {"TemplateQUIRA", "ID_REF58644", "58644 Visitenkarten, gold"},
  {"TemplateQUIRA", "ID_REF58645", "58645 Visitenkarten, silber"},
  {"TemplateQUIRA", "ID_REF58646", "58646 Visitenkarten, hellblau"},
  {"TemplateQUIRA", "ID_REF58647", "58647 Visitenkarten, elfenbein"},
  {"TemplateQUIRA", "ID_REF58636", "58636 Visitenkarten, Sonderformat"},
  {"TemplateQUIRA", "ID_REF58648", "58648 Visitenkarten, Strukturkarton"},
  {"TemplateQUIRA", "ID_REF58649", "58649 Visitenkarten, kompakt"},
  {"TemplateQUIRA", "ID_REF736215", "736215 Klappkarten"},
  {"TemplateQUIRA", "ID_REF736216", "736216 Eintrittskarten"},
  {"TemplateQUIRA", "ID_REF736230", "736230 Visitenkarten, Leinenstruktur"},
  {"TemplateQUIRA", "ID_REF736231", "736231 Visitenkarten, weiß"},
  {"TemplateQUIRA", "ID_REF736232", "736232 Visitenkarten, cremefarben"},
  {"TemplateQUIRA", "ID_REF736233", "736233 Visitenkarten, glänzend"},
  {"TemplateQUIRA", "ID_REF736234", "736234 Visitenkarten, matt"},
  {"TemplateQUIRA", "ID_REF736235", "736235 Visitenkarten, runde Ecken"},
  {"TemplateQUIRA", "ID_REF736236", "736236 Namensschilder"},
  {"TemplateQUIRA", "ID_REF736237", "736237 Tischkarten, gefalzt"},
  {"TemplateQUIRA", "ID_REF736238", "736238 Postkarten"},
  {"TemplateQUIRA", "ID_REF736239", "736239 Einladungskarten, DIN lang"},
  {"TemplateQUIRA", "ID_REF736240", "736240 Fotokarten"},
  {"TemplateQUIRA", "ID_REF736241", "736241 Visitenkarten, transparent"},
  {"TemplateQUIRA", "ID_REF736217", "736217 Geschenkanhänger"},
  {"Default", "ID_Durchmesser", "Ø"},
  {"TemplateQUIRA", "ID_REF58600", "CD-Etiketten, randlos"},
  {"TemplateQUIRA", "ID_REF58601", "CD-Etiketten mit Mini-Etiketten"},
  {"TemplateQUIRA", "ID_REF58602", "CD-Etiketten, Vollformat, matt"},
  {"TemplateQUIRA", "ID_REF58603", "CD-Etiketten, Vollformat, Photoqualität"},
  {"TemplateQUIRA", "ID_REF58604", "CD-Etiketten, randlos, glänzend"},
  {"TemplateQUIRA", "ID_REF58605", "CD-Etiketten, Vollformat, gold matt"},
  {"TemplateQUIRA", "ID_REF58606", "CD-Etiketten, Vollformat, silber matt"},
  {"TemplateQUIRA", "ID_REF58607", "CD-Etiketten mit Mini-Etiketten, glänzend"},
  {"TemplateQUIRA", "ID_REF58610", "CD-Einleger, Vorder- und Rückseite"},
  {"TemplateQUIRA", "ID_REF58614", "CD-Etiketten, Vollformat, Großpackung"},
  {"TemplateQUIRA", "ID_REF58615", "CD-Etiketten, A5-Bogen"},
  {"TemplateQUIRA", "ID_REF58617", "CD-Etiketten, Letter-Bogen"},
  {"TemplateQUIRA", "ID_REF58618", "CD-Hüllen-Rückenstreifen"},
  {"TemplateQUIRA", "ID_REF58619", "CD-Etiketten, Sortiment"},
  {"TemplateQUIRA", "ID_REF58622", "Scheckkarten-CD-Etiketten"},
  {"TemplateQUIRA", "ID_REF58624", "Disketten-Etiketten, Letter-Bogen"},
  {"TemplateQUIRA", "ID_REF58705", "CD-Etiketten, 3 je Bogen"},
  {"TemplateQUIRA", "ID_REF58706", "CD-Etiketten mit Rückenstreifen"},
  {"TemplateQUIRA", "ID_REF58707", "CD-Einleger, Vorderseite, glänzend"},
  {"TemplateQUIRA", "ID_REF58708", "CD-Einleger, Rückseite, glänzend"},
  {"TemplateQUIRA", "ID_REF58709", "CD-Einleger, Photoqualität"},
  {"TemplateQUIRA", "ID_REF58712", "CD-Etiketten, Letter-Bogen, glänzend"},
  {"TemplateQUIRA", "ID_REF58713", "CD-Etiketten, Vollformat, Vorteilspack"},
  {"TemplateQUIRA", "ID_REF58714", "CD-Etiketten, randlos, Vorteilspack"},
  {"TemplateQUIRA", "ID_REF58715", "CD-Etiketten, Vollformat, glänzend, Vorteilspack"},
  {"TemplateQUIRA", "ID_REF58716", "CD-Etiketten, randlos, Großpackung"},
  {"TemplateQUIRA", "ID_REF58717", "CD-Etiketten mit Mini-Etiketten, Großpackung"},
  {"TemplateQUIRA", "ID_REF58718", "CD-Einleger, Vorderseite, Großpackung"},
  {"TemplateQUIRA", "ID_REF58719", "CD-Einleger, Vorder- und Rückseite, Großpackung"},
  {"TemplateQUIRA", "ID_REF58720", "Disc-Etiketten, Kleinformat"},
  {"TemplateQUIRA", "ID_REF58724", "Mini-CD-Etiketten, glänzend"},
  {"TemplateQUIRA", "ID_REF58726", "Wechselplatten-Etiketten"},
  {"TemplateQUIRA", "ID_REF58736", "Camcorder-Kassetten-Etiketten"},
  {"TemplateQUIRA", "ID_REF736200", "Multimedia-Etiketten, universal"},
  {"TemplateQUIRA", "ID_REF736201", "CD-Etiketten Classic, matt"},
  {"TemplateQUIRA", "ID_REF736202", "CD-Etiketten Maxi, matt"},
  {"TemplateQUIRA", "ID_REF736203", "CD-Etiketten Classic, Photoqualität"},
  {"TemplateQUIRA", "ID_REF736204", "CD-Etiketten Maxi, Photoqualität"},
  {"TemplateQUIRA", "ID_REF736205", "CD-Etiketten Classic, Vorteilspack"},
  {"TemplateQUIRA", "ID_REF736206", "CD-Etiketten Maxi, Vorteilspack"},
  {"TemplateQUIRA", "ID_REF736207", "CD-Etiketten Classic, farbig sortiert"},
  {"TemplateQUIRA", "ID_REF736208", "CD-Etiketten Maxi, farbig sortiert"},
  {"TemplateQUIRA", "ID_REF736209", "Hüllen-Etiketten"},
  {"TemplateQUIRA", "ID_REF736210", "Archivbox-Etiketten, breit"},
  {"TemplateQUIRA", "ID_REF736211", "CD-Etiketten Classic, weiß"},
  {"TemplateQUIRA", "ID_REF736212", "CD-Etiketten Maxi, A5-Bogen"},
  {"TemplateQUIRA", "ID_REF736213", "CD-Etiketten Maxi, weiß"},
  {"TemplateQUIRA", "ID_REF736214", "Kassetten-Etiketten"},
  {"TemplateQUIRA", "ID_REF736224", "Archivbox-Etiketten, schmal"},
  {"TemplateQUIRA", "ID_REF736225", "Sammelbox-Etiketten"},
  {"TemplateQUIRA", "ID_REF736218", "Speicherkarten-Etiketten"},
  {"TemplateQUIRA", "ID_REF736219", "Datenträger-Etiketten, klein"},
  {"TemplateQUIRA", "ID_REF736220", "Datenträger-Etiketten, groß"},
  {"TemplateQUIRA", "ID_REF736221", "CD-Etiketten Classic, glänzend"},
  {"TemplateQUIRA", "ID_REF736222", "Bandkassetten-Etiketten"},
  {"TemplateQUIRA", "ID_REF736223", "CD-Etiketten Maxi, glänzend"},
};

// Linear search of LanguageOnlyTexts; section and key are both compared case-sensitively against
// the Latin-1 table strings.
bool IsLanguageOnly(const QString& Section, const QString& Key)
{
  for (const auto& t : LanguageOnlyTexts)
    if (Section == QLatin1String(t[0]) && Key == QLatin1String(t[1]))
      return true;
  return false;
}

// The German file's lines: the defaults, then the texts only it holds.
QStringList GermanFileLines()
{
  // A local localizer, not the shared Localizer(), collects only the registered defaults plus the
  // table rows.
  TLocalizer l;
  RegisterGlobalDefaultTexts(l);
  // The German texts are decoded from UTF-8, where letters such as ä, ß and Ø take more than one
  // byte.
  for (const auto& t : LanguageOnlyTexts)
    l.StoreDefault(QLatin1String(t[0]), QLatin1String(t[1]), QString::fromUtf8(t[2]));
  return l.DefaultTexts().Lines();
}

TEST(LangResources, DISABLED_Generate)
{
  TLocalizer l;
  RegisterGlobalDefaultTexts(l);
  WriteBytes(SourceRoot + "/resources/lang/100.ini", Utf16LEWithMark(GermanFileLines()));
  WriteBytes(SourceRoot + "/resources/lang/101.ini", EnglishResourceFromSource());

  // QImage picks the format from the .png suffix. A failed save, such as into a missing directory,
  // fails the test.
  ASSERT_TRUE(DrawGlyphSheet().save(SourceRoot + "/resources/glyphs/FETTKURSIVUNT.png"));
}

// A text added to only one of the two English files would be lost at the
// next regeneration (or never reach the program).
TEST(LangResources, EnglishResourceIsItsSource)
{
  // Reads the source-tree copy, not the resource, and compares raw bytes. The mark, the CR LF line
  // ends and the single trailing blank line must therefore match, not just the parsed texts.
  QFile shipped(SourceRoot + "/resources/lang/101.ini");
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray expected = EnglishResourceFromSource();
  // An unreadable eng.ini gives an empty expectation; stopping here reports that instead of a byte
  // mismatch.
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_TRUE(shipped.readAll() == expected)
    << "add English texts to scripts/lang/eng.ini, then run scripts/lang/eng-to-101.py";
}

TEST(LangResources, GermanTextsAreTheDefaults)
{
  // The resource, once parsed, must give the same lines in the same order as GermanFileLines:
  // every default, then every language-only text.
  EXPECT_EQ(LoadIni(":/lang/100.ini").Lines(), GermanFileLines());
  QFile f(":/lang/100.ini");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Parsing hides the encoding, so the first 12 raw bytes are checked as well. They are the 2-byte
  // mark and "[Defa" as five 2-byte units, which also requires Default to be the first section.
  const QByteArray head = f.read(12);
  EXPECT_EQ(head, QByteArray("\xFF\xFE[\0D\0e\0f\0a\0", 12)); // mark, "[Defa"
}

// The placeholders of a pattern, in order ("%d", "%0:s", ...).
QStringList Placeholders(const QString& Pattern)
{
  // Matches a format specifier: "%", an optional argument index with colon, an optional "-", a
  // width, an optional ".precision" and one type letter. Example: "%d of %0:s, %-8.2f" gives "%d",
  // "%0:s" and "%-8.2f". Being static, the pattern is compiled once.
  static const QRegularExpression re(QStringLiteral("%(\\d+:)?-?\\d*(\\.\\d+)?[dusxefgnmp]"));
  QStringList out;
  // Matches are kept in text order, so a translation that reorders, drops or adds a placeholder
  // compares unequal.
  for (auto it = re.globalMatch(Pattern); it.hasNext();)
    out.append(it.next().captured());
  return out;
}

// Checks both directions. Every default needs a non-empty English text with the same placeholders,
// and every English key must be something the program knows.
TEST(LangResources, EnglishHasEveryDefaultWithTheSamePlaceholders)
{
  TLocalizer l;
  RegisterGlobalDefaultTexts(l);
  const TMyMemIniFile english = LoadIni(":/lang/101.ini");
  QStringList sections, keys;
  l.DefaultTexts().ReadSections(sections);
  // Pins the default sections and the order ReadSections returns them in.
  EXPECT_EQ(sections, (QStringList{"Default", "Localizer", "Template", "TemplateQUIRA", "TemplateKelmaro"}));
  int checked = 0;
  for (const QString& section : sections) {
    l.DefaultTexts().ReadSection(section, keys);
    for (const QString& key : keys) {
      const QString german = l.DefaultTexts().ReadString(section, key, "");
      // "\x01" is a sentinel default, so a missing key is told apart from one present with an
      // empty value. The next two checks report these two cases separately.
      const QString text = english.ReadString(section, key, "\x01");
      EXPECT_NE(text, "\x01") << section.toStdString() << "/" << key.toStdString();
      EXPECT_FALSE(text.isEmpty()) << key.toStdString();
      // The German default is the reference. For example, a default "%d of %d" with the English
      // text "%d from %s" fails here.
      EXPECT_EQ(Placeholders(text), Placeholders(german)) << key.toStdString();
      ++checked;
    }
  }
  // 451 code texts, 18 key names, 57 data texts, the language message.
  EXPECT_EQ(checked, 451 + 18 + 57 + 1);
  // Nothing English that the program does not know.
  english.ReadSections(sections);
  // The sections list is reused and now holds the English file's sections.
  for (const QString& section : sections) {
    english.ReadSection(section, keys);
    // A window's own section holds texts of its components ("mnuNeu.Caption");
    // the window's tests check that the components exist.
    // Texts a window registers itself while it is made (not a component's).
    static const QStringList FormOwnTexts = {QStringLiteral("TTextbausteinDlg/Textbausteine"),
                                             QStringLiteral("TDlgTrackEinlesen/msgNoBrowser"),
                                             QStringLiteral("TIndexPrint/Weiter"),
                                             QStringLiteral("TIndexPrint/OK"),
                                             QStringLiteral("TIndexPrint/Indexprint wurde erzeugt"),
                                             QStringLiteral("TIndexPrint/nFilesFound"),
                                             QStringLiteral("TVXLayoutOutline/msgLimit"),
                                             QStringLiteral("TDlgDirTree/msgLesen"),
                                             QStringLiteral("TDlgGrafikDruckAbbrechen/KeineBildzeile"),
                                             QStringLiteral("TDlgVorlagenVerwalten/RenameCaption"),
                                             QStringLiteral("TDlgVorlagenVerwalten/RenamePrompt"),
                                             QStringLiteral("TDlgVorlagenVerwalten/DeleteAsk1"),
                                             QStringLiteral("TDlgVorlagenVerwalten/DeleteAsk2"),
                                             QStringLiteral("TQUIRACDDesignWizzard/Weiter"),
                                             QStringLiteral("TQUIRACDDesignWizzard/OK"),
                                             QStringLiteral("TDlgSelEtikett/ID_Grusskarten"),
                                             QStringLiteral("TDlgSelEtikett/ID_Geschaeftskarten")};
    // Accepts keys naming a component property: an identifier, a dot, then Caption, Hint, Text or
    // Title, or Items, Tabs or Lines with an index. Examples are "mnuNeu.Caption" and
    // "cboX.Items3".
    static const QRegularExpression componentText(
      QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.(Caption|Hint|Text|Title|(Items|Tabs|Lines)\\d+)$"));
    const bool known = l.DefaultTexts().SectionExists(section);
    // The order of the branches matters. A language-only text passes in a known section even
    // though it has no default. Any other key of a known section must be a default. Keys of
    // unknown sections must look like component texts or appear in FormOwnTexts as "Section/Key".
    for (const QString& key : keys)
      if (IsLanguageOnly(section, key))
        EXPECT_FALSE(english.ReadString(section, key, "").isEmpty()) << key.toStdString();
      else if (known)
        EXPECT_NE(l.DefaultTexts().ReadString(section, key, "\x01"), "\x01") << key.toStdString();
      else
        EXPECT_TRUE(componentText.match(key).hasMatch() || FormOwnTexts.contains(section + '/' + key))
          << section.toStdString() << "/" << key.toStdString();
  }
}

// The label-stock texts without a built-in default are in both files.
TEST(LangResources, LanguageOnlyTextsAreInBothFiles)
{
  // Both files are parsed the same way. German must equal the table exactly, while English only
  // has to be non-empty because its wording is not in the table.
  const TMyMemIniFile german = LoadIni(":/lang/100.ini");
  const TMyMemIniFile english = LoadIni(":/lang/101.ini");
  for (const auto& t : LanguageOnlyTexts) {
    EXPECT_EQ(german.ReadString(t[0], t[1], ""), QString::fromUtf8(t[2])) << t[1];
    EXPECT_FALSE(english.ReadString(t[0], t[1], "").isEmpty()) << t[1];
  }
}

// Counts raw table rows before any merging. There are 452 rows in Default but 451 distinct keys,
// so exactly one Default key occurs twice; 57 rows belong to other sections.
TEST(LangResources, DefaultTableCounts)
{
  QSet<QString> defaults;
  int defaultRows = 0, sectionRows = 0;
  for (int i = 0; i < GlobalDefaultTextCount; ++i) {
    const TDefaultTextRow& r = GlobalDefaultTexts[i];
    if (QLatin1String(r.Section) == QLatin1String("Default")) {
      ++defaultRows;
      defaults.insert(QString::fromUtf8(r.Key));
    } else {
      ++sectionRows;
    }
  }
  EXPECT_EQ(defaultRows, 452);
  EXPECT_EQ(defaults.size(), 451);
  EXPECT_EQ(sectionRows, 57);
  EXPECT_EQ(GlobalDumpExclusionCount, 110);
}

// Texts that carry a count read right when it is 1, in German and in
// English: no "1 records".
TEST(LangResources, CountedTextsReadRightForOne)
{
  // Key names the text, Language is the index given to SetLanguage, and Text is the expected
  // result for the arguments "k.csv" and 1.
  struct CountCase
  {
    const char* Key;
    int Language;
    const char* Text;
  };
  const CountCase Cases[] = {
    {"IDS_DQ_UNVOLLSTAENDIG", 0,
     "Die Datei k.csv ist beschädigt oder unvollständig. Gelesene Datensätze: 1."},
    {"IDS_DQ_UNVOLLSTAENDIG", 1, "The file k.csv is damaged or incomplete. Records read: 1."},
    {"IDS_ETIKETTPRINTER15", 0,
     "Der Datenbankserver k.csv antwortet nicht. Gedruckt werden die Datensätze, die beim Öffnen der "
     "Datenquelle gelesen wurden (1); spätere Änderungen fehlen. Trotzdem drucken?"},
    {"IDS_ETIKETTPRINTER15", 1,
     "The database server k.csv does not answer. The records read when the data source was opened (1) would "
     "be printed; later changes are missing. Print anyway?"},
  };
  // Localizer() is shared across tests, so the language is saved and set back after the loop.
  // EXPECT failures do not leave the loop, so the restore always runs.
  const int Before = Localizer().LanguageIndex();
  for (const CountCase& K : Cases) {
    Localizer().SetLanguage(K.Language);
    // The file name comes first and the count second, matching where the expected texts show them.
    EXPECT_EQ(FormatLangText(QString::fromLatin1(K.Key), {QStringLiteral("k.csv"), 1}),
              QString::fromUtf8(K.Text))
      << K.Key << " " << K.Language;
  }
  Localizer().SetLanguage(Before);
}

TEST(LangResources, OnlyShippedLanguagesAreOffered)
{
  TLocalizer l;
  // Italian and Czech have no texts (no edition offers them).
  for (int i = 0; i < LanguageCount; ++i)
    EXPECT_EQ(l.IsLanguageAvailable(i), i != 3 && i != 8) << i;
}

// The bold, italic and underline buttons show the initials of the words the
// language's own hints use for them (Russian marks underline with the Ч its
// word processors show).
TEST(LangResources, GlyphLettersAreTheInitialsOfTheStyleNames)
{
  // German, index 0, is skipped, as is any language whose resource file is missing. The file name
  // is 100 plus the index, so index 15 gives 115.ini.
  for (int i = 1; i < LanguageCount; ++i) {
    QFile f(QStringLiteral(":/lang/%1.ini").arg(100 + i));
    if (!f.open(QIODevice::ReadOnly))
      continue;
    TMyMemIniFile texts;
    texts.LoadFromStream(f);
    QString initials;
    // The "?" default turns a missing hint into a '?' initial instead of a shorter string.
    for (const char* key : {"cmdFett.Hint", "cmdKursiv.Hint", "cmdUnderline.Hint"})
      initials +=
        texts.ReadString(QStringLiteral("TMaster"), QLatin1String(key), QStringLiteral("?")).left(1);
    // Greek capitals drop the accent the word carries.
    initials = initials.normalized(QString::NormalizationForm_D).remove(QChar(0x0301)).toUpper();
    // Row 15 (ЖКЧ in the table) takes its third letter from here, not from the underline hint.
    if (i == 15)
      initials[2] = QChar(0x0427);
    EXPECT_EQ(initials, QString::fromUtf8(GlyphLetters[i])) << LangData[i].Code;
  }
}

TEST(LangResources, GlyphSheetHasAGlyphPerLanguageAndStyle)
{
  // Converted to ARGB32, the format DrawGlyphSheet draws in.
  const QImage sheet = QImage(":/glyphs/FETTKURSIVUNT.png").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(sheet.width(), 48);
  // Only the first 16 rows per language are checked, so a taller sheet still passes.
  ASSERT_GE(sheet.height(), 16 * LanguageCount);
  for (int row = 0; row < LanguageCount; ++row) {
    // Ink is the number of pixels more than half opaque (alpha above 128). Bold must exceed 15 and
    // italic 8; the underline cell's count is not used, since the bar is tested below.
    int ink[3] = {0, 0, 0};
    for (int col = 0; col < 3; ++col)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          ink[col] += qAlpha(sheet.pixel(col * 16 + x, row * 16 + y)) > 128;
    EXPECT_GT(ink[0], 15) << row;
    EXPECT_GT(ink[1], 8) << row;
    // The underline: a solid run along the bottom of the third glyph.
    int run = 0;
    // Reads row 14 of the third cell, x from 32 to 47, with the stricter alpha above 200.
    // DrawGlyphSheet's bar covers x 35 to 44, exactly the 10 pixels required.
    for (int x = 0; x < 16; ++x)
      run += qAlpha(sheet.pixel(32 + x, row * 16 + 14)) > 200;
    EXPECT_GE(run, 10) << row;
  }
  // What a row looks like, for whoever changes the artwork.
  sheet.scaled(sheet.size() * 4).save(QUIRA_TEST_OUT "/glyph_sheet.png");
}

} // namespace
} // namespace core_langresources_test_cases
