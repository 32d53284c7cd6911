#include "DataSourceSupport.h"
#include "common/FakeServices.h"
#include "common/PeakMemory.h"

#include "core/CodePage.h"
#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "printing/ColumnFormats.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"
#include "printing/IsolatedRead.h"

#include <QDate>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <charconv>
#include <clocale>
#include <string>

#include <functional>

namespace printing_file_sources_test_cases {

using namespace datasource;

namespace {

class FileSources : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
  }
  void TearDown() override { QLocale::setDefault(Saved); }
  QString Path(const QString& Name) const { return Dir.filePath(Name); }

  // Reads one table through the connection, as the catcher does.
  TDataSet Open(int Kind, const QString& File, const QString& Table = QString())
  {
    auto C = OpenSourceConnection(Kind, File, QString(), nullptr);
    TDataSet D;
    C->Run(TQuerySpec{Table.isEmpty() ? C->Tables().value(0) : Table, QString(), 0}, D, nullptr);
    return D;
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QLocale Saved;
};

// The table every file kind brings along: umlauts, decimals, dates, an
// empty value.
void ExpectCustomers(const TDataSet& D, TFieldType DateType = TFieldType::Date,
                     TFieldType AmountType = TFieldType::Float)
{
  ASSERT_EQ(D.FieldCount(), 5);
  const char* const Names[] = {"Name", "Ort", "Betrag", "Datum", "Anzahl"};
  const TFieldType Types[] = {TFieldType::String, TFieldType::String, AmountType, DateType,
                              TFieldType::Integer};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(D.Fields[i].Name.toLower(), QString::fromLatin1(Names[i]).toLower()) << i;
    EXPECT_EQ(int(D.Fields[i].DataType), int(Types[i])) << D.Fields[i].Name.toStdString();
  }
  ASSERT_EQ(D.RecordCount(), 2);
  EXPECT_EQ(D.Cell(0, 0).toString(), QStringLiteral("Müller"));
  EXPECT_EQ(D.Cell(0, 1).toString(), QStringLiteral("Köln"));
  EXPECT_DOUBLE_EQ(D.Cell(0, 2).toDouble(), 12.5);
  EXPECT_EQ(D.Cell(0, 3).toDate(), QDate(2004, 12, 24));
  EXPECT_EQ(D.Cell(0, 4).toLongLong(), 3);
  EXPECT_EQ(D.Cell(1, 0).toString(), QStringLiteral("Weiß"));
  EXPECT_FALSE(D.Cell(1, 1).isValid()) << "an empty value is null";
  EXPECT_DOUBLE_EQ(D.Cell(1, 2).toDouble(), 3.25);
  EXPECT_FALSE(D.Cell(1, 3).isValid());
  EXPECT_EQ(D.Cell(1, 4).toLongLong(), 7);
}

// --- Text files ----------------------------------------------------------------

TEST_F(FileSources, TextFileWithItsSchemaSection)
{
  // Windows-1252 is the system's code page of a German system.
  const EnvScope All("LC_ALL", QString()), Type("LC_CTYPE", QString()), Lang("LANG", "de_DE.UTF-8");
  WriteFile(Path(QStringLiteral("kunden.txt")),
            UnicodeToAnsi(QStringLiteral("Name;Ort;Betrag;Datum;Anzahl\r\n"
                                         "Müller;Köln;12,5;24.12.2004;3\r\n"
                                         "Weiß;;3,25;;7\r\n"),
                          1252));
  WriteFile(Path(QStringLiteral("schema.ini")),
            "[andere.csv]\r\nFormat=TabDelimited\r\n\r\n"
            "[kunden.txt]\r\nColNameHeader=true\r\nCharacterSet=ANSI\r\n"
            "DecimalSymbol=,\r\nFormat=Delimited(;)\r\nTextdelimiter=\r\n");
  ExpectCustomers(Open(dskText, Path(QStringLiteral("kunden.txt"))));
}

// A query that takes every record in the file's order shares the records the
// connection read (a long list is held once); a sorted one has records of its
// own; a change of one set leaves the others as they were.
TEST_F(FileSources, EveryRecordInFileOrderSharesTheRecordsRead)
{
  WriteFile(Path(QStringLiteral("orte.csv")), "Ort;PLZ\r\nUlm;89073\r\nBonn;53111\r\nAalen;73430\r\n");
  WriteFile(Path(QStringLiteral("schema.ini")),
            "[orte.csv]\r\nColNameHeader=true\r\nFormat=Delimited(;)\r\n");
  auto C = OpenSourceConnection(dskText, Path(QStringLiteral("orte.csv")), QString(), nullptr);
  const QString Table = C->Tables().value(0);
  TDataSet A, B, Sorted;
  C->Run(TQuerySpec{Table, QString(), 0}, A, nullptr);
  C->Run(TQuerySpec{Table, QString(), 0}, B, nullptr);
  C->Run(TQuerySpec{Table, QString(), 1}, Sorted, nullptr);
  ASSERT_EQ(A.RecordCount(), 3);
  EXPECT_TRUE(A.SharesRecordsWith(B));
  EXPECT_EQ(Sorted.Cell(0, 0).toString(), QStringLiteral("Aalen"));
  EXPECT_FALSE(Sorted.SharesRecordsWith(A));
  std::vector<QVariant> Row{QStringLiteral("Kiel"), 24103};
  A.AppendRow(Row);
  EXPECT_EQ(A.RecordCount(), 4);
  EXPECT_EQ(A.Cell(3, 0).toString(), QStringLiteral("Kiel"));
  EXPECT_EQ(B.RecordCount(), 3);
  EXPECT_FALSE(B.Cell(3, 0).isValid());
  EXPECT_EQ(B.Cell(1, 0).toString(), QStringLiteral("Bonn"));
  EXPECT_EQ(B.Cell(1, 1).toLongLong(), 53111);
  TDataSet Again;
  C->Run(TQuerySpec{Table, QString(), 0}, Again, nullptr);
  EXPECT_EQ(Again.RecordCount(), 3);
}

TEST_F(FileSources, Utf8TextFileReadsRight)
{
  const QByteArray Utf8 =
    QStringLiteral("Name,Ort\r\nÇelik,Straße\r\n\"Łódź, Polen\",\"sagt \"\"Hallo\"\"\"\r\n").toUtf8();
  WriteFile(Path(QStringLiteral("u.csv")), Utf8);
  WriteFile(Path(QStringLiteral("schema.ini")), "[u.csv]\r\nCharacterSet=65001\r\n");
  const TDataSet D = Open(dskText, Path(QStringLiteral("u.csv")));
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Çelik", "Łódź, Polen"}));
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Straße", "sagt \"Hallo\""}));
  // A byte-order mark means UTF-8 whatever the section says.
  WriteFile(Path(QStringLiteral("schema.ini")), "[u.csv]\r\nCharacterSet=ANSI\r\n");
  WriteFile(Path(QStringLiteral("u.csv")), "\xEF\xBB\xBF" + Utf8);
  EXPECT_EQ(ColumnTexts(Open(dskText, Path(QStringLiteral("u.csv"))), 0),
            QStringList({"Çelik", "Łódź, Polen"}));
}

// Text in UTF-16, with its byte-order mark or without.
QByteArray Utf16(const QString& Text, bool LittleEndian, bool Mark)
{
  QByteArray Out;
  if (Mark)
    Out += LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const QChar C : Text) {
    const char Low = char(C.unicode() & 0xFF), High = char(C.unicode() >> 8);
    Out += LittleEndian ? Low : High;
    Out += LittleEndian ? High : Low;
  }
  return Out;
}

struct ExportCase
{
  const char* What;
  QByteArray Bytes;
  const char* Section; // the file's settings; nullptr: no "schema.ini"
  int Records;
  QString Names;              // the field names, joined by '|'
  QString Last;               // the last record as the grid shows it
  const char* Note = nullptr; // what the user is told when the table opens
  int NoteCount = 0;
};

