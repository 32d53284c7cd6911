// Paper selection, printer status, the printable-area cache, carrying the
// paper to another printer, and the print offset.
#include "LocalizerEnv.h"
#include "common/FakePrinter.h"
#include "common/FullDisk.h"

#include "core/DruckPositionData.h"
#include "core/Exception.h"
#include "core/FloatingPointGuard.h"
#include "core/MemIniFile.h"
#include "core/PrinterSupport.h"
#include "core/RegIniFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cfenv>

namespace core_printer_support_test_cases {

using platform::PaperInfo;

namespace {

class PrinterSupportTest : public ::testing::Test
{
protected:
  PrinterSupportTest() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
  ~PrinterSupportTest() override { FreePrinterSupport(); }
  TLocalizerEnv Env;
  FakePrinterList Printer;
};

} // namespace

TEST_F(PrinterSupportTest, PaperWithinTwoMillimetresElseOwnSize)
{
  struct Case
  {
    float W, H;
    QString Added; // the size of our own, or empty when a listed paper fits
    QString Selected;
    int Code;
  } Cases[] = {
    {210, 297, "", "A4", 9},
    {211.5f, 297, "", "A4", 9},
    {208.1f, 295.1f, "", "A4", 9},
    {212, 297, "QX 212,00 x 297,00", "QX 212,00 x 297,00", 256},
    {297, 210, "QX 297,00 x 210,00", "QX 297,00 x 210,00", 256},
    {148, 210, "", "A5", 11},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.W << " x " << C.H);
    Printer->Log.clear();
    Printer->Forms.clear();
    EXPECT_TRUE(GetPrinterSupport().SetCustomPaperSize(C.W, C.H));
    EXPECT_EQ(Printer->LogOf("AddForm"),
              C.Added.isEmpty() ? QStringList() : QStringList{"AddForm " + C.Added});
    EXPECT_EQ(Printer->CurrentPaper.Name, C.Selected);
    EXPECT_EQ(Printer->CurrentPaper.Paper, C.Code);
  }
}

TEST_F(PrinterSupportTest, SameOddSizeTwice)
{
  // A driver that lists our sizes among its papers finds it the second time.
  EXPECT_TRUE(GetPrinterSupport().SetCustomPaperSize(297, 210));
  Printer->Log.clear();
  EXPECT_TRUE(GetPrinterSupport().SetCustomPaperSize(297, 210));
  EXPECT_EQ(Printer->Log, QStringList({"SetPaper QX 297,00 x 210,00"}));
  EXPECT_EQ(Printer->CurrentPaper.Width, 2970);
  EXPECT_EQ(Printer->CurrentPaper.Height, 2100);
  // One that does not: the size is replaced, then not found, so A4.
  Printer->FormsListed = false;
  Printer->Log.clear();
  EXPECT_FALSE(GetPrinterSupport().SetCustomPaperSize(297, 210));
  EXPECT_EQ(Printer->Log,
            QStringList({"DeleteForm QX 297,00 x 210,00", "AddForm QX 297,00 x 210,00", "SetPaper A4"}));
}

TEST_F(PrinterSupportTest, RefusedSizeFallsBackToA4AndSaysSo)
{
  // A driver with papers of its own only.
  Printer->OwnSizes = false;
  Printer->CurrentPaper = {"Letter", 2159, 2794, 1};
  EXPECT_FALSE(GetPrinterSupport().SetCustomPaperSize(100, 50));
  EXPECT_EQ(Printer->CurrentPaper.Name, "A4");
  EXPECT_TRUE(Printer->LogOf("AddForm").isEmpty());

  // Added forms the driver does not list as papers: A4 as well.
  Printer->OwnSizes = true;
  Printer->FormsListed = false;
  Printer->CurrentPaper = {"Letter", 2159, 2794, 1};
  EXPECT_FALSE(GetPrinterSupport().SetCustomPaperSize(100, 50));
  EXPECT_EQ(Printer->CurrentPaper.Name, "A4");

  // A listed paper the driver will not take, and A4 refused as well: the
  // paper stays as it was, tried once.
  Printer->Refused = {"A5", "A4"};
  Printer->CurrentPaper = {"Letter", 2159, 2794, 1};
  Printer->Log.clear();
  EXPECT_FALSE(GetPrinterSupport().SetCustomPaperSize(148, 210));
  EXPECT_EQ(Printer->CurrentPaper.Name, "Letter");
  EXPECT_TRUE(Printer->LogOf("SetPaper").isEmpty());

  EXPECT_EQ(TPrinterSupport::PaperSizeText(211.5f, 297), "211,50 x 297,00 mm");
}

