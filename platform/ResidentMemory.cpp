#include "platform/ResidentMemory.h"

#include <cstdio>

#include <unistd.h>

namespace platform {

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
  return got == 2 ? qint64(resident) * ::sysconf(_SC_PAGESIZE) : 0;
}

qint64 ResidentSetBytes() { return ResidentBytesOf(int(::getpid())); }

} // namespace platform
