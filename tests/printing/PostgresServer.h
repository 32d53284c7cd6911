#pragma once

// A PostgreSQL server of a test's own: a fresh cluster in a temporary
// folder, reached only through a socket in that folder (no TCP port), run
// by an unprivileged user when the tests run as root. Where the server
// programs or the driver are missing, Reason says so and the test skips,
// but not in CI (CI=true), where they are installed: there a server that
// does not start fails the test (SKIP_WITHOUT_POSTGRES).

#include "printing/SourceConnection.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

class TestPostgresServer
{
public:
  // The user the tests log in as; the database is "postgres".
  QString User = QStringLiteral("etikett");
  // Set before Start: the server takes connections over TCP on 127.0.0.1
  // (a free port) with SSL, as a server on another machine does, besides
  // its socket; Link() then names that address.
  bool SslOverTcp = false;
  // Why the server is not running (empty while it runs).
  QString Reason;

  TestPostgresServer() = default;
  TestPostgresServer(const TestPostgresServer&) = delete;
  TestPostgresServer& operator=(const TestPostgresServer&) = delete;
  ~TestPostgresServer()
  {
    Stop();
    if (Home && !FConnection.isEmpty()) {
      QSqlDatabase::database(FConnection, false).close();
      QSqlDatabase::removeDatabase(FConnection);
    }
  }