TEST_F(PrinterSupportTest, StatusTextAndDescription)
{
  struct Case
  {
    bool Default;
    int Status;
    QString Text;
  } Cases[] = {
    {true, 0, " Standarddrucker; Bereit"},
    {false, 0, " Bereit"},
    {true, 0x402, " Standarddrucker; Der Drucker ist beschäftigt bzw nicht bereit. (402)."},
  };
  for (const Case& C : Cases) {
    Printer->Desc.IsDefault = C.Default;
    Printer->Desc.Status = C.Status;
    TPrinterInfo I;
    GetPrinterSupport().GetPrinterInfo(I);
    EXPECT_EQ(I.Status, C.Text);
    EXPECT_EQ(I.PrinterName, "Fake Printer");
    EXPECT_EQ(I.DriverName, "Fake driver");
    EXPECT_EQ(I.Comment, "A printer for tests");
  }
  // No printer: the description stays as it was.
  Printer->Printers.clear();
  TPrinterInfo I;
  I.Status = "unchanged";
  GetPrinterSupport().GetPrinterInfo(I);
  EXPECT_EQ(I.Status, "unchanged");
  EXPECT_THROW(GetPrinterSupport().ShowProperties(), Exception);
}

TEST_F(PrinterSupportTest, KeysAnglesCopiesAndColour)
{
  Printer->Printers = {"Büro\\Laser 1"};
  EXPECT_EQ(GetPrinterSupport().GetPrinterKey(), "BüroLaser 1");
  Printer->LandscapeAngleValue = 270;
  Printer->MaxCopiesValue = 99;
  Printer->DpiX = 300;
  Printer->DpiY = 600;
  Printer->ColorValue = false;
  EXPECT_EQ(GetPrinterSupport().GetLandscapeAngle(), 270);
  EXPECT_EQ(GetPrinterSupport().GetMaxCopies(), 99);
  GetPrinterSupport();
  EXPECT_EQ(GetPrinterDpiX(), 300);
  EXPECT_EQ(GetPrinterDpiY(), 600);
  EXPECT_FALSE(IsColorPrinting());
}

TEST_F(PrinterSupportTest, BorderCacheMeasuredOnceAndAgainWhenItsSectionIsGone)
{
  Printer->MarginLeft = 50;
  Printer->MarginTop = 60;
  Printer->MarginRight = 70;
  Printer->MarginBottom = 80;
  Printer->OrientationValue = platform::poLandscape;
  TPrinterBorders B;
  GetPrinterSupport().GetPrinterBorders(B);
  EXPECT_EQ(B.Width, 4961);
  EXPECT_EQ(B.Height, 7016);
  EXPECT_EQ(B.Left, 50);
  EXPECT_EQ(B.Top, 60);
  EXPECT_EQ(B.Right, 70);
  EXPECT_EQ(B.Bottom, 80);
  EXPECT_NEAR(B.LeftMM, 50 / 600.0 * 25.4, 1e-4);
  EXPECT_NEAR(B.HeightMM, 7016 / 600.0 * 25.4, 1e-3);
  // Measured in portrait without turning the user's printer.
  EXPECT_EQ(Printer->OrientationValue, platform::poLandscape);

  const QString File = GetUserDataFile("PrinterBorders.ini");
  TMyMemIniFile Ini;
  Ini.LoadFromFile(File);
  EXPECT_EQ(Ini.ReadString("Fake Printer", "Right", ""), "70");

  // The driver changed: the cache still answers.
  Printer->MarginLeft = 10;
  GetPrinterSupport().GetPrinterBorders(B);
  EXPECT_EQ(B.Left, 50);

  Ini.EraseSection("Fake Printer");
  Ini.SaveToFile(File);
  GetPrinterSupport().GetPrinterBorders(B);
  EXPECT_EQ(B.Left, 10);
}

