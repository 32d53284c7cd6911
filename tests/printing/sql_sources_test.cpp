#include "CellCases.h"
#include "DataSourceSupport.h"
#include "PostgresServer.h"
#include "SqliteCopyDriver.h"
#include "common/FakeServices.h"
#include "common/PeakMemory.h"

#include "core/Localizer.h"
#include "printing/ColumnFormats.h"
#include "printing/DataServer.h"
#include "printing/FilterFelder.h"
#include "printing/SqliteLibrary.h"

#include <QCollator>
#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimeZone>

#include <algorithm>
#include <clocale>

namespace printing_sql_sources_test_cases {

namespace {

// A filter for the tests: "Field=Value" keeps the records whose field has
// the value. Values always go as bound parameters.
class EqualsFilter : public TRecordFilter
{
public:
  int Field = 0;
  QString Value;
  QString StoredCondition() const override { return QStringLiteral("[f%1] = \"%2\"").arg(Field).arg(Value); }
  QString SqlCondition(const TSqlFields& Fields, QVariantList& Params) const override
  {
    Params << Value;
    return Fields.Column(Field) + QStringLiteral(" = ?");
  }
};

struct FilterInstaller
{
  FilterInstaller()
  {
    SetRecordFilterFactory([](const QString& Criteria, const QList<TDataField>& Fields) {
      auto F = std::make_unique<EqualsFilter>();
      const QString Name = Criteria.section(u'=', 0, 0);
      F->Value = Criteria.section(u'=', 1);
      F->Field = -1;
      for (int i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name == Name)
          F->Field = i;
      if (F->Field < 0)
        throw Exception(QStringLiteral("no field ") + Name);
      return std::unique_ptr<TRecordFilter>(std::move(F));
    });
  }
  ~FilterInstaller() { SetRecordFilterFactory(nullptr); }
};

const char* const CreateCustomers[] = {
  "CREATE TABLE kunden (name VARCHAR(40), ort VARCHAR(40), betrag DOUBLE PRECISION, datum DATE, anzahl "
  "INTEGER, "
  "\"Sp]a\"\"lte\" VARCHAR(10))",
  "INSERT INTO kunden VALUES ('Müller', 'Köln', 12.5, '2004-12-24', 3, 'a')",
  "INSERT INTO kunden VALUES ('Weiß', NULL, 3.25, NULL, 7, 'b')",
  "INSERT INTO kunden VALUES ('Abel', 'Köln', 1, '2001-01-01', 1, '50%_x')",
  "CREATE TABLE t (id INTEGER)",
  "INSERT INTO t VALUES (1)",
};

void Fill(QSqlDatabase& Db)
{
  QSqlQuery q(Db);
  for (const char* s : CreateCustomers)
    ASSERT_TRUE(q.exec(QString::fromUtf8(s))) << s << " " << q.lastError().text().toStdString();
}

int CountT(QSqlDatabase& Db)
{
  QSqlQuery q(Db);
  if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM t")) || !q.next())
    return -1;
  return q.value(0).toInt();
}

void ExpectCustomers(const TDataSet& D)
{
  ASSERT_EQ(D.FieldCount(), 6);
  EXPECT_EQ(D.Fields[0].DataType, TFieldType::String);
  EXPECT_EQ(D.Fields[2].DataType, TFieldType::Float);
  EXPECT_EQ(D.Fields[3].DataType, TFieldType::Date);
  EXPECT_EQ(D.Fields[4].DataType, TFieldType::Integer);
  EXPECT_EQ(D.Fields[5].Name, QStringLiteral("Sp]a\"lte"));
  ASSERT_EQ(D.RecordCount(), 3);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Abel", "Müller", "Weiß"}));
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Köln", "Köln", "<null>"}));
  EXPECT_DOUBLE_EQ(D.Cell(1, 2).toDouble(), 12.5);
  EXPECT_EQ(D.Cell(1, 3).toDate(), QDate(2004, 12, 24));
  EXPECT_FALSE(D.Cell(2, 3).isValid());
  EXPECT_EQ(D.Cell(2, 4).toLongLong(), 7);
}

// The block of a stored definition of the other kind.
QByteArray OtherBlock(const QString& Link, const QString& Table, const QString& Where = QString(),
                      const QString& Select = QString(), int Sort = 1)
{
  TRSCatcher C;
  C.SourceKind = dskOther;
  C.ConnectionString = Link;
  C.Table = Table;
  C.WhereCondition = Where;
  C.SelectPart = Select;
  C.SortColumn = Sort;
  TMemoryStream S;
  C.SaveToStream(S);
  return S.buffer();
}

// Replays a stored definition as reopening a document does; the message,
// if any.
QString Replay(const QByteArray& Block)
{
  try {
    TRSCatcher C;
    TMemoryStream S(Block);
    C.LoadFromStream(S);
    if (!C.Connect())
      return QStringLiteral("not connected");
    TDataSet D;
    C.Choose(D, false);
  } catch (const EAbort&) {
    return QStringLiteral("cancelled");
  } catch (const Exception& E) {
    return E.Message();
  }
  return QString();
}

// --- The filter model's SQL on every kind of source -------------------------------------

// One fixture table for the record filter; id names the rows.
const char* const CreateFilterTable[] = {
  "CREATE TABLE filtertab (id INTEGER, name VARCHAR(20), betrag DOUBLE PRECISION, anzahl INTEGER, datum "
  "DATE, zeit TIMESTAMP, \"Sp]a\"\"lte\" VARCHAR(20))",
  "INSERT INTO filtertab VALUES (1, 'Müller', 12.5, 3, '2004-12-24', '2004-12-24 10:00:00', 'a')",
  "INSERT INTO filtertab VALUES (2, 'Weiß', -100, 7, NULL, '2004-12-25 00:00:00', '50%_x')",
  "INSERT INTO filtertab VALUES (3, 'Abel', 100, 0, '2004-03-31', '2004-12-23 23:59:59', '50a_xx')",
  "INSERT INTO filtertab VALUES (4, 'Mayer', 95, 2, '2004-02-29', NULL, NULL)",
  "INSERT INTO filtertab VALUES (5, 'Sa\"g', 2.5, NULL, '2004-04-30', '2004-04-30 12:00:00', 'back\\slash')",
  "INSERT INTO filtertab VALUES (6, NULL, 0, 1, '2004-05-01', '2005-01-01 00:00:00', 'x')",
};

void FillFilterTable(QSqlDatabase& Db)
{
  QSqlQuery q(Db);
  for (const char* s : CreateFilterTable)
    ASSERT_TRUE(q.exec(QString::fromUtf8(s))) << s << " " << q.lastError().text().toStdString();
}

struct FilterRowCase
{
  const char* Field;
  const char* Comparison;
  const char* Value;
};

struct FilterSqlCase
{
  std::vector<FilterRowCase> Rows;
  bool All;
  std::vector<int> Ids;
};

const std::vector<FilterSqlCase>& FilterSqlCases()
{
  static const std::vector<FilterSqlCase> Cases = {
    {{{"name", "beginnt mit", "M"}}, true, {1, 4}},
    {{{"name", "gleich", "Sa\"g"}}, true, {5}},
    {{{"name", "enthält", "e"}}, true, {1, 2, 3, 4}},
    {{{"name", "enthält nicht", "e"}}, true, {5}},
    {{{"name", "ist leer", ""}}, true, {6}},
    {{{"name", "ist nicht leer", ""}}, true, {1, 2, 3, 4, 5}},
    {{{"name", "gleich", "x' OR '1'='1"}}, true, {}},
    {{{"name", "gleich", "   "}}, true, {1, 2, 3, 4, 5, 6}},
    {{{"Sp]a\"lte", "gleich", "50%_x"}}, true, {2}},
    {{{"Sp]a\"lte", "beginnt mit", "50%_"}}, true, {2}},
    {{{"Sp]a\"lte", "enthält", "\\"}}, true, {5}},
    {{{"betrag", "ungefähr", "100"}}, true, {3, 4}},
    {{{"betrag", "ungefähr", "-100"}}, true, {2}},
    {{{"betrag", "ungefähr", "0"}}, true, {5, 6}},
    {{{"betrag", "gleich", "2,5"}}, true, {5}},
    {{{"anzahl", "gleich", "2,5"}}, true, {}},
    {{{"anzahl", "größer", "2,5"}}, true, {1, 2}},
    {{{"anzahl", "ist leer", ""}}, true, {5}},
    {{{"datum", "genau am", "24.12.2004"}}, true, {1}},
    {{{"datum", "ungefähr", "31.03.2004"}}, true, {3, 4, 5}},
    {{{"datum", "nach dem", "30.04.2004"}}, true, {1, 6}},
    {{{"zeit", "genau am", "24.12.2004"}}, true, {1}},
    {{{"zeit", "nicht am", "24.12.2004"}}, true, {2, 3, 5, 6}},
    {{{"zeit", "genau oder vor dem", "24.12.2004"}}, true, {1, 3, 5}},
    {{{"zeit", "nach dem", "24.12.2004"}}, true, {2, 6}},
    {{{"name", "beginnt mit", "A"}, {"betrag", "gleich", "2,5"}}, false, {3, 5}},
    {{{"datum", "ist nicht leer", ""}, {"anzahl", "größer", "1"}}, true, {1, 4}},
    {{{"datum", "ist leer", ""}, {}, {"anzahl", "größer", "5"}, {"name", "ist leer", ""}}, false, {2, 6}},
  };
  return Cases;
}

// Runs every case through a source's query and compares the ids.
void RunFilterCases(TSourceConnection& C, const QString& Table,
                    const std::vector<FilterSqlCase>& Cases = FilterSqlCases())
{
  const QLocale Saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct Restore
  {
    QLocale L;
    ~Restore()
    {
      QLocale::setDefault(L);
      SetRecordFilterFactory(nullptr);
    }
  } restore{Saved};
  RegisterFilterModel();
  const QList<TDataField> Fields = C.TableFields(Table);
  for (const FilterSqlCase& K : Cases) {
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, Fields);
    for (size_t r = 0; r < K.Rows.size(); ++r) {
      if (!K.Rows[r].Field)
        continue;
      Rows.SetCell(int(r), 0, QString::fromUtf8(K.Rows[r].Field));
      Rows.SetCell(int(r), 1, QString::fromUtf8(K.Rows[r].Comparison));
      Rows.SetCell(int(r), 2, QString::fromUtf8(K.Rows[r].Value));
    }
    const QString Criteria = MakeCriteriaText(K.All, Rows.GetCriteria());
    SCOPED_TRACE(Criteria.toStdString());
    // Made on a German system, read there and on an American one: the same
    // records (a date of the filter names its day on both).
    for (const QLocale& Reading :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
      QLocale::setDefault(Reading);
      TDataSet D;
      C.Run(TQuerySpec{Table, Criteria, 1}, D, nullptr);
      std::vector<int> Ids;
      for (int i = 0; i < D.RecordCount(); ++i)
        Ids.push_back(int(D.Cell(i, 0).toLongLong()));
      std::sort(Ids.begin(), Ids.end());
      EXPECT_EQ(Ids, K.Ids) << "read on " << Reading.name().toStdString();
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
}

// "ist leer" and "ist nicht leer" on the table "leer" that every kind of
// source holds: row 2 has an empty text as its name, row 3 none at all,
// row 4 no "anzahl". Empty text and null are both empty, in every source.
void RunEmptyCases(TSourceConnection& C, const QString& Table)
{
  struct Restore
  {
    ~Restore() { SetRecordFilterFactory(nullptr); }
  } restore;
  RegisterFilterModel();
  const QList<TDataField> Fields = C.TableFields(Table);
  const FilterSqlCase Cases[] = {
    {{{"name", "ist leer", ""}}, true, {2, 3}},
    {{{"name", "ist nicht leer", ""}}, true, {1, 4}},
    {{{"anzahl", "ist leer", ""}}, true, {4}},
    {{{"anzahl", "ist nicht leer", ""}}, true, {1, 2, 3}},
    {{{"name", "ist leer", ""}, {"anzahl", "ist leer", ""}}, false, {2, 3, 4}},
  };
  for (const FilterSqlCase& K : Cases) {
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, Fields);
    for (size_t r = 0; r < K.Rows.size(); ++r) {
      // dBase keeps its field names in capitals.
      const auto f = std::find_if(Fields.begin(), Fields.end(), [&](const TDataField& F) {
        return F.Name.compare(QString::fromUtf8(K.Rows[r].Field), Qt::CaseInsensitive) == 0;
      });
      ASSERT_NE(f, Fields.end()) << K.Rows[r].Field;
      Rows.SetCell(int(r), 0, f->Name);
      Rows.SetCell(int(r), 1, QString::fromUtf8(K.Rows[r].Comparison));
    }
    const QString Criteria = MakeCriteriaText(K.All, Rows.GetCriteria());
    SCOPED_TRACE(Criteria.toStdString());
    TDataSet D;
    C.Run(TQuerySpec{Table, Criteria, 1}, D, nullptr);
    std::vector<int> Ids;
    for (int i = 0; i < D.RecordCount(); ++i)
      Ids.push_back(int(D.Cell(i, 0).toLongLong()));
    EXPECT_EQ(Ids, K.Ids);
  }
  // Unfiltered, the labels get nothing for either.
  TDataSet D;
  C.Run(TQuerySpec{Table, QString(), 1}, D, nullptr);
  ASSERT_EQ(D.RecordCount(), 4);
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Abel", "<null>", "<null>", "Zorn"}));
  EXPECT_EQ(ColumnTexts(D, 2), QStringList({"1", "2", "3", "<null>"}));
}

QString SourceFixture(const char* Name)
{
  return QStringLiteral(QUIRA_TEST_DATA "/datasources/") + QLatin1String(Name);
}

QString SqliteLink(const QString& File)
{
  TSqlLink L;
  L.Driver = QStringLiteral("QSQLITE");
  L.Database = File;
  return L.ToString();
}

struct EmptySourceCase
{
  int Kind;
  const char* File;
  const char* Table;
};

TEST(EmptyValues, EveryKindOfSourceTakesEmptyTextAndNullAlike)
{
  FakeServices Fakes;
  ResetLocalizer();
  const EmptySourceCase Cases[] = {
    {dskText, "leer.csv", "leer#csv"},
    {dskDBase3, "leer.dbf", "leer"},
    {dskExcel97, "leer.xls", "leer$"},
    {dskOther, "leer.sqlite", "leer"},
  };
  for (const EmptySourceCase& K : Cases) {
    SCOPED_TRACE(K.File);
    const QString File = SourceFixture(K.File);
    auto C = K.Kind == dskOther ? OpenSourceConnection(dskOther, QString(), SqliteLink(File), nullptr)
                                : OpenSourceConnection(K.Kind, File, QString(), nullptr);
    RunEmptyCases(*C, QString::fromLatin1(K.Table));
  }
}

// A text file that writes its accents as combining marks (decomposed) next
// to one that writes them composed: the filters compare the composed text
// the grid and the labels show, whichever way the value was typed.
TEST(ComposedText, FiltersOfAFileSourceFindDecomposedAccents)
{
  FakeServices Fakes;
  ResetLocalizer();
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("namen.csv"));
  {
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("\xEF\xBB\xBFid,Nachname\r\n"
            "1,Mu\xCC\x88ller\r\n"
            "2,M\xC3\xBCller\r\n"
            "3,Muller\r\n"
            "4,Jose\xCC\x81 M\xC3\xBC\r\n");
  }
  struct Restore
  {
    ~Restore() { SetRecordFilterFactory(nullptr); }
  } restore;
  RegisterFilterModel();
  auto C = OpenSourceConnection(dskText, File, QString(), nullptr);
  const QString Table = QStringLiteral("namen#csv");
  const QList<TDataField> Fields = C->TableFields(Table);
  const FilterSqlCase Cases[] = {
    {{{"Nachname", "gleich", "M\xC3\xBCller"}}, true, {1, 2}},
    {{{"Nachname", "gleich", "Mu\xCC\x88ller"}}, true, {1, 2}},
    {{{"Nachname", "nicht gleich", "M\xC3\xBCller"}}, true, {3, 4}},
    {{{"Nachname", "beginnt mit", "M\xC3\xBC"}}, true, {1, 2}},
    {{{"Nachname", "enthält", "\xC3\xA9 M\xC3\xBC"}}, true, {4}},
    {{{"Nachname", "gleich", "Muller"}}, true, {3}},
  };
  for (const FilterSqlCase& K : Cases) {
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, Fields);
    Rows.SetCell(0, 0, QString::fromUtf8(K.Rows[0].Field));
    Rows.SetCell(0, 1, QString::fromUtf8(K.Rows[0].Comparison));
    Rows.SetCell(0, 2, QString::fromUtf8(K.Rows[0].Value));
    const QString Criteria = MakeCriteriaText(K.All, Rows.GetCriteria());
    SCOPED_TRACE(Criteria.toStdString());
    TDataSet D;
    C->Run(TQuerySpec{Table, Criteria, 1}, D, nullptr);
    std::vector<int> Ids;
    for (int i = 0; i < D.RecordCount(); ++i)
      Ids.push_back(int(D.Cell(i, 0).toLongLong()));
    EXPECT_EQ(Ids, K.Ids);
  }
}

