#include "common/FakePrinter.h"

#include "platform/Canvas.h"
#include "platform/CanvasPrinter.h"

#include <gtest/gtest.h>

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
} // namespace platform_printer_list_test_cases
