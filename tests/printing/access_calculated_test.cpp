// Calculated columns of Access 2010 and later: each row keeps the last
// result in a wrapper, in the kind the column's property "ResultType"
// names, which may differ from the kind its descriptor gives. The
// databases are written page by page from the format's description by
// tests/data/mdb/make-calculated.py; the values it stored are the oracle.
// The database library itself reads these columns wrong (mdb-export gives
// empty texts, 0 and 268435456 for them).
#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "printing/ColumnFormats.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"
#include "printing/MdbValues.h"
#include "printing/SourceConnection.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTime>

#include <limits>

namespace printing_access_calculated_test_cases {

using namespace datasource;

namespace {

QString CalcDatabase(const char* Name) { return QStringLiteral(QUIRA_TEST_DATA "/mdb/") + QLatin1String(Name); }

class AccessCalculated : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ResetLocalizer();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  void TearDown() override { QLocale::setDefault(Saved); }

  // The table "Personal" as the catcher reads it, and what the user is told.
  TDataSet Personal(const char* File, QStringList& Told, int SortColumn = 0)
  {
    auto C = OpenSourceConnection(dskAccess, CalcDatabase(File), QString(), nullptr,
                                  [&](const QString& W) { Told << W; });
    TDataSet D;
    C->Run(TQuerySpec{QStringLiteral("Personal"), QString(), SortColumn}, D, nullptr);
    return D;
  }

  FakeServices Fakes;
  QLocale Saved;
};

// An expected cell: "" null, "n:" a number by its C text, "t:" a text,
// "b:" yes (1) or no (0), "d:" a date and time, "h:" a time of the day 0.
void ExpectCell(const TDataSet& D, int Row, const QString& Column, const QString& Expected)
{
  SCOPED_TRACE(QStringLiteral("record %1, %2: %3").arg(Row + 1).arg(Column, Expected).toStdString());
  const int F = D.FindField(Column);
  ASSERT_GE(F, 0);
  const QVariant V = D.Cell(Row, F);
  if (Expected.isEmpty()) {
    EXPECT_FALSE(V.isValid()) << V.toString().toStdString();
    return;
  }
  const QString Kind = Expected.left(2), Text = Expected.mid(2);
  if (Kind == QLatin1String("n:")) {
    const std::optional<TExactNumber> Got = ExactOf(V), Want = TExactNumber::FromCText(Text);
    ASSERT_TRUE(Got && Want) << V.toString().toStdString();
    EXPECT_EQ(TExactNumber::Compare(*Got, *Want), 0) << Got->CText().toStdString();
  } else if (Kind == QLatin1String("t:")) {
    EXPECT_EQ(V.typeId(), QMetaType::QString);
    EXPECT_EQ(V.toString(), Text);
  } else if (Kind == QLatin1String("b:")) {
    EXPECT_EQ(V.typeId(), QMetaType::Bool);
    EXPECT_EQ(V.toBool(), Text == QLatin1String("1"));
  } else if (Kind == QLatin1String("d:")) {
    EXPECT_EQ(V.toDateTime(), WallClockFromIso(Text));
  } else {
    EXPECT_EQ(V.typeId(), QMetaType::QTime);
    EXPECT_EQ(V.toTime(), QTime::fromString(Text, Qt::ISODate));
  }
}

const QString LongName = QStringLiteral("Ein langer Name, ").repeated(200).left(3000);

} // namespace