// --- SQLite database files ---------------------------------------------------------------

class SqliteSource : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    File = Dir.filePath(QStringLiteral("adressen.sqlite"));
    {
      QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
      Db.setDatabaseName(File);
      ASSERT_TRUE(Db.open());
      Fill(Db);
      Db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    TSqlLink L;
    L.Driver = QStringLiteral("QSQLITE");
    L.Database = File;
    Link = L.ToString();
  }

  int RowsOfT()
  {
    int n = -1;
    {
      QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
      Db.setDatabaseName(File);
      if (Db.open())
        n = CountT(Db);
      Db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return n;
  }

  FakeServices Fakes;
  FakeDataSourceUi Ui;
  QTemporaryDir Dir;
  QString File;
  QString Link;
};

TEST_F(SqliteSource, TableLoadsWithItsTypesSortedByTheDatabase)
{
  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr);
  EXPECT_EQ(C->Tables(), QStringList({"kunden", "t"}));
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("kunden"), QString(), 1}, D, nullptr);
  ExpectCustomers(D);
  C->Run(TQuerySpec{QStringLiteral("kunden"), QString(), -5}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 4), QStringList({"7", "3", "1"}));
  EXPECT_TRUE(Ui.Prompts.isEmpty()) << "a database file asks for no password";
}

TEST_F(SqliteSource, StoredSqlNeverRunsAndNamesAreChecked)
{
  EXPECT_EQ(Replay(OtherBlock(Link, QStringLiteral("t"), QStringLiteral("1=1; DROP TABLE t"),
                              QStringLiteral("SELECT * FROM t; DROP TABLE t"))),
            QString());
  EXPECT_EQ(RowsOfT(), 1);
  const QString Refused = Replay(OtherBlock(Link, QStringLiteral("t; DROP TABLE t")));
  EXPECT_EQ(Refused,
            FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {QStringLiteral("t; DROP TABLE t")}));
  EXPECT_EQ(RowsOfT(), 1);
}

