// Number and date filters compare values as the labels show them: a
// workbook's formula result 0.1 + 0.2 shows "0,3" and is "gleich 0,3"; an
// amount of two decimals 2.675 shows "2,68" and is "gleich 2,68", not
// "größer 2,68"; a sheet's cell as its format shows it ("2,68 EUR", a
// percentage "0,0%" at its decimals plus two, a fraction " 1/8" as 0,125);
// a value kept as text because it is no number ("**********", "n/a", "(7,00
// €)", 'abc', "auf Anfrage" among a sheet's prices) or no date
// ("unbekannt") satisfies no number or date comparison, and "1.234,56",
// which the label reads as 1234,56, is "gleich 1234,56"; under a column
// format the user chose, each number as that format prints it (an SQLite
// REAL 9.99 under "1000" prints 10 and is "gleich 10"). Every source kind
// is read without a filter; the texts its labels show are the oracle for
// the records each filter keeps, sorted or not.
#include "DataSourceSupport.h"
#include "FilterOracles.h"
#include "XlsBookWriter.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "printing/ColumnFormats.h"
#include "printing/DBValueFormatter.h"
#include "printing/DataServer.h"
#include "printing/DataSet.h"
#include "printing/ExactNumber.h"
#include "printing/FilterFelder.h"
#include "printing/SourceConnection.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace printing_shown_values_filter_test_cases {

