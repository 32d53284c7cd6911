#include "SqliteCopyDriver.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTemporaryDir>
#include <QVariant>

#include <dlfcn.h>
#include <sqlite3.h>

Q_DECLARE_OPAQUE_POINTER(sqlite3*)
Q_DECLARE_METATYPE(sqlite3*)

namespace {

// The functions of the second copy.
struct CopyApi
{
  int (*Open)(const char*, sqlite3**, int, const char*);
  int (*Close)(sqlite3*);
  int (*Prepare)(sqlite3*, const char*, int, sqlite3_stmt**, const char**);
  int (*Step)(sqlite3_stmt*);
  int (*Finalize)(sqlite3_stmt*);
  int (*ColumnCount)(sqlite3_stmt*);
  const char* (*ColumnName)(sqlite3_stmt*, int);
  int (*ColumnType)(sqlite3_stmt*, int);
  sqlite3_int64 (*ColumnInt64)(sqlite3_stmt*, int);
  double (*ColumnDouble)(sqlite3_stmt*, int);
  const unsigned char* (*ColumnText)(sqlite3_stmt*, int);
  int (*ColumnBytes)(sqlite3_stmt*, int);
  const char* (*ErrMsg)(sqlite3*);
  int (*Limit)(sqlite3*, int, int);
};

// Loads the system's library file a second time, copied under another
// name: the loader then takes it for a library of its own.
const CopyApi* Copy(QString* Why)
{
  static QString Reason;
  static const CopyApi* Loaded = []() -> const CopyApi* {
    void* System = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_LOCAL);
    Dl_info Info{};
    if (!System || !dladdr(dlsym(System, "sqlite3_open_v2"), &Info) || !Info.dli_fname) {
      Reason = QStringLiteral("libsqlite3.so.0 not found");
      return nullptr;
    }
    static QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("libsqlite3-copy.so"));
    if (!Dir.isValid() || !QFile::copy(QFile::decodeName(Info.dli_fname), File)) {
      Reason = QStringLiteral("cannot copy ") + QFile::decodeName(Info.dli_fname);
      return nullptr;
    }
    void* Library = dlopen(QFile::encodeName(File).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!Library || Library == System) {
      Reason = QStringLiteral("the copy was not loaded apart");
      return nullptr;
    }
    static CopyApi A;
    bool All = true;
    auto Get = [&](auto& F, const char* Name) {
      F = reinterpret_cast<std::remove_reference_t<decltype(F)>>(dlsym(Library, Name));
      All = All && F;
    };
    Get(A.Open, "sqlite3_open_v2");
    Get(A.Close, "sqlite3_close_v2");
    Get(A.Prepare, "sqlite3_prepare_v2");
    Get(A.Step, "sqlite3_step");
    Get(A.Finalize, "sqlite3_finalize");
    Get(A.ColumnCount, "sqlite3_column_count");
    Get(A.ColumnName, "sqlite3_column_name");
    Get(A.ColumnType, "sqlite3_column_type");
    Get(A.ColumnInt64, "sqlite3_column_int64");
    Get(A.ColumnDouble, "sqlite3_column_double");
    Get(A.ColumnText, "sqlite3_column_text");
    Get(A.ColumnBytes, "sqlite3_column_bytes");
    Get(A.ErrMsg, "sqlite3_errmsg");
    Get(A.Limit, "sqlite3_limit");
    if (!All)
      Reason = QStringLiteral("the copy lacks a function");
    return All ? &A : nullptr;
  }();
  if (Why)
    *Why = Reason;
  return Loaded;
}

// One statement at a time, forward only; values as the copy gives them.
class CopyResult : public QSqlResult
{
public:
  CopyResult(const SqliteCopyDriver* Driver, sqlite3* Db) : QSqlResult(Driver), FDb(Db) {}
  ~CopyResult() override { Finish(); }

protected:
  bool reset(const QString& Query) override
  {
    Finish();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    const CopyApi& A = *Copy(nullptr);
    if (A.Prepare(FDb, Query.toUtf8().constData(), -1, &FStatement, nullptr) != SQLITE_OK)
      return Failed();
    // The first step runs the statement; its row, if any, is kept.
    const int Rc = A.Step(FStatement);
    if (Rc != SQLITE_ROW && Rc != SQLITE_DONE)
      return Failed();
    FPending = Rc == SQLITE_ROW;
    setSelect(A.ColumnCount(FStatement) > 0);
    setActive(true);
    return true;
  }