// Text files as other programs export them, byte for byte: Excel's
// "Unicode text" (UTF-16 with its mark, tab-separated), UTF-16 of either
// order named by the settings, a first line "sep=;", UTF-8 whose first
// letter beyond ASCII comes after the first piece read and no settings
// naming it, UTF-8 beside bytes that are no UTF-8; on a German system
// whose character set is UTF-8.
TEST_F(FileSources, ExportsOfOtherProgramsReadAsWritten)
{
  const EnvScope All("LC_ALL", QString()), Type("LC_CTYPE", QString()), Lang("LANG", "de_DE.UTF-8");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // U+010A and U+010D hold a line feed and a carriage return byte, U+012C
  // a comma, U+0122 a quote.
  const QString Unicode = QStringLiteral("Name\tOrt\tNr\r\nKovačević\tČačak\t1\r\nĠużeppi\tĊirkewwa\t2\r\n");
  const QString Utf16Names = QStringLiteral("Name|Ort|Nr");
  const QString Utf16Last = QStringLiteral("Ġużeppi|Ċirkewwa|2");
  // Past the first piece the reader decodes.
  QByteArray Late = "Name,Ort\n";
  while (Late.size() < 300 * 1024)
    Late += "Abel,Ulm\n";
  const int LateRecords = int(Late.count('\n'));
  Late += QStringLiteral("Jürgen Müller,Köln\n").toUtf8();
  const ExportCase Cases[] = {
    {"UTF-16 LE with its mark", Utf16(Unicode, true, true), "Format=TabDelimited", 2, Utf16Names, Utf16Last},
    {"UTF-16 BE with its mark", Utf16(Unicode, false, true), "Format=TabDelimited", 2, Utf16Names, Utf16Last},
    {"UTF-16 named Unicode", Utf16(Unicode, true, false), "Format=TabDelimited\r\nCharacterSet=Unicode", 2,
     Utf16Names, Utf16Last},
    {"UTF-16 named 1200", Utf16(Unicode, true, false), "Format=TabDelimited\r\nCharacterSet=1200", 2,
     Utf16Names, Utf16Last},
    {"UTF-16 named 1201", Utf16(Unicode, false, false), "Format=TabDelimited\r\nCharacterSet=1201", 2,
     Utf16Names, Utf16Last},
    {"UTF-16 cut in a character", Utf16(QStringLiteral("Name\r\nAnna"), true, true) + 'x', "", 1, "Name",
     QStringLiteral("Anna\uFFFD"), "IDS_DQ_KEINUTF16", 1},
    {"sep= over the default", "sep=;\r\nName;Ort\r\nM\xFCller;K\xF6ln\r\n", nullptr, 1, "Name|Ort",
     QStringLiteral("Müller|Köln")},
    {"sep= after a mark", "\xEF\xBB\xBFsep=;\r\nName;Ort\r\nM\xC3\xBCller;K\xC3\xB6ln\r\n", nullptr, 1,
     "Name|Ort", QStringLiteral("Müller|Köln")},
    {"sep= without a header row", "sep=;\nName;Ort\nAnna;Ulm\n", "ColNameHeader=false", 2, "F1|F2",
     "Anna|Ulm"},
    {"sep= over the settings", "sep=|\nA|B\n1|2\n", "Format=Delimited(;)", 1, "A|B", "1|2"},
    {"sep= in UTF-16", Utf16(QStringLiteral("sep=\t\r\nA\tB\r\n1\t2\r\n"), true, true), nullptr, 1, "A|B",
     "1|2"},
    {"a late UTF-8 letter, no settings", Late, nullptr, LateRecords, "Name|Ort",
     QStringLiteral("Jürgen Müller|Köln")},
    {"a late UTF-8 letter, ANSI", Late, "CharacterSet=ANSI", LateRecords, "Name|Ort",
     QStringLiteral("Jürgen Müller|Köln")},
    {"UTF-8 beside Windows-1252", "Ort\nK\xC3\xB6ln\nM\xFCnchen\n\xE2\x82\xAC 5\n", nullptr, 3, "Ort",
     QStringLiteral("€ 5"), "IDS_DQ_KEINUTF8", 1},
    {"named UTF-8 beside Windows-1252", "Ort\nK\xF6ln\nM\xFCnchen\n", "CharacterSet=65001", 2, "Ort",
     QStringLiteral("München"), "IDS_DQ_KEINUTF8", 2},
    {"Windows-1252 whose first letter comes late", Late.left(LateRecords * 9) + "J\xFCrgen,K\xF6ln\n",
     nullptr, LateRecords, "Name|Ort", QStringLiteral("Jürgen|Köln")},
  };
  const QString File = Path(QStringLiteral("export.csv")), Schema = Path(QStringLiteral("schema.ini"));
  for (const ExportCase& K : Cases) {
    SCOPED_TRACE(K.What);
    WriteFile(File, K.Bytes);
    QFile::remove(Schema);
    if (K.Section)
      WriteFile(Schema, QByteArray("[export.csv]\r\n") + K.Section + "\r\n");
    QStringList Warnings;
    auto C =
      OpenSourceConnection(dskText, File, QString(), nullptr, [&](const QString& T) { Warnings << T; });
    TDataSet D;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, D, nullptr);
    QStringList Names, Last;
    for (int f = 0; f < D.FieldCount(); ++f) {
      Names << D.Fields[f].Name;
      Last << D.DisplayText(D.RecordCount() - 1, f);
    }
    EXPECT_EQ(D.RecordCount(), K.Records);
    EXPECT_EQ(Names.join(u'|'), K.Names);
    EXPECT_EQ(Last.join(u'|'), K.Last);
    EXPECT_EQ(Warnings, K.Note ? QStringList{FormatLangText(QLatin1String(K.Note),
                                                            {QDir::toNativeSeparators(File), K.NoteCount})}
                               : QStringList());
  }
}

// A window that asks for the table while the message about it is open
// (the data dialog, become active behind it) finds the table read: the
// file is not read, nor named, twice.
TEST_F(FileSources, ATableIsReadOnceWhileItsMessageIsOpen)
{
  const EnvScope All("LC_ALL", QString()), Type("LC_CTYPE", QString()), Lang("LANG", "de_DE.UTF-8");
  const QString File = Path(QStringLiteral("gemischt.csv"));
  WriteFile(File, "Ort\nK\xC3\xB6ln\nM\xFCnchen\n");
  QStringList Warnings;
  std::unique_ptr<TSourceConnection> C;
  TDataSet Behind;
  C = OpenSourceConnection(dskText, File, QString(), nullptr, [&](const QString& T) {
    Warnings << T;
    if (Warnings.size() == 1)
      C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, Behind, nullptr);
  });
  TDataSet D;
  C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, D, nullptr);
  EXPECT_EQ(Warnings.size(), 1);
  EXPECT_EQ(ColumnTexts(Behind, 0), QStringList({"Köln", "München"}));
}

// The notes on characters a text file's character set cannot hold read
// right for a single character too, in German and in English.
TEST_F(FileSources, CharacterSetNotesReadRightForOneCharacter)
{
  struct NoteCase
  {
    int Language;
    QByteArray Bytes;
    const char* Note; // %1: the file
  };
  const QByteArray OneForeign = "Ort\nK\xC3\xB6ln\nM\xFCnchen\n";
  const QByteArray OneBroken = Utf16(QStringLiteral("Name\r\nAnna"), true, true) + 'x';
  const NoteCase Cases[] = {
    {0, OneForeign,
     "Die Textdatei %1 ist nicht durchgehend in UTF-8 geschrieben. Zeichen, die kein UTF-8 sind: 1. Solche "
     "Zeichen wurden im Zeichensatz des Systems gelesen und erscheinen vielleicht falsch."},
    {1, OneForeign,
     "The text file %1 is not written in UTF-8 throughout. Characters that are not UTF-8: 1. Such characters "
     "were read in the system's character set and may show wrong."},
    {0, OneBroken,
     "Die Textdatei %1 ist nicht durchgehend in UTF-16 geschrieben. Zeichen, die nicht gelesen werden "
     "können: "
     "1. Solche Zeichen erscheinen als „\uFFFD“."},
    {1, OneBroken,
     "The text file %1 is not written in UTF-16 throughout. Characters that cannot be read: 1. Such "
     "characters show as “\uFFFD”."},
  };
  const auto German = qScopeGuard([] { Localizer().SetLanguage(0); });
  const QString File = Path(QStringLiteral("export.csv"));
  for (const NoteCase& K : Cases) {
    Localizer().SetLanguage(K.Language);
    WriteFile(File, K.Bytes);
    QStringList Warnings;
    auto C =
      OpenSourceConnection(dskText, File, QString(), nullptr, [&](const QString& T) { Warnings << T; });
    TDataSet D;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, D, nullptr);
    EXPECT_EQ(Warnings, QStringList{QString::fromUtf8(K.Note).arg(QDir::toNativeSeparators(File))});
  }
}

struct SchemaCase
{
  const char* Section; // lines of the file's section; nullptr: no section
  bool Header;
  char16_t Delimiter;
  char16_t Quote; // 0: none
  char16_t Decimal;
  int CodePage;
};

TEST_F(FileSources, SchemaSectionsAsOptions)
{
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const SchemaCase Cases[] = {
    // Code page 0 is the system's.
    {nullptr, true, u',', u'"', u',', 0},
    {"ColNameHeader=False", false, u',', u'"', u',', 0},
    {"ColNameHeader=true\r\nFormat=TabDelimited", true, u'\t', u'"', u',', 0},
    {"Format=CSVDelimited\r\nDecimalSymbol=.", true, u',', u'"', u'.', 0},
    {"Format=Delimited(;)\r\nTextdelimiter=", true, u';', 0, u',', 0},
    {"Format=Delimited()", true, u' ', u'"', u',', 0},
    {"format=delimited(|)\r\nTextDelimiter='", true, u'|', u'\'', u',', 0},
    {"TextDelimiter=none\r\nCharacterSet=OEM", true, u',', 0, u',', 850},
    {"CharacterSet=65001", true, u',', u'"', u',', 65001},
    {"CharacterSet=1250", true, u',', u'"', u',', 1250},
    {"CharacterSet=ansi", true, u',', u'"', u',', 0},
    {"CharacterSet=Klingonisch", true, u',', u'"', u',', 0},
    {"CharacterSet=Unicode", true, u',', u'"', u',', 1200},
    {"CharacterSet=1200", true, u',', u'"', u',', 1200},
    {"CharacterSet=utf-16", true, u',', u'"', u',', 1200},
    {"CharacterSet=1201", true, u',', u'"', u',', 1201},
    {"CharacterSet=UTF-16BE", true, u',', u'"', u',', 1201},
  };
  for (const SchemaCase& K : Cases) {
    SCOPED_TRACE(K.Section ? K.Section : "(none)");
    QByteArray ini = "[x.csv]\r\nColNameHeader=True\r\n\r\n";
    if (K.Section)
      ini = QByteArray("[x.csv]\r\n") + K.Section + "\r\n";
    WriteFile(Path(QStringLiteral("schema.ini")),
              K.Section ? ini : QByteArray("[y.csv]\r\nFormat=TabDelimited\r\n"));
    const TTextOptions O = TextOptionsForFile(Path(QStringLiteral("x.csv")));
    EXPECT_EQ(O.ColNameHeader, K.Header);
    EXPECT_EQ(O.Delimiter, QChar(K.Delimiter));
    EXPECT_EQ(O.TextDelimiter, QChar(K.Quote));
    EXPECT_EQ(O.DecimalSymbol, QChar(K.Decimal));
    EXPECT_EQ(O.CodePage, K.CodePage);
  }
}

