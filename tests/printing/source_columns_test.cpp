// What the tables of a source offer: views beside the tables, amounts in
// decimal columns, yes/no columns in the filter. Each in an SQLite file made
// by the driver, on a PostgreSQL server of the test's own, and where the
// kind has them in an Access file (mdbtools' test data) or a text file.
#include "DataSourceSupport.h"
#include "DialogDriver.h"
#include "MergeFigures.h"
#include "PdfPrintSupport.h"
#include "PostgresServer.h"

#include "core/Localizer.h"
#include "platform/print/QtPrinter.h"
#include "printing/DBValueFormatter.h"
#include "printing/FilterFelder.h"
#include "printing/ui/ChooseDataDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace printing_source_columns_test_cases {

namespace {

// Amounts of every kind of decimal column; "aktiv" yes, no and unknown.
const QStringList SqliteTables = {
  "CREATE TABLE betraege (id INTEGER PRIMARY KEY AUTOINCREMENT, nachname VARCHAR(20), betrag NUMERIC(10,2), "
  "rabatt DECIMAL, aktiv BOOLEAN)",
  "INSERT INTO betraege (nachname, betrag, rabatt, aktiv) VALUES ('Abel', 1234.50, 0.5, 1), "
  "('Zorn', 10.00, 2, 0), ('Meier', 0.00, NULL, NULL)",
  "CREATE VIEW grosse_betraege AS SELECT id, nachname, betrag FROM betraege WHERE betrag > 5",
};

const QStringList ServerTables = {
  "CREATE TABLE betraege (id INTEGER, nachname VARCHAR(20), betrag NUMERIC(10,2), rabatt NUMERIC, "
  "aktiv BOOLEAN)",
  "INSERT INTO betraege VALUES (1, 'Abel', 1234.50, 0.5, true), (2, 'Zorn', 10.00, 2, false), "
  "(3, 'Meier', 0.00, NULL, NULL)",
  "CREATE VIEW grosse_betraege AS SELECT id, nachname, betrag FROM betraege WHERE betrag > 5",
  "CREATE MATERIALIZED VIEW summe AS SELECT SUM(betrag) AS gesamt FROM betraege",
  "CREATE SCHEMA lager",
  "CREATE VIEW lager.ansicht AS SELECT nachname FROM betraege",
  // Numbers of more digits than a double holds, the special values of
  // numeric and double precision, and money, which the server writes as
  // currency text ("$1,234.50" under the test server's C locale).
  "CREATE TABLE zahlen (id INTEGER, gross NUMERIC(18,0), riesig NUMERIC(30,0), betrag NUMERIC(10,2), "
  "geld MONEY, wert NUMERIC, gleit DOUBLE PRECISION)",
  "INSERT INTO zahlen VALUES (1, 123456789012345678, 123456789012345678901234567890, 1234.50, 1234.50, "
  "'NaN', 'Infinity'), (2, -1, 0, -0.01, -0.01, 'Infinity', '-Infinity'), "
  "(3, NULL, NULL, NULL, NULL, '-Infinity', 'NaN')",
};

// An SQLite file as other programs write it (Python's sqlite3 module):
// values of other kinds than their columns declare. Dates as Julian day
// numbers (REAL), as Unix seconds (INTEGER, from strftime('%s')) and as
// texts; a text in an INTEGER and in a NUMERIC column, a REAL in an INTEGER
// column, a word in a BOOLEAN column.
const char* const SqliteKindsScript = R"(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute('CREATE TABLE werte (id INTEGER, nr INTEGER, datum DATE, zeit DATETIME, ja BOOLEAN, '
           'betrag NUMERIC(10,2))')
for row in [
    "1, 17, julianday('2000-02-29'), julianday('2000-02-29 13:45:30'), 1, 1234.5",
    "2, 'A-17', strftime('%s', '2000-02-29'), strftime('%s', '2000-02-29 13:45:30'), 0, 'offen'",
    "3, 2.5, '2000-02-29', '2000-02-29T13:45:30', 'vielleicht', 10",
    "4, NULL, 'unbekannt', '2000-02-29 00:00:00', NULL, NULL",
    "5, 9223372036854775807, julianday('1925-03-15'), strftime('%s', '1969-07-20 20:17:40'), 1, -0.5",
]:
    db.execute('INSERT INTO werte VALUES (%s)' % row)
db.commit()
)";

