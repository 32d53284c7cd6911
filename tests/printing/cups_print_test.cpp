// Printing through CUPS: a private cupsd with a cups-pdf queue takes the
// number sheet; the PDF the queue writes is read back (its text comes back
// as outlines, so the marks are found by their pixels).
#include "MergeFigures.h"
#include "PdfPrintSupport.h"
#include "PrivateCups.h"

#include "core/FillData.h"
#include "core/GradientPainters.h"
#include "core/PrinterSupport.h"
#include "document/Barcode.h"
#include "document/Bild32.h"
#include "document/Rechteck.h"
#include "platform/CanvasPainter.h"
#include "platform/print/QtPrinter.h"
#include "printing/SourceConnection.h"
#include "printing/ui/PrinterPage.h"
#include "specials/VXBarcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>

#include <cups/cups.h>
#include <cups/raster.h>

namespace printing_cups_print_test_cases {

namespace {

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

namespace printing_cups_print_test_cases {

namespace {

// The first page of a CUPS raster file as a picture of one grey level per
// dot, with its resolution and the count of pages.
struct RasterPage
{
  QImage Image;
  int DpiX = 0, DpiY = 0;
  int Pages = 0;
  // Every page, when asked for.
  std::vector<QImage> All;
};

RasterPage ReadRaster(const QString& File, bool AllPages = false)
{
  RasterPage Out;
  QFile F(File);
  if (!F.open(QIODevice::ReadOnly))
    return Out;
  cups_raster_t* R = cupsRasterOpen(F.handle(), CUPS_RASTER_READ);
  if (!R)
    return Out;
  cups_page_header2_t H;
  while (cupsRasterReadHeader2(R, &H)) {
    std::vector<unsigned char> Line(H.cupsBytesPerLine);
    const bool First = Out.Pages++ == 0 || AllPages;
    QImage Img;
    if (First) {
      Out.DpiX = int(H.HWResolution[0]);
      Out.DpiY = int(H.HWResolution[1]);
      Img = QImage(int(H.cupsWidth), int(H.cupsHeight), QImage::Format_Grayscale8);
    }
    for (unsigned Y = 0; Y < H.cupsHeight; ++Y) {
      if (cupsRasterReadPixels(R, Line.data(), H.cupsBytesPerLine) == 0)
        break;
      if (!First)
        continue;
      uchar* D = Img.scanLine(int(Y));
      for (unsigned X = 0; X < H.cupsWidth; ++X) {
        if (H.cupsBitsPerPixel == 1) {
          // Black is 1 (a K colour space), most significant bit first.
          const bool Ink = Line[X / 8] & (0x80 >> (X % 8));
          D[X] = H.cupsColorSpace == CUPS_CSPACE_W ? (Ink ? 255 : 0) : (Ink ? 0 : 255);
        } else {
          const unsigned char V = Line[X * H.cupsBitsPerPixel / 8];
          D[X] = H.cupsColorSpace == CUPS_CSPACE_W ? V : uchar(255 - V);
        }
      }
    }
    if (First && Out.Image.isNull())
      Out.Image = Img;
    if (AllPages)
      Out.All.push_back(Img);
  }
  cupsRasterClose(R);
  return Out;
}

// A sheet of 2 x 7 labels of 105 x 42.4 mm, each with an EAN-13 of the
// smallest module the dots allow (31.5 mm wide: 13/1200 inch at 1200 dpi,
// two dots at 203 dpi).
constexpr float EanLabelW = 105, EanLabelH = 42.4f;
const QString EanDigits = QStringLiteral("400638133393");
const QString EanWithCheck = QStringLiteral("4006381333931");

void MakeEanSheet(FakePrintChild& Child, FakeDocumentContext& Ctx)
{
  Child.SetSheet(2, 7, EanLabelW, EanLabelH, 0, 0, 0, 0);
  TEinzelEtikett* D = Child.AddDesign(&Ctx, "EAN");
  auto B = std::make_unique<TBarcode>(&Ctx);
  B->Barcode().SetBarcodeType(btEAN13);
  B->Barcode().SetText(EanDigits);
  B->SetCenterX(EanLabelW / 2);
  B->SetCenterY(EanLabelH / 2);
  B->SetWidth(31.5);
  B->SetHeight(20);
  B->Recalc();
  D->AddFigure(std::move(B), false);
}

// How many labels of the page each reader decodes as the sheet's EAN.
std::pair<int, int> DecodedLabels(const RasterPage& Page, const QString& Folder)
{
  int Zbar = 0, Zxing = 0;
  const double Dots = Page.DpiX / 25.4;
  for (int L = 0; L < 14; ++L) {
    const QRect Cut(int((L % 2) * EanLabelW * Dots), int((L / 2) * EanLabelH * Dots), int(EanLabelW * Dots),
                    int(EanLabelH * Dots));
    const QString File = QStringLiteral("%1/label%2.png").arg(Folder).arg(L);
    Page.Image.copy(Cut).save(File);
    if (RunTool("zbarimg", {"-q", "--raw", "-Sean13.enable", File}).trimmed() == EanWithCheck)
      ++Zbar;
    if (RunTool("ZXingReader", {"-1", "-format", "EAN-13", File}).contains(EanWithCheck))
      ++Zxing;
  }
  return {Zbar, Zxing};
}

class CupsRasterTest : public CupsPrintTest
{
protected:
  CupsRasterTest() : Cups(false)
  {
    if (!Cups.Skip.isEmpty())
      return;
    Output = Cups.Path("out/label.raster");
    Skip = Cups.AddFileQueue(Queue, QUIRA_TEST_DATA "/ppd/label-203dpi.ppd", Output);
    qputenv("CUPS_SERVER", QFile::encodeName(Cups.Socket()));
    auto Device = std::make_unique<platform::QtPrinterDevice>(true);
    D = Device.get();
    platform::SetApplicationPrinter(std::move(Device));
  }
  // The queue of that name becomes the current printer.
  bool Choose(const QString& Name)
  {
    const int Index = int(D->InstalledPrinters().indexOf(Name));
    if (Index < 0)
      return false;
    D->SetPrinterIndex(Index);
    return D->DeviceName() == Name;
  }
  ~CupsRasterTest() override { platform::QtPrinterDevice::SetStoppedQueueQuestion(nullptr); }
  // Runs the print command, which says nothing, and reads back what
  // QueueName made of the job into Raster once the queue is idle (no
  // pages when it does not get there within WaitMs).
  RasterPage PrintedRaster(const QString& QueueName, const QString& Raster, bool AllPages = false,
                           int WaitMs = 60000)
  {
    Print();
    EXPECT_TRUE(Env.Fakes.Messages->Shown.isEmpty()) << Env.Fakes.Messages->Texts().join("; ").toStdString();
    const bool Idle = Cups.WaitUntilIdle(QueueName, WaitMs);
    EXPECT_TRUE(Idle) << Cups.ErrorLog().toStdString();
    return Idle ? ReadRaster(Raster, AllPages) : RasterPage();
  }
  PrivateCups Cups;
  QString Queue = QStringLiteral("quira-label-%1").arg(::getpid());
  QString Output;
  QString Skip = Cups.Skip;
  platform::QtPrinterDevice* D = nullptr;
};

} // namespace

// The queue's own resolution, from its driver's default or the choice the
// queue's settings made, is the resolution of the printer's capabilities
// and of the job.
TEST_F(CupsRasterTest, CapsTakeTheQueuesResolution)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  const struct
  {
    const char* Choice;
    int Dpi;
  } Cases[] = {{nullptr, 203}, {"300dpi", 300}, {"203dpi", 203}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Dpi);
    if (C.Choice) {
      ASSERT_EQ(Cups.Admin({"-p", Queue, "-o", QStringLiteral("Resolution=%1").arg(C.Choice)}), QString());
    }
    // Chosen again: the setup is read when a printer is chosen.
    ASSERT_TRUE(Choose(platform::PdfPrinterName()));
    EXPECT_EQ(D->GetDeviceCaps(platform::LOGPIXELSX), 600);
    ASSERT_TRUE(Choose(Queue));
    GetPrinterSupport().SetCustomPaperSize(210, 297);
    EXPECT_EQ(D->GetDeviceCaps(platform::LOGPIXELSX), C.Dpi);
    EXPECT_EQ(D->GetDeviceCaps(platform::LOGPIXELSY), C.Dpi);
    EXPECT_EQ(GetPrinterDpiX(), C.Dpi);
    // A4 as the toolkit keeps it, in whole points: 595 x 842.
    EXPECT_NEAR(D->GetDeviceCaps(platform::PHYSICALWIDTH), 595.0 / 72 * C.Dpi, 1);
    EXPECT_NEAR(D->GetDeviceCaps(platform::PHYSICALHEIGHT), 842.0 / 72 * C.Dpi, 1);
  }
}

// EAN-13s of the smallest module on a 203-dpi label printer: the queue
// rasterises the job at its resolution, and every label's code reads in
// both readers.
TEST_F(CupsRasterTest, EveryEanOfASheetReadsAt203Dpi)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  if (QStandardPaths::findExecutable("zbarimg").isEmpty() ||
      QStandardPaths::findExecutable("ZXingReader").isEmpty())
    GTEST_SKIP() << "zbarimg or ZXingReader is not installed";
  ASSERT_TRUE(Choose(Queue)) << D->InstalledPrinters().join(", ").toStdString();
  MakeEanSheet(Child, Ctx);
  Answers->Auswahl.SheetCount = 1;
  Answers->Auswahl.CountIsSheets = true;
  Answers->Auswahl.Pattern = QString(14, '1');
  const RasterPage Page = PrintedRaster(Queue, Output);
  ASSERT_EQ(Page.Pages, 1) << Cups.ErrorLog().toStdString();
  EXPECT_EQ(Page.DpiX, 203);
  EXPECT_EQ(Page.DpiY, 203);
  Page.Image.save(QUIRA_TEST_OUT "/cups_ean_203.png");
  QTemporaryDir Crops;
  const auto [Zbar, Zxing] = DecodedLabels(Page, Crops.path());
  EXPECT_EQ(Zbar, 14);
  EXPECT_EQ(Zxing, 14);
}

