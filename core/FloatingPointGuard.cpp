#include "core/FloatingPointGuard.h"

#include <cfenv>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define QUIRA_X87 1
#endif

namespace {

#ifdef QUIRA_X87
// x87: all exceptions masked, 64-bit mantissa, round to nearest.
constexpr uint16_t kX87Control = 0x037F;
// SSE: all exceptions masked, round to nearest, no flush-to-zero.
constexpr uint32_t kMxcsrMask = 0xFFC0; // control bits, flags excluded
constexpr uint32_t kMxcsr = 0x1F80;

uint16_t X87Control()
{
  uint16_t cw;
  __asm__ volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

uint32_t Mxcsr()
{
  uint32_t v;
  __asm__ volatile("stmxcsr %0" : "=m"(v));
  return v;
}
#endif

} // namespace

void ResetFloatingPoint()
{
  // The default environment is exactly the mode we want on every target.
  std::fesetenv(FE_DFL_ENV);
#ifdef QUIRA_X87
  // Some drivers lower the x87 precision, which fesetenv may not restore
  // on every C library; set the control word as well.
  const uint16_t cw = kX87Control;
  __asm__ volatile("fclex\n\tfldcw %0" : : "m"(cw));
#endif
}

bool FloatingPointIsReset()
{
  if (std::fegetround() != FE_TONEAREST)
    return false;
#ifdef QUIRA_X87
  if ((X87Control() & 0x0F3F) != (kX87Control & 0x0F3F))
    return false;
  if ((Mxcsr() & kMxcsrMask) != kMxcsr)
    return false;
#endif
  return true;
}
