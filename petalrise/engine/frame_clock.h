// The frame clock: each tick measures the real time since the last one and hands the simulation
// that step, capped at MAX_STEP, scaled into game time. Ticks are summed in double seconds so the
// step stays exact however long the program runs; a clock that runs backwards (GLUT's int
// milliseconds wrap after 24.9 days) gives a step of 0.
#pragma once

namespace petal {

class FrameClock {
 public:
  static constexpr double MAX_STEP = 1.0 / 15.0;

  static FrameClock* instance();  // created on first use, reading GLUT's elapsed time as start

  // Starts the clock at `start_s` (seconds of the time source).
  explicit FrameClock(double start_s = 0.0) : start(start_s) {}
  // Advances to `source_s`, a reading of the same time source as `start`.
  void tick(double source_s);
  // Reads GLUT's elapsed time.
  void tick();
  // Advances by `delta_s` seconds as given (a recorded session's step): now = now + delta, so a
  // replay given the recorded deltas goes through exactly the same readings.
  void advance(double delta_s);

  double start = 0.0;
  double now = 0.0;
  double previous = 0.0;
  double game_time = 0.0;
  double previous_game_time = 0.0;
  float step = 0.0f;
  float game_step = 0.0f;
  float time_scale = 1.0f;

 private:
  void advance_to(double now_s);
};

// GLUT's elapsed time in seconds.
double glut_seconds();

}  // namespace petal
