#pragma once

// How much memory a piece of code takes at its peak, measured in a child
// process of a death test (EXPECT_EXIT): the resident set's high-water mark
// is set back to the present size, the address space is limited, Body runs,
// and the child exits 0 when Body returned true and grew the resident set
// by no more than BudgetKb. It prints the growth either way; an allocation
// the limit refused exits 2.
//
//   GTEST_FLAG_SET(death_test_style, "threadsafe");
//   EXPECT_EXIT(ExitWithPeak([&] { return Read(Lie).isNull(); }, 16 << 10),
//               testing::ExitedWithCode(0), "");

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace peak_memory {

// A "Key: N kB" line of /proc/self/status; -1 when missing.
inline long StatusKb(const char* Key)
{
  FILE* F = std::fopen("/proc/self/status", "r");
  if (!F)
    return -1;
  char Line[256];
  long Value = -1;
  const size_t N = std::strlen(Key);
  while (std::fgets(Line, sizeof Line, F))
    if (std::strncmp(Line, Key, N) == 0 && Line[N] == ':') {
      Value = std::strtol(Line + N + 1, nullptr, 10);
      break;
    }
  std::fclose(F);
  return Value;
}

// The growth of the resident set's peak from its construction on, for
// benchmarks: what earlier cases freed goes back to the system first, then
// the high-water mark is set back to the present size. Where the mark cannot
// be set back (an old kernel, a closed /proc), Measured() is false.
class TPeakGrowth
{
public:
  TPeakGrowth()
  {
    ::malloc_trim(0);
    const int Refs = ::open("/proc/self/clear_refs", O_WRONLY);
    if (Refs >= 0) {
      FReset = ::write(Refs, "5", 1) == 1;
      ::close(Refs);
    }
    FStartKb = StatusKb("VmRSS");
  }
  bool Measured() const { return FReset; }
  long Kb() const { return FReset ? StatusKb("VmHWM") - FStartKb : 0; }
  double MiB() const { return double(Kb()) / 1024.0; }

private:
  bool FReset = false;
  long FStartKb = 0;
};

template <class F>
[[noreturn]] void ExitWithPeak(F&& Body, long BudgetKb, long LimitMb = 1024)
{
  // "5" sets the high-water mark back to the resident size.
  // Where it cannot (an old kernel, a closed /proc) the mark would still
  // hold the parent's peak: then the address-space limit alone judges.
  bool Reset = false;
  const int Refs = ::open("/proc/self/clear_refs", O_WRONLY);
  if (Refs >= 0) {
    Reset = ::write(Refs, "5", 1) == 1;
    ::close(Refs);
  }
  if (!Reset)
    std::fprintf(stderr, "the peak cannot be reset here: only the address-space limit counts\n");
  const long StartKb = StatusKb("VmRSS");
  const rlim_t Room = (rlim_t(StatusKb("VmSize")) << 10) + (rlim_t(LimitMb) << 20);
  const rlimit Limit{Room, Room};
  ::setrlimit(RLIMIT_AS, &Limit);
  int Code = 0;
  try {
    Code = Body() ? 0 : 1;
  } catch (const std::bad_alloc&) {
    Code = 2;
  }
  const long GrowthKb = StatusKb("VmHWM") - StartKb;
  std::fprintf(stderr, "peak growth %ld kB (budget %ld kB)\n", GrowthKb, BudgetKb);
  std::fflush(stderr);
  if (Code == 0 && Reset && GrowthKb > BudgetKb)
    Code = 1;
  std::_Exit(Code);
}

// Body in the child of a death test, under a limit of LimitMb MiB of
// address space beyond what the child maps already and of Seconds of time:
// a reader that grows on /dev/zero meets the limit, one that waits on a pipe
// the alarm, and the case fails instead of taking the test program along.
// Exits 0 when Body returned true, 1 when false, 2 when an allocation was
// refused, 3 on another exception; the alarm ends it by its signal.
//
//   EXPECT_EXIT(ExitWithinLimits([&] { return Refused(Lie); }, 1024, 60),
//               testing::ExitedWithCode(0), "");
template <class F>
[[noreturn]] void ExitWithinLimits(F&& Body, long LimitMb = 256, unsigned Seconds = 20)
{
  const rlim_t Room = (rlim_t(StatusKb("VmSize")) << 10) + (rlim_t(LimitMb) << 20);
  const rlimit Limit{Room, Room};
  ::setrlimit(RLIMIT_AS, &Limit);
  ::alarm(Seconds);
  int Code = 0;
  try {
    Code = Body() ? 0 : 1;
  } catch (const std::bad_alloc&) {
    Code = 2;
  } catch (...) {
    Code = 3;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(Code);
}

} // namespace peak_memory