struct InferCase
{
  QStringList Values;
  TFieldType Type;
};

// A column is a number or a date only when every value that is there
// converts; one that does not keeps the whole column text.
TEST_F(FileSources, ColumnTypesFromEveryValue)
{
  // Without regional settings: slash dates month first.
  QLocale::setDefault(QLocale::c());
  const InferCase Cases[] = {
    {{"1", "", "-20"}, TFieldType::Integer},
    {{"1", "2,5"}, TFieldType::Float},
    {{"1", "2.5"}, TFieldType::String},       // '.' is no decimal symbol here
    {{"01067", "10115"}, TFieldType::String}, // postal codes keep their zero
    {{"24.12.2004", "2005-01-31"}, TFieldType::Date},
    {{"24.12.2004", "1.1.2005 10:30"}, TFieldType::DateTime},
    {{"24.12.2004", "morgen"}, TFieldType::String},
    {{"31.02.2004"}, TFieldType::String}, // no such day
    {{"2004-12-24T10:30:00", "12/24/2004"}, TFieldType::DateTime},
    {{"24.12.04"}, TFieldType::String}, // two-digit years stay text
    {{"", ""}, TFieldType::String},
    {{"1e3", "-2,5E-1"}, TFieldType::Float},
  };
  for (const InferCase& K : Cases) {
    std::vector<QVariant> col;
    for (const QString& v : K.Values)
      col.push_back(v);
    EXPECT_EQ(int(InferColumn(col, u',')), int(K.Type)) << K.Values.join(u'|').toStdString();
  }
}

TEST_F(FileSources, QuotedFieldsSpanLinesAndBlankLinesCarryNoRecord)
{
  TTextOptions O;
  TDataSet D;
  ReadText("a,b\n\"x\ny\",2\n\n  \n\"\",3\nz\n", O, D);
  ASSERT_EQ(D.RecordCount(), 3);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"x\ny", "<null>", "z"}));
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"2", "3", "<null>"}));
  // No header: F1, F2; a duplicate or empty name gets a free one.
  O.ColNameHeader = false;
  ReadText("1,2\n", O, D);
  EXPECT_EQ(D.Fields[0].Name, QStringLiteral("F1"));
  O.ColNameHeader = true;
  ReadText("a,a,,x\n1,2,3,4\n", O, D);
  EXPECT_EQ(D.Fields[1].Name, QStringLiteral("a1"));
  EXPECT_EQ(D.Fields[2].Name, QStringLiteral("F3"));
  // Neither takes a name the file gives another column: "F2" and "a1"
  // stay with their own, as a design's fields name them.
  ReadText("a,,F2,a,a1\n1,2,3,4,5\n", O, D);
  QStringList Names;
  for (const TDataField& F : D.Fields)
    Names << F.Name;
  EXPECT_EQ(Names, QStringList({"a", "F21", "F2", "a2", "a1"}));
}

struct SystemCodePageCase
{
  const char* Lang;
  int CodePage;
  const char* Text; // a header and one record
};

// A file without a section, or one whose section says "ANSI", is read in
// the system's code page (the first of LC_ALL, LC_CTYPE and LANG that is
// set), the one documents are saved in; UTF-8 is still UTF-8.
TEST_F(FileSources, AnsiTextIsReadInTheSystemsCodePage)
{
  const SystemCodePageCase Cases[] = {
    {"ru_RU.UTF-8", 1251, "Фамилия,Город\r\nИванов,Москва\r\n"},
    {"pl_PL.UTF-8", 1250, "Nazwisko,Miasto\r\nŻółć,Łódź\r\n"},
    {"el_GR.UTF-8", 1253, "Επώνυμο,Πόλη\r\nΠαπαδόπουλος,Αθήνα\r\n"},
    {"de_DE.UTF-8", 1252, "Name,Ort\r\nMüller,Köln\r\n"},
    {"C", 1252, "Name,Ort\r\nMüller,Köln\r\n"},
  };
  const EnvScope All("LC_ALL", QString()), Type("LC_CTYPE", QString());
  const QString File = Path(QStringLiteral("a.csv")), Schema = Path(QStringLiteral("schema.ini"));
  const auto Read = [&] {
    const TDataSet D = Open(dskText, File);
    return QStringList{D.Fields.value(0).Name + u',' + D.Fields.value(1).Name,
                       ColumnTexts(D, 0).value(0) + u',' + ColumnTexts(D, 1).value(0)};
  };
  for (const SystemCodePageCase& K : Cases) {
    SCOPED_TRACE(K.Lang);
    const EnvScope Lang("LANG", QString::fromLatin1(K.Lang));
    const QString Text = QString::fromUtf8(K.Text);
    const QStringList Lines = Text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    WriteFile(File, UnicodeToAnsi(Text, K.CodePage));
    QFile::remove(Schema);
    EXPECT_EQ(Read(), Lines) << "without schema.ini";
    WriteFile(Schema, "[a.csv]\r\nCharacterSet=ANSI\r\n");
    EXPECT_EQ(Read(), Lines) << "ANSI";
    // The same text as UTF-8: named so in the section, or with a byte-order
    // mark.
    WriteFile(File, Text.toUtf8());
    WriteFile(Schema, "[a.csv]\r\nCharacterSet=65001\r\n");
    EXPECT_EQ(Read(), Lines) << "65001";
    WriteFile(File, "\xEF\xBB\xBF" + Text.toUtf8());
    QFile::remove(Schema);
    EXPECT_EQ(Read(), Lines) << "byte-order mark";
  }
}

// A value longer than a field may hold (16 MB), as a file without any line
// end has one, is refused with the line it starts on, after that value
// and no further: the rest of the file is not read.
TEST_F(FileSources, AValueLongerThanAFieldMayHoldIsNamedWithItsLine)
{
  const QByteArray Long((16 << 20) + 1, 'x');
  const struct
  {
    const char* What;
    QByteArray Text;
    bool Header;
    int Line;
  } Cases[] = {
    {"no line end, no header", Long, false, 1},
    {"no line end, the header", Long, true, 1},
    {"after the header and a record", "Name,Ort\r\nAbel,Ulm\r\nZorn," + Long + "\r\n", true, 3},
    // A quote whose value grows past the longest is taken for a stray one:
    // its lines are read without it, up to the long one.
    {"quoted over lines ended by CR", "Notiz\r1\r\"a\rb\r" + Long + "\"\r2\r", true, 5},
    {"after a separator line", "sep=;\n" + Long, false, 2},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.What);
    TTextOptions O;
    O.ColNameHeader = K.Header;
    TDataSet D;
    try {
      ReadText(K.Text, O, D);
      ADD_FAILURE() << "read";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), FormatLangText(QStringLiteral("IDS_DQ_ZEILEZULANG"), {K.Line, 16}));
    }
  }
  // One character less is a value.
  TTextOptions O;
  O.ColNameHeader = false;
  TDataSet D;
  ReadText(Long.left(16 << 20), O, D);
  ASSERT_EQ(D.RecordCount(), 1);
  EXPECT_EQ(D.Cell(0, 0).toString().size(), 16 << 20);
}

TEST_F(FileSources, TooManyColumnsAreRefused)
{
  TDataSet D;
  EXPECT_THROW(ReadText(QByteArray(300, ','), TTextOptions(), D), Exception);
}

// --- dBase ------------------------------------------------------------------------

TEST_F(FileSources, DBaseFileWrittenByAnotherProgram)
{
  const QString Script = QStringLiteral(R"(
import dbf, datetime, sys
t = dbf.Table(sys.argv[1], 'name C(20); ort C(20); betrag N(8,2); datum D; anzahl N(5,0); aktiv L; notiz M',
              dbf_type='db3', codepage='cp850')
t.open(dbf.READ_WRITE)
t.append(('Müller', 'Köln', 12.5, datetime.date(2004, 12, 24), 3, True, 'lange Notiz über Öl'))
t.append(('Gelöscht', 'x', 1, None, 1, False, ''))
t.append(('Weiß', '', 3.25, None, 7, False, ''))
dbf.delete(t[1])
t.close()
)");
  QString Out;
  ASSERT_TRUE(RunPython(Script, {Path(QStringLiteral("kunden.dbf"))}, &Out)) << Out.toStdString();
  const TDataSet D = Open(dskDBase3, Path(QStringLiteral("kunden.dbf")));
  ASSERT_EQ(D.FieldCount(), 7);
  TDataSet Five;
  Five.Fields = D.Fields.mid(0, 5);
  for (int r = 0; r < D.RecordCount(); ++r) {
    std::vector<QVariant> row;
    for (int c = 0; c < 5; ++c)
      row.push_back(D.Cell(r, c));
    Five.AppendRow(row);
  }
  // The amounts are exact decimals of the column's two decimals.
  ExpectCustomers(Five, TFieldType::Date, TFieldType::Bcd);
  EXPECT_EQ(D.Cell(0, 2).value<TExactNumber>().CText(), QStringLiteral("12.50"));
  EXPECT_EQ(D.Fields[5].DataType, TFieldType::Boolean);
  EXPECT_EQ(D.Cell(0, 5), QVariant(true));
  EXPECT_EQ(D.Fields[6].DataType, TFieldType::Memo);
  EXPECT_EQ(D.Cell(0, 6).toString(), QStringLiteral("lange Notiz über Öl"));
}

