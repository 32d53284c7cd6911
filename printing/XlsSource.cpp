#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "platform/RegularFile.h"
#include "platform/SharedLibrary.h"
#include "printing/DataSources.h"
#include "printing/IsolatedRead.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <freexl.h>

namespace datasource {

namespace {

// The Excel reader, loaded with the first workbook.
struct TXlsFunctions
{
  decltype(&freexl_open) open;
  decltype(&freexl_close) close;
  decltype(&freexl_get_info) get_info;
  decltype(&freexl_get_worksheet_name) get_worksheet_name;
  decltype(&freexl_select_active_worksheet) select_active_worksheet;
  decltype(&freexl_worksheet_dimensions) worksheet_dimensions;
  decltype(&freexl_get_cell_value) get_cell_value;
};

const TXlsFunctions& XlsLib(const QString& File = QString())
{
  static platform::SharedLibrary Library{"libfreexl.so.1"};
  return ReaderLibrary<TXlsFunctions>(File, [] {
    TXlsFunctions F;
    Library.Resolve(F.open, "freexl_open");
    Library.Resolve(F.close, "freexl_close");
    Library.Resolve(F.get_info, "freexl_get_info");
    Library.Resolve(F.get_worksheet_name, "freexl_get_worksheet_name");
    Library.Resolve(F.select_active_worksheet, "freexl_select_active_worksheet");
    Library.Resolve(F.worksheet_dimensions, "freexl_worksheet_dimensions");
    Library.Resolve(F.get_cell_value, "freexl_get_cell_value");
    return F;
  });
}

class TXls
{
public:
  explicit TXls(const QString& File)
  {
    if (platform::CheckFile(File) == platform::FileState::NotAFile)
      throw Exception(NotAFileMessage(File));
    QFile f(File);
    if (f.size() > MaxFileBytes)
      throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
    const int rc = XlsLib().open(QFile::encodeName(File).constData(), &FHandle);
    if (rc != FREEXL_OK)
      throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) +
                      QStringLiteral("\r\n\r\n") + GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
  }
  ~TXls()
  {
    if (FHandle)
      XlsLib().close(FHandle);
  }
  TXls(const TXls&) = delete;
  TXls& operator=(const TXls&) = delete;

