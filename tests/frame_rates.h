// The frame rates the games' frame-rate tables play at: steady 60, 30 and 15 frames a second,
// and 60 frames a second with one frame of 2, 10 or 100 s in the middle. Frame times are whole
// milliseconds, as GLUT's clock gives them (16, 17, 17 ms at 60 frames a second), and become time
// steps through the framework's frame clock with the game's limit, as in the running program.
#pragma once

#include <cstdint>

#include "game_app.h"

struct FrameRate {
  const char* name;
  double fps;
  double long_frame;  // seconds of the one long frame; 0 for none
};

inline constexpr FrameRate FRAME_RATES[] = {
    {"60 frames/s", 60, 0},    {"30 frames/s", 30, 0},     {"15 frames/s", 15, 0},
    {"one 2 s frame", 60, 2}, {"one 10 s frame", 60, 10}, {"one 100 s frame", 60, 100}};
// A machine suspended for a while: the games without a clock limit play it too.
inline constexpr FrameRate SUSPENDED_FRAME = {"one 1000 s frame", 60, 1000};

// The frames of one run, one `next` per frame. The long frame comes on the first frame once the
// game time has reached `long_frame_at`.
class FrameTimes {
 public:
  struct Frame {
    double wall;  // seconds that passed for the world outside (what a microphone heard)
    float dt;     // the step the game gets
  };

  FrameTimes(const FrameRate& rate, double limit, double long_frame_at)
      : rate_(rate), limit_(limit), long_frame_at_(long_frame_at) {}

  Frame next() {
    const bool long_now = rate_.long_frame > 0 && !long_frame_done_ && game_time_ >= long_frame_at_;
    long_frame_done_ = long_frame_done_ || long_now;
    wall_ms_ += long_now ? rate_.long_frame * 1000 : 1000 / rate_.fps;
    const uint32_t before = clock_.current_tick;
    clock_.tick(static_cast<uint32_t>(wall_ms_), limit_);
    game_time_ += clock_.frame_time;
    return {(clock_.current_tick - before) * 0.001, static_cast<float>(clock_.frame_time)};
  }

  double game_time() const { return game_time_; }
  bool long_frame_done() const { return long_frame_done_ || rate_.long_frame <= 0; }

 private:
  FrameRate rate_;
  double limit_;
  double long_frame_at_;
  FrameClock clock_;
  double wall_ms_ = 0;
  double game_time_ = 0;
  bool long_frame_done_ = false;
};
