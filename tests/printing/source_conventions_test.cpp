// Office data written under the conventions of other countries and other
// programs: British slash dates, numbers with thousands separators, SIM card
// numbers of more digits than a double holds, dBase amounts with their
// decimals and the column kinds of Visual FoxPro. The files were written by
// Python's csv module and python3-dbf (tests/data/datasources/conventions,
// with the script that made them) or byte by byte from the format's tables;
// each is read under a British, a German and an American system and compared
// as the grid shows it and as a label merges it.
#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "core/MemIniFile.h"
#include "printing/ColumnFormats.h"
#include "printing/DBValueFormatter.h"
#include "printing/DataSet.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"
#include "printing/FilterFelder.h"
#include "printing/SourceConnection.h"

#include <QDir>
#include <QLocale>

#include <ctime>

namespace printing_source_conventions_test_cases {

using namespace datasource;

namespace {

const QString ConventionsData = QStringLiteral(QUIRA_TEST_DATA "/datasources/conventions/");

class SourceConventions : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
  }
  void TearDown() override
  {
    QLocale::setDefault(Saved);
    SetRecordFilterFactory(nullptr);
  }

  // The table of a file as the grid gets it: read on the system of Locale,
  // the amounts with the grid's two decimals. Warnings the source gives
  // while it reads are kept.
  TDataSet Open(const QLocale& Locale, int Kind, const QString& File, const QString& Criteria = QString(),
                int Sort = 0)
  {
    QLocale::setDefault(Locale);
    auto C = OpenSourceConnection(Kind, File, QString(), nullptr,
                                  [this](const QString& Text) { Warnings << Text; });
    TDataSet D;
    C->Run(TQuerySpec{C->Tables().value(0), Criteria, Sort}, D, nullptr);
    for (TDataField& F : D.Fields)
      if (F.DataType == TFieldType::Currency || F.DataType == TFieldType::Bcd)
        F.Tag = 3;
    return D;
  }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QLocale Saved;
  QStringList Warnings;
};

const QLocale British(QLocale::English, QLocale::UnitedKingdom);
const QLocale German(QLocale::German, QLocale::Germany);
const QLocale American(QLocale::English, QLocale::UnitedStates);

// One column of a file under one system: its type and its values as the
// grid shows them (an empty text for null).
struct ColumnCase
{
  QLocale Locale;
  int Kind;
  const char* File;
  const char* Column;
  TFieldType Type;
  QStringList Shown;
};

