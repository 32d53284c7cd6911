// The PDF printer of the desktop printer service: its settings, the file
// question, and what reaches the file.
#include "common/FakeServices.h"
#include "platform/print/QtPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace platform_qt_printer_test_cases {

using namespace platform;

namespace {

QString PdfInfo(const QString& File)
{
  QProcess P;
  P.start(QStringLiteral("pdfinfo"), {File});
  P.waitForFinished(30000);
  return QString::fromUtf8(P.readAllStandardOutput());
}

} // namespace

TEST(QtPrinter, PdfPrinterIsAlwaysThereWithItsSettings)
{
  FakeServices Fakes;
  QtPrinterDevice P(false);
  EXPECT_EQ(P.InstalledPrinters(), QStringList({PdfPrinterName()}));
  EXPECT_TRUE(PdfPrinterName().contains(QLatin1Char(' ')));
  EXPECT_EQ(P.DeviceName(), PdfPrinterName());
  EXPECT_TRUE(P.Description().IsDefault);
  EXPECT_EQ(P.Paper().Paper, DMPAPER_A4);
  EXPECT_EQ(P.GetDeviceCaps(LOGPIXELSX), 600);
  // Qt keeps page sizes in whole points: A4 is 595 x 842.
  EXPECT_EQ(P.GetDeviceCaps(PHYSICALWIDTH), 4958);
  EXPECT_EQ(P.GetDeviceCaps(PHYSICALHEIGHT), 7017);
  EXPECT_EQ(P.GetDeviceCaps(PHYSICALOFFSETX), 0);
  EXPECT_EQ(P.MaxCopies(), 1);

  // Sizes of our own are taken and listed.
  EXPECT_TRUE(P.AddForm({"QX 100,00 x 50,00", 1000, 500, DMPAPER_USER}));
  bool Listed = false;
  for (const PaperInfo& I : P.Papers())
    Listed = Listed || I.Name == "QX 100,00 x 50,00";
  EXPECT_TRUE(Listed);
  EXPECT_TRUE(P.SetPaper({"QX 100,00 x 50,00", 1000, 500, DMPAPER_USER}));
  EXPECT_NEAR(P.GetDeviceCaps(PHYSICALWIDTH), 2362, 5);
  P.SetOrientation(poLandscape);
  EXPECT_NEAR(P.GetDeviceCaps(PHYSICALWIDTH), 1181, 5);
  EXPECT_NEAR(P.PortraitMetrics().Width, 2362, 5);
  EXPECT_NEAR(P.PortraitMetrics().Height, 1181, 5);
  P.ResetToDefaults();
  EXPECT_EQ(P.Paper().Name, QPageSize(QPageSize::A4).name());
  EXPECT_EQ(P.Orientation(), poPortrait);
}

// Linking the printer library makes the PDF printer the default of every
// program; without a default the program has no printer and no job starts.
TEST(QtPrinter, ThePrinterLibraryMakesThePdfPrinterTheDefault)
{
  SetApplicationPrinter(nullptr);
  EXPECT_NE(dynamic_cast<QtPrinterDevice*>(&ApplicationPrinter()), nullptr);

  SetDefaultPrinterMaker(nullptr);
  SetApplicationPrinter(nullptr);
  PrinterDevice& None = ApplicationPrinter();
  EXPECT_EQ(dynamic_cast<QtPrinterDevice*>(&None), nullptr);
  EXPECT_TRUE(None.InstalledPrinters().isEmpty());
  EXPECT_EQ(None.GetDeviceCaps(LOGPIXELSX), 600);
  EXPECT_EQ(None.GetDeviceCaps(HORZSIZE), 210);
  EXPECT_THROW(None.BeginDoc(), PrinterError);
  EXPECT_EQ(None.GetCanvas(), nullptr);

  SetDefaultPrinterMaker([] { return std::make_unique<QtPrinterDevice>(false); });
  SetApplicationPrinter(nullptr);
  EXPECT_NE(dynamic_cast<QtPrinterDevice*>(&ApplicationPrinter()), nullptr);
}

