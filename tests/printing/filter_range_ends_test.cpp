// Number and date filters hold up to the ends of what each source keeps:
// 31.12.9999 with and without a time (the day many tables write for
// "open-ended"), the first days of the calendar, a time of Access's day 0
// (shown "12:00:00"), the ±infinities, NaN, and numbers of 16 to 20 digits.
// Every source is read without a filter; the texts its labels show are the
// oracle for the records each filter keeps, sorted or not. A filter that
// fails leaves no records behind.
#include "DataSourceSupport.h"
#include "FilterOracles.h"
#include "PostgresServer.h"
#include "XlsBookWriter.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "printing/ColumnFormats.h"
#include "printing/DBValueFormatter.h"
#include "printing/DataSet.h"
#include "printing/ExactNumber.h"
#include "printing/FilterFelder.h"
#include "printing/SourceConnection.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cfloat>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace printing_filter_range_ends_test_cases {

namespace {

// A source of the table, and the columns whose values are filtered.
struct EndsSource
{
  const char* Name;
  int Kind = dskText;
  QString File;
  QString Link;
  QString Table;
  QStringList Columns;
};

// A label's text as a number: German separators; the infinities beyond
// every number; nothing for a text that is none (NaN among them).
struct LabelValue
{
  enum TKind { None, Number, Above, Below } Kind = None;
  TExactNumber N;
};

LabelValue EndsLabelNumber(QString Text)
{
  if (Text == QStringLiteral("Infinity"))
    return {LabelValue::Above, {}};
  if (Text == QStringLiteral("-Infinity"))
    return {LabelValue::Below, {}};
  Text.remove(u'.');
  Text.replace(u',', u'.');
  const std::optional<TExactNumber> N = Text.isEmpty() ? std::nullopt : TExactNumber::FromCText(Text);
  return N ? LabelValue{LabelValue::Number, *N} : LabelValue{};
}

// The day a label's text names ("31.12.9999", "31.12.9999 23:59",
// "01.01.10000 00:30"); a time alone ("12:00:00") is one of Access's day 0,
// 30.12.1899, as every time of the day alone. Nothing for a text that names
// no day ("infinity", "0000-06-01", "24:00:00").
std::optional<QDate> EndsLabelDay(const QString& Text)
{
  static const QRegularExpression Day(
    QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4,})( \\d{2}:\\d{2}(:\\d{2})?)?$"));
  // A time of the day; 24:00:00 is written as a server writes it, no day.
  static const QRegularExpression Time(QStringLiteral("^([01]\\d|2[0-3]):\\d{2}(:\\d{2})?$"));
  if (Time.match(Text).hasMatch())
    return QDate(1899, 12, 30);
  const QRegularExpressionMatch M = Day.match(Text);
  if (!M.hasMatch())
    return std::nullopt;
  const QDate D(M.captured(3).toInt(), M.captured(2).toInt(), M.captured(1).toInt());
  return D.isValid() ? std::optional<QDate>(D) : std::nullopt;
}

// Whether a label's text satisfies a number comparison of the dialog.
bool EndsNumberKept(const QString& Shown, const char* Comparison, const QString& Value)
{
  const std::string C = Comparison;
  if (C == "ist leer")
    return Shown.isEmpty();
  if (C == "ist nicht leer")
    return !Shown.isEmpty();
  const LabelValue A = EndsLabelNumber(Shown);
  if (A.Kind == LabelValue::None)
    return false;
  const TExactNumber V = EndsLabelNumber(Value).N;
  // -1, 0 or 1 of the label's value against X.
  const auto Cmp = [&](const TExactNumber& X) {
    return A.Kind == LabelValue::Above ? 1 : A.Kind == LabelValue::Below ? -1 : TExactNumber::Compare(A.N, X);
  };
  // "ungefähr" where ten per cent more is beyond every number a double
  // holds: up to the end of the numbers (the infinities lie past it).
  if (C == "ungefähr" && !V.TimesTenths(11))
    return A.Kind == LabelValue::Number && Cmp(*V.TimesTenths(9)) * V.Sign() >= 0;
  TExactNumber Lo = V.TimesTenths(9).value_or(V), Hi = V.TimesTenths(11).value_or(V);
  if (V.Sign() == 0)
    Lo = TExactNumber::FromInteger(-10), Hi = TExactNumber::FromInteger(10);
  if (TExactNumber::Compare(Lo, Hi) > 0)
    std::swap(Lo, Hi);
  if (C == "gleich")
    return Cmp(V) == 0;
  if (C == "nicht gleich")
    return Cmp(V) != 0;
  if (C == "größer")
    return Cmp(V) > 0;
  if (C == "größer gleich")
    return Cmp(V) >= 0;
  if (C == "kleiner gleich")
    return Cmp(V) <= 0;
  if (C == "kleiner")
    return Cmp(V) < 0;
  return Cmp(Lo) >= 0 && Cmp(Hi) <= 0; // "ungefähr"
}

bool EndsDateKept(const QString& Shown, const char* Comparison, const QString& Value)
{
  return FilterDateKept(Shown, Comparison, Value, EndsLabelDay);
}

// Whether a label's text satisfies a text comparison, as a server of the C
// locale compares texts (LIKE with regard to case).
bool EndsTextKept(const QString& Shown, const char* Comparison, const QString& Value)
{
  const std::string C = Comparison;
  if (C == "ist leer")
    return Shown.isEmpty();
  if (C == "ist nicht leer")
    return !Shown.isEmpty();
  if (Shown.isEmpty())
    return false;
  const int Order = QString::compare(Shown, Value);
  if (C == "beginnt mit")
    return Shown.startsWith(Value);
  if (C == "beginnt nicht mit")
    return !Shown.startsWith(Value);
  if (C == "enthält")
    return Shown.contains(Value);
  if (C == "enthält nicht")
    return !Shown.contains(Value);
  if (C == "gleich")
    return Order == 0;
  if (C == "nicht gleich")
    return Order != 0;
  if (C == "größer")
    return Order > 0;
  if (C == "größer gleich")
    return Order >= 0;
  if (C == "kleiner gleich")
    return Order <= 0;
  return Order < 0; // "kleiner"
}

const char* const EndsTextComparisons[] = {
  "beginnt mit",       "enthält",        "gleich",  "nicht gleich", "größer",
  "größer gleich",     "kleiner gleich", "kleiner", "ist leer",     "ist nicht leer",
  "beginnt nicht mit", "enthält nicht"};
const char* const EndsTextValues[] = {"1", "0", "1 day", "02:00:00", "zz", "gut", "a"};