// A label of a radial, a conical and a square gradient, each from black to
// white, on a 203-dpi label printer: over every few dots the queue's
// raster is as dark as the bands their painters draw straight into the
// boxes at that resolution.
TEST_F(CupsRasterTest, GradientsPrintTheirBandsAt203Dpi)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  ASSERT_TRUE(Choose(Queue)) << D->InstalledPrinters().join(", ").toStdString();
  const struct
  {
    TGradienttyp Typ;
    float Angle, CentreX;
  } Boxes[] = {{gtRadial, 0, 16}, {gtKegel, 30, 48}, {gtRect, 20, 80}};
  constexpr float BoxW = 28, BoxH = 30, CentreY = 20;
  Child.SetSheet(1, 1, 96, 40, 0, 0, 0, 0);
  TEinzelEtikett* Design = Child.AddDesign(&Ctx, "Verlauf");
  for (const auto& B : Boxes) {
    auto R = std::make_unique<TRechteck>(&Ctx);
    R->SetCenterX(B.CentreX);
    R->SetCenterY(CentreY);
    R->SetWidth(BoxW);
    R->SetHeight(BoxH);
    TFillData& F = *R->Fill;
    F.SetFillKind(fkGradient);
    F.SetTyp(B.Typ);
    F.Palette().GetEntry(0)->SetColor(clBlack);
    F.Palette().GetEntry(1)->SetColor(clWhite);
    F.SetWinkel(B.Angle);
    F.SetAbstandX(0.1f);
    F.SetAbstandY(-0.1f);
    Design->AddFigure(std::move(R), false);
  }
  Answers->Auswahl.SheetCount = 1;
  Answers->Auswahl.CountIsSheets = true;
  Answers->Auswahl.Pattern = QStringLiteral("1");
  const RasterPage Page = PrintedRaster(Queue, Output);
  ASSERT_EQ(Page.Pages, 1) << Cups.ErrorLog().toStdString();
  ASSERT_EQ(Page.DpiX, 203);
  Page.Image.save(QUIRA_TEST_OUT "/cups_gradients_203.png");
  const double Dots = 203 / 25.4;
  for (const auto& B : Boxes) {
    const int Left = int(std::lround((B.CentreX - BoxW / 2) * Dots));
    const int Top = int(std::lround((CentreY - BoxH / 2) * Dots));
    const int W = int(std::lround((B.CentreX + BoxW / 2) * Dots)) - Left;
    const int H = int(std::lround((CentreY + BoxH / 2) * Dots)) - Top;
    TFillData F;
    F.Palette().GetEntry(0)->SetColor(clBlack);
    F.Palette().GetEntry(1)->SetColor(clWhite);
    platform::ImageCanvas Want(W, H);
    const TRect Box(0, 0, W, H);
    switch (B.Typ) {
    case gtRadial: PaintRadialGradient(Want, Box, F.Palette(), 1, 0, 0.1, -0.1); break;
    case gtKegel: PaintConeGradient(Want, Box, F.Palette(), B.Angle, 0.1, -0.1); break;
    default: PaintSquareGradient(Want, Box, F.Palette(), 1, 0, B.Angle, 0.1, -0.1); break;
    }
    const QImage Bands = Want.Snapshot();
    // Blocks of 8 x 8 dots inside the outline: the dither's ink against
    // the bands' grey.
    constexpr int Block = 8;
    int Worst = 0, Sum = 0, Count = 0;
    for (int y = 4; y + Block <= H - 4; y += Block)
      for (int x = 4; x + Block <= W - 4; x += Block) {
        int Printed = 0, Drawn = 0;
        for (int j = 0; j < Block; ++j)
          for (int i = 0; i < Block; ++i) {
            Printed += qGray(Page.Image.pixel(Left + x + i, Top + y + j));
            Drawn += qGray(Bands.pixel(x + i, y + j));
          }
        const int d = std::abs(Printed - Drawn) / (Block * Block);
        Worst = std::max(Worst, d);
        Sum += d;
        ++Count;
      }
    ASSERT_GT(Count, 100);
    EXPECT_LE(Sum / Count, 16) << B.Typ;
    EXPECT_LE(Worst, 64) << B.Typ;
  }
}

