#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "platform/SharedLibrary.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"
#include "printing/IsolatedRead.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QtEndian>

#include <charconv>
#include <clocale>
#include <cmath>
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

// Whether the database is an Access 2007 or later one that is encrypted:
// a password was set on it. Its header, from byte 24 on, is masked with a
// fixed table; the encoding key at byte 62 is not zero then.
bool EncryptedAccdb(const QByteArray& Head)
{
  static constexpr uint8_t KeyMask[4] = {0xFB, 0x8A, 0xBC, 0x4E};
  if (Head.size() < 66 || !Head.mid(4, 15).startsWith("Standard ACE DB") || uint8_t(Head[0x14]) < 2)
    return false;
  for (int i = 0; i < 4; ++i)
    if ((uint8_t(Head[62 + i]) ^ KeyMask[i]) != 0)
      return true;
  return false;
}

class TMdb
{
public:
  explicit TMdb(const QString& File)
  {
    const std::unique_ptr<QIODevice> f = OpenFileForReading(File);
    if (f->size() > MaxFileBytes)
      throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
    // The library takes an encrypted database for a damaged one.
    if (EncryptedAccdb(f->read(128)))
      throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) +
                      QStringLiteral("\r\n\r\n") + GetLangText(QStringLiteral("IDS_DQ_MDBKENNWORT")));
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

// The decimals a Decimal column declares. The library keeps them in its
// field for the precision (and the precision in the one for the scale), as
// it reads them from the file: its own schema and its numbers' text take
// them from there too.
int ColumnScale(const MdbColumn& C) { return C.col_prec; }

// The field type of a column; Other for a kind that is not read, whose
// name for the user Kind then gives. Numbers with decimals are exact
// decimals of their scale, whole ones integers of any length, as in dBase.
TFieldType ColumnType(const MdbColumn& C, QString& Kind)
{
  switch (C.col_type) {
  case MDB_BOOL: return TFieldType::Boolean;
  case MDB_BYTE:
  case MDB_INT:
  case MDB_LONGINT: return TFieldType::Integer;
  case MDB_MONEY: return TFieldType::Currency;
  case MDB_NUMERIC: return ColumnScale(C) > 0 ? TFieldType::Bcd : TFieldType::Integer;
  case MDB_FLOAT:
  case MDB_DOUBLE: return TFieldType::Float;
  case MDB_DATETIME: return TFieldType::DateTime;
  case MDB_TEXT:
  case MDB_REPID: return TFieldType::String; // a replication id as its GUID text
  case MDB_MEMO: return TFieldType::Memo;
  case MDB_OLE: Kind = GetLangText(QStringLiteral("IDS_DQ_SPALTE_OLE")); return TFieldType::Other;
  case MDB_BINARY: Kind = GetLangText(QStringLiteral("IDS_DQ_SPALTE_BINAER")); return TFieldType::Other;
  default:
    Kind = FormatLangText(QStringLiteral("IDS_DQ_SPALTE_TYP"), {QString::number(C.col_type)});
    return TFieldType::Other;
  }
}

// Access keeps days from 1.1.100 to 31.12.9999.
constexpr double FirstAccessDay = -657434;
constexpr double LastAccessDay = 2958465;

// An Access date: days since 30.12.1899; before that day the whole days
// count back while the fraction (its absolute value) is still the time of
// day, so -1.25 is 29.12.1899 06:00. Read to the nearest second, as Access
// shows it; a value of the day 0 (30.12.1899) is a time of day alone, as
// Access shows 0.5 as 12:00:00. The last instants of 31.12.9999 stay on
// that day. A number outside Access's days stays the number it is.
QVariant AccessDate(double Days)
{
  double Whole = std::trunc(Days);
  if (!(Whole >= FirstAccessDay && Whole <= LastAccessDay))
    return Days;
  qint64 Seconds = std::llround(std::fabs(Days - Whole) * 86400);
  if (Seconds >= 86400) {
    if (Whole == LastAccessDay)
      Seconds = 86399;
    else {
      Whole += 1;
      Seconds = 0;
    }
  }
  const QTime Time = QTime(0, 0).addSecs(int(Seconds));
  if (Whole == 0)
    return Time;
  const QDate Day = QDate(1899, 12, 30).addDays(qint64(Whole));
  if (!Day.isValid() || Day.year() > 9999)
    return Days;
  return WallClock(Day, Time);
}