const auto& EndsNumberComparisons = FilterNumberComparisons;
const char* const EndsNumberValues[] = {"1234567890123456",
                                        "1234567890123455,9",
                                        "1234567890123456,1",
                                        "1234567890123455",
                                        "1234567890123457",
                                        "9007199254740993",
                                        "9007199254740992",
                                        "9223372036854775807",
                                        "9223372036854775808",
                                        "-9223372036854775808",
                                        "-9223372036854775809",
                                        "12345678901234567890",
                                        "12345678901234567168",
                                        "12345678901234567000",
                                        "0,3",
                                        "0,30000000000000001",
                                        "0,29999999999999999",
                                        "2,68",
                                        "2,675",
                                        "100000000000000000000000",
                                        "1e38",
                                        "5",
                                        "-5",
                                        "0"};
// At the ends of the doubles: the largest double's digits (beyond the 15 a
// label shows), the largest 15 a double holds, 10^308, every binary digit
// of 1.5e25 and of the largest Single against their 15. (Its 15 digits
// rounded, 179769313486232 and 294 zeros, no double holds: the filter
// dialog refuses it.)
const QString EndsDoubleValues[] = {QStringLiteral("17976931348623157") + QString(292, u'0'),
                                    QStringLiteral("179769313486231") + QString(294, u'0'),
                                    QStringLiteral("1") + QString(308, u'0'),
                                    QStringLiteral("-179769313486231") + QString(294, u'0'),
                                    QStringLiteral("15000000000000000905969664"),
                                    QStringLiteral("15000000000000000000000000"),
                                    QStringLiteral("340282346638528859811704183484516925440"),
                                    QStringLiteral("340282350000000000000000000000000000000"),
                                    QStringLiteral("12345678901234567000"),
                                    QStringLiteral("12345678901234567168"),
                                    QStringLiteral("1"),
                                    QStringLiteral("0"),
                                    QStringLiteral("-1")};
const auto& EndsDateComparisons = FilterDateComparisons;
const char* const EndsDateValues[] = {"31.12.9999", "30.12.9999", "15.12.9999", "01.12.9999", "30.11.9999",
                                      "03.04.2024", "01.01.1900", "30.12.1899", "29.12.1899", "01.01.1800",
                                      "31.01.0001", "15.01.0001", "01.01.0001"};

class FilterRangeEnds : public ::testing::Test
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

  static QString Criteria(TSourceConnection& C, const QString& Table, const QString& Column,
                          const char* Comparison, const QString& Value)
  {
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, C.TableFields(Table));
    Rows.SetCell(0, 0, Column);
    Rows.SetCell(0, 1, QString::fromUtf8(Comparison));
    Rows.SetCell(0, 2, Value);
    return MakeCriteriaText(true, Rows.GetCriteria());
  }

  // The records of a filter of one row on Column; sorted by Column where
  // Sort is set.
  static QStringList Kept(TSourceConnection& C, const QString& Table, const QString& Column,
                          const char* Comparison, const QString& Value, bool Sort,
                          const TColumnFormats& Formats = {})
  {
    const QList<TDataField> Fields = C.TableFields(Table);
    int SortColumn = 0;
    for (int i = 0; i < Fields.size(); ++i)
      if (Fields[i].Name == Column)
        SortColumn = Sort ? i + 1 : 0;
    TDataSet D;
    C.Run(TQuerySpec{Table, Criteria(C, Table, Column, Comparison, Value), SortColumn, Formats}, D, nullptr);
    QStringList Out;
    for (int r = 0; r < D.RecordCount(); ++r)
      Out << RowKey(D, r);
    Out.sort();
    return Out;
  }

  // The ids (first column) of the records a filter keeps.
  static std::set<qint64> KeptIds(TSourceConnection& C, const QString& Table, const QString& Column,
                                  const char* Comparison, const QString& Value,
                                  const TColumnFormats& Formats = {})
  {
    std::set<qint64> Ids;
    for (const QString& Key : Kept(C, Table, Column, Comparison, Value, false, Formats))
      Ids.insert(Key.section(u'|', 0, 0).toLongLong());
    return Ids;
  }

  // Each record's label text of Column.
  static QList<std::pair<QString, QString>> Shown(TSourceConnection& C, const QString& Table,
                                                  const QString& Column, const TColumnFormats& Formats = {})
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

  // Every comparison of Comparisons with every value of Values and each
  // value a label shows keeps the records whose labels satisfy it (Keeps),
  // sorted and unsorted. Returns how many filters chose some records but
  // not all, so that a table cannot pass emptily.
  template <size_t NC, class TValue, size_t NV>
  static int CheckColumn(TSourceConnection& C, const QString& Table, const QString& Column,
                         const char* const (&Comparisons)[NC], const TValue (&Values)[NV],
                         const std::function<bool(const QString&, const char*, const QString&)>& Keeps,
                         const std::function<QString(const QString&)>& TypedOf,
                         const TColumnFormats& Formats = {})
  {
    const QList<std::pair<QString, QString>> Labels = Shown(C, Table, Column, Formats);
    QStringList Typed;
    for (const TValue& V : Values)
      Typed << QString(V);
    for (const auto& [Key, Text] : Labels)
      if (const QString T = TypedOf(Text); !T.isEmpty() && !Typed.contains(T))
        Typed << T;
    int Telling = 0;
    for (const char* Comparison : Comparisons)
      for (const QString& Value : std::as_const(Typed)) {
        QStringList Expected;
        for (const auto& [Key, Text] : Labels)
          if (Keeps(Text, Comparison, Value))
            Expected << Key;
        Expected.sort();
        if (!Expected.isEmpty() && Expected.size() < Labels.size())
          ++Telling;
        for (const bool Sort : {false, true}) {
          SCOPED_TRACE(Table.toStdString() + ": " + Column.toStdString() + " " + Comparison + " " +
                       Value.toStdString() + (Sort ? ", sorted" : ""));
          EXPECT_EQ(Kept(C, Table, Column, Comparison, Value, Sort, Formats), Expected);
        }
        if (std::string(Comparison).rfind("ist ", 0) == 0)
          break;
      }
    return Telling;
  }

  static int CheckDates(TSourceConnection& C, const QString& Table, const QString& Column)
  {
    // The day of a label as the user types it (a year of four digits).
    return CheckColumn(C, Table, Column, EndsDateComparisons, EndsDateValues, EndsDateKept,
                       [](const QString& Text) {
                         const std::optional<QDate> D = EndsLabelDay(Text);
                         return D && D->year() <= 9999 ? D->toString(QStringLiteral("dd.MM.yyyy")) : QString();
                       });
  }

  // Each label's text and its first two letters typed.
  static int CheckTexts(TSourceConnection& C, const QString& Table, const QString& Column)
  {
    int Telling = CheckColumn(C, Table, Column, EndsTextComparisons, EndsTextValues, EndsTextKept,
                              [](const QString& Text) { return Text; });
    return Telling + CheckColumn(C, Table, Column, EndsTextComparisons, EndsTextValues, EndsTextKept,
                                 [](const QString& Text) { return Text.left(2); });
  }

  static int CheckNumbers(TSourceConnection& C, const QString& Table, const QString& Column)
  {
    return CheckColumn(C, Table, Column, EndsNumberComparisons, EndsNumberValues, EndsNumberKept,
                       [](const QString& Text) {
                         return EndsLabelNumber(Text).Kind == LabelValue::Number ? Text : QString();
                       });
  }

  // The same at the ends of the doubles, under the format of the user's
  // FormatId (0 none); each label's number typed with its every digit.
  static int CheckDoubleEnds(TSourceConnection& C, const QString& Table, const QString& Column, int FormatId)
  {
    return CheckColumn(
      C, Table, Column, EndsNumberComparisons, EndsDoubleValues, EndsNumberKept,
      [](const QString& Text) {
        const LabelValue V = EndsLabelNumber(Text);
        return V.Kind == LabelValue::Number ? QString(V.N.CText()).replace(u'.', u',') : QString();
      },
      FormatId > 0 ? TColumnFormats{{FormatId}, {Column}} : TColumnFormats{});
  }

  QString SqliteFile(const char* Name, std::initializer_list<const char*> Statements)
  {
    const QString File = Dir.filePath(QString::fromLatin1(Name));
    {
      QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("endsfill"));
      Db.setDatabaseName(File);
      EXPECT_TRUE(Db.open());
      QSqlQuery q(Db);
      for (const char* S : Statements)
        EXPECT_TRUE(q.exec(QString::fromLatin1(S))) << S;
      Db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("endsfill"));
    TSqlLink L;
    L.Driver = QStringLiteral("QSQLITE");
    L.Database = File;
    return L.ToString();
  }

  // The sources of dates: SQLite texts with and without a time (and the
  // year 0, which the labels show as written), a text file whose column
  // holds days with times, and an Access file of a program of its own
  // (tests/data/mdb) with days from the year 100 to 31.12.9999 and times
  // of the day 0.
  QList<EndsSource> DateSources()
  {
    QList<EndsSource> Out;
    Out << EndsSource{"SQLite",
                      dskOther,
                      QString(),
                      SqliteFile("termine.sqlite",
                                 {"CREATE TABLE termine (id INTEGER, am DATETIME, tag DATE)",
                                  "INSERT INTO termine VALUES (1, '9999-12-31 23:59', '9999-12-31'), "
                                  "(2, '9999-12-31', '9999-12-30'), (3, '9999-12-30 12:00', '9999-12-01'), "
                                  "(4, '9999-11-30 23:59:59', '9999-11-30'), (5, '2024-04-03 10:00', "
                                  "'2024-04-03'), (6, '0001-01-01 00:00', '0001-01-01'), "
                                  "(7, '0001-02-01', '0000-06-01'), (8, NULL, NULL), "
                                  "(9, 'unbekannt', 'unbekannt'), (10, '0000-12-31 12:00', '0001-01-31')"}),
                      QStringLiteral("termine"),
                      {QStringLiteral("am"), QStringLiteral("tag")}};
    WriteFile(Dir.filePath(QStringLiteral("termine.csv")), "id,am\r\n"
                                                           "1,9999-12-31 23:59:00\r\n"
                                                           "2,9999-12-31 00:00:00\r\n"
                                                           "3,9999-12-30 12:00:00\r\n"
                                                           "4,9999-11-30 23:59:59\r\n"
                                                           "5,2024-04-03 10:00:00\r\n"
                                                           "6,1899-12-30 12:00:00\r\n"
                                                           "7,0001-01-01 00:00:00\r\n"
                                                           "8,\r\n");
    Out << EndsSource{"text file", dskText, Dir.filePath(QStringLiteral("termine.csv")), QString(), QString(),
                      {QStringLiteral("am")}};
    Out << EndsSource{"Access",  dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_dates.mdb"),
                      QString(), QString(), {QStringLiteral("G")}};
    return Out;
  }

  QLocale Saved;
  FakeServices Fakes;
  QTemporaryDir Dir;
};

