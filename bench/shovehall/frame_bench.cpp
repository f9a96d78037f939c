// shovehall's frame figures (see frame_figures.h): a whole play frame (step, sounds, hall and 500
// people, card, swap) beside the picture floor, the title in % of a core and the start-up beside
// the minimal window, at 1024 x 512. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/shovehall/shovehall_frame_bench
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include "frame_figures.h"
#include "shove_app.h"
#include "shove_game.h"

namespace {

constexpr float FRAME_MS = 16.0f;
float g_now = 0;

void play_frame() {
  shove_frame(FRAME_MS, g_now += FRAME_MS);
  glutSwapBuffers();
}

void BM_PlayFrame(benchmark::State& state) { time_frames(state, play_frame); }
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  FigureProgram program = shell_program(SHOVEHALL_RUN_DIR, shove_config(), shove_callbacks());
  program.play_frame = play_frame;
  program.prepare_play = [] {
    shove_game().started = true;
    for (int i = 0; i < 60; ++i) shove_frame(FRAME_MS, g_now += FRAME_MS);
  };
  return run_frame_figures(argc, argv, program);
}