// A standard-resolution fax page (Group 3, 204 x 98 dpi) placed on a label
// as the picture tool places it, on a 203-dpi label printer: the square
// inch it holds is square in the queue's raster, at the width the page's
// 8.47 inches are placed at.
TEST_F(CupsRasterTest, AFaxPagePrintsInItsProportionsAt203Dpi)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  ASSERT_TRUE(Choose(Queue)) << D->InstalledPrinters().join(", ").toStdString();
  Child.SetSheet(1, 1, 96, 40, 0, 0, 0, 0);
  TEinzelEtikett* Design = Child.AddDesign(&Ctx, "Fax");
  auto Fax = std::make_unique<TBild32>(&Ctx);
  Fax->SetCenterX(48);
  Fax->SetCenterY(20);
  Fax->SetWidth(90);
  Fax->SetHeight(36);
  ASSERT_TRUE(Fax->LoadFromFile(QStringLiteral(QUIRA_TEST_DATA "/pictures/fax/fax_g3_204x98.tif")));
  Fax->AdjustToPicture();
  const double Width = Fax->Width;
  EXPECT_NEAR(Width / Fax->Height, (1728 / 204.0) / (400 / 98.0), 0.01);
  Design->AddFigure(std::move(Fax), false);
  Answers->Auswahl.SheetCount = 1;
  Answers->Auswahl.CountIsSheets = true;
  Answers->Auswahl.Pattern = QStringLiteral("1");
  const RasterPage Page = PrintedRaster(Queue, Output);
  ASSERT_EQ(Page.Pages, 1) << Cups.ErrorLog().toStdString();
  ASSERT_EQ(Page.DpiX, 203);
  ASSERT_EQ(Page.DpiY, 203);
  Page.Image.save(QUIRA_TEST_OUT "/cups_fax_203.png");
  QRect Inch;
  for (int y = 0; y < Page.Image.height(); ++y)
    for (int x = 0; x < Page.Image.width(); ++x)
      if (Page.Image.constScanLine(y)[x] < 128)
        Inch |= QRect(x, y, 1, 1);
  EXPECT_NEAR(Inch.width(), Width / (1728 / 204.0) * 203 / 25.4, 2);
  EXPECT_NEAR(Inch.height(), Inch.width(), 2)
    << "the fax's square inch is " << Inch.width() << " x " << Inch.height() << " dots";
}

// A workbook's UPC column formatted with dashes ("0\\-00000\\-00000\\-0")
// feeds a UPC-A barcode on a 203-dpi label printer: every label of the
// first sheet reads as the twelve digits the sheet shows, leading zero and
// check digit included.
TEST_F(CupsRasterTest, AWorkbooksUpcColumnReadsAt203Dpi)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  if (QStandardPaths::findExecutable("zbarimg").isEmpty())
    GTEST_SKIP() << "zbarimg is not installed";
  ASSERT_TRUE(Choose(Queue)) << D->InstalledPrinters().join(", ").toStdString();
  auto Source = OpenSourceConnection(dskExcel97, QStringLiteral(QUIRA_TEST_DATA "/sheetformats/poi_46250.xls"),
                                     QString(), nullptr);
  TDataSet Records;
  Source->Run(TQuerySpec{QStringLiteral("Item Info$"), QString(), 0}, Records, nullptr);
  ASSERT_GE(Records.RecordCount(), 24);
  const int Upc = Records.FindField(QStringLiteral("12 UPC"));
  ASSERT_GE(Upc, 0);
  QSet<QString> Codes;
  for (int r = 0; r < 24; ++r)
    Codes.insert(Records.DisplayText(r, Upc).remove(u'-'));
  ASSERT_TRUE(Codes.contains(QStringLiteral("042272005581")));

  JobContext MCtx;
  MCtx.Child = &Child;
  Child.SetSheet(3, 8, NumberBreite, NumberHoehe, 0, NumberRandOben, 0, 0);
  TEinzelEtikett* Design = Child.AddDesign(&MCtx, "UPC");
  auto B = NewFieldEan(&MCtx, 35, 18, 40, 20);
  B->Barcode().SetBarcodeType(btUPC_A);
  B->Barcode().SetText(QStringLiteral("03600029145"));
  B->Barcode().SetFieldName(QStringLiteral("12 UPC"));
  B->Recalc();
  Design->AddFigure(std::move(B), false);
  Child.Records = &Records;
  Answers->Dataset.Serial.Pattern = QString(24, '1');
  const RasterPage Page = PrintedRaster(Queue, Output);
  ASSERT_GE(Page.Pages, 1) << Cups.ErrorLog().toStdString();
  EXPECT_EQ(Page.DpiX, 203);
  QTemporaryDir Crops;
  const QString File = Crops.filePath(QStringLiteral("page1.png"));
  Page.Image.save(File);
  Page.Image.save(QUIRA_TEST_OUT "/cups_upc_203.png");
  const QStringList Read =
    RunTool("zbarimg", {"-q", "--raw", "-Supca.enable", File}).split(u'\n', Qt::SkipEmptyParts);
  EXPECT_EQ(QSet<QString>(Read.begin(), Read.end()), Codes);
  EXPECT_EQ(Read.size(), 24);
}

