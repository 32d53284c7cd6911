#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "platform/SharedLibrary.h"
#include "printing/DataSources.h"
#include "printing/ExactNumber.h"
#include "printing/IsolatedRead.h"
#include "printing/MdbValues.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QtEndian>

#include <clocale>
#include <cstdio>
#include <locale.h>

#include <mdbtools.h>

#include <map>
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
  decltype(&mdb_read_table) read_table;
  decltype(&mdb_free_tabledef) free_tabledef;
  decltype(&mdb_read_columns) read_columns;
  decltype(&mdb_bind_column) bind_column;
  decltype(&mdb_rewind_table) rewind_table;
  decltype(&mdb_fetch_row) fetch_row;
  decltype(&mdb_read_pg) read_pg;
  decltype(&mdb_find_pg_row) find_pg_row;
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
    Library.Resolve(F.read_table, "mdb_read_table");
    Library.Resolve(F.free_tabledef, "mdb_free_tabledef");
    Library.Resolve(F.read_columns, "mdb_read_columns");
    Library.Resolve(F.bind_column, "mdb_bind_column");
    Library.Resolve(F.rewind_table, "mdb_rewind_table");
    Library.Resolve(F.fetch_row, "mdb_fetch_row");
    Library.Resolve(F.read_pg, "mdb_read_pg");
    Library.Resolve(F.find_pg_row, "mdb_find_pg_row");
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

