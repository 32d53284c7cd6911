#pragma once

#include "printing/SourceConnection.h"

#include <QString>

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

// A driver's message on one line: its lines (the later ones indented by a
// tab) joined, every run of blanks made one blank.
QString DriverText(const QString& Text);

// The message for a connection to the link that failed with the driver's
// Reason: the server is silent, or it refused the connection; the driver's
// own words follow on a line of their own.
QString ConnectionFailedText(const TSqlLink& Link, const QString& Reason);