namespace {

using namespace xlsbook;

// A dBase III table written byte by byte: numbers right-justified in their
// width, as dBase writes them.
struct ShownDbfColumn
{
  const char* Name;
  char Type;
  int Length;
  int Decimals;
};

QByteArray ShownDbf(const QList<ShownDbfColumn>& Columns, const QList<QList<QByteArray>>& Records)
{
  int RecordSize = 1;
  for (const ShownDbfColumn& C : Columns)
    RecordSize += C.Length;
  HandBytes H;
  H.Byte(0x03).Byte(124).Byte(1).Byte(2);
  H.Int(int32_t(Records.size()));
  const int HeaderSize = 32 + 32 * int(Columns.size()) + 1;
  H.B.append(char(HeaderSize & 0xFF)).append(char(HeaderSize >> 8));
  H.B.append(char(RecordSize & 0xFF)).append(char(RecordSize >> 8));
  H.B.append(QByteArray(17, '\0'));
  H.Byte(0x03).Byte(0).Byte(0);
  for (const ShownDbfColumn& C : Columns) {
    QByteArray N(C.Name);
    N.resize(11, '\0');
    H.Raw(N).Byte(uint8_t(C.Type)).Int(0).Byte(uint8_t(C.Length)).Byte(uint8_t(C.Decimals));
    H.B.append(QByteArray(14, '\0'));
  }
  H.Byte(0x0D);
  for (const QList<QByteArray>& Record : Records) {
    H.Byte(' ');
    for (qsizetype i = 0; i < Columns.size(); ++i)
      H.Raw(Record[i].rightJustified(Columns[i].Length));
  }
  H.Byte(0x1A);
  return H.B;
}

// One source of the table: its kind, file or link and table, and the
// columns whose values are filtered (number or date).
struct ShownSource
{
  const char* Name;
  int Kind = dskText;
  QString File;
  QString Link;
  QString Table;
  QStringList Numbers;
  QStringList Dates;
};

QList<ShownSource> MakeSources(const QTemporaryDir& Dir)
{
  QList<ShownSource> Out;
  {
    // A text file whose schema.ini declares a double, an amount and a
    // date; what is none is kept as text and named.
    WriteFile(Dir.filePath(QStringLiteral("schema.ini")),
              "[preise.csv]\r\nColNameHeader=True\r\nCharacterSet=65001\r\nFormat=Delimited(;)\r\n"
              "DecimalSymbol=.\r\nDateTimeFormat=yyyy-mm-dd\r\nCol1=id Integer\r\nCol2=preis Double\r\n"
              "Col3=betrag Currency\r\nCol4=datum Date\r\n");
    WriteFile(Dir.filePath(QStringLiteral("preise.csv")), "id;preis;betrag;datum\r\n"
                                                          "1;0.30000000000000004;2.675;2024-04-03\r\n"
                                                          "2;0.3;2.68;2024-03-04\r\n"
                                                          "3;3.3000000000000003;(7,00 €);unbekannt\r\n"
                                                          "4;n/a;1000;\r\n"
                                                          "5;1234.56;99999999;2000-01-01\r\n"
                                                          "6;;-2.675;1999-12-31\r\n");
    Out << ShownSource{"text file",
                       dskText,
                       Dir.filePath(QStringLiteral("preise.csv")),
                       QString(),
                       QString(),
                       {QStringLiteral("preis"), QStringLiteral("betrag")},
                       {QStringLiteral("datum")}};
  }
  {
    WriteFile(Dir.filePath(QStringLiteral("preise.dbf")),
              ShownDbf({{"ID", 'N', 3, 0}, {"BETRAG", 'N', 12, 2}, {"DATUM", 'D', 8, 0}},
                       {{"1", "2.675", "20240403"},
                        {"2", "2.68", "20240304"},
                        {"3", "**********", "unbekann"},
                        {"4", "1.234,56", ""},
                        {"5", "99999999.99", "20000101"},
                        {"6", "-2.675", "19991231"},
                        {"7", "", "20240403"}}));
    Out << ShownSource{"dBase",
                       dskDBase3,
                       Dir.filePath(QStringLiteral("preise.dbf")),
                       QString(),
                       QString(),
                       {QStringLiteral("BETRAG")},
                       {QStringLiteral("DATUM")}};
  }
  {
    // Formula results as the workbook saved them, under the general
    // format and under "0.00"; a typed 0.3 and a text.
    Book B;
    B.Formats = {{164, QStringLiteral("0.00")},
                 {165, QStringLiteral("0.0%")},
                 {166, QStringLiteral("# ?/8")},
                 {167, QStringLiteral("0.00 \"EUR\"")},
                 {168, QStringLiteral("0.00 \"Meter\"")}};
    B.XfFormats = {0, 164, 165, 166, 167, 168};
    // "gemischt" holds the same cells and a text: a column of numbers that
    // keeps its text. Beside them prices with "auf Anfrage" once, shares,
    // eighths and amounts with their units, in rows 1 to 5.
    const QStringList Heads{"id", "preis", "gemischt", "angebot", "anteil", "bruch", "euro", "meter"};
    QByteArray c;
    for (int k = 0; k < Heads.size(); ++k)
      c += Label(0, k, 0, Heads[k]);
    const std::function<QByteArray(int Row, int Col)> More[] = {
      [](int R, int C) {
        return R == 4 ? Label(R, C, 0, QStringLiteral("auf Anfrage"))
                      : Number(R, C, 1, QList<double>{2.5, 100, 1234.5, 0, 3}[R - 1]);
      },
      [](int R, int C) {
        return Number(R, C, 2, QList<double>{0, 0.0000123456, 0.125, -0.0004, 0.0004}[R - 1]);
      },
      [](int R, int C) {
        return Number(R, C, 3, QList<double>{0.13, 0.125, 1.3, -0.06, 2}[R - 1]);
      },
      [](int R, int C) {
        return Number(R, C, 4, QList<double>{2.675, 2.68, -2.675, 1000, 2.665}[R - 1]);
      },
      [](int R, int C) {
        return Number(R, C, 5, QList<double>{2.675, 2.6749, 0.005, -0.005, 10}[R - 1]);
      },
    };
    const std::function<QByteArray(int Row, int Col)> Cells[] = {
      [](int R, int C) { return Formula(R, C, 0, NumberResult(0.1 + 0.2)); },
      [](int R, int C) { return Number(R, C, 0, 0.3); },
      [](int R, int C) { return Formula(R, C, 0, NumberResult(1.1 * 3)); },
      [](int R, int C) { return Formula(R, C, 1, NumberResult(10 * 1.19)); },
      [](int R, int C) { return Number(R, C, 1, 2.675); },
      [](int R, int C) { return C == 1 ? Number(R, C, 0, 5) : Label(R, C, 0, QStringLiteral("n/a")); },
      [](int R, int C) { return Number(R, C, 1, -2.675); },
      [](int R, int C) { return Number(R, C, 0, 1000); },
    };
    int Row = 1;
    for (const auto& Cell : Cells) {
      c += Number(Row, 0, 0, Row);
      c += Cell(Row, 1) + Cell(Row, 2);
      for (int k = 0; Row <= 5 && k < int(std::size(More)); ++k)
        c += More[k](Row, 3 + k);
      ++Row;
    }
    c += Number(Row, 0, 0, Row);
    B.Sheets << Sheet{QStringLiteral("Preise"), c};
    WriteFile(Dir.filePath(QStringLiteral("preise.xls")), B.File());
    Out << ShownSource{"Excel",
                       dskExcel97,
                       Dir.filePath(QStringLiteral("preise.xls")),
                       QString(),
                       QString(),
                       {QStringLiteral("preis"), QStringLiteral("gemischt"), QStringLiteral("angebot"),
                        QStringLiteral("anteil"), QStringLiteral("bruch"), QStringLiteral("euro"),
                        QStringLiteral("meter")},
                       {}};
  }
  {
    // SQLite keeps what each value holds: a DECIMAL(10,2) 2.675, a REAL
    // 0.1 + 0.2, a text in a NUMERIC and in a DATE column.
    const QString File = Dir.filePath(QStringLiteral("preise.sqlite"));
    QFile::remove(File);
    {
      QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shownfill"));
      Db.setDatabaseName(File);
      EXPECT_TRUE(Db.open());
      QSqlQuery q(Db);
      for (const char* S : {
             "CREATE TABLE preise (id INTEGER, betrag DECIMAL(10,2), wert REAL, zahl NUMERIC, datum DATE)",
             "INSERT INTO preise VALUES (1, 2.675, 0.1 + 0.2, 5, '2024-04-03')",
             "INSERT INTO preise VALUES (2, 2.68, 0.3, 'abc', 'unbekannt')",
             "INSERT INTO preise VALUES (3, 'abc', 1.1 * 3, 1000, NULL)",
             "INSERT INTO preise VALUES (4, 1000, 'n/a', 0, '2000-01-01')",
             "INSERT INTO preise VALUES (5, -2.675, 10 * 1.19, -1, '1999-12-31')",
             "INSERT INTO preise VALUES (6, NULL, NULL, NULL, '2024-03-04')",
             // A whole REAL of 16 digits prints every digit.
             "INSERT INTO preise VALUES (7, NULL, 1234567890123456.0, NULL, NULL)",
             // Under a format the user chose: 10 under "1000", 2,68 under
             // "1000,00".
             "INSERT INTO preise VALUES (8, NULL, 9.99, NULL, NULL)",
             "INSERT INTO preise VALUES (9, NULL, 2.675, NULL, NULL)",
           })
        EXPECT_TRUE(q.exec(QString::fromLatin1(S))) << S;
      Db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shownfill"));
    TSqlLink L;
    L.Driver = QStringLiteral("QSQLITE");
    L.Database = File;
    Out << ShownSource{"SQLite",
                       dskOther,
                       QString(),
                       L.ToString(),
                       QStringLiteral("preise"),
                       {QStringLiteral("betrag"), QStringLiteral("wert"), QStringLiteral("zahl")},
                       {QStringLiteral("datum")}};
  }
  // Access: amounts, singles and decimals of every scale, as a program
  // of its own wrote them (tests/data/mdb).
  Out << ShownSource{"Access",  dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V2003_decimals.mdb"),
                     QString(), QString(), {},
                     {}};
  // Access 2010: the stored results of calculated columns (currency,
  // Decimals, Singles, whole numbers), in a database written from the
  // format's description (tests/data/mdb).
  Out << ShownSource{"Access calculated",
                     dskAccess,
                     QStringLiteral(QUIRA_TEST_DATA "/mdb/V2010_calculated.accdb"),
                     QString(),
                     QStringLiteral("Personal"),
                     {QStringLiteral("Monatsgehalt"), QStringLiteral("Wochengehalt"), QStringLiteral("Anteil"),
                      QStringLiteral("Jahre"), QStringLiteral("Stufe"), QStringLiteral("GrosseZahl")},
                     {}};
  return Out;
}

// A label's text read as a number: German separators, a unit after it
// ("2,68 EUR"), a percentage ("12,5%" is 0,125), a fraction ("1 2/8" is
// 1,25); nothing for a text that is none.
std::optional<TExactNumber> LabelNumber(QString Text)
{
  Text = Text.trimmed();
  static const QRegularExpression Fraction(QStringLiteral("^(-?)(?:(\\d+) +)?(\\d+)/(\\d+)$"));
  if (const QRegularExpressionMatch M = Fraction.match(Text); M.hasMatch()) {
    const double V = M.captured(2).toDouble() + M.captured(3).toDouble() / M.captured(4).toDouble();
    return TExactNumber::FromCText(M.captured(1) + QString::number(V, 'g', 15));
  }
  static const QRegularExpression Unit(QStringLiteral("^(.*[0-9]) +[A-Za-z]+$"));
  if (const QRegularExpressionMatch M = Unit.match(Text); M.hasMatch())
    Text = M.captured(1);
  const bool Percent = Text.endsWith(u'%');
  if (Percent)
    Text.chop(1);
  Text.remove(u'.');
  Text.replace(u',', u'.');
  if (Text.isEmpty())
    return std::nullopt;
  if (Percent)
    Text += QStringLiteral("e-2");
  return TExactNumber::FromCText(Text);
}

// A number as a German user types it.
QString TypedNumber(const TExactNumber& N) { return QString(N.CText()).replace(u'.', u','); }

// A label's date, also that of a date and time (a day means all of it).
std::optional<QDate> LabelDate(const QString& Text)
{
  const QDate D = QDate::fromString(Text.section(u' ', 0, 0), QStringLiteral("dd.MM.yyyy"));
  return D.isValid() ? std::optional<QDate>(D) : std::nullopt;
}

int Cmp(const TExactNumber& A, const TExactNumber& B) { return TExactNumber::Compare(A, B); }

// Whether a label's text satisfies a comparison of the filter dialog.
bool NumberKept(const QString& Shown, const char* Comparison, const QString& Value)
{
  const std::string C = Comparison;
  if (C == "ist leer")
    return Shown.isEmpty();
  if (C == "ist nicht leer")
    return !Shown.isEmpty();
  const std::optional<TExactNumber> A = LabelNumber(Shown);
  if (!A)
    return false;
  const TExactNumber V = *LabelNumber(Value);
  if (C == "gleich")
    return Cmp(*A, V) == 0;
  if (C == "nicht gleich")
    return Cmp(*A, V) != 0;
  if (C == "größer")
    return Cmp(*A, V) > 0;
  if (C == "größer gleich")
    return Cmp(*A, V) >= 0;
  if (C == "kleiner gleich")
    return Cmp(*A, V) <= 0;
  if (C == "kleiner")
    return Cmp(*A, V) < 0;
  // "ungefähr": ten per cent either side.
  TExactNumber Lo = *V.TimesTenths(9), Hi = *V.TimesTenths(11);
  if (V.Sign() == 0)
    Lo = TExactNumber::FromInteger(-10), Hi = TExactNumber::FromInteger(10);
  if (Cmp(Lo, Hi) > 0)
    std::swap(Lo, Hi);
  return Cmp(*A, Lo) >= 0 && Cmp(*A, Hi) <= 0;
}

bool DateKept(const QString& Shown, const char* Comparison, const QString& Value)
{
  return FilterDateKept(Shown, Comparison, Value, LabelDate);
}

const auto& NumberComparisons = FilterNumberComparisons;
const char* const NumberValues[] = {"0,3",      "3,3",         "11,9", "2,68", "2,675", "-2,68",    "1234,56",
                                    "99999999", "99999999,99", "1000", "0",    "7",     "100000000"};
const auto& DateComparisons = FilterDateComparisons;
const char* const DateValues[] = {"03.04.2024", "01.01.2000", "01.01.1900"};

class ShownValuesFilter : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    Saved = QLocale();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RegisterFilterModel();
  }
  void TearDown() override
  {
    SetRecordFilterFactory(nullptr);
    QLocale::setDefault(Saved);
  }

