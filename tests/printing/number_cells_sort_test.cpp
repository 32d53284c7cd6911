// A number column of a file source holds cells of several kinds: whole
// numbers, doubles, exact decimals of more digits than a double holds, NaN
// and the infinities, and a text. Sorting orders them by value (NaN after
// every number, texts last), and the filter's in-memory copy keeps what each
// cell holds.
#include "DataSourceSupport.h"
#include "common/FakeServices.h"

#include "core/Localizer.h"
#include "printing/ExactNumber.h"
#include "printing/FilterFelder.h"
#include "printing/SourceConnection.h"
#include "printing/SourceReader.h"

#include <QLocale>

#include <algorithm>
#include <numeric>
#include <limits>

namespace printing_number_cells_sort_test_cases {

namespace {

constexpr int CellsSourceKind = 201;

QVariant ExactCell(const char* CText)
{
  return QVariant::fromValue(*TExactNumber::FromCText(QString::fromLatin1(CText)));
}

// The table (id, wert) of the rows as they come.
template <size_t N>
void Fill(TDataSet& Out, const std::pair<qint64, QVariant> (&Rows)[N])
{
  Out.Clear();
  Out.Fields = {{QStringLiteral("id"), TFieldType::Integer, 0},
                {QStringLiteral("wert"), TFieldType::Float, 0}};
  for (const auto& [Id, Value] : Rows) {
    std::vector<QVariant> Row{QVariant::fromValue(Id), Value};
    Out.AppendRow(Row);
  }
}

// The table "zahlen" (id, wert): id says where the row stands in ascending
// order of wert; the rows come in another order.
class TCellsReader final : public TSourceReader
{
public:
  QStringList Tables(const QString&, TReadProgress*) const override
  {
    return {QStringLiteral("zahlen"), QStringLiteral("gross")};
  }
  void ReadTable(const QString&, const QString& Table, TDataSet& Out, TReadProgress*) const override
  {
    if (Table == QStringLiteral("gross")) {
      ReadLarge(Out);
      return;
    }
    const double Inf = std::numeric_limits<double>::infinity();
    const std::pair<qint64, QVariant> Rows[] = {
      {7, ExactCell("12345678901234567891")},
      {6, ExactCell("12345678901234567890")},
      {11, QStringLiteral("A-17")},
      {3, 2.5},
      {10, std::numeric_limits<double>::quiet_NaN()},
      {1, QVariant()},
      {5, QVariant::fromValue(Q_INT64_C(9223372036854775807))},
      {2, ExactCell("-99999999999999999999.5")},
      {9, Inf},
      {4, QVariant::fromValue(Q_INT64_C(5))},
      {8, ExactCell("123456789012345678901234567890.25")},
    };
    Fill(Out, Rows);
  }

private:
  static void ReadLarge(TDataSet& Out);
};

// The table "gross" (id, wert): whole numbers of 64 bits with and without a
// sign, doubles beyond 2^53 and exact numbers close to them.
void TCellsReader::ReadLarge(TDataSet& Out)
{
  const std::pair<qint64, QVariant> Rows[] = {
    {16, QVariant::fromValue(Q_UINT64_C(18446744073709551615))},
    {3, QVariant::fromValue(Q_INT64_C(-1))},
    {5, QVariant::fromValue(Q_INT64_C(9007199254740993))}, // 2^53 + 1: its nearest double is 2^53
    {11, ExactCell("1152921504606846977.5")},
    {9, 1152921504606846976.0}, // 2^60
    {2, -9007199254740992.0},   // -2^53
    {13, 9223372036854775808.0}, // 2^63
    {10, QVariant::fromValue(Q_INT64_C(1152921504606846977))},
    {6, 9007199254740994.0}, // 2^53 + 2
    {14, QVariant::fromValue(Q_UINT64_C(9223372036854775809))},
    {4, 9007199254740992.0}, // 2^53
    {12, QVariant::fromValue(Q_INT64_C(9223372036854775807))},
    {1, QVariant::fromValue(Q_INT64_C(-9007199254740993))},
    {7, QVariant::fromValue(Q_UINT64_C(9007199254740995))}, // 2^53 + 3
    {15, ExactCell("12345678901234567890")},
    {8, QVariant::fromValue(Q_INT64_C(9007199254740997))},
  };
  Fill(Out, Rows);
}

const TSourceReader& CellsReader()
{
  static const TCellsReader R{};
  return R;
}

class NumberCellsSort : public ::testing::Test
{
protected:
  NumberCellsSort()
  {
    ResetLocalizer();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    RegisterSourceKind({CellsSourceKind, "cells", true, CellsReader});
    RegisterFilterModel();
    // The file must be there; the reader does not look into it.
    File = Dir.filePath(QStringLiteral("zahlen.cells"));
    WriteFile(File, "-");
  }
  ~NumberCellsSort() override
  {
    SetRecordFilterFactory(nullptr);
    UnregisterSourceKind(CellsSourceKind);
    QLocale::setDefault(Saved);
  }

