#pragma once

#include <QString>
#include <QStringList>

// The link of a database server or database file ("other source"), stored as
// "Driver=..;Host=..;Port=..;Database=..;User=..;". No password is stored.
struct TSqlLink
{
  QString Driver; // QSQLITE or QPSQL
  QString Host;
  int Port = 0;
  QString Database;
  QString User;

  QString ToString() const;
  // How the user knows the connection: "user@host/database" (the local
  // server "localhost").
  QString Where() const;
  // The server alone: its host, "localhost" for the local one.
  QString ServerName() const;
  // Raises Exception for a driver we do not offer.
  static TSqlLink Parse(const QString& Text);
  static QStringList Drivers();
};
