// A whole gloopspire play frame (GameApp::frame: step, drawing, swap) beside the empty frame and
// the picture floor, in one run, in the game's 800 x 800 window. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/gloopspire/gloopspire_frame_bench
// Prints the medians and CPU times per frame and "whole frame / picture floor".
#include <benchmark/benchmark.h>

#include "frame_figures.h"
#include "game_app.h"
#include "tower_app.h"
#include "tower_game.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void BM_PlayFrame(benchmark::State& state) {
  time_frames(state, [] { GameApp::instance()->frame(FRAME); });
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!open_game_for_frames(GLOOPSPIRE_RUN_DIR, make_game_config(GLOOPSPIRE_RULES))) return 1;
  for (int i = 0; i < 600; ++i) tower_game().step(FRAME);  // a settled tower, goo balls on it
  register_floor_benchmarks();
  return run_frame_figures(argc, argv, "BM_PlayFrame");
}
