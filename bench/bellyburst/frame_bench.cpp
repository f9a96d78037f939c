// A whole bellyburst play frame (GameApp::frame: step, body and smoke, backdrop, bubbles,
// bursts, HUD, swap) with a full belly, beside the empty frame and the picture floor, in one run,
// in the game's 1024 x 768 window. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/bellyburst/bellyburst_frame_bench
// Prints the medians and CPU times per frame and "whole frame / picture floor".
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "belly_app.h"
#include "belly_game.h"
#include "camera.h"
#include "frame_figures.h"
#include "game_app.h"
#include "utility.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

void open_game_window() {
  char name[] = "bellyburst_frame_bench";
  char* argv[] = {name, nullptr};
  GameConfig config = bellyburst_config();
  config.paced = false;
  open_window(1, argv, config);
  start_up();  // loads the pictures, sounds and font
  register_callbacks();
  Camera::instance()->reshape(config.window_width, config.window_height);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // the window is mapped
  seed_random(5);
  set_screen(SCREEN_PLAY);
  for (int i = 0; i < 600; ++i) GameApp::instance()->frame(FRAME);  // a full, settled belly
}

void BM_PlayFrame(benchmark::State& state) {
  time_frames(state, [] { GameApp::instance()->frame(FRAME); });
  state.counters["bubbles"] = belly_game().field.count();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // With --replay FILE: the frames of a recorded session instead of the made-up play below.
  if (open_replay_for_frames(argc, argv, BELLYBURST_RUN_DIR, bellyburst_config())) return run_frame_figures(argc, argv, "BM_ReplayFrame");
  if (chdir(BELLYBURST_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", BELLYBURST_RUN_DIR);
    return 1;
  }
  open_game_window();
  register_floor_benchmarks();
  return run_frame_figures(argc, argv, "BM_PlayFrame");
}