// A stopped queue: the job is not sent without a question ("No" sends
// nothing, "Yes" leaves it waiting in the queue).
TEST_F(CupsRasterTest, AStoppedQueueAsksBeforeTheJobGoes)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  platform::QtPrinterDevice::SetStoppedQueueQuestion(ConfirmStoppedPrinter);
  Cups.Tool("cupsdisable", {Queue});
  ASSERT_TRUE(Choose(Queue));
  MakeEanSheet(Child, Ctx);
  Answers->Auswahl.Pattern = QString(14, '1');
  const QString Asked =
    QStringLiteral("Der Drucker %1 ist angehalten: Der Druckauftrag wartet, bis der Drucker "
                   "wieder gestartet wird. Trotzdem drucken?")
      .arg(Queue);
  const struct
  {
    int Answer;
    bool Queued;
  } Cases[] = {{platform::mbNo, false}, {platform::mbYes, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Answer);
    Env.Fakes.Messages->Shown.clear();
    Env.Fakes.Messages->Answers.push_back(C.Answer);
    Print();
    ASSERT_EQ(Env.Fakes.Messages->Texts(), QStringList{Asked});
    EXPECT_EQ(Env.Fakes.Messages->Shown[0].Type, platform::MsgType::Confirmation);
    EXPECT_EQ(!Cups.Tool("lpstat", {"-o", Queue}).trimmed().isEmpty(), C.Queued);
  }
  EXPECT_FALSE(QFile::exists(Output));
}

// A queue deleted while the program runs: the job says that the printer is
// gone, and the printer lists (the wizard's box) no longer hold it.
TEST_F(CupsRasterTest, AGoneQueueIsNamedAndNoLongerListed)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  ASSERT_TRUE(Choose(Queue));
  ASSERT_EQ(Cups.Admin({"-x", Queue}), QString());
  MakeEanSheet(Child, Ctx);
  Answers->Auswahl.Pattern = QString(14, '1');
  Print();
  EXPECT_EQ(
    Env.Fakes.Messages->Texts(),
    QStringList{QStringLiteral("Der Druckauftrag wurde abgebrochen: Den Drucker %1 gibt es nicht mehr. Bitte "
                               "wählen Sie einen anderen Drucker.")
                  .arg(Queue)});
  EXPECT_FALSE(QFile::exists(Output));
  // The next job starts on a printer that is there.
  EXPECT_EQ(D->DeviceName(), platform::PdfPrinterName());

  QDialog Wizard;
  QComboBox Printers;
  QCheckBox Scanlines;
  QLabel OffsetX, OffsetY;
  TPrinterPage Page(Wizard, Printers, Scanlines, OffsetX, OffsetY);
  Page.FillPrinters();
  QStringList Listed;
  for (int i = 0; i < Printers.count(); ++i)
    Listed << Printers.itemData(i).toString();
  EXPECT_FALSE(Listed.contains(Queue)) << Listed.join(", ").toStdString();
  EXPECT_FALSE(D->InstalledPrinters().contains(Queue));
  // The job's printer now is one that is there.
  EXPECT_EQ(D->DeviceName(), platform::PdfPrinterName());
  EXPECT_EQ(Printers.currentData().toString(), platform::PdfPrinterName());
}

namespace {

// The 203-dpi label printer's driver with a resolution no printer has (1
// dpi) as its default.
QString OneDpiDriver(const QString& Folder)
{
  QFile Source(QUIRA_TEST_DATA "/ppd/label-203dpi.ppd");
  if (!Source.open(QIODevice::ReadOnly))
    return QString();
  QByteArray Ppd = Source.readAll();
  Ppd.replace("*DefaultResolution: 203dpi",
              "*DefaultResolution: 1dpi\n*Resolution 1dpi/1 DPI: \"<</HWResolution[1 1]/cupsBitsPerColor "
              "1/cupsColorOrder 0/cupsColorSpace 3>>setpagedevice\"");
  QFile Out(Folder + "/label-1dpi.ppd");
  if (!Out.open(QIODevice::WriteOnly))
    return QString();
  Out.write(Ppd);
  return Out.fileName();
}

} // namespace