std::vector<ColumnCase> ColumnCases()
{
  const QStringList Cards = {"89490200001234567890", "9223372036854775807", "8949020000123456789",
                             "12345678901234567890123"};
  // Every amount is written with two decimals, and keeps them.
  const QStringList AmountsEn = {"1000.50", "999.99", "10.00", "1234.56", "12345.67"};
  const QStringList AmountsDe = {"1000,50", "999,99", "10,00", "1234,56", "12345,67"};
  std::vector<ColumnCase> Cases = {
    // Slash dates in the order of the system's short date; a column with a
    // day above 12 is no date to a month-first system.
    {British, dskText, "termine-gb.csv", "datum", TFieldType::Date,
     {"03/04/2020", "05/06/2021", "01/02/1925", "25/12/2020"}},
    {German, dskText, "termine-gb.csv", "datum", TFieldType::Date,
     {"03.04.2020", "05.06.2021", "01.02.1925", "25.12.2020"}},
    {American, dskText, "termine-gb.csv", "datum", TFieldType::String,
     {"03/04/2020", "05/06/2021", "01/02/1925", "25/12/2020"}},
    {British, dskText, "termine-gb.csv", "termin", TFieldType::Date,
     {"03/04/2020", "05/06/2021", "01/02/1925", "11/12/2020"}},
    {German, dskText, "termine-gb.csv", "termin", TFieldType::Date,
     {"03.04.2020", "05.06.2021", "01.02.1925", "11.12.2020"}},
    {American, dskText, "termine-gb.csv", "termin", TFieldType::Date,
     {"3/4/2020", "5/6/2021", "1/2/1925", "11/12/2020"}},
    // Every digit of numbers a double cannot hold.
    {British, dskText, "karten.csv", "karte", TFieldType::Integer, Cards},
    {German, dskText, "karten.csv", "karte", TFieldType::Integer, Cards},
    {American, dskText, "karten.csv", "karte", TFieldType::Integer, Cards},
    {British, dskText, "karten.csv", "betrag", TFieldType::Float,
     {"12345678901234567.89", "0.1", "-98765432109876543210.5", "2.5"}},
    {German, dskText, "karten.csv", "betrag", TFieldType::Float,
     {"12345678901234567,89", "0,1", "-98765432109876543210,5", "2,5"}},
    // Thousands separators beside the file's decimal sign, also where the
    // system groups with that sign.
    {British, dskText, "betraege-de.csv", "betrag", TFieldType::Float, AmountsEn},
    {German, dskText, "betraege-de.csv", "betrag", TFieldType::Float, AmountsDe},
    {American, dskText, "betraege-de.csv", "betrag", TFieldType::Float, AmountsEn},
    {British, dskText, "amounts-en.csv", "amount", TFieldType::Float, AmountsEn},
    {German, dskText, "amounts-en.csv", "amount", TFieldType::Float, AmountsDe},
    {American, dskText, "amounts-en.csv", "amount", TFieldType::Float, AmountsEn},
    // dBase: whole numbers of 19 digits, amounts with their two decimals
    // (an empty amount is empty under its format too).
    {German, dskDBase3, "lager.dbf", "nr", TFieldType::Integer, {"1234567890123456768", "-42", ""}},
    {German, dskDBase3, "lager.dbf", "betrag", TFieldType::Bcd, {"1234,50", "0,10", ""}},
    {British, dskDBase3, "lager.dbf", "betrag", TFieldType::Bcd, {"1234.50", "0.10", ""}},
    {German, dskDBase3, "lager.dbf", "menge", TFieldType::Integer, {"7", "0", ""}},
    // Visual FoxPro: integer, currency, date-time and double columns; the
    // second record is null in every column.
    {German, dskDBase5, "kunden.dbf", "name", TFieldType::String, {"Ida", "", "Otto"}},
    {German, dskDBase5, "kunden.dbf", "nr", TFieldType::Integer, {"4711", "", "-5"}},
    {German, dskDBase5, "kunden.dbf", "preis", TFieldType::Currency, {"1234,50", "", "-12345678901234,57"}},
    {American, dskDBase5, "kunden.dbf", "preis", TFieldType::Currency, {"1234.50", "", "-12345678901234.57"}},
    {German, dskDBase5, "kunden.dbf", "zeit", TFieldType::DateTime, {"24.12.2020 13:45", "", "15.03.1925 08:05"}},
    {British, dskDBase5, "kunden.dbf", "zeit", TFieldType::DateTime, {"24/12/2020 13:45", "", "15/03/1925 08:05"}},
    {German, dskDBase5, "kunden.dbf", "gewicht", TFieldType::Float, {"2,5", "", "0,1"}},
    {British, dskDBase5, "kunden.dbf", "gewicht", TFieldType::Float, {"2.5", "", "0.1"}},
    {German, dskDBase5, "kunden.dbf", "notiz", TFieldType::Memo, {"Grüße", "", ""}},
  };
  return Cases;
}

} // namespace

// The values that failed, as the grid shows them and as a label merges
// them, on each system.
TEST_F(SourceConventions, ValuesReadAsTheirSystemWritesThemAndKeepEveryDigit)
{
  for (const ColumnCase& K : ColumnCases()) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(K.Locale.name(), K.File, K.Column).toStdString());
    TDataSet D = Open(K.Locale, K.Kind, ConventionsData + QLatin1String(K.File));
    const int Field = D.FindField(QLatin1String(K.Column));
    ASSERT_GE(Field, 0);
    EXPECT_EQ(int(D.Fields[Field].DataType), int(K.Type));
    QStringList Grid, Merged;
    for (D.First(); !D.Eof(); D.Next()) {
      Grid << D.DisplayText(D.RecNo() - 1, Field);
      TDBRecordValues V;
      D.CurrentValues(V);
      QString T;
      EXPECT_TRUE(V.FieldText(QLatin1String(K.Column), T));
      Merged << T;
    }
    EXPECT_EQ(Grid, K.Shown);
    EXPECT_EQ(Merged, K.Shown);
  }
}