// Opens a source and runs Check on each of its tables' named columns.
void ForEachColumn(const EndsSource& S, const std::function<void(TSourceConnection&, const QString&,
                                                                 const QString&)>& Check)
{
  SCOPED_TRACE(S.Name);
  auto C = OpenSourceConnection(S.Kind, S.File, S.Link, nullptr, [](const QString&) {});
  for (const QString& Table : S.Table.isEmpty() ? C->Tables() : QStringList{S.Table}) {
    const QList<TDataField> Fields = C->TableFields(Table);
    for (const QString& Column : S.Columns) {
      bool Found = false;
      for (const TDataField& F : Fields)
        Found = Found || F.Name == Column;
      if (Found)
        Check(*C, Table, Column);
    }
  }
}

} // namespace

TEST_F(FilterRangeEnds, DatesHoldUpToTheLastDayOfEachSource)
{
  for (const EndsSource& S : DateSources()) {
    int Telling = 0;
    ForEachColumn(S, [&](TSourceConnection& C, const QString& Table, const QString& Column) {
      Telling += CheckDates(C, Table, Column);
    });
    EXPECT_GT(Telling, 50 * S.Columns.size()) << S.Name;
  }
}

// The cases of the table above that the faults were about, named, so that
// a label text that changed cannot make it pass emptily.
TEST_F(FilterRangeEnds, TheLastDayAndTheDayZeroAreChosenAsTheLabelsShowThem)
{
  const QList<EndsSource> Sources = DateSources();
  struct Case
  {
    int Source;
    const char* Column;
    const char* Comparison;
    const char* Value;
    std::set<qint64> Ids;
  };
  const Case Cases[] = {
    // SQLite: two records on the last day, with and without a time.
    {0, "am", "genau am", "31.12.9999", {1, 2}},
    {0, "am", "nach dem", "31.12.9999", {}},
    {0, "am", "genau oder vor dem", "31.12.9999", {1, 2, 3, 4, 5, 6, 7}},
    {0, "am", "nicht am", "31.12.9999", {3, 4, 5, 6, 7}},
    {0, "am", "ungefähr", "15.12.9999", {1, 2, 3, 4}},
    {0, "am", "ungefähr", "15.01.0001", {6, 7}},
    {0, "am", "vor dem", "01.01.0001", {}},
    {0, "tag", "genau am", "31.12.9999", {1}},
    {0, "tag", "nach dem", "30.12.9999", {1}},
    {0, "tag", "ungefähr", "15.01.0001", {6, 10}},
    // The text file: a column of days with times.
    {1, "am", "genau am", "31.12.9999", {1, 2}},
    {1, "am", "nach dem", "31.12.9999", {}},
    {1, "am", "genau oder vor dem", "31.12.9999", {1, 2, 3, 4, 5, 6, 7}},
    // Access (column E numbers the rows): the last second of 31.12.9999
    // twice; "Mittag am Tag 0" and "nur Uhrzeit" are 12:00 of the day 0.
    {2, "G", "genau am", "31.12.9999", {1005, 1016}},
    {2, "G", "nach dem", "31.12.9999", {}},
    {2, "G", "vor dem", "01.01.1800", {1002, 1003, 1015}},
    {2, "G", "genau am", "30.12.1899", {1006, 1014}},
    {2, "G", "nicht am", "30.12.1899",
     {0, 333333333, 1000, 1001, 1002, 1003, 1004, 1005, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1015, 1016}},
    {2, "G", "genau oder vor dem", "29.12.1899", {1000, 1001, 1002, 1003, 1007, 1008, 1009, 1015}},
    {2, "G", "nach dem", "29.12.1899", {0, 333333333, 1004, 1005, 1006, 1010, 1011, 1012, 1013, 1014, 1016}},
  };
  std::map<int, std::unique_ptr<TSourceConnection>> Open;
  for (const Case& K : Cases) {
    const EndsSource& S = Sources[K.Source];
    SCOPED_TRACE(std::string(S.Name) + ": " + K.Column + " " + K.Comparison + " " + K.Value);
    if (!Open.count(K.Source))
      Open[K.Source] = OpenSourceConnection(S.Kind, S.File, S.Link, nullptr, [](const QString&) {});
    TSourceConnection& C = *Open[K.Source];
    const QString Table = S.Table.isEmpty() ? C.Tables().value(0) : S.Table;
    // Access's first column is a text: its column E numbers the rows.
    std::set<qint64> Ids;
    if (K.Source == 2) {
      TDataSet D;
      C.Run(TQuerySpec{Table, Criteria(C, Table, QString::fromLatin1(K.Column), K.Comparison,
                                       QString::fromUtf8(K.Value)),
                       0},
            D, nullptr);
      const int Id = D.FindField(QStringLiteral("E"));
      for (int r = 0; r < D.RecordCount(); ++r)
        Ids.insert(D.Cell(r, Id).toLongLong());
    } else
      Ids = KeptIds(C, Table, QString::fromLatin1(K.Column), K.Comparison, K.Value);
    EXPECT_EQ(Ids, K.Ids);
  }
}

