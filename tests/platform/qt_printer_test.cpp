// The PDF printer of the desktop printer service: its settings, the file
// question, and what reaches the file.
#include "common/FakeServices.h"
#include "common/FullDisk.h"
#include "common/PeakMemory.h"
#include "platform/print/QtPrinter.h"
#include "platform/print/WholePdf.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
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

namespace {

// A PDF of two objects written by hand, its table's offsets counted out.
const QByteArray HandPdf = "%PDF-1.4\n"                                              // 0..8
                           "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"    // 9
                           "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n" // 58
                           "xref\n"                                                  // 110
                           "0 3\n"
                           "0000000000 65535 f \n"
                           "0000000009 00000 n \n"
                           "0000000058 00000 n \n"
                           "trailer\n<< /Size 3 /Root 1 0 R >>\n"
                           "startxref\n110\n%%EOF\n";

// Noise no compression shrinks: its PDF is as large as its pixels.
QImage Noise(int W, int H)
{
  QImage Img(W, H, QImage::Format_RGB32);
  QRandomGenerator R(7);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      Img.setPixel(X, Y, R.generate() | 0xFF000000u);
  return Img;
}

// A job of the PDF printer into File with a picture of noise; the error
// that ended it, if any.
QString PrintNoise(QtPrinterDevice& P, FakeServices& Fakes, const QString& File)
{
  Fakes.FileDialogs->SaveAnswers.push_back(File);
  try {
    P.BeginDoc();
    P.GetCanvas()->StretchDraw({0, 0, 400, 400}, Noise(200, 200));
    P.EndDoc();
  } catch (const PrinterError& E) {
    return E.Message();
  }
  return QString();
}

QStringList Left(const QString& Folder)
{
  return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST(QtPrinter, WholePdfCheckFindsAFileCutShortOrWithAGap)
{
  ASSERT_TRUE(IsWholePdf(HandPdf));
  const qsizetype Table = HandPdf.indexOf("xref");
  const struct
  {
    const char* Name;
    QByteArray Bytes;
  } Broken[] = {
    {"empty", ""},
    {"cut in the trailer", HandPdf.left(HandPdf.size() - 8)},
    {"cut in the table", HandPdf.left(Table + 20)},
    {"cut in an object", HandPdf.left(40)},
    // A write that failed on the way: what followed stands earlier.
    {"a gap in an object", QByteArray(HandPdf).remove(70, 10)},
    {"a gap before the table", QByteArray(HandPdf).remove(Table - 2, 1)},
    {"a table that points elsewhere", QByteArray(HandPdf).replace("0000000058", "0000000057")},
    {"no end mark", QByteArray(HandPdf).replace("%%EOF", "%%EOX")},
  };
  for (const auto& B : Broken)
    EXPECT_FALSE(IsWholePdf(B.Bytes)) << B.Name;

  // The PDF writer's own files.
  FakeServices Fakes;
  QTemporaryDir Dir;
  QtPrinterDevice P(false);
  ASSERT_EQ(PrintNoise(P, Fakes, Dir.filePath("noise.pdf")), QString());
  QFile F(Dir.filePath("noise.pdf"));
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  const QByteArray Written = F.readAll();
  EXPECT_TRUE(IsWholePdfFile(F.fileName()));
  EXPECT_FALSE(IsWholePdf(Written.left(Written.size() / 2)));
  EXPECT_FALSE(IsWholePdf(QByteArray(Written).remove(Written.size() / 3, 4096)));
}

namespace {

// A PDF of many objects laid out as the writer lays them out: Count objects
// of Pad bytes each, the table, the trailer.
QByteArray ManyObjectsPdf(int Count, int Pad)
{
  QByteArray B("%PDF-1.4\n");
  B.reserve(qsizetype(Count) * (Pad + 40) + qsizetype(Count) * 20 + 1024);
  std::vector<qsizetype> At;
  At.reserve(size_t(Count));
  const QByteArray Filler(Pad, 'x');
  for (int I = 1; I <= Count; ++I) {
    At.push_back(B.size());
    B += QByteArray::number(I) + " 0 obj\n(" + Filler + ")\nendobj\n";
  }
  const qsizetype Table = B.size();
  B += "xref\n0 " + QByteArray::number(Count + 1) + "\n0000000000 65535 f \n";
  for (const qsizetype A : At)
    B += QByteArray::number(A).rightJustified(10, '0') + " 00000 n \n";
  B += "trailer\n<< /Size " + QByteArray::number(Count + 1) + " >>\nstartxref\n" + QByteArray::number(Table) +
       "\n%%EOF\n";
  return B;
}

} // namespace

// The check of a written job looks at every object all over the file: a
// PDF of 64 MiB (a print job of many pictures) is checked without its
// pages staying in the process, and still found whole or cut short.
TEST(QtPrinter, WholePdfCheckOfALargeFileHoldsLittleOfIt)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir Dir;
  const QString Name = Dir.filePath("large.pdf");
  const QByteArray Pdf = ManyObjectsPdf(90000, 800);
  ASSERT_GT(Pdf.size(), 64 << 20);
  {
    QFile F(Name);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_EQ(F.write(Pdf), Pdf.size());
  }
  ASSERT_TRUE(IsWholePdf(Pdf));
  EXPECT_EXIT(peak_memory::ExitWithPeak([&] { return IsWholePdfFile(Name); }, 16 << 10),
              testing::ExitedWithCode(0), "");
  const QString Cut = Dir.filePath("cut.pdf");
  {
    QFile F(Cut);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_TRUE(F.write(QByteArray(Pdf).remove(Pdf.size() / 2, 100)) > 0);
  }
  EXPECT_FALSE(IsWholePdfFile(Cut));
}

// A temporary folder that fills while the job is written: the job fails,
// the PDF file named for it is not made (an older one stays as it was), and
// nothing of the job is left.
TEST(QtPrinter, FullTempFolderFailsTheJobAndLeavesNothing)
{
  FakeServices Fakes;
  QTemporaryDir Dir;
  const QString Temp = Dir.filePath("tmp");
  std::optional<FullDisk> Disk(std::in_place, Temp, 16 * 1024);
  const QByteArray SavedTemp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(Temp));
  QtPrinterDevice P(false);
  const QString Old = Dir.filePath("old.pdf");
  {
    QFile F(Old);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("old");
  }
  const struct
  {
    QString File;
    bool Existed;
  } Cases[] = {{Dir.filePath("new.pdf"), false}, {Old, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.File.toStdString());
    try {
      Fakes.FileDialogs->SaveAnswers.push_back(C.File);
      P.BeginDoc();
      P.GetCanvas()->StretchDraw({0, 0, 400, 400}, Noise(200, 200));
      P.EndDoc();
      ADD_FAILURE() << "the job was taken as printed";
    } catch (const PrinterError& E) {
      EXPECT_EQ(E.Fault(), PrinterFault::TempNotWritten);
      // The folder itself, not a file made up in it.
      EXPECT_EQ(QFileInfo(E.Subject()).absoluteFilePath(), QFileInfo(Temp).absoluteFilePath());
    }
    EXPECT_FALSE(P.Printing());
    EXPECT_EQ(QFileInfo::exists(C.File), C.Existed);
    EXPECT_TRUE(Left(Temp).isEmpty()) << Left(Temp).join(", ").toStdString();
  }
  Disk.reset();
  qputenv("TMPDIR", SavedTemp);
  QFile F(Old);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), "old");
}