// Every kind of result, as Access shows it: texts compressed and not (with
// characters beyond Latin-1 between), memos in the row, on one LVAL page
// and along a chain of two, currency and Decimal amounts of every digit, a
// Single by its shortest text, dates before 1900 and of the day 0, the
// integers at their ends, GUIDs; nulls by the row's null mask and by an
// empty result. The columns of their own read as before; those without a
// result type, or of a kind that is not read, are named when the table
// opens.
TEST_F(AccessCalculated, StoredResultsAreReadAsAccessShowsThem)
{
  QStringList Told;
  const TDataSet D = Personal("V2010_calculated.accdb", Told);
  const QStringList Names = {"ID",     "Vorname", "Nachname", "Gehalt",    "NameKomplett", "AlleNamen",
                             "Monatsgehalt", "Wochengehalt", "IstReich", "Anteil", "Faktor", "Jubilaeum",
                             "Jahre",  "Stufe",   "Klasse",   "Kennung", "GrosseZahl"};
  const TFieldType Types[] = {TFieldType::Integer, TFieldType::String,   TFieldType::String,
                              TFieldType::Currency, TFieldType::String,  TFieldType::Memo,
                              TFieldType::Currency, TFieldType::Bcd,     TFieldType::Boolean,
                              TFieldType::Float,   TFieldType::Float,    TFieldType::DateTime,
                              TFieldType::Integer, TFieldType::Integer,  TFieldType::Integer,
                              TFieldType::String,  TFieldType::Bcd};
  ASSERT_EQ(D.FieldCount(), Names.size());
  for (int i = 0; i < D.FieldCount(); ++i) {
    EXPECT_EQ(D.Fields[i].Name, Names[i]);
    EXPECT_EQ(int(D.Fields[i].DataType), int(Types[i])) << Names[i].toStdString();
  }
  // A Decimal result keeps the decimals each value has.
  EXPECT_EQ(D.Fields[7].Decimals, -1);
  EXPECT_EQ(D.Fields[16].Decimals, -1);
  ASSERT_EQ(D.RecordCount(), 3);

  const QStringList Rows[] = {
    {"n:1", "t:Bruce", "t:Wayne", "n:1000000", "t:Wayne, Bruce", "t:Bruce Wayne / Wayne, Bruce",
     "n:83333.3333", "n:19230.7692307692", "b:1", "n:50.325", "n:1.5", "d:2024-06-01 13:45:30",
     "n:268435456", "n:-2", "n:200", "t:{6F9619FF-8B86-D011-B42D-00C04FC964FF}",
     "n:56505085819.424791296572280180"},
    {"n:2", "t:Ζωή", "t:Смирнова", "n:-12345000", "t:Смирнова, Ζωή", "t:Ζωή Смирнова / Смирнова, Ζωή",
     "n:-102.875", "n:-1234567890123456789012.34", "b:0", "n:0.15", "n:-0.1", "d:1850-06-15 00:00:00",
     "n:-1", "n:32767", "n:0", "t:{01234567-89AB-CDEF-0123-456789ABCDEF}",
     "n:-0.0784734499180612994241100748"},
    {"n:3", "t:John", "t:Doe", "", "t:Doe, Jöhn € 1", "t:" + LongName, "", "", "b:1", "n:1e-7", "n:1e300",
     "h:12:00:00", "n:0", "n:-32768", "n:255", "", "n:0"},
  };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < Names.size(); ++c)
      ExpectCell(D, r, Names[c], Rows[r][c]);

  // As the labels print them.
  TDataSet Shown = D;
  TColumnFormats{}.ApplyTo(Shown);
  EXPECT_EQ(Shown.DisplayText(0, 6), QStringLiteral("83333,33"));
  // Decimals with the scale each has, as a Decimal column's values show.
  EXPECT_EQ(Shown.DisplayText(0, 7), QStringLiteral("19230,7692307692"));
  EXPECT_EQ(Shown.DisplayText(0, 16), QStringLiteral("56505085819,424791296572280180"));
  EXPECT_EQ(Shown.DisplayText(2, 16), QStringLiteral("0,00000000"));
  EXPECT_EQ(Shown.DisplayText(0, 9), QStringLiteral("50,325"));
  EXPECT_EQ(Shown.DisplayText(1, 7), QStringLiteral("-1234567890123456789012,34"));

  EXPECT_EQ(
    Told,
    QStringList({FormatLangText(QStringLiteral("IDS_DQ_NICHTLESBAR"),
                                {QDir::toNativeSeparators(CalcDatabase("V2010_calculated.accdb")),
                                 QStringLiteral("OhneTyp (berechnetes Feld), Bild (berechnetes Feld)")})}));
}

