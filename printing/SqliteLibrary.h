#pragma once

#include <functional>

class QCollator;
class QSqlDatabase;
struct sqlite3;

// What the data sources ask of the SQLite library behind the driver's
// connections beyond SQL. The functions called on a connection's handle are
// those of the library the driver itself uses (a copy in its own module or
// the library it links), never another one loaded in the process; each
// answers false when there is none to reach.
namespace sqlitelib {

// Holds every value of Db to MaxBytes.
bool LimitValueLength(QSqlDatabase& Db, int MaxBytes);

// The collation of user texts: a text column declared with it compares
// (=, <, ORDER BY ...) as Collator does.
inline const char* const UserTextCollation = "USERTEXT";
// Adds that collation to Db, and a LIKE that matches without regard to
// case for every letter (the library's own folds only A to Z).
bool AddUserTextRules(QSqlDatabase& Db, const QCollator& Collator);

struct TApi;

// While it lives, GoOn is called every few steps of the library's work on
// Db's statements, also within one step of a query (a sort, an expensive
// computed column); a false answer, or an exception, stops the statement,
// which then fails as interrupted. Does nothing when the library cannot be
// reached (Active says so).
class TQueryProgress
{
public:
  TQueryProgress(QSqlDatabase& Db, std::function<bool()> GoOn);
  ~TQueryProgress();
  TQueryProgress(const TQueryProgress&) = delete;
  TQueryProgress& operator=(const TQueryProgress&) = delete;
  bool Active() const { return FHandle != nullptr; }

private:
  std::function<bool()> FGoOn;
  sqlite3* FHandle = nullptr;
  const TApi* FApi = nullptr;
};

} // namespace sqlitelib
