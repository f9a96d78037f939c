// The allocator keeps what a frame frees: the next frame's working memory costs no page faults.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "freed_memory.h"

namespace {

constexpr std::size_t BLOCK = 256u << 10;  // above glibc's starting mapping threshold
constexpr std::size_t FRAME_BYTES = 32u << 20;
constexpr long PAGE = 4096;

long minor_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Allocates a frame's working memory in blocks, writes every page and frees it all again.
void one_frame() {
  std::vector<void*> blocks;
  for (std::size_t done = 0; done < FRAME_BYTES; done += BLOCK) {
    void* block = std::malloc(BLOCK);
    std::memset(block, 1, BLOCK);
    blocks.push_back(block);
  }
  for (void* block : blocks) std::free(block);
}

// The process's resident anonymous memory, in KiB (0 when /proc cannot tell).
long resident_anonymous_kib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "RssAnon:" && status >> value) return value;
  }
  return 0;
}

}  // namespace

// In a fresh process, so that no earlier test has moved the allocator's thresholds.
TEST(FreedMemory, ASecondFrameReusesTheFirstFramesMemory) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's allocator replaces the C library's and holds freed memory back";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        keep_freed_memory();
        one_frame();
        const long before = minor_faults();
        one_frame();
        const long faults = minor_faults() - before;
        // Left to the kernel, every page of the frame faults again (8192 here).
        std::exit(faults < static_cast<long>(FRAME_BYTES / PAGE / 16) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

namespace {

// Releases the kept memory of a frame freed inside the heap, then counts the releases over three
// intervals of frames: true when most of the frame's memory went back and the releases came at
// the interval.
bool released_and_at_interval() {
  keep_freed_memory();
  void* live = std::malloc(BLOCK);  // a live block below the frame's, as the program's data is
  one_frame();
  void* above = std::malloc(BLOCK);  // and one above it: the frame's memory is inside the heap
  const long kept = resident_anonymous_kib();
  release_kept_memory();
  const long released = kept - resident_anonymous_kib();
  std::free(live);
  std::free(above);
  std::vector<int> releases;
  for (int frame = 1; frame <= 3 * KEPT_MEMORY_RELEASE_FRAMES; ++frame) {
    if (release_kept_memory_now_and_then()) releases.push_back(frame);
  }
  const std::vector<int> expected = {KEPT_MEMORY_RELEASE_FRAMES, 2 * KEPT_MEMORY_RELEASE_FRAMES,
                                     3 * KEPT_MEMORY_RELEASE_FRAMES};
  return released > static_cast<long>(FRAME_BYTES / 1024 / 2) && releases == expected;
}

}  // namespace

// The kept memory goes back to the kernel when released, now and then.
TEST(FreedMemory, ReleasingHandsTheKeptMemoryBack) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's allocator replaces the C library's and holds freed memory back";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(released_and_at_interval() ? 0 : 1), testing::ExitedWithCode(0), "");
}