TEST_F(SqliteSource, MissingDatabaseFileIsNotCreated)
{
  TSqlLink L;
  L.Driver = QStringLiteral("QSQLITE");
  L.Database = Dir.filePath(QStringLiteral("weg.sqlite"));
  EXPECT_THROW(OpenSourceConnection(dskOther, QString(), L.ToString(), nullptr), Exception);
  EXPECT_FALSE(QFileInfo::exists(L.Database));
}

// A file that is no database is refused as a damaged file, not as a
// database without the stored table.
TEST_F(SqliteSource, FileThatIsNoDatabaseIsCalledDamaged)
{
  const QString File = SourceFixture("keine-datenbank.sqlite");
  const QString Expected =
    FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {QDir::toNativeSeparators(File)}) +
    QStringLiteral("\r\n\r\n") + GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT"));
  try {
    OpenSourceConnection(dskOther, QString(), SqliteLink(File), nullptr);
    ADD_FAILURE() << "opened";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), Expected);
  }
  TRSCatcher C;
  C.SourceKind = dskOther;
  C.ConnectionString = SqliteLink(File);
  C.Table = QStringLiteral("adressen");
  TMemoryStream S;
  C.SaveToStream(S);
  EXPECT_EQ(Replay(S.buffer()), Expected);
}

// A computed column can make a value of any length out of a few bytes of
// the file; the source refuses a value beyond 16 MB as soon as the library
// would make it, names the record, and reads no further: 300 MB in the
// third record, measured in a child process. A record whose value ends the
// rows never passes for the end of the table.
TEST_F(SqliteSource, ValuesBeyondTheLimitAreRefusedWithTheirRecord)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("long"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery q(Db);
    for (const char* Sql :
         {"CREATE TABLE werte (n INTEGER, text TEXT GENERATED ALWAYS AS (hex(zeroblob(n / 2))) VIRTUAL)",
          "INSERT INTO werte (n) VALUES (3), (2000000), (300000000), (4)"})
      ASSERT_TRUE(q.exec(QString::fromLatin1(Sql))) << Sql;
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("long"));
  const QString Expected = FormatLangText(QStringLiteral("IDS_DQ_WERTZULANG"), {3, 16});
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr);
                  TDataSet D;
                  try {
                    C->Run(TQuerySpec{QStringLiteral("werte"), QString(), 0}, D, nullptr);
                  } catch (const Exception& E) {
                    std::fprintf(stderr, "%s\n", qPrintable(E.Message()));
                    return E.Message() == Expected;
                  }
                  return false;
                },
                160 * 1024),
              testing::ExitedWithCode(0), "");
  // Sorted with the long value first, the driver meets it while it starts
  // the read: refused as too large in the user's words, not the driver's.
  const QString TooLarge = GetLangText(QStringLiteral("IDS_DQ_ZUGROSS"));
  EXPECT_EXIT(peak_memory::ExitWithPeak(
                [&] {
                  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr);
                  TDataSet D;
                  try {
                    C->Run(TQuerySpec{QStringLiteral("werte"), QString(), -1}, D, nullptr);
                  } catch (const Exception& E) {
                    std::fprintf(stderr, "%s\n", qPrintable(E.Message()));
                    return E.Message() == TooLarge;
                  }
                  return false;
                },
                160 * 1024),
              testing::ExitedWithCode(0), "");
}

TEST_F(SqliteSource, FilterValuesAreBoundAndOddNamesQuoted)
{
  FilterInstaller Filters;
  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr);
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("kunden"), QStringLiteral("ort=Köln"), -1}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Müller", "Abel"}));
  C->Run(TQuerySpec{QStringLiteral("kunden"), QStringLiteral("Sp]a\"lte=50%_x"), 6}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Abel"}));
  C->Run(TQuerySpec{QStringLiteral("kunden"), QStringLiteral("name=x' OR '1'='1"), 0}, D, nullptr);
  EXPECT_EQ(D.RecordCount(), 0);
}

// The same filter on a text file runs in the in-memory copy; sorting
// follows the user's collation (umlauts beside their letters).
TEST_F(SqliteSource, FileSourcesFilterInMemoryAndSortByCollation)
{
  const QLocale Saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct Restore
  {
    QLocale L;
    ~Restore() { QLocale::setDefault(L); }
  } restore{Saved};
  FilterInstaller Filters;
  const QString Csv = Dir.filePath(QStringLiteral("k.csv"));
  WriteFile(Csv, QStringLiteral("name,ort,datum\nÖzil,Köln,24.12.2004\nOtto,Bonn,\nZorn,Köln,1.1.2001\n"
                                "Abel,Köln,2.2.2002\n")
                   .toUtf8());
  WriteFile(Dir.filePath(QStringLiteral("schema.ini")), "[k.csv]\nCharacterSet=65001\n");
  auto C = OpenSourceConnection(dskText, Csv, QString(), nullptr);
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("k#csv"), QString(), 1}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Abel", "Otto", "Özil", "Zorn"}));
  C->Run(TQuerySpec{QStringLiteral("k#csv"), QStringLiteral("ort=Köln"), -3}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Özil", "Abel", "Zorn"}));
  EXPECT_EQ(D.Fields[2].DataType, TFieldType::Date);
  C->Run(TQuerySpec{QStringLiteral("k#csv"), QStringLiteral("datum=2004-12-24"), 0}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Özil"}));
}

TEST_F(SqliteSource, FilterModelConditionsSelectTheExpectedRows)
{
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill2"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    FillFilterTable(Db);
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("fill2"));
  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr);
  RunFilterCases(*C, QStringLiteral("filtertab"));
}

// The same table as a text file: the filter runs in the in-memory copy.
TEST_F(SqliteSource, FilterModelConditionsSelectTheExpectedRowsOfATextFile)
{
  const QString Csv = Dir.filePath(QStringLiteral("f.csv"));
  WriteFile(Csv, QStringLiteral("id;name;betrag;anzahl;datum;zeit;\"Sp]a\"\"lte\"\n"
                                "1;Müller;12,5;3;24.12.2004;24.12.2004 10:00;a\n"
                                "2;Weiß;-100;7;;25.12.2004 00:00;50%_x\n"
                                "3;Abel;100;0;31.03.2004;23.12.2004 23:59:59;50a_xx\n"
                                "4;Mayer;95;2;29.02.2004;;\n"
                                "5;\"Sa\"\"g\";2,5;;30.04.2004;30.04.2004 12:00;back\\slash\n"
                                "6;;0;1;01.05.2004;01.01.2005 00:00;x\n")
                   .toUtf8());
  WriteFile(Dir.filePath(QStringLiteral("schema.ini")),
            "[f.csv]\nCharacterSet=65001\nFormat=Delimited(;)\nDecimalSymbol=,\nColNameHeader=True\n");
  auto C = OpenSourceConnection(dskText, Csv, QString(), nullptr);
  const QList<TDataField> F = C->TableFields(QStringLiteral("f#csv"));
  ASSERT_EQ(F.size(), 7);
  EXPECT_EQ(F[2].DataType, TFieldType::Float);
  EXPECT_EQ(F[3].DataType, TFieldType::Integer);
  EXPECT_EQ(F[4].DataType, TFieldType::Date);
  EXPECT_EQ(F[5].DataType, TFieldType::DateTime);
  RunFilterCases(*C, QStringLiteral("f#csv"));
}

// Text in the filters of file sources compares as the user's language
// orders it and without regard to case, for every letter: equality, order,
// "beginnt mit" and "enthält". A database keeps its own rules.
TEST_F(SqliteSource, FileSourcesFilterTextsAsTheUsersLanguage)
{
  const QString Csv = Dir.filePath(QStringLiteral("n.csv"));
  WriteFile(Csv, QStringLiteral("id;name\n1;Schmidt\n2;schmidt\n3;Äpfel\n4;Zürich\n").toUtf8());
  WriteFile(Dir.filePath(QStringLiteral("schema.ini")), "[n.csv]\nCharacterSet=65001\nFormat=Delimited(;)\n");
  const std::vector<FilterSqlCase> Cases = {
    {{{"name", "gleich", "schmidt"}}, true, {1, 2}},
    {{{"name", "gleich", "SCHMIDT"}}, true, {1, 2}},
    {{{"name", "gleich", "äPFEL"}}, true, {3}},
    {{{"name", "nicht gleich", "Schmidt"}}, true, {3, 4}},
    {{{"name", "kleiner", "B"}}, true, {3}},
    {{{"name", "kleiner gleich", "schmidt"}}, true, {1, 2, 3}},
    {{{"name", "größer", "S"}}, true, {1, 2, 4}},
    {{{"name", "größer gleich", "zürich"}}, true, {4}},
    {{{"name", "kleiner", "ZÜRICH"}}, true, {1, 2, 3}},
    {{{"name", "beginnt mit", "ä"}}, true, {3}},
    {{{"name", "beginnt mit", "SCH"}}, true, {1, 2}},
    {{{"name", "enthält", "ÜR"}}, true, {4}},
    {{{"name", "enthält", "MiD"}}, true, {1, 2}},
    {{{"name", "beginnt nicht mit", "s"}}, true, {3, 4}},
    {{{"name", "enthält nicht", "Ä"}}, true, {1, 2, 4}},
  };
  auto C = OpenSourceConnection(dskText, Csv, QString(), nullptr);
  RunFilterCases(*C, QStringLiteral("n#csv"), Cases);

  // The same records in an SQLite database compare as the database does.
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("namen"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery q(Db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE namen (id INTEGER, name VARCHAR(20))")));
    ASSERT_TRUE(q.exec(QStringLiteral(
      "INSERT INTO namen VALUES (1, 'Schmidt'), (2, 'schmidt'), (3, 'Äpfel'), (4, 'Zürich')")));
    q.clear();
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("namen"));
  auto Server = OpenSourceConnection(dskOther, QString(), Link, nullptr);
  RunFilterCases(*Server, QStringLiteral("namen"),
                 {{{{"name", "gleich", "schmidt"}}, true, {2}}, {{{"name", "kleiner", "B"}}, true, {}}});
}

// All values of one read together are held to a number of characters:
// here lowered to show that the read stops there with the user's message.
TEST_F(SqliteSource, TheTextOfOneReadIsLimited)
{
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("viel"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery q(Db);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE viel (n INTEGER, text TEXT)")));
    for (int i = 0; i < 30; ++i)
      ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO viel VALUES (%1, hex(zeroblob(500)))").arg(i)));
    q.clear();
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("viel"));
  const qint64 Limit = MaxSourceTextChars();
  struct Restore
  {
    qint64 L;
    ~Restore() { SetMaxSourceTextChars(L); }
  } restore{Limit};
  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr);
  TDataSet D;
  // 30 values of 1,000 characters.
  SetMaxSourceTextChars(30000);
  C->Run(TQuerySpec{QStringLiteral("viel"), QString(), 0}, D, nullptr);
  EXPECT_EQ(D.RecordCount(), 30);
  SetMaxSourceTextChars(29999);
  try {
    C->Run(TQuerySpec{QStringLiteral("viel"), QString(), 0}, D, nullptr);
    ADD_FAILURE() << "read";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
  }
}

