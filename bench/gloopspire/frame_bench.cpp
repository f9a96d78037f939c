// gloopspire's frame figures (see frame_figures.h): a whole play frame (GameApp::frame: step,
// drawing, swap) beside the picture floor, the title in % of a core and the start-up beside the
// minimal window, in the game's 800 x 800 window. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/gloopspire/gloopspire_frame_bench
// Run in one process (any --benchmark_ option), also what the backdrop costs: the frame and the
// backdrop alone with the backdrop drawn through the blended, alpha- and depth-tested sprite pass
// instead of as the opaque picture the game draws.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "camera.h"
#include "frame_figures.h"
#include "game_app.h"
#include "tower_app.h"
#include "tower_game.h"
#include "world.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void play_frame() { GameApp::instance()->frame(FRAME); }

void BM_PlayFrame(benchmark::State& state) { time_frames(state, play_frame); }
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Runs `frame` with the backdrop drawn opaque (when the picture is) or through the sprite pass.
void with_backdrop(benchmark::State& state, bool opaque, void (*frame)()) {
  World* world = World::instance();
  const bool was = world->background_opaque;
  world->background_opaque = opaque && was;
  time_frames(state, frame);
  world->background_opaque = was;
}

void backdrop_frame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  Camera::instance()->apply();
  World::instance()->draw_background();
  glutSwapBuffers();
  glPopMatrix();
}

void BM_PlayFrameBlendedBackdrop(benchmark::State& state) { with_backdrop(state, false, play_frame); }
void BM_BackdropOpaque(benchmark::State& state) { with_backdrop(state, true, backdrop_frame); }
void BM_BackdropBlended(benchmark::State& state) { with_backdrop(state, false, backdrop_frame); }
BENCHMARK(BM_PlayFrameBlendedBackdrop)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_BackdropOpaque)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_BackdropBlended)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  FigureProgram program = shell_program(GLOOPSPIRE_RUN_DIR, make_game_config(GLOOPSPIRE_RULES));
  program.play_frame = play_frame;
  program.prepare_play = [] {
    set_screen(SCREEN_PLAY);
    for (int i = 0; i < 600; ++i) tower_game().step(FRAME);  // a settled tower, goo balls on it
  };
  return run_frame_figures(argc, argv, program);
}