// A driver whose resolution in force is 1 dpi: the job is laid out at, and
// sent for, the driver's usable resolution nearest 600 dpi (300 of its 203
// and 300), and the queue's page carries every label's code.
TEST_F(CupsRasterTest, AResolutionNoPrinterHasIsNotTheJobs)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  const QString Ppd = OneDpiDriver(Cups.Path("."));
  ASSERT_FALSE(Ppd.isEmpty());
  const QString OneDpi = Queue + "-1dpi";
  const QString Raster = Cups.Path("out/onedpi.raster");
  ASSERT_EQ(Cups.AddFileQueue(OneDpi, Ppd, Raster), QString());
  D->RefreshPrinters();
  ASSERT_TRUE(Choose(OneDpi)) << D->InstalledPrinters().join(", ").toStdString();
  GetPrinterSupport().SetCustomPaperSize(210, 297);
  EXPECT_EQ(D->GetDeviceCaps(platform::LOGPIXELSX), 300);
  EXPECT_EQ(D->GetDeviceCaps(platform::LOGPIXELSY), 300);
  MakeEanSheet(Child, Ctx);
  Answers->Auswahl.SheetCount = 1;
  Answers->Auswahl.CountIsSheets = true;
  Answers->Auswahl.Pattern = QString(14, '1');
  const RasterPage Page = PrintedRaster(OneDpi, Raster);
  ASSERT_EQ(Page.Pages, 1) << Cups.ErrorLog().toStdString();
  EXPECT_EQ(Page.DpiX, 300);
  Page.Image.save(QUIRA_TEST_OUT "/cups_ean_1dpi_driver.png");
  if (QStandardPaths::findExecutable("zbarimg").isEmpty() ||
      QStandardPaths::findExecutable("ZXingReader").isEmpty())
    GTEST_SKIP() << "zbarimg or ZXingReader is not installed";
  QTemporaryDir Crops;
  const auto [Zbar, Zxing] = DecodedLabels(Page, Crops.path());
  EXPECT_EQ(Zbar, 14);
  EXPECT_EQ(Zxing, 14);
}

// A queue that rejects jobs: the job is not sent, and the user reads which
// printer refused it and why in the user's language, then the print
// service's own words.
TEST_F(CupsRasterTest, ARejectingQueueIsNamedWithTheReasonInTheUsersLanguage)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  Cups.Tool("cupsreject", {Queue});
  ASSERT_TRUE(Choose(Queue));
  MakeEanSheet(Child, Ctx);
  Answers->Auswahl.Pattern = QString(14, '1');
  Localizer().SetLanguageFolder(QStringLiteral(":/lang/"));
  const struct
  {
    int Language;
    const char* Said;
    const char* Detail;
  } Cases[] = {
    {0, "Der Druckauftrag wurde abgebrochen: Der Drucker %1 nimmt zurzeit keine Druckaufträge an.",
     "Meldung des Druckdienstes: "},
    {1, "The print job was stopped: The printer %1 is not accepting print jobs at the moment.",
     "The print service reports: "},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Language);
    Localizer().SetLanguage(C.Language);
    Env.Fakes.Messages->Clear();
    Print();
    const QStringList Texts = Env.Fakes.Messages->Texts();
    ASSERT_EQ(Texts.size(), 1);
    const QStringList Parts = Texts[0].split("\r\n\r\n");
    ASSERT_EQ(Parts.size(), 2) << Texts[0].toStdString();
    EXPECT_EQ(Parts[0], QString::fromUtf8(C.Said).arg(Queue));
    EXPECT_TRUE(Parts[1].startsWith(QString::fromUtf8(C.Detail))) << Parts[1].toStdString();
    // No file of the job is named: it was never the user's.
    EXPECT_FALSE(Texts[0].contains(".pdf")) << Texts[0].toStdString();
  }
  Localizer().SetLanguage(0);
  EXPECT_FALSE(QFile::exists(Output));
}

// A print service that went away after the job began: the user reads that
// it cannot be reached and that the job was not sent.
TEST_F(CupsRasterTest, AnUnreachablePrintServiceIsSaid)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  ASSERT_TRUE(Choose(Queue));
  MakeEanSheet(Child, Ctx);
  Answers->Auswahl.Pattern = QString(14, '1');
  qputenv("CUPS_SERVER", QFile::encodeName(Cups.Path("gone.sock")));
  cupsSetServer(nullptr);
  Print();
  const QStringList Texts = Env.Fakes.Messages->Texts();
  ASSERT_EQ(Texts.size(), 1);
  EXPECT_TRUE(
    Texts[0].startsWith(QStringLiteral("Der Druckauftrag wurde abgebrochen: Der Druckdienst ist nicht "
                                       "erreichbar: Der Druckauftrag für den Drucker %1 wurde nicht "
                                       "gesendet.\r\n\r\nMeldung des Druckdienstes: ")
                          .arg(Queue)))
    << Texts[0].toStdString();
  EXPECT_FALSE(QFile::exists(Output));
}

// The printer of the next job deleted while no job ran: the next dialog
// that lists the printers names it and the one used instead.
TEST_F(CupsRasterTest, AQueueDeletedMeanwhileIsNamedWithTheOneUsedInstead)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  ASSERT_TRUE(Choose(Queue));
  ASSERT_EQ(Cups.Admin({"-x", Queue}), QString());
  QDialog Wizard;
  QComboBox Printers;
  QCheckBox Scanlines;
  QLabel OffsetX, OffsetY;
  TPrinterPage Page(Wizard, Printers, Scanlines, OffsetX, OffsetY);
  Page.FillPrinters();
  EXPECT_EQ(
    Env.Fakes.Messages->Texts(),
    QStringList{QStringLiteral("Den Drucker %1 gibt es nicht mehr. Druckaufträge gehen jetzt an: PDF Datei")
                  .arg(Queue)});
  EXPECT_EQ(Printers.currentData().toString(), platform::PdfPrinterName());
  // Said once.
  Page.FillPrinters();
  EXPECT_EQ(Env.Fakes.Messages->Shown.size(), 1);
}

namespace {

// The twelve digits of a UPC-A as a sheet shows it ("0-42272-00558-1"),
// when they are twelve and the last is their check digit; else empty.
QString UpcOf(QString Shown)
{
  Shown.remove(u'-');
  if (Shown.size() != 12)
    return QString();
  int Sum = 0;
  for (int i = 0; i < 12; ++i) {
    if (!Shown[i].isDigit())
      return QString();
    if (i < 11)
      Sum += Shown[i].digitValue() * (i % 2 == 0 ? 3 : 1);
  }
  return (10 - Sum % 10) % 10 == Shown[11].digitValue() ? Shown : QString();
}

} // namespace