// Computed columns, virtual or stored, at the start, in the middle and at
// the end of a table: each is a field of its own with its own values, and
// every other value stays under its field, also sorted by a computed one.
TEST_F(SqliteSource, ComputedColumnsShowTheirOwnValues)
{
  struct ComputedCase
  {
    const char* Create;
    QStringList Names;
    QStringList Rows; // each row's values joined by '|'
    int Sort;
    QStringList Sorted;
  };
  const ComputedCase Cases[] = {
    {"CREATE TABLE vorn (g INTEGER AS (a * 1000), a INTEGER, b TEXT)",
     {"g", "a", "b"},
     {"1000|1|one", "2000|2|two"},
     -1,
     {"2000|2|two", "1000|1|one"}},
    {"CREATE TABLE mitte (a INTEGER, g TEXT AS ('S' || a) STORED, b TEXT)",
     {"a", "g", "b"},
     {"1|S1|one", "2|S2|two"},
     -2,
     {"2|S2|two", "1|S1|one"}},
    {"CREATE TABLE hinten (a INTEGER, b TEXT, g TEXT GENERATED ALWAYS AS (upper(b)) VIRTUAL)",
     {"a", "b", "g"},
     {"1|one|ONE", "2|two|TWO"},
     3,
     {"1|one|ONE", "2|two|TWO"}},
    {"CREATE TABLE alle (v INTEGER AS (-a), a INTEGER, s TEXT AS (b || '!') STORED, b TEXT, "
     "w TEXT AS (a || b))",
     {"v", "a", "s", "b", "w"},
     {"-1|1|one!|one|1one", "-2|2|two!|two|2two"},
     1,
     {"-2|2|two!|two|2two", "-1|1|one!|one|1one"}},
  };
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("computed"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery q(Db);
    for (const ComputedCase& K : Cases) {
      ASSERT_TRUE(q.exec(QString::fromLatin1(K.Create))) << K.Create << q.lastError().text().toStdString();
      const QString Table = QString::fromLatin1(K.Create).section(u' ', 2, 2);
      ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO %1 (a, b) VALUES (1, 'one'), (2, 'two')").arg(Table)));
    }
    q.clear();
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("computed"));
  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr);
  const auto Rows = [](const TDataSet& D) {
    QStringList Out;
    for (int r = 0; r < D.RecordCount(); ++r) {
      QStringList Values;
      for (int c = 0; c < D.FieldCount(); ++c)
        Values << D.Cell(r, c).toString();
      Out << Values.join(u'|');
    }
    return Out;
  };
  for (const ComputedCase& K : Cases) {
    SCOPED_TRACE(K.Create);
    const QString Table = QString::fromLatin1(K.Create).section(u' ', 2, 2);
    QStringList Names;
    for (const TDataField& F : C->TableFields(Table))
      Names << F.Name;
    EXPECT_EQ(Names, K.Names);
    TDataSet D;
    C->Run(TQuerySpec{Table, QString(), 0}, D, nullptr);
    QStringList Shown;
    for (const TDataField& F : D.Fields)
      Shown << F.Name;
    EXPECT_EQ(Shown, K.Names);
    EXPECT_EQ(Rows(D), K.Rows);
    C->Run(TQuerySpec{Table, QString(), K.Sort}, D, nullptr);
    EXPECT_EQ(Rows(D), K.Sorted);
  }
  // A computed number is a number.
  EXPECT_EQ(C->TableFields(QStringLiteral("vorn")).value(0).DataType, TFieldType::Integer);
}

// The output of the sqlite3 program (which writes the files of these tests
// as other programs do, and is the reference for SQLite's own date
// functions): its rows, values separated by '|'.
QStringList SqliteShell(const QString& File, const QString& Sql)
{
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {File, Sql});
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    return {QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(p.readAllStandardError())};
  return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Numbers in date columns are what SQLite's own "auto" modifier makes of
// them, whichever storage class holds them (a Julian day at noon is an
// INTEGER); a text with a zone keeps the clock it is written with. The
// reference is the sqlite3 program; the filter finds the same days.
TEST_F(SqliteSource, DateColumnsReadAsSqliteAutoAndKeepTheWrittenClock)
{
  if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
    GTEST_SKIP() << "sqlite3 is not installed";
  const QString Db = Dir.filePath(QStringLiteral("zeiten.sqlite"));
  const QStringList Made = SqliteShell(
    Db, QStringLiteral(
          "CREATE TABLE zeiten (id INTEGER, dt DATETIME, d DATE, t TIME);"
          "INSERT INTO zeiten VALUES (1, 2460463, 2460463, 2460463), (2, 2460463.5, 2460463.5, 0.25),"
          "(3, 1717242330, 1717242330, 1717242330), (4, 1717242330.5, 1717242330.5, 1717242330.5),"
          "(5, -86400, -86400, -86400), (6, 0, 0, 0), (7, 5373484, 5373484, 5373484),"
          "(8, 5373485, 5373485, 5373485), (9, 86400.5, 86400.5, 86400.5);"
          "INSERT INTO zeiten VALUES (10, '2024-06-01 13:45:30+02:00', '2024-06-01', '13:45:30+02:00'),"
          "(11, '2024-06-01T13:45:30Z', '2024-06-01', '13:45:30Z'),"
          "(12, '2024-06-01 13:45:30 -05:00', '2024-06-01', '13:45 -05:00'),"
          "(13, '2024-06-01 13:45:30', '2024-06-01', '13:45:30'),"
          "(14, 'kein Datum', '2024-06-01-05:00', 'keine Zeit');"));
  ASSERT_TRUE(Made.isEmpty()) << Made.join(u'\n').toStdString();
  // The numbers as SQLite's functions read them with "auto".
  QStringList Expected = SqliteShell(
    Db, QStringLiteral("SELECT id, datetime(dt, 'auto'), date(d, 'auto'), time(t, 'auto') FROM zeiten "
                       "WHERE id < 10 ORDER BY id"));
  ASSERT_EQ(Expected.size(), 9) << Expected.join(u'\n').toStdString();
  // The texts with the clock they are written with.
  Expected << QStringLiteral("10|2024-06-01 13:45:30|2024-06-01|13:45:30")
           << QStringLiteral("11|2024-06-01 13:45:30|2024-06-01|13:45:30")
           << QStringLiteral("12|2024-06-01 13:45:30|2024-06-01|13:45:00")
           << QStringLiteral("13|2024-06-01 13:45:30|2024-06-01|13:45:30")
           << QStringLiteral("14|kein Datum|2024-06-01-05:00|keine Zeit");
  auto C = OpenSourceConnection(dskOther, QString(), SqliteLink(Db), nullptr);
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("zeiten"), QString(), 1}, D, nullptr);
  ASSERT_EQ(D.RecordCount(), Expected.size());
  const auto Text = [](const QVariant& V) {
    switch (V.typeId()) {
    case QMetaType::QDateTime: return V.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate: return V.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return V.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return V.toString();
    }
  };
  for (int r = 0; r < D.RecordCount(); ++r) {
    QStringList Got{D.Cell(r, 0).toString()};
    for (int c = 1; c < 4; ++c)
      Got << Text(D.Cell(r, c));
    EXPECT_EQ(Got.join(u'|'), Expected[r]);
  }
  // As the grid shows them.
  struct Restore
  {
    QLocale L;
    ~Restore()
    {
      QLocale::setDefault(L);
      SetRecordFilterFactory(nullptr);
    }
  } restore{QLocale()};
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(D.DisplayText(0, 1), QStringLiteral("01.06.2024 12:00"));
  EXPECT_EQ(D.DisplayText(9, 1), QStringLiteral("01.06.2024 13:45"));
  EXPECT_EQ(D.DisplayText(9, 3), QStringLiteral("13:45:30"));
  // The filter sees the same days.
  RegisterFilterModel();
  TFilterRows Rows;
  FillFilterFelder(Rows.Felder, C->TableFields(QStringLiteral("zeiten")));
  Rows.SetCell(0, 0, QStringLiteral("dt"));
  Rows.SetCell(0, 1, QStringLiteral("genau am"));
  Rows.SetCell(0, 2, QStringLiteral("01.06.2024"));
  C->Run(TQuerySpec{QStringLiteral("zeiten"), MakeCriteriaText(true, Rows.GetCriteria()), 1}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"1", "3", "4", "10", "11", "12", "13"}));
}

