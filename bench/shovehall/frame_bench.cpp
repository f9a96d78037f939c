// A whole shovehall play frame (step, sounds, hall and 500 people, card, swap) at 1024 x 512,
// beside the empty frame and the picture floor, in one run. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/shovehall/shovehall_frame_bench
// Prints the medians and CPU times per frame and "whole frame / picture floor".
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "frame_figures.h"
#include "shove_app.h"
#include "shove_game.h"

namespace {

constexpr float FRAME_MS = 16.0f;
float g_now = 0;

void open_game_window() {
  char name[] = "shovehall_frame_bench";
  char* argv[] = {name, nullptr};
  GameConfig config = shove_config();
  config.paced = false;
  open_window(1, argv, config);
  start_up();  // loads the pictures and sounds, creates the crowd
  register_callbacks(shove_callbacks());
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // the window is mapped
  ShoveGame& game = shove_game();
  game.reshape(1024, 512);
  game.started = true;
  for (int i = 0; i < 60; ++i) shove_frame(FRAME_MS, g_now += FRAME_MS);
}

void BM_PlayFrame(benchmark::State& state) {
  time_frames(state, [] {
    shove_frame(FRAME_MS, g_now += FRAME_MS);
    glutSwapBuffers();
  });
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // With --replay FILE: the frames of a recorded session instead of the made-up play below.
  if (open_replay_for_frames(argc, argv, SHOVEHALL_RUN_DIR, shove_config(), shove_callbacks())) return run_frame_figures(argc, argv, "BM_ReplayFrame");
  if (chdir(SHOVEHALL_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", SHOVEHALL_RUN_DIR);
    return 1;
  }
  open_game_window();
  register_floor_benchmarks();
  return run_frame_figures(argc, argv, "BM_PlayFrame");
}