// The public UPC workbook's column "12 UPC" feeds a UPC-A in a frame of
// 30 x 15 mm on labels of 38 x 20 mm, printed by record to a 203-dpi label
// printer: modules of two dots (the symbol 28.8 mm wide) fit the frame,
// where three (43.1 mm) ran past the label and were cut. Every code of the
// sheet reads in both readers, on every page of the run.
TEST_F(CupsRasterTest, EveryUpcOfAWorkbookReadsInA30mmFrameAt203Dpi)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  if (QStandardPaths::findExecutable("zbarimg").isEmpty() ||
      QStandardPaths::findExecutable("ZXingReader").isEmpty())
    GTEST_SKIP() << "zbarimg or ZXingReader is not installed";
  ASSERT_TRUE(Choose(Queue)) << D->InstalledPrinters().join(", ").toStdString();
  auto Source = OpenSourceConnection(
    dskExcel97, QStringLiteral(QUIRA_TEST_DATA "/sheetformats/poi_46250.xls"), QString(), nullptr);
  TDataSet Records;
  Source->Run(TQuerySpec{QStringLiteral("Item Info$"), QString(), 0}, Records, nullptr);
  const int Upc = Records.FindField(QStringLiteral("12 UPC"));
  ASSERT_GE(Upc, 0);
  QStringList Codes;
  for (int r = 0; r < Records.RecordCount(); ++r)
    if (const QString C = UpcOf(Records.DisplayText(r, Upc)); !C.isEmpty())
      Codes << C;
  ASSERT_GE(Codes.size(), 170);

  JobContext MCtx;
  MCtx.Child = &Child;
  Child.SetSheet(5, 14, 38, 20, 10, 8.5f, 0, 0);
  TEinzelEtikett* Design = Child.AddDesign(&MCtx, "UPC");
  auto B = NewFieldEan(&MCtx, 19, 10, 30, 15);
  B->Barcode().SetBarcodeType(btUPC_A);
  B->Barcode().SetText(QStringLiteral("03600029145"));
  B->Barcode().SetFieldName(QStringLiteral("12 UPC"));
  B->Recalc();
  Design->AddFigure(std::move(B), false);
  Child.Records = &Records;
  Answers->Dataset.Serial.Pattern = QString(70, '1');
  const RasterPage Pages = PrintedRaster(Queue, Output, true, 120000);
  ASSERT_EQ(Pages.DpiX, 203);
  ASSERT_EQ(Pages.Pages, (Records.RecordCount() + 69) / 70) << Cups.ErrorLog().toStdString();
  QTemporaryDir Crops;
  QStringList Zbar, Zxing;
  for (size_t p = 0; p < Pages.All.size(); ++p) {
    const QString File = Crops.filePath(QStringLiteral("page%1.png").arg(p));
    Pages.All[p].save(File);
    if (p == 0)
      Pages.All[p].save(QUIRA_TEST_OUT "/cups_upc_frame_203.png");
    Zbar << RunTool("zbarimg", {"-q", "--raw", "-Supca.enable", File}).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& Line : RunTool("ZXingReader", {"-1", "-format", "UPC-A", File}).split(u'\n'))
      for (const QString& Code : Codes)
        if (Line.contains(Code)) {
          Zxing << Code;
          break;
        }
  }
  Zbar.sort();
  Zxing.sort();
  Codes.sort();
  EXPECT_EQ(Zbar, Codes);
  EXPECT_EQ(Zxing, Codes);
}

// Every symbology at its narrowest module (a box of 1 mm) on a 203-dpi and a
// 300-dpi label printer: each code reads in both readers (Code 2/5 Standard
// in neither: no reader here knows it), and the bars of an EAN or UPC are
// two dots a module at 203 dpi and three at 300.
TEST_F(CupsRasterTest, EverySymbologyReadsAtItsNarrowestModuleAt203And300Dpi)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  if (QStandardPaths::findExecutable("zbarimg").isEmpty() ||
      QStandardPaths::findExecutable("ZXingReader").isEmpty())
    GTEST_SKIP() << "zbarimg or ZXingReader is not installed";
  const struct
  {
    uint8_t Type;
    const char* Text;
    const char* Read;               // what the readers give back contains this
    int BarModules;                 // from the first bar to the last, for EAN and UPC
    const char* ZbarRead = nullptr; // where zbar says it otherwise
  } Codes[] = {
    {btEAN8, "1234567", "12345670", 67},
    {btEAN13, "400638133393", "4006381333931", 95},
    {btEAN128, "(01)04006381333931", "04006381333931", 0},
    {btCode25Standard, "12345678", nullptr, 0},
    {btCode25Interleaved, "12345678", "12345678", 0},
    {btCode128, "QUIRA-128", "QUIRA-128", 0},
    {btCode39, "CODE39", "CODE39", 0},
    {btCodabar, "12345", "12345", 0},
    {btCode93, "CODE93", "CODE93", 0},
    {btITF14, "1234567890123", "12345678901231", 0},
    {btUPC_A, "03600029145", "036000291452", 95},
    // zbar gives a UPC-E as the UPC-A it stands for.
    {btUPC_E, "0425261", "04252614", 51, "042100005264"},
  };
  // One page-sized label, a code in each cell of 105 x 42.4 mm.
  constexpr float CellW = 105, CellH = 42.4f;
  Child.SetSheet(1, 1, 210, 297, 0, 0, 0, 0);
  TEinzelEtikett* Design = Child.AddDesign(&Ctx, "Codes");
  for (size_t i = 0; i < std::size(Codes); ++i) {
    auto B = std::make_unique<TBarcode>(&Ctx);
    B->Barcode().SetBarcodeType(Codes[i].Type);
    B->Barcode().SetText(QString::fromLatin1(Codes[i].Text));
    B->Barcode().SetShowText(false);
    B->SetCenterX(CellW * (i % 2) + CellW / 2);
    B->SetCenterY(CellH * (i / 2) + CellH / 2);
    B->SetWidth(1);
    B->SetHeight(20);
    B->Recalc();
    ASSERT_TRUE(B->Barcode().IsValid()) << i;
    Design->AddFigure(std::move(B), false);
  }
  for (const int Dpi : {203, 300}) {
    SCOPED_TRACE(Dpi);
    ASSERT_EQ(Cups.Admin({"-p", Queue, "-o", QStringLiteral("Resolution=%1dpi").arg(Dpi)}), QString());
    ASSERT_TRUE(Choose(platform::PdfPrinterName()));
    ASSERT_TRUE(Choose(Queue));
    QFile::remove(Output);
    const RasterPage Page = PrintedRaster(Queue, Output);
    ASSERT_EQ(Page.DpiX, Dpi) << Cups.ErrorLog().toStdString();
    Page.Image.save(QStringLiteral(QUIRA_TEST_OUT "/cups_symbologies_%1.png").arg(Dpi));
    QTemporaryDir Crops;
    const double Dots = Dpi / 25.4;
    for (size_t L = 0; L < std::size(Codes); ++L) {
      SCOPED_TRACE(BarcodeTypeNames().value(Codes[L].Type).toStdString());
      const QRect Cut(int((L % 2) * CellW * Dots), int((L / 2) * CellH * Dots), int(CellW * Dots),
                      int(CellH * Dots));
      // Not beyond the page: a copy fills what lies outside with black.
      const QImage Cell = Page.Image.copy(Cut & Page.Image.rect());
      const QString File = QStringLiteral("%1/code%2.png").arg(Crops.path()).arg(L);
      Cell.save(File);
      int Left = Cell.width(), Right = -1;
      for (int y = 0; y < Cell.height(); ++y)
        for (int x = 0; x < Cell.width(); ++x)
          if (qGray(Cell.pixel(x, y)) < 128) {
            Left = std::min(Left, x);
            Right = std::max(Right, x);
          }
      ASSERT_GE(Right, 0) << "nothing printed";
      if (Codes[L].BarModules) {
        EXPECT_NEAR(Right - Left + 1, Codes[L].BarModules * (Dpi == 203 ? 2 : 3), 2);
      }
      if (!Codes[L].Read)
        continue;
      const QString Want = QString::fromLatin1(Codes[L].Read);
      const QString Zbar = RunTool("zbarimg", {"-q", "--raw", File});
      EXPECT_TRUE(Zbar.contains(Codes[L].ZbarRead ? QString::fromLatin1(Codes[L].ZbarRead) : Want))
        << "zbarimg: " << Zbar.toStdString();
      const QString Zxing = RunTool("ZXingReader", {"-1", File});
      EXPECT_TRUE(Zxing.contains(Want)) << "ZXingReader: " << Zxing.toStdString();
    }
  }
}

