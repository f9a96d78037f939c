// primordia's frame figures (see frame_figures.h): a whole play frame (GameApp::frame: step,
// backdrop and tree, smoke, herd, panel, swap) beside the picture floor, the title in % of a core
// and the start-up beside the minimal window, in the game's 1024 x 512 window. Needs a display and
// the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/primordia/primordia_frame_bench
#include <benchmark/benchmark.h>

#include "frame_figures.h"
#include "game_app.h"
#include "primordia_app.h"
#include "primordia_game.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void play_frame() { GameApp::instance()->frame(FRAME); }

void BM_PlayFrame(benchmark::State& state) {
  time_frames(state, play_frame);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  FigureProgram program = shell_program(PRIMORDIA_RUN_DIR, make_primordia_config());
  program.play_frame = play_frame;
  program.prepare_play = [] {
    set_screen(SCREEN_PLAY);
    for (int i = 0; i < 300; ++i) primordia_game().step(FRAME);  // smoke plumes full, herd walking
    primordia_game().cues().clear();
  };
  return run_frame_figures(argc, argv, program);
}
