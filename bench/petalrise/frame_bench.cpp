// A whole petalrise play frame (step, queued sounds, drawing, swap) at 1024 x 768 beside the
// empty frame and the picture floor, in one run. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1024x768x24 -nolisten tcp &  DISPLAY=:90 build/bench/petalrise/petalrise_frame_bench
// Prints the medians and CPU times per frame and "whole frame / picture floor".
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "engine/app_state.h"
#include "engine/camera.h"
#include "engine/dust.h"
#include "engine/main_loop.h"
#include "engine/sound.h"
#include "frame_figures.h"
#include "game/game.h"

namespace petal {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

void open_game_window() {
  int argc = 1;
  char name[] = "petalrise_frame_bench";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(SCREEN_WIDTH, SCREEN_HEIGHT);
  glutCreateWindow(WINDOW_TITLE);
  glutDisplayFunc([] {});
  set_swap_buffers(glutSwapBuffers);
  start_up(game_hooks());
  GpCamera* camera = GpCamera::instance();
  camera->window_width = SCREEN_WIDTH;
  camera->window_height = SCREEN_HEIGHT;
  camera->aspect = static_cast<float>(SCREEN_WIDTH) / SCREEN_HEIGHT;
  glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // the window is mapped
  AppState* app = AppState::instance();
  app->update(FRAME, FRAME);  // reset -> title
  app->set_state(STATE_PLAY);
  for (int i = 0; i < 120; ++i) app->update(FRAME, FRAME);  // rain everywhere, the fade-in over
  // The game's load of confetti on top of the rain.
  DustList::instance()->emit(100, kid_burst_spec(0.0f, 0.0f, 1.0f, 1.5f, true));
}

void BM_PlayFrame(benchmark::State& state) {
  time_frames(state, [] {
    AppState* app = AppState::instance();
    app->update(FRAME, FRAME);
    play_sound_cues();
    app->draw();
  });
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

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