  // A record by all its values.
  static QString RowKey(const TDataSet& D, int Row)
  {
    QStringList Values;
    for (int c = 0; c < D.FieldCount(); ++c)
      Values << TDBValueFormatter::FieldText(D.Cell(Row, c));
    return Values.join(u'|');
  }

  // The records of a filter of one row on Column; sorted by Column where
  // Sort is set; the records shown with Formats.
  QStringList Kept(TSourceConnection& C, const QString& Table, const QString& Column, const char* Comparison,
                   const QString& Value, bool Sort, const TColumnFormats& Formats = {})
  {
    TFilterRows Rows;
    const QList<TDataField> Fields = C.TableFields(Table);
    FillFilterFelder(Rows.Felder, Fields);
    Rows.SetCell(0, 0, Column);
    Rows.SetCell(0, 1, QString::fromUtf8(Comparison));
    Rows.SetCell(0, 2, Value);
    int SortColumn = 0;
    for (int i = 0; i < Fields.size(); ++i)
      if (Fields[i].Name == Column)
        SortColumn = Sort ? i + 1 : 0;
    TDataSet D;
    C.Run(TQuerySpec{Table, MakeCriteriaText(true, Rows.GetCriteria()), SortColumn, Formats}, D, nullptr);
    QStringList Out;
    for (int r = 0; r < D.RecordCount(); ++r)
      Out << RowKey(D, r);
    Out.sort();
    return Out;
  }