// A barcode takes the value without a column format: an amount keeps the
// decimals its file gives it, a card number every digit.
TEST_F(SourceConventions, FieldFedValuesKeepEveryDigit)
{
  const struct
  {
    int Kind;
    const char* File;
    const char* Column;
    QStringList Values;
  } Cases[] = {
    {dskDBase5, "kunden.dbf", "preis", {"1234,5000", "", "-12345678901234,5678"}},
    {dskDBase3, "lager.dbf", "betrag", {"1234,50", "0,10", ""}},
    {dskText, "karten.csv", "karte",
     {"89490200001234567890", "9223372036854775807", "8949020000123456789", "12345678901234567890123"}},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.File);
    TDataSet D = Open(German, K.Kind, ConventionsData + QLatin1String(K.File));
    QStringList Values;
    for (D.First(); !D.Eof(); D.Next()) {
      TDBRecordValues V;
      D.CurrentValues(V);
      QString T;
      EXPECT_TRUE(V.FieldValue(QLatin1String(K.Column), T));
      Values << T;
    }
    EXPECT_EQ(Values, K.Values);
  }
}

// A FoxPro column of a kind the program cannot read is named when the table
// is opened, in the user's language, and is no field: it never prints as
// empty values.
TEST_F(SourceConventions, ColumnsThatCannotBeReadAreNamedWhenTheTableOpens)
{
  const QString File = ConventionsData + QStringLiteral("kunden.dbf");
  TDataSet D = Open(German, dskDBase5, File);
  QStringList Names;
  for (const TDataField& F : D.Fields)
    Names << F.Name;
  EXPECT_EQ(Names, QStringList({"NAME", "NR", "PREIS", "ZEIT", "GEWICHT", "NOTIZ"}));
  EXPECT_EQ(Warnings, QStringList({"Diese Spalten der Datei " + QDir::toNativeSeparators(File) +
                                   " kann das Programm nicht lesen; sie fehlen in den Daten und auf den "
                                   "Etiketten: BILD (Bild)"}));
  Warnings.clear();
  Localizer().SetLanguage(1);
  Open(German, dskDBase5, File);
  Localizer().SetLanguage(0);
  EXPECT_EQ(Warnings, QStringList({"The program cannot read these columns of the file " +
                                   QDir::toNativeSeparators(File) +
                                   "; they are missing from the data and from the labels: BILD (picture)"}));
}

// A Visual FoxPro table byte by byte: an integer that may not be null, a
// varchar that may (its length bit, then its null bit, in the hidden null
// flags), and columns of binary kinds and of an unknown type.
QByteArray VisualFoxProFile()
{
  struct Column
  {
    const char* Name;
    char Type;
    int Length;
    uint8_t Flags;
  };
  const Column Columns[] = {{"ID", 'I', 4, 0x00},    {"NAME", 'V', 10, 0x02}, {"CODE", 'Q', 4, 0x04},
                            {"DOK", 'W', 4, 0x04},   {"OLE", 'G', 4, 0x04},   {"X", '@', 8, 0x00},
                            {"_NullFlags", '0', 1, 0x05}};
  const int Fields = int(std::size(Columns));
  const int HeaderSize = 32 + 32 * Fields + 1 + 263;
  int RecordSize = 1;
  for (const Column& C : Columns)
    RecordSize += C.Length;
  HandBytes H;
  H.Byte(0x32).Byte(124).Byte(1).Byte(2); // Visual FoxPro with varchar, date
  H.Int(3);
  H.B.append(char(HeaderSize & 0xFF)).append(char(HeaderSize >> 8));
  H.B.append(char(RecordSize)).append(char(0));
  H.B.append(QByteArray(17, '\0'));
  H.Byte(0x03).Byte(0).Byte(0); // language driver: Windows ANSI
  int Offset = 1;
  for (const Column& C : Columns) {
    QByteArray N(C.Name);
    N.resize(11, '\0');
    H.Raw(N).Byte(uint8_t(C.Type)).Int(Offset).Byte(uint8_t(C.Length)).Byte(0).Byte(C.Flags);
    H.B.append(QByteArray(13, '\0'));
    Offset += C.Length;
  }
  H.Byte(0x0D).Raw(QByteArray(263, '\0'));
  // The null flags: bit 0 the name's length bit, bit 1 its null bit, bit 2
  // the code's length bit.
  auto record = [&](int Id, const QByteArray& Name, uint8_t Flags) {
    H.Byte(' ').Int(Id).Raw(Name).Raw(QByteArray(4, '\x01')).Int(0).Int(0).Raw(QByteArray(8, '\x7F'));
    H.Byte(Flags);
  };
  record(1, QByteArray("Anna\0\0\0\0\0\x04", 10), 0x01);
  record(2, "Maximilian", 0x00);
  record(3, QByteArray(10, '\0'), 0x02);
  H.Byte(0x1A);
  return H.B;
}

