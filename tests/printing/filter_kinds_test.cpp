// A stored filter keeps choosing what it chose when its column holds
// another kind of values since: a workbook's column of numbers with a few
// texts was once one of texts, and documents stored text comparisons on it
// ("Preis enthält Anfrage", "PLZ größer 8"); they compare the texts the
// labels now show, as the stored condition beside them tells (its values
// quoted). A source that cannot compare those texts names the real reason.
// A value kept as text among numbers stays choosable by a comparison the
// filter offers. The workbook is written by python3-xlwt; the texts its
// labels show, under German and English, are the oracle.
#include "DataSourceSupport.h"
#include "core/LocalizerEnv.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/ColumnFormats.h"
#include "printing/FilterFelder.h"
#include "printing/RSCatcher.h"
#include "printing/SourceConnection.h"
#include "printing/SqlLink.h"

#include <QCollator>
#include <QLocale>

#include <memory>
#include <string>
#include <vector>

namespace printing_filter_kinds_test_cases {

namespace {

// Nineteen postcodes (under "00000", so 1067 shows 01067), prices with
// three texts among them, days with one after 31.12.9999 among them.
const char* const KindsWorkbookScript = R"(
import sys, datetime, xlwt
wb = xlwt.Workbook()
ws = wb.add_sheet('Kunden')
plz = xlwt.easyxf(num_format_str='00000')
day = xlwt.easyxf(num_format_str='DD.MM.YYYY')
for c, h in enumerate(['Nr', 'PLZ', 'Preis', 'Datum']):
    ws.write(0, c, h)
codes = [1067, 80331, 10115, 20095, 8056, 90402, 50667, 60311, 70173, 4109,
         99084, 24103, 85049, 30159, 1307, 39104, 19053, 66111, 88045]
prices = [2.5, 'auf Anfrage', 12.9, 100, 0.5, 'Preis auf Anfrage', 1234.5, 7, 19.99, 3,
          45, 8.25, 60, 'auf Anfrage', 11, 99.5, 5, 250, 80]
for r in range(19):
    ws.write(r + 1, 0, r + 1)
    ws.write(r + 1, 1, codes[r], plz)
    ws.write(r + 1, 2, prices[r])
    if r == 7:
        ws.write(r + 1, 3, 2958466, day)
    else:
        ws.write(r + 1, 3, datetime.date(2023 + r % 3, 1 + r % 12, 1 + r), day)
wb.save(sys.argv[1])
)";

// A stored filter of the old kind: its rows and the condition the version
// that wrote it stored beside them (a text comparison quotes its value).
struct TOldFilter
{
  bool All;
  const char* Rows;
  const char* Where;
  // The oracle: what each row keeps of the labels' texts.
  struct TRow
  {
    const char* Field;
    const char* Comparison;
    const char* Value;
  };
  std::vector<TRow> Judge;
};

const TOldFilter OldFilters[] = {
  {true, "Preis|enthält|Anfrage", "[Preis] like \"%Anfrage%\"", {{"Preis", "enthält", "Anfrage"}}},
  {true, "PLZ|beginnt mit|8", "[PLZ] like \"8%\"", {{"PLZ", "beginnt mit", "8"}}},
  {true, "PLZ|größer|8", "[PLZ] > \"8\"", {{"PLZ", "größer", "8"}}},
  {true, "PLZ|kleiner|5", "[PLZ] < \"5\"", {{"PLZ", "kleiner", "5"}}},
  {true, "Preis|gleich|auf Anfrage", "[Preis] = \"auf Anfrage\"", {{"Preis", "gleich", "auf Anfrage"}}},
  {true, "Datum|enthält|2024", "[Datum] like \"%2024%\"", {{"Datum", "enthält", "2024"}}},
  {false,
   "Preis|beginnt mit|1|PLZ|beginnt nicht mit|0",
   "[Preis] like \"1%\" OR [PLZ] not like \"0%\"",
   {{"Preis", "beginnt mit", "1"}, {"PLZ", "beginnt nicht mit", "0"}}},
};

// Whether a label's text Shown is kept by a text comparison with Value.
bool TextKept(const QString& Shown, const std::string& C, const QString& Value)
{
  // A cell without a value satisfies no comparison of a value.
  if (Shown.isEmpty())
    return false;
  QCollator Coll{QLocale()};
  Coll.setCaseSensitivity(Qt::CaseInsensitive);
  const int Order = Coll.compare(Shown, Value);
  if (C == "beginnt mit")
    return Shown.startsWith(Value, Qt::CaseInsensitive);
  if (C == "beginnt nicht mit")
    return !Shown.startsWith(Value, Qt::CaseInsensitive);
  if (C == "enthält")
    return Shown.contains(Value, Qt::CaseInsensitive);
  if (C == "gleich")
    return Order == 0;
  if (C == "größer")
    return Order > 0;
  if (C == "kleiner")
    return Order < 0;
  ADD_FAILURE() << C;
  return false;
}

class FilterKinds : public ::testing::Test
{
protected:
  FilterKinds()
  {
    Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
    RegisterFilterModel();
    Book = Dir.filePath(QStringLiteral("kunden.xls"));
  }
  ~FilterKinds() override
  {
    SetRecordFilterFactory(nullptr);
    Localizer().SetLanguage(0);
    QLocale::setDefault(Saved);
  }

