// A whole puffquake play frame (GameApp::frame: microphone read, step, drawing, swap) beside the
// empty frame and the picture floor, in one run, in the game's 800 x 800 window, with no
// microphone (silence) after half a minute of play blown into by a made-up breath. Needs a
// display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/puffquake/puffquake_frame_bench
// Prints the medians and CPU times per frame and "whole frame / picture floor".
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "camera.h"
#include "frame_figures.h"
#include "game_app.h"
#include "puff_app.h"
#include "puff_game.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void open_game_window() {
  char name[] = "puffquake_frame_bench";
  char* argv[] = {name, nullptr};
  GameConfig config = make_puffquake_config();
  config.paced = false;
  open_window(1, argv, config);
  start_up();  // pictures, sounds, the microphone (none here: a one-line message)
  register_callbacks();
  Camera::instance()->reshape(config.window_width, config.window_height);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // the window is mapped
  set_screen(SCREEN_PLAY);
  float spectrum[512];
  for (float& v : spectrum) v = 0.002f;  // blowing: full balloon, spinning wheels, slanted rain
  for (int i = 0; i < 60 * 4; ++i) puff_game().step(FRAME, {spectrum, 0});
}

void BM_PlayFrame(benchmark::State& state) {
  time_frames(state, [] { GameApp::instance()->frame(FRAME); });
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // With --replay FILE: the frames of a recorded session instead of the made-up play below.
  if (open_replay_for_frames(argc, argv, PUFFQUAKE_RUN_DIR, make_puffquake_config())) return run_frame_figures(argc, argv, "BM_ReplayFrame");
  if (chdir(PUFFQUAKE_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", PUFFQUAKE_RUN_DIR);
    return 1;
  }
  open_game_window();
  register_floor_benchmarks();
  return run_frame_figures(argc, argv, "BM_PlayFrame");
}