  // The ids of the records a filter on wert keeps.
  std::vector<int> Filtered(TSourceConnection& C, const QString& Table, const char* Comparison,
                            const char* Value)
  {
    TFilterRows Rows;
    FillFilterFelder(Rows.Felder, C.TableFields(Table));
    Rows.SetCell(0, 0, QStringLiteral("wert"));
    Rows.SetCell(0, 1, QString::fromUtf8(Comparison));
    Rows.SetCell(0, 2, QString::fromUtf8(Value));
    TDataSet D;
    C.Run(TQuerySpec{Table, MakeCriteriaText(true, Rows.GetCriteria()), 1}, D, nullptr);
    return Ids(D);
  }

  std::vector<int> Ids(const TDataSet& D)
  {
    std::vector<int> L;
    for (int i = 0; i < D.RecordCount(); ++i)
      L.push_back(int(D.Cell(i, 0).toLongLong()));
    return L;
  }

  QLocale Saved;
  FakeServices Fakes;
  QTemporaryDir Dir;
  QString File;
};

} // namespace

TEST_F(NumberCellsSort, CellsOfEveryKindSortByValue)
{
  auto C = OpenSourceConnection(CellsSourceKind, File, QString(), nullptr);
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("zahlen"), QString(), 2}, D, nullptr);
  EXPECT_EQ(Ids(D), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  C->Run(TQuerySpec{QStringLiteral("zahlen"), QString(), -2}, D, nullptr);
  EXPECT_EQ(Ids(D), std::vector<int>({11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  // The grid shows every digit, the text as it is.
  QStringList Shown;
  for (int i = 0; i < D.RecordCount(); ++i)
    Shown << D.DisplayText(i, 1);
  EXPECT_EQ(Shown, QStringList({"A-17", "NaN", "Infinity", "123456789012345678901234567890,25",
                                "12345678901234567891", "12345678901234567890", "9223372036854775807", "5",
                                "2,5", "-99999999999999999999,5", ""}));
}

TEST_F(NumberCellsSort, TheFilterSeesWhatEachCellHolds)
{
  auto C = OpenSourceConnection(CellsSourceKind, File, QString(), nullptr);
  struct Case
  {
    const char* Comparison;
    const char* Value;
    std::vector<int> Ids;
  };
  // NaN and the text are no numbers: not empty, and chosen by no number
  // comparison (the labels print them as "NaN" and "A-17").
  const Case Cases[] = {
    {"ist leer", "", {1}},
    {"ist nicht leer", "", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"gleich", "5", {4}},
    {"kleiner", "3", {2, 3}},
    {"größer", "900000000000000", {5, 6, 7, 8, 9}},
    {"nicht gleich", "5", {2, 3, 5, 6, 7, 8, 9}},
    // Every digit counts, beyond a double's and a currency's.
    {"gleich", "12345678901234567890", {6}},
    {"größer", "12345678901234567890", {7, 8, 9}},
    {"größer gleich", "9223372036854775807", {5, 6, 7, 8, 9}},
    {"größer", "9223372036854775806", {5, 6, 7, 8, 9}},
    {"kleiner", "-99999999999999999999,4", {2}},
    {"ungefähr", "12345678901234567890", {6, 7}},
  };
  for (const Case& K : Cases) {
    SCOPED_TRACE(std::string(K.Comparison) + " " + K.Value);
    EXPECT_EQ(Filtered(*C, QStringLiteral("zahlen"), K.Comparison, K.Value), K.Ids);
  }
}

// Doubles beyond 2^53 are the numbers they hold, whole numbers of 64 bits
// keep their sign: the sort puts 2^53 before 2^53 + 1 (whose nearest double
// is 2^53), 2^60 before 2^60 + 1 and 2^64 - 1 last,
// and the filter keeps exactly the equal one.
TEST_F(NumberCellsSort, LargeNumbersOfEveryKindSortAndFilterExactly)
{
  auto C = OpenSourceConnection(CellsSourceKind, File, QString(), nullptr);
  TDataSet D;
  C->Run(TQuerySpec{QStringLiteral("gross"), QString(), 2}, D, nullptr);
  std::vector<int> Up(16);
  std::iota(Up.begin(), Up.end(), 1);
  EXPECT_EQ(Ids(D), Up);
  C->Run(TQuerySpec{QStringLiteral("gross"), QString(), -2}, D, nullptr);
  EXPECT_EQ(Ids(D), std::vector<int>(Up.rbegin(), Up.rend()));
  EXPECT_EQ(Filtered(*C, QStringLiteral("gross"), "gleich", "1152921504606846977"), std::vector<int>({10}));
  EXPECT_EQ(Filtered(*C, QStringLiteral("gross"), "gleich", "18446744073709551615"), std::vector<int>({16}));
  EXPECT_EQ(Filtered(*C, QStringLiteral("gross"), "gleich", "9007199254740993"), std::vector<int>({5}));
  EXPECT_EQ(Filtered(*C, QStringLiteral("gross"), "kleiner", "0"), std::vector<int>({1, 2, 3}));
}

} // namespace printing_number_cells_sort_test_cases