TEST_F(SourceConventions, VisualFoxProNullFlagsAndKindsByHand)
{
  TDataSet D;
  ReadDbf(VisualFoxProFile(), QByteArray(), D);
  ASSERT_EQ(D.FieldCount(), 2);
  EXPECT_EQ(D.Fields[0].DataType, TFieldType::Integer);
  EXPECT_EQ(D.Fields[1].DataType, TFieldType::String);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"1", "2", "3"}));
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Anna", "Maximilian", "<null>"}));
  EXPECT_EQ(D.UnreadColumns,
            QStringList({"CODE (Binärdaten)", "DOK (Binärdaten)", "OLE (OLE-Objekt)", "X (Typ @)"}));
}

// A dBase III table written byte by byte from the format's tables: the
// header, a descriptor per column and the records, texts left-justified and
// every other value right-justified in its column's width.
struct DBaseColumn
{
  const char* Name;
  char Type;
  int Length;
  int Decimals;
};

QByteArray DBaseIII(const QList<DBaseColumn>& Columns, const QList<QList<QByteArray>>& Records)
{
  int RecordSize = 1;
  for (const DBaseColumn& C : Columns)
    RecordSize += C.Length;
  HandBytes H;
  H.Byte(0x03).Byte(124).Byte(1).Byte(2);
  H.Int(int32_t(Records.size()));
  const int HeaderSize = 32 + 32 * int(Columns.size()) + 1;
  H.B.append(char(HeaderSize & 0xFF)).append(char(HeaderSize >> 8));
  H.B.append(char(RecordSize & 0xFF)).append(char(RecordSize >> 8));
  H.B.append(QByteArray(17, '\0'));
  H.Byte(0x03).Byte(0).Byte(0);
  for (const DBaseColumn& C : Columns) {
    QByteArray N(C.Name);
    N.resize(11, '\0');
    H.Raw(N).Byte(uint8_t(C.Type)).Int(0).Byte(uint8_t(C.Length)).Byte(uint8_t(C.Decimals));
    H.B.append(QByteArray(14, '\0'));
  }
  H.Byte(0x0D);
  for (const QList<QByteArray>& Record : Records) {
    H.Byte(' ');
    for (qsizetype i = 0; i < Columns.size(); ++i) {
      const int Width = Columns[i].Length;
      H.Raw(Columns[i].Type == 'C' ? Record[i].leftJustified(Width) : Record[i].rightJustified(Width));
    }
  }
  H.Byte(0x1A);
  return H.B;
}

// A dBase III table byte by byte: whole numbers beyond 64 bits, amounts
// whose file writes fewer decimals than the column has, and a binary memo.
TEST_F(SourceConventions, DBaseNumbersKeepTheirDigitsAndScaleByHand)
{
  const QByteArray File =
    DBaseIII({{"SENDUNG", 'N', 20, 0}, {"NR", 'N', 19, 0}, {"BETRAG", 'N', 12, 4}, {"BILD", 'B', 10, 0}},
             {{"12345678901234567890", "9999999999999999999", "-0.5", "1"},
              {"-9223372036854775808", "-1", "1234.56789", "1"}});
  TDataSet D;
  QLocale::setDefault(German);
  ReadDbf(File, QByteArray(), D);
  ASSERT_EQ(D.FieldCount(), 3);
  EXPECT_EQ(D.Fields[0].DataType, TFieldType::Integer);
  EXPECT_EQ(D.Fields[2].DataType, TFieldType::Bcd);
  QStringList Shown;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      Shown << D.DisplayText(r, c);
  EXPECT_EQ(Shown, QStringList({"12345678901234567890", "9999999999999999999", "-0,5000",
                                "-9223372036854775808", "-1", "1234,56789"}));
  EXPECT_EQ(D.UnreadColumns, QStringList({"BILD (Binärdaten)"}));
}

