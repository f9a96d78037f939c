// Frame pacing without GLUT: waits until the next frame is due (60 a second by default), so a
// loop that could redraw faster sleeps instead of burning a core. The wait never shortens or
// hides a slow frame: a frame that ran late starts the next period from now.
#pragma once

#include <chrono>

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(double frames_per_second = 60.0);

  // Sleeps until one period after the previous due time, then starts the next period.
  void wait();
  // The time left until the next frame is due (zero when it is due already).
  Clock::duration time_left(Clock::time_point now) const;
  // The next due time: one period after the previous one, or after `now` when that has passed.
  // Returns it (exposed for tests).
  Clock::time_point advance(Clock::time_point now);

  Clock::duration period;

 private:
  Clock::time_point due_{};
};