// A Single as the shortest text that reads back as the same Single: 0.15,
// not the 0.150000006 of its double.
QVariant SingleNumber(float F)
{
  if (!std::isfinite(F))
    return double(F);
  char Text[32];
  const auto End = std::to_chars(Text, Text + sizeof Text, F).ptr;
  const QVariant N = NumberFromCText(QString::fromLatin1(Text, int(End - Text)));
  return N.isValid() ? N : QVariant(double(F));
}

// The value of a number or date column from its bytes in the row: the
// library's text of them holds 8 digits of a Single and no day before 1900.
// Null when the bytes lie outside the page.
QVariant FixedValue(const MdbHandle& Db, const MdbColumn& C)
{
  const int Size = C.col_type == MDB_FLOAT ? 4 : 8;
  const qint64 PageSize = qMin<qint64>(qint64(Db.fmt->pg_size), MDB_PGSIZE);
  if (C.cur_value_start < 0 || C.cur_value_len < Size || C.cur_value_start + Size > PageSize)
    return QVariant();
  const unsigned char* At = Db.pg_buf + C.cur_value_start;
  switch (C.col_type) {
  case MDB_FLOAT: return SingleNumber(qFromLittleEndian<float>(At));
  case MDB_DATETIME: return AccessDate(qFromLittleEndian<double>(At));
  default: return qFromLittleEndian<double>(At);
  }
}

bool IsFixedValue(int Type) { return Type == MDB_FLOAT || Type == MDB_DOUBLE || Type == MDB_DATETIME; }

QVariant Value(const char* Text, int Len, TFieldType T)
{
  if (Len <= 0)
    return QVariant();
  const QString s = QString::fromUtf8(Text, Len);
  bool ok = false;
  switch (T) {
  case TFieldType::Boolean: return s.trimmed() != QStringLiteral("0");
  case TFieldType::Integer: {
    // Bytes, integers and long integers fit 64 bits; a whole Decimal of
    // up to 28 digits may not.
    const qint64 n = s.toLongLong(&ok);
    return ok ? QVariant(n) : NumberFromCText(s);
  }
  case TFieldType::Currency:
    // Money (up to 19 digits) keeps every digit the file holds.
    return NumberFromCText(s);
  case TFieldType::Bcd: {
    // A Decimal keeps its digits and its scale ("1.50").
    const std::optional<TExactNumber> N = TExactNumber::FromCText(s);
    return N ? QVariant::fromValue(*N) : QVariant();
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
  // The columns read, in order; those of kinds that are not read are no
  // fields and are named to the user.
  struct TRead
  {
    MdbColumn* Column;
    int Number; // 1-based, as the library binds it
    TFieldType Type;
    QByteArray Buffer;
    int Length = 0;
  };
  std::vector<TRead> cols;
  cols.reserve(n);
  QStringList unread;
  for (unsigned i = 0; i < n; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
    TDataField f;
    f.Name = QString::fromUtf8(col->name);
    QString kind;
    f.DataType = ColumnType(*col, kind);
    if (f.DataType == TFieldType::Other) {
      unread << QStringLiteral("%1 (%2)").arg(f.Name, kind);
      continue;
    }
    if (f.DataType == TFieldType::Bcd)
      f.Decimals = ColumnScale(*col);
    if (cols.size() != i)
      f.SourcePosition = int(i);
    Out.Fields.append(f);
    cols.push_back({col, int(i + 1), f.DataType, QByteArray(int(db.FHandle->bind_size) + 1, '\0')});
  }
  Out.UnreadColumns = unread;
  for (TRead& c : cols)
    MdbLib().bind_column(table, c.Number, c.Buffer.data(), &c.Length);
  MdbLib().rewind_table(table);
  std::vector<QVariant> row;
  qint64 r = 0;
  while (MdbLib().fetch_row(table)) {
    row.clear();
    for (const TRead& c : cols) {
      const int len = qBound(0, c.Length, int(db.FHandle->bind_size));
      row.push_back(len <= 0                           ? QVariant()
                    : IsFixedValue(c.Column->col_type) ? FixedValue(*db.FHandle, *c.Column)
                                                       : Value(c.Buffer.constData(), len, c.Type));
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