// A NUMERIC or DECIMAL column keeps its declared scale: one of scale 0 holds
// whole numbers (no ",00" after a card number), one of 4 or 10 shows every
// decimal, one of 2 two, one of none every digit it holds; bytes that are
// no text are named once when
// the table is read, a blob of text is its text.
TEST_F(SqliteSource, DecimalsKeepTheirScaleAndBytesAreNamed)
{
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scale"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery q(Db);
    for (const char* Sql :
         {"CREATE TABLE preise (id INTEGER, karte NUMERIC(20,0), klein DECIMAL(10, 4), fein NUMERIC(30,10), "
          "betrag NUMERIC(10,2), frei DECIMAL, bild BLOB, notiz TEXT)",
          "INSERT INTO preise VALUES (1, 1234567890123456789, 1.2345, 0.0000000001, 3.5, 2, x'89504e4700ff', "
          "CAST('Text als Blob' AS BLOB))",
          "INSERT INTO preise VALUES (2, 7, 1.5, 1, 10, 0.5, 'ein Text', x'0001')"})
      ASSERT_TRUE(q.exec(QString::fromLatin1(Sql))) << Sql;
    q.clear();
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("scale"));
  QStringList Warnings;
  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr, [&](const QString& W) { Warnings << W; });
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("preise"), QString(), 1}, D, nullptr);
  EXPECT_EQ(D.Fields[1].DataType, TFieldType::Integer);
  EXPECT_EQ(D.Fields[2].Decimals, 4);
  EXPECT_EQ(D.Fields[3].Decimals, 10);
  EXPECT_EQ(D.Fields[5].Decimals, -1);
  TColumnFormats{}.ApplyTo(D);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QStringList Shown;
  for (int r = 0; r < 2; ++r)
    for (int c = 1; c < D.FieldCount(); ++c)
      Shown << D.DisplayText(r, c);
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(Shown,
            QStringList({"1234567890123456789", "1,2345", "0,0000000001", "3,50", "2", "", "Text als Blob",
                         "7", "1,5000", "1,0000000000", "10,00", "0,5", "ein Text", ""}));
  const QString Expected = FormatLangText(QStringLiteral("IDS_DQ_BINAERWERTE"),
                                          {QStringLiteral("preise (%1)").arg(QDir::toNativeSeparators(File)),
                                           QStringLiteral("bild (Binärdaten), notiz (Binärdaten)")});
  EXPECT_EQ(Warnings, QStringList({Expected}));
  // Once for the table.
  C->Run(TQuerySpec{QStringLiteral("preise"), QString(), -1}, D, nullptr);
  EXPECT_EQ(Warnings.size(), 1);
}

// The progress display of the tests: answers Go, and notes what it was told
// at its first call.
class ScriptedProgress : public TReadProgress
{
public:
  explicit ScriptedProgress(bool Go) : FGo(Go) {}
  bool Step(qint64 Done, qint64) override
  {
    if (Calls++ == 0)
      FirstDone = Done;
    return FGo;
  }
  int Calls = 0;
  qint64 FirstDone = -1;

private:
  bool FGo;
};

// A read is shown and can be ended from its first moments: the display is
// asked before any row (not after 16,384 of them), and while the database
// works on a sorted query before its first row, here one that computes a
// value of 8 MB for each of 10,000 rows to sort them (minutes of work). In a
// child under a time limit.
TEST_F(SqliteSource, TheUserEndsAReadFromItsFirstMoments)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("slow"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery q(Db);
    for (const char* Sql :
         {"CREATE TABLE viele (n INTEGER)",
          "INSERT INTO viele WITH RECURSIVE z(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM z WHERE x < 20000) "
          "SELECT x FROM z",
          "CREATE TABLE teuer (n INTEGER)",
          "INSERT INTO teuer (n) WITH RECURSIVE z(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM z WHERE x < "
          "10000) "
          "SELECT 4000000 + x FROM z",
          // Added afterwards, so that filling the table computes nothing.
          "ALTER TABLE teuer ADD COLUMN laenge INTEGER AS (length(hex(zeroblob(n))))"})
      ASSERT_TRUE(q.exec(QString::fromLatin1(Sql))) << Sql;
    q.clear();
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("slow"));
  struct EndCase
  {
    const char* Table;
    int Sort;
  };
  for (const EndCase& K : {EndCase{"viele", 0}, EndCase{"viele", -1}, EndCase{"teuer", 2}}) {
    SCOPED_TRACE(std::string(K.Table) + " sorted by " + std::to_string(K.Sort));
    EXPECT_EXIT(peak_memory::ExitWithinLimits(
                  [&] {
                    auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr);
                    ScriptedProgress Cancel(false);
                    TDataSet D;
                    try {
                      C->Run(TQuerySpec{QString::fromLatin1(K.Table), QString(), K.Sort}, D, &Cancel);
                    } catch (const EAbort&) {
                      std::fprintf(stderr, "first asked after %lld rows\n", Cancel.FirstDone);
                      return Cancel.Calls == 1 && Cancel.FirstDone == 0;
                    }
                    std::fprintf(stderr, "read %d rows, asked %d times\n", D.RecordCount(), Cancel.Calls);
                    return false;
                  },
                  256, 20),
                testing::ExitedWithCode(0), "");
  }
  // A display that lets it go on sees the read start and gets every row.
  auto C = OpenSourceConnection(dskOther, QString(), Link, nullptr);
  ScriptedProgress Go(true);
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("viele"), QString(), -1}, D, &Go);
  EXPECT_EQ(D.RecordCount(), 20000);
  EXPECT_EQ(D.Cell(0, 0).toLongLong(), 20000);
  EXPECT_GE(Go.Calls, 1);
  EXPECT_EQ(Go.FirstDone, 0);
}

// --- The SQLite library behind the driver -----------------------------------------------

// A driver that keeps a copy of the library of its own, of the same
// version: the program calls no function of the library it reaches on that
// driver's handles (nothing is limited, no rules added, no progress asked),
// while its own driver's connections get them.
TEST(SqliteLibrary, ADriversOwnCopyIsLeftAlone)
{
  QString Why;
  if (!SqliteCopyDriver::Available(&Why))
    GTEST_SKIP() << Why.toStdString();
  {
    QSqlDatabase Own = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("own"));
    Own.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(Own.open());
    auto* Driver = new SqliteCopyDriver;
    QSqlDatabase Copy = QSqlDatabase::addDatabase(Driver, QStringLiteral("copy"));
    Copy.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(Copy.open());
    const auto SourceId = [](QSqlDatabase& Db) {
      QSqlQuery q(Db);
      return q.exec(QStringLiteral("SELECT sqlite_source_id()")) && q.next() ? q.value(0).toString()
                                                                             : QString();
    };
    ASSERT_FALSE(SourceId(Own).isEmpty());
    ASSERT_EQ(SourceId(Own), SourceId(Copy)) << "the same version";
    const int Unlimited = Driver->LengthLimit();

    EXPECT_TRUE(sqlitelib::LimitValueLength(Own, 1000));
    QSqlQuery q(Own);
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT length(zeroblob(2000))"))) << "limited";
    EXPECT_TRUE(sqlitelib::AddUserTextRules(Own, QCollator()));
    {
      const sqlitelib::TQueryProgress P(Own, [] { return true; });
      EXPECT_TRUE(P.Active());
    }

    EXPECT_FALSE(sqlitelib::LimitValueLength(Copy, 1000));
    EXPECT_EQ(Driver->LengthLimit(), Unlimited);
    EXPECT_FALSE(sqlitelib::AddUserTextRules(Copy, QCollator()));
    {
      const sqlitelib::TQueryProgress P(Copy, [] { return false; });
      EXPECT_FALSE(P.Active());
    }
    QSqlQuery c(Copy);
    EXPECT_TRUE(c.exec(QStringLiteral("SELECT length(zeroblob(2000))")) && c.next() &&
                c.value(0).toInt() == 2000);
    q.clear();
    c.clear();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("copy"));
  QSqlDatabase::removeDatabase(QStringLiteral("own"));
}

// When the library cannot be reached, a file source's filters that compare
// no texts still run (numbers, dates); only those on texts, which need the
// user's rules, are refused.
TEST(SqliteLibrary, FiltersOfNumbersAndDatesNeedNoRulesOfTheLibrary)
{
  QString Why;
  if (!SqliteCopyDriver::Available(&Why))
    GTEST_SKIP() << Why.toStdString();
  FakeServices Fakes;
  ResetLocalizer();
  QTemporaryDir Dir;
  const QString Csv = Dir.filePath(QStringLiteral("f.csv"));
  WriteFile(
    Csv,
    QStringLiteral("id;name;anzahl;datum\n1;Müller;3;24.12.2004\n2;Weiß;7;\n3;Abel;0;31.03.2004\n").toUtf8());
  WriteFile(Dir.filePath(QStringLiteral("schema.ini")),
            "[f.csv]\nCharacterSet=65001\nFormat=Delimited(;)\nColNameHeader=True\n");
  const SqliteCopyDriverAs Staging(QStringLiteral("QSQLITE"));
  auto C = OpenSourceConnection(dskText, Csv, QString(), nullptr);
  RunFilterCases(*C, QStringLiteral("f#csv"),
                 {{{{"anzahl", "größer", "2"}}, true, {1, 2}},
                  {{{"datum", "nach dem", "01.01.2004"}}, true, {1, 3}},
                  {{{"anzahl", "kleiner", "5"}, {"datum", "ist leer", ""}}, false, {1, 2, 3}}});
  RegisterFilterModel();
  struct Restore
  {
    ~Restore() { SetRecordFilterFactory(nullptr); }
  } restore;
  TFilterRows Rows;
  FillFilterFelder(Rows.Felder, C->TableFields(QStringLiteral("f#csv")));
  Rows.SetCell(0, 0, QStringLiteral("name"));
  Rows.SetCell(0, 1, QStringLiteral("gleich"));
  Rows.SetCell(0, 2, QStringLiteral("abel"));
  TDataSet D;
  try {
    C->Run(TQuerySpec{QStringLiteral("f#csv"), MakeCriteriaText(true, Rows.GetCriteria()), 1}, D, nullptr);
    ADD_FAILURE() << "a text compared without the user's rules";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), GetLangText(QStringLiteral("IDS_DQ_FILTERFEHLT")));
  }
}