// FoxPro tables keep their memos in an .fpt file of their own layout:
// tables written by another program, FoxPro 2 and Visual FoxPro, each with
// a memo, an empty one and one longer than a block.
TEST_F(FileSources, FoxProMemosWrittenByAnotherProgram)
{
  const QString Script = QStringLiteral(R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'name C(10); notiz M', dbf_type=sys.argv[2], codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append(('Ida', 'Grüße an Ida'))
t.append(('Otto', ''))
t.append(('Eva', 'Zeile ' * 99 + 'Ende'))
t.close()
)");
  for (const char* Kind : {"fp", "vfp"}) {
    SCOPED_TRACE(Kind);
    const QString File = Path(QStringLiteral("fox_%1.dbf").arg(QLatin1String(Kind)));
    QString Out;
    ASSERT_TRUE(RunPython(Script, {File, QLatin1String(Kind)}, &Out)) << Out.toStdString();
    ASSERT_TRUE(QFileInfo::exists(Path(QStringLiteral("fox_%1.fpt").arg(QLatin1String(Kind)))));
    const TDataSet D = Open(dskDBase5, File);
    ASSERT_EQ(D.FieldCount(), 2);
    EXPECT_EQ(D.Fields[1].DataType, TFieldType::Memo);
    EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Ida", "Otto", "Eva"}));
    EXPECT_EQ(ColumnTexts(D, 1),
              QStringList(
                {"Grüße an Ida", "<null>", QStringLiteral("Zeile ").repeated(99) + QStringLiteral("Ende")}));
  }
}

// A dBase IV file with a memo and a deleted record, byte by byte.
QByteArray DBase4File(QByteArray& Memo)
{
  HandBytes H;
  H.Byte(0x8B).Byte(104).Byte(12).Byte(24); // memo flag, date
  H.Int(3);                                 // records
  H.B.append(char(97)).append(char(0));     // header: 32 + 2 * 32 + 1
  H.B.append(char(1 + 10 + 10)).append(char(0));
  H.B.append(QByteArray(17, '\0'));
  H.Byte(0x57).Byte(0).Byte(0); // language driver: ANSI
  auto field = [&](const char* Name, char Type, int Len) {
    QByteArray n(Name);
    n.resize(11, '\0');
    H.Raw(n).Byte(uint8_t(Type)).Int(0).Byte(uint8_t(Len)).Byte(0);
    H.B.append(QByteArray(14, '\0'));
  };
  field("NAME", 'C', 10);
  field("NOTIZ", 'M', 10);
  H.Byte(0x0D);
  H.Raw(" M\xFCller    0000000001");
  H.Raw("*Weg       0000000002");
  H.Raw(" Leer                ");
  H.Byte(0x1A);
  // .dbt: next free block, block size 64 at offset 20; each memo FF FF 08 00,
  // its length with these 8 bytes, the text.
  HandBytes M;
  M.Int(4).Raw(QByteArray(16, '\0'));
  M.B.append(char(64)).append(char(0));
  M.B.resize(64, '\0');
  M.Raw(QByteArray("\xFF\xFF\x08\x00", 4))
    .Int(8 + 12)
    .Raw("Gr\xFC\xDF"
         "e an Ida");
  M.B.resize(128, '\0');
  M.Raw(QByteArray("\xFF\xFF\x08\x00", 4)).Int(8 + 3).Raw("weg");
  Memo = M.B;
  return H.B;
}

TEST_F(FileSources, DBase4MemosAndDeletedRecordsByHand)
{
  QByteArray Memo;
  const QByteArray Dbf = DBase4File(Memo);
  TDataSet D;
  ReadDbf(Dbf, Memo, D);
  ASSERT_EQ(D.RecordCount(), 2);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Müller", "Leer"}));
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Grüße an Ida", "<null>"}));
  // Through the file: the memo file is found beside it in any case.
  WriteFile(Path(QStringLiteral("adr.dbf")), Dbf);
  WriteFile(Path(QStringLiteral("ADR.DBT")), Memo);
  EXPECT_EQ(ColumnTexts(Open(dskDBase4, Path(QStringLiteral("adr.dbf"))), 1),
            QStringList({"Grüße an Ida", "<null>"}));
}

TEST_F(FileSources, DamagedDBaseFilesRaise)
{
  QByteArray Memo;
  const QByteArray Good = DBase4File(Memo);
  struct Bad
  {
    const char* Name;
    QByteArray Bytes;
  };
  QByteArray BigHeader = Good;
  BigHeader[8] = char(0xFF);
  BigHeader[9] = char(0x7F);
  QByteArray LongField = Good;
  LongField[32 + 16] = char(200); // beyond the record size
  QByteArray ZeroRecord = Good;
  ZeroRecord[10] = 0;
  ZeroRecord[11] = 0;
  const Bad Cases[] = {{"short", Good.left(20)},
                       {"header beyond the file", BigHeader},
                       {"field beyond the record", LongField},
                       {"record size 0", ZeroRecord}};
  for (const Bad& K : Cases) {
    TDataSet D;
    EXPECT_THROW(ReadDbf(K.Bytes, Memo, D), Exception) << K.Name;
  }
  // A record count beyond the bytes reads what is there.
  QByteArray Many = Good;
  Many[4] = char(0xFF);
  Many[5] = char(0xFF);
  Many[6] = char(0xFF);
  TDataSet D;
  ReadDbf(Many, QByteArray(), D);
  EXPECT_EQ(D.RecordCount(), 2);
  // A memo pointer beyond the memo file gives no text.
  ReadDbf(Good, Memo.left(100), D);
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Grüße an Ida", "<null>"}));
  ReadDbf(Good, Memo.left(60), D);
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"<null>", "<null>"}));
}

// A dBase III file of Records records of the given fields (name, type,
// length) whose every record is Record.
QByteArray DBase3File(const std::vector<std::pair<char, int>>& Fields, int RecordSize, int Records,
                      const std::function<QByteArray(int)>& Record)
{
  HandBytes H;
  H.Byte(0x83).Byte(124).Byte(1).Byte(1).Int(Records);
  const int Header = 32 + 32 * int(Fields.size()) + 1;
  H.Byte(uint8_t(Header & 0xFF)).Byte(uint8_t(Header >> 8));
  H.Byte(uint8_t(RecordSize & 0xFF)).Byte(uint8_t(RecordSize >> 8));
  H.B.resize(32, '\0');
  int n = 0;
  for (const auto& [Type, Length] : Fields) {
    QByteArray Name = "F" + QByteArray::number(n++);
    Name.resize(11, '\0');
    H.Raw(Name).Byte(uint8_t(Type)).Int(0).Byte(uint8_t(Length)).Byte(0);
    H.B.append(QByteArray(14, '\0'));
  }
  H.Byte(0x0D);
  for (int r = 0; r < Records; ++r)
    H.Raw(Record(r));
  return H.B;
}