// A number that no double holds is kept as written, never an empty cell:
// in a dBase column with or without decimals, in a text column whose type
// follows its values (which then stays a text column) and in one that
// schema.ini declares a number.
TEST_F(SourceConventions, NumbersNoDoubleHoldsAreKeptAsWritten)
{
  QLocale::setDefault(German);
  const QByteArray Long = '1' + QByteArray(309, '0');
  TDataSet D;
  ReadDbf(DBaseIII({{"BETRAG", 'N', 8, 2}, {"NR", 'N', 8, 0}}, {{"1e999", "1e999"}, {"-1e-400", "7"}}),
          QByteArray(), D);
  ASSERT_EQ(D.RecordCount(), 2);
  EXPECT_EQ(QStringList({D.DisplayText(0, 0), D.DisplayText(0, 1), D.DisplayText(1, 0), D.DisplayText(1, 1)}),
            QStringList({"1e999", "1e999", "-1e-400", "7"}));

  TTextOptions Inferred;
  Inferred.Delimiter = u';';
  Inferred.DecimalSymbol = u',';
  ReadText("Nr;Betrag\n" + Long + ";" + Long + ",5\n1;2,5\n", Inferred, D);
  ASSERT_EQ(D.RecordCount(), 2);
  for (int c = 0; c < 2; ++c)
    EXPECT_EQ(D.Fields[c].DataType, TFieldType::String) << c;
  EXPECT_EQ(D.Cell(0, 0), QVariant(QString::fromLatin1(Long)));
  EXPECT_EQ(D.Cell(0, 1), QVariant(QString::fromLatin1(Long + ",5")));

  TTextOptions Declared = Inferred;
  Declared.Columns = {TTextColumn{QStringLiteral("Nr"), true, TFieldType::Integer, 0},
                      TTextColumn{QStringLiteral("Betrag"), true, TFieldType::Float, 0}};
  ReadText("Nr;Betrag\n" + Long + ";" + Long + ",5\n1;2,5\n", Declared, D);
  ASSERT_EQ(D.RecordCount(), 2);
  EXPECT_EQ(D.Cell(0, 0), QVariant(QString::fromLatin1(Long)));
  EXPECT_EQ(D.Cell(0, 1), QVariant(QString::fromLatin1(Long + ",5")));
  EXPECT_EQ(D.Cell(1, 1), QVariant(2.5));
}

// The column formats of a dBase table: amounts of up to two decimals show
// two, numbers of more decimals every one of them; a document of an older
// version, whose formats follow the places of all the table's columns (the
// columns left out today included), keeps each format on its column.
TEST_F(SourceConventions, DBaseColumnFormatsKeepDecimalsAndPlaces)
{
  const QByteArray File = DBaseIII({{"NAME", 'C', 10, 0},
                                    {"FOTO", 'B', 10, 0},
                                    {"PREIS", 'N', 10, 2},
                                    {"GRAD", 'N', 9, 6},
                                    {"MENGE", 'N', 5, 0}},
                                   {{"Anna", "1", "1234.5", "48.137154", "5"}});
  QLocale::setDefault(German);
  const auto Shown = [&](const TColumnFormats& Formats) {
    TDataSet D;
    ReadDbf(File, QByteArray(), D);
    Formats.ApplyTo(D);
    QStringList Texts;
    for (int c = 0; c < D.FieldCount(); ++c)
      Texts << D.Fields[c].Name + u'=' + D.DisplayText(0, c);
    return Texts;
  };
  EXPECT_EQ(Shown(TColumnFormats{}),
            QStringList({"NAME=Anna", "PREIS=1234,50", "GRAD=48,137154", "MENGE=5"}));
  // Saved when FOTO was a column of the table.
  EXPECT_EQ(Shown(TColumnFormats{{0, 0, 7, 0, 2}, {}}),
            QStringList({"NAME=Anna", "PREIS=1.234,50", "GRAD=48,137154", "MENGE=5,0"}));
}

