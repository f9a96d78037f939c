// The frame figures: the picture floor, the cases each run in a process of their own (the play
// case a recorded session's frames when one is given), and the rounds that run them and print the
// medians and spreads.
#include "frame_figures.h"

#include <GL/freeglut.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <png.h>

#include "camera.h"
#include "game_app.h"
#include "recording.h"
#include "replay_session.h"
#include "sprite.h"
#include "utility.h"

namespace {

constexpr int FLOOR_PICTURE_SIZE = 1024;  // a full-window backdrop's texture size
constexpr int DEFAULT_ROUNDS = 5;
constexpr int STILL_WARM_UP_MS = 1000;    // the title's first frames and the window's mapping
constexpr int STILL_MEASURE_MS = 3000;
constexpr double CASE_MIN_SECONDS = 2.0;  // frames timed per frame case (Google Benchmark's least)
constexpr unsigned PICTURE_SEED = 1;
constexpr const char* FIGURE_LINE = "@figure";  // how a case's process hands its figures back
constexpr const char* REPLAY_BENCHMARK = "BM_ReplayFrame";
constexpr size_t MAX_TIMED_FRAMES = 1 << 16;  // frames whose times are kept for the median

// The figures of one case's run, by name.
using Figures = std::map<std::string, double>;

double monotonic_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

double process_cpu_ms() {  // every thread of the process, the renderer's included
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

long minor_faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void print_figures(const Figures& figures) {
  std::printf("%s", FIGURE_LINE);
  for (const auto& [name, value] : figures) std::printf(" %s=%.6g", name.c_str(), value);
  std::printf("\n");
  std::fflush(stdout);
}

// A picture with detail in every texel, so the renderer cannot shortcut a flat colour. Uploaded a
// row at a time so that making it frees no large buffer (which would move the allocator's
// thresholds for the frames measured after it).
unsigned make_floor_texture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  set_texture_sampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, FLOOR_PICTURE_SIZE, FLOOR_PICTURE_SIZE, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  std::array<unsigned char, FLOOR_PICTURE_SIZE * 4> row{};
  for (int y = 0; y < FLOOR_PICTURE_SIZE; ++y) {
    for (int x = 0; x < FLOOR_PICTURE_SIZE; ++x) {
      const size_t p = static_cast<size_t>(y) * FLOOR_PICTURE_SIZE + x;
      unsigned char* texel = &row[static_cast<size_t>(x) * 4];
      texel[0] = static_cast<unsigned char>(p * 7);
      texel[1] = static_cast<unsigned char>(p / FLOOR_PICTURE_SIZE * 5);
      texel[2] = static_cast<unsigned char>((p ^ (p >> 10)) * 3);
      texel[3] = 255;
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, FLOOR_PICTURE_SIZE, 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
  }
  return texture;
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

void register_floor_benchmark() {
  benchmark::RegisterBenchmark("BM_PictureFloor", [](benchmark::State& state) {
    static const unsigned texture = make_floor_texture();
    time_frames(state, [] { picture_floor_frame(texture); });
  })->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

// Keeps each benchmark's CPU time per iteration and its counters.
class FigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      Figures f;
      for (const auto& [name, counter] : run.counters) f[name] = counter.value;
      f["cpu_ms"] = run.GetAdjustedCPUTime();  // in the benchmark's unit, milliseconds here
      figures[run.run_name.function_name] = f;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::map<std::string, Figures> figures;
};

// Runs the one registered benchmark `name` with Google Benchmark and hands its figures back.
int run_one_benchmark(const char* argv0, const std::string& name) {
  std::string filter = "--benchmark_filter=^" + name + "(/|$)";  // the name, then its suffixes
  std::string min_time = "--benchmark_min_time=" + std::to_string(CASE_MIN_SECONDS);
  std::vector<char*> args = {const_cast<char*>(argv0), filter.data(), min_time.data(), nullptr};
  int argc = 3;
  benchmark::Initialize(&argc, args.data());
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto found = reporter.figures.find(name);
  if (found == reporter.figures.end()) return 1;
  print_figures(found->second);
  return 0;
}

// The still screen as the program runs it: GLUT's own loop with the program's callbacks, paced,
// nothing touched. CPU over wall time once the first frames are past.
double g_still_wall = 0, g_still_cpu = 0;

int run_still_case() {
  glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
  glutTimerFunc(STILL_WARM_UP_MS, [](int) {
    g_still_wall = monotonic_ms();
    g_still_cpu = process_cpu_ms();
    glutTimerFunc(STILL_MEASURE_MS, [](int) {
      g_still_cpu = process_cpu_ms() - g_still_cpu;
      g_still_wall = monotonic_ms() - g_still_wall;
      glutLeaveMainLoop();
    }, 0);
  }, 0);
  glutMainLoop();  // returns once left, GLUT shut down
  print_figures({{"core_percent", 100.0 * g_still_cpu / g_still_wall}});
  return 0;
}

// Start-up to the end of the first frame the program's own display callback draws, from the
// moment the process was spawned (`spawned_ms`, monotonic).
std::function<void()> g_display;
bool g_first_frame_drawn = false;

int run_start_up_case(const FigureProgram& program, double spawned_ms) {
  if (!program.start()) return 1;
  g_display = program.display;
  glutDisplayFunc([] {
    g_display();
    glFinish();
    g_first_frame_drawn = true;
  });
  glutPostRedisplay();
  while (!g_first_frame_drawn) glutMainLoopEvent();
  print_figures({{"wall_ms", monotonic_ms() - spawned_ms}, {"cpu_ms", process_cpu_ms()}});
  std::_Exit(0);  // what happens after the first frame is not start-up
}

// One play frame after the same start as the play case, from a fixed random seed, read back from
// the window and written to `path` as PNG: the picture to compare between two builds.
int write_play_picture(const FigureProgram& program, const std::string& path) {
  seed_random(PICTURE_SEED);
  if (!program.start()) return 1;
  map_window();
  program.finish_start();
  program.prepare_play();
  program.play_frame();
  glFinish();
  const int w = program.window_width, h = program.window_height;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glReadBuffer(GL_BACK);  // the software renderer keeps the swapped frame there
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  // GL's rows run bottom-up: a negative stride writes them top-down.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), -w * 4, nullptr)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

// --replay FILE was given (the session itself starts with the program).
bool replay_given() { return !ReplaySession::instance().options().replay.empty(); }

// After start: maps the window with GLUT's display and idle callbacks set aside, so that no frame
// of the recording is played before the timed ones (the frames are driven by replay_frame, never
// by GLUT), and registers REPLAY_BENCHMARK: one iteration per recorded frame.
bool prepare_replay(const FigureProgram& program) {
  const uint32_t frames = ReplaySession::instance().frames_left();
  if (frames == 0) {
    std::fprintf(stderr, "the recording has no frames to time\n");
    return false;
  }
  glutDisplayFunc([] {});
  glutIdleFunc(nullptr);
  map_window();
  program.finish_start();
  benchmark::RegisterBenchmark(REPLAY_BENCHMARK, [frame = program.replay_frame](benchmark::State& state) {
    time_frames(state, frame);
  })->Iterations(frames)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
  return true;
}

// The play case on a recording: its frames, then the replay's end (the final state hash checked,
// status 0, or status 3 when it diverged, which fails the case).
int run_replay_case(const char* argv0, const FigureProgram& program) {
  if (!program.start() || !prepare_replay(program)) return 1;
  const int status = run_one_benchmark(argv0, REPLAY_BENCHMARK);
  if (status != 0) return status;
  ReplaySession::instance().end_replay();
}

int run_case(const char* argv0, const std::string& name, double spawned_ms, const FigureProgram& program) {
  if (name == "start_up") return run_start_up_case(program, spawned_ms);
  if (name == "play" && replay_given()) return run_replay_case(argv0, program);
  if (!program.start()) return 1;
  map_window();
  program.finish_start();
  if (name == "still") return run_still_case();
  if (name == "floor") {
    register_floor_benchmark();
    return run_one_benchmark(argv0, "BM_PictureFloor");
  }
  if (name == "play") {
    program.prepare_play();
    // The preparing frames are queued in the renderer, not drawn yet: drawn here, not in the
    // first timed frame (which would otherwise pay for all of them).
    glFinish();
    return run_one_benchmark(argv0, program.play_benchmark);
  }
  std::fprintf(stderr, "unknown figure case %s\n", name.c_str());
  return 1;
}

// Spawns `args` (args[0] the program), reads the figures it prints; empty when it failed.
Figures spawn_case(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::_Exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Figures figures;
  const size_t line = text.rfind(FIGURE_LINE);
  const bool exited_well = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (line == std::string::npos || !exited_well) {
    std::fprintf(stderr, "%s: case failed (%s)\n", args[0].c_str(), args[1].c_str());
    return figures;
  }
  const size_t end = text.find('\n', line);
  std::string rest = text.substr(line + std::strlen(FIGURE_LINE), end - line - std::strlen(FIGURE_LINE));
  char name[64];
  double value = 0;
  int used = 0;
  for (const char* p = rest.c_str(); std::sscanf(p, " %63[^=]=%lf%n", name, &value, &used) == 2; p += used) {
    figures[name] = value;
  }
  return figures;
}

std::string option_value(int argc, char** argv, const char* name) {
  const size_t length = std::strlen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=') return argv[i] + length + 1;
  }
  return "";
}

bool has_benchmark_option(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_", 12) == 0) return true;
  }
  return false;
}

// The derived figures, in the order they are printed.
const char* const FIGURE_ORDER[] = {
    "whole play frame / floor (CPU)", "play frame CPU ms", "picture floor CPU ms",
    "play frame wall median ms", "page faults per play frame", "page faults per floor frame",
    "still screen % of a core", "start-up / minimal window (wall)", "start-up / minimal window (CPU)",
    "start-up ms (wall)"};

// One build's figures over the rounds; a round whose case failed holds NaN there, so that the
// rounds of two builds stay paired.
struct Series {
  std::map<std::string, std::vector<double>> values;

  void add(const std::string& name, bool measured, double value) {
    values[name].push_back(measured ? value : std::nan(""));
  }
};

// The figures each round derives from its cases.
void derive(Series& series, const std::map<std::string, Figures>& round, const Figures& minimal) {
  const auto get = [&](const Figures& figures, const char* f) {
    const auto v = figures.find(f);
    return v == figures.end() ? 0.0 : v->second;
  };
  const auto get_case = [&](const char* c, const char* f) {
    const auto it = round.find(c);
    return it == round.end() ? 0.0 : get(it->second, f);
  };
  const double play = get_case("play", "cpu_ms"), floor = get_case("floor", "cpu_ms");
  series.add("whole play frame / floor (CPU)", play > 0 && floor > 0, play / floor);
  series.add("play frame CPU ms", play > 0, play);
  series.add("picture floor CPU ms", floor > 0, floor);
  series.add("play frame wall median ms", play > 0, get_case("play", "median_ms"));
  series.add("page faults per play frame", play > 0, get_case("play", "faults"));
  series.add("page faults per floor frame", floor > 0, get_case("floor", "faults"));
  const double still = get_case("still", "core_percent");
  series.add("still screen % of a core", still > 0, still);
  const double start_wall = get_case("start_up", "wall_ms"), start_cpu = get_case("start_up", "cpu_ms");
  const double minimal_wall = get(minimal, "wall_ms"), minimal_cpu = get(minimal, "cpu_ms");
  series.add("start-up ms (wall)", start_wall > 0, start_wall);
  series.add("start-up / minimal window (wall)", start_wall > 0 && minimal_wall > 0, start_wall / minimal_wall);
  series.add("start-up / minimal window (CPU)", start_cpu > 0 && minimal_cpu > 0, start_cpu / minimal_cpu);
}

std::string spread(std::vector<double> v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
  if (v.empty()) return "-";
  const auto [low, high] = std::minmax_element(v.begin(), v.end());
  char text[96];
  std::snprintf(text, sizeof text, median(v) >= 100 ? "%.0f [%.0f, %.0f]" : "%.3g [%.3g, %.3g]", median(v), *low,
                *high);
  return text;
}

// Per-round ratio of this build's figure to the other build's, as median [min, max].
std::string paired_ratio(const std::vector<double>& mine, const std::vector<double>& theirs) {
  std::vector<double> ratios;
  for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i) {
    if (theirs[i] > 0) ratios.push_back(mine[i] / theirs[i]);  // NaN stays NaN
  }
  return spread(ratios);
}

// The options of a case's process: which case, when it was spawned, and for the play case the
// recording being replayed, if any.
std::vector<std::string> case_args(const std::string& build, const std::string& name) {
  std::vector<std::string> args = {build, "--figure_case=" + name, "--figure_spawned=" + std::to_string(monotonic_ms())};
  const std::string& replay = ReplaySession::instance().options().replay;
  if (name == "play" && !replay.empty()) args.insert(args.end(), {"--replay", replay});
  return args;
}

// The session options, and the recording given with --replay checked before any case runs, so
// that a bad one gets one line instead of a failed case in every round. True when they can be
// taken here, with `description` saying what the play case is (empty without --replay).
bool check_recording(const FigureProgram& program, std::string& description) {
  const SessionOptions& options = ReplaySession::instance().options();
  if (!options.record.empty() || !options.shots.empty() || !options.cues.empty()) {
    std::fprintf(stderr, "the frame benchmark takes --replay FILE (and --fast); not --record, --shot or --cues\n");
    return false;
  }
  if (options.replay.empty()) return true;
  if (!program.replay_frame) {
    std::fprintf(stderr, "this frame benchmark cannot replay a recording\n");
    return false;
  }
  recording::Recording recording;
  std::string error;
  if (!recording::load(options.replay.c_str(), recording, error)) {
    std::fprintf(stderr, "%s: cannot replay %s: %s\n", program.program, options.replay.c_str(), error.c_str());
    return false;
  }
  if (recording.program != program.program) {
    std::fprintf(stderr, "%s: cannot replay %s: it is a recording of %s\n", program.program,
                 options.replay.c_str(), recording.program.c_str());
    return false;
  }
  if (recording.frames.empty()) {
    std::fprintf(stderr, "%s: cannot replay %s: it has no frames\n", program.program, options.replay.c_str());
    return false;
  }
  description = "play frame: the " + std::to_string(recording.frames.size()) + " frames of " + options.replay +
                ", from the first, as recorded";
  return true;
}

// `replay_description` says what the play case is when it is a recording (empty otherwise).
int run_rounds(int argc, char** argv, const FigureProgram& program, const std::string& replay_description) {
  const std::string rounds_text = option_value(argc, argv, "--figure_rounds");
  const int rounds = rounds_text.empty() ? DEFAULT_ROUNDS : std::max(1, std::atoi(rounds_text.c_str()));
  std::vector<std::string> builds = {"/proc/self/exe"};
  const std::string versus = option_value(argc, argv, "--figure_versus");
  if (!versus.empty()) builds.push_back(versus);
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  builds[0] = n > 0 ? std::string(self, static_cast<size_t>(n)) : argv[0];

  std::vector<std::string> cases = {"start_up", "minimal", "floor", "play", "still"};
  const std::string only = "," + option_value(argc, argv, "--figure_cases") + ",";
  if (only != ",,") {
    std::erase_if(cases, [&](const std::string& c) { return only.find("," + c + ",") == std::string::npos; });
  }
  std::vector<Series> series(builds.size());
  double load_before[3] = {};
  getloadavg(load_before, 3);
  for (int r = 0; r < rounds; ++r) {
    std::vector<std::map<std::string, Figures>> round(builds.size());
    Figures minimal;
    for (size_t c = 0; c < cases.size(); ++c) {
      const std::string& name = cases[(c + static_cast<size_t>(r)) % cases.size()];
      if (name == "minimal") {
        minimal = spawn_case({MINIMAL_WINDOW_PATH, std::to_string(program.window_width),
                              std::to_string(program.window_height), std::to_string(monotonic_ms())});
        continue;
      }
      for (size_t k = 0; k < builds.size(); ++k) {
        const size_t b = (k + static_cast<size_t>(r)) % builds.size();  // alternate who goes first
        round[b][name] = spawn_case(case_args(builds[b], name));
      }
    }
    for (size_t b = 0; b < builds.size(); ++b) derive(series[b], round[b], minimal);
    std::fprintf(stderr, "round %d of %d done\n", r + 1, rounds);
  }
  double load_after[3] = {};
  getloadavg(load_after, 3);

  std::printf("\nframe figures: %d rounds, every case in a fresh process, median [min, max]; "
              "load average %.2f before, %.2f after (%ld cores)\n",
              rounds, load_before[0], load_after[0], sysconf(_SC_NPROCESSORS_ONLN));
  if (!replay_description.empty()) std::printf("%s\n", replay_description.c_str());
  std::printf("%-34s %-26s", "", "this build");
  if (builds.size() > 1) std::printf(" %-26s %s", "versus", "this / versus (per round)");
  std::printf("\n");
  for (const char* name : FIGURE_ORDER) {
    const std::vector<double>& values = series[0].values[name];
    std::printf("%-34s %-26s", name, spread(values).c_str());
    if (builds.size() > 1) {
      const std::vector<double>& other = series[1].values[name];
      std::printf(" %-26s %s", spread(other).c_str(), paired_ratio(values, other).c_str());
    }
    std::printf("\n");
  }
  if (builds.size() > 1) std::printf("versus: %s\n", versus.c_str());
  return 0;
}

}  // namespace