  // The ids (first column) of the records a filter keeps.
  std::set<qint64> KeptIds(TSourceConnection& C, const QString& Table, const QString& Column,
                           const char* Comparison, const char* Value, const TColumnFormats& Formats = {})
  {
    std::set<qint64> Ids;
    for (const QString& Key : Kept(C, Table, Column, Comparison, QString::fromUtf8(Value), false, Formats))
      Ids.insert(Key.section(u'|', 0, 0).toLongLong());
    return Ids;
  }

  // Each record's label text of Column under Formats.
  QList<std::pair<QString, QString>> Shown(TSourceConnection& C, const QString& Table, const QString& Column,
                                           const TColumnFormats& Formats = {})
  {
    TDataSet D;
    C.Run(TQuerySpec{Table, QString(), 0}, D, nullptr);
    Formats.ApplyTo(D);
    QList<std::pair<QString, QString>> Out;
    const int F = D.FindField(Column);
    EXPECT_GE(F, 0) << Column.toStdString();
    for (int r = 0; r < D.RecordCount(); ++r)
      Out.append({RowKey(D, r), D.DisplayText(r, F)});
    return Out;
  }

  void CheckEverySource(int FormatId);

  QLocale Saved;
  FakeServices Fakes;
  QTemporaryDir Dir;
};

} // namespace

// The filters of every number and date column of every source against the
// labels' texts; with FormatId > 0 each number column under that format of
// the user's (the others under none stored).
void ShownValuesFilter::CheckEverySource(int FormatId)
{
  for (const ShownSource& S : MakeSources(Dir)) {
    SCOPED_TRACE(S.Name);
    auto C = OpenSourceConnection(S.Kind, S.File, S.Link, nullptr, [](const QString&) {});
    for (const QString& Table : S.Table.isEmpty() ? C->Tables() : QStringList{S.Table}) {
      QStringList Numbers = S.Numbers, Dates = S.Dates;
      // Where the source names none: every number and date field.
      if (Numbers.isEmpty() && Dates.isEmpty())
        for (const TDataField& F : C->TableFields(Table)) {
          if (IsNumberField(F.DataType))
            Numbers << F.Name;
          else if (IsDateField(F.DataType) && F.DataType != TFieldType::Time)
            Dates << F.Name;
        }
      auto Check = [&](const QString& Column, const auto& Comparisons, QStringList Values, auto Keeps,
                       const TColumnFormats& Formats) {
        const QList<std::pair<QString, QString>> Labels = Shown(*C, Table, Column, Formats);
        // Also each value a label shows, as the user would type it.
        for (const auto& [Key, Text] : Labels) {
          if (Text.isEmpty())
            continue;
          const QString Typed = LabelDate(Text)     ? Text
                                : LabelNumber(Text) ? TypedNumber(*LabelNumber(Text))
                                                    : QString();
          if (!Typed.isEmpty() && !Values.contains(Typed))
            Values << Typed;
        }
        for (const char* Comparison : Comparisons)
          for (const QString& Value : std::as_const(Values)) {
            QStringList Expected;
            for (const auto& [Key, Text] : Labels)
              if (Keeps(Text, Comparison, Value))
                Expected << Key;
            Expected.sort();
            for (const bool Sort : {false, true}) {
              SCOPED_TRACE(Table.toStdString() + ": " + Column.toStdString() + " " + Comparison + " " +
                           Value.toStdString() + (Sort ? ", sorted" : "") +
                           (FormatId > 0 ? ", format " + std::to_string(FormatId) : std::string()));
              EXPECT_EQ(Kept(*C, Table, Column, Comparison, Value, Sort, Formats), Expected);
            }
            if (std::string(Comparison).rfind("ist ", 0) == 0)
              break;
          }
      };
      QStringList NumberTexts, DateTexts;
      for (const char* V : NumberValues)
        NumberTexts << QString::fromUtf8(V);
      for (const char* V : DateValues)
        DateTexts << QString::fromUtf8(V);
      for (const QString& Column : std::as_const(Numbers))
        Check(Column, NumberComparisons, NumberTexts, NumberKept,
              FormatId > 0 ? TColumnFormats{{FormatId}, {Column}} : TColumnFormats{});
      if (FormatId == 0)
        for (const QString& Column : std::as_const(Dates))
          Check(Column, DateComparisons, DateTexts, DateKept, TColumnFormats{});
    }
  }
}