// --- PostgreSQL server started for the tests ------------------------------------------------

// Tables outside the schema "public", one with names that need quoting,
// and the table of empty values.
const char* const CreateServerOnly[] = {
  "CREATE SCHEMA lager",
  "CREATE TABLE lager.artikel (nr INTEGER, bezeichnung VARCHAR(20))",
  "INSERT INTO lager.artikel VALUES (1, 'Schraube'), (2, 'Mutter')",
  "CREATE SCHEMA \"Ab\"\"teil.ung\"",
  "CREATE TABLE \"Ab\"\"teil.ung\".\"Stück liste\" (nr INTEGER)",
  "INSERT INTO \"Ab\"\"teil.ung\".\"Stück liste\" VALUES (7)",
  "CREATE TABLE leer (id INTEGER, name VARCHAR(20), anzahl INTEGER)",
  "INSERT INTO leer VALUES (1, 'Abel', 1), (2, '', 2), (3, NULL, 3), (4, 'Zorn', NULL)",
  "CREATE TABLE skalen (id INTEGER, karte NUMERIC(20,0), klein NUMERIC(12,4), fein NUMERIC(30,10), "
  "betrag NUMERIC(10,2), frei NUMERIC, uhr TIME WITH TIME ZONE, bild BYTEA, zeit TIME)",
  "INSERT INTO skalen VALUES (1, 12345678901234567890, 1.2345, 0.0000000001, 3.5, 2, '13:45:30+02', "
  "'\\x89504e47', '08:15'), (2, NULL, 1.5, 1, 10, 0.5, '23:59:59-05:30', NULL, NULL)",
};

class PostgresSource : public ::testing::Test
{
protected:
  static inline TestPostgresServer* Server = nullptr;

  static void SetUpTestSuite()
  {
    Server = new TestPostgresServer;
    if (!Server->Start())
      return;
    QSqlDatabase Db = Server->Database();
    Fill(Db);
    FillFilterTable(Db);
    QStringList Sql;
    for (const char* S : CreateServerOnly)
      Sql << QString::fromUtf8(S);
    const QString Failed = Server->Exec(Sql);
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
    SKIP_WITHOUT_POSTGRES(*Server);
    ResetLocalizer();
    Link = Server->Link();
  }

  int RowsOfT()
  {
    QSqlDatabase Db = Server->Database();
    return CountT(Db);
  }

  FakeServices Fakes;
  FakeDataSourceUi Ui;
  QString Link;
};

TEST_F(PostgresSource, TableLoadsAfterThePasswordWasAsked)
{
  auto C = OpenSourceConnection(dskOther, QString(), Link,
                                [this](const QString& P, QString& Pw) { return Ui.AskPassword(P, Pw); });
  ASSERT_EQ(Ui.Prompts.size(), 1);
  EXPECT_TRUE(Ui.Prompts[0].contains(Server->User + u'@' + Server->Host() + QStringLiteral("/postgres")));
  EXPECT_TRUE(C->Tables().contains(QStringLiteral("kunden")));
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("kunden"), QString(), 1}, D, nullptr);
  ExpectCustomers(D);
}

// A misspelt database name is told as such, by the server's code for it,
// in the user's language and naming the database; a login the server
// refuses is not called a missing database.
TEST_F(PostgresSource, AMissingDatabaseIsNamed)
{
  TSqlLink L = TSqlLink::Parse(Link);
  L.Database = QStringLiteral("postgrs");
  const TLoginAnswer Missing = TryLogin(L, QString());
  EXPECT_TRUE(Missing.Refused);
  EXPECT_EQ(Missing.Code, QStringLiteral("3D000"));
  TSqlLink Stranger = TSqlLink::Parse(Link);
  Stranger.User = QStringLiteral("niemand");
  const TLoginAnswer Refused = TryLogin(Stranger, QString());
  EXPECT_TRUE(Refused.Refused);
  EXPECT_EQ(Refused.Code, QStringLiteral("28000"));
  EXPECT_TRUE(Refused.Reason.contains(QStringLiteral("niemand"))) << Refused.Reason.toStdString();
  EXPECT_FALSE(Refused.Reason.contains(QStringLiteral("28000"))) << Refused.Reason.toStdString();
  const TLoginAnswer Taken = TryLogin(TSqlLink::Parse(Link), QString());
  EXPECT_FALSE(Taken.Refused);
  EXPECT_EQ(Taken.Code, QString());
  struct Case
  {
    int Language;
    const char* Text;
  };
  const Case Cases[] = {
    {0, "Der Datenbankserver %1 hat keine Datenbank namens postgrs. Ist der Name richtig geschrieben?"},
    {1, "The database server %1 has no database named postgrs. Is the name spelt correctly?"},
  };
  for (const Case& K : Cases) {
    Localizer().SetLanguage(K.Language);
    try {
      OpenSourceConnection(dskOther, QString(), L.ToString(), [](const QString&, QString&) { return true; });
      ADD_FAILURE() << "opened";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), QString::fromUtf8(K.Text).arg(Server->Host()));
    }
  }
  Localizer().SetLanguage(0);
  // Another user's login is refused, with the server's words after ours.
  try {
    OpenSourceConnection(dskOther, QString(), Stranger.ToString(),
                         [](const QString&, QString&) { return true; });
    ADD_FAILURE() << "opened";
  } catch (const Exception& E) {
    EXPECT_TRUE(E.Message().startsWith(
      FormatLangText(QStringLiteral("IDS_DQ_ABGELEHNT"), {Stranger.Where()}) + QStringLiteral("\r\n\r\n")))
      << E.Message().toStdString();
  }
}

TEST_F(PostgresSource, CancelledPasswordOpensNothing)
{
  Ui.PasswordOk = false;
  EXPECT_EQ(Replay(OtherBlock(Link, QStringLiteral("kunden"))), QStringLiteral("cancelled"));
}

TEST_F(PostgresSource, StoredSqlNeverRunsAndNamesAreChecked)
{
  EXPECT_EQ(Replay(OtherBlock(Link, QStringLiteral("t"), QStringLiteral("1=1; DROP TABLE t"),
                              QStringLiteral("SELECT * FROM t; DROP TABLE t"))),
            QString());
  EXPECT_EQ(RowsOfT(), 1);
  EXPECT_FALSE(Replay(OtherBlock(Link, QStringLiteral("t\"; DROP TABLE t; --"))).isEmpty());
  EXPECT_EQ(RowsOfT(), 1);
}

TEST_F(PostgresSource, FilterValuesAreBoundAndOddNamesQuoted)
{
  FilterInstaller Filters;
  auto C = OpenSourceConnection(dskOther, QString(), Link, [](const QString&, QString&) { return true; });
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("kunden"), QStringLiteral("ort=Köln"), -1}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Müller", "Abel"}));
  C->Run(TQuerySpec{QStringLiteral("kunden"), QStringLiteral("Sp]a\"lte=50%_x"), 6}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"Abel"}));
  C->Run(TQuerySpec{QStringLiteral("kunden"), QStringLiteral("name=x' OR '1'='1"), 0}, D, nullptr);
  EXPECT_EQ(D.RecordCount(), 0);
}

// A table of another schema is offered as "schema.table" and queried with
// both names quoted, also from a stored definition.
TEST_F(PostgresSource, TablesOfOtherSchemasCanBeChosen)
{
  auto C = OpenSourceConnection(dskOther, QString(), Link, [](const QString&, QString&) { return true; });
  const QString Odd = QStringLiteral("Ab\"teil.ung.Stück liste");
  EXPECT_TRUE(C->Tables().contains(QStringLiteral("lager.artikel")));
  EXPECT_TRUE(C->Tables().contains(Odd));
  EXPECT_TRUE(C->Tables().contains(QStringLiteral("kunden")));
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("lager.artikel"), QString(), -1}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 1), QStringList({"Mutter", "Schraube"}));
  EXPECT_EQ(C->SelectText(QStringLiteral("lager.artikel")),
            QStringLiteral("SELECT * FROM \"lager\".\"artikel\""));
  C->Run(TQuerySpec{Odd, QString(), 0}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"7"}));
  EXPECT_EQ(C->SelectText(Odd), QStringLiteral("SELECT * FROM \"Ab\"\"teil.ung\".\"Stück liste\""));
  EXPECT_EQ(Replay(OtherBlock(Link, QStringLiteral("lager.artikel"))), QString());
  EXPECT_EQ(Replay(OtherBlock(Link, Odd)), QString());
}