  // Makes and starts the cluster. With a password the user logs in with it
  // (no login without one), else every local login is trusted.
  bool Start(const QString& Password = QString())
  {
    const QString initdb = Bin(QStringLiteral("initdb"));
    const QString pgctl = Bin(QStringLiteral("pg_ctl"));
    if (initdb.isEmpty() || pgctl.isEmpty())
      return Fail(QStringLiteral("initdb/pg_ctl not found"));
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
      return Fail(QStringLiteral("the QPSQL driver is not installed"));
    Home = std::make_unique<QTemporaryDir>();
    if (geteuid() == 0) {
      const passwd* pw = getpwnam(ServerUser().toLocal8Bit().constData());
      if (!pw || chown(QFile::encodeName(Home->path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
        return Fail(QStringLiteral("cannot hand the folder to an unprivileged user"));
    }
    QStringList init{QStringLiteral("-D"),        Data(),
                     QStringLiteral("-U"),        User,
                     QStringLiteral("--no-sync"), QStringLiteral("-E"),
                     QStringLiteral("UTF8"),      QStringLiteral("--locale=C")};
    if (Password.isEmpty())
      init << QStringLiteral("-A") << QStringLiteral("trust");
    else {
      const QString pwFile = Home->filePath(QStringLiteral("pw"));
      QFile f(pwFile);
      if (!f.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("cannot write the password file"));
      f.write(Password.toUtf8() + '\n');
      f.close();
      if (geteuid() == 0)
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
      init << QStringLiteral("-A") << QStringLiteral("scram-sha-256") << QStringLiteral("--pwfile") << pwFile;
    }
    QString out;
    if (!RunAs(initdb, init, &out))
      return Fail(QStringLiteral("initdb failed: ") + out);
    if (SslOverTcp) {
      const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
      if (openssl.isEmpty())
        return Fail(QStringLiteral("openssl not found"));
      if (!RunAs(openssl,
                 {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                  QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                  Home->filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                  Home->filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"), QStringLiteral("2"),
                  QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                 &out))
        return Fail(QStringLiteral("no certificate: ") + out);
      // The server takes no key that others may read.
      QFile::setPermissions(Home->filePath(QStringLiteral("key.pem")), QFile::ReadOwner | QFile::WriteOwner);
      FPort = FreePort();
      if (FPort <= 0)
        return Fail(QStringLiteral("no free port"));
    }
    if (!Run(QStringLiteral("start"), &out))
      return Fail(QStringLiteral("the server did not start: ") + out);
    FConnection = QStringLiteral("pgtest-%1").arg(quintptr(this));
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), FConnection);
    Db.setHostName(Home->path());
    if (FPort > 0)
      Db.setPort(FPort);
    Db.setUserName(User);
    Db.setPassword(Password);
    Db.setDatabaseName(QStringLiteral("postgres"));
    if (!Db.open())
      return Fail(QStringLiteral("cannot connect: ") + Db.lastError().text());
    return true;
  }

  // Stops the server at once (its data is thrown away with the folder).
  void Stop()
  {
    if (Pid() <= 0)
      return;
    const pid_t pid = Pid();
    kill(pid, SIGQUIT);
    for (int i = 0; i < 500 && kill(pid, 0) == 0; ++i)
      usleep(10000);
  }

  // Runs statements as the test's user; the first that fails is named.
  QString Exec(const QStringList& Statements)
  {
    QSqlDatabase Db = QSqlDatabase::database(FConnection);
    QSqlQuery q(Db);
    for (const QString& s : Statements)
      if (!q.exec(s))
        return s + QStringLiteral(": ") + q.lastError().text();
    return QString();
  }
  QSqlDatabase Database() const { return QSqlDatabase::database(FConnection); }

  // What the server wrote to its log so far.
  QString Log() const
  {
    QFile f(Home ? Home->filePath(QStringLiteral("log")) : QString());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  // Whether a test must have its server: in CI every package of the
  // server is installed.
  static bool Required() { return qEnvironmentVariable("CI") == QStringLiteral("true"); }

  // The socket folder, which the driver takes as the host.
  QString Host() const { return Home ? Home->path() : QString(); }
  QString Link() const
  {
    TSqlLink L;
    L.Driver = QStringLiteral("QPSQL");
    L.Host = SslOverTcp ? QStringLiteral("127.0.0.1") : Host();
    L.Port = SslOverTcp ? FPort : 0;
    L.Database = QStringLiteral("postgres");
    L.User = User;
    return L.ToString();
  }

private:
  std::unique_ptr<QTemporaryDir> Home;
  QString FConnection;
  int FPort = 0;

  // A TCP port nothing listens on now.
  static int FreePort()
  {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
      return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      port = ntohs(a.sin_port);
    close(s);
    return port;
  }

  bool Fail(const QString& Why)
  {
    Reason = Why;
    return false;
  }
  QString Data() const { return Home->filePath(QStringLiteral("data")); }

  pid_t Pid() const
  {
    if (!Home)
      return 0;
    QFile pidFile(Data() + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
      return 0;
    return pid_t(pidFile.readLine().trimmed().toInt());
  }

  bool Run(const QString& Command, QString* Out)
  {
    return RunAs(Bin(QStringLiteral("pg_ctl")),
                 {QStringLiteral("-D"), Data(), QStringLiteral("-l"), Home->filePath(QStringLiteral("log")),
                  QStringLiteral("-w"), QStringLiteral("-o"),
                  (SslOverTcp ? QStringLiteral("-c listen_addresses='127.0.0.1' -p %2 -c ssl=on "
                                               "-c ssl_cert_file=%1/cert.pem -c ssl_key_file=%1/key.pem ")
                                  .arg(Home->path())
                                  .arg(FPort)
                              : QStringLiteral("-c listen_addresses='' ")) +
                    QStringLiteral("-k %1 -c fsync=off -c log_connections=on").arg(Home->path()),
                  Command},
                 Out);
  }

  static QString Bin(const QString& Name)
  {
    QString p = QStandardPaths::findExecutable(Name);
    if (!p.isEmpty())
      return p;
    QDirIterator it(QStringLiteral("/usr/lib/postgresql"), QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList found;
    while (it.hasNext()) {
      const QString c = it.next() + QStringLiteral("/bin/") + Name;
      if (QFileInfo(c).isExecutable())
        found << c;
    }
    found.sort();
    return found.value(found.size() - 1);
  }

  static QString ServerUser()
  {
    return getpwnam("postgres") ? QStringLiteral("postgres") : QStringLiteral("nobody");
  }

  // Runs a program as the server's user (an unprivileged one when we are
  // root).
  static bool RunAs(const QString& Program, const QStringList& Args, QString* Out = nullptr)
  {
    QProcess p;
    if (geteuid() == 0)
      p.start(QStringLiteral("runuser"),
              QStringList{QStringLiteral("-u"), ServerUser(), QStringLiteral("--"), Program} + Args);
    else
      p.start(Program, Args);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (Out)
      *Out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return ok;
  }
};

// Skips the test when the server did not start (Server.Reason says why),
// and fails it instead in CI.
#define SKIP_WITHOUT_POSTGRES(Server)                                                                        \
  do {                                                                                                       \
    if (!(Server).Reason.isEmpty()) {                                                                        \
      if (TestPostgresServer::Required())                                                                    \
        FAIL() << "no PostgreSQL server in CI: " << (Server).Reason.toStdString();                           \
      GTEST_SKIP() << (Server).Reason.toStdString();                                                         \
    }                                                                                                        \
  } while (false)
