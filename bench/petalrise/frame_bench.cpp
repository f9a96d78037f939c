// A whole petalrise play frame (step, queued sounds, drawing, swap) at 1024 x 768 with the game's
// load (10 kids, 4 rocks, 5 bubbles, 30 flowers, a 300-node stem, 100 dust particles, the rain
// and the HUD) beside the empty frame and the picture floor, in one run. Every second of frames
// starts again from the same scene, outside the timing. Also the flickering title slide's frame
// in a 1280 x 1024 window (a full screen of the machines the game is tried on). Needs a display
// of at least 1280 x 1024 and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/petalrise/petalrise_frame_bench
// Prints the medians and CPU times per frame and "whole frame / picture floor".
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

void open_game_window() {
  int argc = 1;
  char name[] = "petalrise_frame_bench";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(petal_bench::WINDOW_WIDTH, petal_bench::WINDOW_HEIGHT);
  glutCreateWindow(WINDOW_TITLE);
  glutDisplayFunc([] {});
  set_gl_state();
  set_swap_buffers(glutSwapBuffers);
  start_up(game_hooks());
  reshape_window(petal_bench::WINDOW_WIDTH, petal_bench::WINDOW_HEIGHT);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // the window is mapped
}

void start_batch() {
  petal_bench::build_play_scene(petal_bench::Load{}, SEED);
  play_sound_cues();
  AppState::instance()->draw();  // the state's first frame only clears
}

void BM_PlayFrame(benchmark::State& state) {
  int frame = 0;
  time_frames(state, [&] {
    if (frame++ % BATCH_FRAMES == 0) {
      state.PauseTiming();
      start_batch();
      state.ResumeTiming();
    }
    AppState* app = AppState::instance();
    app->update(petal_bench::FRAME, petal_bench::FRAME);
    play_sound_cues();
    app->draw();
  });
}
BENCHMARK(BM_PlayFrame)->MinTime(3.0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

constexpr int TITLE_WIDTH = 1280, TITLE_HEIGHT = 1024;

void resize_window(int w, int h) {
  glutReshapeWindow(w, h);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();
  reshape_window(w, h);
}

// The title slide after its fade-in: it flickers, so every frame redraws it over the last.
void BM_TitleFrame(benchmark::State& state) {
  resize_window(TITLE_WIDTH, TITLE_HEIGHT);
  seed_random(SEED);
  AppState* app = AppState::instance();
  app->set_state(STATE_RESET);
  app->update(petal_bench::FRAME, petal_bench::FRAME);  // reset -> title
  play_sound_cues();
  app->draw();  // the state's first frame only clears
  app->state_time = AppState::TITLE_FADE;
  time_frames(state, [&] {
    app->update(petal_bench::FRAME, petal_bench::FRAME);
    play_sound_cues();
    app->draw();
  });
  resize_window(petal_bench::WINDOW_WIDTH, petal_bench::WINDOW_HEIGHT);
}
BENCHMARK(BM_TitleFrame)->MinTime(3.0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace petal

int main(int argc, char** argv) {
  if (chdir(PETALRISE_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", PETALRISE_RUN_DIR);
    return 1;
  }
  petal::open_game_window();
  register_floor_benchmarks();
  return run_frame_figures(argc, argv, "BM_PlayFrame");
}
