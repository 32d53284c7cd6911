#include "core/FloatingPointGuard.h"
#include "core/Numerics.h"
#include "core/ui/WindowFloatingPoint.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <cfenv>

namespace core_floating_point_guard_test_cases {

namespace {

// Read at run time, so that the compiler cannot round at build time.
volatile long double kHalf = 2.5L;

// Stands for a printer driver that leaves its own rounding mode behind.
void ForeignCall(int Mode)
{
  std::fesetround(Mode);
#if defined(__x86_64__) || defined(__i386__)
  unsigned short cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  cw &= ~0x0300; // x87 precision lowered to 24 bits
  __asm__ volatile("fldcw %0" : : "m"(cw));
#endif
}

TEST(FloatingPointGuard, RestoresRoundToNearestAfterForeignCode)
{
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    {
      FloatingPointGuard guard;
      ForeignCall(mode);
      EXPECT_FALSE(FloatingPointIsReset());
      // What would go wrong without the guard.
      EXPECT_FALSE(Round(kHalf) == 2 && Round(-kHalf) == -2 && Round(kHalf + 1) == 4) << mode;
    }
    EXPECT_TRUE(FloatingPointIsReset()) << mode;
    EXPECT_EQ(Round(kHalf), 2);
    EXPECT_EQ(Round(-kHalf), -2);
    EXPECT_EQ(Round(kHalf + 1), 4);
  }
}

TEST(FloatingPointGuard, ExtendedPrecisionIsBack)
{
  ForeignCall(FE_TONEAREST);
  ResetFloatingPoint();
  volatile long double one = 1.0L, tiny = 0x1p-40L;
  volatile long double sum = one + tiny;
  // With the 24-bit mantissa the tiny part would be lost.
  EXPECT_NE(sum - one, 0.0L);
  EXPECT_TRUE(FloatingPointIsReset());
}

// Code run while a native window is made (here: before it, standing in for
// the platform's) leaves the mode changed until the reset is installed.
TEST(FloatingPointGuard, WindowCreationResetsTheMode)
{
  for (bool Installed : {false, true}) {
    if (Installed)
      InstallWindowFloatingPointReset();
    ForeignCall(FE_UPWARD);
    QWidget W;
    (void)W.winId(); // makes the native window
    EXPECT_EQ(FloatingPointIsReset(), Installed);
    ResetFloatingPoint();
  }
}

} // namespace
} // namespace core_floating_point_guard_test_cases
