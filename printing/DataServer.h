#pragma once

#include "printing/SqlLink.h"

#include <QString>

#include <cstdint>

// A database server asked whether it is there at all, before and after a
// connection: what the user is told when it is not.

enum class TServerAnswer : uint8_t {
  Answers, // it takes connections
  Silent,  // nothing answers at its address, or it is starting or stopping
  Unknown, // it cannot be asked (a database file, the client library missing)
};

// Asks the server of the link without logging in, so without a password.
// Blocks for a few seconds at most where the host does not answer.
TServerAnswer AskServer(const TSqlLink& Link);

// What the server of the link said to one login of the program's own.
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

// Logs in once with the password, without the driver, and logs out again:
// the login whose refusal the user is told of, so that a wrong password
// costs one failed attempt (servers lock accounts after a few). Nothing is
// refused where the server cannot be asked so (a database file, the client
// library missing). Blocks for a few seconds at most.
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