  void SetUp() override
  {
    QString Out;
    ASSERT_TRUE(RunPython(QString::fromUtf8(KindsWorkbookScript), {Book}, &Out)) << Out.toStdString();
    Connection = OpenSourceConnection(dskExcel97, Book, QString(), nullptr);
  }

  // The document's definition with the filter, saved and opened again.
  static TRSCatcher Reopened(const QString& Criteria, const QString& Where)
  {
    TRSCatcher C;
    C.Table = QStringLiteral("Kunden$");
    C.FilterCriteria = Criteria;
    C.WhereCondition = Where;
    TMemoryStream S;
    C.SaveToStream(S);
    TRSCatcher Opened;
    TMemoryStream R(S.buffer());
    Opened.LoadFromStream(R);
    return Opened;
  }

  TDataSet Run(const QString& Criteria)
  {
    TDataSet D;
    Connection->Run(TQuerySpec{QStringLiteral("Kunden$"), Criteria, 0}, D, nullptr);
    return D;
  }
  static std::vector<int> Ids(const TDataSet& D)
  {
    std::vector<int> L;
    for (int i = 0; i < D.RecordCount(); ++i)
      L.push_back(int(D.Cell(i, 0).toLongLong()));
    return L;
  }

  // The records whose labels the rows keep, all of them or any.
  std::vector<int> Judged(const TOldFilter& F)
  {
    const TDataSet D = Run(QString());
    std::vector<int> L;
    for (int r = 0; r < D.RecordCount(); ++r) {
      int Kept = 0;
      for (const TOldFilter::TRow& Row : F.Judge)
        Kept += TextKept(D.DisplayText(r, D.FindField(QString::fromUtf8(Row.Field))), Row.Comparison,
                         QString::fromUtf8(Row.Value));
      if (F.All ? Kept == int(F.Judge.size()) : Kept > 0)
        L.push_back(int(D.Cell(r, 0).toLongLong()));
    }
    return L;
  }

  QLocale Saved;
  TLocalizerEnv Env;
  QTemporaryDir Dir;
  QString Book;
  std::unique_ptr<TSourceConnection> Connection;
};

QString RowsOf(const char* Rows)
{
  QString R = QString::fromUtf8(Rows);
  return R + QString(23 - int(R.count(u'|')), u'|');
}

} // namespace