[[noreturn]] void MdbTableDamaged() { throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT"))); }

qint64 MdbPageSize(const MdbHandle& Db) { return qMin<qint64>(qint64(Db.fmt->pg_size), MDB_PGSIZE); }

// The longest memo result read: MaxValueMB million characters of two bytes
// and the wrapper.
constexpr qint64 MaxCalculatedMemoBytes = qint64(MaxValueMB) * 2 * 1000 * 1000 + 23;

// The bytes of a long value (a memo) from its 12 bytes in the row: its
// length with its kind in the top two bits, the row it starts on (page and
// row number), a time stamp. The bytes stand in the row after them (0x80),
// on one row of an LVAL page (0x40), or in pieces along a chain of such
// rows, each led by the place of the next (0). Nothing when the value is
// longer than MaxBytes or its pages do not give it whole.
std::optional<QByteArray> MdbLongValue(MdbHandle& Db, QByteArrayView Slot, qint64 MaxBytes)
{
  if (Slot.size() < 12)
    return std::nullopt;
  const quint32 Head = qFromLittleEndian<quint32>(Slot.data());
  const quint32 Kind = Head & 0xC0000000u;
  const qint64 Length = Head & 0x3FFFFFFFu;
  quint32 Place = qFromLittleEndian<quint32>(Slot.data() + 4);
  if (Length > MaxBytes)
    return std::nullopt;
  if (Kind == 0x80000000u) {
    if (Slot.size() - 12 < Length)
      return std::nullopt;
    return Slot.sliced(12, Length).toByteArray();
  }
  if (Kind == 0xC0000000u)
    return std::nullopt;
  const qint64 PageSize = MdbPageSize(Db);
  // A row of an LVAL page (the library reads it into its second buffer).
  const auto Row = [&](quint32 At) -> std::optional<QByteArrayView> {
    void* Buf = nullptr;
    int Off = 0;
    size_t Len = 0;
    if (At == 0 || MdbLib().find_pg_row(&Db, int(At), &Buf, &Off, &Len) != 0 || !Buf)
      return std::nullopt;
    const auto* P = static_cast<const char*>(Buf);
    const int Rows = qFromLittleEndian<quint16>(P + Db.fmt->row_count_offset);
    if (P[0] != 0x01 || QByteArrayView(P + 4, 4) != QByteArrayView("LVAL") || int(At & 0xFF) >= Rows ||
        Off < 0 || qint64(Off) + qint64(Len) > PageSize)
      return std::nullopt;
    return QByteArrayView(P + Off, qsizetype(Len));
  };
  if (Kind == 0x40000000u) {
    const std::optional<QByteArrayView> R = Row(Place);
    if (!R || R->size() < Length)
      return std::nullopt;
    return R->first(Length).toByteArray();
  }
  QByteArray Out;
  while (Out.size() < Length) {
    const std::optional<QByteArrayView> R = Row(Place);
    if (!R || R->size() <= 4)
      return std::nullopt;
    Place = qFromLittleEndian<quint32>(R->data());
    Out += R->sliced(4);
  }
  if (Out.size() != Length)
    return std::nullopt;
  return Out;
}

// Whether the library can walk a table's map of its pages (which it copies
// from the file as it stands): a map of the kind 0 holds its first page
// (after the kind byte) before its bits; the library reads that much of any
// map without looking.
void ExpectSoundPageMap(const MdbTableDef& Table)
{
  if (!Table.usage_map || Table.map_sz < 1 || (Table.usage_map[0] == 0 && Table.map_sz < 5))
    MdbTableDamaged();
}

// Where a property block ("LvProp") may lead: the longest read.
constexpr qint64 MaxMdbPropertyBytes = qint64(4) << 20;

// A table of the database's catalogue (MSysObjects).
struct TMdbTableEntry
{
  QByteArray Name; // as the library gives it (UTF-8)
  unsigned long Page = 0;
};

class TMdb
{
public:
  // PropertiesOf: the table whose property block is kept (Properties).
  explicit TMdb(const QString& File, const QString& PropertiesOf = QString())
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
      Damaged(File);
    // Values in a form we parse back without regard to the user's locale.
    MdbLib().set_date_fmt(FHandle, "%Y-%m-%d %H:%M:%S");
    MdbLib().set_boolean_fmt_numbers(FHandle);
    try {
      ReadCatalog(PropertiesOf);
    } catch (const Exception&) {
      MdbLib().close(FHandle);
      FHandle = nullptr;
      Damaged(File);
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
    for (const TMdbTableEntry& e : FTables)
      names.append(QString::fromUtf8(e.Name));
    return names;
  }
  const TMdbTableEntry* Table(const QString& Name) const
  {
    for (const TMdbTableEntry& e : FTables)
      if (QString::fromUtf8(e.Name) == Name)
        return &e;
    return nullptr;
  }
  // The property block of the catalogue's row of the table named when the
  // database was opened: the properties of the table, its columns and its
  // indexes. Empty where it has none or it cannot be read.
  const QByteArray& Properties() const { return FProperties; }

  MdbHandle* FHandle = nullptr;

private:
  [[noreturn]] static void Damaged(const QString& File)
  {
    throw Exception(FormatLangText(QStringLiteral("IDS_CANNOTREADFILE"), {File}) + QStringLiteral("\r\n\r\n") +
                    GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
  }

  // The user tables of the catalogue, read as the library reads it (the
  // rows of MSysObjects of the type 1 without the flags of system objects)
  // but without its reading of each row's properties, which runs without
  // end on some damaged blocks. The property block of the table
  // PropertiesOf (FProperties) is read here, with bounds of our own.
  void ReadCatalog(const QString& PropertiesOf)
  {
    MdbCatalogEntry Objects{};
    Objects.mdb = FHandle;
    Objects.object_type = MDB_TABLE;
    Objects.table_pg = 2;
    std::snprintf(Objects.object_name, sizeof Objects.object_name, "%s", "MSysObjects");
    MdbTableDef* T = MdbLib().read_table(&Objects);
    if (!T)
      MdbTableDamaged();
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> Guard(T, MdbLib().free_tabledef);
    ExpectSoundPageMap(*T);
    if (!MdbLib().read_columns(T))
      MdbTableDamaged();
    const int BindSize = int(FHandle->bind_size);
    QByteArray Id(BindSize + 1, '\0'), Name(BindSize + 1, '\0'), Type(BindSize + 1, '\0'),
      Flags(BindSize + 1, '\0');
    int IdLength = 0, NameLength = 0, TypeLength = 0, FlagsLength = 0;
    MdbColumn* Props = nullptr;
    const std::pair<const char*, std::pair<QByteArray*, int*>> Bound[] = {
      {"Id", {&Id, &IdLength}}, {"Name", {&Name, &NameLength}}, {"Type", {&Type, &TypeLength}},
      {"Flags", {&Flags, &FlagsLength}}};
    for (const auto& [Column, Buffer] : Bound) {
      bool Found = false;
      for (unsigned i = 0; i < T->num_cols && !Found; ++i) {
        auto* C = static_cast<MdbColumn*>(g_ptr_array_index(T->columns, i));
        if (qstricmp(C->name, Column) == 0) {
          MdbLib().bind_column(T, int(i + 1), Buffer.first->data(), Buffer.second);
          Found = true;
        }
      }
      if (!Found)
        MdbTableDamaged();
    }
    for (unsigned i = 0; i < T->num_cols; ++i) {
      auto* C = static_cast<MdbColumn*>(g_ptr_array_index(T->columns, i));
      if (qstricmp(C->name, "LvProp") == 0)
        Props = C;
    }
    FTables.clear();
    FProperties.clear();
    MdbLib().rewind_table(T);
    qint64 Rows = 0;
    while (MdbLib().fetch_row(T)) {
      if (++Rows > MaxCells)
        MdbTableDamaged();
      const auto Text = [&](const QByteArray& B, int Length) {
        return QByteArray(B.constData(), qBound(0, Length, BindSize));
      };
      // The library's numbers as text ("%ld").
      if (Text(Type, TypeLength).toLongLong() != MDB_TABLE)
        continue;
      if (Text(Flags, FlagsLength).toLongLong() & 0x80000002)
        continue;
      TMdbTableEntry E;
      E.Name = Text(Name, NameLength).left(MDB_MAX_OBJ_NAME);
      E.Page = (unsigned long)(Text(Id, IdLength).toLongLong()) & 0x00FFFFFF;
      if (!PropertiesOf.isEmpty() && FProperties.isEmpty() && QString::fromUtf8(E.Name) == PropertiesOf && Props &&
          Props->cur_value_len > 0 && Props->cur_value_start >= 0 &&
          qint64(Props->cur_value_start) + Props->cur_value_len <= MdbPageSize(*FHandle)) {
        const QByteArray Slot(reinterpret_cast<const char*>(FHandle->pg_buf) + Props->cur_value_start,
                              Props->cur_value_len);
        FProperties = MdbLongValue(*FHandle, Slot, MaxMdbPropertyBytes).value_or(QByteArray());
      }
      FTables.push_back(E);
    }
  }

  std::vector<TMdbTableEntry> FTables;
  QByteArray FProperties;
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
  case MDB_FLOAT: return AccessSingle(qFromLittleEndian<float>(At));
  case MDB_DATETIME: return AccessDate(qFromLittleEndian<double>(At));
  default: return qFromLittleEndian<double>(At);
  }
}

bool IsFixedValue(int Type) { return Type == MDB_FLOAT || Type == MDB_DOUBLE || Type == MDB_DATETIME; }

// The most pages a table's definition may take: 255 columns with names
// and 32 indexes fill a few.
constexpr int MaxMdbDefinitionPages = 256;

// The second flag byte of each column's descriptor, by column number as
// the library numbers its columns: it reads the descriptors but keeps only
// the first flag byte. They follow the definition's header and its index
// entries, over as many pages as the definition takes (each page after
// the first continuing at byte 8). Access 97 files have no such byte.
std::map<int, int> ColumnExtFlags(MdbHandle& Db, const MdbTableDef& Table)
{
  std::map<int, int> Flags;
  if (Db.f->jet_version == MDB_VER_JET3)
    return Flags;
  const MdbFormatConstants& F = *Db.fmt;
  const qint64 PageSize = MdbPageSize(Db);
  const int Entry = F.tab_col_entry_size;
  if (Entry <= F.col_flags_offset + 1 || Entry <= F.col_num_offset || PageSize <= 8 + Entry)
    return Flags;
  int Pages = 1;
  if (MdbLib().read_pg(&Db, Table.entry->table_pg) <= 0)
    MdbTableDamaged();
  const auto NextPage = [&] {
    const quint32 Next = qFromLittleEndian<quint32>(Db.pg_buf + 4);
    if (Next == 0 || ++Pages > MaxMdbDefinitionPages || MdbLib().read_pg(&Db, Next) <= 0)
      MdbTableDamaged();
  };
  qint64 Pos = F.tab_cols_start_offset + qint64(Table.num_real_idxs) * F.tab_ridx_entry_size;
  while (Pos >= PageSize) {
    NextPage();
    Pos -= PageSize - 8;
  }
  std::vector<unsigned char> D(size_t(Entry), 0);
  for (unsigned i = 0; i < Table.num_cols; ++i) {
    for (int k = 0; k < Entry; ++k) {
      if (Pos >= PageSize) {
        NextPage();
        Pos = 8;
      }
      D[size_t(k)] = Db.pg_buf[Pos++];
    }
    const int Ext = D[size_t(F.col_flags_offset) + 1];
    const auto [It, New] = Flags.emplace(int(D[F.col_num_offset]), Ext);
    // Two columns of one number, one calculated and one not: which is which
    // cannot be told.
    if (!New && ((It->second ^ Ext) & calculated::ExtFlags))
      MdbTableDamaged();
  }
  return Flags;
}

// The stored result of a calculated column in the current row: null where
// the row has none; nothing where its bytes are no result of its kind.
std::optional<QVariant> CalculatedCell(MdbHandle& Db, const MdbColumn& C, int ResultType)
{
  if (C.cur_value_len <= 0)
    return QVariant();
  if (C.cur_value_start < 0 || qint64(C.cur_value_start) + C.cur_value_len > MdbPageSize(Db))
    return std::nullopt;
  // A copy: reading a memo's pages passes through the library's page buffer.
  const QByteArray Slot(reinterpret_cast<const char*>(Db.pg_buf) + C.cur_value_start, C.cur_value_len);
  std::optional<QByteArray> Stored = Slot;
  if (ResultType == MDB_MEMO)
    Stored = MdbLongValue(Db, Slot, MaxCalculatedMemoBytes);
  const std::optional<QByteArray> Result = Stored ? calculated::Unwrapped(*Stored) : std::nullopt;
  return Result ? calculated::Value(*Result, ResultType) : std::nullopt;
}

// The longest memo read from its bytes: MaxValueMB million characters of
// two bytes.
constexpr qint64 MaxMdbMemoBytes = qint64(MaxValueMB) * 2 * 1000 * 1000;

// A text or memo of Access 2000 and later in the current row, from the bytes
// Access stored (UTF-16, or compressed): the library's conversion of them
// takes two bytes at a time and turns each half of a character beyond 16
// bits into "?" (an emoji prints "??"). A memo's bytes are read whole, not
// cut where the library's buffer ends. Nothing where the bytes cannot be
// read.
std::optional<QString> MdbStoredText(MdbHandle& Db, const MdbColumn& C)
{
  if (C.cur_value_len <= 0)
    return QString();
  if (C.cur_value_start < 0 || qint64(C.cur_value_start) + C.cur_value_len > MdbPageSize(Db))
    return std::nullopt;
  // A copy: reading a memo's pages passes through the library's page buffer.
  const QByteArray Slot(reinterpret_cast<const char*>(Db.pg_buf) + C.cur_value_start, C.cur_value_len);
  if (C.col_type != MDB_MEMO)
    return AccessText(Slot);
  const std::optional<QByteArray> Memo = MdbLongValue(Db, Slot, MaxMdbMemoBytes);
  return Memo ? std::optional<QString>(AccessText(*Memo)) : std::nullopt;
}

// The result type a calculated column's properties name; -1 for none.
int CalculatedResultType(const QByteArray& Properties, const MdbColumn& C)
{
  const std::optional<qint64> Type =
    AccessColumnProperty(Properties, QString::fromUtf8(C.name), QStringLiteral("ResultType"));
  return Type && *Type >= 0 && *Type <= 0xFF ? int(*Type) : -1;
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
  TMdb db(File, Table);
  const TMdbTableEntry* found = db.Table(Table);
  if (!found)
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TABELLEFEHLT"), {Table}));
  // The catalogue's entry as the library takes it, without the properties
  // (it would read them at each column).
  MdbCatalogEntry entry{};
  entry.mdb = db.FHandle;
  entry.object_type = MDB_TABLE;
  entry.table_pg = found->Page;
  std::snprintf(entry.object_name, sizeof entry.object_name, "%s", found->Name.constData());
  MdbTableDef* table = MdbLib().read_table(&entry);
  if (!table)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> guard(table, MdbLib().free_tabledef);
  ExpectSoundPageMap(*table);
  if (!MdbLib().read_columns(table))
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_BESCHAEDIGT")));
  const unsigned n = table->num_cols;
  if (n > unsigned(MaxColumns))
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_SPALTEN"), {MaxColumns}));
  if (qint64(table->num_rows) * n > MaxCells)
    throw Exception(GetLangText(QStringLiteral("IDS_DQ_ZUGROSS")));
  // Which columns are calculated: their stored results are read from
  // their bytes, in the kind their properties name.
  const std::map<int, int> extFlags = ColumnExtFlags(*db.FHandle, *table);
  // Access 97 keeps its texts in a code page, which the library reads.
  const bool unicode = db.FHandle->f->jet_version != MDB_VER_JET3;
  // The columns read, in order; those of kinds that are not read are no
  // fields and are named to the user.
  struct TRead
  {
    MdbColumn* Column;
    int Number; // 1-based, as the library binds it
    TFieldType Type;
    QByteArray Buffer;
    int Length = 0;
    // The kind of a calculated column's results; -1 for another column.
    int ResultType = -1;
    // A text or memo read from its stored bytes (the library's text of it
    // stands in where they cannot be read).
    bool Stored = false;
    // The stored results that cannot be read, and the record of the first.
    qint64 Unreadable = 0;
    qint64 FirstUnreadable = 0;
  };
  std::vector<TRead> cols;
  cols.reserve(n);
  QStringList unread;
  for (unsigned i = 0; i < n; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
    TDataField f;
    f.Name = QString::fromUtf8(col->name);
    QString kind;
    const auto ext = extFlags.find(col->col_num);
    const bool calc = ext != extFlags.end() && (ext->second & calculated::ExtFlags) != 0;
    const int result = calc ? CalculatedResultType(db.Properties(), *col) : -1;
    if (calc) {
      // A yes/no column's value is a bit of the row, where no result is
      // stored.
      f.DataType = col->col_type == MDB_BOOL ? TFieldType::Other : calculated::FieldType(result);
      if (f.DataType == TFieldType::Other)
        kind = GetLangText(QStringLiteral("IDS_DQ_SPALTE_BERECHNET"));
    } else {
      f.DataType = ColumnType(*col, kind);
    }
    if (f.DataType == TFieldType::Other) {
      unread << QStringLiteral("%1 (%2)").arg(f.Name, kind);
      continue;
    }
    // A Decimal result keeps the decimals it has.
    if (f.DataType == TFieldType::Bcd && !calc)
      f.Decimals = ColumnScale(*col);
    if (cols.size() != i)
      f.SourcePosition = int(i);
    Out.Fields.append(f);
    cols.push_back({col, int(i + 1), f.DataType, QByteArray(int(db.FHandle->bind_size) + 1, '\0')});
    cols.back().ResultType = result;
    cols.back().Stored = unicode && !calc && (col->col_type == MDB_TEXT || col->col_type == MDB_MEMO);
  }
  Out.UnreadColumns = unread;
  // A calculated column is not bound: the library's text of its bytes is
  // not its value.
  for (TRead& c : cols)
    if (c.ResultType < 0)
      MdbLib().bind_column(table, c.Number, c.Buffer.data(), &c.Length);
  MdbLib().rewind_table(table);
  std::vector<QVariant> row;
  qint64 r = 0;
  while (MdbLib().fetch_row(table)) {
    row.clear();
    for (TRead& c : cols) {
      if (c.ResultType >= 0) {
        std::optional<QVariant> v = CalculatedCell(*db.FHandle, *c.Column, c.ResultType);
        if (!v && c.Unreadable++ == 0)
          c.FirstUnreadable = r + 1;
        row.push_back(v ? std::move(*v) : QVariant());
        continue;
      }
      if (c.Stored) {
        if (std::optional<QString> t = MdbStoredText(*db.FHandle, *c.Column)) {
          row.push_back(t->isEmpty() ? QVariant() : QVariant(std::move(*t)));
          continue;
        }
      }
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
  // Stored results that cannot be read stay empty, and the user hears of
  // them with the column.
  QStringList damaged;
  for (size_t k = 0; k < cols.size(); ++k)
    if (cols[k].Unreadable > 0)
      damaged << FormatLangText(QStringLiteral("IDS_DQ_BERECHNETSPALTE"),
                                {Out.Fields[int(k)].Name, cols[k].Unreadable, cols[k].FirstUnreadable});
  if (!damaged.isEmpty())
    Out.Warnings << FormatLangText(QStringLiteral("IDS_DQ_BERECHNETWERTE"),
                                   {Table, damaged.join(QStringLiteral("; "))});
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