// The records as the data-choice dialog hands them on: its formats applied
// when the grid is filled, OK pressed.
void ChooseInDialog(TSourceConnection& Source, const QString& Table, TDataSet& Records)
{
  TChooseDataRequest R;
  R.Source = &Source;
  R.DataSet = &Records;
  R.Table = Table;
  TChooseDataDlg D(R);
  D.show();
  QApplication::processEvents();
  ASSERT_TRUE(D.IsOpen());
  D.BtnOKClick();
  ASSERT_EQ(D.result(), QDialog::Accepted);
}

// The ids a filter of one row keeps ("aktiv", comparison, value).
std::vector<int> Kept(TSourceConnection& C, const QString& Table, const QString& Field,
                      const QString& Comparison, const QString& Value)
{
  TFilterRows Rows;
  FillFilterFelder(Rows.Felder, C.TableFields(Table));
  Rows.SetCell(0, 0, Field);
  Rows.SetCell(0, 1, Comparison);
  Rows.SetCell(0, 2, Value);
  TDataSet D;
  C.Run(TQuerySpec{Table, MakeCriteriaText(true, Rows.GetCriteria()), 1}, D, nullptr);
  std::vector<int> Ids;
  for (int i = 0; i < D.RecordCount(); ++i)
    Ids.push_back(int(D.Cell(i, 0).toLongLong()));
  std::sort(Ids.begin(), Ids.end());
  return Ids;
}

class SourceColumns : public PrintJobTest
{
protected:
  static inline TestPostgresServer* Server = nullptr;

  static void SetUpTestSuite()
  {
    Server = new TestPostgresServer;
    if (Server->Start()) {
      const QString Failed = Server->Exec(ServerTables);
      if (!Failed.isEmpty())
        Server->Reason = Failed;
    }
  }
  static void TearDownTestSuite()
  {
    delete Server;
    Server = nullptr;
  }

  SourceColumns()
  {
    ResetLocalizer();
    RegisterFilterModel();
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    Job.Child = &Child;
    Child.SetSheet(2, 4, 100, 30, 5, 8, 0, 0);
  }
  ~SourceColumns() override
  {
    platform::SetApplicationPrinter(nullptr);
    SetRecordFilterFactory(nullptr);
  }

  std::unique_ptr<TSourceConnection> Sqlite()
  {
    const QString File = Dir.filePath(QStringLiteral("betraege.sqlite"));
    if (!QFile::exists(File)) {
      {
        QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        Db.setDatabaseName(File);
        EXPECT_TRUE(Db.open());
        QSqlQuery q(Db);
        for (const QString& S : SqliteTables)
          EXPECT_TRUE(q.exec(S)) << S.toStdString();
      }
      QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    }
    return OpenSqlite(File);
  }

  // The SQLite file as "other data source".
  static std::unique_ptr<TSourceConnection> OpenSqlite(const QString& File)
  {
    TSqlLink L;
    L.Driver = QStringLiteral("QSQLITE");
    L.Database = File;
    return OpenSourceConnection(dskOther, QString(), L.ToString(), nullptr);
  }

  // Null (and the test skipped) without a server.
  std::unique_ptr<TSourceConnection> Postgres()
  {
    if (!Server->Reason.isEmpty())
      return nullptr;
    return OpenSourceConnection(dskOther, QString(), Server->Link(),
                                [](const QString&, QString&) { return true; });
  }

  // Prints one label per record: the rich text "<Name>: <Amounts...>"
  // read back from each label's box.
  QStringList PrintedLabels(const TDataSet& Records, const QString& Name, const QStringList& Amounts)
  {
    Child.Designs.clear();
    Child.Captions.clear();
    TEinzelEtikett* D = Child.AddDesign(&Job, QStringLiteral("Betrag"));
    auto T = std::make_unique<TRTFText>(&Job);
    platform::RichEdit E;
    E.SetFontName(QStringLiteral("DejaVu Sans"));
    E.SetFontSize(10);
    E.InsertField(Name);
    E.InsertText(QStringLiteral(":"));
    for (const QString& A : Amounts) {
      E.InsertText(QStringLiteral(" "));
      E.InsertField(A);
    }
    T->SetRTFText(E.SaveRTF());
    T->SetCenterX(50);
    T->SetCenterY(15);
    T->SetWidth(96);
    T->SetHeight(26);
    D->AddFigure(std::move(T), false);
    Printed = Records;
    Child.Records = &Printed;
    const QString Pdf = Dir.filePath(QStringLiteral("betraege-%1.pdf").arg(++Jobs));
    Env.Fakes.FileDialogs->SaveAnswers = {Pdf};
    Answers->Dataset.Serial.Pattern = QString(8, '1');
    Print([this](TEtikettPrinter& P) { Job.Job = &P; });
    Job.Job = nullptr;
    const double pt = 72 / 25.4;
    QStringList Out;
    for (int k = 0; k < Records.RecordCount(); ++k) {
      const double X = 5 + 100 * (k % 2), Y = 8 + 30 * (k / 2);
      Out << RunTool("pdftotext", {"-f", "1", "-l", "1", "-x", QString::number(int(X * pt)), "-y",
                                   QString::number(int(Y * pt)), "-W", QString::number(int(100 * pt)), "-H",
                                   QString::number(int(30 * pt)), Pdf, "-"})
               .simplified();
    }
    return Out;
  }

