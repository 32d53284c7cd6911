#include "printing/SqliteLibrary.h"

#include <QCollator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <sqlite3.h>

namespace sqlitelib {

struct TApi
{
  const char* (*SourceId)();
  int (*Limit)(sqlite3*, int, int);
  int (*CreateCollation)(sqlite3*, const char*, int, void*,
                         int (*)(void*, int, const void*, int, const void*), void (*)(void*));
  int (*CreateFunction)(sqlite3*, const char*, int, int, void*,
                        void (*)(sqlite3_context*, int, sqlite3_value**),
                        void (*)(sqlite3_context*, int, sqlite3_value**), void (*)(sqlite3_context*),
                        void (*)(void*));
  int (*ValueType)(sqlite3_value*);
  const void* (*ValueText16)(sqlite3_value*);
  int (*ValueBytes16)(sqlite3_value*);
  void (*ResultInt)(sqlite3_context*, int);
  void (*ResultNull)(sqlite3_context*);
  void (*ResultError)(sqlite3_context*, const char*, int);
  void (*ProgressHandler)(sqlite3*, int, int (*)(void*), void*);
};

namespace {

// The functions of the library the driver's code calls: looked up from the
// driver's own module, which either holds a copy of the library or links
// the one it uses. Another module's library (a copy the driver keeps to
// itself, or one of another version loaded beside it) is never called on
// the driver's handles. The first library found is the process's one for
// good (the LIKE of user texts calls it back); a driver that uses another
// gets none. Null when there is none to reach.
TApi GApi;

const TApi* ApiOf(const QSqlDriver& Driver)
{
  static std::mutex Lock;
  static const void* Library = nullptr; // where GApi's functions are
  const std::lock_guard<std::mutex> Guard(Lock);
  Dl_info Info{};
  if (!dladdr(Driver.metaObject(), &Info) || !Info.dli_fname)
    return nullptr;
  void* Module = dlopen(Info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (!Module)
    return nullptr;
  TApi Found{};
  const void* Base = nullptr;
  bool All = true;
  auto Get = [&](auto& F, const char* Name) {
    void* P = dlsym(Module, Name);
    Dl_info Where{};
    // Every function from one and the same library.
    if (!P || !dladdr(P, &Where) || (Base && Where.dli_fbase != Base)) {
      All = false;
      return;
    }
    Base = Where.dli_fbase;
    F = reinterpret_cast<std::remove_reference_t<decltype(F)>>(P);
  };
  Get(Found.SourceId, "sqlite3_sourceid");
  Get(Found.Limit, "sqlite3_limit");
  Get(Found.CreateCollation, "sqlite3_create_collation_v2");
  Get(Found.CreateFunction, "sqlite3_create_function_v2");
  Get(Found.ValueType, "sqlite3_value_type");
  Get(Found.ValueText16, "sqlite3_value_text16");
  Get(Found.ValueBytes16, "sqlite3_value_bytes16");
  Get(Found.ResultInt, "sqlite3_result_int");
  Get(Found.ResultNull, "sqlite3_result_null");
  Get(Found.ResultError, "sqlite3_result_error");
  Get(Found.ProgressHandler, "sqlite3_progress_handler");
  if (All && !Library) {
    // The module stays open: the functions are kept.
    GApi = Found;
    Library = Base;
    return &GApi;
  }
  dlclose(Module);
  return All && Base == Library ? &GApi : nullptr;
}

// Db's handle with the functions of the library it belongs to.
std::pair<sqlite3*, const TApi*> HandleOf(QSqlDatabase& Db)
{
  const QSqlDriver* Driver = Db.driver();
  if (!Driver)
    return {};
  const QVariant H = Driver->handle();
  if (!H.isValid() || qstrcmp(H.typeName(), "sqlite3*") != 0)
    return {};
  sqlite3* Handle = *static_cast<sqlite3* const*>(H.constData());
  const TApi* A = ApiOf(*Driver);
  if (!Handle || !A)
    return {};
  // The driver's code answers with the library found for it: a module that
  // links one library but is bound to another of another version is told
  // apart here.
  QSqlQuery q(Db);
  if (!q.exec(QStringLiteral("SELECT sqlite_source_id()")) || !q.next() ||
      q.value(0).toString() != QString::fromLatin1(A->SourceId()))
    return {};
  return {Handle, A};
}

int CompareUserText(void* Collator, int N1, const void* S1, int N2, const void* S2)
{
  return static_cast<const QCollator*>(Collator)->compare(
    QStringView(static_cast<const char16_t*>(S1), N1 / 2),
    QStringView(static_cast<const char16_t*>(S2), N2 / 2));
}

void FreeCollator(void* Collator) { delete static_cast<QCollator*>(Collator); }

QString ValueText(const TApi& A, sqlite3_value* V)
{
  // The text first, then its length (the library's rule).
  const void* P = A.ValueText16(V);
  const int N = A.ValueBytes16(V);
  return P ? QString(static_cast<const QChar*>(P), N / 2) : QString();
}

// LIKE without regard to case for every letter: '%' any run, '_' one
// character, Escape (when not null) makes the next character plain.
bool LikeMatches(const QString& Pattern, const QString& Value, QChar Escape)
{
  // The pattern as characters to match: each plain one folded, -1 for '%'
  // and -2 for '_'.
  constexpr char32_t AnyRun = char32_t(-1), One = char32_t(-2);
  std::vector<char32_t> P;
  bool Escaped = false;
  for (const char32_t C : Pattern.toUcs4()) {
    if (!Escaped && !Escape.isNull() && C == Escape.unicode())
      Escaped = true;
    else if (!Escaped && C == U'%')
      P.push_back(AnyRun);
    else if (!Escaped && C == U'_')
      P.push_back(One);
    else {
      P.push_back(QChar::toCaseFolded(C));
      Escaped = false;
    }
  }
  std::vector<char32_t> V;
  for (const char32_t C : Value.toUcs4())
    V.push_back(QChar::toCaseFolded(C));
  // The last '%' met is where a mismatch goes on from, one character later.
  size_t p = 0, v = 0, StarP = size_t(-1), StarV = 0;
  while (v < V.size()) {
    if (p < P.size() && P[p] != AnyRun && (P[p] == One || P[p] == V[v])) {
      ++p;
      ++v;
    } else if (p < P.size() && P[p] == AnyRun) {
      StarP = p++;
      StarV = v;
    } else if (StarP != size_t(-1)) {
      p = StarP + 1;
      v = ++StarV;
    } else
      return false;
  }
  while (p < P.size() && P[p] == AnyRun)
    ++p;
  return p == P.size();
}

// Registered only on handles of the library of GApi.
void Like(sqlite3_context* Context, int Argc, sqlite3_value** Argv)
{
  const TApi& A = GApi;
  for (int i = 0; i < Argc; ++i)
    if (A.ValueType(Argv[i]) == SQLITE_NULL) {
      A.ResultNull(Context);
      return;
    }
  try {
    QChar Escape;
    if (Argc == 3) {
      const QString E = ValueText(A, Argv[2]);
      if (E.size() != 1) {
        A.ResultError(Context, "ESCAPE expression must be a single character", -1);
        return;
      }
      Escape = E[0];
    }
    A.ResultInt(Context, LikeMatches(ValueText(A, Argv[0]), ValueText(A, Argv[1]), Escape) ? 1 : 0);
  } catch (...) {
    A.ResultError(Context, "out of memory", -1);
  }
}

int AskProgress(void* GoOn)
{
  try {
    return (*static_cast<const std::function<bool()>*>(GoOn))() ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

} // namespace

bool LimitValueLength(QSqlDatabase& Db, int MaxBytes)
{
  const auto [Handle, A] = HandleOf(Db);
  if (!Handle)
    return false;
  A->Limit(Handle, SQLITE_LIMIT_LENGTH, MaxBytes);
  return true;
}

bool AddUserTextRules(QSqlDatabase& Db, const QCollator& Collator)
{
  const auto [Handle, Found] = HandleOf(Db);
  if (!Handle)
    return false;
  const TApi& A = *Found;
  // The library frees the copy with the connection (and when the call fails).
  if (A.CreateCollation(Handle, UserTextCollation, SQLITE_UTF16, new QCollator(Collator), CompareUserText,
                        FreeCollator) != SQLITE_OK)
    return false;
  // "X LIKE Y" calls like(Y, X), with ESCAPE like(Y, X, E).
  for (int Args : {2, 3})
    if (A.CreateFunction(Handle, "like", Args, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, Like, nullptr,
                         nullptr, nullptr) != SQLITE_OK)
      return false;
  return true;
}

TQueryProgress::TQueryProgress(QSqlDatabase& Db, std::function<bool()> GoOn) : FGoOn(std::move(GoOn))
{
  const auto [Handle, A] = HandleOf(Db);
  if (!Handle || !FGoOn)
    return;
  // A few microseconds of the library's work between two calls.
  constexpr int Instructions = 100;
  A->ProgressHandler(Handle, Instructions, AskProgress, &FGoOn);
  FHandle = Handle;
  FApi = A;
}

TQueryProgress::~TQueryProgress()
{
  if (FHandle)
    FApi->ProgressHandler(FHandle, 0, nullptr, nullptr);
}

} // namespace sqlitelib
