// The end-to-end harness: Xvfb and program processes, window lookup, XTest input, captures,
// pixel helpers and PNG screenshots.
#include "harness.h"

// GoogleTest before Xlib: Xlib's macros (None, Bool, Status) would break its templates.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "png_image.h"

#ifndef E2E_SHOTS_DIR
#error "E2E_SHOTS_DIR must name the screenshot folder"
#endif
#ifndef E2E_OUT_DIR
#error "E2E_OUT_DIR must name the folder of the programs' output"
#endif
#ifndef E2E_RUN_DIR
#error "E2E_RUN_DIR must name the folder holding build/run/<program>/"
#endif

// The test process's inherited environment, copied into each program's environment by ProgramRun
// after removing keys the harness or test sets.
extern char** environ;

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Seconds to wait for Xvfb to write its display number before the start counts as failed.
constexpr double XVFB_START_TIMEOUT_S = 20.0;
// Seconds a child gets after SIGTERM before SIGKILL; used for both Xvfb and the program under
// test.
constexpr double STOP_GRACE_S = 3.0;
// Sleep between checks in the polling loops; wait_for_window sleeps twice this.
constexpr double POLL_INTERVAL_S = 0.05;

// Elapsed seconds on the monotonic clock, so changes to the wall clock cannot stretch or cut the
// timeouts.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs in a forked child before exec: die with the test process, whatever way it ends.
void die_with_parent(pid_t parent) {
  // The kernel sends SIGTERM to this process when the parent thread ends; the setting survives an
  // ordinary execve, so the Xvfb or program that replaces this child gets it too.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);  // the parent died before prctl took effect
}

// Opens `path` truncated (created 0644 if absent) and puts it on `fd`; the extra descriptor is
// closed. If open fails, `fd` keeps whatever it pointed to in the parent.
void redirect(int fd, const std::string& path) {
  const int f = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (f >= 0) {
    dup2(f, fd);
    close(f);
  }
}

// Stops a child: SIGTERM, up to `grace_s` to end, then SIGKILL. Returns how it ended.
ExitStatus stop_child(pid_t pid, double grace_s) {
  // Stays 0 when waitpid fails, for example if the child was already reaped; that decodes as
  // exited with code 0.
  int raw = 0;
  kill(pid, SIGTERM);
  const auto start = Clock::now();
  // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 20 ms until it
  // ends or the grace runs out.
  while (waitpid(pid, &raw, WNOHANG) == 0) {
    if (seconds_since(start) > grace_s) {
      kill(pid, SIGKILL);
      // The blocking wait after SIGKILL reaps the child, so no zombie is left.
      waitpid(pid, &raw, 0);
      break;
    }
    sleep_seconds(0.02);
  }
  ExitStatus s;
  // Exactly one of `exited` and a nonzero `signal` is normally set: a SIGKILL after the grace
  // shows as signal 9.
  s.exited = WIFEXITED(raw);
  s.code = s.exited ? WEXITSTATUS(raw) : 0;
  s.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  return s;
}

// Whole file as bytes; a missing or unreadable file gives an empty string, because the failed
// stream yields no characters.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every byte but letters, digits, '-' and '_' becomes '_', so "Suite.Test/1" gives "Suite_Test_1";
// the cast keeps isalnum defined for bytes above 127.
std::string sanitize_name(std::string s) {
  for (char& c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  }
  return s;
}

