// A whole bellyburst play frame (step, body and smoke, backdrop, bubbles, bursts, HUD, swap) at
// 1024 x 768 beside the picture floor, one opaque full-window picture (the title screen), in one
// run and through the same GameApp::frame. Needs a display and the art pack:
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/bellyburst/bellyburst_frame_bench
// Every frame ends with glFinish, so the time includes the (software) rendering.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "belly_app.h"
#include "belly_game.h"
#include "camera.h"
#include "game_app.h"
#include "utility.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;

void open_game_window() {
  int argc = 1;
  char name[] = "bellyburst_frame_bench";
  char* argv[] = {name, nullptr};
  GameConfig config = bellyburst_config();
  config.paced = false;
  open_window(argc, argv, config);
  glutDisplayFunc([] {});
  start_up();  // loads the pictures, sounds and font
  Camera::instance()->reshape(config.window_width, config.window_height);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // the window is mapped
  random_int(0);
  std::srand(5);
  set_screen(SCREEN_PLAY);
  for (int i = 0; i < 300; ++i) GameApp::instance()->frame(FRAME);  // a full, settled belly
}

void run_frames(benchmark::State& state, ScreenState screen) {
  set_screen(screen);
  for (auto _ : state) {
    GameApp::instance()->frame(FRAME);
    glFinish();
  }
}

void BM_PictureFloor(benchmark::State& state) { run_frames(state, SCREEN_TITLE); }
BENCHMARK(BM_PictureFloor)->Unit(benchmark::kMillisecond);

void BM_PlayFrame(benchmark::State& state) {
  run_frames(state, SCREEN_PLAY);
  state.counters["bubbles"] = belly_game().field.count();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond);

// Collects the two means to print their ratio after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const double per_frame = run.GetAdjustedRealTime();
      if (run.benchmark_name() == "BM_PictureFloor") floor = per_frame;
      if (run.benchmark_name() == "BM_PlayFrame") play = per_frame;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double floor = 0, play = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (chdir(BELLYBURST_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", BELLYBURST_RUN_DIR);
    return 1;
  }
  open_game_window();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.floor > 0) std::printf("whole play frame / picture floor = %.2f\n", reporter.play / reporter.floor);
  benchmark::Shutdown();
  return 0;
}