TEST_F(ShownValuesFilter, NumbersAndDatesAreComparedAsTheLabelsShowThem) { CheckEverySource(0); }

// A number compares as the column format the user chose prints it, from
// every kind of source: "1000" rounds to whole numbers, "1.000,00" to two
// decimals, in place of a sheet's own format and of an amount's two.
TEST_F(ShownValuesFilter, NumbersAreComparedAtTheFormatTheUserChose)
{
  for (const int FormatId : {1, 7}) {
    SCOPED_TRACE(FormatId);
    CheckEverySource(FormatId);
  }
}

// The cases of the oracle that the faults were about, named, so that a
// label text that changed cannot make the table above pass emptily.
TEST_F(ShownValuesFilter, TheAmountsTheLabelsShowAreChosen)
{
  const QList<ShownSource> Sources = MakeSources(Dir);
  struct Case
  {
    int Source;
    const char* Column;
    const char* Comparison;
    const char* Value;
    std::set<qint64> Ids;
    // The column's format of the user's; 0 none stored.
    int Format = 0;
  };
  const Case Cases[] = {
    // Text file: a number written with 17 digits prints them all; "n/a"
    // and "(7,00 €)" are no numbers.
    {0, "preis", "gleich", "0,3", {2}},
    {0, "preis", "größer", "1000", {5}},
    {0, "betrag", "gleich", "2,68", {1, 2}},
    {0, "betrag", "größer", "2,68", {4, 5}},
    {0, "betrag", "größer", "1000", {5}},
    {0, "datum", "nach dem", "01.01.2000", {1, 2}},
    // dBase: "**********" and "1.234,56" are kept as text; the latter
    // prints 1234,56.
    {1, "BETRAG", "größer", "99999999", {5}},
    {1, "BETRAG", "gleich", "1234,56", {4}},
    {1, "BETRAG", "gleich", "-2,68", {6}},
    {1, "DATUM", "vor dem", "01.01.2100", {1, 2, 5, 6, 7}},
    // Excel: formula results as shown, 0.1 + 0.2 and a typed 0.3 alike.
    {2, "preis", "gleich", "0,3", {1, 2}},
    {2, "preis", "gleich", "3,3", {3}},
    {2, "preis", "gleich", "11,9", {4}},
    {2, "preis", "gleich", "2,68", {5}},
    {2, "preis", "größer", "2,68", {3, 4, 6, 8}},
    {2, "preis", "kleiner", "-2,675", {7}},
    // A column of numbers that holds a text compares its numbers; the text
    // is chosen by no number comparison.
    {2, "gemischt", "gleich", "0,3", {1, 2}},
    {2, "gemischt", "gleich", "11,90", {4}},
    {2, "gemischt", "größer", "1", {3, 4, 5, 8}},
    {2, "gemischt", "ist nicht leer", "", {1, 2, 3, 4, 5, 6, 7, 8}},
    {2, "angebot", "größer", "2,50", {2, 3, 5}},
    {2, "angebot", "kleiner", "100", {1, 5}},
    {2, "angebot", "nicht gleich", "3", {1, 2, 3}},
    // A percentage at its decimals plus two: both zeros that show
    // "0,0%" are 0.
    {2, "anteil", "gleich", "0", {1, 2, 4, 5}},
    {2, "anteil", "größer", "0", {3}},
    {2, "anteil", "gleich", "0,125", {3}},
    // A fraction as the value it shows: 0.13 shows 1/8.
    {2, "bruch", "gleich", "0,125", {1, 2}},
    {2, "bruch", "gleich", "0,13", {}},
    {2, "bruch", "gleich", "1,25", {3}},
    // A unit holding an "E" rounds as any other.
    {2, "euro", "gleich", "2,68", {1, 2}},
    {2, "euro", "gleich", "2,67", {5}},
    {2, "meter", "gleich", "2,68", {1}},
    {2, "meter", "gleich", "-0,01", {4}},
    // Under the user's format, not the sheet's.
    {2, "euro", "gleich", "3", {1, 2, 5}, 1},
    {2, "anteil", "gleich", "0,13", {3}, 3},
    // SQLite: a DECIMAL(10,2) of 2.675 prints 2,68; 'abc' is no number.
    {3, "betrag", "gleich", "2,68", {1, 2}},
    {3, "betrag", "größer", "2,68", {4}},
    {3, "betrag", "kleiner", "-2,675", {5}},
    {3, "wert", "gleich", "0,3", {1, 2}},
    {3, "wert", "gleich", "1234567890123456", {7}},
    {3, "wert", "größer", "1234567890123455", {7}},
    {3, "zahl", "größer", "0", {1, 3}},
    {3, "zahl", "nicht gleich", "5", {3, 4, 5}},
    {3, "datum", "nach dem", "01.01.2000", {1, 6}},
    // A REAL under the format the user chose: 9.99 prints 10 under
    // "1000", 2.675 prints 2,68 under "1000,00".
    {3, "wert", "gleich", "10", {8}, 1},
    {3, "wert", "gleich", "3", {3, 9}, 1},
    {3, "wert", "gleich", "2,68", {9}, 3},
    {3, "wert", "gleich", "9,99", {}, 1},
    // An amount of two decimals under "1000": 2.675 prints 3.
    {3, "betrag", "gleich", "3", {1, 2}, 1},
    {0, "betrag", "gleich", "3", {1, 2}, 1},
    {1, "BETRAG", "gleich", "3", {1, 2}, 1},
  };
  std::map<int, std::unique_ptr<TSourceConnection>> Open;
  for (const Case& K : Cases) {
    const ShownSource& S = Sources[K.Source];
    SCOPED_TRACE(std::string(S.Name) + ": " + K.Column + " " + K.Comparison + " " + K.Value);
    if (!Open.count(K.Source))
      Open[K.Source] = OpenSourceConnection(S.Kind, S.File, S.Link, nullptr, [](const QString&) {});
    TSourceConnection& C = *Open[K.Source];
    const QString Table = S.Table.isEmpty() ? C.Tables().value(0) : S.Table;
    const TColumnFormats Formats =
      K.Format > 0 ? TColumnFormats{{K.Format}, {QString::fromLatin1(K.Column)}} : TColumnFormats{};
    EXPECT_EQ(KeptIds(C, Table, QString::fromLatin1(K.Column), K.Comparison, K.Value, Formats), K.Ids);
  }
}

