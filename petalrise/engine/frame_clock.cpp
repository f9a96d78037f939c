// Frame clock ticks.
#include "frame_clock.h"

#include <GL/freeglut.h>

#include <algorithm>

namespace petal {

double glut_seconds() { return glutGet(GLUT_ELAPSED_TIME) / 1000.0; }

FrameClock* FrameClock::instance() {
  static FrameClock* clock = new FrameClock(glut_seconds());
  return clock;
}

// Converts the source reading to clock time by subtracting start.
void FrameClock::tick(double source_s) { advance_to(source_s - start); }

void FrameClock::advance(double delta_s) { advance_to(now + delta_s); }

// The clamp turns a backward step into 0 and caps long pauses at MAX_STEP. game_step is the
// difference of the double game times, so summed game steps follow game_time.
void FrameClock::advance_to(double now_s) {
  previous = now;
  now = now_s;
  step = static_cast<float>(std::clamp(now - previous, 0.0, MAX_STEP));
  previous_game_time = game_time;
  game_time += static_cast<double>(time_scale) * step;
  game_step = static_cast<float>(game_time - previous_game_time);
}

void FrameClock::tick() { tick(glut_seconds()); }

}  // namespace petal
