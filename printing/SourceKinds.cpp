/*
 * Maps each stored data-source number to one entry: the "Extended Properties" text for its
 * connection string, whether the file is its single table, and how to reach the reader of its file
 * format. The four reader classes pass listing and reading straight to the datasource functions
 * for Access, Excel, dBase and text files. The dBase and text readers name their one table from
 * the file path without opening it, and ignore the table argument when reading. A compile-time
 * check ties the table's size and order to TDataSourceKind, so SourceKindInfo can index it by the
 * stored number.
 */
#include "printing/SourceConnection.h"
#include "printing/SourceReader.h"

#include <QFileInfo>

#include <iterator>

// The data-source kinds a document can name, one entry per stored number,
// and the readers of the file formats behind them.

namespace {

class TAccessReader final : public TSourceReader
{
public:
  QStringList Tables(const QString& File, TReadProgress* Progress) const override
  {
    return datasource::MdbTables(File, Progress);
  }
  void ReadTable(const QString& File, const QString& Table, TDataSet& Out,
                 TReadProgress* Progress) const override
  {
    datasource::ReadMdbTable(File, Table, Out, Progress);
  }
};

// A sheet is a table "Name$".
class TExcelReader final : public TSourceReader
{
public:
  QStringList Tables(const QString& File, TReadProgress* Progress) const override
  {
    return datasource::XlsTables(File, Progress);
  }
  void ReadTable(const QString& File, const QString& Table, TDataSet& Out,
                 TReadProgress* Progress) const override
  {
    datasource::ReadXlsTable(File, Table, Out, Progress);
  }
};

// The table is named like the file without its extension.
class TDBaseReader final : public TSourceReader
{
public:
  QStringList Tables(const QString& File, TReadProgress*) const override
  {
    return {QFileInfo(File).completeBaseName()};
  }
  void ReadTable(const QString& File, const QString&, TDataSet& Out, TReadProgress* Progress) const override
  {
    datasource::ReadDbfFile(File, Out, Progress);
  }
};

// The table is named like the file, each '.' a '#'.
class TTextReader final : public TSourceReader
{
public:
  QStringList Tables(const QString& File, TReadProgress*) const override
  {
    return {datasource::TextTableName(File)};
  }
  void ReadTable(const QString& File, const QString&, TDataSet& Out, TReadProgress* Progress) const override
  {
    datasource::ReadTextFile(File, Out, Progress);
  }
};

// Each instantiation keeps one reader, built on first call, so all five Excel entries share one
// TExcelReader and the three dBase entries one TDBaseReader. The table stores a pointer to this
// function, which is a constant expression, so the table can stay constexpr.
template <class Reader>
const TSourceReader& SourceReaderOf()
{
  static const Reader R{};
  return R;
}

// Indexed by the stored number.
constexpr TSourceKindInfo SourceKinds[] = {
  {dskAccess, nullptr, false, SourceReaderOf<TAccessReader>},
  {dskDBase5, "dBASE 5.0", true, SourceReaderOf<TDBaseReader>},
  {dskDBase4, "dBASE IV", true, SourceReaderOf<TDBaseReader>},
  {dskDBase3, "dBASE III", true, SourceReaderOf<TDBaseReader>},
  {dskExcel2000, "Excel 8.0", false, SourceReaderOf<TExcelReader>},
  {dskExcel97, "Excel 97", false, SourceReaderOf<TExcelReader>},
  {dskExcel5, "Excel 5.0", false, SourceReaderOf<TExcelReader>},
  {dskExcel4, "Excel 4.0", false, SourceReaderOf<TExcelReader>},
  {dskExcel3, "Excel 3.0", false, SourceReaderOf<TExcelReader>},
  {dskText, "\"text\"", true, SourceReaderOf<TTextReader>},
  {dskOther, nullptr, false, nullptr},
};

// Checks that entry i carries kind i. Together with the size check below, the build fails if an
// entry is left out, added or moved.
constexpr bool SourceKindsInOrder()
{
  for (int i = 0; i < int(std::size(SourceKinds)); ++i)
    if (SourceKinds[i].Kind != i)
      return false;
  return true;
}

} // namespace

static_assert(std::size(SourceKinds) == DataSourceKindCount && SourceKindsInOrder());

const TSourceKindInfo* SourceKindInfo(int Kind)
{
  // Numbers outside the table give null, for example -1 or dskEnd (11).
  if (Kind < 0 || Kind >= int(std::size(SourceKinds)))
    return nullptr;
  return &SourceKinds[Kind];
}
