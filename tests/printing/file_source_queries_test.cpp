// A sorted or filtered reading of a file source holds the records of the
// plain reading, each whole, field by field (filtered: the chosen ones):
// for every kind of file source, over tables whose records leave their
// first, middle or last fields empty, and texts longer than a cell holds
// (of letters below 256 and above). The tables are written by other
// programs: Python's csv module, python3-xlwt, python3-dbf, and an Access
// file of mdbtools' test data with values left out of its rows
// (tests/data/mdb/make-variants.py).
#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "printing/FilterFelder.h"
#include "printing/SourceConnection.h"

#include <QDate>
#include <QDateTime>

namespace printing_file_source_queries_test_cases {

namespace {

// The records of one table, written by each program: None leaves a value
// out (an empty field, no cell, blanks).
const char* const RecordsScript = R"(
import csv, sys
ROWS = [
    ('Herr', 'Müller-Lüdenscheidt', 'Köln', 1),
    (None, 'Meier', 'Berlin', 2),
    (None, None, 'Hamburg', 3),
    ('Frau', None, 'Café „Zur Post“', 4),
    ('Frau', 'Zorn', None, 5),
    (None, 'Berg', None, None),
    ('Herr', None, None, 7),
    (None, None, None, 8),
    ('Frau', 'Yilmaz', 'Ulm', None),
]
HEADS = ('Anrede', 'Name', 'Ort', 'Nr')
kind, path = sys.argv[1], sys.argv[2]
if kind == 'csv':
    with open(path, 'w', newline='', encoding='utf-8') as f:
        w = csv.writer(f)
        w.writerow(HEADS)
        for row in ROWS:
            w.writerow(['' if v is None else v for v in row])
elif kind == 'xls':
    import xlwt
    wb = xlwt.Workbook(encoding='utf-8')
    ws = wb.add_sheet('Adressen')
    for c, h in enumerate(HEADS):
        ws.write(0, c, h)
    for r, row in enumerate(ROWS, 1):
        for c, v in enumerate(row):
            if v is not None:
                ws.write(r, c, v)
    wb.save(path)
else:
    import dbf
    t = dbf.Table(path, 'anrede C(10); name C(20); ort C(20); nr N(5,0)', dbf_type='db3', codepage='cp1252')
    t.open(dbf.READ_WRITE)
    for row in ROWS:
        t.append(tuple('' if v is None and i < 3 else v for i, v in enumerate(row)))
    t.close()
)";

// A record as text, every field with its kind: two records are alike when
// each of their fields holds the same kind of value, and the same value.
QString RecordText(const TDataSet& D, int Row)
{
  QStringList Fields;
  for (int f = 0; f < D.FieldCount(); ++f) {
    const QVariant V = D.Cell(Row, f);
    Fields << (V.isValid() ? QString::fromLatin1(V.typeName()) + u':' + V.toString()
                           : QStringLiteral("null"));
  }
  return Fields.join(QStringLiteral(" | "));
}

// The records of a reading, in the reading's order or sorted.
QStringList Records(const TDataSet& D, bool Sorted = true)
{
  QStringList L;
  for (int r = 0; r < D.RecordCount(); ++r)
    L << RecordText(D, r);
  if (Sorted)
    L.sort();
  return L;
}

class FileSourceQueries : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(Dir.isValid());
    ResetLocalizer();
    RegisterFilterModel();
  }
  void TearDown() override { SetRecordFilterFactory(nullptr); }

  FakeServices Fakes;
  QTemporaryDir Dir;
};

} // namespace

TEST_F(FileSourceQueries, SortedAndFilteredReadingsHoldTheRecordsWhole)
{
  const struct
  {
    const char* Name;
    int Kind;
    QString File;
    const char* Table; // empty: the source's first
    const char* Script;
    int MinCellsLeftOut; // records whose first field is empty, at least
  } Sources[] = {
    {"text file", dskText, Dir.filePath(QStringLiteral("adressen.csv")), "", "csv", 4},
    {"Excel", dskExcel97, Dir.filePath(QStringLiteral("adressen.xls")), "Adressen$", "xls", 4},
    {"dBase", dskDBase3, Dir.filePath(QStringLiteral("adressen.dbf")), "", "dbf", 4},
    {"Access", dskAccess, QStringLiteral(QUIRA_TEST_DATA "/mdb/V1997_nulls.mdb"), "Table1", nullptr, 3},
  };
  for (const auto& S : Sources) {
    SCOPED_TRACE(S.Name);
    if (S.Script) {
      QString Out;
      ASSERT_TRUE(RunPython(QString::fromUtf8(RecordsScript), {QLatin1String(S.Script), S.File}, &Out))
        << Out.toStdString();
    }
    auto C = OpenSourceConnection(S.Kind, S.File, QString(), nullptr);
    const QString Table = *S.Table ? QString::fromLatin1(S.Table) : C->Tables().value(0);
    TDataSet Plain;
    C->Run(TQuerySpec{Table, QString(), 0}, Plain, nullptr);
    ASSERT_GE(Plain.FieldCount(), 4);
    ASSERT_GE(Plain.RecordCount(), 8);
    // The fixture holds what the test is about: records that leave their
    // first field empty, and others their middle or last ones.
    int FirstEmpty = 0, LaterEmpty = 0;
    for (int r = 0; r < Plain.RecordCount(); ++r) {
      FirstEmpty += Plain.Cell(r, 0).isValid() ? 0 : 1;
      for (int f = 1; f < Plain.FieldCount(); ++f)
        if (!Plain.Cell(r, f).isValid()) {
          ++LaterEmpty;
          break;
        }
    }
    ASSERT_GE(FirstEmpty, S.MinCellsLeftOut);
    ASSERT_GE(LaterEmpty, 3);
    const QStringList All = Records(Plain);

    // Sorted by each field, up and down.
    for (int Sort = 1; Sort <= Plain.FieldCount(); ++Sort)
      for (const int Way : {1, -1}) {
        SCOPED_TRACE(Sort * Way);
        TDataSet D;
        C->Run(TQuerySpec{Table, QString(), Sort * Way}, D, nullptr);
        EXPECT_EQ(Records(D), All);
      }

    // Filtered: the records whose first field is empty, in the file's order
    // and sorted by the last field.
    QStringList Chosen;
    for (int r = 0; r < Plain.RecordCount(); ++r)
      if (!Plain.Cell(r, 0).isValid())
        Chosen << RecordText(Plain, r);
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, Plain.Fields);
    Rows.SetCell(0, 0, Plain.Fields[0].Name);
    Rows.SetCell(0, 1, GetLangText(QStringLiteral("IDS_IstLeer")));
    const QString Criteria = MakeCriteriaText(true, Rows.GetCriteria());
    TDataSet D;
    C->Run(TQuerySpec{Table, Criteria, 0}, D, nullptr);
    EXPECT_EQ(Records(D, false), Chosen);
    C->Run(TQuerySpec{Table, Criteria, -Plain.FieldCount()}, D, nullptr);
    Chosen.sort();
    EXPECT_EQ(Records(D), Chosen);
  }
}

} // namespace printing_file_source_queries_test_cases
