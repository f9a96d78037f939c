// The empty frame, the picture floor and the reporter that prints the frame figures.
#include "frame_figures.h"

#include <GL/freeglut.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "camera.h"
#include "game_app.h"
#include "replay_session.h"

namespace {

constexpr int FLOOR_PICTURE_SIZE = 1024;  // a full-window backdrop's texture size

// A picture with detail in every texel, so the renderer cannot shortcut a flat colour.
unsigned make_floor_texture() {
  std::vector<unsigned char> pixels(static_cast<size_t>(FLOOR_PICTURE_SIZE) * FLOOR_PICTURE_SIZE * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    const size_t p = i / 4;
    pixels[i] = static_cast<unsigned char>(p * 7);
    pixels[i + 1] = static_cast<unsigned char>(p / FLOOR_PICTURE_SIZE * 5);
    pixels[i + 2] = static_cast<unsigned char>((p ^ (p >> 10)) * 3);
    pixels[i + 3] = 255;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, FLOOR_PICTURE_SIZE, FLOOR_PICTURE_SIZE, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.data());
  return texture;
}

void empty_frame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
}

// One opaque textured quad over the whole window: no blending, alpha or depth test, own matrices.
void picture_floor_frame(unsigned texture) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glColor4f(1, 1, 1, 1);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1); glVertex2f(-1, -1);
  glTexCoord2f(1, 1); glVertex2f(1, -1);
  glTexCoord2f(1, 0); glVertex2f(1, 1);
  glTexCoord2f(0, 0); glVertex2f(-1, 1);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  glutSwapBuffers();
}

double median(std::vector<double>& values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Keeps each benchmark's median and CPU time per frame for the closing lines.
class FigureReporter : public benchmark::ConsoleReporter {
 public:
  struct Figures {
    double median_ms = 0.0;
    double cpu_ms = 0.0;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      Figures f;
      const auto counter = run.counters.find("median_ms");
      if (counter != run.counters.end()) f.median_ms = counter->second.value;
      f.cpu_ms = run.GetAdjustedCPUTime();  // in the benchmark's unit, milliseconds here
      figures[run.run_name.function_name] = f;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::map<std::string, Figures> figures;
};

}  // namespace

bool open_game_for_frames(const char* run_dir, GameConfig config) {
  if (chdir(run_dir) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", run_dir);
    return false;
  }
  char name[] = "frame_bench";
  char* argv[] = {name, nullptr};
  config.paced = false;
  open_window(1, argv, config);
  start_up();
  register_callbacks();
  Camera::instance()->reshape(config.window_width, config.window_height);
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();  // the window is mapped
  set_screen(SCREEN_PLAY);
  return true;
}

bool open_replay_for_frames(int& argc, char** argv, const char* run_dir, GameConfig config,
                            const ShellCallbacks& callbacks) {
  ReplaySession& session = ReplaySession::instance();
  session.take_options(argc, argv);
  if (session.options().replay.empty()) return false;
  if (chdir(run_dir) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", run_dir);
    std::exit(1);
  }
  char name[] = "frame_bench";
  char* window_argv[] = {name, nullptr};
  config.paced = false;
  open_window(1, window_argv, config);
  start_up();
  register_callbacks(callbacks);
  register_floor_benchmarks();
  benchmark::RegisterBenchmark("BM_ReplayFrame", [](benchmark::State& state) {
    time_frames(state, run_session_frame);
  })->Iterations(session.frames_left())->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
  return true;
}

void time_frames(benchmark::State& state, const std::function<void()>& one_frame) {
  std::vector<double> times;
  times.reserve(4096);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    one_frame();
    glFinish();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (times.size() < times.capacity()) times.push_back(took.count());
  }
  state.counters["median_ms"] = median(times);
}

void register_floor_benchmarks() {
  benchmark::RegisterBenchmark("BM_EmptyFrame", [](benchmark::State& state) {
    time_frames(state, empty_frame);
  })->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
  benchmark::RegisterBenchmark("BM_PictureFloor", [](benchmark::State& state) {
    static const unsigned texture = make_floor_texture();
    time_frames(state, [] { picture_floor_frame(texture); });
  })->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

int run_frame_figures(int argc, char** argv, const char* frame_benchmark) {
  // A replay reports its own frames, and only the floors run beside them: the game's other
  // benchmarks would step the game away from the recording.
  std::vector<char*> args(argv, argv + argc);
  char replay_filter[] = "--benchmark_filter=^BM_(EmptyFrame|PictureFloor|ReplayFrame)(/|$)";
  if (ReplaySession::instance().replaying()) {
    frame_benchmark = "BM_ReplayFrame";
    args.push_back(replay_filter);
  }
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto find = [&](const char* name) {
    const auto it = reporter.figures.find(name);
    return it == reporter.figures.end() ? FigureReporter::Figures{} : it->second;
  };
  const FigureReporter::Figures empty = find("BM_EmptyFrame");
  const FigureReporter::Figures floor = find("BM_PictureFloor");
  const FigureReporter::Figures frame = find(frame_benchmark);
  std::printf("median per frame: empty %.3f ms, picture floor %.3f ms, %s %.3f ms\n",
              empty.median_ms, floor.median_ms, frame_benchmark, frame.median_ms);
  std::printf("CPU per frame:    empty %.3f ms, picture floor %.3f ms, %s %.3f ms\n", empty.cpu_ms,
              floor.cpu_ms, frame_benchmark, frame.cpu_ms);
  if (floor.median_ms > 0 && empty.median_ms > 0) {
    std::printf("whole frame / picture floor = %.2f (median), %.2f (CPU); / empty frame = %.2f\n",
                frame.median_ms / floor.median_ms, floor.cpu_ms > 0 ? frame.cpu_ms / floor.cpu_ms : 0.0,
                frame.median_ms / empty.median_ms);
  }
  return 0;
}
