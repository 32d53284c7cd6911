// Number and date filters compare values as the labels show them: a
// workbook's formula result 0.1 + 0.2 shows "0,3" and is "gleich 0,3"; an
// amount of two decimals 2.675 shows "2,68" and is "gleich 2,68", not
// "größer 2,68"; a value kept as text because it is no number ("**********",
// "n/a", "(7,00 €)", 'abc') or no date ("unbekannt") satisfies no number or
// date comparison, and "1.234,56", which the label reads as 1234,56, is
// "gleich 1234,56". Every source kind is read without a filter; the texts
// its labels show are the oracle for the records each filter keeps, sorted
// or not.
#include "DataSourceSupport.h"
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
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>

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
    B.Formats = {{164, QStringLiteral("0.00")}};
    B.XfFormats = {0, 164};
    // "gemischt" holds the same cells and a text: a column of texts.
    QByteArray c = Label(0, 0, 0, QStringLiteral("id")) + Label(0, 1, 0, QStringLiteral("preis")) +
                   Label(0, 2, 0, QStringLiteral("gemischt"));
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
      ++Row;
    }
    c += Number(Row, 0, 0, Row);
    B.Sheets << Sheet{QStringLiteral("Preise"), c};
    WriteFile(Dir.filePath(QStringLiteral("preise.xls")), B.File());
    Out << ShownSource{"Excel",   dskExcel97, Dir.filePath(QStringLiteral("preise.xls")),
                       QString(), QString(),  {QStringLiteral("preis")},
                       {}};
  }
  {
    // SQLite keeps what each value holds: a DECIMAL(10,2) 2.675, a REAL
    // 0.1 + 0.2, a text in a NUMERIC and in a DATE column.
    const QString File = Dir.filePath(QStringLiteral("preise.sqlite"));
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
  return Out;
}

// A label's text read as a number: German separators; nothing for a text
// that is none.
std::optional<TExactNumber> LabelNumber(QString Text)
{
  Text.remove(u'.');
  Text.replace(u',', u'.');
  if (Text.isEmpty())
    return std::nullopt;
  return TExactNumber::FromCText(Text);
}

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
  const std::string C = Comparison;
  if (C == "ist leer")
    return Shown.isEmpty();
  if (C == "ist nicht leer")
    return !Shown.isEmpty();
  const std::optional<QDate> A = LabelDate(Shown);
  if (!A)
    return false;
  const QDate V = *LabelDate(Value);
  if (C == "genau am")
    return *A == V;
  if (C == "nicht am")
    return *A != V;
  if (C == "nach dem")
    return *A > V;
  if (C == "genau oder nach dem")
    return *A >= V;
  if (C == "genau oder vor dem")
    return *A <= V;
  if (C == "vor dem")
    return *A < V;
  return *A >= V.addMonths(-1) && *A <= V.addMonths(1); // "ungefähr"
}

const char* const NumberComparisons[] = {"gleich",  "nicht gleich",  "ungefähr",
                                         "größer",  "größer gleich", "kleiner gleich",
                                         "kleiner", "ist leer",      "ist nicht leer"};
const char* const NumberValues[] = {"0,3",      "3,3",         "11,9", "2,68", "2,675", "-2,68",    "1234,56",
                                    "99999999", "99999999,99", "1000", "0",    "7",     "100000000"};
const char* const DateComparisons[] = {
  "genau am",           "nicht am", "ungefähr", "nach dem",      "genau oder nach dem",
  "genau oder vor dem", "vor dem",  "ist leer", "ist nicht leer"};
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
  // Sort is set.
  QStringList Kept(TSourceConnection& C, const QString& Table, const QString& Column, const char* Comparison,
                   const QString& Value, bool Sort)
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
    C.Run(TQuerySpec{Table, MakeCriteriaText(true, Rows.GetCriteria()), SortColumn}, D, nullptr);
    QStringList Out;
    for (int r = 0; r < D.RecordCount(); ++r)
      Out << RowKey(D, r);
    Out.sort();
    return Out;
  }

  // The ids (first column) of the records a filter keeps.
  std::set<qint64> KeptIds(TSourceConnection& C, const QString& Table, const QString& Column,
                           const char* Comparison, const char* Value)
  {
    std::set<qint64> Ids;
    for (const QString& Key : Kept(C, Table, Column, Comparison, QString::fromUtf8(Value), false))
      Ids.insert(Key.section(u'|', 0, 0).toLongLong());
    return Ids;
  }

  // Each record's label text of Column.
  QList<std::pair<QString, QString>> Shown(TSourceConnection& C, const QString& Table, const QString& Column)
  {
    TDataSet D;
    C.Run(TQuerySpec{Table, QString(), 0}, D, nullptr);
    TColumnFormats{}.ApplyTo(D);
    QList<std::pair<QString, QString>> Out;
    const int F = D.FindField(Column);
    EXPECT_GE(F, 0) << Column.toStdString();
    for (int r = 0; r < D.RecordCount(); ++r)
      Out.append({RowKey(D, r), D.DisplayText(r, F)});
    return Out;
  }

  QLocale Saved;
  FakeServices Fakes;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(ShownValuesFilter, NumbersAndDatesAreComparedAsTheLabelsShowThem)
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
      auto Check = [&](const QString& Column, const auto& Comparisons, QStringList Values, auto Keeps) {
        const QList<std::pair<QString, QString>> Labels = Shown(*C, Table, Column);
        // Also each value a label shows, as the user would type it.
        for (const auto& [Key, Text] : Labels)
          if (!Text.isEmpty() && !Values.contains(Text) && (LabelNumber(Text) || LabelDate(Text)))
            Values << Text;
        for (const char* Comparison : Comparisons)
          for (const QString& Value : std::as_const(Values)) {
            QStringList Expected;
            for (const auto& [Key, Text] : Labels)
              if (Keeps(Text, Comparison, Value))
                Expected << Key;
            Expected.sort();
            for (const bool Sort : {false, true}) {
              SCOPED_TRACE(Table.toStdString() + ": " + Column.toStdString() + " " + Comparison + " " +
                           Value.toStdString() + (Sort ? ", sorted" : ""));
              EXPECT_EQ(Kept(*C, Table, Column, Comparison, Value, Sort), Expected);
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
        Check(Column, NumberComparisons, NumberTexts, NumberKept);
      for (const QString& Column : std::as_const(Dates))
        Check(Column, DateComparisons, DateTexts, DateKept);
    }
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
    // A column of texts compares the texts the labels show.
    {2, "gemischt", "gleich", "0,3", {1, 2}},
    {2, "gemischt", "gleich", "11,90", {4}},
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
  };
  std::map<int, std::unique_ptr<TSourceConnection>> Open;
  for (const Case& K : Cases) {
    const ShownSource& S = Sources[K.Source];
    SCOPED_TRACE(std::string(S.Name) + ": " + K.Column + " " + K.Comparison + " " + K.Value);
    if (!Open.count(K.Source))
      Open[K.Source] = OpenSourceConnection(S.Kind, S.File, S.Link, nullptr, [](const QString&) {});
    TSourceConnection& C = *Open[K.Source];
    const QString Table = S.Table.isEmpty() ? C.Tables().value(0) : S.Table;
    EXPECT_EQ(KeptIds(C, Table, QString::fromLatin1(K.Column), K.Comparison, K.Value), K.Ids);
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
