#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "platform/SharedLibrary.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"
#include "printing/IsolatedRead.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <clocale>
#include <locale.h>

#include <mdbtools.h>

#include <memory>

namespace datasource {

namespace {

// The Access reader, loaded with the first database.
struct TMdbFunctions
{
  decltype(&mdb_open) open;
  decltype(&mdb_close) close;
  decltype(&mdb_set_date_fmt) set_date_fmt;
  decltype(&mdb_set_boolean_fmt_numbers) set_boolean_fmt_numbers;
  decltype(&mdb_read_catalog) read_catalog;
  decltype(&mdb_is_system_table) is_system_table;
  decltype(&mdb_read_table_by_name) read_table_by_name;
  decltype(&mdb_free_tabledef) free_tabledef;
  decltype(&mdb_read_columns) read_columns;
  decltype(&mdb_bind_column) bind_column;
  decltype(&mdb_rewind_table) rewind_table;
  decltype(&mdb_fetch_row) fetch_row;
};

const TMdbFunctions& MdbLib(const QString& File = QString())
{
  static platform::SharedLibrary Library{"libmdb.so.3"};
  return ReaderLibrary<TMdbFunctions>(File, [] {
    TMdbFunctions F;
    Library.Resolve(F.open, "mdb_open");
    Library.Resolve(F.close, "mdb_close");
    Library.Resolve(F.set_date_fmt, "mdb_set_date_fmt");
    Library.Resolve(F.set_boolean_fmt_numbers, "mdb_set_boolean_fmt_numbers");
    Library.Resolve(F.read_catalog, "mdb_read_catalog");
    Library.Resolve(F.is_system_table, "mdb_is_system_table");
    Library.Resolve(F.read_table_by_name, "mdb_read_table_by_name");
    Library.Resolve(F.free_tabledef, "mdb_free_tabledef");
    Library.Resolve(F.read_columns, "mdb_read_columns");
    Library.Resolve(F.bind_column, "mdb_bind_column");
    Library.Resolve(F.rewind_table, "mdb_rewind_table");
    Library.Resolve(F.fetch_row, "mdb_fetch_row");
    return F;
  });
}

// The database library writes numbers with the C library's decimal sign,
// which the program takes from the system (a comma in German, where
// "444,555" read back the C way is 444555): the C way while it reads here.
class TCNumbersHere
{
public:
  TCNumbersHere()
  {
    const locale_t Current = duplocale(uselocale(locale_t(nullptr)));
    FC = Current ? newlocale(LC_NUMERIC_MASK, "C", Current) : locale_t(nullptr);
    if (!FC && Current)
      freelocale(Current);
    if (FC)
      FPrevious = uselocale(FC);
  }
  ~TCNumbersHere()
  {
    if (FC) {
      uselocale(FPrevious);
      freelocale(FC);
    }
  }
  TCNumbersHere(const TCNumbersHere&) = delete;
  TCNumbersHere& operator=(const TCNumbersHere&) = delete;

private:
  locale_t FC = nullptr;
  locale_t FPrevious = nullptr;
};

class TMdb
{
public:
  explicit TMdb(const QString& File)
  {
    if (OpenFileForReading(File)->size() > MaxFileBytes)
      throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
    FHandle = MdbLib().open(QFile::encodeName(File).constData(), MDB_NOFLAGS);
    if (!FHandle)
      throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) +
                      QStringLiteral("\r\n\r\n") + GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
    // Values in a form we parse back without regard to the user's locale.
    MdbLib().set_date_fmt(FHandle, "%Y-%m-%d %H:%M:%S");
    MdbLib().set_boolean_fmt_numbers(FHandle);
    if (!MdbLib().read_catalog(FHandle, MDB_TABLE)) {
      MdbLib().close(FHandle);
      FHandle = nullptr;
      throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) +
                      QStringLiteral("\r\n\r\n") + GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
    }
  }
  ~TMdb()
  {
    if (FHandle)
      MdbLib().close(FHandle);
  }
  TMdb(const TMdb&) = delete;
  TMdb& operator=(const TMdb&) = delete;

  QStringList Tables() const
  {
    QStringList names;
    for (unsigned i = 0; i < FHandle->num_catalog; ++i) {
      auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(FHandle->catalog, i));
      if (e->object_type == MDB_TABLE && !MdbLib().is_system_table(e))
        names.append(QString::fromUtf8(e->object_name));
    }
    return names;
  }

  MdbHandle* FHandle = nullptr;
};

