// A whole gloopspire play frame (step, drawing, swap) beside an empty frame (clear and swap) in
// one run, in an 800 x 800 window. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/gloopspire/gloopspire_frame_bench
// Prints both times and their ratio. Every frame ends with glFinish, so the time includes the
// (software) rendering, not only queuing it.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "camera.h"
#include "game_app.h"
#include "scene.h"
#include "tower_app.h"
#include "tower_game.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void open_game_window() {
  int argc = 1;
  char name[] = "gloopspire_frame_bench";
  char* argv[] = {name, nullptr};
  const GameConfig config = make_game_config(GLOOPSPIRE_RULES);
  set_game_config(config);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(config.window_width, config.window_height);
  glutCreateWindow(config.title);
  glutDisplayFunc([] {});
  GameApp::instance()->init();  // loads the pictures, sounds and font
  Camera::instance()->reshape(config.window_width, config.window_height);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // the window is mapped
  set_screen(SCREEN_PLAY);
  for (int i = 0; i < 600; ++i) tower_game().step(FRAME);  // a settled tower, goo balls on it
}

void BM_EmptyFrame(benchmark::State& state) {
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
    glFinish();
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_PlayFrame(benchmark::State& state) {
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    tower_game().step(FRAME);
    draw_play_frame(tower_game());
    glutSwapBuffers();
    glPopMatrix();
    glFinish();
  }
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond);

// Collects the two means to print their ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double per_frame = run.GetAdjustedRealTime();
      if (run.benchmark_name() == "BM_EmptyFrame") empty = per_frame;
      if (run.benchmark_name() == "BM_PlayFrame") play = per_frame;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double empty = 0, play = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (chdir(GLOOPSPIRE_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", GLOOPSPIRE_RUN_DIR);
    return 1;
  }
  open_game_window();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.empty > 0) {
    std::printf("whole play frame / empty frame = %.2f\n", reporter.play / reporter.empty);
  }
  benchmark::Shutdown();
  return 0;
}