// A time of the day alone (an SQLite TIME, a workbook's cell under a time
// format) is offered the date comparisons: each compares it on the day 0
// of the sources that keep one, 30.12.1899, as Access's times are, instead
// of as a text before every date. What is no time ("unbekannt", a negative
// number under a time format, which prints "########") none chooses.
TEST_F(FilterRangeEnds, TimesOfTheDayCompareOnTheDayZero)
{
  xlsbook::Book B;
  B.Formats = {{164, QStringLiteral("hh:mm:ss")}};
  B.XfFormats = {0, 164};
  QByteArray Cells =
    xlsbook::Label(0, 0, 0, QStringLiteral("id")) + xlsbook::Label(0, 1, 0, QStringLiteral("zeit"));
  const double Days[] = {0.5, 0.75, 86399.0 / 86400, 0, -0.5, 1.0 / 3};
  for (int i = 0; i < int(std::size(Days)); ++i)
    Cells += xlsbook::Number(i + 1, 0, 0, i + 1) + xlsbook::Number(i + 1, 1, 1, Days[i]);
  Cells += xlsbook::Number(7, 0, 0, 7) + xlsbook::Label(7, 1, 0, QStringLiteral("unbekannt"));
  Cells += xlsbook::Number(8, 0, 0, 8);
  B.Sheets << xlsbook::Sheet{QStringLiteral("Zeiten"), Cells};
  WriteFile(Dir.filePath(QStringLiteral("zeiten.xls")), B.File());
  const QString Sqlite =
    SqliteFile("zeiten.sqlite",
               {"CREATE TABLE zeiten (id INTEGER, zeit TIME)",
                "INSERT INTO zeiten VALUES (1, '12:00:00'), (2, '18:00'), (3, '23:59:59'), (4, '00:00:00'), "
                "(5, 'unbekannt'), (6, NULL), (7, '08:00:00.5'), (8, 2451545.25)"});
  const EndsSource Sources[] = {
    {"SQLite", dskOther, QString(), Sqlite, QStringLiteral("zeiten"), {"zeit"}},
    {"Excel", dskExcel97, Dir.filePath(QStringLiteral("zeiten.xls")), QString(), QString(), {"zeit"}},
  };
  for (const EndsSource& S : Sources) {
    int Telling = 0;
    ForEachColumn(S, [&](TSourceConnection& C, const QString& Table, const QString& Column) {
      EXPECT_EQ(C.TableFields(Table).value(1).DataType, TFieldType::Time);
      Telling += CheckDates(C, Table, Column);
    });
    EXPECT_GT(Telling, 20) << S.Name;
  }
  // The faults, named: every comparison failed or chose as a text.
  auto C = OpenSourceConnection(dskOther, QString(), Sqlite, nullptr, [](const QString&) {});
  const QString T = QStringLiteral("zeiten"), Z = QStringLiteral("zeit");
  EXPECT_EQ(KeptIds(*C, T, Z, "genau am", QStringLiteral("30.12.1899")),
            std::set<qint64>({1, 2, 3, 4, 7, 8}));
  EXPECT_EQ(KeptIds(*C, T, Z, "vor dem", QStringLiteral("01.01.2000")), std::set<qint64>({1, 2, 3, 4, 7, 8}));
  EXPECT_EQ(KeptIds(*C, T, Z, "nach dem", QStringLiteral("30.12.1899")), std::set<qint64>());
  EXPECT_EQ(KeptIds(*C, T, Z, "nicht am", QStringLiteral("30.12.1899")), std::set<qint64>());
  auto X = OpenSourceConnection(dskExcel97, Sources[1].File, QString(), nullptr, [](const QString&) {});
  const QString XT = X->Tables().value(0);
  EXPECT_EQ(KeptIds(*X, XT, Z, "genau am", QStringLiteral("30.12.1899")), std::set<qint64>({1, 2, 3, 4, 6}));
  EXPECT_EQ(KeptIds(*X, XT, Z, "ist nicht leer", QString()), std::set<qint64>({1, 2, 3, 4, 5, 6, 7}));
}

// A time of Access's day 0 sorts where its day stands, between 29.12.1899
// and 1.1.1900, as the filter compares it.
TEST_F(FilterRangeEnds, TimesOfTheDayZeroSortOnTheirDay)
{
  auto C = OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_dates.mdb"), QString(),
                                nullptr, [](const QString&) {});
  const QString Table = C->Tables().value(0);
  TDataSet D;
  const int G = [&] {
    const QList<TDataField> Fields = C->TableFields(Table);
    for (int i = 0; i < Fields.size(); ++i)
      if (Fields[i].Name == QStringLiteral("G"))
        return i + 1;
    return 0;
  }();
  ASSERT_GT(G, 0);
  C->Run(TQuerySpec{Table, QString(), G}, D, nullptr);
  TColumnFormats{}.ApplyTo(D);
  QStringList Order;
  for (int r = 0; r < D.RecordCount(); ++r)
    Order << D.DisplayText(r, G - 1);
  const qsizetype Noon = Order.indexOf(QStringLiteral("12:00:00"));
  ASSERT_GE(Noon, 0) << Order.join(u'|').toStdString();
  EXPECT_EQ(Order.mid(Noon - 1, 4), QStringList({"29.12.1899 18:00", "12:00:00", "12:00:00", "01.01.1900"}))
    << Order.join(u'|').toStdString();
}

