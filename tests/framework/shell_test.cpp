// The frame clock: plain steps, the millisecond counter wrapping, and the per-game limit.
#include <gtest/gtest.h>

#include "game_app.h"

TEST(FrameClock, StepsAreTheMillisecondDifference) {
  struct Case {
    uint32_t last, now;
    double limit;
    double expected;
    bool limited;
  };
  const Case cases[] = {
      {1000, 1016, 0.0, 0.016, false},
      {1000, 3000, 0.0, 2.0, false},          // no limit: a 2 s stall is one 2 s step
      {1000, 3000, 0.5, 0.5, true},           // primordia and puffquake
      {1000, 3000, 0.12, 0.12, true},         // bellyburst
      {1000, 1100, 0.12, 0.1, false},         // under the limit: unchanged
      {0xFFFFFFF0u, 0x00000010u, 0.0, 0.032, false},  // the counter wrapped between two ticks
  };
  for (const Case& c : cases) {
    FrameClock clock;
    clock.last_tick = c.last;
    EXPECT_EQ(clock.tick(c.now, c.limit), c.limited) << c.last << " -> " << c.now;
    EXPECT_NEAR(clock.frame_time, c.expected, 1e-9) << c.last << " -> " << c.now;
    EXPECT_EQ(clock.last_tick, c.now);
    EXPECT_EQ(clock.current_tick, c.now);
  }
}