// The window's title: _NET_WM_NAME (UTF-8) when set, else WM_NAME.
std::string window_title(Display* d, ::Window w) {
  // Interned with only_if_exists False, so both atoms exist even if no client has used them.
  const Atom net_wm_name = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // Reads up to 1024 32-bit units; the type and format check below keeps only UTF8_STRING data in
  // 8-bit units, and any data returned is freed either way.
  if (XGetWindowProperty(d, w, net_wm_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success && data) {
    if (type == utf8 && format == 8) title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    // An empty or absent _NET_WM_NAME falls through to WM_NAME.
    if (!title.empty()) return title;
  }
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

// True only when the window and all its ancestors are mapped; a failed attribute query, such as
// for a window just destroyed, counts as not viewable.
bool viewable(Display* d, ::Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Depth-first search below `parent` for a viewable window titled `title`.
::Window find_titled(Display* d, ::Window parent, const std::string& title) {
  ::Window root = 0, up = 0, *children = nullptr;
  // Returns the first match in pre-order; a viewable window with the title is returned without
  // searching its children, any other child is searched recursively, and 0 means none or a failed
  // query.
  unsigned int count = 0;
  if (!XQueryTree(d, parent, &root, &up, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (viewable(d, children[i]) && window_title(d, children[i]) == title) {
      found = children[i];
    } else {
      found = find_titled(d, children[i], title);
    }
  }
  if (children) XFree(children);
  return found;
}

// Errors such as BadWindow after the program closed its window must not end the test process.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// Shift of the lowest set bit and the width of a channel mask, to read any TrueColor visual.
struct Channel {
  // For mask 0xff00 the constructor gives shift 8 and bits 8; for a 5-bit mask 0xf800 it gives
  // shift 11 and bits 5.
  int shift = 0;
  int bits = 0;
  explicit Channel(unsigned long mask) {
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    while (mask & 1) {
      mask >>= 1;
      ++bits;
    }
  }
  // Scales the channel to 0..255: with 5 bits, 31 gives 31 * 255 / 31 = 255 and 16 gives 4080 / 31
  // = 131; an empty mask gives 0.
  uint8_t value(unsigned long pixel) const {
    if (bits == 0) return 0;
    const unsigned long v = (pixel >> shift) & ((1ul << bits) - 1);
    return static_cast<uint8_t>(v * 255 / ((1ul << bits) - 1));
  }
};

}  // namespace

void sleep_seconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

// ---- colours and captures ----

bool near(Rgb a, Rgb b, int tolerance) {
  // Inclusive per-channel test: every channel must differ by at most `tolerance`, so 0 requires an
  // exact match.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string to_string(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Holds `rgb` as tightly packed rows of three bytes per pixel, width * height * 3 in all.
Capture::Capture(int width, int height, std::vector<uint8_t> rgb)
    : width_(width), height_(height), rgb_(std::move(rgb)) {}

// Outside the image gives a default-constructed Rgb rather than reading past the buffer.
Rgb Capture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

// The rectangle is clipped to the image; each channel's mean is truncated to an integer, and no
// overlap gives a default Rgb.
Rgb Capture::mean(Rect r) const {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.width, width_), y1 = std::min(r.y + r.height, height_);
  long sum[3] = {0, 0, 0};
  long n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb c = at(x, y);
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      ++n;
    }
  }
  if (n == 0) return {};
  return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

// Without a rectangle the whole capture is measured; the clipped region's share of matching
// pixels, or 0 when the region is empty.
double Capture::fraction_near(Rgb c, int tolerance, std::optional<Rect> r) const {
  const Rect box = r.value_or(Rect{0, 0, width_, height_});
  const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
  const int x1 = std::min(box.x + box.width, width_), y1 = std::min(box.y + box.height, height_);
  long hits = 0, n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      hits += near(at(x, y), c, tolerance) ? 1 : 0;
      ++n;
    }
  }
  return n == 0 ? 0.0 : static_cast<double>(hits) / n;
}

int Capture::run_length_in_row(int x, int y, Rgb c, int tolerance) const {
  // Width of the unbroken run of matching pixels through (x, y) in that row: matches at x = 3..7
  // probed from x = 5 give 5. The bounds check matters because at() returns a default colour
  // outside that could itself match `c`.
  if (!near(at(x, y), c, tolerance) || x < 0 || x >= width_) return 0;
  int left = x, right = x;
  while (left > 0 && near(at(left - 1, y), c, tolerance)) --left;
  while (right + 1 < width_ && near(at(right + 1, y), c, tolerance)) ++right;
  return right - left + 1;
}

