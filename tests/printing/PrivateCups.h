#pragma once

// A cupsd of a test's own: configuration, spool and logs in a temp folder,
// a Unix socket to talk to (CUPS_SERVER), and queues the test adds: a
// cups-pdf queue writing PDF files into the folder, or a queue of a raster
// printer driver whose pages land in a file (a "file:" device), as a label
// printer would get them.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

// Waits for Ready, woken by changes in Folder; false after Ms milliseconds.
inline bool WaitInFolder(const QString& Folder, const std::function<bool()>& Ready, int Ms)
{
  if (Ready())
    return true;
  // Before the application object exists (a journey starts its server
  // first) there is no event loop to wait in.
  if (!QCoreApplication::instance()) {
    QElapsedTimer T;
    T.start();
    while (!Ready()) {
      if (T.elapsed() >= Ms)
        return false;
      QThread::msleep(100);
    }
    return true;
  }
  QFileSystemWatcher W({Folder});
  QEventLoop Loop;
  QTimer Timeout;
  Timeout.setSingleShot(true);
  QObject::connect(&Timeout, &QTimer::timeout, &Loop, &QEventLoop::quit);
  QObject::connect(&W, &QFileSystemWatcher::directoryChanged, &Loop, [&] {
    if (Ready())
      Loop.quit();
  });
  // A writer may finish a file without touching the folder again.
  QTimer Poll;
  QObject::connect(&Poll, &QTimer::timeout, &Loop, [&] {
    if (Ready())
      Loop.quit();
  });
  Poll.start(200);
  Timeout.start(Ms);
  Loop.exec();
  return Ready();
}

// Runs a tool; its output when it failed, else empty.
inline QString RunCupsTool(const QString& Program, const QStringList& Args, const QProcessEnvironment& Env)
{
  QProcess P;
  P.setProcessEnvironment(Env);
  P.setProcessChannelMode(QProcess::MergedChannels);
  P.start(Program, Args);
  if (!P.waitForFinished(30000))
    return QStringLiteral("timed out");
  return P.exitCode() == 0 ? QString() : QString::fromUtf8(P.readAll());
}

class PrivateCups
{
public:
  QString Skip;
  QString Queue = QStringLiteral("quira-test-%1").arg(::getpid());

