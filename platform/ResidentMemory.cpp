/*
 * Reads memory figures from Linux /proc and /sys files. The first is the resident set of a
 * process, taken from statm. The second is an estimate of the memory this program can still get:
 * the smallest of the system's MemAvailable, what its memory control group leaves of the group's
 * limit, and what its address-space rlimit leaves. Each helper returns -1 when its file is
 * unreadable or no limit is set, and AvailableMemoryBytes skips those values. The helpers open and
 * close their files on every call and share no state.
 */
#include "platform/ResidentMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

namespace {

// The first number of a small file, -1 without one ("max" included).
qint64 MemoryNumberIn(const std::string& Path)
{
  FILE* f = std::fopen(Path.c_str(), "r");
  if (!f)
    return -1;
  long long v = -1;
  // A non-numeric first token, such as cgroup v2's "max" for an unlimited group, fails the scan
  // and leaves -1.
  if (std::fscanf(f, "%lld", &v) != 1)
    v = -1;
  std::fclose(f);
  return v;
}

// MemAvailable of /proc/meminfo in bytes, -1 when missing.
qint64 SystemAvailableBytes()
{
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f)
    return -1;
  char Line[256];
  qint64 Bytes = -1;
  while (std::fgets(Line, sizeof Line, f)) {
    long long kB = 0;
    if (std::sscanf(Line, "MemAvailable: %lld kB", &kB) == 1) {
      // Converts kB to bytes by a shift of 10, so 2048 kB gives 2097152.
      Bytes = qint64(kB) << 10;
      break;
    }
  }
  std::fclose(f);
  return Bytes;
}

// What the program's memory control group leaves of its limit, -1 without
// a limit.
qint64 ControlGroupLeftBytes()
{
  FILE* f = std::fopen("/proc/self/cgroup", "r");
  if (!f)
    return -1;
  char Line[1024];
  qint64 Left = -1;
  // Keeps the smallest remainder over every group line. A limit of 512 MiB with 200 MiB used gives
  // 312 MiB, and a later remainder of 100 MiB replaces it. A -1 from a missing file or "max" is
  // skipped.
  auto Take = [&Left](qint64 Limit, qint64 Used) {
    // Unlimited groups state a number near the largest there is.
    if (Limit <= 0 || Used < 0 || Limit >= (qint64(1) << 60))
      return;
    const qint64 L = std::max<qint64>(0, Limit - Used);
    Left = Left < 0 ? L : std::min(Left, L);
  };
  while (std::fgets(Line, sizeof Line, f)) {
    Line[std::strcspn(Line, "\r\n")] = 0;
    // The group path follows the last colon, for example "/app" in "0::/app".
    const char* Path = std::strrchr(Line, ':');
    if (!Path)
      continue;
    const std::string Group = Path + 1;
    // The cgroup v2 line has hierarchy 0 and no controller list, and its files are memory.max and
    // memory.current.
    if (std::strncmp(Line, "0::", 3) == 0) {
      const std::string Dir = "/sys/fs/cgroup" + Group;
      Take(MemoryNumberIn(Dir + "/memory.max"), MemoryNumberIn(Dir + "/memory.current"));
    } else if (std::strstr(Line, ":memory:")) {
      // For cgroup v1, tries the group's own directory under the memory controller first, then the
      // controller's root, and uses the first that has a limit file.
      for (const std::string& Dir : {"/sys/fs/cgroup/memory" + Group, std::string("/sys/fs/cgroup/memory")})
        if (MemoryNumberIn(Dir + "/memory.limit_in_bytes") >= 0) {
          Take(MemoryNumberIn(Dir + "/memory.limit_in_bytes"),
               MemoryNumberIn(Dir + "/memory.usage_in_bytes"));
          break;
        }
    }
  }
  std::fclose(f);
  return Left;
}

// What the address-space limit leaves, -1 without one.
qint64 AddressSpaceLeftBytes()
{
  rlimit L{};
  if (::getrlimit(RLIMIT_AS, &L) != 0 || L.rlim_cur == RLIM_INFINITY)
    return -1;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f)
    return -1;
  long size = 0;
  const int got = std::fscanf(f, "%ld", &size);
  std::fclose(f);
  if (got != 1)
    return -1;
  // The first statm field is the whole address space in pages. With a 1 GiB limit and 65536 pages
  // of 4096 bytes, 256 MiB is used and 768 MiB is left.
  return std::max<qint64>(0, qint64(L.rlim_cur) - qint64(size) * ::sysconf(_SC_PAGESIZE));
}

} // namespace

qint64 ResidentBytesOf(int Pid)
{
  char Name[64];
  std::snprintf(Name, sizeof Name, "/proc/%d/statm", Pid);
  FILE* f = std::fopen(Name, "r");
  if (!f)
    return 0;
  long size = 0, resident = 0;
  const int got = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  // The second field is resident pages. An unreadable file or a short read gives 0.
  return got == 2 ? qint64(resident) * ::sysconf(_SC_PAGESIZE) : 0;
}

qint64 ResidentSetBytes() { return ResidentBytesOf(int(::getpid())); }

qint64 AvailableMemoryBytes()
{
  // -1 means no source has given a figure yet, so the first known value is taken as it is.
  qint64 Least = -1;
  for (const qint64 Bytes : {SystemAvailableBytes(), ControlGroupLeftBytes(), AddressSpaceLeftBytes()})
    if (Bytes >= 0)
      Least = Least < 0 ? Bytes : std::min(Least, Bytes);
  return Least;
}

} // namespace platform
