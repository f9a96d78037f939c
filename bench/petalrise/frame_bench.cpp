// petalrise's frame figures (see frame_figures.h) at 1024 x 768 (or the size in
// PETALRISE_BENCH_WINDOW, e.g. 1280x1024): a whole play frame (step, queued sounds, drawing, swap)
// with the game's load (10 kids, 4 rocks, 5 bubbles, 30 flowers, a 300-node stem, 100 dust
// particles, the rain and the HUD) beside the picture floor, the flickering title in % of a core
// and the start-up beside the minimal window. Every second of frames starts again
// from the same scene, outside the timing. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1024x768x24 -nolisten tcp &  DISPLAY=:90 build/bench/petalrise/petalrise_frame_bench
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "engine/app_state.h"
#include "engine/main_loop.h"
#include "engine/sound.h"
#include "frame_figures.h"
#include "game/game.h"
#include "scene_load.h"

namespace petal {
namespace {

constexpr int BATCH_FRAMES = 60;
constexpr unsigned SEED = 11;

// The program's own steps in the bench's window: it opens on its title.
bool open_game_window() {
  if (chdir(PETALRISE_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", PETALRISE_RUN_DIR);
    return false;
  }
  start_session();  // a --replay recording's seed, before the start-up draws any random number
  int argc = 1;
  char name[] = "petalrise_frame_bench";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(petal_bench::window_size().width, petal_bench::window_size().height);
  glutCreateWindow(WINDOW_TITLE);
  set_gl_state();
  register_callbacks();
  start_up(game_hooks());
  reshape_window(petal_bench::window_size().width, petal_bench::window_size().height);
  return true;
}

void start_batch() {
  petal_bench::build_play_scene(petal_bench::Load{}, SEED);
  play_sound_cues();
  AppState::instance()->draw();  // the state's first frame only clears
}

void play_frame() {
  AppState* app = AppState::instance();
  app->update(petal_bench::FRAME, petal_bench::FRAME);
  play_sound_cues();
  app->draw();
}

void BM_PlayFrame(benchmark::State& state) {
  int frame = 0;
  time_frames(state, [&] {
    if (frame++ % BATCH_FRAMES == 0) {
      state.PauseTiming();
      start_batch();
      state.ResumeTiming();
    }
    play_frame();
  });
}
BENCHMARK(BM_PlayFrame)->MinTime(3.0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace petal

int main(int argc, char** argv) {
  FigureProgram program;
  program.window_width = petal_bench::window_size().width;
  program.window_height = petal_bench::window_size().height;
  program.start = petal::open_game_window;
  program.display = petal::run_frame;
  program.finish_start = petal::finish_start_up;
  program.program = petal::PROGRAM_NAME;
  program.replay_frame = petal::run_frame;  // the engine's frame plays the next recorded one
  program.prepare_play = [] {};  // each batch of frames builds its scene
  program.play_frame = [] {
    petal::start_batch();
    petal::play_frame();
  };
  return run_frame_figures(argc, argv, program);
}