// The cache's pixels are dots of the resolution they were measured at: a
// section of another resolution, or one kept before the resolution was
// written with it (when every print queue counted 1200 dots per inch), is
// measured again; one of the printer's resolution still answers.
TEST_F(PrinterSupportTest, BorderCacheOfAnotherResolutionIsMeasuredAgain)
{
  Printer->DpiX = Printer->DpiY = 203;
  Printer->MarginLeft = 20;
  const QString File = GetUserDataFile("PrinterBorders.ini");
  const struct
  {
    const char* Section;
    int Left;
  } Cases[] = {
    {"[Fake Printer]\r\nWidth=9921\r\nHeight=14031\r\nLeft=118\r\nTop=0\r\nRight=0\r\nBottom=0\r\n", 20},
    {"[Fake Printer]\r\nWidth=9921\r\nHeight=14031\r\nLeft=118\r\nTop=0\r\nRight=0\r\nBottom=0\r\n"
     "Dpi=1200\r\n",
     20},
    {"[Fake Printer]\r\nWidth=1679\r\nHeight=2375\r\nLeft=25\r\nTop=0\r\nRight=0\r\nBottom=0\r\n"
     "Dpi=203\r\n",
     25},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Section);
    {
      QFile F(File);
      ASSERT_TRUE(F.open(QIODevice::WriteOnly));
      F.write(C.Section);
    }
    TPrinterBorders B;
    GetPrinterSupport().GetPrinterBorders(B);
    EXPECT_EQ(B.Left, C.Left);
    EXPECT_NEAR(B.LeftMM, C.Left / 203.0 * 25.4, 1e-4);
    TMyMemIniFile Ini;
    Ini.LoadFromFile(File);
    EXPECT_EQ(Ini.ReadString("Fake Printer", "Dpi", ""), "203");
    EXPECT_EQ(Ini.ReadString("Fake Printer", "Left", ""), QString::number(C.Left));
  }
}

// The cache on a full disk: what is measured serves, no half-written file
// is left, and it is measured again next time.
TEST_F(PrinterSupportTest, BorderCacheOnAFullDiskStillGivesTheBorders)
{
  FullDisk disk;
  ASSERT_FALSE(disk.Path().isEmpty());
  qputenv("XDG_DATA_HOME", QFile::encodeName(disk.Path()));
  const QString folder = GetUserDataFolder();
  ASSERT_TRUE(folder.startsWith(disk.Path()));
  Printer->MarginLeft = 50;
  disk.Fill();
  TPrinterBorders B;
  EXPECT_NO_THROW(GetPrinterSupport().GetPrinterBorders(B));
  EXPECT_EQ(B.Left, 50);
  EXPECT_EQ(B.Width, 4961);
  Printer->MarginLeft = 10;
  EXPECT_NO_THROW(GetPrinterSupport().GetPrinterBorders(B));
  EXPECT_EQ(B.Left, 10);
  disk.Free();
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
  qputenv("XDG_DATA_HOME", QFile::encodeName(Env.Settings.Data()));
}

TEST_F(PrinterSupportTest, TakeOverPaperCarriesCodeNameOrSize)
{
  struct Case
  {
    PaperInfo Before;
    int Orientation;
    QStringList Log;
    QString Name;
    int Width;
  } Cases[] = {
    // A standard paper by its code.
    {{"A5", 1480, 2100, 11}, 2, {"ResetToDefaults", "SetPaper A5"}, "A5", 1480},
    // A paper of the driver's own with a name: the name goes along.
    {{"Etikettenbogen", 1000, 1500, 300},
     1,
     {"ResetToDefaults", "SetPaper Etikettenbogen"},
     "Etikettenbogen",
     1000},
    // Without a name: by its size.
    {{"", 1000, 1500, 300},
     1,
     {"ResetToDefaults", "AddForm QX 100,00 x 150,00", "SetPaper QX 100,00 x 150,00"},
     "QX 100,00 x 150,00",
     1000},
  };
  for (const Case& C : Cases) {
    Printer->CurrentPaper = C.Before;
    Printer->OrientationValue = C.Orientation;
    Printer->Forms.clear();
    Printer->Log.clear();
    EXPECT_TRUE(GetPrinterSupport().TakeOverPaper());
    EXPECT_EQ(Printer->Log, C.Log);
    EXPECT_EQ(Printer->CurrentPaper.Name, C.Name);
    EXPECT_EQ(Printer->CurrentPaper.Width, C.Width);
    EXPECT_EQ(Printer->OrientationValue, C.Orientation);
  }
  // A printer that takes neither: false.
  Printer->OwnSizes = false;
  Printer->Forms.clear();
  Printer->CurrentPaper = {"Etikettenbogen", 1000, 1500, 300};
  EXPECT_FALSE(GetPrinterSupport().TakeOverPaper());
}

