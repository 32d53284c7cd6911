#include "printing/SqliteLibrary.h"

#include <QCollator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <vector>

#include <dlfcn.h>
#include <sqlite3.h>

namespace sqlitelib {

namespace {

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
};

// The functions of the loaded library; null when it is not loaded or lacks
// one. The library stays open: the functions are kept.
const TApi* Api()
{
  static const TApi* Loaded = []() -> const TApi* {
    void* Library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!Library)
      return nullptr;
    static TApi A;
    bool All = true;
    auto Get = [&](auto& F, const char* Name) {
      F = reinterpret_cast<std::remove_reference_t<decltype(F)>>(dlsym(Library, Name));
      All = All && F;
    };
    Get(A.SourceId, "sqlite3_sourceid");
    Get(A.Limit, "sqlite3_limit");
    Get(A.CreateCollation, "sqlite3_create_collation_v2");
    Get(A.CreateFunction, "sqlite3_create_function_v2");
    Get(A.ValueType, "sqlite3_value_type");
    Get(A.ValueText16, "sqlite3_value_text16");
    Get(A.ValueBytes16, "sqlite3_value_bytes16");
    Get(A.ResultInt, "sqlite3_result_int");
    Get(A.ResultNull, "sqlite3_result_null");
    Get(A.ResultError, "sqlite3_result_error");
    return All ? &A : nullptr;
  }();
  return Loaded;
}

// Db's handle when the loaded library is the one its driver uses.
sqlite3* HandleOf(QSqlDatabase& Db)
{
  const QVariant H = Db.driver()->handle();
  if (!H.isValid() || qstrcmp(H.typeName(), "sqlite3*") != 0)
    return nullptr;
  sqlite3* Handle = *static_cast<sqlite3* const*>(H.constData());
  const TApi* A = Api();
  if (!Handle || !A)
    return nullptr;
  QSqlQuery q(Db);
  if (!q.exec(QStringLiteral("SELECT sqlite_source_id()")) || !q.next() ||
      q.value(0).toString() != QString::fromLatin1(A->SourceId()))
    return nullptr;
  return Handle;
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

void Like(sqlite3_context* Context, int Argc, sqlite3_value** Argv)
{
  const TApi& A = *Api();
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

} // namespace

bool LimitValueLength(QSqlDatabase& Db, int MaxBytes)
{
  sqlite3* Handle = HandleOf(Db);
  if (!Handle)
    return false;
  Api()->Limit(Handle, SQLITE_LIMIT_LENGTH, MaxBytes);
  return true;
}

bool AddUserTextRules(QSqlDatabase& Db, const QCollator& Collator)
{
  sqlite3* Handle = HandleOf(Db);
  if (!Handle)
    return false;
  const TApi& A = *Api();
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

} // namespace sqlitelib