// A table written by Access 2010 (tests/data/mdb/calcFieldTestV2010.accdb):
// its calculated columns of texts, a memo, whole numbers, currency, Doubles,
// Decimals, a Single and yes/no values read as the published test of an
// independent reader (Jackcess) expects them, every record; the columns of
// its own beside them too.
TEST_F(AccessCalculated, AFileOfAccess2010ReadsAsAnIndependentReaderReadsIt)
{
  auto C = OpenSourceConnection(dskAccess, CalcDatabase("calcFieldTestV2010.accdb"), QString(), nullptr,
                                [](const QString& W) { ADD_FAILURE() << W.toStdString(); });
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("Table1"), QString(), 0}, D, nullptr);
  const QStringList Names = {"ID",           "FirstName",  "LastName",      "LastFirst",  "City",
                             "LastFirstLen", "Salary",     "MonthlySalary", "IsRich",     "AllNames",
                             "WeeklySalary", "SalaryTest", "BoolTest",      "Popularity", "DecimalTest",
                             "FloatTest",    "BigNumTest"};
  ASSERT_EQ(D.FieldCount(), Names.size());
  for (int i = 0; i < D.FieldCount(); ++i)
    EXPECT_EQ(D.Fields[i].Name, Names[i]);
  EXPECT_EQ(int(D.Fields[8].DataType), int(TFieldType::Boolean));
  EXPECT_EQ(int(D.Fields[12].DataType), int(TFieldType::Boolean));
  EXPECT_EQ(int(D.Fields[15].DataType), int(TFieldType::Float));
  ASSERT_EQ(D.RecordCount(), 4);
  const QStringList Rows[] = {
    {"n:1", "t:Bruce", "t:Wayne", "t:Wayne, Bruce", "t:Gotham", "n:12", "n:1000000", "n:83333.3333", "b:1",
     "t:Wayne, Bruce=Wayne, Bruce", "n:19230.7692307692", "n:1000000", "b:1", "n:50.325", "n:50.325",
     "n:2583.2092", "n:56505085819.424791296572280180"},
    {"n:2", "t:Bart", "t:Simpson", "t:Simpson, Bart", "t:Springfield", "n:13", "n:-1", "n:-0.0833", "b:0",
     "t:Simpson, Bart=Simpson, Bart", "n:-0.0192307692307692", "n:-1", "b:1", "n:-36.2222", "n:-36.2222",
     "n:0.0035889593", "n:-0.0784734499180612994241100748"},
    {"n:3", "t:John", "t:Doe", "t:Doe, John", "t:Nowhere", "n:9", "n:0", "n:0", "b:0",
     "t:Doe, John=Doe, John", "n:0", "n:0", "b:1", "n:0.0123", "n:0.0123", "n:0", "n:0"},
    {"n:4", "t:Test", "t:User", "t:User, Test", "t:Hockessin", "n:10", "n:100", "n:8.3333", "b:0",
     "t:User, Test=User, Test", "n:1.92307692307692", "n:100", "b:1", "n:102030405060.654321",
     "n:102030405060.654321", "n:1.27413e-10", "n:0.0000002787019289824216980830"},
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < Names.size(); ++c)
      ExpectCell(D, r, Names[c], Rows[r][c]);
}

