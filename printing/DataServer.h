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

// The SQLSTATE with which the server of the link refuses a login with the
// password ("3D000": no such database, "28P01": a wrong password); empty
// when the login succeeds or the server gives no code. Blocks for a few
// seconds at most.
QString LoginState(const TSqlLink& Link, const QString& Password);

// A driver's message on one line: its lines (the later ones indented by a
// tab) joined, every run of blanks made one blank.
QString DriverText(const QString& Text);

// The message for a login to the link with Password that failed with the
// driver's Reason: the server is silent, it has no database of that name,
// or it refused the login; the driver's own words follow on a line of their
// own where the program cannot say more itself.
QString ConnectionFailedText(const TSqlLink& Link, const QString& Password, const QString& Reason);