bool open_game_for_frames(const char* run_dir, const GameConfig& config, const ShellCallbacks& callbacks) {
  if (chdir(run_dir) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", run_dir);
    return false;
  }
  char name[] = "frame_bench";
  char* argv[] = {name, nullptr};
  open_window(1, argv, config);
  start_up();
  register_callbacks(callbacks);
  if (callbacks.reshape) {
    callbacks.reshape(config.window_width, config.window_height);
  } else {
    Camera::instance()->reshape(config.window_width, config.window_height);
  }
  return true;
}

FigureProgram shell_program(const char* run_dir, const GameConfig& config, const ShellCallbacks& callbacks) {
  FigureProgram program;
  program.window_width = config.window_width;
  program.window_height = config.window_height;
  program.start = [=] { return open_game_for_frames(run_dir, config, callbacks); };
  program.display = callbacks.display ? callbacks.display : [] { GameApp::instance()->display(); };
  program.finish_start = [] { GameApp::instance()->finish_loading(); };
  program.program = config.program;
  program.replay_frame = run_session_frame;
  return program;
}

void map_window() {
  for (int i = 0; i < 10; ++i) glutMainLoopEvent();
}

void time_frames(benchmark::State& state, const std::function<void()>& one_frame) {
  std::vector<double> times;
  // Every frame of a fixed count (a recording's), else as many as a run of CASE_MIN_SECONDS holds.
  times.reserve(std::clamp<size_t>(static_cast<size_t>(state.max_iterations), 4096, MAX_TIMED_FRAMES));
  const long faults = minor_faults();
  for (auto _ : state) {
    const auto start = monotonic_ms();
    one_frame();
    glFinish();
    if (times.size() < times.capacity()) times.push_back(monotonic_ms() - start);
  }
  state.counters["median_ms"] = median(times);
  state.counters["faults"] = benchmark::Counter(static_cast<double>(minor_faults() - faults),
                                                benchmark::Counter::kAvgIterations);
}