  QStringList Sheets() const
  {
    QStringList names;
    unsigned int count = 0;
    if (XlsLib().get_info(FHandle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
      return names;
    for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
      const char* name = nullptr;
      if (XlsLib().get_worksheet_name(FHandle, (unsigned short)i, &name) == FREEXL_OK && name)
        names.append(QString::fromUtf8(name));
      else
        names.append(QString());
    }
    return names;
  }

  const void* FHandle = nullptr;
};

QVariant CellValue(const FreeXL_CellValue& c, TFieldType& Seen)
{
  switch (c.type) {
  case FREEXL_CELL_INT: Seen = TFieldType::Integer; return qint64(c.value.int_value);
  case FREEXL_CELL_DOUBLE: Seen = TFieldType::Float; return c.value.double_value;
  case FREEXL_CELL_TEXT:
  case FREEXL_CELL_SST_TEXT: {
    Seen = TFieldType::String;
    const QString s = QString::fromUtf8(c.value.text_value);
    return s.isEmpty() ? QVariant() : QVariant(s);
  }
  case FREEXL_CELL_DATE:
    Seen = TFieldType::Date;
    return QDate::fromString(QString::fromLatin1(c.value.text_value), Qt::ISODate);
  case FREEXL_CELL_DATETIME:
    Seen = TFieldType::DateTime;
    return QDateTime::fromString(QString::fromLatin1(c.value.text_value),
                                 QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  case FREEXL_CELL_TIME:
    Seen = TFieldType::Time;
    return QTime::fromString(QString::fromLatin1(c.value.text_value), QStringLiteral("HH:mm:ss"));
  default: Seen = TFieldType::Other; return QVariant();
  }
}

// The column type that holds every kind of value seen in it.
TFieldType Join(TFieldType A, TFieldType B)
{
  if (B == TFieldType::Other || A == B)
    return A;
  if (A == TFieldType::Other)
    return B;
  if (IsNumberField(A) && IsNumberField(B))
    return TFieldType::Float;
  if ((A == TFieldType::Date && B == TFieldType::DateTime) ||
      (A == TFieldType::DateTime && B == TFieldType::Date))
    return TFieldType::DateTime;
  return TFieldType::String;
}

QVariant Convert(const QVariant& V, TFieldType T)
{
  if (!V.isValid())
    return V;
  switch (T) {
  case TFieldType::String: {
    if (V.typeId() == QMetaType::Double)
      return TDBValueFormatter::FieldText(V);
    if (V.typeId() == QMetaType::QDate)
      return V.toDate().toString(Qt::ISODate);
    if (V.typeId() == QMetaType::QDateTime)
      return V.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return V.toString();
  }
  case TFieldType::Float: return V.toDouble();
  case TFieldType::DateTime:
    return V.typeId() == QMetaType::QDate ? QVariant(QDateTime(V.toDate(), QTime(0, 0))) : V;
  default: return V;
  }
}

// The readers as they run in the child process (see IsolatedRead.h): the
// spreadsheet library crashes on some damaged workbooks.
QStringList XlsTablesHere(const QString& File)
{
  TXls x(File);
  QStringList tables;
  for (const QString& s : x.Sheets())
    if (!s.isEmpty())
      tables.append(s + u'$');
  return tables;
}

void ReadXlsHere(const QString& File, const QString& Table, TDataSet& Out, TReadProgress* Progress)
{
  Out.Clear();
  TXls x(File);
  const QStringList sheets = x.Sheets();
  const QString sheet = Table.endsWith(u'$') ? Table.chopped(1) : Table;
  const int index = int(sheets.indexOf(sheet));
  if (index < 0)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {Table}));
  if (XlsLib().select_active_worksheet(x.FHandle, (unsigned short)index) != FREEXL_OK)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (XlsLib().worksheet_dimensions(x.FHandle, &rows, &cols) != FREEXL_OK)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
  if (rows == 0 || cols == 0) {
    Out.First();
    return;
  }
  if (cols > MaxColumns)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPALTEN"), {MaxColumns}));
  if (qint64(rows) * cols > MaxCells)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));

  // The first row names the fields.
  QStringList names;
  for (unsigned short c = 0; c < cols; ++c) {
    FreeXL_CellValue v;
    QString name;
    if (XlsLib().get_cell_value(x.FHandle, 0, c, &v) == FREEXL_OK) {
      TFieldType t;
      name = TDBValueFormatter::FieldText(CellValue(v, t)).trimmed();
    }
    if (name.isEmpty())
      name = QStringLiteral("F%1").arg(c + 1);
    QString unique = name;
    for (int k = 1; names.contains(unique, Qt::CaseInsensitive); ++k)
      unique = name + QString::number(k);
    names.append(unique);
  }

  std::vector<std::vector<QVariant>> data(rows - 1, std::vector<QVariant>(cols));
  std::vector<TFieldType> types(cols, TFieldType::Other);
  for (unsigned int r = 1; r < rows; ++r) {
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue v;
      if (XlsLib().get_cell_value(x.FHandle, r, c, &v) != FREEXL_OK)
        continue;
      TFieldType t;
      data[r - 1][c] = CellValue(v, t);
      if (data[r - 1][c].isValid())
        types[c] = Join(types[c], t);
    }
    if (Progress && (r & 0x3FFF) == 0 && !Progress->Step(r, rows))
      throw EAbort();
  }
  for (unsigned short c = 0; c < cols; ++c) {
    TDataField f;
    f.Name = names[c];
    f.DataType = types[c] == TFieldType::Other ? TFieldType::String : types[c];
    Out.Fields.append(f);
  }
  // Trailing rows without any value are no records.
  size_t last = data.size();
  while (last > 0 && std::all_of(data[last - 1].begin(), data[last - 1].end(),
                                 [](const QVariant& v) { return !v.isValid(); }))
    --last;
  Out.ReserveBlockIndex(int(last));
  for (size_t r = 0; r < last; ++r) {
    for (unsigned short c = 0; c < cols; ++c)
      data[r][c] = Convert(data[r][c], Out.Fields[c].DataType);
    Out.AppendRow(data[r]);
  }
  Out.First();
}

} // namespace

QStringList XlsTables(const QString& File, TReadProgress* Progress)
{
  XlsLib(File); // here, not in the child
  return ListIsolated(
    File, [&] { return XlsTablesHere(File); }, Progress);
}

void ReadXlsTable(const QString& File, const QString& Table, TDataSet& Out, TReadProgress* Progress)
{
  XlsLib(File); // here, not in the child
  ReadIsolated(
    File, [&](TDataSet& D, TReadProgress* P) { ReadXlsHere(File, Table, D, P); }, Out, Progress);
}

} // namespace datasource
