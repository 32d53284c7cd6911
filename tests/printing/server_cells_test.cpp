// The cells of database sources that printed wrong, each read as the grid
// shows it and as a label merges it, under German and English, with the
// clock of the system in Europe/Berlin: PostgreSQL values written by the
// server itself (through the test server), SQLite numbers without a
// declared scale, Access days of the day 0 and at the ends of its range.
#include "DataSourceSupport.h"
#include "PostgresServer.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "printing/ColumnFormats.h"
#include "printing/DBValueFormatter.h"
#include "printing/DataSet.h"
#include "printing/ServerConnection.h"
#include "printing/SourceConnection.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <ctime>

namespace printing_server_cells_test_cases {

namespace {

// A cell: its row (0-based) and field, and how it shows.
struct Cell
{
  int Row;
  const char* Field;
  const char* German;
  const char* English;
};

// The system's clock in Berlin while the object lives.
class BerlinClock
{
public:
  BerlinClock() : FOld(qgetenv("TZ")), FHad(qEnvironmentVariableIsSet("TZ"))
  {
    qputenv("TZ", "Europe/Berlin");
    tzset();
  }
  ~BerlinClock()
  {
    if (FHad)
      qputenv("TZ", FOld);
    else
      qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray FOld;
  bool FHad;
};

// Each cell of the set, in the grid and merged into a label, under German
// and English: Cases that do not show as expected are named.
void ExpectCells(TDataSet& D, const std::vector<Cell>& Cases)
{
  TColumnFormats{}.ApplyTo(D);
  const QLocale Saved;
  for (const bool German : {true, false}) {
    QLocale::setDefault(German ? QLocale(QLocale::German, QLocale::Germany)
                               : QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Cell& C : Cases) {
      const int F = D.FindField(QLatin1String(C.Field));
      ASSERT_GE(F, 0) << C.Field;
      const QString Expected = QString::fromUtf8(German ? C.German : C.English);
      SCOPED_TRACE(testing::Message() << (German ? "de " : "en ") << C.Field << " row " << C.Row);
      EXPECT_EQ(D.DisplayText(C.Row, F), Expected);
      D.SetRecNo(C.Row + 1);
      TDBRecordValues V;
      D.CurrentValues(V);
      QString Merged;
      EXPECT_TRUE(V.FieldText(QLatin1String(C.Field), Merged));
      EXPECT_EQ(Merged, Expected);
    }
  }
  QLocale::setDefault(Saved);
}

} // namespace

// A plain numeric prints every digit it holds; date-times print their day
// and clock as the server writes them: the decimals the format does not show
// cut, never rounded up into the next day; a time with a zone on the
// clock of Berlin; the hour the clocks skip kept; days before Christ and
// the infinities as the server writes them; the time 24:00:00 as written.
TEST(ServerCells, PostgresValuesAsTheServerWritesThem)
{
  FakeServices Fakes;
  ResetLocalizer();
  const BerlinClock Berlin;
  ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
  TestPostgresServer Server;
  if (!Server.Start())
    SKIP_WITHOUT_POSTGRES(Server);
  ASSERT_EQ(Server.Exec({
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
  auto C =
    OpenSourceConnection(dskOther, QString(), Server.Link(), [](const QString&, QString&) { return true; });
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("zellen"), QString(), 1}, D, nullptr);
  ASSERT_EQ(D.RecordCount(), 5);
  ExpectCells(D, {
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

// The server's text of each kind read into the program's cell, and what
// stays text: the day and time as written, the decimals cut.
TEST(ServerCells, ServerTimeTextsReadAsWritten)
{
  const QTimeZone Berlin(QByteArray("Europe/Berlin"));
  ASSERT_TRUE(Berlin.isValid());
  const struct
  {
    const char* Text;
    TServerTimeKind Kind;
    QVariant Expected;
  } Cases[] = {
    {"2000-02-29", TServerTimeKind::Date, QDate(2000, 2, 29)},
    {"12345-01-02", TServerTimeKind::Date, QDate(12345, 1, 2)},
    {"0044-03-15 BC", TServerTimeKind::Date, QStringLiteral("0044-03-15 BC")},
    {"infinity", TServerTimeKind::Date, QStringLiteral("infinity")},
    {"23:59:59.999999", TServerTimeKind::Time, QTime(23, 59, 59, 999)},
    {"08:15:00.5", TServerTimeKind::Time, QTime(8, 15, 0, 500)},
    {"24:00:00", TServerTimeKind::Time, QStringLiteral("24:00:00")},
    {"2000-02-29 23:59:59.999999", TServerTimeKind::DateTime, WallClock({2000, 2, 29}, {23, 59, 59, 999})},
    {"2024-03-31 02:30:00", TServerTimeKind::DateTime, WallClock({2024, 3, 31}, {2, 30})},
    {"2024-03-31 00:59:59.999999+00", TServerTimeKind::ZonedDateTime,
     WallClock({2024, 3, 31}, {1, 59, 59, 999})},
    {"2024-03-31 07:30:00+05:30", TServerTimeKind::ZonedDateTime, WallClock({2024, 3, 31}, {4, 0})},
    {"1850-06-15 12:00:00+00:53:28", TServerTimeKind::ZonedDateTime, WallClock({1850, 6, 15}, {12, 0})},
    {"1945-06-01 12:00:00+00", TServerTimeKind::ZonedDateTime, WallClock({1945, 6, 1}, {15, 0})},
    {"-infinity", TServerTimeKind::ZonedDateTime, QStringLiteral("-infinity")},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Text);
    EXPECT_EQ(ServerTimeValue(QString::fromLatin1(K.Text), K.Kind, Berlin), K.Expected);
  }
}

// NUMERIC and DECIMAL columns without a scale print every digit they hold,
// not two decimals.
TEST(ServerCells, SqliteNumbersWithoutAScaleKeepTheirDigits)
{
  FakeServices Fakes;
  ResetLocalizer();
  QTemporaryDir Dir;
  const QString File = Dir.filePath(QStringLiteral("zahlen.sqlite"));
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("noscale"));
    Db.setDatabaseName(File);
    ASSERT_TRUE(Db.open());
    QSqlQuery Q(Db);
    ASSERT_TRUE(Q.exec(QStringLiteral("CREATE TABLE zahlen (nr INTEGER, rate NUMERIC, anteil DECIMAL)")));
    ASSERT_TRUE(Q.exec(QStringLiteral("INSERT INTO zahlen VALUES (1, 0.125, 2.71828), (2, 1234.5678, 0.004), "
                                      "(3, 3, 1.5)")));
    Q.clear();
    Db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("noscale"));
  TSqlLink Link;
  Link.Driver = QStringLiteral("QSQLITE");
  Link.Database = File;
  auto C = OpenSourceConnection(dskOther, QString(), Link.ToString(), nullptr);
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("zahlen"), QString(), 1}, D, nullptr);
  ExpectCells(D, {
                   {0, "rate", "0,125", "0.125"},
                   {0, "anteil", "2,71828", "2.71828"},
                   {1, "rate", "1234,5678", "1234.5678"},
                   {1, "anteil", "0,004", "0.004"},
                   {2, "rate", "3", "3"},
                   {2, "anteil", "1,5", "1.5"},
                 });
}

// A value of Access's day 0 is a time of day, as Access shows it; the
// first and the last day of its range are days at any time, the last
// second of 31.12.9999 not rounded up to a day after it.
TEST(ServerCells, AccessTimesOfDayAndTheEndsOfItsDays)
{
  FakeServices Fakes;
  ResetLocalizer();
  auto C = OpenSourceConnection(dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_dates.mdb"), QString(),
                                nullptr);
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("Table1"), QString(), 0}, D, nullptr);
  ASSERT_EQ(D.RecordCount(), 19);
  ExpectCells(D, {
                   {8, "G", "12:00:00", "12:00:00 PM"},
                   {16, "G", "12:00:00", "12:00:00 PM"},
                   {17, "G", "01.01.0100 12:00", "1/1/0100 12:00 PM"},
                   {18, "G", "31.12.9999 23:59", "12/31/9999 11:59 PM"},
                   {9, "G", "29.12.1899 06:00", "12/29/1899 6:00 AM"},
                 });
}

} // namespace printing_server_cells_test_cases
