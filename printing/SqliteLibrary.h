#pragma once

class QCollator;
class QSqlDatabase;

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

} // namespace sqlitelib
