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
};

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
    GTEST_SKIP() << Server->Reason.toStdString();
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

// Numeric and decimal columns are amounts: the data choice gives them two
// decimals, and the labels print them so, also where the value is whole.
TEST_F(SourceColumns, DecimalColumnsPrintWithTwoDecimals)
{
  RequirePoppler();
  // An empty amount reads as 0, as money does.
  const QStringList Amounts{"Abel: 1234,50 0,50", "Zorn: 10,00 2,00", "Meier: 0,00 0,00"};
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
    // mdbtools' file: numeric columns of whole numbers (mdb-export:
    // "some data",1,0,0,4,-1,1).
    auto A = OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V2003_numeric.mdb"),
                                  QString(), nullptr);
    TDataSet D;
    ChooseInDialog(*A, QStringLiteral("test"), D);
    ASSERT_EQ(D.FieldCount(), 7);
    for (int c = 1; c < 7; ++c)
      EXPECT_EQ(D.Fields[c].DataType, TFieldType::Bcd) << c;
    EXPECT_EQ(PrintedLabels(D, "col1", {"col2", "col5", "col6"}),
              QStringList({"some data: 1,00 4,00 -1,00"}));
  }
  auto P = Postgres();
  if (!P)
    GTEST_SKIP() << Server->Reason.toStdString();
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
    GTEST_SKIP() << Server->Reason.toStdString();
}

} // namespace printing_source_columns_test_cases