// Stored results that cannot be read (a length beyond their place, a
// wrapper cut short, a Double of 3 bytes, a Decimal of scale 200, a Long
// of 2 bytes, a memo on a page past the end of the file and one whose
// chain runs in a circle) stay empty, and the user is told each column
// with the count and the first record; every other value is read. A
// calculated yes/no column, whose value would be a bit of the row, is
// left out and named.
TEST_F(AccessCalculated, DamagedResultsStayEmptyAndAreNamed)
{
  QStringList Told;
  const TDataSet D = Personal("V2010_calculated_damaged.accdb", Told);
  ASSERT_EQ(D.RecordCount(), 3);
  EXPECT_EQ(D.FindField(QStringLiteral("Schalter")), -1);
  const struct
  {
    int Row;
    const char* Column;
    QString Expected;
  } Cells[] = {
    {0, "Monatsgehalt", ""},      {0, "Faktor", ""},       {1, "Faktor", ""},
    {1, "Wochengehalt", ""},      {1, "AlleNamen", ""},    {2, "AlleNamen", ""},
    {2, "Jahre", ""},             {0, "AlleNamen", "t:Bruce Wayne / Wayne, Bruce"},
    {0, "Wochengehalt", "n:19230.7692307692"},                   {1, "Monatsgehalt", "n:-102.875"},
    {2, "Faktor", "n:1e300"},     {1, "Jahre", "n:-1"},    {2, "NameKomplett", "t:Doe, Jöhn € 1"},
  };
  for (const auto& C : Cells)
    ExpectCell(D, C.Row, QLatin1String(C.Column), C.Expected);
  const QString File = QDir::toNativeSeparators(CalcDatabase("V2010_calculated_damaged.accdb"));
  EXPECT_EQ(Told,
            QStringList({FormatLangText(QStringLiteral("IDS_DQ_NICHTLESBAR"),
                                        {File, QStringLiteral("OhneTyp (berechnetes Feld), Bild (berechnetes "
                                                              "Feld), Schalter (berechnetes Feld)")}),
                         FormatLangText(QStringLiteral("IDS_DQ_BERECHNETWERTE"),
                                        {QStringLiteral("Personal"),
                                         QStringLiteral("AlleNamen (Werte: 2; der erste in Datensatz 2); "
                                                        "Monatsgehalt (Werte: 1; der erste in Datensatz 1); "
                                                        "Wochengehalt (Werte: 1; der erste in Datensatz 2); "
                                                        "Faktor (Werte: 2; der erste in Datensatz 1); "
                                                        "Jahre (Werte: 1; der erste in Datensatz 3)")})}));
}

// The records sorted by a calculated column: texts, amounts and dates by
// their values, both ways (a time of the day 0 is 30.12.1899, after 1850).
TEST_F(AccessCalculated, RecordsSortByCalculatedColumns)
{
  const struct
  {
    const char* Column;
    bool Descending;
    QList<qint64> Ids;
  } Cases[] = {
    {"NameKomplett", false, {3, 1, 2}}, {"NameKomplett", true, {2, 1, 3}},
    {"Faktor", false, {2, 1, 3}},       {"Wochengehalt", true, {1, 2, 3}},
    {"Jubilaeum", false, {2, 3, 1}},    {"GrosseZahl", false, {2, 3, 1}},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(std::string(K.Column) + (K.Descending ? " descending" : ""));
    QStringList Told;
    const TDataSet Plain = Personal("V2010_calculated.accdb", Told);
    const int Column = Plain.FindField(QLatin1String(K.Column)) + 1;
    ASSERT_GT(Column, 0);
    const TDataSet D = Personal("V2010_calculated.accdb", Told, K.Descending ? -Column : Column);
    QList<qint64> Ids;
    for (int r = 0; r < D.RecordCount(); ++r)
      Ids << D.Cell(r, 0).toLongLong();
    EXPECT_EQ(Ids, K.Ids);
  }
}