TFieldType ColumnType(int T)
{
  switch (T) {
  case MDB_BOOL: return TFieldType::Boolean;
  case MDB_BYTE:
  case MDB_INT:
  case MDB_LONGINT: return TFieldType::Integer;
  case MDB_MONEY: return TFieldType::Currency;
  case MDB_NUMERIC: return TFieldType::Bcd;
  case MDB_FLOAT:
  case MDB_DOUBLE: return TFieldType::Float;
  case MDB_DATETIME: return TFieldType::DateTime;
  case MDB_TEXT: return TFieldType::String;
  case MDB_MEMO: return TFieldType::Memo;
  default: return TFieldType::Other;
  }
}

QVariant Value(const char* Text, int Len, TFieldType T)
{
  if (Len <= 0)
    return QVariant();
  const QString s = QString::fromUtf8(Text, Len);
  bool ok = false;
  switch (T) {
  case TFieldType::Boolean: return s.trimmed() != QStringLiteral("0");
  case TFieldType::Integer: {
    const qint64 n = s.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
  }
  case TFieldType::Currency:
  case TFieldType::Bcd:
    // Money and decimals (up to 28 digits) keep every digit the file holds.
    return NumberFromCText(s);
  case TFieldType::Float: {
    const double d = QLocale::c().toDouble(s.trimmed(), &ok);
    return ok ? QVariant(d) : QVariant();
  }
  case TFieldType::DateTime: {
    const QDateTime d = WallClockFromIso(s);
    return d.isValid() ? QVariant(d) : QVariant();
  }
  case TFieldType::Other: return QVariant();
  default: return s;
  }
}

// The readers as they run in the child process (see IsolatedRead.h): the
// database library crashes or runs away with memory on some damaged files.
QStringList MdbTablesHere(const QString& File) { return TMdb(File).Tables(); }

void ReadMdbHere(const QString& File, const QString& Table, TDataSet& Out, TReadProgress* Progress)
{
  Out.Clear();
  const TCNumbersHere CNumbers;
  TMdb db(File);
  if (!db.Tables().contains(Table))
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {Table}));
  QByteArray name = Table.toUtf8();
  MdbTableDef* table = MdbLib().read_table_by_name(db.FHandle, name.data(), MDB_TABLE);
  if (!table)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {Table}));
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> guard(table, MdbLib().free_tabledef);
  if (!MdbLib().read_columns(table))
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
  const unsigned n = table->num_cols;
  if (n > unsigned(MaxColumns))
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPALTEN"), {MaxColumns}));
  if (qint64(table->num_rows) * n > MaxCells)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
  std::vector<QByteArray> buffers(n);
  std::vector<int> lengths(n, 0);
  std::vector<TFieldType> types(n);
  for (unsigned i = 0; i < n; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
    buffers[i] = QByteArray(int(db.FHandle->bind_size) + 1, '\0');
    MdbLib().bind_column(table, int(i + 1), buffers[i].data(), &lengths[i]);
    types[i] = ColumnType(col->col_type);
    TDataField f;
    f.Name = QString::fromUtf8(col->name);
    f.DataType = types[i];
    Out.Fields.append(f);
  }
  MdbLib().rewind_table(table);
  std::vector<QVariant> row;
  qint64 r = 0;
  while (MdbLib().fetch_row(table)) {
    row.clear();
    for (unsigned i = 0; i < n; ++i) {
      const int len = qBound(0, lengths[i], int(db.FHandle->bind_size));
      row.push_back(Value(buffers[i].constData(), len, types[i]));
    }
    Out.AppendRow(row);
    if (++r > MaxCells / qMax(1u, n))
      throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
    if (Progress && (r & 0x3FFF) == 0 && !Progress->Step(r, table->num_rows))
      throw EAbort();
  }
  Out.First();
}

} // namespace

QStringList MdbTables(const QString& File, TReadProgress* Progress)
{
  MdbLib(File); // here, not in the child
  return ListIsolated(
    File, [&] { return MdbTablesHere(File); }, Progress);
}

void ReadMdbTable(const QString& File, const QString& Table, TDataSet& Out, TReadProgress* Progress)
{
  MdbLib(File); // here, not in the child
  ReadIsolated(
    File, [&](TDataSet& D, TReadProgress* P) { ReadMdbHere(File, Table, D, P); }, Out, Progress);
}

} // namespace datasource