// Times as the file writes them, whatever the system's clocks do: the hour
// skipped in spring and the doubled one in autumn (in Berlin) read and
// print as written, and sort in the file's order.
TEST_F(SourceConventions, TimesInTheHoursTheClocksChangeReadAsWritten)
{
  const QByteArray OldTZ = qgetenv("TZ");
  const bool HadTZ = qEnvironmentVariableIsSet("TZ");
  qputenv("TZ", "Europe/Berlin");
  ::tzset();
  QLocale::setDefault(German);
  std::vector<QVariant> Column = {QStringLiteral("2021-03-28 01:59"), QStringLiteral("2021-03-28 02:30"),
                                  QStringLiteral("2021-10-31 02:30"), QStringLiteral("2021-10-31 03:00")};
  const TFieldType Type = InferColumn(Column, u',');
  QStringList Shown;
  for (const QVariant& V : Column)
    Shown << TDBValueFormatter::FieldText(V);
  bool Ordered = true;
  for (size_t i = 1; i < Column.size(); ++i)
    Ordered = Ordered && Column[i - 1].toDateTime() < Column[i].toDateTime();
  if (HadTZ)
    qputenv("TZ", OldTZ);
  else
    qunsetenv("TZ");
  ::tzset();
  EXPECT_EQ(int(Type), int(TFieldType::DateTime));
  EXPECT_EQ(Shown,
            QStringList({"28.03.2021 01:59", "28.03.2021 02:30", "31.10.2021 02:30", "31.10.2021 03:00"}));
  EXPECT_TRUE(Ordered);
}

// Texts of one column decide its type on the system of a locale, with the
// decimal sign chosen for the file.
TEST_F(SourceConventions, ColumnTypesFollowTheSystemsConventions)
{
  const QLocale French(QLocale::French, QLocale::France);
  const QLocale Japanese(QLocale::Japanese, QLocale::Japan);
  const struct
  {
    QLocale Locale;
    char16_t Decimal;
    QStringList Values;
    TFieldType Type;
    QStringList Cells; // the C form of each number ("" none)
  } Cases[] = {
    {German, u',', {"1.000,50", "999,99", "-1.234.567,5"}, TFieldType::Float, {"1000.5", "999.99", "-1234567.5"}},
    {German, u',', {"1.000", "2.500.000"}, TFieldType::Integer, {"1000", "2500000"}},
    {German, u',', {"1.00,5"}, TFieldType::String, {}},       // groups of three
    {German, u',', {"1.0000"}, TFieldType::String, {}},       // groups of three
    {German, u',', {"12.34.567"}, TFieldType::String, {}},    // groups of three
    {German, u',', {"0.123"}, TFieldType::String, {}},        // no group starts with 0
    {German, u',', {"1.000."}, TFieldType::String, {}},       // a separator ends no number
    {German, u',', {"1,000.5"}, TFieldType::String, {}},      // English grouping, German decimal sign
    {British, u'.', {"1,000.50", "2.5"}, TFieldType::Float, {"1000.5", "2.5"}},
    {British, u'.', {"1,00"}, TFieldType::String, {}},
    // The chosen decimal sign is the system's group separator: the other
    // sign groups.
    {German, u'.', {"1,000.5", "1.5"}, TFieldType::Float, {"1000.5", "1.5"}},
    {British, u',', {"1.000,5", "1,5"}, TFieldType::Float, {"1000.5", "1.5"}},
    {French, u',', {"1 000,5", QString::fromUtf8("12\u202F345"), QString::fromUtf8("1\u00A0000")}, TFieldType::Float,
     {"1000.5", "12345", "1000"}},
    // The French group separator is a blank; a tab is none.
    {French, u',', {"1\t000"}, TFieldType::String, {}},
    {American, u'.', {"89490200001234567890", "1"}, TFieldType::Integer, {"89490200001234567890", "1"}},
    {British, u'.', {"03/04/2020", "25/12/2020 10:30"}, TFieldType::DateTime, {}},
    {American, u'.', {"03/04/2020", "12/25/2020"}, TFieldType::Date, {}},
    {American, u'.', {"25/12/2020"}, TFieldType::String, {}},
    {German, u',', {"25/12/2020", "24.12.2004"}, TFieldType::Date, {}},
    {Japanese, u'.', {"2020/12/25", "2004-12-24"}, TFieldType::Date, {}},
    {Japanese, u'.', {"25/12/2020"}, TFieldType::String, {}},
    {British, u'.', {"2020/12/25"}, TFieldType::String, {}},
    // An exponent beyond what a cell keeps is no number.
    {American, u'.', {"1.5e3", "2.5"}, TFieldType::Float, {}},
    {American, u'.', {"1e500", "2.5"}, TFieldType::String, {}},
    {German, u',', {"2,5", "-1E-500"}, TFieldType::String, {}},
    // Beyond a double's range, whatever the digits: kept as written.
    {German, u',', {"2,5", "1,8e308"}, TFieldType::String, {}},
    {American, u'.', {"1e399"}, TFieldType::String, {}},
    {American, u'.', {"1e-400"}, TFieldType::String, {}},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE((K.Locale.name() + u' ' + K.Values.join(u'|')).toStdString());
    QLocale::setDefault(K.Locale);
    std::vector<QVariant> Column;
    for (const QString& V : K.Values)
      Column.push_back(V);
    EXPECT_EQ(int(InferColumn(Column, QChar(K.Decimal))), int(K.Type));
    if (!K.Cells.isEmpty()) {
      QStringList Cells;
      for (const QVariant& V : Column)
        Cells << (ExactOf(V) ? ExactOf(V)->CText() : QStringLiteral("?"));
      EXPECT_EQ(Cells, K.Cells);
    }
  }
  QLocale::setDefault(American);
  std::vector<QVariant> Huge = {QStringLiteral("1e500")};
  InferColumn(Huge, u'.');
  EXPECT_EQ(Huge[0], QVariant(QStringLiteral("1e500"))) << "kept as written";
  QLocale::setDefault(British);
  std::vector<QVariant> Dates = {QStringLiteral("03/04/2020")};
  InferColumn(Dates, u'.');
  EXPECT_EQ(Dates[0].toDate(), QDate(2020, 4, 3));
}

