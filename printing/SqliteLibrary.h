#pragma once

class QCollator;
class QSqlDatabase;

// What the data sources ask of the SQLite library behind the driver's
// connections beyond SQL. The library's functions are called on a
// connection's handle only when the library the process has loaded is the
// driver's own (the connection answers the same source id), never on a
// copy built into the driver; each answers false when it cannot be done.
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
