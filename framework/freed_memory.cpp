// The allocator's trim and mapping thresholds, set once at start-up, and the hand-back of the
// freed memory it keeps.
#include "freed_memory.h"

#include <malloc.h>

namespace {

// Blocks at least this large are mapped on their own and unmapped (page faults again) when freed.
// glibc's default starts at 128 KiB and only grows after such a block is freed; fixed here at the
// largest value glibc accepts on 64-bit systems, since setting the trim threshold freezes it.
constexpr int LARGEST_HEAP_BLOCK = 32 << 20;

}  // namespace

void keep_freed_memory() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, LARGEST_HEAP_BLOCK);
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(KEPT_FREED_MEMORY));
    return true;
  }();
  (void)done;
}

void release_kept_memory() { malloc_trim(0); }

bool release_kept_memory_now_and_then() {
  static int frames = 0;
  if (++frames < KEPT_MEMORY_RELEASE_FRAMES) return false;
  frames = 0;
  release_kept_memory();
  return true;
}