// SQLite compares a number of 16 or more digits as exactly as the file
// sources do: no typed value is rounded to a double on its way in. Whole
// numbers (integers, whole doubles, a DECIMAL(10,2) of 16 digits) are
// compared at every digit, other doubles at the 15 digits their labels
// show; the infinities stand beyond every number.
TEST_F(FilterRangeEnds, NumbersOfSixteenToTwentyDigitsCompareExactly)
{
  const QString Link = SqliteFile(
    "zahlen.sqlite",
    {"CREATE TABLE zahlen (id INTEGER, ganz INTEGER, wert REAL, betrag DECIMAL(10,2), zahl NUMERIC)",
     "INSERT INTO zahlen VALUES (1, 1234567890123456, 1234567890123456.0, 1234567890123456, 1234567890123456)",
     "INSERT INTO zahlen VALUES (2, 9007199254740993, 9007199254740992.0, 2.675, 9007199254740993)",
     "INSERT INTO zahlen VALUES (3, 9223372036854775807, 12345678901234567890.0, -2.675, "
     "12345678901234567890)",
     "INSERT INTO zahlen VALUES (4, -9223372036854775808, 0.1 + 0.2, 0.3, -9223372036854775808)",
     "INSERT INTO zahlen VALUES (5, 0, 1e999, 99999999.99, 1e999)",
     "INSERT INTO zahlen VALUES (6, 5, -1e999, 1234567890123455, -1e999)",
     "INSERT INTO zahlen VALUES (7, NULL, 1.5e25, NULL, 'abc')",
     "INSERT INTO zahlen VALUES (8, 123456789012345678, 1234567890123.45, 5, 0.30000000000000004)",
     "INSERT INTO zahlen VALUES (9, -5, 1e38, 1234567890123457, 1e23)"});
  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr, [](const QString&) {});
  int Telling = 0;
  for (const char* Column : {"ganz", "wert", "betrag", "zahl"})
    Telling += CheckNumbers(*C, QStringLiteral("zahlen"), QString::fromLatin1(Column));
  EXPECT_GT(Telling, 400);
  // The faults, named.
  const QString T = QStringLiteral("zahlen");
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("ganz"), "gleich", "1234567890123455,9"), std::set<qint64>());
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("wert"), "gleich", "1234567890123455,9"), std::set<qint64>());
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("betrag"), "gleich", "1234567890123456"), std::set<qint64>({1}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("betrag"), "größer", "1234567890123456"), std::set<qint64>({9}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("ganz"), "gleich", "9007199254740993"), std::set<qint64>({2}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("ganz"), "größer", "9223372036854775807"), std::set<qint64>());
  // A whole double beyond 2^53 prints its shortest text.
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("wert"), "gleich", "12345678901234567000"), std::set<qint64>({3}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("wert"), "gleich", "12345678901234567168"), std::set<qint64>());
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("wert"), "kleiner", "0,30000000000000001"),
            std::set<qint64>({4, 6}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("wert"), "größer", "1e38"), std::set<qint64>({5}));
}

// The doubles at the ends of their range, the largest double and its
// neighbours, 1e21 and more, the largest Single, print as a number under
// every format the user may choose ("1000", "1000,00", "1.000,00"): the 15
// digits a label shows, within what a double holds (never "0" or "0,00"),
// and each is chosen as it prints, from a text file, SQLite, a workbook and
// Access (its Single column F).
TEST_F(FilterRangeEnds, TheEndsOfTheDoublesCompareAsTheyPrintUnderEveryFormat)
{
  const double Max = DBL_MAX;
  const double Values[] = {Max,  -Max,  std::nextafter(Max, 0.0), 1.79769313486231e308,   1e308, 1.5e25,
                           1e21, -1e21, 3.4028234663852886e38,    12345678901234567168.0, 5,     0.5};
  // id, then the value.
  QByteArray Csv = "id;wert\r\n";
  QStringList Inserts;
  QByteArray Cells =
    xlsbook::Label(0, 0, 0, QStringLiteral("id")) + xlsbook::Label(0, 1, 0, QStringLiteral("wert"));
  QList<QList<QByteArray>> Records;
  for (int i = 0; i < int(std::size(Values)); ++i) {
    const QString Text = QString::number(Values[i], 'g', 17);
    Records.append({QByteArray::number(i + 1), xlsbook::Bytes().F64(Values[i]).B});
    Csv += QByteArray::number(i + 1) + ';' + Text.toLatin1() + "\r\n";
    Inserts << QStringLiteral("(%1, %2)").arg(i + 1).arg(Text);
    Cells += xlsbook::Number(i + 1, 0, 0, i + 1) + xlsbook::Number(i + 1, 1, 0, Values[i]);
  }
  Csv += QByteArray::number(int(std::size(Values)) + 1) + ";\r\n";
  WriteFile(Dir.filePath(QStringLiteral("schema.ini")),
            "[enden.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\nDecimalSymbol=.\r\n"
            "Col1=id Integer\r\nCol2=wert Double\r\n");
  WriteFile(Dir.filePath(QStringLiteral("enden.csv")), Csv);
  // Visual FoxPro's double column (B).
  WriteFile(Dir.filePath(QStringLiteral("enden.dbf")),
            HandTable(0x30, 0x03, {{"ID", 'N', 3}, {"WERT", 'B', 8}}, Records));
  xlsbook::Book B;
  B.Sheets << xlsbook::Sheet{QStringLiteral("Enden"), Cells};
  WriteFile(Dir.filePath(QStringLiteral("enden.xls")), B.File());
  const QString Create = QStringLiteral("CREATE TABLE enden (id INTEGER, wert REAL)");
  const QString Insert = QStringLiteral("INSERT INTO enden VALUES ") + Inserts.join(u',');
  const QString Sqlite = SqliteFile("enden.sqlite", {qPrintable(Create), qPrintable(Insert)});
  const EndsSource Sources[] = {
    {"text file", dskText, Dir.filePath(QStringLiteral("enden.csv")), QString(), QString(), {"wert"}},
    {"SQLite", dskOther, QString(), Sqlite, QStringLiteral("enden"), {"wert"}},
    {"Excel", dskExcel97, Dir.filePath(QStringLiteral("enden.xls")), QString(), QString(), {"wert"}},
    {"FoxPro", dskDBase3, Dir.filePath(QStringLiteral("enden.dbf")), QString(), QString(), {"WERT"}},
    {"Access",
     dskAccess,
     QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_dates.mdb"),
     QString(),
     QStringLiteral("Table1"),
     {"F"}},
  };
  for (const EndsSource& S : Sources)
    for (const int FormatId : {0, 1, 3, 7}) {
      SCOPED_TRACE(FormatId);
      int Telling = 0;
      ForEachColumn(S, [&](TSourceConnection& C, const QString& Table, const QString& Column) {
        Telling += CheckDoubleEnds(C, Table, Column, FormatId);
      });
      EXPECT_GT(Telling, 40) << S.Name;
    }
  // What they print, named, and the faults: 0,00 for the largest double,
  // every binary digit of 1.5e25, and "kleiner 1" keeping only one of the
  // two that printed 0,00.
  auto C = OpenSourceConnection(dskOther, QString(), Sqlite, nullptr, [](const QString&) {});
  const QString T = QStringLiteral("enden"), W = QStringLiteral("wert");
  QStringList Printed;
  for (const auto& [Key, Text] : Shown(*C, T, W, TColumnFormats{{3}, {W}}))
    Printed << Text;
  EXPECT_EQ(Printed.value(0), QStringLiteral("179769313486231") + QString(294, u'0') + QStringLiteral(",00"));
  EXPECT_EQ(Printed.value(1),
            QStringLiteral("-179769313486231") + QString(294, u'0') + QStringLiteral(",00"));
  EXPECT_EQ(Printed.value(5), QStringLiteral("15000000000000000000000000,00"));
  EXPECT_EQ(Printed.value(8), QStringLiteral("340282346638529000000000000000000000000,00"));
  const TColumnFormats Two{{3}, {W}};
  EXPECT_EQ(KeptIds(*C, T, W, "kleiner", QStringLiteral("1"), Two), std::set<qint64>({2, 8, 12}));
  EXPECT_EQ(KeptIds(*C, T, W, "gleich", QStringLiteral("15000000000000000000000000"), Two),
            std::set<qint64>({6}));
  EXPECT_EQ(KeptIds(*C, T, W, "gleich", QStringLiteral("179769313486231") + QString(294, u'0'), Two),
            std::set<qint64>({1, 3, 4}));
  // A workbook and FoxPro print the largest double so too, not as an
  // infinity.
  for (const EndsSource& S : {Sources[2], Sources[3]}) {
    auto F = OpenSourceConnection(S.Kind, S.File, S.Link, nullptr, [](const QString&) {});
    const QString Table = F->Tables().value(0);
    for (const int FormatId : {0, 3}) {
      const QList<std::pair<QString, QString>> Labels =
        Shown(*F, Table, S.Columns[0],
              FormatId > 0 ? TColumnFormats{{FormatId}, {S.Columns[0]}} : TColumnFormats{});
      EXPECT_EQ(Labels.value(0).second,
                FormatId > 0 ? Printed.value(0) : QStringLiteral("1,79769313486231E+308"))
        << S.Name;
    }
  }
  // "ungefähr" next to the largest double keeps it.
  EXPECT_EQ(KeptIds(*C, T, W, "ungefähr", QStringLiteral("17") + QString(307, u'0')),
            std::set<qint64>({1, 3, 4}));
}

