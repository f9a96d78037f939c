// Frame pacing: the due times keep a steady rhythm, and a frame a whole period late restarts it from now.
#include <gtest/gtest.h>

#include "frame_pacer.h"

using namespace std::chrono_literals;

TEST(FramePacer, KeepsTheRhythmAndRestartsAfterALateFrame) {
  FramePacer pacer(50.0);  // 20 ms
  ASSERT_EQ(pacer.period, std::chrono::duration_cast<FramePacer::Clock::duration>(20ms));
  const FramePacer::Clock::time_point t0{1s};
  EXPECT_EQ(pacer.advance(t0), t0 + 20ms);             // first frame: one period from now
  EXPECT_EQ(pacer.time_left(t0 + 5ms), 15ms);
  EXPECT_EQ(pacer.advance(t0 + 21ms), t0 + 40ms);      // a sleep's overshoot keeps the rhythm
  EXPECT_EQ(pacer.advance(t0 + 39ms), t0 + 60ms);      // so does an early call
  EXPECT_EQ(pacer.time_left(t0 + 70ms), 0ms);          // overdue: no wait
  EXPECT_EQ(pacer.advance(t0 + 500ms), t0 + 520ms);    // a stall is one stall, no burst after it
}