// Refuses an empty capture; parent folders are created with errors ignored, and a failed write is
// reported on stderr with false.
bool Capture::save_png(const std::string& path) const {
  if (empty()) {
    std::fprintf(stderr, "e2e: nothing captured for %s\n", path.c_str());
    return false;
  }
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string error;
  if (!write_png_rgb(path.c_str(), width_, height_, rgb_.data(), width_ * 3, error)) {
    std::fprintf(stderr, "e2e: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

// Fraction of pixels with any channel off by more than `tolerance`; a size mismatch or an empty
// `a` counts as 1.0, fully changed, so waits on change end at once.
double difference(const Capture& a, const Capture& b, int tolerance) {
  if (a.width() != b.width() || a.height() != b.height() || a.empty()) return 1.0;
  long differing = 0;
  const size_t n = a.rgb().size() / 3;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &a.rgb()[i * 3];
    const uint8_t* q = &b.rgb()[i * 3];
    for (int k = 0; k < 3; ++k) {
      if (std::abs(p[k] - q[k]) > tolerance) {
        ++differing;
        break;
      }
    }
  }
  return static_cast<double>(differing) / static_cast<double>(n);
}

// Creates the screenshot folder as needed; the name is sanitised, so test names with dots or
// slashes give one flat file.
std::string shot_path(const std::string& name) {
  std::error_code ec;
  fs::create_directories(E2E_SHOTS_DIR, ec);
  return std::string(E2E_SHOTS_DIR) + "/" + sanitize_name(name) + ".png";
}

// Outside a running test the name is "e2e"; inside one it is "Suite_Name" sanitised.
std::string current_test_name() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "e2e";
  return sanitize_name(std::string(info->test_suite_name()) + "_" + info->name());
}

// ---- Xvfb ----

Xvfb::Xvfb(int width, int height) {
  // Close-on-exec keeps both original ends out of Xvfb; only the dup made in the child crosses
  // execve.
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "pipe failed";
    return;
  }
  // Screen spec such as "800x600x24": 24-bit depth.
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    die_with_parent(parent);
    const int display_fd = dup(fds[1]);  // dup clears close-on-exec: Xvfb writes its number here
    const std::string fd_text = std::to_string(display_fd);
    redirect(STDOUT_FILENO, "/dev/null");
    redirect(STDERR_FILENO, "/dev/null");
    // -displayfd makes Xvfb choose a free display number itself; -noreset keeps the server from
    // resetting when its last client disconnects.
    execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(),
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    // Reached only if execlp failed, for example when Xvfb is not installed.
    _exit(127);
  }
  // The parent's write end must close so read sees end of file once Xvfb, holding the only other
  // write end, exits.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    error_ = "fork failed";
    return;
  }
  // Xvfb writes the display number and a line end once it accepts connections.
  std::string number;
  const auto start = Clock::now();
  while (seconds_since(start) < XVFB_START_TIMEOUT_S) {
    pollfd p{fds[0], POLLIN, 0};
    // Waits 100 ms at a time; quiet intervals are retried until the start timeout.
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[32];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;  // Xvfb ended without a display
    number.append(buf, static_cast<size_t>(n));
    if (number.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    error_ = "Xvfb did not start";
    stop_child(pid_, STOP_GRACE_S);
    pid_ = -1;
    return;
  }
  name_ = ":" + number;
  // The handler is process-wide and set before connecting, so X errors on any connection are
  // ignored from here on.
  XSetErrorHandler(ignore_x_error);
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) error_ = "cannot connect to Xvfb on " + name_;
}

// Closes the client connection before stopping the server it talks to.
Xvfb::~Xvfb() {
  if (display_) XCloseDisplay(display_);
  if (pid_ > 0) stop_child(pid_, STOP_GRACE_S);
}

// ---- the program ----

std::string to_string(const ExitStatus& s) {
  return s.exited ? "exit status " + std::to_string(s.code) : "signal " + std::to_string(s.signal);
}