// The codes of a narrow and a wide bar in frames of 30 x 15 mm on a label
// 38 mm wide, printed to a 203-dpi label printer: each prints without a
// question, with narrow elements of 3 dots and wide ones of 7 (a ratio of
// 2.33, inside what their standards allow under 0.5 mm), fits the label
// with its quiet zones and reads in both readers (standard 2 of 5 in
// neither: no reader here knows it). In units of 2 dots (narrow 4, wide 10)
// Code 39 "A1" needed 45.8 mm and interleaved 2 of 5 "1234" 38.3 mm.
TEST_F(CupsRasterTest, TwoWidthCodesFitA38mmLabelAndReadAt203Dpi)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  if (QStandardPaths::findExecutable("zbarimg").isEmpty() ||
      QStandardPaths::findExecutable("ZXingReader").isEmpty())
    GTEST_SKIP() << "zbarimg or ZXingReader is not installed";
  ASSERT_TRUE(Choose(Queue)) << D->InstalledPrinters().join(", ").toStdString();
  const struct
  {
    uint8_t Type;
    const char* Text;
    const char* Read; // what both readers give back; null: not read
    const char* Format;
  } Codes[] = {
    {btCode39, "A1", "A1B", "Code39"},
    {btCodabar, "1234", "1234", "Codabar"},
    {btCode25Interleaved, "1234", "012348", "ITF"},
    {btCode25Standard, "1234", nullptr, nullptr},
  };
  constexpr float Left = 10, Top = 10, W = 38, Cell = 25;
  Child.SetSheet(1, 1, W, Cell * std::size(Codes), Left, Top, 0, 0);
  TEinzelEtikett* Design = Child.AddDesign(&Ctx, "Codes");
  for (size_t i = 0; i < std::size(Codes); ++i) {
    auto B = std::make_unique<TBarcode>(&Ctx);
    B->Barcode().SetBarcodeType(Codes[i].Type);
    B->Barcode().SetText(QString::fromLatin1(Codes[i].Text));
    B->SetCenterX(W / 2);
    B->SetCenterY(Cell * i + Cell / 2);
    B->SetWidth(30);
    B->SetHeight(15);
    B->Recalc();
    ASSERT_TRUE(B->Barcode().IsValid()) << i;
    Design->AddFigure(std::move(B), false);
  }
  const RasterPage Page = PrintedRaster(Queue, Output);
  ASSERT_EQ(Page.DpiX, 203) << Cups.ErrorLog().toStdString();
  Page.Image.save(QUIRA_TEST_OUT "/cups_two_widths_203.png");
  QTemporaryDir Crops;
  const double Dots = Page.DpiX / 25.4;
  for (size_t L = 0; L < std::size(Codes); ++L) {
    SCOPED_TRACE(BarcodeTypeNames().value(Codes[L].Type).toStdString());
    // The label's width only: what lies beyond it is cut off.
    const QRect Cut(qRound(Left * Dots), qRound((Top + Cell * L) * Dots), qRound(W * Dots),
                    qRound(Cell * Dots));
    const QImage Label = Page.Image.copy(Cut);
    // Across the bars, 3 mm above the frame's middle.
    const int Row = qRound((Cell / 2 - 3) * Dots);
    QList<int> Runs;
    int First = -1, Last = -1;
    for (int x = 0; x < Label.width(); ++x)
      if (qGray(Label.pixel(x, Row)) < 128) {
        First = First < 0 ? x : First;
        Last = x;
      }
    ASSERT_GE(First, 0) << "no bars";
    for (int x = First, Run = 1; x <= Last; ++x, ++Run)
      if (x == Last || (qGray(Label.pixel(x, Row)) < 128) != (qGray(Label.pixel(x + 1, Row)) < 128)) {
        Runs << Run;
        Run = 0;
      }
    std::sort(Runs.begin(), Runs.end());
    Runs.erase(std::unique(Runs.begin(), Runs.end()), Runs.end());
    EXPECT_EQ(Runs, (QList<int>{3, 7}));
    // Ten narrow elements of quiet zone on each side within the label.
    EXPECT_GE(First, 30);
    EXPECT_LT(Last, Label.width() - 30);
    if (!Codes[L].Read)
      continue;
    const QString File = QStringLiteral("%1/label%2.png").arg(Crops.path()).arg(L);
    Label.save(File);
    const QString Want = QString::fromLatin1(Codes[L].Read);
    const QString Zbar = RunTool("zbarimg", {"-q", "--raw", File});
    EXPECT_TRUE(Zbar.contains(Want)) << "zbarimg: " << Zbar.toStdString();
    const QString Zxing = RunTool("ZXingReader", {"-1", "-format", Codes[L].Format, File});
    EXPECT_TRUE(Zxing.contains(Want)) << "ZXingReader: " << Zxing.toStdString();
  }
}