// The columns as the workbook has them now: numbers and dates, each with
// its few texts kept as text.
TEST_F(FilterKinds, TheColumnsOfNumbersAndDatesHoldTheirTexts)
{
  const TDataSet D = Run(QString());
  ASSERT_EQ(D.RecordCount(), 19);
  EXPECT_EQ(D.Fields[1].DataType, TFieldType::Integer);
  EXPECT_EQ(D.Fields[2].DataType, TFieldType::Float);
  EXPECT_EQ(D.Fields[3].DataType, TFieldType::Date);
  EXPECT_EQ(D.DisplayText(0, 1), QStringLiteral("01067"));
  EXPECT_EQ(D.DisplayText(1, 2), QStringLiteral("auf Anfrage"));
  EXPECT_EQ(D.DisplayText(7, 3), QStringLiteral("########"));
}

// Each old filter, opened from its document and run, keeps the records
// whose labels its text comparisons keep, under German and English; the
// criteria the filter dialog makes of them keep the kind beside the rows,
// and the condition stored again is the old one, so that a document saved
// again still says it.
TEST_F(FilterKinds, AStoredTextFilterKeepsChoosingOnAColumnNowOfNumbers)
{
  for (const auto& [Locale, Language] : {std::pair{"de_DE", 0}, std::pair{"en_US", 1}}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(Locale)));
    Localizer().SetLanguage(Language);
    for (const TOldFilter& F : OldFilters) {
      SCOPED_TRACE(std::string(Locale) + ": " + F.Rows);
      const TRSCatcher C = Reopened(MakeCriteriaText(F.All, RowsOf(F.Rows)), QString::fromUtf8(F.Where));
      const std::vector<int> Expected = Judged(F);
      EXPECT_FALSE(Expected.empty());
      EXPECT_LT(Expected.size(), size_t(19));
      EXPECT_EQ(Ids(Run(C.QueryCriteria())), Expected);
      const TDataSet D = Run(QString());
      const auto Filter = MakeRecordFilter(C.QueryCriteria(), D.Fields);
      ASSERT_TRUE(Filter);
      EXPECT_EQ(Filter->StoredCondition(), QString::fromUtf8(F.Where));
      // Saved again with the kinds, and read as they say, also without the
      // condition beside them.
      const TRSCatcher Again = Reopened(C.QueryCriteria(), Filter->StoredCondition());
      EXPECT_EQ(Again.QueryCriteria(), C.QueryCriteria());
      EXPECT_EQ(Ids(Run(Again.FilterCriteria)), Expected);
    }
  }
}

// The same filters made now on the columns of numbers compare numbers; the
// kind kept beside the rows tells the two apart.
TEST_F(FilterKinds, TheKeptKindTellsATextComparisonFromANumberOne)
{
  const QString Rows = RowsOf("PLZ|größer|8");
  bool All = true;
  QString Read, Kinds;
  const TRSCatcher Text = Reopened(MakeCriteriaText(true, Rows), QStringLiteral("[PLZ] > \"8\""));
  ASSERT_TRUE(ReadCriteriaText(Text.QueryCriteria(), All, Read, &Kinds));
  EXPECT_EQ(Kinds, QStringLiteral("10000000"));
  const TRSCatcher Number = Reopened(MakeCriteriaText(true, Rows), QStringLiteral("[PLZ]>8"));
  ASSERT_TRUE(ReadCriteriaText(Number.QueryCriteria(), All, Read, &Kinds));
  EXPECT_EQ(Kinds, QStringLiteral("20000000"));
  EXPECT_EQ(Ids(Run(Number.QueryCriteria())).size(), size_t(19));
  EXPECT_EQ(Ids(Run(Text.QueryCriteria())).size(), size_t(5));
  // The document keeps its criteria as they were read.
  EXPECT_EQ(Text.FilterCriteria, MakeCriteriaText(true, Rows));
}