  JobContext Job;
  TDataSet Printed;
  int Jobs = 0;
  QTemporaryDir Dir;
};

} // namespace

// Views are chosen like tables; the names the database keeps for itself
// (SQLite's "sqlite_sequence") are not offered.
TEST_F(SourceColumns, ViewsAreListedWithTheTables)
{
  auto S = Sqlite();
  EXPECT_EQ(S->Tables(), QStringList({"betraege", "grosse_betraege"}));
  TDataSet D;
  S->Run(TQuerySpec{QStringLiteral("grosse_betraege"), QString(), 1}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Abel", "Zorn"}));

  auto P = Postgres();
  if (!P)
    SKIP_WITHOUT_POSTGRES(*Server);
  for (const char* Name : {"betraege", "grosse_betraege", "summe", "lager.ansicht"})
    EXPECT_TRUE(P->Tables().contains(QLatin1String(Name))) << Name;
  P->Run(TQuerySpec{QStringLiteral("grosse_betraege"), QString(), 1}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Abel", "Zorn"}));
  P->Run(TQuerySpec{QStringLiteral("lager.ansicht"), QString(), 1}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Abel", "Meier", "Zorn"}));
  P->Run(TQuerySpec{QStringLiteral("summe"), QString(), 0}, D, nullptr);
  ASSERT_EQ(D.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(D.Cell(0, 0).toDouble(), 1244.5);
}

// Numeric and decimal columns of two decimals are amounts: the data choice
// gives them two decimals, and the labels print them so, also where the
// value is whole; one without a declared scale prints every digit it holds.
TEST_F(SourceColumns, DecimalColumnsPrintWithTwoDecimals)
{
  RequirePoppler();
  // An empty amount is empty under its format; an amount of 0 prints it.
  const QStringList Amounts{"Abel: 1234,50 0,5", "Zorn: 10,00 2", "Meier: 0,00"};
  {
    SCOPED_TRACE("SQLite");
    auto S = Sqlite();
    TDataSet D;
    ChooseInDialog(*S, QStringLiteral("betraege"), D);
    EXPECT_EQ(D.Fields[2].DataType, TFieldType::Bcd);
    EXPECT_EQ(D.Fields[3].DataType, TFieldType::Bcd);
    EXPECT_EQ(D.DisplayText(0, 2), QStringLiteral("1234,50"));
    EXPECT_EQ(PrintedLabels(D, "nachname", {"betrag", "rabatt"}), Amounts);
  }
  {
    SCOPED_TRACE("Access");
    // mdbtools' file: numeric columns of scale 0 hold whole numbers
    // (mdb-export: "some data",1,0,0,4,-1,1), printed as such.
    auto A = OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V2003_numeric.mdb"),
                                  QString(), nullptr);
    TDataSet D;
    ChooseInDialog(*A, QStringLiteral("test"), D);
    ASSERT_EQ(D.FieldCount(), 7);
    for (int c = 1; c < 7; ++c)
      EXPECT_EQ(D.Fields[c].DataType, TFieldType::Integer) << c;
    EXPECT_EQ(PrintedLabels(D, "col1", {"col2", "col5", "col6"}), QStringList({"some data: 1 4 -1"}));
  }
  auto P = Postgres();
  if (!P)
    SKIP_WITHOUT_POSTGRES(*Server);
  SCOPED_TRACE("PostgreSQL");
  TDataSet D;
  ChooseInDialog(*P, QStringLiteral("betraege"), D);
  EXPECT_EQ(D.Fields[2].DataType, TFieldType::Bcd);
  EXPECT_EQ(PrintedLabels(D, "nachname", {"betrag", "rabatt"}), Amounts);
  // English separators for an English user.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(D.DisplayText(0, 2), QStringLiteral("1234.50"));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// A column declared BLOB is only an affinity too: the texts and numbers it
// holds show and print; bytes that are no text show nothing.
TEST_F(SourceColumns, SqliteBlobColumnsShowTheTextsAndNumbersTheyHold)
{
  const QString File = Dir.filePath(QStringLiteral("blob.sqlite"));
  QString Out;
  ASSERT_TRUE(
    RunPython(QStringLiteral("import sqlite3, sys\n"
                             "db = sqlite3.connect(sys.argv[1])\n"
                             "db.execute('CREATE TABLE t (id INTEGER, nr BLOB)')\n"
                             "db.execute(\"INSERT INTO t VALUES (1, 'A-17'), (2, 42), (3, x'00ff10')\")\n"
                             "db.commit()\n"),
              {File}, &Out))
    << Out.toStdString();
  auto S = OpenSqlite(File);
  TDataSet D;
  ChooseInDialog(*S, QStringLiteral("t"), D);
  ASSERT_EQ(D.RecordCount(), 3);
  QStringList Shown;
  for (int r = 0; r < 3; ++r)
    Shown << D.DisplayText(r, 1);
  EXPECT_EQ(Shown, QStringList({"A-17", "42", ""}));
}

// In SQLite a declared type is only an affinity: each value keeps what it
// holds (a text stays text, also in an INTEGER column), and numbers in a
// date column are the dates SQLite's own date functions make of them. The
// grid, the merged labels, the printed PDF, the filter and the sort all see
// the same values, under German, British and American English.
TEST_F(SourceColumns, SqliteValuesKeepWhatTheyHold)
{
  RequirePoppler();
  const QString File = Dir.filePath(QStringLiteral("werte.sqlite"));
  QString Out;
  ASSERT_TRUE(RunPython(QLatin1String(SqliteKindsScript), {File}, &Out)) << Out.toStdString();
  auto S = OpenSqlite(File);
  TDataSet D;
  ChooseInDialog(*S, QStringLiteral("werte"), D);
  ASSERT_EQ(D.RecordCount(), 5);
  const int Columns = 6;
  struct LocaleRows
  {
    QLocale Locale;
    QStringList Rows[5];
  };
  const LocaleRows Cases[] = {
    {QLocale(QLocale::German, QLocale::Germany),
     {{"1", "17", "29.02.2000", "29.02.2000 13:45", "True", "1234,50"},
      {"2", "A-17", "29.02.2000", "29.02.2000 13:45", "False", "offen"},
      {"3", "2,5", "29.02.2000", "29.02.2000 13:45", "vielleicht", "10,00"},
      {"4", "", "unbekannt", "29.02.2000", "", ""},
      {"5", "9223372036854775807", "15.03.1925", "20.07.1969 20:17", "True", "-0,50"}}},
    {QLocale(QLocale::English, QLocale::UnitedKingdom),
     {{"1", "17", "29/02/2000", "29/02/2000 13:45", "True", "1234.50"},
      {"2", "A-17", "29/02/2000", "29/02/2000 13:45", "False", "offen"},
      {"3", "2.5", "29/02/2000", "29/02/2000 13:45", "vielleicht", "10.00"},
      {"4", "", "unbekannt", "29/02/2000", "", ""},
      {"5", "9223372036854775807", "15/03/1925", "20/07/1969 20:17", "True", "-0.50"}}},
    {QLocale(QLocale::English, QLocale::UnitedStates),
     {{"1", "17", "2/29/2000", "2/29/2000 1:45 PM", "True", "1234.50"},
      {"2", "A-17", "2/29/2000", "2/29/2000 1:45 PM", "False", "offen"},
      {"3", "2.5", "2/29/2000", "2/29/2000 1:45 PM", "vielleicht", "10.00"},
      {"4", "", "unbekannt", "2/29/2000", "", ""},
      {"5", "9223372036854775807", "3/15/1925", "7/20/1969 8:17 PM", "True", "-0.50"}}},
  };
  for (const LocaleRows& C : Cases) {
    SCOPED_TRACE(C.Locale.name().toStdString());
    QLocale::setDefault(C.Locale);
    for (int r = 0; r < 5; ++r) {
      D.SetRecNo(r + 1);
      TDBRecordValues V;
      D.CurrentValues(V);
      QStringList Grid, Merged;
      for (int c = 0; c < Columns; ++c) {
        Grid << D.DisplayText(r, c);
        QString T;
        EXPECT_TRUE(V.FieldText(D.Fields[c].Name, T));
        Merged << T;
      }
      EXPECT_EQ(Grid, C.Rows[r]);
      EXPECT_EQ(Merged, C.Rows[r]);
    }
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(PrintedLabels(D, "id", {"nr", "datum", "zeit", "ja", "betrag"}),
            QStringList({"1: 17 29.02.2000 29.02.2000 13:45 True 1234,50",
                         "2: A-17 29.02.2000 29.02.2000 13:45 False offen",
                         "3: 2,5 29.02.2000 29.02.2000 13:45 vielleicht 10,00", "4: unbekannt 29.02.2000",
                         "5: 9223372036854775807 15.03.1925 20.07.1969 20:17 True -0,50"}));

  // The filter compares the values the grid shows.
  struct FilterCase
  {
    const char* Field;
    const char* Comparison;
    const char* Value;
    std::vector<int> Ids;
  };
  const FilterCase Filters[] = {
    {"datum", "genau am", "29.02.2000", {1, 2, 3}},
    {"datum", "vor dem", "01.01.2000", {5}},
    {"zeit", "genau am", "29.02.2000", {1, 2, 3, 4}},
    {"zeit", "nach dem", "01.01.1970", {1, 2, 3, 4}},
    {"nr", "gleich", "17", {1}},
    {"nr", "ist leer", "", {4}},
    {"ja", "gleich", "1", {1, 5}},
  };
  for (const FilterCase& F : Filters) {
    SCOPED_TRACE(std::string(F.Field) + " " + F.Comparison + " " + F.Value);
    EXPECT_EQ(Kept(*S, QStringLiteral("werte"), QString::fromUtf8(F.Field), QString::fromUtf8(F.Comparison),
                   QString::fromUtf8(F.Value)),
              F.Ids);
  }
  // Sorted by the dates the values stand for; texts after them.
  TDataSet Sorted;
  S->Run(TQuerySpec{QStringLiteral("werte"), QString(), 4}, Sorted, nullptr);
  QStringList Times;
  for (int r = 0; r < Sorted.RecordCount(); ++r)
    Times << Sorted.DisplayText(r, 3);
  EXPECT_EQ(Times, QStringList({"20.07.1969 20:17", "29.02.2000", "29.02.2000 13:45", "29.02.2000 13:45",
                                "29.02.2000 13:45"}));
  S->Run(TQuerySpec{QStringLiteral("werte"), QString(), -3}, Sorted, nullptr);
  EXPECT_EQ(Sorted.Cell(0, 2).toString(), QStringLiteral("unbekannt"));
  EXPECT_EQ(Sorted.Cell(4, 2).toDate(), QDate(1925, 3, 15));
}

// An Access date-time column holds days: a value at exactly midnight
// prints as its date, without "00:00" (mdbtools' file: 12/12/81 and
// 09/21/74, both at midnight); yes/no prints "True" or "False".
TEST_F(SourceColumns, AccessDaysPrintWithoutATime)
{
  RequirePoppler();
  auto A = OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_test.mdb"), QString(),
                                nullptr);
  TDataSet D;
  ChooseInDialog(*A, QStringLiteral("Table1"), D);
  ASSERT_EQ(D.RecordCount(), 2);
  const int G = D.FindField(QStringLiteral("G")), H = D.FindField(QStringLiteral("H")),
            I = D.FindField(QStringLiteral("I"));
  ASSERT_EQ(D.Fields[G].DataType, TFieldType::DateTime);
  const struct
  {
    QLocale Locale;
    QStringList Rows[2];
  } Cases[] = {
    {QLocale(QLocale::German, QLocale::Germany),
     {{"12.12.1981", "0,00", "False"}, {"21.09.1974", "3,50", "True"}}},
    {QLocale(QLocale::English, QLocale::UnitedKingdom),
     {{"12/12/1981", "0.00", "False"}, {"21/09/1974", "3.50", "True"}}},
    {QLocale(QLocale::English, QLocale::UnitedStates),
     {{"12/12/1981", "0.00", "False"}, {"9/21/1974", "3.50", "True"}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Locale.name().toStdString());
    QLocale::setDefault(C.Locale);
    for (int r = 0; r < 2; ++r) {
      D.SetRecNo(r + 1);
      TDBRecordValues V;
      D.CurrentValues(V);
      QStringList Grid, Merged;
      for (int c : {G, H, I}) {
        Grid << D.DisplayText(r, c);
        QString T;
        EXPECT_TRUE(V.FieldText(D.Fields[c].Name, T));
        Merged << T;
      }
      EXPECT_EQ(Grid, C.Rows[r]);
      EXPECT_EQ(Merged, C.Rows[r]);
    }
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(PrintedLabels(D, "A", {"G", "H", "I"}),
            QStringList({"a: 12.12.1981 0,00 False", "abcdefg: 21.09.1974 3,50 True"}));
}

// A PostgreSQL numeric keeps every digit, its NaN and infinities print as
// the server writes them, and money is an amount: two decimals, the user's
// separators, number formats, filters on its value.
TEST_F(SourceColumns, ServerNumbersAndMoneyKeepEveryDigit)
{
  RequirePoppler();
  auto P = Postgres();
  if (!P)
    SKIP_WITHOUT_POSTGRES(*Server);
  TDataSet D;
  ChooseInDialog(*P, QStringLiteral("zahlen"), D);
  ASSERT_EQ(D.RecordCount(), 3);
  EXPECT_EQ(D.Fields[4].DataType, TFieldType::Currency);
  EXPECT_EQ(D.Fields[4].Tag, 3);
  struct LocaleRows
  {
    QLocale Locale;
    QStringList Rows[3];
  };
  const LocaleRows Cases[] = {
    {QLocale(QLocale::German, QLocale::Germany),
     {{"1", "123456789012345678", "123456789012345678901234567890", "1234,50", "1234,50", "NaN", "Infinity"},
      {"2", "-1", "0", "-0,01", "-0,01", "Infinity", "-Infinity"},
      {"3", "", "", "", "", "-Infinity", "NaN"}}},
    {QLocale(QLocale::English, QLocale::UnitedKingdom),
     {{"1", "123456789012345678", "123456789012345678901234567890", "1234.50", "1234.50", "NaN", "Infinity"},
      {"2", "-1", "0", "-0.01", "-0.01", "Infinity", "-Infinity"},
      {"3", "", "", "", "", "-Infinity", "NaN"}}},
  };
  for (const LocaleRows& C : Cases) {
    SCOPED_TRACE(C.Locale.name().toStdString());
    QLocale::setDefault(C.Locale);
    for (int r = 0; r < 3; ++r) {
      D.SetRecNo(r + 1);
      TDBRecordValues V;
      D.CurrentValues(V);
      QStringList Grid, Merged;
      for (int c = 0; c < D.FieldCount(); ++c) {
        Grid << D.DisplayText(r, c);
        QString T;
        EXPECT_TRUE(V.FieldText(D.Fields[c].Name, T));
        Merged << T;
      }
      EXPECT_EQ(Grid, C.Rows[r]);
      EXPECT_EQ(Merged, C.Rows[r]);
    }
  }
  // The standard format and the grouping formats keep the digits too.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const struct
  {
    int Field, Tag;
    const char* Text;
  } Formats[] = {
    {1, 0, "123456789012345678"},
    {2, 0, "123456789012345678901234567890"},
    {2, 5, "123,456,789,012,345,678,901,234,567,890"},
    {4, 7, "1,234.50"},
    {4, 1, "1235"},
    {5, 7, "NaN"},
    {6, 3, "Infinity"},
  };
  for (const auto& F : Formats) {
    SCOPED_TRACE(F.Text);
    EXPECT_EQ(GetDBValueFormatter().FormatField({D.Cell(0, F.Field), F.Tag}).toStdString(), F.Text);
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(PrintedLabels(D, "id", {"gross", "geld", "wert", "gleit"}),
            QStringList({"1: 123456789012345678 1234,50 NaN Infinity", "2: -1 -0,01 Infinity -Infinity",
                         "3: -Infinity NaN"}));
  // Money is filtered and sorted by its amount.
  EXPECT_EQ(Kept(*P, QStringLiteral("zahlen"), QStringLiteral("geld"), QStringLiteral("größer"),
                 QStringLiteral("1000")),
            std::vector<int>({1}));
  EXPECT_EQ(Kept(*P, QStringLiteral("zahlen"), QStringLiteral("geld"), QStringLiteral("kleiner"),
                 QStringLiteral("0")),
            std::vector<int>({2}));
  // Every digit of a numeric(30,0) counts in a filter, where a double has
  // the first 17.
  const struct
  {
    const char* Comparison;
    const char* Value;
    std::vector<int> Ids;
  } Exact[] = {
    {"gleich", "123456789012345678901234567890", {1}},
    {"gleich", "123456789012345678901234567891", {}},
    {"größer", "123456789012345678901234567889", {1}},
    {"kleiner gleich", "123456789012345678901234567889", {2}},
  };
  for (const auto& E : Exact) {
    SCOPED_TRACE(std::string(E.Comparison) + " " + E.Value);
    EXPECT_EQ(Kept(*P, QStringLiteral("zahlen"), QStringLiteral("riesig"), QString::fromUtf8(E.Comparison),
                   QString::fromLatin1(E.Value)),
              E.Ids);
  }
  TDataSet Sorted;
  P->Run(TQuerySpec{QStringLiteral("zahlen"), QString(), -5}, Sorted, nullptr);
  EXPECT_EQ(ColumnTexts(Sorted, 0), QStringList({"3", "1", "2"}));
}

// A yes/no column is offered to the filter and compares as 1 and 0: in a
// text file, a database file and on a server.
TEST_F(SourceColumns, YesNoColumnsCanBeFiltered)
{
  struct Restore
  {
    TChooseDataHooks H = ChooseDataHooks();
    ~Restore() { ChooseDataHooks() = H; }
  } restore;
  QStringList Offered;
  ChooseDataHooks().Filter = [&](QWidget*, const QList<TDataField>& Fields, QString&, QString&) {
    for (const TDataField& F : Fields)
      Offered << F.Name;
    return 0;
  };
  auto S = Sqlite();
  TChooseDataRequest R;
  TDataSet Records;
  R.Source = S.get();
  R.DataSet = &Records;
  R.Table = QStringLiteral("betraege");
  TChooseDataDlg Dlg(R);
  ShowActive(Dlg);
  QTest::mouseClick(Dlg.BtnFilter, Qt::LeftButton);
  EXPECT_EQ(Offered, QStringList({"id", "nachname", "betrag", "rabatt", "aktiv"}));

  struct Case
  {
    const char* Comparison;
    const char* Value;
    std::vector<int> Ids;
  };
  const Case Cases[] = {
    {"gleich", "1", {1}},  {"gleich", "0", {2}},           {"nicht gleich", "1", {2}},
    {"ist leer", "", {3}}, {"ist nicht leer", "", {1, 2}},
  };
  auto P = Postgres();
  for (const Case& K : Cases) {
    SCOPED_TRACE(std::string(K.Comparison) + " " + K.Value);
    EXPECT_EQ(Kept(*S, QStringLiteral("betraege"), QStringLiteral("aktiv"), QString::fromUtf8(K.Comparison),
                   QString::fromUtf8(K.Value)),
              K.Ids);
    if (P) {
      EXPECT_EQ(Kept(*P, QStringLiteral("betraege"), QStringLiteral("aktiv"), QString::fromUtf8(K.Comparison),
                     QString::fromUtf8(K.Value)),
                K.Ids);
    }
  }
  // The text file's "Aktiv Bit" column: true in the first line only.
  auto T = OpenSourceConnection(dskText, QStringLiteral(QUIRA_TEST_DATA "/datasources/preise.csv"), QString(),
                                nullptr);
  const QString Table = T->Tables().value(0);
  TFilterRows Rows;
  FillFilterFelder(Rows.Felder, T->TableFields(Table));
  EXPECT_EQ(Rows.Felder.KindOf(QStringLiteral("Aktiv")), TFilterKind::fkNumber);
  Rows.SetCell(0, 0, QStringLiteral("Aktiv"));
  Rows.SetCell(0, 1, QStringLiteral("gleich"));
  Rows.SetCell(0, 2, QStringLiteral("1"));
  TDataSet F;
  T->Run(TQuerySpec{Table, MakeCriteriaText(true, Rows.GetCriteria()), 0}, F, nullptr);
  EXPECT_EQ(ColumnTexts(F, 3), QStringList({"Mülle"}));
  if (!P)
    SKIP_WITHOUT_POSTGRES(*Server);
}

} // namespace printing_source_columns_test_cases