// A column whose every number is written with the same decimals keeps
// them under the default format, as a dBase column keeps its scale: an
// amount "12,00" prints so, not "12"; numbers of differing decimals print
// as they are.
TEST_F(SourceConventions, WrittenDecimalsAreKept)
{
  const struct
  {
    QLocale Locale;
    char16_t Decimal;
    const char* Text;
    QStringList Shown;
    int Decimals;
  } Cases[] = {
    {German, u',', "Preis\n12,00\n1.234,50\n\n-0,10\n", {"12,00", "1234,50", "-0,10"}, 2},
    {British, u',', "Preis\n12,00\n1.234,50\n", {"12.00", "1234.50"}, 2},
    {British, u'.', "Preis\n0.125\n10.000\n", {"0.125", "10.000"}, 3},
    {German, u',', "Preis\n12,5\n3,25\n", {"12,5", "3,25"}, -1},
    {German, u',', "Preis\n12,50\n3\n", {"12,5", "3"}, -1},
    {German, u',', "Preis\n1,50E3\n2,50\n", {"1500", "2,5"}, -1},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Text);
    QLocale::setDefault(K.Locale);
    TTextOptions O;
    O.Delimiter = u';';
    O.DecimalSymbol = QChar(K.Decimal);
    TDataSet D;
    ReadText(K.Text, O, D);
    ASSERT_EQ(D.FieldCount(), 1);
    EXPECT_EQ(D.Fields[0].DataType, TFieldType::Float);
    EXPECT_EQ(D.Fields[0].Decimals, K.Decimals);
    QStringList Shown;
    for (int r = 0; r < D.RecordCount(); ++r)
      Shown << D.DisplayText(r, 0);
    EXPECT_EQ(Shown, K.Shown);
  }
}