// An elapsed time's label as the seconds it names, read in Unit, the first
// unit of its column's times ("36" under "[h]" is 129600, "36:20" 130800,
// "90:30" under "[mm]:ss" 5430); nothing for a text that is none
// ("########").
std::optional<TExactNumber> ElapsedLabelSeconds(const QString& Text, QChar Unit)
{
  static const QRegularExpression Time(
    QStringLiteral("^(-?)(\\d+)(?::(\\d\\d))?(?::(\\d\\d))?(?:,(\\d+))?$"));
  const QRegularExpressionMatch M = Time.match(Text.trimmed());
  // No unit below the seconds: "36:00" names none under "[ss]".
  const int Below = Unit == u'h' ? 2 : Unit == u'm' ? 1 : 0;
  if (!M.hasMatch() || (M.hasCaptured(3) ? 1 : 0) + (M.hasCaptured(4) ? 1 : 0) > Below)
    return std::nullopt;
  const qint64 Unit0 = Unit == u'h' ? 3600 : Unit == u'm' ? 60 : 1;
  qint64 Whole = M.captured(2).toLongLong() * Unit0;
  qint64 Step = Unit0;
  for (int k = 3; k <= 4; ++k)
    if (M.hasCaptured(k)) {
      Step /= 60;
      Whole += M.captured(k).toLongLong() * Step;
    }
  // Decimals of the last unit shown, exactly: in units of 10^-n seconds.
  QString Digits = QString::number(Whole);
  if (M.hasCaptured(5)) {
    const QString F = M.captured(5);
    qint64 Scale = 1;
    for (qsizetype k = 0; k < F.size(); ++k)
      Scale *= 10;
    Digits = QString::number(Whole * Scale + F.toLongLong() * Step).rightJustified(int(F.size()) + 1, u'0');
    Digits.insert(Digits.size() - F.size(), u'.');
  }
  return TExactNumber::FromCText(M.captured(1) + Digits);
}

