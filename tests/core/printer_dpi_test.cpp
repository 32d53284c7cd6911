#include "core/PrinterDpi.h"

#include <gtest/gtest.h>

namespace core_printer_dpi_test_cases {

// 600 without a printer; an installed query answers; a query that knows no
// printer (0, negative or absurd values) falls back to 600 per direction.
TEST(PrinterDpi, QueryAndFallback)
{
  EXPECT_EQ(GetPrinterDpiX(), 600);
  EXPECT_EQ(GetPrinterDpiY(), 600);
  struct Case
  {
    TPrinterDpi Answer;
    int X, Y;
  };
  const Case cases[] = {
    {{300, 300}, 300, 300}, {{1200, 600}, 1200, 600},   {{0, 0}, 600, 600},
    {{-72, 360}, 600, 360}, {{2000000, 203}, 600, 203},
  };
  for (const Case& c : cases) {
    SetPrinterDpiQuery([&] { return c.Answer; });
    EXPECT_EQ(GetPrinterDpiX(), c.X);
    EXPECT_EQ(GetPrinterDpiY(), c.Y);
  }
  SetPrinterDpiQuery(nullptr);
  EXPECT_EQ(GetPrinterDpiX(), 600);
}
} // namespace core_printer_dpi_test_cases