// A table of a schema whose shown name a public table has too ("s\"x.t"
// for the table t of the schema s"x beside the public table "s\"x.t") is
// offered under the name a query gives it, and both are read, also from a
// stored definition.
TEST_F(PostgresSource, TablesOfTheSameShownNameAreAllOffered)
{
  ASSERT_EQ(
    Server->Exec({"CREATE SCHEMA \"s\"\"x\"", "CREATE TABLE \"s\"\"x\".t (n INTEGER)",
                  "INSERT INTO \"s\"\"x\".t VALUES (1)", "CREATE TABLE public.\"s\"\"x.t\" (n INTEGER)",
                  "INSERT INTO public.\"s\"\"x.t\" VALUES (2)"}),
    QString());
  auto C = OpenSourceConnection(dskOther, QString(), Link, [](const QString&, QString&) { return true; });
  const QString Public = QStringLiteral("s\"x.t"), Other = QStringLiteral("\"s\"\"x\".\"t\"");
  EXPECT_TRUE(C->Tables().contains(Public));
  EXPECT_TRUE(C->Tables().contains(Other)) << C->Tables().join(u' ').toStdString();
  TDataSet D;
  C->Run(TQuerySpec{Public, QString(), 0}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"2"}));
  C->Run(TQuerySpec{Other, QString(), 0}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"1"}));
  EXPECT_EQ(Replay(OtherBlock(Link, Other)), QString());
}

// Columns the server can neither order nor compare (json, xml, point) are
// sorted and filtered by their text, as the labels print it; a real and a
// double compare as the labels show them (0.1 + 0.2 as 0,3, a real 2.675 as
// 2,675).
TEST_F(PostgresSource, EveryColumnSortsAndFiltersAsItIsShown)
{
  ASSERT_EQ(
    Server->Exec(
      {"CREATE TABLE formen (id INTEGER, j JSON, x XML, p POINT, r REAL, d DOUBLE PRECISION)",
       "INSERT INTO formen VALUES (1, '{\"b\": 2}', '<b/>', '(2,1)', 2.675, 0.1::float8 + 0.2::float8), "
       "(2, '{\"a\": 1}', '<a/>', '(1,2)', 0.1, 0.3), (3, NULL, NULL, NULL, 1234.567, 1.1::float8 * 3), "
       "(4, NULL, NULL, NULL, NULL, 1234567890123456)"}),
    QString());
  RegisterFilterModel();
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto C = OpenSourceConnection(dskOther, QString(), Link, [](const QString&, QString&) { return true; });
  const QList<TDataField> Fields = C->TableFields(QStringLiteral("formen"));
  auto Ids = [&](const char* Column, const char* Comparison, const QString& Value, int Sort) {
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, Fields);
    Rows.SetCell(0, 0, QString::fromLatin1(Column));
    Rows.SetCell(0, 1, QString::fromUtf8(Comparison));
    Rows.SetCell(0, 2, Value);
    TDataSet D;
    C->Run(TQuerySpec{QStringLiteral("formen"), MakeCriteriaText(true, Rows.GetCriteria()), Sort}, D,
           nullptr);
    return ColumnTexts(D, 0);
  };
  struct Case
  {
    const char* Column;
    const char* Comparison;
    const char* Value;
    int Sort;
    QStringList Ids;
  };
  const Case Cases[] = {
    {"j", "gleich", "{\"a\": 1}", 2, {"2"}}, {"j", "ist nicht leer", "", -2, {"1", "2"}},
    {"x", "gleich", "<b/>", 3, {"1"}},       {"x", "beginnt mit", "<", 3, {"2", "1"}},
    {"p", "gleich", "(1,2)", 4, {"2"}},      {"p", "kleiner", "(2", 4, {"2"}},
    {"r", "gleich", "2,675", 5, {"1"}},      {"r", "gleich", "0,1", 5, {"2"}},
    {"r", "gleich", "1234,567", 5, {"3"}},   {"r", "größer", "2,675", 5, {"3"}},
    {"d", "gleich", "0,3", 6, {"2", "1"}},   {"d", "gleich", "3,3", 6, {"3"}},
    // A whole double prints every digit.
    {"d", "gleich", "1234567890123456", 6, {"4"}}, {"d", "größer", "1234567890123455", 6, {"4"}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(std::string(K.Column) + " " + K.Comparison + " " + K.Value);
    try {
      EXPECT_EQ(Ids(K.Column, K.Comparison, QString::fromUtf8(K.Value), K.Sort), K.Ids);
    } catch (const Exception& E) {
      ADD_FAILURE() << E.Message().toStdString();
    }
  }
  // Each column sorts without a word from the server.
  for (int Sort = 1; Sort <= Fields.size(); ++Sort) {
    TDataSet D;
    EXPECT_NO_THROW(C->Run(TQuerySpec{QStringLiteral("formen"), QString(), -Sort}, D, nullptr)) << Sort;
    EXPECT_EQ(D.RecordCount(), 4);
  }
  QLocale::setDefault(QLocale::c());
  SetRecordFilterFactory(nullptr);
}

TEST_F(PostgresSource, EmptyTextAndNullAreBothEmpty)
{
  auto C = OpenSourceConnection(dskOther, QString(), Link, [](const QString&, QString&) { return true; });
  RunEmptyCases(*C, QStringLiteral("leer"));
}

TEST_F(PostgresSource, FilterModelConditionsSelectTheExpectedRows)
{
  auto C = OpenSourceConnection(dskOther, QString(), Link, [](const QString&, QString&) { return true; });
  RunFilterCases(*C, QStringLiteral("filtertab"));
}

// A numeric keeps its declared scale (a card number of scale 0 prints no
// ",00", scales of 4 and 10 every decimal, none every digit it holds); a
// time with a zone prints, sorts
// and filters as its wall clock; a bytea column is no field and is named
// once when its table is read.
TEST_F(PostgresSource, ScalesTimesWithAZoneAndBytes)
{
  QStringList Warnings;
  auto C = OpenSourceConnection(
    dskOther, QString(), Link, [](const QString&, QString&) { return true; },
    [&](const QString& W) { Warnings << W; });
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("skalen"), QString(), 1}, D, nullptr);
  QStringList Names;
  for (const TDataField& F : D.Fields)
    Names << F.Name;
  EXPECT_EQ(Names, QStringList({"id", "karte", "klein", "fein", "betrag", "frei", "uhr", "zeit"}));
  EXPECT_EQ(D.Fields[7].SourcePosition, 8) << "the column after the one left out keeps its place";
  EXPECT_EQ(D.Fields[1].DataType, TFieldType::Integer);
  EXPECT_EQ(D.Fields[6].DataType, TFieldType::Time);
  TColumnFormats{}.ApplyTo(D);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QStringList Shown;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < D.FieldCount(); ++c)
      Shown << D.DisplayText(r, c);
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(Shown,
            QStringList({"1", "12345678901234567890", "1,2345", "0,0000000001", "3,50", "2", "13:45:30",
                         "08:15:00", "2", "", "1,5000", "1,0000000000", "10,00", "0,5", "23:59:59", ""}));
  EXPECT_EQ(Warnings,
            QStringList({FormatLangText(QStringLiteral("IDS_DQ_NICHTLESBAR_TABELLE"),
                                        {QStringLiteral("skalen (%1)").arg(TSqlLink::Parse(Link).Where()),
                                         QStringLiteral("bild (Binärdaten)")})}));
  // By the clock as written: 23:59:59-05:30 is later than 13:45:30+02,
  // though earlier in UTC.
  C->Run(TQuerySpec{QStringLiteral("skalen"), QString(), -7}, D, nullptr);
  EXPECT_EQ(ColumnTexts(D, 0), QStringList({"2", "1"}));
  EXPECT_EQ(Warnings.size(), 1);
}

// A plain numeric prints every digit it holds; date-times print their day
// and clock as the server writes them: the decimals the format does not show
// cut, never rounded up into the next day; a time with a zone on the
// clock of Berlin; the hour the clocks skip kept; days before Christ and
// the infinities as the server writes them; the time 24:00:00 as written.
TEST_F(PostgresSource, ValuesAsTheServerWritesThem)
{
  const cellcases::BerlinClock Berlin;
  ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
  ASSERT_EQ(Server->Exec({
              "CREATE TABLE zellen (nr INTEGER, rate NUMERIC, bis TIMESTAMP, utc TIMESTAMPTZ, "
              "milli TIMESTAMP(3), tag DATE, uhr TIME)",
              "INSERT INTO zellen VALUES "
              "(1, 0.125, '2000-02-29 23:59:59.999999', '2024-03-31 00:59:59.999999+00', "
              "'2024-03-31 02:30:00.5', '0044-03-15 BC', '24:00:00'), "
              "(2, 2.71828, '2024-03-31 02:30', 'infinity', '2024-03-31 02:30', 'infinity', "
              "'23:59:59.999999'), "
              "(3, 1234.5678, '-infinity', '-infinity', NULL, '-infinity', '00:00:00'), "
              "(4, 0.004, '0044-03-15 12:00:00 BC', '2024-10-27 00:30:00+00', NULL, '2024-03-31', NULL), "
              "(5, 1e-20, '2024-10-27 02:30:00', '2024-10-27 01:30:00+00', NULL, NULL, NULL)",
            }),
            QString());
  auto C = OpenSourceConnection(dskOther, QString(), Link, [](const QString&, QString&) { return true; });
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("zellen"), QString(), 1}, D, nullptr);
  ASSERT_EQ(D.RecordCount(), 5);
  cellcases::ExpectCells(D, {
                   {0, "rate", "0,125", "0.125"},
                   {1, "rate", "2,71828", "2.71828"},
                   {2, "rate", "1234,5678", "1234.5678"},
                   {3, "rate", "0,004", "0.004"},
                   {4, "rate", "0,00000000000000000001", "0.00000000000000000001"},
                   {0, "bis", "29.02.2000 23:59", "2/29/2000 11:59 PM"},
                   {1, "bis", "31.03.2024 02:30", "3/31/2024 2:30 AM"},
                   {2, "bis", "-infinity", "-infinity"},
                   {3, "bis", "0044-03-15 12:00:00 BC", "0044-03-15 12:00:00 BC"},
                   {4, "bis", "27.10.2024 02:30", "10/27/2024 2:30 AM"},
                   {0, "utc", "31.03.2024 01:59", "3/31/2024 1:59 AM"},
                   {1, "utc", "infinity", "infinity"},
                   {2, "utc", "-infinity", "-infinity"},
                   {3, "utc", "27.10.2024 02:30", "10/27/2024 2:30 AM"},
                   {4, "utc", "27.10.2024 02:30", "10/27/2024 2:30 AM"},
                   {0, "milli", "31.03.2024 02:30", "3/31/2024 2:30 AM"},
                   {1, "milli", "31.03.2024 02:30", "3/31/2024 2:30 AM"},
                   {0, "tag", "0044-03-15 BC", "0044-03-15 BC"},
                   {1, "tag", "infinity", "infinity"},
                   {2, "tag", "-infinity", "-infinity"},
                   {3, "tag", "31.03.2024", "3/31/2024"},
                   {0, "uhr", "24:00:00", "24:00:00"},
                   {1, "uhr", "23:59:59", "11:59:59 PM"},
                   {2, "uhr", "00:00:00", "12:00:00 AM"},
                 });
}

