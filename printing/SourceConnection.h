#pragma once

#include "printing/ColumnFormats.h"
#include "printing/DataSet.h"
#include "printing/DataSources.h"
#include "printing/RecordFilter.h"
#include "printing/SqlLink.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The kinds of data source a document can name. The numbers are stored in
// documents and never change; each has its entry in the kind table
// (SourceKinds.cpp), in this order.
enum TDataSourceKind : uint8_t {
  dskAccess = 0,
  dskDBase5 = 1,
  dskDBase4 = 2,
  dskDBase3 = 3,
  dskExcel2000 = 4,
  dskExcel97 = 5,
  dskExcel5 = 6,
  dskExcel4 = 7,
  dskExcel3 = 8,
  dskText = 9,
  dskOther = 10,
  // A new kind takes the next number above this line.
  dskEnd
};
constexpr int DataSourceKindCount = dskEnd;

// The kinds and their readers are listed in SourceKinds.cpp (SourceReader.h).

// dBase and text sources hold one table: the file.
bool IsSingleTableKind(int Kind);

// The connection string stored for a file source; "%s" stands for the file
// (Access, Excel) or its folder with a trailing separator (dBase, text).
QString ConnectionTemplate(int Kind);
QString MakeConnectionString(int Kind, const QString& File);
// The one table of a dBase or text file.
QString SingleTableName(int Kind, const QString& File);

// What a query asks of a table: the filter criteria, the sort column
// (1-based field index, negative for descending, 0 unsorted) and the
// column formats the records will be shown with: the filter compares each
// number at the decimals its label prints (none stored: each field's
// default).
struct TQuerySpec
{
  QString Table;
  QString Criteria;
  int SortColumn = 0;
  TColumnFormats Formats = {};
};

// Asks the user for a password; false when cancelled.
using TPasswordAsk = std::function<bool(const QString& Prompt, QString& Password)>;

// An open source. File sources read a table once and keep it while the
// connection lives; filtering then runs in an in-memory database and sorting
// here. Servers run the query.
class TSourceConnection
{
public:
  virtual ~TSourceConnection() = default;
  virtual QStringList Tables() = 0;
  // The fields of a table (names and types) without reading its rows.
  virtual QList<TDataField> TableFields(const QString& Table) = 0;
  // Runs the query into Out (its Tags are left 0). A query that fails
  // leaves Out without records.
  virtual void Run(const TQuerySpec& Query, TDataSet& Out, TReadProgress* Progress) = 0;
  // The stored query texts: the SELECT part, the ORDER BY part (without
  // the keyword) for a sort column of the table.
  virtual QString SelectText(const QString& Table) const = 0;
  virtual QString OrderText(const QString& Column, bool Descending) const = 0;
};

// Tells the user something that does not stop the source: a damaged file
// of which the readable records were kept.
using TSourceWarning = std::function<void(const QString& Text)>;

// Opens a source of the kind. For file kinds only File is used; for the
// other kind the link text and the password Ask gives. Raises Exception with
// the cause when it cannot be opened (EAbort when the user cancelled the
// listing of a file's tables through Progress, which may be null). Warn
// hears of a table that was read in part, and of the columns of a table that
// could not be read (once per table).
std::unique_ptr<TSourceConnection> OpenSourceConnection(int Kind, const QString& File, const QString& Link,
                                                        const TPasswordAsk& Ask,
                                                        const TSourceWarning& Warn = nullptr,
                                                        TReadProgress* Progress = nullptr);

// The characters of text one read of a database may bring in all (two
// bytes each in memory): a small file's view can repeat a computed value of
// just under the value limit over any number of rows. Tests set less.
qint64 MaxSourceTextChars();
void SetMaxSourceTextChars(qint64 Chars);
