// bellyburst's frame figures (see frame_figures.h): a whole play frame (GameApp::frame: step, body
// and smoke, backdrop, bubbles, bursts, HUD, swap) with a full belly beside the picture floor, the
// title in % of a core and the start-up beside the minimal window, in the game's 1024 x 768
// window. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/bellyburst/bellyburst_frame_bench
#include <benchmark/benchmark.h>

#include "belly_app.h"
#include "belly_game.h"
#include "frame_figures.h"
#include "game_app.h"
#include "utility.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

void play_frame() { GameApp::instance()->frame(FRAME); }

void BM_PlayFrame(benchmark::State& state) {
  time_frames(state, play_frame);
  state.counters["bubbles"] = belly_game().field.count();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  FigureProgram program = shell_program(BELLYBURST_RUN_DIR, bellyburst_config());
  program.play_frame = play_frame;
  program.prepare_play = [] {
    seed_random(5);
    set_screen(SCREEN_PLAY);
    for (int i = 0; i < 600; ++i) GameApp::instance()->update(static_cast<float>(FRAME));  // a full, settled belly
  };
  return run_frame_figures(argc, argv, program);
}
