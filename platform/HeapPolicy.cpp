#include "platform/HeapPolicy.h"

#include <malloc.h>

namespace platform {

void KeepLargeBlocksInHeap()
{
  // Fixed values also end the allocator's own adjustment of the first,
  // which starts at 128 KiB and is raised only by blocks freed again.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace platform
