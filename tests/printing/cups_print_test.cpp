// Printing through CUPS: a private cupsd with a cups-pdf queue takes the
// number sheet; the PDF the queue writes is read back (its text comes back
// as outlines, so the marks are found by their pixels).
#include "PdfPrintSupport.h"

#include "platform/print/QtPrinter.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <cups/cups.h>

#include <unistd.h>

namespace printing_cups_print_test_cases {

namespace {

// Waits for Ready, woken by changes in Folder; false after Ms milliseconds.
bool WaitInFolder(const QString& Folder, const std::function<bool()>& Ready, int Ms)
{
  if (Ready())
    return true;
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

QString Run(const QString& Program, const QStringList& Args, const QProcessEnvironment& Env)
{
  QProcess P;
  P.setProcessEnvironment(Env);
  P.setProcessChannelMode(QProcess::MergedChannels);
  P.start(Program, Args);
  if (!P.waitForFinished(30000))
    return QStringLiteral("timed out");
  return P.exitCode() == 0 ? QString() : QString::fromUtf8(P.readAll());
}

// A cupsd of its own: configuration, spool and logs in a temp folder, a
// Unix socket to talk to, a cups-pdf queue writing into the folder.
class PrivateCups
{
public:
  QString Skip;
  QString Queue = QStringLiteral("quira-test-%1").arg(::getpid());

  PrivateCups()
  {
    const QString Cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"});
    const QString Lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
    const QString Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
    if (Cupsd.isEmpty() || Lpadmin.isEmpty())
      Skip = "cupsd or lpadmin is not installed";
    else if (!QFile::exists("/usr/lib/cups/backend/cups-pdf") || !QFile::exists(Ppd))
      Skip = "the cups-pdf printer driver is not installed";
    else if (::geteuid() != 0)
      Skip = "a private cupsd runs its cups-pdf backend as root only";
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
    Run("chgrp", {"lp", Path("tmp")}, QProcessEnvironment::systemEnvironment());
    Run("chmod", {"1770", Path("tmp")}, QProcessEnvironment::systemEnvironment());
    Write("conf/cupsd.conf",
          QStringList{"Listen " + Socket(), "LogLevel warn", "Browsing Off", "WebInterface No",
                      "DefaultAuthType None", "<Location />", "  Order allow,deny", "  Allow all",
                      "</Location>", "<Policy default>", "  <Limit All>", "    Order deny,allow",
                      "  </Limit>", "</Policy>"});
    Write("conf/cups-files.conf",
          QStringList{"ServerRoot " + Path("conf"), "RequestRoot " + Path("spool"),
                      "CacheDir " + Path("cache"), "StateDir " + Path("state"), "TempDir " + Path("tmp"),
                      "AccessLog " + Path("log/access_log"), "ErrorLog " + Path("log/error_log"),
                      "PageLog " + Path("log/page_log"), "ServerBin /usr/lib/cups", "DataDir /usr/share/cups",
                      "Sandboxing Relaxed"});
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

    FCupsd.setProcessChannelMode(QProcess::MergedChannels);
    FCupsd.start(Cupsd, {"-f", "-c", Path("conf/cupsd.conf"), "-s", Path("conf/cups-files.conf")});
    if (!FCupsd.waitForStarted(10000) || !WaitInFolder(
                                           FDir.path(), [this] { return QFile::exists(Socket()); }, 10000)) {
      Skip = "cupsd did not start: " + QString::fromUtf8(FCupsd.readAll());
      return;
    }
    FEnv = QProcessEnvironment::systemEnvironment();
    FEnv.insert("CUPS_SERVER", Socket());
    FLpadmin = Lpadmin;
    const QString Err = AddQueue(Queue, Ppd);
    if (!Err.isEmpty())
      Skip = "lpadmin failed: " + Err;
  }
  // Another queue of the same backend with the driver Ppd; the error, if any.
  QString AddQueue(const QString& Name, const QString& Ppd)
  {
    const QString Err = Run(FLpadmin, {"-p", Name, "-v", "cups-pdf:/" + Queue, "-P", Ppd, "-E"}, FEnv);
    return Err.contains("deprecated") ? QString() : Err;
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
        if (L.isEmpty() || !Run("pdfinfo", {L.first().filePath()}, FEnv).isEmpty())
          return false;
        Found = L.first().filePath();
        return true;
      },
      Ms);
    return Found;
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

class CupsPrintTest : public PrintJobTest
{
protected:
  ~CupsPrintTest() override
  {
    platform::SetApplicationPrinter(nullptr);
    if (FHadServer)
      qputenv("CUPS_SERVER", FOldServer);
    else
      qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
  }
  QByteArray FOldServer = qgetenv("CUPS_SERVER");
  bool FHadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
};

} // namespace

TEST_F(CupsPrintTest, NumberSheetThroughACupsPdfQueue)
{
  RequirePoppler();
  PrivateCups Cups;
  if (!Cups.Skip.isEmpty())
    GTEST_SKIP() << Cups.Skip.toStdString();
  qputenv("CUPS_SERVER", QFile::encodeName(Cups.Socket()));
  auto Device = std::make_unique<platform::QtPrinterDevice>(true);
  platform::QtPrinterDevice* D = Device.get();
  platform::SetApplicationPrinter(std::move(Device));
  const QStringList Names = D->InstalledPrinters();
  ASSERT_TRUE(Names.contains(Cups.Queue)) << Names.join(", ").toStdString();
  EXPECT_EQ(Names.last(), platform::PdfPrinterName());
  D->SetPrinterIndex(int(Names.indexOf(Cups.Queue)));
  EXPECT_EQ(D->DeviceName(), Cups.Queue);
  EXPECT_GT(D->MaxCopies(), 1);
  TPrinterInfo Info;
  GetPrinterSupport().GetPrinterInfo(Info);
  EXPECT_EQ(Info.PrinterName, Cups.Queue);
  EXPECT_FALSE(Info.DriverName.isEmpty());

  MakeNumberSheet(Child, Ctx);
  Answers->Auswahl.LabelCount = 30;
  Answers->Auswahl.Pattern = QString(24, '1');
  Print();
  EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join("; ").toStdString();
  EXPECT_EQ(D->Paper().Paper, platform::DMPAPER_A4);

  const QString Pdf = Cups.WaitForPdf(60000);
  ASSERT_FALSE(Pdf.isEmpty()) << Cups.ErrorLog().toStdString();
  const PdfFacts F = ReadPdf(Pdf);
  EXPECT_EQ(F.Pages, 2);
  EXPECT_NEAR(F.WidthMM, 210, 0.5);
  EXPECT_NEAR(F.HeightMM, 297, 0.5);
  const int Dpi = 50;
  const QImage Img = SaveRaster(Pdf, QUIRA_TEST_OUT "/cups_sheet", Dpi);
  ASSERT_FALSE(Img.isNull());
  // Every label's black mark where it belongs, white around it.
  for (int P = 0; P < 24; ++P) {
    const double X = NumberBreite * (P % 3) + MarkX, Y = NumberHoehe * (P / 3) + NumberRandOben + MarkY;
    EXPECT_LT(qGray(PixelAt(Img, Dpi, X, Y)), 80) << P;
    EXPECT_TRUE(IsWhite(PixelAt(Img, Dpi, X + 4, Y))) << P;
    EXPECT_TRUE(IsWhite(PixelAt(Img, Dpi, X, Y - 4))) << P;
  }
}

// Landscape sheets are turned onto the paper the way the queue's driver
// says; the calibration offsets follow that turn.
TEST_F(CupsPrintTest, LandscapeTurnFollowsTheQueuesDriver)
{
  PrivateCups Cups;
  if (!Cups.Skip.isEmpty())
    GTEST_SKIP() << Cups.Skip.toStdString();
  QFile Source("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
  ASSERT_TRUE(Source.open(QIODevice::ReadOnly));
  QByteArray Ppd = Source.readAll();
  ASSERT_TRUE(Ppd.contains("*LandscapeOrientation: Plus90"));
  Ppd.replace("*LandscapeOrientation: Plus90", "*LandscapeOrientation: Minus90");
  QFile Turned(Cups.Path("minus90.ppd"));
  ASSERT_TRUE(Turned.open(QIODevice::WriteOnly));
  Turned.write(Ppd);
  Turned.close();
  const QString Clockwise = Cups.Queue + "-cw";
  ASSERT_EQ(Cups.AddQueue(Clockwise, Turned.fileName()), QString());
  qputenv("CUPS_SERVER", QFile::encodeName(Cups.Socket()));
  auto Device = std::make_unique<platform::QtPrinterDevice>(true);
  platform::QtPrinterDevice* D = Device.get();
  platform::SetApplicationPrinter(std::move(Device));
  const QStringList Names = D->InstalledPrinters();
  const std::pair<QString, int> Cases[] = {
    {Cups.Queue, 90}, {Clockwise, 270}, {platform::PdfPrinterName(), 90}};
  for (const auto& [Name, Angle] : Cases) {
    ASSERT_TRUE(Names.contains(Name)) << Name.toStdString();
    D->SetPrinterIndex(int(Names.indexOf(Name)));
    EXPECT_EQ(GetPrinterSupport().GetLandscapeAngle(), Angle) << Name.toStdString();
  }
}
} // namespace printing_cups_print_test_cases