// A PDF file on a full disk: the error names the file, the older file stays
// byte for byte, and nothing else is left in its folder.
TEST(QtPrinter, PdfFileOnAFullDiskKeepsTheOldOne)
{
  FakeServices Fakes;
  QTemporaryDir Dir;
  FullDisk Disk(16);
  if (!Disk.IsReal())
    GTEST_SKIP() << Disk.Why().toStdString();
  const QString Pdf = Disk.Path() + "/labels.pdf";
  {
    QFile F(Pdf);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("old");
  }
  QtPrinterDevice P(false);
  Fakes.FileDialogs->SaveAnswers.push_back(Pdf);
  P.BeginDoc();
  P.GetCanvas()->StretchDraw({0, 0, 400, 400}, Noise(200, 200));
  try {
    P.EndDoc();
    ADD_FAILURE() << "the job was taken as printed";
  } catch (const PrinterError& E) {
    EXPECT_EQ(E.Fault(), PrinterFault::FileNotWritten);
    EXPECT_EQ(E.Subject(), Pdf);
  }
  QFile F(Pdf);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly));
  EXPECT_EQ(F.readAll(), "old");
  EXPECT_EQ(Left(Disk.Path()), QStringList{"labels.pdf"});
}

// A picture reaches the PDF as it is: not as a JPEG, each pixel unchanged
// (pdfimages of poppler reads the picture back out of the file).
TEST(QtPrinter, PicturesReachThePdfWithoutLoss)
{
  if (QStandardPaths::findExecutable("pdfimages").isEmpty())
    GTEST_SKIP() << "pdfimages is not installed";
  FakeServices Fakes;
  QTemporaryDir Dir;
  QtPrinterDevice P(false);
  // A logo of many colours: the kind the PDF writer would store as a JPEG.
  QImage Logo(96, 64, QImage::Format_RGB32);
  for (int Y = 0; Y < Logo.height(); ++Y)
    for (int X = 0; X < Logo.width(); ++X)
      Logo.setPixel(X, Y, qRgb(X * 255 / 95, Y * 255 / 63, (X * Y) % 256));
  const QString Pdf = Dir.filePath("logo.pdf");
  Fakes.FileDialogs->SaveAnswers.push_back(Pdf);
  P.BeginDoc();
  P.GetCanvas()->StretchDraw({100, 100, 100 + 4 * 96, 100 + 4 * 64}, Logo);
  P.EndDoc();
  QProcess List;
  List.start("pdfimages", {"-list", Pdf});
  ASSERT_TRUE(List.waitForFinished(30000));
  const QStringList Lines = QString::fromUtf8(List.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(Lines.size(), 3) << Lines.join('\n').toStdString(); // two lines of heading, one picture
  const QStringList Columns = Lines[2].simplified().split(' ');
  ASSERT_GE(Columns.size(), 9);
  EXPECT_EQ(Columns[3], "96");
  EXPECT_EQ(Columns[4], "64");
  EXPECT_NE(Columns[8], "jpeg") << Lines[2].toStdString();
  QProcess Out;
  Out.start("pdfimages", {"-png", Pdf, Dir.filePath("out")});
  ASSERT_TRUE(Out.waitForFinished(30000));
  const QImage Back(Dir.filePath("out-000.png"));
  ASSERT_EQ(Back.size(), Logo.size());
  EXPECT_EQ(Back.convertToFormat(QImage::Format_RGB32), Logo);
}
} // namespace platform_qt_printer_test_cases