// Readers of outside input allocate after what their input holds, not
// after the counts and sizes it claims: each lying input is refused, or
// read, with a small peak (measured in a child process). The same kinds of
// input, honest, still read.
TEST_F(FileSources, LyingInputsTakeLittleMemory)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A dBase III memo file of one memo without its end mark: 40 KB of text.
  QByteArray Memo(512, '\0');
  Memo[0] = 2;
  Memo += QByteArray(40 * 1024, 'A');
  auto Block = [](int B) { return " " + QByteArray::number(B).rightJustified(10, ' '); };
  const QByteArray SameBlock = DBase3File({{'M', 10}}, 11, 5000, [&](int) { return Block(1); });
  const QByteArray OverlappingBlocks = DBase3File({{'M', 10}}, 11, 80, [&](int r) { return Block(1 + r); });
  // 255 fields of no bytes in records of one.
  const QByteArray EmptyFields =
    DBase3File(std::vector<std::pair<char, int>>(255, {'C', 0}), 1, 20000, [](int) { return " "; });
  // A header of 255 columns, then lines of one letter; the same lines
  // before one of 255 fields.
  QByteArray WideHeader;
  for (int c = 0; c < 255; ++c)
    WideHeader += (c ? "," : "") + QByteArray("c") + QByteArray::number(c);
  const QByteArray ShortLines = WideHeader + '\n' + QByteArray("x\n").repeated(200000);
  const QByteArray WideLast = QByteArray("x\n").repeated(200000) + WideHeader + '\n';
  WriteFile(Path(QStringLiteral("kurz.csv")), ShortLines);
  TTextOptions NoHeader;
  NoHeader.ColNameHeader = false;
  // Each short line holds its one cell; the others read as empty.
  const auto ShortRowsRead = [](const TDataSet& D, int Records) {
    return D.RecordCount() == Records && D.FieldCount() == 255 && D.Cell(0, 0).toString() == "x" &&
           D.Cell(199999, 0).toString() == "x" && !D.Cell(0, 1).isValid() && !D.Cell(199999, 254).isValid();
  };

  auto Refused = [](const std::function<void(TDataSet&)>& Read) {
    TDataSet D;
    try {
      Read(D);
    } catch (const Exception& E) {
      return !E.Message().isEmpty();
    }
    return false;
  };
  const struct
  {
    const char* What;
    long BudgetKb;
    std::function<bool()> ReadsAsItShould;
  } Cases[] = {
    {"every record's memo at one block without an end mark", 16 * 1024,
     [&] {
       TDataSet D;
       ReadDbf(SameBlock, Memo, D);
       return D.RecordCount() == 5000 && D.Cell(4999, 0).toString() == QString(40 * 1024, u'A');
     }},
    // Each memo ends where the next begins: the records are kept, and the
    // memo file is named.
    {"memos running into each other", 16 * 1024,
     [&] {
       TDataSet D;
       ReadDbf(OverlappingBlocks, Memo, D, nullptr, QStringLiteral("adr.dbt"));
       return D.RecordCount() == 80 && D.Cell(0, 0).toString() == QString(512, u'A') &&
              D.Cell(79, 0).toString() == QString(40 * 1024 - 79 * 512, u'A') && D.Incomplete &&
              D.Warnings.size() == 1 && D.Warnings[0].contains(QLatin1String("adr.dbt"));
     }},
    {"fields of no bytes", 16 * 1024,
     [&] { return Refused([&](TDataSet& D) { ReadDbf(EmptyFields, QByteArray(), D); }); }},
    // A short line costs its own cells (some 70 bytes for the letter), not
    // a cell for every column (255 x 32 bytes).
    {"255 columns over lines of one letter", 32 * 1024,
     [&] {
       TDataSet D;
       ReadText(ShortLines, TTextOptions(), D);
       return ShortRowsRead(D, 200000);
     }},
    // Sorted, the records are copied: a copy costs what the rows hold too.
    {"255 columns over lines of one letter, sorted", 48 * 1024,
     [&] {
       auto C = OpenSourceConnection(dskText, Path(QStringLiteral("kurz.csv")), QString(), nullptr);
       TDataSet D;
       C->Run(TQuerySpec{C->Tables().value(0), QString(), -1}, D, nullptr);
       return ShortRowsRead(D, 200000);
     }},
    {"lines of one letter before one of 255 fields", 32 * 1024,
     [&] {
       TDataSet D;
       ReadText(WideLast, NoHeader, D);
       return ShortRowsRead(D, 200001) && D.Cell(200000, 254).toString() == "c254";
     }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    EXPECT_EXIT(peak_memory::ExitWithPeak(C.ReadsAsItShould, C.BudgetKb), testing::ExitedWithCode(0), "");
  }

  // Honest: memos of their own, a few short lines under a wide header, and
  // a million rows within the cell cap.
  {
    QByteArray Memos(512, '\0');
    for (int r = 0; r < 3; ++r)
      Memos += (QByteArray("Notiz ") + QByteArray::number(r) + "\x1A\x1A").leftJustified(512, '\0');
    TDataSet D;
    ReadDbf(DBase3File({{'M', 10}}, 11, 3, [&](int r) { return Block(1 + r); }), Memos, D);
    EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Notiz 0", "Notiz 1", "Notiz 2"}));
  }
  {
    TDataSet D;
    ReadText("a,b,c,d,e,f,g,h\n" + QByteArray("x\n").repeated(1000), TTextOptions(), D);
    EXPECT_EQ(D.RecordCount(), 1000);
    EXPECT_EQ(D.FieldCount(), 8);
  }
  // Files as exporters write them, a few characters a line under a wide
  // header: an address list of 30 KB (40 fields, lines that leave out their
  // empty fields at the end) and 150 KB of one number a line under 30
  // fields.
  {
    QByteArray Header = "Name";
    for (int c = 1; c < 40; ++c)
      Header += ";Feld" + QByteArray::number(c);
    QByteArray List = Header + "\r\n";
    for (int r = 0; r < 5000; ++r)
      List += QByteArray::number(r % 1000).rightJustified(3, '0') + (r % 2 ? ";K\n" : "\n");
    ASSERT_LT(List.size(), 31 * 1024);
    TTextOptions O;
    O.Delimiter = u';';
    TDataSet D;
    ReadText(List, O, D);
    ASSERT_EQ(D.RecordCount(), 5000);
    ASSERT_EQ(D.FieldCount(), 40);
    EXPECT_EQ(D.Fields[39].Name, QStringLiteral("Feld39"));
    EXPECT_EQ(D.Cell(4999, 0).toString(), QStringLiteral("999"));
    EXPECT_EQ(D.Cell(4999, 1).toString(), QStringLiteral("K"));
    EXPECT_FALSE(D.Cell(4998, 1).isValid());
    EXPECT_FALSE(D.Cell(4999, 39).isValid());
  }
  {
    QByteArray Numbers = "N1";
    for (int c = 2; c <= 30; ++c)
      Numbers += ",N" + QByteArray::number(c);
    Numbers += '\n';
    for (int r = 0; r < 30000; ++r)
      Numbers += QByteArray::number(1000 + r % 9000) + '\n';
    ASSERT_LT(Numbers.size(), 151 * 1024);
    TDataSet D;
    ReadText(Numbers, TTextOptions(), D);
    ASSERT_EQ(D.RecordCount(), 30000);
    ASSERT_EQ(D.FieldCount(), 30);
    EXPECT_EQ(D.Fields[0].DataType, TFieldType::Integer);
    EXPECT_EQ(D.Cell(29999, 0).toLongLong(), 1000 + 29999 % 9000);
    EXPECT_FALSE(D.Cell(29999, 29).isValid());
  }
  {
    QByteArray Million;
    Million.reserve(8 << 20);
    Million += "Nummer,Wert\n";
    for (int r = 0; r < 1000000; ++r)
      Million += QByteArray::number(r) + ",x\n";
    TDataSet D;
    ReadText(Million, TTextOptions(), D);
    EXPECT_EQ(D.RecordCount(), 1000000);
    EXPECT_EQ(D.Cell(999999, 0).toLongLong(), 999999);
  }
}

// Room for the rows is taken as records come, not for every line the text
// has: 8 MB of lines that carry no record, or one value that runs over
// them, need the text and its value, not eight bytes a line (64 MB) more.
TEST_F(FileSources, RoomFollowsTheRecordsRead)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray Lines(8 << 20, '\n');
  const struct
  {
    const char* What;
    QByteArray Text;
    long LimitMb;
    int Records;
  } Cases[] = {
    {"blank lines", "Nr\n" + Lines + "1\n", 40, 1},
    {"a quoted value over the lines", "Notiz\n\"" + Lines + "\"\n", 100, 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    EXPECT_EXIT(peak_memory::ExitWithPeak(
                  [&] {
                    TDataSet D;
                    ReadText(C.Text, TTextOptions(), D);
                    return D.RecordCount() == C.Records;
                  },
                  C.LimitMb << 10, C.LimitMb),
                testing::ExitedWithCode(0), "");
  }
  // A line of fixed-width columns is read over past its last column: 24 MB
  // without a line end hold its columns, not its 48 MB of text.
  TTextOptions Fixed;
  Fixed.ColNameHeader = false;
  Fixed.FixedLength = true;
  Fixed.Columns = {TTextColumn{QStringLiteral("Nr"), false, TFieldType::String, 4},
                   TTextColumn{QStringLiteral("Name"), false, TFieldType::String, 6}};
  const QByteArray Line = "0042Meier " + QByteArray(24 << 20, 'x');
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  TDataSet D;
                  ReadText(Line, Fixed, D);
                  return D.RecordCount() == 1 && D.Cell(0, 0).toString() == "0042" &&
                         D.Cell(0, 1).toString() == "Meier";
                },
                16 << 10, 100),
              testing::ExitedWithCode(0), "");
}

struct LongTextCase
{
  const char* What;
  const char* CharacterSet; // of the file's section
  int CodePage;             // the file is written in
  bool Mark;                // UTF-8 with a byte-order mark
  QStringList Towns;
};

// A file of 4 MB reads as the lines it was written from, whatever falls
// across the places where it is read in pieces: characters of several
// bytes, quoted values with line breaks and doubled quotes, a CR LF, and a
// quote that is never closed 1.2 MB before the end (its line is read again
// without it, and the file is damaged).
TEST_F(FileSources, LongTextsReadAsTheirLines)
{
  const LongTextCase Cases[] = {
    {"UTF-8", "65001", 65001, false, {"Köln", "Łódź", "𝄞 Musik", "€ Preis", "Hof"}},
    {"UTF-8 with its mark, section says ANSI", "ANSI", 65001, true, {"Zürich", "ÆØÅ", "Hof"}},
    {"Windows-1252", "1252", 1252, false, {"Köln", "€ Preis", "Café", "Hof"}},
  };
  constexpr int Lines = 60000, Stray = Lines - 20000;
  for (const LongTextCase& C : Cases) {
    SCOPED_TRACE(C.What);
    QString Text = QStringLiteral("Name;Notiz;Ort;Nr\r\n");
    std::vector<QStringList> Expected;
    for (int r = 0; r < Lines; ++r) {
      const bool Quotes = r < Stray;
      QStringList V = {QStringLiteral("Müller %1").arg(r), QStringLiteral("Notiz %1").arg(r),
                       C.Towns[r % C.Towns.size()], QString::number(r)};
      QString Name = V[0], Note = V[1] + QString(r % 97, u' ');
      if (Quotes && r % 7 == 0) {
        V[0] += QStringLiteral(" \"Nord\"");
        Name = u'"' + V[0].replace(u'"', QStringLiteral("\"\"")) + u'"';
        V[0].replace(QStringLiteral("\"\""), QStringLiteral("\""));
      }
      if (Quotes && r % 5 == 0) {
        V[1] = QStringLiteral("Zeile 1\r\nZeile 2; %1").arg(r);
        Note = u'"' + V[1] + u'"';
      }
      if (r == Stray)
        Name = u'"' + Name;
      Text += Name + u';' + Note + u';' + V[2] + u';' + V[3] +
              (r == Lines - 1 ? QString()
               : r % 11       ? QStringLiteral("\r\n")
                              : QStringLiteral("\n"));
      Expected.push_back(V);
    }
    const QByteArray Bytes =
      C.CodePage == 65001 ? (C.Mark ? "\xEF\xBB\xBF" : "") + Text.toUtf8() : UnicodeToAnsi(Text, C.CodePage);
    ASSERT_GT(Bytes.size(), 4 << 20);
    WriteFile(Path(QStringLiteral("lang.csv")), Bytes);
    WriteFile(Path(QStringLiteral("schema.ini")),
              QByteArray("[lang.csv]\r\nColNameHeader=true\r\nCharacterSet=") + C.CharacterSet +
                "\r\nFormat=Delimited(;)\r\n");
    const TDataSet D = Open(dskText, Path(QStringLiteral("lang.csv")));
    EXPECT_TRUE(D.Incomplete);
    ASSERT_EQ(D.FieldCount(), 4);
    EXPECT_EQ(D.Fields[3].DataType, TFieldType::Integer);
    ASSERT_EQ(D.RecordCount(), Lines);
    int Wrong = 0;
    for (int r = 0; r < Lines && Wrong < 5; ++r)
      for (int f = 0; f < 4; ++f)
        if (D.Cell(r, f).toString() != Expected[size_t(r)][f]) {
          ADD_FAILURE() << "line " << r << " field " << f << ": " << D.Cell(r, f).toString().toStdString()
                        << " instead of " << Expected[size_t(r)][f].toStdString();
          ++Wrong;
        }
  }
}

