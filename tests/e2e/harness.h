// End-to-end harness: a private Xvfb server, a real program started from its run folder, its
// window found by title, real input through XTest, window captures with pixel helpers and PNG
// screenshots under the build tree.
//
// Typical use in a GoogleTest case:
//
//   e2e::Session s("e2e_sample", "E2E Sample");   // Xvfb + program + window, or a failed check
//   ASSERT_TRUE(s.ready()) << s.failure();
//   e2e::Capture title = s.window().capture();
//   s.window().click_at(400, 400);
//   e2e::Capture next = s.window().wait_for_change(title);
//   s.save(next, "instructions");                  // shots/<Suite>_<Test>_instructions.png
//
// Every process the harness starts is stopped by its destructor, and gets SIGTERM from the kernel
// if the test process dies first (PR_SET_PDEATHSIG), so a crashed test leaves no server behind.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _XDisplay Display;  // <X11/Xlib.h> stays out of the tests' includes
typedef unsigned long XWindowId;

namespace e2e {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// True when every channel of `a` is within `tolerance` of `b`.
bool near(Rgb a, Rgb b, int tolerance = 8);
std::string to_string(Rgb c);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// A captured picture: RGB, rows top-first, (0, 0) the top-left pixel of the window.
class Capture {
 public:
  Capture() = default;
  Capture(int width, int height, std::vector<uint8_t> rgb);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return rgb_.empty(); }
  const std::vector<uint8_t>& rgb() const { return rgb_; }

  Rgb at(int x, int y) const;  // black outside the picture
  Rgb mean(Rect r) const;      // mean colour of the part of `r` inside the picture
  // Share of the pixels of `r` (the whole picture by default) within `tolerance` of `c`.
  double fraction_near(Rgb c, int tolerance = 8, std::optional<Rect> r = std::nullopt) const;
  // Length of the run of pixels near `c` on row y through column x (0 when (x, y) is not near c).
  int run_length_in_row(int x, int y, Rgb c, int tolerance = 8) const;

  bool save_png(const std::string& path) const;  // false (with a message on stderr) on failure

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> rgb_;
};

// Share of pixels whose channels differ by more than `tolerance` between two captures of the same
// size; 1 when the sizes differ.
double difference(const Capture& a, const Capture& b, int tolerance = 8);

// Where screenshots go: <build>/tests/e2e/shots/<name>.png; the folder is created on demand.
std::string shot_path(const std::string& name);
// <Suite>_<Test> of the running GoogleTest case ("e2e" outside a test), safe as a file name.
std::string current_test_name();

// An Xvfb server on a display number it picks itself (-displayfd), with one client connection.
class Xvfb {
 public:
  explicit Xvfb(int width = 1280, int height = 1024);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool running() const { return display_ != nullptr; }
  const std::string& display_name() const { return name_; }  // ":<N>", empty when it failed
  Display* connection() const { return display_; }
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
  std::string error_;
};

struct ExitStatus {
  bool exited = false;  // true: ended through exit with `code`; false: killed by `signal`
  int code = 0;
  int signal = 0;
};
std::string to_string(const ExitStatus& s);

struct RunOptions {
  std::vector<std::pair<std::string, std::string>> env;  // added to (or replacing) the inherited ones
  std::vector<std::string> args;                          // command-line arguments after the name
  // The folder the program starts in, holding the binary under the program's name and its
  // resources (a copied run folder with a file replaced); empty: build/run/<program>/.
  std::string run_dir;
};

// A program of the suite started from build/run/<program>/ on the given display. Standard output
// and error go to files in its own output folder <build>/tests/e2e/out/<label>/, which also holds
// the disk-audio output (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=<out>/audio.raw by default).
// With SUITE_GAME_PRELOAD set in the environment the program gets it as LD_PRELOAD.
class ProgramRun {
 public:
  ProgramRun(const Xvfb& x, const std::string& program, const std::string& label,
             const RunOptions& options = {});
  ~ProgramRun();  // SIGTERM, then SIGKILL after a grace period
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  bool alive();
  // Waits up to `timeout_s` for the process to end; the status once it has.
  std::optional<ExitStatus> wait_exit(double timeout_s);
  std::optional<ExitStatus> exit_status() const { return status_; }
  void stop();