// The infinities lie past every number, the largest double among them:
// "kleiner" and "ungefähr" next to the largest double leave +Infinity out,
// "größer" the largest double's digits keeps it (SQLite's REAL 9e999 was
// taken for every number below a bound past the largest label). Under
// every format the user may choose.
TEST_F(FilterRangeEnds, TheInfinitiesLiePastTheLargestDouble)
{
  const QString Sqlite =
    SqliteFile("unendlich.sqlite",
               {"CREATE TABLE unendlich (id INTEGER, wert REAL)",
                "INSERT INTO unendlich VALUES (1, 9e999), (2, -9e999), (3, 1.7976931348623157e308), "
                "(4, -1.7976931348623157e308), (5, 1e308), (6, 5), (7, NULL), (8, 1.79769313486231e308)"});
  auto C = OpenSourceConnection(dskOther, QString(), Sqlite, nullptr, [](const QString&) {});
  const QString T = QStringLiteral("unendlich"), W = QStringLiteral("wert");
  for (const int FormatId : {0, 1, 3, 7}) {
    SCOPED_TRACE(FormatId);
    EXPECT_GT(CheckDoubleEnds(*C, T, W, FormatId), 40);
  }
  const QString Largest = QStringLiteral("17976931348623157") + QString(292, u'0');
  EXPECT_EQ(KeptIds(*C, T, W, "kleiner", Largest), std::set<qint64>({2, 3, 4, 5, 6, 8}));
  EXPECT_EQ(KeptIds(*C, T, W, "größer", Largest), std::set<qint64>({1}));
  EXPECT_EQ(KeptIds(*C, T, W, "größer gleich", u'-' + Largest), std::set<qint64>({1, 3, 4, 5, 6, 8}));
  EXPECT_EQ(KeptIds(*C, T, W, "kleiner", u'-' + Largest), std::set<qint64>({2}));
  EXPECT_EQ(KeptIds(*C, T, W, "ungefähr", QStringLiteral("17") + QString(307, u'0')),
            std::set<qint64>({3, 8}));
  EXPECT_EQ(KeptIds(*C, T, W, "nicht gleich", Largest), std::set<qint64>({1, 2, 3, 4, 5, 6, 8}));
}

// A filter that fails leaves no records of an earlier one: the data set
// the dialog and the document take holds none, and the failure names why.
TEST_F(FilterRangeEnds, AFilterThatFailsLeavesNoRecords)
{
  for (const EndsSource& S : DateSources()) {
    SCOPED_TRACE(S.Name);
    auto C = OpenSourceConnection(S.Kind, S.File, S.Link, nullptr, [](const QString&) {});
    const QString Table = S.Table.isEmpty() ? C->Tables().value(0) : S.Table;
    TDataSet D;
    C->Run(TQuerySpec{Table, QString(), 0}, D, nullptr);
    ASSERT_GT(D.RecordCount(), 0);
    // A stored criteria text that names a field the table lacks.
    const QString Gone = MakeCriteriaText(true, QStringLiteral("Fehlt|gleich|1") + QString(21, u'|'));
    try {
      C->Run(TQuerySpec{Table, Gone, 0}, D, nullptr);
      ADD_FAILURE() << "the filter was taken";
    } catch (const Exception& E) {
      EXPECT_TRUE(E.Message().contains(QStringLiteral("Fehlt"))) << E.Message().toStdString();
    }
    EXPECT_EQ(D.RecordCount(), 0);
  }
}

// --- PostgreSQL ------------------------------------------------------------------

class FilterRangeEndsServer : public FilterRangeEnds
{
protected:
  static inline TestPostgresServer* Server = nullptr;

