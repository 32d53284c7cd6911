#include "common/FakePrinter.h"

#include "platform/Canvas.h"
#include "platform/CanvasPrinter.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform_printer_list_test_cases {

using namespace platform;

// A machine without print queues still has the PDF printer; its name
// cannot clash with a queue's (queue names hold no blanks).
TEST(PrinterList, ThePdfPrinterIsAlwaysInstalled)
{
  SetApplicationPrinter(nullptr);
  const QStringList printers = ApplicationPrinter().InstalledPrinters();
  ASSERT_EQ(printers.size(), 1);
  EXPECT_EQ(printers[0], PdfPrinterName());
  EXPECT_TRUE(PdfPrinterName().contains(QLatin1Char(' ')));
  EXPECT_EQ(ApplicationPrinter().GetDeviceCaps(LOGPIXELSX), 600);
}

TEST(PrinterList, AFakeListReplacesItForItsLifetime)
{
  {
    FakePrinterList none({});
    EXPECT_TRUE(ApplicationPrinter().InstalledPrinters().isEmpty());
    EXPECT_EQ(none.Device->ListCalls, 1);
    EXPECT_EQ(ApplicationPrinter().GetDeviceCaps(HORZSIZE), 210);
  }
  EXPECT_EQ(ApplicationPrinter().InstalledPrinters(), QStringList{PdfPrinterName()});
}

// The program's printers are made when first used; until then the program
// knows it has one (the PDF printer) without asking the print system.
TEST(PrinterList, TheProgramsPrintersAreMadeWhenFirstUsed)
{
  int Made = 0;
  FakePrinterDevice* Device = nullptr;
  SetApplicationPrinterMaker([&] {
    ++Made;
    auto P = std::make_unique<FakePrinterDevice>();
    Device = P.get();
    return P;
  });
  EXPECT_TRUE(ApplicationHasPrinter());
  EXPECT_EQ(Made, 0);
  const QStringList Listed = ApplicationPrinter().InstalledPrinters();
  ASSERT_NE(Device, nullptr);
  EXPECT_EQ(Listed, Device->Printers);
  ApplicationPrinter().SetCopies(3);
  EXPECT_EQ(Made, 1);
  EXPECT_EQ(ApplicationPrinter().Copies(), 3);
  // Made once, then asked like any device.
  EXPECT_TRUE(ApplicationHasPrinter());
  Device->Printers.clear();
  EXPECT_FALSE(ApplicationHasPrinter());
  EXPECT_EQ(Made, 1);
  // A device set later replaces the maker's, and nullptr the default again.
  SetApplicationPrinterMaker([&] {
    ++Made;
    return std::make_unique<FakePrinterDevice>();
  });
  SetApplicationPrinter(nullptr);
  EXPECT_EQ(ApplicationPrinter().InstalledPrinters(), QStringList{PdfPrinterName()});
  EXPECT_EQ(Made, 1);
}
} // namespace platform_printer_list_test_cases
