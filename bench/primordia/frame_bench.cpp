// A whole primordia play frame (GameApp::frame: step, backdrop and tree, smoke, herd, panel,
// swap) beside the empty frame and the picture floor, in one run, in the game's 1024 x 512
// window. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/primordia/primordia_frame_bench
// Prints the medians and CPU times per frame and "whole frame / picture floor".
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "camera.h"
#include "frame_figures.h"
#include "game_app.h"
#include "primordia_app.h"
#include "primordia_game.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void open_game_window() {
  char name[] = "primordia_frame_bench";
  char* argv[] = {name, nullptr};
  GameConfig config = make_primordia_config();
  config.paced = false;
  open_window(1, argv, config);
  start_up();  // loads the pictures and sounds, builds the herd
  register_callbacks();
  Camera::instance()->reshape(config.window_width, config.window_height);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // the window is mapped
  set_screen(SCREEN_PLAY);
  for (int i = 0; i < 300; ++i) primordia_game().step(FRAME);  // smoke plumes full, herd walking
  primordia_game().cues().clear();
}

void BM_PlayFrame(benchmark::State& state) {
  time_frames(state, [] { GameApp::instance()->frame(FRAME); });
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // With --replay FILE: the frames of a recorded session instead of the made-up play below.
  if (open_replay_for_frames(argc, argv, PRIMORDIA_RUN_DIR, make_primordia_config())) return run_frame_figures(argc, argv, "BM_ReplayFrame");
  if (chdir(PRIMORDIA_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", PRIMORDIA_RUN_DIR);
    return 1;
  }
  open_game_window();
  register_floor_benchmarks();
  return run_frame_figures(argc, argv, "BM_PlayFrame");
}