  static void SetUpTestSuite()
  {
    Server = new TestPostgresServer;
    if (!Server->Start())
      return;
    const QString Failed = Server->Exec({
      "CREATE TABLE termine (id INTEGER, am TIMESTAMP, tag DATE)",
      "INSERT INTO termine VALUES (1, '9999-12-31 23:59', '9999-12-31'), (2, '9999-12-31', '9999-12-30'), "
      "(3, '10000-01-01 00:30', '10000-01-01'), (4, 'infinity', 'infinity'), (5, '-infinity', '-infinity'), "
      "(6, '0044-03-15 12:00 BC', '0001-12-31 BC'), (7, '0001-01-01 00:00', '0001-01-01'), "
      "(8, '2024-04-03 10:00', '2024-04-03'), (9, NULL, NULL), (10, '9999-12-15 08:00', '10000-01-14'), "
      "(11, '0001-01-31 12:00', '0001-02-15')",
      "CREATE TABLE zahlen (id INTEGER, dbl DOUBLE PRECISION, rl REAL, num NUMERIC, betrag NUMERIC(30,2), "
      "ganz BIGINT)",
      "INSERT INTO zahlen VALUES (1, 'NaN', 'NaN', 'NaN', 1234567890123456, 1234567890123456), "
      "(2, 'Infinity', 'Infinity', 'Infinity', 2.675, 9007199254740993), "
      "(3, '-Infinity', '-Infinity', '-Infinity', -2.675, 9223372036854775807), "
      "(4, 5, 5, 5, 5, -9223372036854775808), (5, 1234567890123456, 0.3, 12345678901234567890, "
      "1234567890123457, 5), (6, 0.1 + 0.2, 1e38, 1234567890123455.9, 0.3, 0), "
      "(7, 1e38, -5, 0.30000000000000001, NULL, NULL), (8, 1.5e25, 2.5, 1e23, 99999999.99, -5)",
      "CREATE TABLE enden (id INTEGER, dbl DOUBLE PRECISION, rl REAL)",
      "INSERT INTO enden VALUES (1, 1.7976931348623157e308, 3.4028235e38), "
      "(2, -1.7976931348623157e308, -3.4028235e38), (3, 1.7976931348623155e308, 1.5e25), "
      "(4, 1.79769313486231e308, 1e21), (5, 1e308, 5), (6, 1.5e25, 0.5), (7, 1e21, NULL), "
      "(8, 12345678901234567168, 1.2345679e19), (9, 123456789012345678, 123456789), (10, 5, -1e21), "
      "(11, NULL, 2.675)",
      "CREATE TABLE unendlich (id INTEGER, dbl DOUBLE PRECISION, rl REAL)",
      "INSERT INTO unendlich VALUES (1, 'Infinity', 'Infinity'), (2, '-Infinity', '-Infinity'), "
      "(3, 1.7976931348623157e308, 3.4028235e38), (4, -1.7976931348623157e308, -3.4028235e38), "
      "(5, 1e308, 1e38), (6, 5, 5), (7, NULL, NULL), (8, 1.79769313486231e308, 1.5e25)",
      "CREATE TYPE stimmung AS ENUM ('gut', 'mittel', 'schlecht')",
      "CREATE TABLE zeiten (id INTEGER, t TIME, tz TIMETZ, iv INTERVAL, u UUID, e stimmung, n INET, x XID, "
      "p REGPROC)",
      "INSERT INTO zeiten VALUES "
      "(1, '12:00:00', '12:00:00+02', '1 day 02:00:00', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', 'gut', "
      "'192.168.0.1', '5', 'boolin'), "
      "(2, '13:45:30.75', '23:59:59-05', '02:00:00', '00000000-0000-0000-0000-000000000000', 'schlecht', "
      "'10.0.0.1/8', '100', 'int4in'), "
      "(3, '00:00:00', '00:00:00+00', '3 days', NULL, 'mittel', NULL, NULL, NULL), "
      "(4, '24:00:00', '24:00:00+00', '00:30:00', 'ffffffff-ffff-ffff-ffff-ffffffffffff', NULL, '::1', '7', "
      "'textout'), "
      "(5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
      "(6, '23:59:59.999', '06:00:00+01', '1 year 2 mons', '12345678-1234-1234-1234-123456789abc', 'gut', "
      "'192.168.0.10', '42', 'boolin')",
    });
    if (!Failed.isEmpty()) {
      Server->Reason = QStringLiteral("cannot fill: ") + Failed;
      Server->Stop();
    }
  }

  static void TearDownTestSuite()
  {
    delete Server;
    Server = nullptr;
  }

  void SetUp() override
  {
    FilterRangeEnds::SetUp();
    SKIP_WITHOUT_POSTGRES(*Server);
    C = OpenSourceConnection(dskOther, QString(), Server->Link(),
                             [](const QString&, QString&) { return true; });
  }

  std::unique_ptr<TSourceConnection> C;
};

// The server holds days past 31.12.9999 (shown as such) and before the
// year 1 and the infinities (shown as written): a filter on 31.12.9999
// holds, the days after it are after it, and what the labels show as
// text satisfies no date comparison.
TEST_F(FilterRangeEndsServer, DatesHoldPastTheLastDayOfTheOtherSources)
{
  int Telling = 0;
  for (const char* Column : {"am", "tag"})
    Telling += CheckDates(*C, QStringLiteral("termine"), QString::fromLatin1(Column));
  EXPECT_GT(Telling, 100);
  const QString T = QStringLiteral("termine");
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("am"), "genau am", "31.12.9999"), std::set<qint64>({1, 2}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("am"), "nach dem", "31.12.9999"), std::set<qint64>({3}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("am"), "genau oder vor dem", "31.12.9999"),
            std::set<qint64>({1, 2, 7, 8, 10, 11}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("tag"), "ungefähr", "15.12.9999"), std::set<qint64>({1, 2, 3, 10}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("tag"), "vor dem", "01.01.2000"), std::set<qint64>({7, 11}));
}

// NaN is no number a comparison chooses, as in the file sources (its label
// prints "NaN"); the infinities stand beyond every number; numbers of 16
// to 20 digits compare exactly.
TEST_F(FilterRangeEndsServer, NaNIsChosenByNoNumberComparison)
{
  int Telling = 0;
  for (const char* Column : {"dbl", "rl", "num", "betrag", "ganz"})
    Telling += CheckNumbers(*C, QStringLiteral("zahlen"), QString::fromLatin1(Column));
  EXPECT_GT(Telling, 400);
  const QString T = QStringLiteral("zahlen");
  for (const char* Column : {"dbl", "rl", "num"}) {
    SCOPED_TRACE(Column);
    EXPECT_EQ(KeptIds(*C, T, QString::fromLatin1(Column), "größer", "5").count(1), 0u);
    EXPECT_EQ(KeptIds(*C, T, QString::fromLatin1(Column), "nicht gleich", "5").count(1), 0u);
    EXPECT_EQ(KeptIds(*C, T, QString::fromLatin1(Column), "größer", "1e38"), std::set<qint64>({2}));
    EXPECT_EQ(KeptIds(*C, T, QString::fromLatin1(Column), "ist nicht leer", "").count(1), 1u);
  }
}