// A value kept as text among the numbers is chosen by a comparison the
// filter offers for the column: the comparisons only texts have compare
// the texts the labels show; "gleich" chosen after them compares numbers
// again, and takes no word.
TEST_F(FilterKinds, TextsAmongNumbersAreChosenByAComparisonOffered)
{
  Localizer().SetLanguage(1);
  TFilterRows Rows;
  FillFilterFelder(Rows.Felder, Connection->TableFields(QStringLiteral("Kunden$")));
  Rows.SetCell(0, 0, QStringLiteral("Preis"));
  const QStringList Offered = Rows.Offered(0);
  for (const char* Key : {"IDS_gleich", "IDS_größer", "IDS_beginntmit", "IDS_enthält", "IDS_beginntnichtmit",
                          "IDS_enthältnicht"})
    EXPECT_TRUE(Offered.contains(GetLangText(QString::fromUtf8(Key)))) << Key;
  EXPECT_EQ(Offered.size(), 1 + 9 + 4);
  Rows.SetCell(0, 1, GetLangText(QStringLiteral("IDS_enthält")));
  EXPECT_TRUE(Rows.OP(0).IsValidValue(QStringLiteral("Anfrage")));
  Rows.SetCell(0, 2, QStringLiteral("Anfrage"));
  const QString Criteria = MakeCriteriaText(true, Rows.GetCriteria(), Rows.GetKinds());
  EXPECT_EQ(Ids(Run(Criteria)), std::vector<int>({2, 6, 14}));
  QStringList Stored;
  Rows.GetConditions(Stored);
  EXPECT_EQ(Stored, QStringList({QStringLiteral("[Preis] like \"%Anfrage%\"")}));
  Rows.SetCell(0, 1, GetLangText(QStringLiteral("IDS_gleich")));
  EXPECT_EQ(Rows.OP(0).Kind(), TFilterKind::fkNumber);
  EXPECT_TRUE(Rows.Value(0).isEmpty());
}

// Where the source cannot compare the texts of its numbers (an SQLite
// file), an old text filter on a column now of numbers is named for that,
// not for a word the program does not know; a word no language has still
// is named so.
TEST_F(FilterKinds, ASourceThatCannotCompareTheTextsNamesTheRealReason)
{
  const QString File = Dir.filePath(QStringLiteral("kunden.sqlite"));
  QString Out;
  ASSERT_TRUE(RunPython(QStringLiteral(R"(
import sys, sqlite3
db = sqlite3.connect(sys.argv[1])
db.execute('CREATE TABLE kunden (nr INTEGER, plz INTEGER, preis REAL)')
db.executemany('INSERT INTO kunden VALUES (?, ?, ?)', [(1, 80331, 2.5), (2, 1067, 'auf Anfrage')])
db.commit()
)"),
                        {File}, &Out))
    << Out.toStdString();
  TSqlLink L;
  L.Driver = QStringLiteral("QSQLITE");
  L.Database = File;
  const auto Sqlite = OpenSourceConnection(dskOther, QString(), L.ToString(), nullptr);
  const struct
  {
    const char* Rows;
    const char* Where;
    const char* Key;
    const char* Named;
  } Cases[] = {
    {"plz|größer|8", "[plz] > \"8\"", "IDS_DQ_FILTERVERGLEICHART", "plz \"größer\""},
    {"preis|enthält|Anfrage", "[preis] like \"%Anfrage%\"", "IDS_DQ_FILTERVERGLEICHART", "preis \"enthält\""},
    {"plz|gleichauf|8", "", "IDS_DQ_FILTERVERGLEICH", "plz \"gleichauf\""},
  };
  for (const int Language : {0, 1}) {
    Localizer().SetLanguage(Language);
    for (const auto& K : Cases) {
      SCOPED_TRACE(K.Rows);
      const TRSCatcher C = Reopened(MakeCriteriaText(true, RowsOf(K.Rows)), QString::fromUtf8(K.Where));
      TDataSet D;
      try {
        Sqlite->Run(TQuerySpec{QStringLiteral("kunden"), C.QueryCriteria(), 0}, D, nullptr);
        ADD_FAILURE() << "records attached";
      } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), FormatLangText(QString::fromUtf8(K.Key), {QString::fromUtf8(K.Named)}));
      }
      EXPECT_EQ(D.RecordCount(), 0);
    }
  }
}

} // namespace printing_filter_kinds_test_cases