// A Code 128 fed by a field, in a frame of 30 x 10 mm on labels of 38 x 20
// mm, printed by record to a 203-dpi label printer. The first record fits,
// so nothing is asked before the run; the symbols of records 2 and 4 (36
// letters, "QUIRA-LONG-77") reach past their labels: they print cut, no
// reader finds them on the label, and the run names them afterwards. The
// others read in both readers, "QUIRA-12" too, whose 20 modules of layout
// quiet zone a side do not fit the label but the 10 its standard asks for
// do.
TEST_F(CupsRasterTest, RecordsWhoseCode128ReachesPastItsLabelAreNamedTheOthersRead)
{
  if (!Skip.isEmpty())
    GTEST_SKIP() << Skip.toStdString();
  if (QStandardPaths::findExecutable("zbarimg").isEmpty() ||
      QStandardPaths::findExecutable("ZXingReader").isEmpty())
    GTEST_SKIP() << "zbarimg or ZXingReader is not installed";
  ASSERT_TRUE(Choose(Queue)) << D->InstalledPrinters().join(", ").toStdString();
  const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ");
  const QStringList Values = {"A1", Letters, "B3", "QUIRA-LONG-77", "QUIRA-12"};
  TDataSet Records;
  Records.Fields = {{"Artikel", TFieldType::String, 0}};
  for (const QString& V : Values) {
    std::vector<QVariant> Row{V};
    Records.AppendRow(Row);
  }
  JobContext MCtx;
  MCtx.Child = &Child;
  constexpr float Left = 10, Top = 10, Gap = 4, W = 38, H = 20;
  Child.SetSheet(2, 4, W, H, Left, Top, Gap, Gap);
  TEinzelEtikett* Design = Child.AddDesign(&MCtx, "Artikel");
  auto B = std::make_unique<TBarcode>(&MCtx);
  B->Barcode().SetBarcodeType(btCode128);
  B->Barcode().SetText(QStringLiteral("0"));
  B->Barcode().SetFieldName(QStringLiteral("Artikel"));
  B->SetCenterX(W / 2);
  B->SetCenterY(H / 2);
  B->SetWidth(30);
  B->SetHeight(10);
  B->Recalc();
  Design->AddFigure(std::move(B), false);
  Child.Records = &Records;
  Answers->Dataset.Serial.Pattern = QString(8, '1');
  Print();
  EXPECT_EQ(Env.Fakes.Messages->Texts(),
            QStringList{QStringLiteral(
                          "Auf den Etiketten dieser Datensätze (Anzahl: 2) passte ein Barcode samt der Ruhezone, "
                          "die ein Scanner vor und hinter den Strichen braucht, nicht auf das Etikett: Er wurde "
                          "abgeschnitten oder ohne Ruhezone gedruckt und ist nicht sicher lesbar (Datensatz, "
                          "Feld und Wert: nötige Breite): \n2 (Artikel=%1: 112,9 mm)\n4 "
                          "(Artikel=QUIRA-LONG-77: 49,5 mm)")
                          .arg(Letters)});
  ASSERT_TRUE(Cups.WaitUntilIdle(Queue, 60000)) << Cups.ErrorLog().toStdString();
  const RasterPage Page = ReadRaster(Output);
  ASSERT_EQ(Page.Pages, 1) << Cups.ErrorLog().toStdString();
  ASSERT_EQ(Page.DpiX, 203);
  Page.Image.save(QUIRA_TEST_OUT "/cups_code128_records_203.png");
  QTemporaryDir Crops;
  const double Dots = Page.DpiX / 25.4;
  for (int L = 0; L < int(Values.size()); ++L) {
    SCOPED_TRACE(Values[L].toStdString());
    // The label as a scanner sees it once it is stuck on a box.
    const QRect Cut(qRound((Left + (L % 2) * (W + Gap)) * Dots), qRound((Top + (L / 2) * (H + Gap)) * Dots),
                    qRound(W * Dots), qRound(H * Dots));
    const QString File = QStringLiteral("%1/label%2.png").arg(Crops.path()).arg(L);
    Page.Image.copy(Cut).save(File);
    const bool Fits = L != 1 && L != 3;
    const QString Zbar = RunTool("zbarimg", {"-q", "--raw", File}).trimmed();
    const QString Zxing = RunTool("ZXingReader", {"-1", "-format", "Code128", File});
    if (Fits) {
      EXPECT_EQ(Zbar, Values[L]);
      EXPECT_TRUE(Zxing.contains(Values[L])) << Zxing.toStdString();
    } else {
      EXPECT_FALSE(Zbar.contains(Values[L])) << Zbar.toStdString();
      EXPECT_FALSE(Zxing.contains(Values[L])) << Zxing.toStdString();
    }
  }
}
} // namespace printing_cups_print_test_cases
