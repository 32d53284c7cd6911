#pragma once

#include "printing/SqlLink.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// A database server asked whether it is there at all, before and after a
// connection: what the user is told when it is not; and the one session of
// a source with it.

enum class TServerAnswer : uint8_t {
  Answers, // it takes connections
  Silent,  // nothing answers at its address, or it is starting or stopping
  Unknown, // it cannot be asked (a database file, the client library missing)
};

// Asks the server of the link without logging in, so without a password.
// Blocks for a few seconds at most where the host does not answer.
TServerAnswer AskServer(const TSqlLink& Link);

// What the server of the link said to a login.
struct TLoginAnswer
{
  // It refused the login, or gave no answer in time.
  bool Refused = false;
  // The SQLSTATE of its refusal ("3D000": no such database, "28P01": a
  // wrong password); empty when it gave none.
  QString Code;
  // Its words for the refusal.
  QString Reason;
};

// Logs in once with the password and out again (TServerSession). Nothing is
// refused where the server cannot be asked so (a database file).
TLoginAnswer TryLogin(const TSqlLink& Link, const QString& Password);

// A driver's message on one line: its lines (the later ones indented by a
// tab) joined, every run of blanks made one blank.
QString DriverText(const QString& Text);

// The message for a login to the link that failed with the server's Code
// (empty when it is not known) and the driver's or server's Reason: the
// server is silent, it has no database of that name, or it refused the
// login; the reason follows on a line of its own where the program cannot
// say more itself. Logs in nowhere.
QString ConnectionFailedText(const TSqlLink& Link, const QString& Code, const QString& Reason);

// A column of a server's result: its name, its type by its number in the
// server's catalogue and the type's modifier (the precision and scale of a
// numeric; -1 for none).
struct TServerColumn
{
  QString Name;
  uint32_t Type = 0;
  int Modifier = -1;
};

struct pg_result;
struct TServerFunctions;

// A row of a server's result: each value as the server writes it.
class TServerRow
{
public:
  TServerRow(const TServerFunctions& F, pg_result* Result) : FF(F), FResult(Result) {}
  bool IsNull(int Column) const;
  // The value's bytes (UTF-8 text); empty for null.
  QByteArrayView Bytes(int Column) const;
  QString Text(int Column) const { return QString::fromUtf8(Bytes(Column)); }

private:
  const TServerFunctions& FF;
  pg_result* FResult;
};

struct pg_conn;

// The session of one source with a database server through its client
// library: a single login (a refused one is not tried again, also not
// without encryption where the library would), then the source's queries,
// whose values come as the server writes them, in UTF-8 and with dates in
// the ISO form ("2000-02-29 23:59:59.999999", "0044-03-15 BC",
// "infinity").
class TServerSession
{
public:
  // Logs in with Password; Answer() tells whether the server took it.
  TServerSession(const TSqlLink& Link, const QString& Password);
  ~TServerSession();
  TServerSession(const TServerSession&) = delete;
  TServerSession& operator=(const TServerSession&) = delete;

  // Whether the client library is there.
  static bool Available();
  bool IsOpen() const { return FConn != nullptr; }
  const TLoginAnswer& Answer() const { return FAnswer; }

  // Runs Sql, whose $1, $2, ... take the Params (a null text is NULL).
  // Columns hears of the result's columns before its rows, Row of each row
  // as it comes. GoOn is asked while the server works and between the rows;
  // false ends the query at the server, and Query returns false. A query
  // that fails raises Exception with the server's words, after the server's
  // name where it no longer answers.
  using TColumnsSeen = std::function<void(const QList<TServerColumn>&)>;
  using TRowSeen = std::function<void(const TServerRow&)>;
  bool Query(const QString& Sql, const QStringList& Params, const TColumnsSeen& Columns, const TRowSeen& Row,
             const std::function<bool()>& GoOn = nullptr);
  // Whether the last query failed by the server's refusal of it (its
  // state of class 22 or 42: a value or a comparison it does not take),
  // while the server still answers.
  bool Refused() const { return FRefused; }

private:
  [[noreturn]] void Failed(const QString& Words) const;

  TSqlLink FLink;
  const TServerFunctions* FF = nullptr;
  pg_conn* FConn = nullptr;
  TLoginAnswer FAnswer;
  bool FRefused = false;
};
