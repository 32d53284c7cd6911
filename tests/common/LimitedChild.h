#pragma once

// A case that could read without end or wait for good runs in the child of
// a death test, under a limit of address space and of time: a reader that
// grows on /dev/zero meets the limit, one that waits on a pipe the alarm,
// and the case fails instead of taking the test program along. The child
// exits 0 when Body returned true, 1 when false, 2 when an allocation was
// refused, 3 on another exception; the alarm ends it by its signal.
//
//   GTEST_FLAG_SET(death_test_style, "threadsafe");
//   EXPECT_EXIT(ExitLimited([&] { return Refused(Name); }), testing::ExitedWithCode(0), "");

#include "common/PeakMemory.h"

#include <cstdio>
#include <new>

#include <sys/resource.h>
#include <unistd.h>

namespace limited_child {

template <class F>
[[noreturn]] void ExitLimited(F&& Body, long LimitMb = 256, unsigned Seconds = 20)
{
  const rlim_t Room = (rlim_t(peak_memory::StatusKb("VmSize")) << 10) + (rlim_t(LimitMb) << 20);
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

} // namespace limited_child