// Fails early without an X server or an executable binary at run_dir/program; fork is never
// attempted then.
ProgramRun::ProgramRun(const Xvfb& x, const std::string& program, const std::string& label,
                       const RunOptions& options) {
  if (!x.running()) {
    error_ = "no X server: " + x.error();
    return;
  }
  const std::string run_dir = options.run_dir.empty() ? std::string(E2E_RUN_DIR) + "/" + program : options.run_dir;
  const std::string binary = run_dir + "/" + program;
  if (access(binary.c_str(), X_OK) != 0) {
    error_ = binary + " is not built";
    return;
  }
  // The output folder is wiped per run, so text left by an earlier run cannot satisfy
  // wait_for_output.
  out_dir_ = std::string(E2E_OUT_DIR) + "/" + sanitize_name(label);
  std::error_code ec;
  fs::remove_all(out_dir_, ec);
  fs::create_directories(out_dir_, ec);

  // The environment: inherited, then the harness's defaults, then the test's own values.
  std::vector<std::pair<std::string, std::string>> vars = {
      {"DISPLAY", x.display_name()},
      {"SDL_AUDIODRIVER", "disk"},
      {"SDL_DISKAUDIOFILE", audio_path()},
      {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
  };
  // An optional library to preload into the program, taken from the test process's own
  // environment.
  if (const char* preload = std::getenv("SUITE_GAME_PRELOAD"); preload && *preload) {
    vars.emplace_back("LD_PRELOAD", preload);
  }
  vars.insert(vars.end(), options.env.begin(), options.env.end());
  // Inherited entries keep their order but lose any key in `vars`; each `vars` entry then replaces
  // an earlier one of the same key, so a test's DISPLAY in options.env overrides the harness
  // default.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // An entry without '=' has find return npos, so the whole entry becomes the key.
    const std::string key = entry.substr(0, entry.find('='));
    const bool replaced = std::any_of(vars.begin(), vars.end(),
                                      [&](const auto& v) { return v.first == key; });
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [key, value] : vars) {
    // A later entry for the same key wins: drop the earlier one.
    std::erase_if(env, [&](const std::string& e) { return e.rfind(key + "=", 0) == 0; });
    env.push_back(key + "=" + value);
  }

  // argv[0] is relative and execve searches no PATH, so it resolves only after the child's chdir
  // into run_dir.
  std::vector<std::string> args = {"./" + program};
  args.insert(args.end(), options.args.begin(), options.args.end());
  // argv and envp point into `args` and `env`; the forked child has its own copy of both, so they
  // stay valid up to execve.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const std::string out_path = out_dir_ + "/stdout.txt";
  const std::string err_path = out_dir_ + "/stderr.txt";
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    die_with_parent(parent);
    // 126 for a failed chdir and 127 for a failed execve tell the two startup failures apart in
    // the exit status.
    if (chdir(run_dir.c_str()) != 0) _exit(126);
    redirect(STDOUT_FILENO, out_path);
    redirect(STDERR_FILENO, err_path);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // A failed fork leaves pid_ negative, so stop() and alive() never signal or wait on it.
  if (pid_ < 0) error_ = "fork failed";
}

ProgramRun::~ProgramRun() { stop(); }

void ProgramRun::stop() {
  // Runs at most once: the first stop records the status, and later calls, including the
  // destructor's, do nothing.
  if (pid_ > 0 && !status_) status_ = stop_child(pid_, STOP_GRACE_S);
}

// Reaps the child without blocking and caches how it ended; any waitpid result other than pid_, an
// error included, counts as still running.
bool ProgramRun::alive() {
  if (pid_ <= 0 || status_) return false;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
  ExitStatus s;
  s.exited = WIFEXITED(raw);
  s.code = s.exited ? WEXITSTATUS(raw) : 0;
  s.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  status_ = s;
  return false;
}

// Empty optional when the program still runs after `timeout_s`; the program is not stopped.
std::optional<ExitStatus> ProgramRun::wait_exit(double timeout_s) {
  const auto start = Clock::now();
  while (alive() && seconds_since(start) < timeout_s) sleep_seconds(POLL_INTERVAL_S);
  return status_;
}

std::string ProgramRun::stdout_text() const { return read_text(out_dir_ + "/stdout.txt"); }
std::string ProgramRun::stderr_text() const { return read_text(out_dir_ + "/stderr.txt"); }

// Rereads the whole stdout file on each poll and checks at least once, even with a zero timeout.
bool ProgramRun::wait_for_output(const std::string& text, double timeout_s) const {
  const auto start = Clock::now();
  do {
    if (stdout_text().find(text) != std::string::npos) return true;
    sleep_seconds(POLL_INTERVAL_S);
  } while (seconds_since(start) < timeout_s);
  return false;
}

