#pragma once

// An SQLite driver with a copy of the library of its own, as a driver built
// with one would be: the system's library file is loaded a second time under
// another name, so that the process holds two libraries of the same version
// and this driver's connections belong to the second, which the program
// cannot reach. It runs plain SQL (placeholders are filled in as text) and
// answers "sqlite3*" for its handle, as the Qt driver does.

#include <QSqlDriver>
#include <QSqlDriverCreator>
#include <QString>

struct sqlite3;

class SqliteCopyDriver : public QSqlDriver
{
  Q_OBJECT
public:
  SqliteCopyDriver();
  ~SqliteCopyDriver() override;

  // Whether the copy could be loaded; Why says why not.
  static bool Available(QString* Why = nullptr);

  bool hasFeature(DriverFeature Feature) const override;
  bool open(const QString& Db, const QString& User, const QString& Password, const QString& Host, int Port,
            const QString& Options) override;
  void close() override;
  QSqlResult* createResult() const override;
  QVariant handle() const override;
  QStringList tables(QSql::TableType Type) const override;

  // The longest value the connection allows, asked of the copy itself.
  int LengthLimit() const;

private:
  sqlite3* FDb = nullptr;
};

// Makes SqliteCopyDriver the driver of Name while it lives (the plugin of
// that name comes back afterwards).
class SqliteCopyDriverAs
{
public:
  explicit SqliteCopyDriverAs(const QString& Name);
  ~SqliteCopyDriverAs();
  SqliteCopyDriverAs(const SqliteCopyDriverAs&) = delete;
  SqliteCopyDriverAs& operator=(const SqliteCopyDriverAs&) = delete;

private:
  QString FName;
};
