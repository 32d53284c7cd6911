#pragma once

namespace platform {

// Keeps large blocks (up to 32 MiB) in the program's heap and lets up to
// 64 MiB of freed memory stay with the program. Blocks made and dropped
// again (gradient renderings, page bitmaps, print bands, thumbnails, the
// buffers of 16 MiB in which the PDF writer compresses each page) then
// reuse pages the program already holds instead of new ones from the
// system, each of which costs a page fault when it is first touched (tens
// of microseconds on a virtual machine). The program sets it once at start.
void KeepLargeBlocksInHeap();

} // namespace platform