// A file is read a piece at a time: the bytes of 16 MB of text whose lines
// are mostly padding, and their text (32 MB), are not held beside the few
// cells they give, delimited or in columns of a fixed width.
TEST_F(FileSources, TextFilesAreNotHeldWholeBesideTheirRecords)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int Lines = 40000;
  QByteArray Delimited = "Name;Ort\r\n", Fixed;
  for (int r = 0; r < Lines; ++r) {
    const QByteArray Name = "Kunde " + QByteArray::number(r);
    Delimited += Name + QByteArray(400, ' ') + ";Hof\r\n";
    Fixed += Name.leftJustified(300) + QByteArray("Hof").leftJustified(106) + "\r\n";
  }
  WriteFile(Path(QStringLiteral("breit.csv")), Delimited);
  WriteFile(Path(QStringLiteral("breit.txt")), Fixed);
  WriteFile(Path(QStringLiteral("schema.ini")), "[breit.csv]\r\nColNameHeader=true\r\nFormat=Delimited(;)\r\n"
                                                "[breit.txt]\r\nColNameHeader=false\r\nFormat=FixedLength\r\n"
                                                "Col1=Name Text Width 300\r\nCol2=Ort Text Width 106\r\n");
  for (const char* Name : {"breit.csv", "breit.txt"}) {
    SCOPED_TRACE(Name);
    ASSERT_GT(QFileInfo(Path(QLatin1String(Name))).size(), 16000000);
    EXPECT_EXIT(peak_memory::ExitWithPeak(
                  [&] {
                    const TDataSet D = Open(dskText, Path(QLatin1String(Name)));
                    return D.RecordCount() == Lines && D.Cell(Lines - 1, 0).toString() == "Kunde 39999" &&
                           D.Cell(Lines - 1, 1).toString() == "Hof";
                  },
                  12 * 1024),
                testing::ExitedWithCode(0), "");
  }
}

TEST_F(FileSources, LanguageDriverBytes)
{
  // 0: no driver (the table's kind decides).
  const std::pair<uint8_t, int> Cases[] = {{0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x57, 1252},
                                           {0xC8, 1250}, {0xC9, 1251}, {0xCB, 1253}, {0x65, 866},
                                           {0x64, 852},  {0x00, 0}};
  for (auto [Byte, Cp] : Cases)
    EXPECT_EQ(DbfCodePage(Byte), Cp) << int(Byte);
}

// --- Excel ---------------------------------------------------------------------------

TEST_F(FileSources, ExcelWorkbookWrittenByAnotherProgram)
{
  const QString Script = QStringLiteral(R"(
import xlwt, datetime, sys
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Kunden')
df = xlwt.easyxf(num_format_str='DD.MM.YYYY')
rows = [('Name', 'Ort', 'Betrag', 'Datum', 'Anzahl'), ('Müller', 'Köln', 12.5, datetime.date(2004, 12, 24), 3),
        ('Weiß', None, 3.25, None, 7)]
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v is None:
            continue
        ws.write(r, c, v, df) if isinstance(v, datetime.date) else ws.write(r, c, v)
wb.add_sheet('Leer')
wb.save(sys.argv[1])
)");
  QString Out;
  ASSERT_TRUE(RunPython(Script, {Path(QStringLiteral("k.xls"))}, &Out)) << Out.toStdString();
  auto C = OpenSourceConnection(dskExcel97, Path(QStringLiteral("k.xls")), QString(), nullptr);
  EXPECT_EQ(C->Tables(), QStringList({"Kunden$", "Leer$"}));
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("Kunden$"), QString(), 0}, D, nullptr);
  ExpectCustomers(D);
  C->Run(TQuerySpec{QStringLiteral("Leer$"), QString(), 0}, D, nullptr);
  EXPECT_EQ(D.RecordCount(), 0);
  EXPECT_THROW(C->Run(TQuerySpec{QStringLiteral("Fehlt$"), QString(), 0}, D, nullptr), Exception);
}

// Workbooks the fuzzer found that made a spreadsheet library read unmapped
// memory, or far past a buffer of its own: the user is told the file is
// damaged, and the next workbook reads as before.
TEST_F(FileSources, WorkbooksThatCrashTheSpreadsheetLibraryAreDamaged)
{
  const QString Seeds = QStringLiteral(QUIRA_TEST_DATA "/../fuzz/seeds/fuzz_xls/");
  for (const char* Name : {"found-crash-library-reads-unmapped-memory.xls",
                           "found-crash-library-reads-past-a-stack-buffer.xls"}) {
    SCOPED_TRACE(Name);
    const QString File = Seeds + QLatin1String(Name);
    ASSERT_TRUE(QFile::exists(File));
    try {
      const QStringList Tables = XlsTables(File);
      TDataSet D;
      ReadXlsTable(File, Tables.value(0), D);
      FAIL() << "read";
    } catch (const Exception& E) {
      EXPECT_TRUE(E.Message().contains(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT"))))
        << E.Message().toStdString();
    }
  }
  const QString Good = Seeds + QStringLiteral("zahlen.xls");
  EXPECT_EQ(XlsTables(Good), QStringList({"Zahlen$", "Gemischt$"}));
  TDataSet D;
  ReadXlsTable(Good, QStringLiteral("Zahlen$"), D);
  ASSERT_EQ(D.FieldCount(), 3);
  ASSERT_EQ(D.RecordCount(), 19);
  EXPECT_EQ(D.Fields[1].Name, QStringLiteral("Zeile 0"));
  EXPECT_EQ(D.Cell(18, 1).toString(), QStringLiteral("Zeile 19"));
  EXPECT_EQ(D.Fields[2].DataType, TFieldType::Float);
  EXPECT_DOUBLE_EQ(D.Cell(6, 2).toDouble(), 1.0);
}

// A text file named ".xls" is named as the table of text it is.
TEST_F(FileSources, ForeignFileAsWorkbookIsRefusedWithAMessage)
{
  WriteFile(Path(QStringLiteral("kein.xls")), "Name,Ort\r\nx,y\r\n");
  try {
    OpenSourceConnection(dskExcel2000, Path(QStringLiteral("kein.xls")), QString(), nullptr);
    FAIL() << "opened";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().contains(FormatLangText(QStringLiteral("IDS_DQ_TABELLENTEXT"), {"CSV"})));
  }
}

// --- Access ----------------------------------------------------------------------------

// mdb-export is the reference for what the tables hold.
QStringList ExportRows(const QString& File, const QString& Table)
{
  QProcess p;
  // Numbers with a point, whatever the system writes them with.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("mdb-export"),
          {QStringLiteral("-H"), QStringLiteral("-T"), QStringLiteral("%Y-%m-%d"), QStringLiteral("-d"),
           QStringLiteral("|"), QStringLiteral("-Q"), File, Table});
  p.waitForFinished(30000);
  QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  return rows;
}

// The C library's conventions of a system whose decimal sign is a comma,
// for the numbers the database library writes; undone at the end.
class TCommaNumbers
{
public:
  TCommaNumbers()
  {
    if (!FDir.isValid())
      return;
    // A German locale of our own, made from the system's locale sources.
    QProcess def;
    def.start(QStringLiteral("localedef"),
              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
               FDir.filePath(QStringLiteral("de_DE.UTF-8"))});
    def.waitForFinished(60000);
    qputenv("LOCPATH", QFile::encodeName(FDir.path()));
    FActive = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  ~TCommaNumbers()
  {
    std::setlocale(LC_NUMERIC, "C");
    qunsetenv("LOCPATH");
  }
  bool Active() const { return FActive && std::localeconv()->decimal_point == std::string(","); }

private:
  QTemporaryDir FDir;
  bool FActive = false;
};