  // With WithPdfQueue, the cups-pdf queue Queue is added.
  explicit PrivateCups(bool WithPdfQueue = true)
  {
    const QString Cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"});
    FLpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
    const QString Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    if (Cupsd.isEmpty() || FLpadmin.isEmpty())
      Skip = "cupsd or lpadmin is not installed";
    else if (WithPdfQueue && (!QFile::exists("/usr/lib/cups/backend/cups-pdf") || !QFile::exists(Ppd)))
      Skip = "the cups-pdf printer driver is not installed";
    else if (::geteuid() != 0)
      Skip = "a private cupsd runs its filters and backends as root only";
    else if (!FDir.isValid())
      Skip = "no temporary folder";
    if (!Skip.isEmpty())
      return;
    // The filters run as the lp user: the folders must let it through.
    QFile::setPermissions(FDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                         QFileDevice::ExeOther);
    for (const char* D : {"conf", "spool", "cache", "state", "log", "out", "pdfspool"})
      QDir(FDir.path()).mkdir(D);
    QDir(FDir.path()).mkdir("tmp");
    RunCupsTool("chgrp", {"lp", Path("tmp")}, QProcessEnvironment::systemEnvironment());
    RunCupsTool("chmod", {"1770", Path("tmp")}, QProcessEnvironment::systemEnvironment());
    Write("conf/cupsd.conf",
          QStringList{"Listen " + Socket(), "LogLevel warn", "Browsing Off", "WebInterface No",
                      "DefaultAuthType None", "<Location />", "  Order allow,deny", "  Allow all",
                      "</Location>", "<Policy default>", "  <Limit All>", "    Order deny,allow",
                      "  </Limit>", "</Policy>"});
    // "file:" devices take a raster queue's pages into a file of the test.
    Write("conf/cups-files.conf",
          QStringList{"ServerRoot " + Path("conf"), "RequestRoot " + Path("spool"),
                      "CacheDir " + Path("cache"), "StateDir " + Path("state"), "TempDir " + Path("tmp"),
                      "AccessLog " + Path("log/access_log"), "ErrorLog " + Path("log/error_log"),
                      "PageLog " + Path("log/page_log"), "ServerBin /usr/lib/cups", "DataDir /usr/share/cups",
                      "Sandboxing Relaxed", "FileDevice Yes"});
    if (WithPdfQueue) {
      // cups-pdf reads the settings of a queue named in its device address
      // from the system's CUPS folder only; this file is removed again.
      FPdfConf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(Queue);
      QFile C(FPdfConf);
      if (!C.open(QIODevice::WriteOnly)) {
        Skip = "cannot write " + FPdfConf;
        return;
      }
      C.write(QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %3\nGrp root\n")
                .arg(Path("out"), Path("pdfspool"), Path("log"))
                .toUtf8());
      C.close();
    }

    FCupsd.setProcessChannelMode(QProcess::MergedChannels);
    // A test that crashes takes its server with it.
    FCupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    FCupsd.start(Cupsd, {"-f", "-c", Path("conf/cupsd.conf"), "-s", Path("conf/cups-files.conf")});
    if (!FCupsd.waitForStarted(10000) || !WaitInFolder(
                                           FDir.path(), [this] { return QFile::exists(Socket()); }, 10000)) {
      Skip = "cupsd did not start: " + QString::fromUtf8(FCupsd.readAll());
      return;
    }
    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.insert("CUPS_SERVER", Socket());
    if (WithPdfQueue) {
      const QString Err = AddQueue(Queue, Ppd);
      if (!Err.isEmpty())
        Skip = "lpadmin failed: " + Err;
    }
  }
  // Another queue of the cups-pdf backend with the driver Ppd; the error, if
  // any.
  QString AddQueue(const QString& Name, const QString& Ppd)
  {
    return Admin({"-p", Name, "-v", "cups-pdf:/" + Queue, "-P", Ppd, "-E"});
  }
  // A queue of the driver Ppd whose output goes into the file Output.
  QString AddFileQueue(const QString& Name, const QString& Ppd, const QString& Output)
  {
    return Admin({"-p", Name, "-v", "file://" + Output, "-P", Ppd, "-E"});
  }
  // lpadmin with Args; the error, if any.
  QString Admin(const QStringList& Args)
  {
    const QString Err = RunCupsTool(FLpadmin, Args, FEnv);
    return Err.contains("deprecated") ? QString() : Err;
  }
  // Another tool of CUPS (cupsdisable, lpstat, ...) against this server; its
  // output.
  QString Tool(const QString& Name, const QStringList& Args)
  {
    QProcess P;
    P.setProcessEnvironment(FEnv);
    P.setProcessChannelMode(QProcess::MergedChannels);
    P.start(QStandardPaths::findExecutable(Name, {"/usr/sbin", "/usr/bin"}), Args);
    P.waitForFinished(30000);
    return QString::fromUtf8(P.readAll());
  }
  ~PrivateCups()
  {
    if (FCupsd.state() != QProcess::NotRunning) {
      FCupsd.terminate();
      if (!FCupsd.waitForFinished(10000))
        FCupsd.kill();
      FCupsd.waitForFinished(5000);
    }
    if (!FPdfConf.isEmpty())
      QFile::remove(FPdfConf);
  }

  QString Path(const QString& Name) const { return FDir.filePath(Name); }
  QString Socket() const { return Path("cups.sock"); }
  // The PDF the queue wrote, once it is complete.
  QString WaitForPdf(int Ms)
  {
    QString Found;
    WaitInFolder(
      Path("out"),
      [&] {
        const QFileInfoList L = QDir(Path("out")).entryInfoList({"*.pdf"}, QDir::Files);
        if (L.isEmpty() || !RunCupsTool("pdfinfo", {L.first().filePath()}, FEnv).isEmpty())
          return false;
        Found = L.first().filePath();
        return true;
      },
      Ms);
    return Found;
  }
  // Waits until the queue has no job left that is not done.
  bool WaitUntilIdle(const QString& Name, int Ms)
  {
    return WaitInFolder(
      Path("out"),
      [&] {
        return Tool("lpstat", {"-o", Name}).trimmed().isEmpty();
      },
      Ms);
  }
  QString ErrorLog() const
  {
    QFile F(Path("log/error_log"));
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()).right(3000) : QString();
  }

private:
  void Write(const QString& Name, const QStringList& Lines)
  {
    QFile F(Path(Name));
    if (F.open(QIODevice::WriteOnly))
      F.write((Lines.join('\n') + '\n').toUtf8());
  }
  QTemporaryDir FDir;
  QString FPdfConf;
  QString FLpadmin;
  QProcess FCupsd;
  QProcessEnvironment FEnv;
};