// Relative paths resolve inside this run's output folder; absolute ones are read as given.
std::vector<uint8_t> ProgramRun::read_file(const std::string& path) const {
  const std::string full = !path.empty() && path[0] == '/' ? path : out_dir_ + "/" + path;
  std::ifstream in(full, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- the window ----

Window wait_for_window(Display* display, const std::string& title, double timeout_s) {
  // Searches from the root every 0.1 s; a null display or the timeout gives an invalid Window.
  if (!display) return {};
  const auto start = Clock::now();
  do {
    const ::Window w = find_titled(display, DefaultRootWindow(display), title);
    if (w) return Window(display, w);
    sleep_seconds(POLL_INTERVAL_S * 2);
  } while (seconds_since(start) < timeout_s);
  return {};
}

// Position of the window's origin in root coordinates, with its size; an invalid or vanished
// window gives a default Rect.
Rect Window::geometry() const {
  XWindowAttributes a;
  if (!valid() || !XGetWindowAttributes(display_, id_, &a)) return {};
  int rx = 0, ry = 0;
  ::Window child = 0;
  XTranslateCoordinates(display_, id_, DefaultRootWindow(display_), 0, 0, &rx, &ry, &child);
  return {rx, ry, a.width, a.height};
}

void Window::move_to(int x, int y) const {
  if (!valid()) return;
  int rx = 0, ry = 0;
  ::Window child = 0;
  // XTest motion is absolute on the screen, so window-relative points are translated through the
  // root first.
  XTranslateCoordinates(display_, id_, DefaultRootWindow(display_), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(display_, DefaultScreen(display_), rx, ry, CurrentTime);
  // XSync flushes and waits for the server, so the event is delivered before the caller goes on.
  XSync(display_, False);
}

void Window::press(int button) const {
  if (!valid()) return;
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
  XSync(display_, False);
}

void Window::release(int button) const {
  if (!valid()) return;
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
  XSync(display_, False);
}

void Window::click(int button) const {
  press(button);
  sleep_seconds(0.03);  // two separate events for the program, as a hand would give
  release(button);
}

void Window::click_at(int x, int y, int button) const {
  move_to(x, y);
  sleep_seconds(0.03);
  click(button);
}

void Window::focus() const {
  if (!valid()) return;
  XSetInputFocus(display_, id_, RevertToPointerRoot, CurrentTime);
  XSync(display_, False);
}

// Takes keysym names such as "Escape"; false for an unknown name or one with no keycode. Focus is
// set first because key events go to the focused window.
bool Window::tap_key(const char* keysym_name) const {
  if (!valid()) return false;
  const KeySym sym = XStringToKeysym(keysym_name);
  if (sym == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(display_, sym);
  if (code == 0) return false;
  focus();
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XSync(display_, False);
  sleep_seconds(0.03);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  XSync(display_, False);
  return true;
}

void Window::request_resize(int width, int height) const {
  if (!valid()) return;
  XResizeWindow(display_, id_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

// Sends the WM_DELETE_WINDOW client message a window manager would send when the user closes a
// window.
void Window::request_close() const {
  if (!valid()) return;
  XEvent e;
  std::memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = id_;
  e.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, id_, False, NoEventMask, &e);
  XSync(display_, False);
}

// An unmapped or unreadable window gives an empty Capture, which difference() treats as fully
// changed.
Capture Window::capture() const {
  XWindowAttributes a;
  if (!valid() || !XGetWindowAttributes(display_, id_, &a) || a.map_state != IsViewable) return {};
  // Only the part on the screen can be read (a window left where GLUT puts it without a window
  // manager starts at (-1, -1)); the rest of the capture stays black.
  int root_x = 0, root_y = 0;
  ::Window child;
  XTranslateCoordinates(display_, id_, a.root, 0, 0, &root_x, &root_y, &child);
  // Skips columns and rows off the top-left of the screen: a window at root_x = -1 starts reading
  // at x0 = 1.
  const int x0 = std::max(0, -root_x), y0 = std::max(0, -root_y);
  // Clips the right and bottom edges to the screen size; without a screen the window size is used.
  const int x1 = std::min(a.width, a.screen ? WidthOfScreen(a.screen) - root_x : a.width);
  const int y1 = std::min(a.height, a.screen ? HeightOfScreen(a.screen) - root_y : a.height);
  if (x1 <= x0 || y1 <= y0) return {};
  XImage* image = XGetImage(display_, id_, x0, y0, static_cast<unsigned>(x1 - x0),
                            static_cast<unsigned>(y1 - y0), AllPlanes, ZPixmap);
  if (!image) return {};
  const Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
  // Full window size, zero-filled, so clipped strips stay black and pixel coordinates still match
  // the window.
  std::vector<uint8_t> rgb(static_cast<size_t>(a.width) * a.height * 3);
  for (int y = y0; y < y1; ++y) {
    // Byte offset of (x0, y) in the full-size buffer.
    size_t i = (static_cast<size_t>(y) * a.width + x0) * 3;
    for (int x = x0; x < x1; ++x) {
      // XGetPixel is indexed from the image's own origin, which sits at (x0, y0) in the window.
      const unsigned long p = XGetPixel(image, x - x0, y - y0);
      rgb[i++] = red.value(p);
      rgb[i++] = green.value(p);
      rgb[i++] = blue.value(p);
    }
  }
  XDestroyImage(image);
  return Capture(a.width, a.height, std::move(rgb));
}

// Returns the first capture differing from `before` by more than `min_fraction`, or the latest one
// at timeout, so callers must check the result themselves.
Capture Window::wait_for_change(const Capture& before, double timeout_s, double min_fraction) const {
  const auto start = Clock::now();
  Capture now = capture();
  while (difference(before, now) <= min_fraction && seconds_since(start) < timeout_s) {
    sleep_seconds(POLL_INTERVAL_S);
    now = capture();
  }
  return now;
}

Capture Window::wait_until(const std::function<bool(const Capture&)>& done, double timeout_s) const {
  const auto start = Clock::now();
  Capture c = capture();
  while (!done(c) && seconds_since(start) < timeout_s) {
    sleep_seconds(POLL_INTERVAL_S);
    c = capture();
  }
  return c;
}

// Stable means two captures `interval_s` apart that are identical at tolerance 0; at timeout the
// last capture is returned even if still changing or empty.
Capture Window::wait_for_stable(double timeout_s, double interval_s) const {
  const auto start = Clock::now();
  Capture last = capture();
  do {
    sleep_seconds(interval_s);
    Capture now = capture();
    if (!now.empty() && difference(last, now, 0) == 0.0) return now;
    last = std::move(now);
  } while (seconds_since(start) < timeout_s);
  return last;
}

// Compares the window's current size, as geometry() reads it, until it equals the request or the
// timeout passes; an invalid window never matches.
bool Window::wait_for_size(int width, int height, double timeout_s) const {
  const auto start = Clock::now();
  do {
    const Rect g = geometry();
    if (g.width == width && g.height == height) return true;
    sleep_seconds(POLL_INTERVAL_S);
  } while (seconds_since(start) < timeout_s);
  return false;
}

// ---- the session ----

Session::Session(const std::string& program, const std::string& title, const RunOptions& options,
                 double window_timeout_s)
    : run_(xvfb_, program, current_test_name(), options) {
  // By now both members are built; a missing X server is reported from Xvfb itself, the root
  // cause, rather than ProgramRun's copy.
  if (!xvfb_.running()) {
    failure_ = xvfb_.error();
    return;
  }
  if (!run_.started()) {
    failure_ = run_.error();
    return;
  }
  // The failure text says whether the program still runs or how it ended, and appends its stderr.
  window_ = wait_for_window(xvfb_.connection(), title, window_timeout_s);
  if (!window_.valid()) {
    failure_ = "no window titled \"" + title + "\" within " + std::to_string(window_timeout_s) +
               " s; " + (run_.alive() ? "the program still runs" : "the program ended with " +
                                                                       to_string(*run_.exit_status())) +
               "; stderr: " + run_.stderr_text();
    return;
  }
  // Set only when the server, the program and its window all came up.
  ready_ = true;
}

// Files the shot under the test's name and `step`; a failed write is only logged, and the path is
// returned regardless.
std::string Session::save(const Capture& c, const std::string& step) const {
  const std::string path = shot_path(current_test_name() + "_" + step);
  c.save_png(path);
  return path;
}

// Reads `raw` as interleaved stereo 32-bit floats at 44100 frames a second; memcpy avoids
// unaligned reads, and a trailing partial frame or window is dropped. Each full window gives the
// mean squared sample-to-sample change of the mono mix, which high frequencies dominate.
std::vector<double> high_band_energy(const std::vector<uint8_t>& raw) {
  const size_t frames = raw.size() / (2 * sizeof(float));
  std::vector<float> samples(frames * 2);
  std::memcpy(samples.data(), raw.data(), frames * 2 * sizeof(float));
  constexpr size_t WINDOW = 44100 / WINDOWS_PER_SECOND;
  std::vector<double> energy;
  for (size_t w = 0; (w + 1) * WINDOW <= frames; ++w) {
    double e = 0, previous = 0;
    for (size_t i = w * WINDOW; i < (w + 1) * WINDOW; ++i) {
      const double mono = 0.5 * (samples[2 * i] + samples[2 * i + 1]);
      // The first sample of each window only seeds `previous`, so windows never span each other;
      // the sum is still divided by WINDOW.
      if (i > w * WINDOW) e += (mono - previous) * (mono - previous);
      previous = mono;
    }
    energy.push_back(e / WINDOW);
  }
  return energy;
}

}  // namespace e2e