  const std::string& out_dir() const { return out_dir_; }
  std::string stdout_text() const;
  std::string stderr_text() const;
  // Waits up to `timeout_s` for `text` to appear in standard output.
  bool wait_for_output(const std::string& text, double timeout_s) const;
  // A file by path relative to the output folder (absolute paths as they are); empty if missing.
  std::vector<uint8_t> read_file(const std::string& path) const;
  std::string audio_path() const { return out_dir_ + "/audio.raw"; }

 private:
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
  std::string out_dir_;
  std::string error_;
};

// One top-level window of a display, driven through XTest and read back with XGetImage.
class Window {
 public:
  Window() = default;
  Window(Display* display, XWindowId id) : display_(display), id_(id) {}

  bool valid() const { return display_ != nullptr && id_ != 0; }
  XWindowId id() const { return id_; }
  Rect geometry() const;  // position in root coordinates and size; zero when it is gone

  // Input, positions in window pixels (y down). Each call is flushed to the server at once.
  void move_to(int x, int y) const;
  void press(int button) const;  // 1 left, 2 middle, 3 right, 4/5 the wheel
  void release(int button) const;
  void click(int button = 1) const;
  void click_at(int x, int y, int button = 1) const;  // move, then click
  bool tap_key(const char* keysym_name) const;        // "w", "Escape", ...: false if unknown
  void focus() const;
  void request_resize(int width, int height) const;  // XResizeWindow
  void request_close() const;                        // WM_DELETE_WINDOW, as a window manager would

  Capture capture() const;  // empty when the window is gone
  // Captures until the picture differs from `before` by more than `min_fraction` of its pixels or
  // `timeout_s` passes; returns the last capture.
  Capture wait_for_change(const Capture& before, double timeout_s = 10.0,
                          double min_fraction = 0.001) const;
  // Captures until `done` holds for a capture or `timeout_s` passes; returns the last capture.
  Capture wait_until(const std::function<bool(const Capture&)>& done, double timeout_s = 10.0) const;
  // Captures until two captures `interval_s` apart are equal (the picture has settled).
  Capture wait_for_stable(double timeout_s = 10.0, double interval_s = 0.15) const;
  // Polls the geometry until it has the given size; true when it did within `timeout_s`.
  bool wait_for_size(int width, int height, double timeout_s = 10.0) const;

 private:
  Display* display_ = nullptr;
  XWindowId id_ = 0;
};

// The viewable top-level window whose _NET_WM_NAME or WM_NAME equals `title`, polled until
// `timeout_s`; an invalid Window if none appeared.
Window wait_for_window(Display* display, const std::string& title, double timeout_s);

// Xvfb, the program and its window together; `failure()` says what went wrong when not ready.
class Session {
 public:
  Session(const std::string& program, const std::string& title, const RunOptions& options = {},
          double window_timeout_s = 60.0);

  bool ready() const { return ready_; }
  const std::string& failure() const { return failure_; }
  Xvfb& server() { return xvfb_; }
  ProgramRun& program() { return run_; }
  const Window& window() const { return window_; }
  // Saves to shots/<current test>_<step>.png and returns the path.
  std::string save(const Capture& c, const std::string& step) const;

 private:
  Xvfb xvfb_;
  ProgramRun run_;
  Window window_;
  bool ready_ = false;
  std::string failure_;
};

void sleep_seconds(double s);

// SDL's disk driver writes interleaved stereo float32 at 44100 Hz; sound checks read it in windows
// of 1/50 s.
inline constexpr size_t AUDIO_BYTES_PER_SECOND = 44100 * 2 * sizeof(float);
inline constexpr size_t WINDOWS_PER_SECOND = 50;

// High-frequency energy per 1/50 s window of that stream (first differences, which weigh a bright
// effect's 1 to 3 kHz far above music's low notes).
std::vector<double> high_band_energy(const std::vector<uint8_t>& raw);

}  // namespace e2e