// Every digit as mdb-export writes it: numbers compare exactly (money of 19
// digits, a Decimal of 20). Singles are compared as Singles (mdb-export
// writes 8 digits of them), and a day mdb-export cannot show ("1900-01-00",
// before 1900 and in the year 9999) is left to AccessDaysAndSinglesAsAccess.
TEST_F(FileSources, AccessTablesAgreeWithMdbExport)
{
  if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
    GTEST_SKIP() << "mdb-export (mdbtools) is not installed";
  const QString Files[] = {QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_test.mdb"),
                           QStringLiteral(QUIRA_TEST_DATA "/mdb/V2003_numeric.mdb"),
                           QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_dates.mdb"),
                           QStringLiteral(QUIRA_TEST_DATA "/mdb/V2003_decimals.mdb"),
                           QStringLiteral(QUIRA_TEST_DATA "/mdb/V2007_numeric.accdb")};
  int compared = 0;
  const auto Compare = [&] {
    for (const QString& F : Files) {
      auto C = OpenSourceConnection(dskAccess, F, QString(), nullptr);
      for (const QString& T : C->Tables()) {
        SCOPED_TRACE((F + u' ' + T).toStdString());
        TDataSet D;
        C->Run(TQuerySpec{T, QString(), 0}, D, nullptr);
        const QStringList Rows = ExportRows(F, T);
        ASSERT_EQ(D.RecordCount(), Rows.size());
        for (int r = 0; r < D.RecordCount(); ++r) {
          const QStringList Cells = Rows[r].split(u'|');
          ASSERT_EQ(Cells.size(), D.FieldCount());
          for (int c = 0; c < D.FieldCount(); ++c) {
            const QVariant& v = D.Cell(r, c);
            const QString e = Cells[c];
            SCOPED_TRACE(e.toStdString());
            if (e.isEmpty()) {
              EXPECT_FALSE(v.isValid()) << c;
              continue;
            }
            switch (D.Fields[c].DataType) {
            case TFieldType::Integer:
            case TFieldType::Currency:
            case TFieldType::Bcd: {
              const std::optional<TExactNumber> Got = ExactOf(v), Expected = TExactNumber::FromCText(e);
              ASSERT_TRUE(Got && Expected) << c;
              EXPECT_EQ(TExactNumber::Compare(*Got, *Expected), 0) << c << " " << Got->CText().toStdString();
              break;
            }
            case TFieldType::Float: {
              const QByteArray Text = e.toLatin1();
              float Expected = 0;
              std::from_chars(Text.constData(), Text.constData() + Text.size(), Expected);
              EXPECT_EQ(float(v.toDouble()), Expected) << c;
              break;
            }
            case TFieldType::DateTime:
              // A time of day alone is a time of the day 0.
              if (v.typeId() == QMetaType::QTime) {
                EXPECT_EQ(e, QStringLiteral("1899-12-30")) << c;
              } else if (e != QStringLiteral("1900-01-00")) {
                EXPECT_EQ(v.toDate().toString(Qt::ISODate), e) << c;
              }
              break;
            case TFieldType::Boolean: EXPECT_EQ(v.toBool() ? 1 : 0, e.toInt()) << c; break;
            default: EXPECT_EQ(v.toString(), e) << c; break;
            }
            ++compared;
          }
        }
      }
    }
  };
  Compare();
  EXPECT_GT(compared, 150);
  // Again where the C library writes numbers with a comma (the program
  // takes the system's conventions at its start): the same numbers.
  const TCommaNumbers Comma;
  ASSERT_TRUE(Comma.Active()) << "no locale with a decimal comma could be made (package locales)";
  SCOPED_TRACE("decimal comma");
  compared = 0;
  Compare();
  EXPECT_GT(compared, 150);
}