// Elapsed times are compared at the unit their labels show ("[h]" of 1.5
// days prints 36 and is "gleich 36", not "gleich 1,5"; "[h]:mm" prints
// 36:00 and takes "36:00" typed as it is shown); a negative one that prints
// "########", and a negative number under a date format, none chooses.
// Under a format of the user's they are the days it prints.
TEST_F(ShownValuesFilter, ElapsedTimesAreComparedAtTheUnitTheyShow)
{
  using namespace xlsbook;
  const QString Patterns[] = {"[h]", "[mm]", "[ss]", "[h]:mm", "[h]:mm:ss", "[mm]:ss", "[h]:mm:ss.00"};
  Book B;
  for (int k = 0; k < int(std::size(Patterns)); ++k)
    B.Formats.append({164 + k, Patterns[k]});
  B.Formats.append({171, QStringLiteral("dd.mm.yyyy")});
  B.XfFormats = {0, 164, 165, 166, 167, 168, 169, 170, 171};
  const double Days[] = {1.5, 2,    0.5,  1.5 + 20.0 / 86400, 1.5 + 40.0 / 86400,
                         0,   0.25, -1.2, 1.0 / 86400 * 90.5};
  QByteArray c = Label(0, 0, 0, QStringLiteral("id"));
  for (int k = 0; k < int(std::size(Patterns)); ++k)
    c += Label(0, 1 + k, 0, QStringLiteral("d%1").arg(k));
  for (int r = 0; r < int(std::size(Days)); ++r) {
    c += Number(r + 1, 0, 0, r + 1);
    for (int k = 0; k < int(std::size(Patterns)); ++k)
      c += Number(r + 1, 1 + k, 1 + k, Days[r]);
  }
  // A negative number under a date format among the durations: "########".
  const int Last = int(std::size(Days)) + 1;
  c += Number(Last, 0, 0, Last);
  for (int k = 0; k < int(std::size(Patterns)); ++k)
    c += Number(Last, 1 + k, 8, -5);
  B.Sheets << Sheet{QStringLiteral("Dauer"), c};
  WriteFile(Dir.filePath(QStringLiteral("dauer.xls")), B.File());
  auto C = OpenSourceConnection(dskExcel97, Dir.filePath(QStringLiteral("dauer.xls")), QString(), nullptr,
                                [](const QString&) {});
  const QString Table = C->Tables().value(0);
  const QList<TDataField> Fields = C->TableFields(Table);
  for (int k = 0; k < int(std::size(Patterns)); ++k) {
    const QString Column = QStringLiteral("d%1").arg(k);
    const QChar Unit = Patterns[k][1];
    SCOPED_TRACE(Patterns[k].toStdString());
    EXPECT_EQ(Fields.value(1 + k).ElapsedUnit, Unit);
    const QList<std::pair<QString, QString>> Labels = Shown(*C, Table, Column);
    QStringList Values{"36", "1,5", "36:00", "90:30", "0", "-28", "12"};
    for (const auto& [Key, Text] : Labels)
      if (!Text.isEmpty() && !Values.contains(Text))
        Values << Text;
    int Telling = 0;
    for (const char* Comparison : NumberComparisons)
      for (const QString& Value : std::as_const(Values)) {
        const std::optional<TExactNumber> V = ElapsedLabelSeconds(Value, Unit);
        if (!V)
          continue; // refused in the cell ("36:00" under "[ss]")
        QStringList Expected;
        for (const auto& [Key, Text] : Labels) {
          const std::optional<TExactNumber> A = ElapsedLabelSeconds(Text, Unit);
          const std::string Cmp = Comparison;
          bool Keep = false;
          if (Cmp == "ist leer" || Cmp == "ist nicht leer")
            Keep = (Cmp == "ist leer") == Text.isEmpty();
          else if (A) {
            const int O = TExactNumber::Compare(*A, *V);
            TExactNumber Lo = V->TimesTenths(9).value_or(*V), Hi = V->TimesTenths(11).value_or(*V);
            if (V->Sign() == 0)
              Lo = TExactNumber::FromInteger(-10), Hi = TExactNumber::FromInteger(10);
            if (TExactNumber::Compare(Lo, Hi) > 0)
              std::swap(Lo, Hi);
            Keep = Cmp == "gleich"           ? O == 0
                   : Cmp == "nicht gleich"   ? O != 0
                   : Cmp == "größer"         ? O > 0
                   : Cmp == "größer gleich"  ? O >= 0
                   : Cmp == "kleiner gleich" ? O <= 0
                   : Cmp == "kleiner"
                     ? O < 0
                     : TExactNumber::Compare(*A, Lo) >= 0 && TExactNumber::Compare(*A, Hi) <= 0;
          }
          if (Keep)
            Expected << Key;
        }
        Expected.sort();
        Telling += !Expected.isEmpty() && Expected.size() < Labels.size();
        for (const bool Sort : {false, true}) {
          SCOPED_TRACE(Column.toStdString() + " " + Comparison + " " + Value.toStdString() +
                       (Sort ? ", sorted" : ""));
          EXPECT_EQ(Kept(*C, Table, Column, Comparison, Value, Sort), Expected);
        }
      }
    EXPECT_GT(Telling, 30);
  }
  // The faults, named: under "[h]" (d0) 36 and 48 were chosen by their
  // days; "36:00" could not be typed.
  EXPECT_EQ(KeptIds(*C, Table, "d0", "gleich", "36"), std::set<qint64>({1, 4, 5}));
  EXPECT_EQ(KeptIds(*C, Table, "d0", "größer", "12"), std::set<qint64>({1, 2, 4, 5}));
  EXPECT_EQ(KeptIds(*C, Table, "d0", "gleich", "1,5"), std::set<qint64>());
  EXPECT_EQ(KeptIds(*C, Table, "d0", "kleiner", "0"), std::set<qint64>({8}));
  EXPECT_EQ(KeptIds(*C, Table, "d3", "gleich", "36:00"), std::set<qint64>({1, 4, 5}));
  EXPECT_EQ(KeptIds(*C, Table, "d3", "gleich", "36"), std::set<qint64>({1, 4, 5}));
  EXPECT_EQ(KeptIds(*C, Table, "d4", "gleich", "36:00:40"), std::set<qint64>({5}));
  EXPECT_EQ(KeptIds(*C, Table, "d5", "gleich", "01:31"), std::set<qint64>({9}));
  // "########" (a negative time, a negative day) is chosen by no value.
  EXPECT_EQ(KeptIds(*C, Table, "d3", "kleiner", "0"), std::set<qint64>());
  EXPECT_EQ(KeptIds(*C, Table, "d3", "ist nicht leer", ""),
            std::set<qint64>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Under the user's "1000,00" the labels print the days.
  const TColumnFormats Two{{3}, {QStringLiteral("d3")}};
  EXPECT_EQ(KeptIds(*C, Table, "d3", "gleich", "1,5", Two), std::set<qint64>({1, 4, 5}));
  EXPECT_EQ(KeptIds(*C, Table, "d3", "gleich", "36:00", Two), std::set<qint64>({1, 4, 5}));
  EXPECT_EQ(KeptIds(*C, Table, "d3", "kleiner", "0", Two), std::set<qint64>({8}));
}

// In a workbook's column of numbers a text the labels read as a number
// ("42") sorts where the filter compares it, not after every number; in a
// dBase column a text the labels read as a number ("1.234,56") likewise.
TEST_F(ShownValuesFilter, TextsThatAreNumbersSortWhereTheyCompare)
{
  using namespace xlsbook;
  Book B;
  QByteArray c = Label(0, 0, 0, QStringLiteral("id")) + Label(0, 1, 0, QStringLiteral("wert"));
  const std::function<QByteArray(int Row)> Cells[] = {
    [](int R) { return Number(R, 1, 0, 100); },
    [](int R) { return Label(R, 1, 0, QStringLiteral("42")); },
    [](int R) { return Number(R, 1, 0, 9.2e18); },
    [](int R) { return Number(R, 1, 0, 5); },
    [](int R) { return Label(R, 1, 0, QStringLiteral("auf Anfrage")); },
    [](int R) { return Number(R, 1, 0, 43); },
    [](int R) { return Label(R, 1, 0, QStringLiteral("4,5")); },
  };
  int Row = 1;
  for (const auto& Cell : Cells) {
    c += Number(Row, 0, 0, Row) + Cell(Row);
    ++Row;
  }
  B.Sheets << Sheet{QStringLiteral("Werte"), c};
  WriteFile(Dir.filePath(QStringLiteral("werte.xls")), B.File());
  WriteFile(
    Dir.filePath(QStringLiteral("werte.dbf")),
    ShownDbf({{"ID", 'N', 3, 0}, {"BETRAG", 'N', 12, 2}},
             {{"1", "2000.00"}, {"2", "1.234,56"}, {"3", "5.00"}, {"4", "**********"}, {"5", "1234.57"}}));
  const struct
  {
    const char* Name;
    int Kind;
    const char* File;
    const char* Column;
    QStringList Order;
  } Sources[] = {
    {"Excel", dskExcel97, "werte.xls", "wert", {"7", "4", "2", "6", "1", "3", "5"}},
    {"dBase", dskDBase3, "werte.dbf", "BETRAG", {"3", "2", "5", "1", "4"}},
  };
  for (const auto& S : Sources) {
    SCOPED_TRACE(S.Name);
    auto C = OpenSourceConnection(S.Kind, Dir.filePath(QString::fromLatin1(S.File)), QString(), nullptr,
                                  [](const QString&) {});
    const QString Table = C->Tables().value(0);
    const QList<TDataField> Fields = C->TableFields(Table);
    ASSERT_TRUE(IsNumberField(Fields.value(1).DataType));
    for (const int Sort : {2, -2}) {
      TDataSet D;
      C->Run(TQuerySpec{Table, QString(), Sort}, D, nullptr);
      QStringList Ids;
      for (int r = 0; r < D.RecordCount(); ++r)
        Ids << TDBValueFormatter::FieldText(D.Cell(r, 0));
      QStringList Expected = S.Order;
      if (Sort < 0) {
        // Descending: the texts that are no number first, then the numbers.
        QStringList Numbers = Expected.mid(0, Expected.size() - 1);
        std::reverse(Numbers.begin(), Numbers.end());
        Expected = QStringList{Expected.last()} + Numbers;
      }
      EXPECT_EQ(Ids, Expected) << Sort;
    }
    // Filtered too, where they compare.
    EXPECT_EQ(KeptIds(*C, Table, QString::fromLatin1(S.Column), "größer", "40").size(),
              S.Kind == dskExcel97 ? 4u : 3u);
  }
}

// An infinite double stands beyond every number, as the copy of a file
// source orders it: no "gleich 0", "kleiner 1" or "größer -1" takes it
// for a zero.
TEST_F(ShownValuesFilter, InfiniteDoublesAreNoZeros)
{
  const QString File = Dir.filePath(QStringLiteral("grenzen.sqlite"));
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("infinite"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery q(Db);
    for (const char* S : {"CREATE TABLE werte (id INTEGER, wert REAL)",
                          "INSERT INTO werte VALUES (1, 0.0), (2, 1e999), (3, -1e999), (4, 0.5)"})
      EXPECT_TRUE(q.exec(QString::fromLatin1(S))) << S;
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("infinite"));
  TSqlLink L;
  L.Driver = QStringLiteral("QSQLITE");
  L.Database = File;
  auto C = OpenSourceConnection(dskOther, QString(), L.ToString(), nullptr, [](const QString&) {});
  const QString Table = QStringLiteral("werte"), Column = QStringLiteral("wert");
  EXPECT_EQ(KeptIds(*C, Table, Column, "gleich", "0"), std::set<qint64>({1}));
  EXPECT_EQ(KeptIds(*C, Table, Column, "kleiner", "1"), std::set<qint64>({1, 3, 4}));
  EXPECT_EQ(KeptIds(*C, Table, Column, "größer", "-1"), std::set<qint64>({1, 2, 4}));
  EXPECT_EQ(KeptIds(*C, Table, Column, "größer", "1000"), std::set<qint64>({2}));
}

} // namespace printing_shown_values_filter_test_cases