TEST(QtPrinter, PdfFileAskedKeptOnlyWhenTheJobEnds)
{
  FakeServices Fakes;
  QTemporaryDir Dir;
  QtPrinterDevice P(false);
  P.SetTitle("Etiketten");

  // No file named: the job is cancelled, without an error.
  P.BeginDoc();
  EXPECT_TRUE(P.Aborted());
  EXPECT_FALSE(P.Printing());
  ASSERT_EQ(Fakes.FileDialogs->SaveShown.size(), 1);
  EXPECT_EQ(Fakes.FileDialogs->SaveShown[0].FileName, "Etiketten.pdf");
  EXPECT_EQ(Fakes.FileDialogs->SaveShown[0].DefaultExt, "pdf");
  EXPECT_EQ(Fakes.FileDialogs->SaveShown[0].Title, "Etiketten");
  // A folder that is there, also for a user without a documents folder.
  EXPECT_TRUE(QFileInfo(Fakes.FileDialogs->SaveShown[0].Folder).isDir())
    << Fakes.FileDialogs->SaveShown[0].Folder.toStdString();

  // An existing file survives a cancelled job.
  const QString Name = Dir.filePath("out.pdf");
  {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("old");
  }
  Fakes.FileDialogs->SaveAnswers.push_back(Name);
  P.BeginDoc();
  ASSERT_TRUE(P.Printing());
  P.GetCanvas()->FillRect({0, 0, 100, 100});
  P.Abort();
  EXPECT_TRUE(P.Aborted());
  EXPECT_THROW(P.NewPage(), PrinterError);
  {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(F.readAll(), "old");
  }

  // Two pages, and the extension added.
  Fakes.FileDialogs->SaveAnswers.push_back(Dir.filePath("zwei"));
  P.BeginDoc();
  P.GetCanvas()->FillRect({0, 0, 100, 100});
  P.NewPage();
  P.GetCanvas()->FillRect({0, 0, 100, 100});
  P.EndDoc();
  EXPECT_FALSE(P.Aborted());
  EXPECT_EQ(P.PdfFileName(), Dir.filePath("zwei.pdf"));

  // A document's job: the dialog has the title given and proposes the
  // document's name with ".pdf" in the folder of the last PDF ...
  Fakes.FileDialogs->SaveShown.clear();
  P.SetPdfDialog("PDF Datei", "/anderswo/Reise 1.lzq");
  P.BeginDoc();
  EXPECT_TRUE(P.Aborted());
  // ... for that job only.
  P.BeginDoc();
  ASSERT_EQ(Fakes.FileDialogs->SaveShown.size(), 2);
  const struct
  {
    const char* Title;
    const char* FileName;
  } Asked[] = {{"PDF Datei", "Reise 1.pdf"}, {"Etiketten", "Etiketten.pdf"}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Fakes.FileDialogs->SaveShown[i].Title, Asked[i].Title) << i;
    EXPECT_EQ(Fakes.FileDialogs->SaveShown[i].FileName, Asked[i].FileName) << i;
    EXPECT_EQ(QDir(Fakes.FileDialogs->SaveShown[i].Folder), QDir(Dir.path())) << i;
  }
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
    GTEST_SKIP() << "pdfinfo is not installed";
  const QString Info = PdfInfo(Dir.filePath("zwei.pdf"));
  EXPECT_TRUE(Info.contains(QRegularExpression("Pages:\\s+2\\n"))) << Info.toStdString();
  EXPECT_TRUE(Info.contains("595 x 842 pts (A4)")) << Info.toStdString();
}

// A PDF that could not be written does not move the next question into its
// folder.
TEST(QtPrinter, FailedPdfKeepsTheFolderOfTheLastOne)
{
  FakeServices Fakes;
  QTemporaryDir Dir;
  QtPrinterDevice P(false);
  auto print = [&](const QString& Name) {
    Fakes.FileDialogs->SaveAnswers.push_back(Name);
    P.BeginDoc();
    P.GetCanvas()->FillRect({0, 0, 100, 100});
    P.EndDoc();
  };
  print(Dir.filePath("gut.pdf"));
  EXPECT_THROW(print("/proc/etiketten.pdf"), PrinterError);
  EXPECT_FALSE(QFileInfo::exists("/proc/etiketten.pdf"));
  Fakes.FileDialogs->SaveShown.clear();
  P.BeginDoc();
  ASSERT_EQ(Fakes.FileDialogs->SaveShown.size(), 1);
  EXPECT_EQ(QDir(Fakes.FileDialogs->SaveShown[0].Folder), QDir(Dir.path()));
}
} // namespace platform_qt_printer_test_cases