// "betrag größer 999,99" on the German amounts keeps the three above it,
// and the column sorts by value, not as text.
TEST_F(SourceConventions, GroupedNumbersFilterAndSortAsNumbers)
{
  RegisterFilterModel();
  const QString File = ConventionsData + QStringLiteral("betraege-de.csv");
  QLocale::setDefault(German);
  TFilterRows Rows;
  FillFilterFelder(Rows.Felder, Open(German, dskText, File).Fields);
  Rows.SetCell(0, 0, QStringLiteral("betrag"));
  Rows.SetCell(0, 1, QStringLiteral("größer"));
  Rows.SetCell(0, 2, QStringLiteral("999,99"));
  const QString Criteria = MakeCriteriaText(true, Rows.GetCriteria());
  const auto Ids = [](const TDataSet& D) {
    QStringList Out;
    for (int r = 0; r < D.RecordCount(); ++r)
      Out << D.Cell(r, 0).toString();
    return Out;
  };
  EXPECT_EQ(Ids(Open(German, dskText, File, Criteria)), QStringList({"1", "4", "5"}));
  EXPECT_EQ(Ids(Open(German, dskText, File, QString(), 2)), QStringList({"3", "2", "1", "4", "5"}));
  EXPECT_EQ(Ids(Open(German, dskText, File, QString(), -2)), QStringList({"5", "4", "1", "2", "3"}));
}

// dBase amounts and card numbers beyond 64 bits are filtered and sorted by
// value.
TEST_F(SourceConventions, LongNumbersAndAmountsFilterAndSortByValue)
{
  RegisterFilterModel();
  const auto Column = [](const TDataSet& D, int Field) {
    QStringList Out;
    for (int r = 0; r < D.RecordCount(); ++r)
      Out << D.DisplayText(r, Field);
    return Out;
  };
  const struct
  {
    const char* File;
    int Kind;
    const char* Field;
    const char* Comparison;
    const char* Value;
    int Shown;
    QStringList Kept;
    QStringList Ascending;
  } Cases[] = {
    {"lager.dbf", dskDBase3, "BETRAG", "größer", "0,5", 0, {"1234567890123456768"},
     {"", "-42", "1234567890123456768"}},
    {"karten.csv", dskText, "karte", "ist nicht leer", "", 0,
     {"89490200001234567890", "9223372036854775807", "8949020000123456789", "12345678901234567890123"},
     {"8949020000123456789", "9223372036854775807", "89490200001234567890", "12345678901234567890123"}},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.File);
    const QString File = ConventionsData + QLatin1String(K.File);
    const TDataSet All = Open(German, K.Kind, File);
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, All.Fields);
    Rows.SetCell(0, 0, QLatin1String(K.Field));
    Rows.SetCell(0, 1, QString::fromUtf8(K.Comparison));
    Rows.SetCell(0, 2, QLatin1String(K.Value));
    EXPECT_EQ(Column(Open(German, K.Kind, File, MakeCriteriaText(true, Rows.GetCriteria())), K.Shown), K.Kept);
    EXPECT_EQ(Column(Open(German, K.Kind, File, QString(), All.FindField(QLatin1String(K.Field)) + 1), K.Shown),
              K.Ascending);
  }
}

// A "schema.ini" too large to read is named as the text file's settings,
// in the user's language, and writing the dialog's section changes nothing.
TEST_F(SourceConventions, ASettingsFileTooLargeIsNamedInTheUsersLanguage)
{
  const QString Csv = Dir.filePath(QStringLiteral("liste.csv"));
  const QString Ini = Dir.filePath(QStringLiteral("schema.ini"));
  WriteFile(Csv, "a,b\r\n1,2\r\n");
  {
    QFile F(Ini);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_TRUE(F.resize(70140048));
  }
  const QString Named = QDir::toNativeSeparators(Ini);
  const struct
  {
    int Language;
    QString Message;
  } Cases[] = {
    {0, "Die Einstellungen der Textdatei in " + Named +
          " können nicht gelesen werden.\r\n\r\nDie Datei ist größer als 1 MB."},
    {1, "The settings of the text file in " + Named + " cannot be read.\r\n\r\nThe file is larger than 1 MB."},
  };
  for (const auto& K : Cases) {
    Localizer().SetLanguage(K.Language);
    QString Read, Written;
    try {
      Open(German, dskText, Csv);
    } catch (const Exception& E) {
      Read = E.Message();
    }
    try {
      WriteSchemaSection(Csv, TSchemaChoice{"true", "ANSI", ",", "Delimited(,)", ""});
    } catch (const Exception& E) {
      Written = E.Message();
    }
    EXPECT_EQ(Read, K.Message);
    EXPECT_EQ(Written, K.Message);
    EXPECT_EQ(QFileInfo(Ini).size(), 70140048);
  }
  Localizer().SetLanguage(0);
}

} // namespace printing_source_conventions_test_cases