// What Access shows, where the database library's text of it is wrong: days
// before 1900 and in the year 9999 (the file holds each as text beside it,
// written from another calendar), the first and last days at any time, a
// value of the day 0 as its time, a Single by its shortest text, a Decimal
// with its scale; an OLE column is named when its table is read.
TEST_F(FileSources, AccessDaysAndSinglesAsAccess)
{
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TDataSet D =
    Open(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_dates.mdb"), QStringLiteral("Table1"));
  ASSERT_EQ(D.RecordCount(), 19);
  const int A = D.FindField(QStringLiteral("A")), F = D.FindField(QStringLiteral("F")),
            G = D.FindField(QStringLiteral("G"));
  ASSERT_EQ(D.Fields[G].DataType, TFieldType::DateTime);
  for (int r = 2; r < D.RecordCount(); ++r) {
    const QDateTime Day = D.Cell(r, G).toDateTime();
    const QString Written = D.Cell(r, A).toString();
    // A value of the day 0 is its time of day.
    if (Written.size() == 8 || Written.startsWith(QStringLiteral("1899-12-30 "))) {
      EXPECT_EQ(D.Cell(r, G).typeId(), QMetaType::QTime) << Written.toStdString();
      EXPECT_EQ(D.Cell(r, G).toTime().toString(QStringLiteral("HH:mm:ss")), Written.right(8));
      continue;
    }
    EXPECT_EQ(Day.toString(Written.size() > 10 ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                               : QStringLiteral("yyyy-MM-dd")),
              Written);
    if (Written.size() == 10) {
      EXPECT_EQ(Day.time(), QTime(0, 0)) << Written.toStdString();
    }
  }
  struct Shown
  {
    int Row;
    const char* Day;
    const char* Single;
  };
  const Shown Cases[] = {
    {0, "12.12.1981", "0,15"},        {1, "21.09.1974", "0,05"},
    {2, "01.01.1898", "0,1"},         {4, "01.01.0632", "3,4028235E+38"},
    {6, "01.01.9999", "-0,3"},        {7, "31.12.9999 23:59", "16777216"},
    {8, "12:00:00", "2,5"},           {9, "29.12.1899 06:00", "100"},
    {11, "15.06.1850 13:45", "0,7"},  {12, "01.01.1900", "33,3"},
    {14, "01.06.2024 13:45", "0,15"}, {16, "12:00:00", "0,25"},
    {17, "01.01.0100 12:00", "0,5"},  {18, "31.12.9999 23:59", "0,75"},
  };
  for (const Shown& K : Cases) {
    SCOPED_TRACE(K.Row);
    EXPECT_EQ(D.DisplayText(K.Row, G), QString::fromUtf8(K.Day));
    EXPECT_EQ(D.DisplayText(K.Row, F), QString::fromUtf8(K.Single));
  }

  // The Decimals with their declared scales (not their precisions), the
  // amounts of one and two decimals as amounts; whole ones are whole
  // numbers of every digit.
  D = Open(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V2003_decimals.mdb"));
  TColumnFormats{}.ApplyTo(D);
  QStringList Texts;
  for (int c = 1; c < D.FieldCount(); ++c)
    Texts << D.DisplayText(0, c);
  EXPECT_EQ(Texts,
            QStringList({"1", "1,2345", "12345678901234567890", "0,0000000001", "-2,50", "-1234567,50"}));

  // The OLE column is no field; the user hears of it.
  QStringList Warnings;
  auto C = OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_dates.mdb"), QString(),
                                nullptr, [&](const QString& W) { Warnings << W; });
  const QList<TDataField> Fields = C->TableFields(QStringLiteral("Table3"));
  ASSERT_EQ(Fields.size(), 1);
  EXPECT_EQ(Fields[0].Name, QStringLiteral("a"));
  EXPECT_EQ(Warnings, QStringList({FormatLangText(
                        QStringLiteral("IDS_DQ_NICHTLESBAR"),
                        {QDir::toNativeSeparators(QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_dates.mdb")),
                         QStringLiteral("b (OLE-Objekt)")})}));
}

// Databases the fuzzer found on which the database library reads the
// catalogue's properties without end (taking memory until none is left, or
// writing a warning for each in a loop): the program reads the catalogue
// without them, so their tables are listed and read well within a child's
// limits of memory and silence, the sound ones whole.
TEST_F(FileSources, DatabasesWhosePropertiesRunTheLibraryWithoutEndAreRead)
{
  const TChildLimits Limits = ChildLimits();
  SetChildLimits({qint64(128) << 20, 1, 1});
  const auto Restore = qScopeGuard([&] { SetChildLimits(Limits); });
  const struct
  {
    const char* Name;
    QStringList Tables;
    const char* Table;
    int Records;
  } Cases[] = {
    {"found-oom-library-reads-catalog-properties-without-end.mdb", {"Table1", "Table2", "Table3", "Table4"},
     "Table1", 2},
    {"found-timeout-library-warns-about-catalog-properties-without-end.mdb", {"test"}, "test", 1},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Name);
    const QString File = QStringLiteral(QUIRA_TEST_DATA "/../fuzz/seeds/fuzz_mdb/") + QLatin1String(K.Name);
    try {
      EXPECT_EQ(MdbTables(File), K.Tables);
      TDataSet D;
      ReadMdbTable(File, QLatin1String(K.Table), D);
      EXPECT_EQ(D.RecordCount(), K.Records);
    } catch (const Exception& E) {
      ADD_FAILURE() << E.Message().toStdString();
    }
  }
}

// An Access 2007 database encrypted with a password is named protected,
// as an encrypted workbook is, not damaged. Its header page: the engine's
// name, its version at byte 20, and from byte 24 on a mask over the
// header, under which the encoding key at byte 62 is not zero.
TEST_F(FileSources, AnEncryptedAccessDatabaseIsNamedProtected)
{
  const auto Header = [](const QByteArray& Key) {
    QByteArray B(8192, '\0');
    B.replace(0, 20, QByteArray("\x00\x01\x00\x00Standard ACE DB\x00", 20));
    B[0x14] = 0x02;
    const uint8_t Mask[4] = {0xFB, 0x8A, 0xBC, 0x4E};
    for (int i = 0; i < 4; ++i)
      B[62 + i] = char(uint8_t(Key[i]) ^ Mask[i]);
    return B;
  };
  const auto Message = [&](const QString& File) {
    try {
      auto C = OpenSourceConnection(dskAccess, File, QString(), nullptr);
      C->Tables();
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  };
  const QString Encrypted = Path(QStringLiteral("geschuetzt.accdb"));
  WriteFile(Encrypted, Header(QByteArray("\x12\x34\x56\x78", 4)));
  for (const int Language : {0, 1}) {
    Localizer().SetLanguage(Language);
    EXPECT_EQ(Message(Encrypted), FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {Encrypted}) +
                                    QStringLiteral("\r\n\r\n") + GetLangText(QStringLiteral("IDS_DQ_MDBKENNWORT")));
  }
  EXPECT_TRUE(Message(Encrypted).contains(QStringLiteral("protected by a password")));
  Localizer().SetLanguage(0);
  // The same header without a key is no protected database.
  const QString Plain = Path(QStringLiteral("leer.accdb"));
  WriteFile(Plain, Header(QByteArray(4, '\0')));
  EXPECT_FALSE(Message(Plain).contains(GetLangText(QStringLiteral("IDS_DQ_MDBKENNWORT"))));
}

TEST_F(FileSources, ForeignFileAsAccessDatabaseIsRefused)
{
  WriteFile(Path(QStringLiteral("kein.mdb")), QByteArray(4096, 'x'));
  EXPECT_THROW(OpenSourceConnection(dskAccess, Path(QStringLiteral("kein.mdb")), QString(), nullptr),
               Exception);
}

// --- Faults of files written elsewhere ---------------------------------------------------

QString Fixture(const char* Name)
{
  return QStringLiteral(QUIRA_TEST_DATA "/datasources/") + QLatin1String(Name);
}

struct TypedColumnCase
{
  int Field;
  const char* Name;
  TFieldType Type;
  QStringList Values;
};

// The "ColN" lines of the settings file give names, types and widths: a
// price declared as text keeps its "1.10", a date declared as text stays a
// text, an amount keeps two decimals, a value that is not of its declared
// type keeps its text.
TEST_F(FileSources, TypedColumnLinesOfTheSettingsFile)
{
  const TDataSet D = Open(dskText, Fixture("preise.csv"));
  ASSERT_EQ(D.FieldCount(), 10);
  const TypedColumnCase Cases[] = {
    {0, "Preis", TFieldType::String, {"1.10", "0.90"}},
    {1, "Stichtag", TFieldType::String, {"12.03.2024", "01.04.2024"}},
    {2, "Menge", TFieldType::Integer, {"7", "x"}},
    {3, "Voller Name", TFieldType::String, {"Mülle", "Abel"}},
    {4, "Betrag", TFieldType::Currency, {"12.50", "3.00"}},
    {5, "Lieferung", TFieldType::DateTime, {"2004-12-24T10:30:00.000", "2004-12-31T00:00:00.000"}},
    {6, "Aktiv", TFieldType::Boolean, {"true", "false"}},
    {7, "Notiz", TFieldType::Memo, {"erste Zeile", "<null>"}},
    {8, "Faktor", TFieldType::Float, {"0.5", "1000"}},
    {9, "PLZ", TFieldType::Integer, {"1067", "80331"}},
  };
  for (const TypedColumnCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(D.Fields[C.Field].Name, QString::fromUtf8(C.Name));
    EXPECT_EQ(int(D.Fields[C.Field].DataType), int(C.Type));
    EXPECT_EQ(ColumnTexts(D, C.Field), C.Values);
  }
  // A price printed as it stands in the file.
  EXPECT_EQ(D.DisplayText(0, 0), QStringLiteral("1.10"));

  // "FixedLength": the widths cut the lines.
  const TDataSet F = Open(dskText, Fixture("fest.txt"));
  ASSERT_EQ(F.FieldCount(), 3);
  EXPECT_EQ(F.Fields[0].DataType, TFieldType::Integer);
  EXPECT_EQ(ColumnTexts(F, 0), QStringList({"1", "12"}));
  EXPECT_EQ(ColumnTexts(F, 1), QStringList({"Müller", "Weiß"}));
  EXPECT_EQ(ColumnTexts(F, 2), QStringList({"Köln", "Bonn"}));
  EXPECT_EQ(F.Fields[2].Name, QStringLiteral("Ort"));
}

// The addresses of the serial letter, UTF-8 and Windows-1252 (written by
// Python's csv module), with the settings the text file dialog writes for
// them (the character set it finds in the file): the same 30 records,
// umlauts, accents and the postcodes' leading zeros as the file has them.
TEST_F(FileSources, AddressesInBothEncodingsReadAlike)
{
  // Windows-1252 is the system's code page of a German system.
  const EnvScope All("LC_ALL", QString()), Type("LC_CTYPE", QString()), Lang("LANG", "de_DE.UTF-8");
  QByteArray Schema;
  for (const char* Name : {"adressen.csv", "adressen-1252.csv"}) {
    ASSERT_TRUE(QFile::copy(Fixture(Name), Path(QLatin1String(Name))));
    Schema += QByteArray("[") + Name + "]\r\nColNameHeader=true\r\nCharacterSet=" +
              DetectCharacterSet(ReadFile(Fixture(Name))).toLatin1() +
              "\r\nDecimalSymbol=,\r\nFormat=Delimited(;)\r\nTextdelimiter=\r\n";
  }
  WriteFile(Path(QStringLiteral("schema.ini")), Schema);
  EXPECT_TRUE(Schema.contains("[adressen.csv]\r\nColNameHeader=true\r\nCharacterSet=65001"))
    << Schema.constData();
  const QStringList Lines =
    QString::fromUtf8(ReadFile(Fixture("adressen.csv"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(Lines.size(), 31);
  for (const char* Name : {"adressen.csv", "adressen-1252.csv"}) {
    SCOPED_TRACE(Name);
    const TDataSet D = Open(dskText, Path(QLatin1String(Name)));
    ASSERT_EQ(D.FieldCount(), 7);
    ASSERT_EQ(D.RecordCount(), 30);
    for (int f = 0; f < 7; ++f)
      EXPECT_EQ(D.Fields[f].Name, Lines[0].section(QLatin1Char(';'), f, f));
    for (int r = 0; r < 30; ++r)
      for (int f = 0; f < 7; ++f)
        EXPECT_EQ(D.DisplayText(r, f), Lines[r + 1].section(QLatin1Char(';'), f, f)) << r << " " << f;
  }
}

struct DamagedCase
{
  const char* File;
  int Kind;
  QStringList Names;
};

// A file cut short or with a quote never closed keeps what it holds, and
// the user is told that it is damaged, with the count of what was read.
TEST_F(FileSources, DamagedFilesKeepTheirReadableRecordsAndSaySo)
{
  const DamagedCase Cases[] = {
    {"kurz.dbf", dskDBase3, {"Kunde 01", "Kunde 02", "Kunde 03", "Kunde 04"}},
    {"offen.csv", dskText, {"Abel", "Becker", "Meier", "Zorn"}},
    {"offen-ende.csv", dskText, {"Abel", "Meier", "Zorn"}},
  };
  for (const DamagedCase& K : Cases) {
    SCOPED_TRACE(K.File);
    QStringList Warnings;
    auto C = OpenSourceConnection(K.Kind, Fixture(K.File), QString(), nullptr,
                                  [&](const QString& T) { Warnings << T; });
    TDataSet D;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, D, nullptr);
    EXPECT_EQ(ColumnTexts(D, 0), K.Names);
    EXPECT_TRUE(D.Incomplete);
    EXPECT_EQ(Warnings,
              QStringList({FormatLangText(QStringLiteral("IDS_DQ_UNVOLLSTAENDIG"),
                                          {QDir::toNativeSeparators(Fixture(K.File)), K.Names.size()})}));
    // Read once per table: a second query says nothing more.
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 1}, D, nullptr);
    EXPECT_EQ(Warnings.size(), 1);
  }
  // The stray quote is left out; the record's other fields stay in place.
  auto C = OpenSourceConnection(dskText, Fixture("offen.csv"), QString(), nullptr);
  TDataSet D;
  C->Run(TQuerySpec{C->Tables().value(0), QString(), 0}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Bonn", "Köln", "Ulm", "Hof"}));
  EXPECT_EQ(ColumnTexts(D, 2), QStringList({"1", "2", "3", "4"}));
  // A whole file says nothing.
  QStringList Warnings;
  auto Whole = OpenSourceConnection(dskText, Fixture("fest.txt"), QString(), nullptr,
                                    [&](const QString& T) { Warnings << T; });
  Whole->Run(TQuerySpec{Whole->Tables().value(0), QString(), 0}, D, nullptr);
  EXPECT_FALSE(D.Incomplete);
  EXPECT_TRUE(Warnings.isEmpty());
}

} // namespace

namespace {

// A user who cancels as soon as the progress display asks.
class CancelAtOnce : public TReadProgress
{
public:
  int Asked = 0;
  bool Step(qint64, qint64) override
  {
    ++Asked;
    return false;
  }
};

TEST_F(FileSources, LongReadsCanBeCancelled)
{
  QByteArray Text = "Nr\n";
  for (int i = 0; i < 20000; ++i)
    Text += QByteArray::number(i) + '\n';
  CancelAtOnce Cancel;
  TDataSet D;
  EXPECT_THROW(ReadText(Text, TTextOptions(), D, &Cancel), EAbort);
  EXPECT_EQ(Cancel.Asked, 1);
  // Without a cancel the same text reads whole.
  ReadText(Text, TTextOptions(), D);
  EXPECT_EQ(D.RecordCount(), 20000);
  // A short list (its header line included) is read before the display is
  // asked at all.
  CancelAtOnce Unasked;
  EXPECT_NO_THROW(ReadText("Nr\n1\n2\n", TTextOptions(), D, &Unasked));
  EXPECT_EQ(Unasked.Asked, 0);
  QByteArray Memo;
  EXPECT_THROW(ReadDbf(DBase4File(Memo), Memo, D, &Cancel), EAbort);
}

// A long workbook read in its child process reports its progress here, and
// cancelling there ends the child.
TEST_F(FileSources, LongWorkbookReadsCanBeCancelled)
{
  const QString Script = QStringLiteral(R"(
import xlwt, sys
wb = xlwt.Workbook()
ws = wb.add_sheet('Lang')
for r in range(20000):
    ws.write(r, 0, r)
wb.save(sys.argv[1])
)");
  QString Out;
  ASSERT_TRUE(RunPython(Script, {Path(QStringLiteral("lang.xls"))}, &Out)) << Out.toStdString();
  CancelAtOnce Cancel;
  TDataSet D;
  EXPECT_THROW(ReadXlsTable(Path(QStringLiteral("lang.xls")), QStringLiteral("Lang$"), D, &Cancel), EAbort);
  EXPECT_EQ(Cancel.Asked, 1);
  ReadXlsTable(Path(QStringLiteral("lang.xls")), QStringLiteral("Lang$"), D);
  EXPECT_EQ(D.RecordCount(), 19999);
}

} // namespace
} // namespace printing_file_sources_test_cases