  bool fetch(int Index) override
  {
    if (!FStatement || Index != at() + 1)
      return false;
    if (FPending)
      FPending = false;
    else {
      const int Rc = Copy(nullptr)->Step(FStatement);
      if (Rc != SQLITE_ROW) {
        if (Rc != SQLITE_DONE)
          Failed();
        return false;
      }
    }
    setAt(Index);
    return true;
  }
  bool fetchFirst() override { return fetch(0); }
  bool fetchLast() override { return false; }

  QVariant data(int Column) override
  {
    const CopyApi& A = *Copy(nullptr);
    switch (A.ColumnType(FStatement, Column)) {
    case SQLITE_INTEGER: return qlonglong(A.ColumnInt64(FStatement, Column));
    case SQLITE_FLOAT: return A.ColumnDouble(FStatement, Column);
    case SQLITE_NULL: return QVariant();
    default: {
      const auto* T = reinterpret_cast<const char*>(A.ColumnText(FStatement, Column));
      return QString::fromUtf8(T, A.ColumnBytes(FStatement, Column));
    }
    }
  }
  bool isNull(int Column) override { return Copy(nullptr)->ColumnType(FStatement, Column) == SQLITE_NULL; }
  int size() override { return -1; }
  int numRowsAffected() override { return 0; }
  QSqlRecord record() const override
  {
    QSqlRecord R;
    if (!FStatement)
      return R;
    const CopyApi& A = *Copy(nullptr);
    for (int i = 0; i < A.ColumnCount(FStatement); ++i)
      R.append(QSqlField(QString::fromUtf8(A.ColumnName(FStatement, i)), QMetaType::fromType<QString>()));
    return R;
  }

private:
  bool Failed()
  {
    setLastError(QSqlError(QStringLiteral("copy"), QString::fromUtf8(Copy(nullptr)->ErrMsg(FDb)),
                           QSqlError::StatementError));
    return false;
  }
  void Finish()
  {
    if (FStatement)
      Copy(nullptr)->Finalize(FStatement);
    FStatement = nullptr;
    FPending = false;
  }

  sqlite3* FDb;
  sqlite3_stmt* FStatement = nullptr;
  bool FPending = false;
};

} // namespace

SqliteCopyDriver::SqliteCopyDriver() = default;

SqliteCopyDriver::~SqliteCopyDriver() { close(); }

bool SqliteCopyDriver::Available(QString* Why) { return Copy(Why) != nullptr; }

bool SqliteCopyDriver::hasFeature(DriverFeature Feature) const { return Feature == Unicode; }

bool SqliteCopyDriver::open(const QString& Db, const QString&, const QString&, const QString&, int,
                            const QString& Options)
{
  const CopyApi* A = Copy(nullptr);
  if (!A)
    return false;
  close();
  const int Flags = Options.contains(QStringLiteral("QSQLITE_OPEN_READONLY"))
                      ? SQLITE_OPEN_READONLY
                      : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (A->Open(QFile::encodeName(Db).constData(), &FDb, Flags, nullptr) != SQLITE_OK) {
    A->Close(FDb);
    FDb = nullptr;
    setOpenError(true);
    return false;
  }
  setOpen(true);
  setOpenError(false);
  return true;
}

void SqliteCopyDriver::close()
{
  if (FDb)
    Copy(nullptr)->Close(FDb);
  FDb = nullptr;
  setOpen(false);
}

QSqlResult* SqliteCopyDriver::createResult() const { return new CopyResult(this, FDb); }

QVariant SqliteCopyDriver::handle() const { return QVariant::fromValue(FDb); }

QStringList SqliteCopyDriver::tables(QSql::TableType Type) const
{
  QStringList Names;
  if (!FDb || Type != QSql::Tables)
    return Names;
  const CopyApi& A = *Copy(nullptr);
  sqlite3_stmt* S = nullptr;
  if (A.Prepare(FDb, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &S, nullptr) == SQLITE_OK)
    while (A.Step(S) == SQLITE_ROW)
      Names << QString::fromUtf8(reinterpret_cast<const char*>(A.ColumnText(S, 0)));
  A.Finalize(S);
  return Names;
}

int SqliteCopyDriver::LengthLimit() const
{
  return FDb ? Copy(nullptr)->Limit(FDb, SQLITE_LIMIT_LENGTH, -1) : -1;
}

SqliteCopyDriverAs::SqliteCopyDriverAs(const QString& Name) : FName(Name)
{
  QSqlDatabase::registerSqlDriver(Name, new QSqlDriverCreator<SqliteCopyDriver>);
}

SqliteCopyDriverAs::~SqliteCopyDriverAs() { QSqlDatabase::registerSqlDriver(FName, nullptr); }
