// Dates of every file source print with their century in the user's short
// date: 1900 and 2000 apart, 1925 not as 25. The sources are written by
// other programs (Python's dbf, xlwt and sqlite3 modules) or by hand (the
// text file); each date is taken as the grid shows it and as a label merges
// it, under German and English.
#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "printing/DBValueFormatter.h"
#include "printing/DataSet.h"
#include "printing/SourceConnection.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace printing_source_dates_test_cases {

namespace {

// The dates of every source, in its order.
const char* const DatesScript = R"(
import datetime
DATES = [datetime.date(1900, 3, 1), datetime.date(1925, 3, 15), datetime.date(2000, 2, 29),
         datetime.date(2045, 12, 31)]
)";

struct SourceCase
{
  const char* Name;
  int Kind;
  const char* File;
  // Writes the table "termine" (name, datum) to sys.argv[1]; empty for the
  // text file, written here.
  const char* Script;
};

const SourceCase DateSources[] = {
  {"text", dskText, "termine.csv", ""},
  {"dbase", dskDBase3, "termine.dbf", R"(
import dbf, sys
t = dbf.Table(sys.argv[1], 'name C(10); datum D', dbf_type='db3')
t.open(dbf.READ_WRITE)
for i, d in enumerate(DATES):
    t.append(('T%d' % i, d))
t.close()
)"},
  {"sqlite", dskOther, "termine.sqlite", R"(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute('CREATE TABLE termine (name VARCHAR(10), datum DATE)')
for i, d in enumerate(DATES):
    db.execute('INSERT INTO termine VALUES (?, ?)', ('T%d' % i, d.isoformat()))
db.commit()
)"},
  {"excel", dskExcel97, "termine.xls", R"(
import xlwt, sys
w = xlwt.Workbook()
s = w.add_sheet('termine')
s.write(0, 0, 'name')
s.write(0, 1, 'datum')
style = xlwt.easyxf(num_format_str='DD.MM.YYYY')
for i, d in enumerate(DATES):
    s.write(i + 1, 0, 'T%d' % i)
    s.write(i + 1, 1, d, style)
w.save(sys.argv[1])
)"},
};

struct LocaleCase
{
  QLocale Locale;
  QStringList Dates;
};

const LocaleCase DateLocales[] = {
  {QLocale(QLocale::German, QLocale::Germany), {"01.03.1900", "15.03.1925", "29.02.2000", "31.12.2045"}},
  {QLocale(QLocale::English, QLocale::UnitedStates), {"3/1/1900", "3/15/1925", "2/29/2000", "12/31/2045"}},
};

class SourceDates : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
  }
  void TearDown() override { QLocale::setDefault(Saved); }

  FakeServices Fakes;
  QTemporaryDir Dir;
  QLocale Saved;
};

} // namespace

TEST_F(SourceDates, EverySourcePrintsItsDatesWithTheCentury)
{
  for (const SourceCase& S : DateSources) {
    SCOPED_TRACE(S.Name);
    const QString File = Dir.filePath(QLatin1String(S.File));
    if (*S.Script) {
      QString Out;
      ASSERT_TRUE(RunPython(QLatin1String(DatesScript) + QLatin1String(S.Script), {File}, &Out))
        << Out.toStdString();
    } else
      WriteFile(File, "name,datum\r\nT0,1900-03-01\r\nT1,1925-03-15\r\nT2,2000-02-29\r\nT3,2045-12-31\r\n");
    TSqlLink Link;
    Link.Driver = QStringLiteral("QSQLITE");
    Link.Database = File;
    auto C = S.Kind == dskOther ? OpenSourceConnection(dskOther, QString(), Link.ToString(), nullptr)
                                : OpenSourceConnection(S.Kind, File, QString(), nullptr);
    ASSERT_NE(C, nullptr);
    TDataSet D;
    C->Run(TQuerySpec{C->Tables().value(0), QString(), 1}, D, nullptr);
    ASSERT_EQ(D.FieldCount(), 2);
    ASSERT_EQ(D.RecordCount(), 4);
    const int Datum = D.FindField(QStringLiteral("datum"));
    ASSERT_GE(Datum, 0);
    EXPECT_TRUE(IsDateField(D.Fields[Datum].DataType)) << int(D.Fields[Datum].DataType);
    for (const LocaleCase& L : DateLocales) {
      SCOPED_TRACE(L.Locale.name().toStdString());
      QLocale::setDefault(L.Locale);
      QStringList Grid, Merged;
      for (D.First(); !D.Eof(); D.Next()) {
        Grid << D.DisplayText(D.RecNo() - 1, Datum);
        TDBRecordValues V;
        D.CurrentValues(V);
        QString T;
        EXPECT_TRUE(V.FieldText(QStringLiteral("Datum"), T));
        Merged << T;
      }
      EXPECT_EQ(Grid, L.Dates);
      EXPECT_EQ(Merged, L.Dates);
    }
  }
}

// The short date of each language the program speaks keeps four digits of
// the year, in the order and with the separators of that language.
TEST_F(SourceDates, TheShortDateKeepsTheCenturyInEveryLanguage)
{
  const std::pair<const char*, const char*> Cases[] = {
    {"de_DE", "15.03.1925"},   {"en_US", "3/15/1925"},     {"en_GB", "15/03/1925"},
    {"fr_FR", "15/03/1925"},   {"es_ES", "15/3/1925"},     {"pt_PT", "15/03/1925"},
    {"pl_PL", "15.03.1925"},   {"hu_HU", "1925. 03. 15."}, {"nl_NL", "15-03-1925"},
    {"fi_FI", "15.3.1925"},    {"hr_HR", "15. 03. 1925."}, {"sr_Latn_RS", "15.3.1925."},
    {"sl_SI", "15. 03. 1925"}, {"ro_RO", "15.03.1925"},    {"el_GR", "15/3/1925"},
    {"ru_RU", "15.03.1925"},
  };
  for (const auto& [Name, Expected] : Cases) {
    SCOPED_TRACE(Name);
    QLocale::setDefault(QLocale(QLatin1String(Name)));
    EXPECT_EQ(TDBValueFormatter::FieldText(QDate(1925, 3, 15)).toStdString(), Expected);
  }
  // A date with its time keeps the century as well.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(TDBValueFormatter::FieldText(QDateTime(QDate(2000, 2, 29), QTime(14, 30))),
            QStringLiteral("29.02.2000 14:30"));
}

} // namespace printing_source_dates_test_cases