// The decoding of stored results from bytes written out by hand: the
// wrapper, a Decimal's groups of digits in each of their lengths, the
// largest currency, compressed text switching to two bytes a character and
// back, a GUID; too few bytes and unknown kinds are no value.
TEST(AccessCalculatedBytes, ResultsFromTheirBytes)
{
  const auto Bytes = [](std::initializer_list<int> B) {
    QByteArray Out;
    for (int b : B)
      Out += char(b);
    return Out;
  };
  // The wrapper: 16 bytes, the length, the result, 3 more.
  const QByteArray Wrapped = QByteArray(16, '\x7f') + Bytes({2, 0, 0, 0, 'a', 'b', 0, 0, 0});
  EXPECT_EQ(calculated::Unwrapped(Wrapped), QByteArray("ab"));
  EXPECT_EQ(calculated::Unwrapped(Wrapped.left(22)), QByteArray("ab"));
  EXPECT_FALSE(calculated::Unwrapped(Wrapped.left(21)));
  EXPECT_FALSE(calculated::Unwrapped(Wrapped.left(19)));
  EXPECT_FALSE(calculated::Unwrapped(QByteArray(16, '\0') + Bytes({0xff, 0xff, 0xff, 0xff, 1, 2, 3})));

  const struct
  {
    int Type;
    QByteArray Result;
    QString Expected; // as ExpectCell; "-" for no value
  } Cases[] = {
    // Decimal: length, scale, sign, then the groups (most significant
    // first, each little-endian): 4 + 8 bytes (2^64 + 5), 8 bytes, 8 + 8
    // bytes (2^64 * 3 + 2), 4 bytes; a length of 0 takes the bytes there are.
    {0x10, Bytes({14, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}), "n:18446744073709551621"},
    {0x10, Bytes({14, 0, 3, 0x80, 0, 0, 0, 0, 0xd2, 0x04, 0, 0, 0, 0, 0, 0}), "n:-1.234"},
    {0x10, Bytes({10, 0, 2, 0, 0x39, 0x30, 0, 0, 0, 0, 0, 0}), "n:123.45"},
    {0x10, Bytes({18, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}), "n:55340232221128654850"},
    {0x10, Bytes({6, 0, 1, 0, 7, 0, 0, 0}), "n:0.7"},
    {0x10, Bytes({0, 0, 28, 0x80, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), "n:-0.0000000000000000000000000001"},
    {0x10, Bytes({14, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "n:0"},
    {0x10, Bytes({14, 0, 29, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), "-"},
    {0x10, Bytes({14, 0, 0, 0, 1, 0}), "-"},
    // Currency: ten-thousandths in 64 bits, to the ends of the range.
    {0x05, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80}), "n:-922337203685477.5808"},
    {0x05, Bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}), "n:922337203685477.5807"},
    {0x05, Bytes({1, 0, 0, 0, 0, 0, 0}), "-"},
    // Texts: compressed with a Euro sign between two-byte switches, and not.
    {0x0A, Bytes({0xff, 0xfe, 'A', 0, 0xac, 0x20, 0, 'B'}), "t:A€B"},
    {0x0A, Bytes({0xff, 0xfe, 0xe4}), "t:ä"},
    {0x0A, Bytes({'A', 0, 0x16, 0x04}), "t:AЖ"},
    {0x0C, Bytes({'x', 0}), "t:x"},
    // Integers of each size; too few bytes.
    {0x02, Bytes({0xff}), "n:255"},
    {0x03, Bytes({0x00, 0x80}), "n:-32768"},
    {0x04, Bytes({0xff, 0xff, 0xff, 0x7f}), "n:2147483647"},
    {0x04, Bytes({1, 2, 3}), "-"},
    {0x13, Bytes({0, 0, 0, 0, 0, 0, 0, 0x80}), "n:-9223372036854775808"},
    {0x01, Bytes({0x01}), "b:1"},
    {0x01, Bytes({0x00}), "b:0"},
    {0x06, Bytes({0x9a, 0x99, 0x19, 0x3e}), "n:0.15"},
    {0x07, Bytes({0, 0, 0, 0, 0, 0, 0xf8, 0x3f}), "n:1.5"},
    {0x0F, Bytes({0x67, 0x45, 0x23, 0x01, 0xab, 0x89, 0xef, 0xcd, 1, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}),
     "t:{01234567-89AB-CDEF-0123-456789ABCDEF}"},
    {0x0F, Bytes({1, 2, 3}), "-"},
    // An empty result is null whatever its kind; unknown kinds are none.
    {0x07, QByteArray(), ""},
    {0x09, Bytes({1}), "-"},
    {0x0B, Bytes({1}), "-"},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(QStringLiteral("type %1, %2: %3")
                   .arg(K.Type)
                   .arg(QString::fromLatin1(K.Result.toHex(' ')), K.Expected)
                   .toStdString());
    const std::optional<QVariant> V = calculated::Value(K.Result, K.Type);
    if (K.Expected == QLatin1String("-")) {
      EXPECT_FALSE(V);
      continue;
    }
    ASSERT_TRUE(V);
    TDataSet One;
    One.Fields.append(TDataField{QStringLiteral("x"), calculated::FieldType(K.Type)});
    std::vector<QVariant> Row{*V};
    One.AppendRow(Row);
    ExpectCell(One, 0, QStringLiteral("x"), K.Expected);
  }
}

} // namespace printing_access_calculated_test_cases
