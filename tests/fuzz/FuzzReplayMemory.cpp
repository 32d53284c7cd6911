// The replay program's memory limit (see FuzzReplay.cpp), in a source of
// its own: the allocator's entry points are replaced here.
#include "FuzzReplay.h"

#include <cstdio>
#include <cstdlib>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUIRA_REPLAY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUIRA_REPLAY_SANITIZED 1
#endif

#ifndef QUIRA_REPLAY_SANITIZED
// The C library's own allocator under the names it exports for wrappers.
extern "C" void* __libc_malloc(size_t Size);
extern "C" void* __libc_calloc(size_t Count, size_t Size);
extern "C" void* __libc_realloc(void* Old, size_t Size);

namespace {
bool AbortOnFailedAllocation = false;

void* Allocated(void* P, size_t Size)
{
  if (!P && Size && AbortOnFailedAllocation) {
    char Text[96];
    const int N = std::snprintf(Text, sizeof Text, "fuzz_replay: allocation of %zu bytes failed\n", Size);
    if (N > 0)
      (void)!write(2, Text, size_t(N));
    std::abort();
  }
  return P;
}
} // namespace

extern "C" void* malloc(size_t Size) { return Allocated(__libc_malloc(Size), Size); }
extern "C" void* calloc(size_t Count, size_t Size)
{
  return Allocated(__libc_calloc(Count, Size), Count * Size);
}
extern "C" void* realloc(void* Old, size_t Size) { return Allocated(__libc_realloc(Old, Size), Size); }
#endif

void LimitAddressSpace(long Megabytes)
{
#ifndef QUIRA_REPLAY_SANITIZED
  // Few allocator arenas: each thread's arena reserves 64 MiB of addresses
  // that the readers never use.
  mallopt(M_ARENA_MAX, 2);
  const rlimit Limit{rlim_t(Megabytes) << 20, rlim_t(Megabytes) << 20};
  if (setrlimit(RLIMIT_AS, &Limit) != 0) {
    std::perror("setrlimit");
    std::exit(1);
  }
  AbortOnFailedAllocation = true;
#else
  (void)Megabytes;
#endif
}
