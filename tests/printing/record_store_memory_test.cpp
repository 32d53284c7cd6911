// What the record store counts against its bound is what its values take:
// a long text that many cells share (a workbook's shared string) counts
// once, in the store, in a workbook read and in its sorted copy, and comes
// off when the last cell lets it go; the places of texts a reader turns
// into numbers are given back.
#include "DataSourceSupport.h"
#include "XlsBookWriter.h"
#include "common/FakeServices.h"
#include "common/PeakMemory.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "printing/DataSet.h"
#include "printing/DataSources.h"
#include "printing/SourceConnection.h"

#include <malloc.h>

namespace printing_record_store_memory_test_cases {

namespace {

// The bound on what a record set's values take, set for one test.
class ByteLimit
{
public:
  explicit ByteLimit(qint64 Bytes) : FBefore(TRecordStore::SetByteLimit(Bytes)) {}
  ~ByteLimit() { TRecordStore::SetByteLimit(FBefore); }

private:
  qint64 FBefore;
};

} // namespace

// Cells that hold one long text count it once, short ones and texts of
// their own each time; as the cells take other values the count comes
// back to what the cells themselves take.
TEST(RecordStoreMemory, ATextManyCellsShareCountsOnce)
{
  constexpr int Rows = 20000;
  const QString Shared(8000, u'x');
  const ByteLimit Limit(qint64(8) << 20);
  TRecordStore S;
  for (int r = 0; r < Rows; ++r) {
    std::vector<QVariant> Row{QVariant(qint64(r)), Shared,
                              r % 2 ? QVariant(Shared) : QVariant(QString(100, QChar(u'a' + r % 26)))};
    ASSERT_NO_THROW(S.Append(Row)) << r;
  }
  ASSERT_EQ(S.Rows(), Rows);
  EXPECT_EQ(S.Value(Rows - 1, 1).toString(), Shared);
  EXPECT_EQ(S.Value(Rows - 1, 2).toString(), Shared);
  EXPECT_EQ(S.Value(Rows - 2, 2).toString(), QString(100, QChar(u'a' + (Rows - 2) % 26)));
  // Three cells a row, a place apart for the texts, the 100 characters of
  // every other row, the long text once.
  const qint64 Cells = S.Bytes();
  EXPECT_LT(Cells, qint64(Rows) * (3 * 8 + 10 + 2 * 32) + Rows / 2 * (32 + 200) + 2 * 16000 + 4096);

  // The texts turn into numbers, then back into the long text, then into
  // numbers again: the count follows.
  S.ForEachCell([&](int Field, QVariant& V) {
    if (Field > 0)
      V = QVariant(qint64(Field));
  });
  const qint64 Numbers = S.Bytes();
  EXPECT_LE(Numbers, qint64(Rows) * (3 * 8 + 10));
  S.ForEachCell([&](int Field, QVariant& V) {
    if (Field > 0)
      V = Shared;
  });
  EXPECT_LT(S.Bytes(), Numbers + qint64(Rows) * 2 * 32 + 16000 + 4096);
  EXPECT_EQ(S.Value(7, 2).toString(), Shared);
  S.ForEachCell([&](int Field, QVariant& V) {
    if (Field > 0)
      V = QVariant();
  });
  EXPECT_EQ(S.Bytes(), Numbers);
}

// A workbook whose one long shared string fills a column reads under a
// bound far below its cells' count of the text, and so does its sorted
// copy; a workbook of as many texts of their own is still refused.
TEST(RecordStoreMemory, AWorkbooksSharedStringCountsOnce)
{
  FakeServices Fakes;
  ResetLocalizer();
  QTemporaryDir Dir;
  constexpr int Rows = 20000;
  const QString Long(8000, u'ß');
  xlsbook::Book B;
  B.Shared = {{Long}};
  QByteArray C =
    xlsbook::Label(0, 0, 0, QStringLiteral("Nr")) + xlsbook::Label(0, 1, 0, QStringLiteral("Text"));
  for (int r = 1; r <= Rows; ++r)
    C += xlsbook::Rk(r, 0, 0, xlsbook::RkInt(Rows - r)) + xlsbook::LabelSst(r, 1, 0, 0);
  B.Sheets << xlsbook::Sheet{QStringLiteral("Blatt"), C};
  const QString File = Dir.filePath(QStringLiteral("geteilt.xls"));
  WriteFile(File, B.File());
  // 20,000 cells of 16,000 bytes each would be 320 MB.
  const ByteLimit Limit(qint64(8) << 20);
  auto Source = OpenSourceConnection(dskExcel97, File, QString(), nullptr);
  TDataSet D, Sorted;
  ASSERT_NO_THROW(Source->Run(TQuerySpec{QStringLiteral("Blatt$"), QString(), 0}, D, nullptr));
  ASSERT_EQ(D.RecordCount(), Rows);
  EXPECT_EQ(D.Cell(Rows - 1, 1).toString(), Long);
  ASSERT_NO_THROW(Source->Run(TQuerySpec{QStringLiteral("Blatt$"), QString(), 1}, Sorted, nullptr));
  ASSERT_EQ(Sorted.RecordCount(), Rows);
  EXPECT_EQ(Sorted.Cell(0, 0), QVariant(qint64(0)));
  EXPECT_EQ(Sorted.Cell(0, 1).toString(), Long);

  // Texts of their own: each counts.
  xlsbook::Book Own;
  QByteArray O = xlsbook::Label(0, 0, 0, QStringLiteral("Text"));
  for (int r = 1; r <= 2000; ++r)
    O += xlsbook::Label(r, 0, 0, QString(4000, QChar(u'a' + r % 26)) + QString::number(r));
  Own.Sheets << xlsbook::Sheet{QStringLiteral("Blatt"), O};
  WriteFile(File, Own.File());
  TDataSet E;
  EXPECT_THROW(datasource::ReadXlsTable(File, QStringLiteral("Blatt$"), E), Exception);
}

// A text file of numbers written with more digits than a cell's word holds
// as text: each is read as a text first and then turned into its number;
// the places the texts took are given back, not kept for the table's life.
TEST(RecordStoreMemory, PlacesOfTextsTurnedIntoNumbersAreGivenBack)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr int Rows = 400000;
  QByteArray Text = "Nummer;Menge\n";
  Text.reserve(Rows * 26 + 16);
  for (int r = 0; r < Rows; ++r)
    Text += QByteArray::number(100000000000 + r) + ';' + QByteArray::number(200000000000 + r) + '\n';
  datasource::TTextOptions Options;
  Options.Delimiter = u';';
  // 800,000 cells of 8 bytes and 400,000 rows of 10: 10 MB; their texts'
  // places would keep 26 MB more.
  EXPECT_EXIT(
    {
      TDataSet D;
      ::malloc_trim(0);
      const long Before = peak_memory::StatusKb("VmRSS");
      datasource::ReadText(Text, Options, D);
      ::malloc_trim(0);
      const long Kept = peak_memory::StatusKb("VmRSS") - Before;
      std::fprintf(stderr, "kept %ld kB\n", Kept);
      const bool Read = D.RecordCount() == Rows && D.Fields[0].DataType == TFieldType::Integer &&
                        D.Cell(Rows - 1, 1) == QVariant(qint64(200000000000 + Rows - 1));
      std::_Exit(Read && Kept < 20 * 1024 ? 0 : 1);
    },
    testing::ExitedWithCode(0), "");
}

} // namespace printing_record_store_memory_test_cases
