// The cells of database sources that printed wrong, each read as the grid
// shows it and as a label merges it, under German and English: SQLite
// numbers without a declared scale, Access days of the day 0 and at the
// ends of its range; the server's texts of dates and times (its cells
// through the test server: sql_sources_test.cpp).
#include "CellCases.h"
#include "DataSourceSupport.h"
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
  cellcases::ExpectCells(D, {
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
  cellcases::ExpectCells(D, {
                              {8, "G", "12:00:00", "12:00:00 PM"},
                              {16, "G", "12:00:00", "12:00:00 PM"},
                              {17, "G", "01.01.0100 12:00", "1/1/0100 12:00 PM"},
                              {18, "G", "31.12.9999 23:59", "12/31/9999 11:59 PM"},
                              {9, "G", "29.12.1899 06:00", "12/29/1899 6:00 AM"},
                            });
}

} // namespace printing_server_cells_test_cases
