// The allocator keeps what a frame frees: the next frame's working memory costs no page faults.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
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