int run_frame_figures(int argc, char** argv, const FigureProgram& program) {
  ReplaySession::instance().take_options(argc, argv);  // --replay FILE: before any change of folder
  const std::string name = option_value(argc, argv, "--figure_case");
  if (!name.empty()) {
    return run_case(argv[0], name, std::atof(option_value(argc, argv, "--figure_spawned").c_str()), program);
  }
  std::string replay_description;
  if (!check_recording(program, replay_description)) return EXIT_BAD_RECORDING;
  const std::string picture = option_value(argc, argv, "--figure_picture");
  if (!picture.empty()) {
    if (replay_given()) {
      std::fprintf(stderr, "--figure_picture draws the made-up play, not a recording\n");
      return EXIT_BAD_RECORDING;
    }
    return write_play_picture(program, picture);
  }
  if (!has_benchmark_option(argc, argv)) return run_rounds(argc, argv, program, replay_description);
  // Everything in this one process, in Google Benchmark's order (for profiling one case); a
  // recording's frames run with only the floor beside them, since the program's other benchmarks
  // would step the game away from it.
  if (!program.start()) return 1;
  std::vector<char*> args(argv, argv + argc);
  std::string replay_filter = "--benchmark_filter=^(" + std::string(REPLAY_BENCHMARK) + "|BM_PictureFloor)(/|$)";
  if (replay_given()) {
    if (!prepare_replay(program)) return 1;
    args.push_back(replay_filter.data());
  } else {
    map_window();
    program.finish_start();
    program.prepare_play();
  }
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  register_floor_benchmark();
  benchmark::Initialize(&argc, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