// A date filter on a time with a zone chooses the days the labels show, on
// the user's clock, whatever zone the server keeps: 23:30 UTC on the 30th
// of March is the 31st in Berlin, 22:30 UTC on the 31st the 1st of April.
TEST_F(PostgresSource, DateFiltersOnZonedTimesChooseTheDaysShown)
{
  const cellcases::BerlinClock Berlin;
  ASSERT_EQ(Server->Exec({
              "CREATE TABLE momente (nr INTEGER, um TIMESTAMPTZ)",
              "INSERT INTO momente VALUES (1, '2024-03-30 23:30:00+00'), (2, '2024-03-31 22:30:00+00'), "
              "(3, '2024-03-30 12:00:00+00')",
            }),
            QString());
  auto C = OpenSourceConnection(dskOther, QString(), Link, [](const QString&, QString&) { return true; });
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("momente"), QString(), 1}, D, nullptr);
  cellcases::ExpectCells(D, {
                              {0, "um", "31.03.2024 00:30", "3/31/2024 12:30 AM"},
                              {1, "um", "01.04.2024 00:30", "4/1/2024 12:30 AM"},
                              {2, "um", "30.03.2024 13:00", "3/30/2024 1:00 PM"},
                            });
  // Dates typed as a German user types them.
  struct Restore
  {
    QLocale L;
    ~Restore()
    {
      QLocale::setDefault(L);
      SetRecordFilterFactory(nullptr);
    }
  } restore{QLocale()};
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  RegisterFilterModel();
  const struct
  {
    const char* Comparison;
    QStringList Expected;
  } Cases[] = {
    {"genau am", {"1"}},
    {"nicht am", {"2", "3"}},
    {"vor dem", {"3"}},
    {"nach dem", {"2"}},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Comparison);
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, C->TableFields(QStringLiteral("momente")));
    Rows.SetCell(0, 0, QStringLiteral("um"));
    Rows.SetCell(0, 1, QString::fromUtf8(K.Comparison));
    Rows.SetCell(0, 2, QStringLiteral("31.03.2024"));
    C->Run(TQuerySpec{QStringLiteral("momente"), MakeCriteriaText(true, Rows.GetCriteria()), 1}, D, nullptr);
    EXPECT_EQ(ColumnTexts(D, 0), K.Expected);
  }
}

// A number compares as the column format the user chose prints it: a
// double 9.99 under "1000" prints 10 and is "gleich 10", 2.675 under
// "1000,00" is "gleich 2,68", a numeric of four places under "1000,00" at
// two; with no format stored each prints as it is.
TEST_F(PostgresSource, NumbersCompareAtTheFormatTheUserChose)
{
  ASSERT_EQ(
    Server->Exec({
      "CREATE TABLE geformt (id INTEGER, d DOUBLE PRECISION, r REAL, n NUMERIC(12,4), b NUMERIC(10,2))",
      "INSERT INTO geformt VALUES (1, 9.99, 2.675, 2.67549, 2.5), (2, 2.675, 9.99, 0.12345, 10), "
      "(3, 0.1::float8 + 0.2::float8, NULL, NULL, NULL)",
    }),
    QString());
  struct Restore
  {
    QLocale L;
    ~Restore()
    {
      QLocale::setDefault(L);
      SetRecordFilterFactory(nullptr);
    }
  } restore{QLocale()};
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  RegisterFilterModel();
  auto C = OpenSourceConnection(dskOther, QString(), Link, [](const QString&, QString&) { return true; });
  const QList<TDataField> Fields = C->TableFields(QStringLiteral("geformt"));
  const struct
  {
    const char* Column;
    int Format; // 0: none stored
    const char* Value;
    QStringList Ids;
  } Cases[] = {
    {"d", 1, "10", {"1"}},     {"d", 1, "3", {"2"}},    {"d", 1, "0", {"3"}},    {"d", 3, "2,68", {"2"}},
    {"d", 3, "0,30", {"3"}},   {"d", 3, "9,99", {"1"}}, {"d", 0, "10", {}},      {"d", 0, "2,675", {"2"}},
    {"r", 1, "3", {"1"}},      {"r", 1, "10", {"2"}},   {"n", 3, "2,68", {"1"}}, {"n", 3, "0,12", {"2"}},
    {"n", 0, "2,6755", {"1"}}, {"b", 1, "3", {"1"}},    {"b", 1, "2", {}},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(std::string(K.Column) + " format " + std::to_string(K.Format) + " gleich " + K.Value);
    const QString Column = QString::fromLatin1(K.Column);
    const TColumnFormats Formats = K.Format > 0 ? TColumnFormats{{K.Format}, {Column}} : TColumnFormats{};
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, Fields);
    Rows.SetCell(0, 0, Column);
    Rows.SetCell(0, 1, QStringLiteral("gleich"));
    Rows.SetCell(0, 2, QString::fromUtf8(K.Value));
    for (const int Sort : {0, 2, -2}) {
      TDataSet D;
      C->Run(TQuerySpec{QStringLiteral("geformt"), MakeCriteriaText(true, Rows.GetCriteria()), Sort, Formats},
             D, nullptr);
      EXPECT_EQ(ColumnTexts(D, 0), K.Ids) << Sort;
      // Each record chosen prints the value looked for.
      Formats.ApplyTo(D);
      for (int r = 0; r < D.RecordCount(); ++r)
        EXPECT_EQ(D.DisplayText(r, D.FindField(Column)), QString::fromUtf8(K.Value));
    }
  }
}

// Each attempt is one login, over SSL too, where the client library would
// try a refused password once more without it: a wrong password is one
// failed login on the server, the right one one login, whose session the
// source keeps. The refusal shows the server's words without its code and
// without the place in its sources, which the library labels in the user's
// language ("LOCATION:", "ORT:").
TEST(PostgresLogin, EachAttemptIsOneLoginAlsoOverSsl)
{
  FakeServices Fakes;
  ResetLocalizer();
  TestPostgresServer Server;
  Server.SslOverTcp = true;
  if (!Server.Start(QStringLiteral("geheim")))
    SKIP_WITHOUT_POSTGRES(Server);
  const auto Typed = [](const char* Password) {
    return [Password](const QString&, QString& P) {
      P = QString::fromLatin1(Password);
      return true;
    };
  };
  const auto Count = [&](const char* Line) { return int(Server.Log().count(QLatin1String(Line))); };
  const int Logins = Count("connection authorized");
  const TSqlLink L = TSqlLink::Parse(Server.Link());
  // The client library's own words in English and in German.
  const QByteArray Messages = std::setlocale(LC_MESSAGES, nullptr);
  const QByteArray Language = qgetenv("LANGUAGE");
  const struct
  {
    const char* Locale;
    const char* Language;
    const char* Failed;
  } Cases[] = {{"C", "", "connection to server at"}, {"C.UTF-8", "de", "Verbindung zum Server auf"}};
  int Attempts = 0;
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Language);
    qputenv("LANGUAGE", K.Language);
    std::setlocale(LC_MESSAGES, K.Locale);
    try {
      OpenSourceConnection(dskOther, QString(), Server.Link(), Typed("falsch"));
      ADD_FAILURE() << "opened";
    } catch (const Exception& E) {
      const QString M = E.Message();
      EXPECT_TRUE(M.startsWith(FormatLangText(QStringLiteral("IDS_DQ_ABGELEHNT"), {L.Where()}) +
                               QStringLiteral("\r\n\r\n")))
        << M.toStdString();
      EXPECT_TRUE(M.contains(QLatin1String(K.Failed))) << M.toStdString();
      EXPECT_TRUE(M.contains(QStringLiteral("password authentication failed"))) << M.toStdString();
      for (const char* Not : {"28P01", "auth.c", "LOCATION", "ORT:", "auth_failed"})
        EXPECT_FALSE(M.contains(QLatin1String(Not))) << Not << ": " << M.toStdString();
    }
    EXPECT_EQ(Count("password authentication failed"), ++Attempts) << Server.Log().toStdString();
  }
  std::setlocale(LC_MESSAGES, Messages.constData());
  qputenv("LANGUAGE", Language);
  EXPECT_EQ(Count("connection authorized"), Logins);
  auto C = OpenSourceConnection(dskOther, QString(), Server.Link(), Typed("geheim"));
  EXPECT_TRUE(C->Tables().isEmpty());
  EXPECT_EQ(Count("password authentication failed"), Attempts);
  EXPECT_EQ(Count("connection authorized"), Logins + 1) << Server.Log().toStdString();
  EXPECT_TRUE(Server.Log().contains(QStringLiteral("SSL enabled"))) << "the login went over SSL";
}

} // namespace
} // namespace printing_sql_sources_test_cases