// The server's doubles print its shortest text where they are whole
// (12345678901234567000), 15 digits else, the largest as the largest 15 a
// double holds; under every format each is chosen as it prints.
TEST_F(FilterRangeEndsServer, TheEndsOfTheDoublesCompareAsTheyPrintUnderEveryFormat)
{
  for (const int FormatId : {0, 1, 3, 7})
    for (const char* Column : {"dbl", "rl"}) {
      SCOPED_TRACE(std::string(Column) + " " + std::to_string(FormatId));
      EXPECT_GT(CheckDoubleEnds(*C, QStringLiteral("enden"), QString::fromLatin1(Column), FormatId), 40);
    }
  const QString T = QStringLiteral("enden"), D = QStringLiteral("dbl");
  EXPECT_EQ(KeptIds(*C, T, D, "gleich", QStringLiteral("12345678901234567000")), std::set<qint64>({8}));
  EXPECT_EQ(KeptIds(*C, T, D, "gleich", QStringLiteral("12345678901234600000")), std::set<qint64>());
  EXPECT_EQ(KeptIds(*C, T, D, "gleich", QStringLiteral("123456789012345680")), std::set<qint64>({9}));
  EXPECT_EQ(KeptIds(*C, T, D, "größer", QStringLiteral("1") + QString(308, u'0')),
            std::set<qint64>({1, 3, 4}));
  EXPECT_EQ(KeptIds(*C, T, D, "kleiner", QStringLiteral("1"), TColumnFormats{{3}, {D}}),
            std::set<qint64>({2}));
}

// The server's infinities lie past every number: "gleich" the largest
// label's digits (179769313486231 and 294 zeros) leaves them out, "größer"
// them keeps Infinity, where a double's infinity was compared as that
// largest label. Under every format the user may choose.
TEST_F(FilterRangeEndsServer, TheInfinitiesLiePastTheLargestDouble)
{
  const QString T = QStringLiteral("unendlich"), D = QStringLiteral("dbl");
  for (const int FormatId : {0, 1, 3, 7})
    for (const char* Column : {"dbl", "rl"}) {
      SCOPED_TRACE(std::string(Column) + " " + std::to_string(FormatId));
      EXPECT_GT(CheckDoubleEnds(*C, T, QString::fromLatin1(Column), FormatId), 40);
    }
  const QString Label = QStringLiteral("179769313486231") + QString(294, u'0');
  EXPECT_EQ(KeptIds(*C, T, D, "gleich", Label), std::set<qint64>({3, 8}));
  EXPECT_EQ(KeptIds(*C, T, D, "größer", Label), std::set<qint64>({1}));
  EXPECT_EQ(KeptIds(*C, T, D, "gleich", u'-' + Label), std::set<qint64>({4}));
  EXPECT_EQ(KeptIds(*C, T, D, "kleiner", u'-' + Label), std::set<qint64>({2}));
  EXPECT_EQ(KeptIds(*C, T, D, "ungefähr", QStringLiteral("17") + QString(307, u'0')),
            std::set<qint64>({3, 8}));
}

// A time of the day (and the clock of a time with a zone) is compared on
// the day 0, 30.12.1899, as the other sources' times; 24:00:00, shown as
// the server writes it, is no day. Where the server's type has no text
// comparisons (an interval, a uuid, an enum, an address, a function's
// name), each text comparison compares the text the labels show: none
// fails with the server's words. A transaction number compares as the
// number it shows.
TEST_F(FilterRangeEndsServer, TimesAndTheServersOwnKindsCompareAsShown)
{
  const QString T = QStringLiteral("zeiten");
  for (const char* Column : {"t", "tz"}) {
    SCOPED_TRACE(Column);
    EXPECT_GT(CheckDates(*C, T, QString::fromLatin1(Column)), 20);
  }
  for (const char* Column : {"iv", "u", "e", "n", "p"}) {
    SCOPED_TRACE(Column);
    EXPECT_GT(CheckTexts(*C, T, QString::fromLatin1(Column)), 30);
  }
  EXPECT_GT(CheckNumbers(*C, T, QStringLiteral("x")), 20);
  // The faults, named: each failed with "invalid input syntax for type
  // time: "1899-12-30"" or "operator does not exist: interval ~~ unknown".
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("t"), "genau am", QStringLiteral("30.12.1899")),
            std::set<qint64>({1, 2, 3, 6}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("tz"), "vor dem", QStringLiteral("01.01.2000")),
            std::set<qint64>({1, 2, 3, 6}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("iv"), "enthält", QStringLiteral("day")), std::set<qint64>({1, 3}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("iv"), "gleich", QStringLiteral("1 Tag")), std::set<qint64>());
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("e"), "beginnt mit", QStringLiteral("g")),
            std::set<qint64>({1, 6}));
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("e"), "gleich", QStringLiteral("sehr gut")), std::set<qint64>());
  EXPECT_EQ(KeptIds(*C, T, QStringLiteral("u"), "beginnt mit", QStringLiteral("0000")),
            std::set<qint64>({2}));
}

// A query the server refuses leaves no records of the one before it.
TEST_F(FilterRangeEndsServer, AQueryTheServerRefusesLeavesNoRecords)
{
  ASSERT_EQ(Server->Exec({"CREATE TABLE weg (id INTEGER, am DATE)", "INSERT INTO weg VALUES (1, '2024-04-03')"}),
            QString());
  C = OpenSourceConnection(dskOther, QString(), Server->Link(), [](const QString&, QString&) { return true; });
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("weg"), QString(), 0}, D, nullptr);
  ASSERT_EQ(D.RecordCount(), 1);
  // The table goes while the source is open: the server refuses the query.
  ASSERT_EQ(Server->Exec({"DROP TABLE weg"}), QString());
  const QString Criteria = MakeCriteriaText(true, QStringLiteral("am|genau am|2024-04-03") + QString(21, u'|'));
  // The user reads what failed in the program's words, then the server's.
  const struct
  {
    QString Criteria;
    const char* Key;
  } Ways[] = {{Criteria, "IDS_DQ_FILTERABGELEHNT"}, {QString(), "IDS_DQ_SERVERABGELEHNT"}};
  for (const auto& W : Ways) {
    SCOPED_TRACE(W.Key);
    try {
      C->Run(TQuerySpec{QStringLiteral("weg"), W.Criteria, 0}, D, nullptr);
      ADD_FAILURE() << "the query was taken";
    } catch (const Exception& E) {
      const QString Words = FormatLangText(QLatin1String(W.Key), {QStringLiteral("weg"), QStringLiteral("@")});
      EXPECT_TRUE(E.Message().startsWith(Words.section(u'@', 0, 0))) << E.Message().toStdString();
      EXPECT_TRUE(E.Message().contains(QStringLiteral("weg\" does not exist"))) << E.Message().toStdString();
    }
    EXPECT_EQ(D.RecordCount(), 0);
  }
}

} // namespace printing_filter_range_ends_test_cases
