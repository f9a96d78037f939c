// puffquake's frame figures (see frame_figures.h): a whole play frame (GameApp::frame: microphone
// read, step, drawing, swap) with no microphone (silence) after half a minute of play blown into
// by a made-up breath, beside the picture floor; the title in % of a core and the start-up beside
// the minimal window, in the game's 800 x 800 window. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/puffquake/puffquake_frame_bench
#include <benchmark/benchmark.h>

#include "frame_figures.h"
#include "game_app.h"
#include "puff_app.h"
#include "puff_game.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void play_frame() { GameApp::instance()->frame(FRAME); }

void BM_PlayFrame(benchmark::State& state) {
  time_frames(state, play_frame);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Start-up opens the microphone: none here, a one-line message.
  FigureProgram program = shell_program(PUFFQUAKE_RUN_DIR, make_puffquake_config());
  program.play_frame = play_frame;
  program.prepare_play = [] {
    set_screen(SCREEN_PLAY);
    float spectrum[512];
    for (float& v : spectrum) v = 0.002f;  // blowing: full balloon, spinning wheels, slanted rain
    for (int i = 0; i < 60 * 4; ++i) puff_game().step(FRAME, {spectrum, 0});
  };
  return run_frame_figures(argc, argv, program);
}