TEST_F(PrinterSupportTest, OffsetsTurnForLandscapeAndSaveBack)
{
  struct Case
  {
    bool Rotated;
    int Angle;
    double X, Y;
  } Cases[] = {
    {false, 90, 1, 2},
    {true, 90, -2, 1},
    {true, 270, 2, -1},
    {true, 0, 2, -1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Rotated << " " << C.Angle);
    GetRegIniFile().WriteFloat("Drucker", "OffsetX", 1);
    GetRegIniFile().WriteFloat("Drucker", "OffsetY", 2);
    Printer->LandscapeAngleValue = C.Angle;
    TDruckPositionData D(C.Rotated);
    EXPECT_DOUBLE_EQ(D.OffsetX, C.X);
    EXPECT_DOUBLE_EQ(D.OffsetY, C.Y);
    GetRegIniFile().WriteFloat("Drucker", "OffsetX", 7);
    D.Save();
    EXPECT_DOUBLE_EQ(GetRegIniFile().ReadFloat("Drucker", "OffsetX", 0), 1);
    EXPECT_DOUBLE_EQ(GetRegIniFile().ReadFloat("Drucker", "OffsetY", 0), 2);
  }
}

TEST_F(PrinterSupportTest, OffsetTexts)
{
  TDruckPositionData D(false);
  EXPECT_EQ(D.OffsetX, 0);
  EXPECT_EQ(D.GetOffsetXText(), "keine Verschiebung");
  EXPECT_EQ(D.GetOffsetYText(), "keine Verschiebung");
  D.OffsetX = -0.5;
  D.OffsetY = -2;
  EXPECT_EQ(D.GetOffsetXText(), "0,5 mm nach links");
  EXPECT_EQ(D.GetOffsetYText(), "2 mm nach oben");
  D.OffsetX = 1.5;
  D.OffsetY = 0.25;
  EXPECT_EQ(D.GetOffsetXText(), "1,5 mm nach rechts");
  EXPECT_EQ(D.GetOffsetYText(), "0,25 mm nach unten");
}
// A driver that leaves another rounding mode behind in its dialog or
// while it changes the paper: the mode is ours again afterwards.
TEST_F(PrinterSupportTest, DriverCallsLeaveTheFloatingPointModeReset)
{
  Printer->Printers = {"Laser"};
  Printer->PropertiesOk = true;
  int DriverRuns = 0;
  Printer->DriverCode = [&] {
    ++DriverRuns;
    std::fesetround(FE_UPWARD);
  };
  const std::pair<const char*, std::function<void()>> Calls[] = {
    {"properties", [] { GetPrinterSupport().ShowProperties(); }},
    {"custom paper", [] { GetPrinterSupport().SetCustomPaperSize(100, 50); }},
    {"paper taken over", [] { GetPrinterSupport().TakeOverPaper(); }},
  };
  for (const auto& [Name, Call] : Calls) {
    ResetFloatingPoint();
    const int Before = DriverRuns;
    Call();
    EXPECT_GT(DriverRuns, Before) << Name; // the driver did change the mode
    EXPECT_TRUE(FloatingPointIsReset()) << Name;
  }
  Printer->DriverCode = {};
  ResetFloatingPoint();
}
} // namespace core_printer_support_test_cases
