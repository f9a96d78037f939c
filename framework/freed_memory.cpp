// The allocator's trim and mapping thresholds, set once at start-up.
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
