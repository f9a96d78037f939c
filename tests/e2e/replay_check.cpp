// Replays with pictures and cue logs, and frame lookups in recordings and cue logs.
#include "replay_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "png_image.h"

namespace e2e {

namespace {

// Replays a recorded session under Xvfb, collects what the run left behind, and finds frames in
// recordings and cue logs. replay_recording builds the arguments, clears the old cue log, starts a
// ProgramRun and waits for it to exit. It then reads standard output and error, the cue log and
// each --shot PNG back into a Replay. Frame numbers count from 1: rec.frames[i] is frame i + 1,
// and game_times()[i] is the time at the end of frame i. KeptSession loads a kept recording once
// for such queries, while logged_frames and wait_for_frame poll a live run's cue log.
constexpr double REPLAY_TIMEOUT_S = 600.0;  // a sanitizer build on a busy machine replays slowly
// wait_for_frame counts these sleeps rather than the clock, so time spent re-reading the log
// lengthens the real wait.
constexpr double POLL_S = 0.05;

// A file that cannot be opened yields an empty string.
std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string kept_recording(const std::string& name) {
  return std::string(E2E_RECORDINGS_DIR) + "/" + name + ".rec";
}

recording::Recording load_recording(const std::string& path) {
  recording::Recording rec;
  std::string error;
  // On failure the test is marked failed but goes on with an empty recording, so a KeptSession
  // then has last 0 and time {0.0}.
  if (!recording::load(path.c_str(), rec, error)) {
    ADD_FAILURE() << path << ": " << error;
    return {};
  }
  return rec;
}

std::string Replay::failure() const {
  // Standard error is appended so the program's own messages reach the failure text.
  if (!ended) return "the replay did not end\n" + err;
  return "the replay ended with " + to_string(status) + "\n" + err;
}

const Capture& Replay::shot(int frame) const {
  // A static empty Capture keeps the returned reference valid for frames that were never
  // requested.
  static const Capture none;
  const auto it = shots.find(frame);
  return it == shots.end() ? none : it->second;
}

Replay replay_recording(const Xvfb& x, const std::string& program, const std::string& rec_path,
                        const std::vector<int>& shot_frames, const RunOptions& extra) {
  const std::string label = current_test_name();
  const std::string base = shot_path(label);  // <shots>/<test>.png
  // Dropping the 4 characters of ".png" leaves the stem, so "/b/shots/S_T.png" gives frame files
  // like "/b/shots/S_T_frame120.png".
  const std::string stem = base.substr(0, base.size() - 4);
  const std::string cue_path = cue_log_path();
  RunOptions options = extra;
  options.env.insert(options.env.begin(), {"SDL_AUDIODRIVER", "dummy"});
  // Inserted at the front, so the replay flags come before any arguments from `extra`.
  options.args.insert(options.args.begin(), {"--replay", rec_path, "--fast", "--shots-only", "--cues", cue_path});
  for (int frame : shot_frames) {
    options.args.push_back("--shot");
    options.args.push_back(std::to_string(frame) + ":" + stem + "_frame" + std::to_string(frame) + ".png");
  }
  // Removing the previous log means a run that never writes one leaves r.cues empty instead of
  // showing an older test's cues.
  std::remove(cue_path.c_str());

  Replay r;
  ProgramRun run(x, program, label, options);
  if (!run.started()) {
    r.err = run.error();
    return r;
  }
  // An empty result means the timeout passed; r.status then keeps its defaults and ok() fails
  // through `ended`.
  const std::optional<ExitStatus> status = run.wait_exit(REPLAY_TIMEOUT_S);
  r.ended = status.has_value();
  if (status) r.status = *status;
  r.out = run.stdout_text();
  r.err = run.stderr_text();
  r.cues = read_text(cue_path);
  for (int frame : shot_frames) {
    // A shot that was never written becomes an empty Capture.
    r.shots[frame] = read_png_capture(stem + "_frame" + std::to_string(frame) + ".png");
  }
  return r;
}

Capture read_png_capture(const std::string& path) {
  const PngImage png = read_png_file(path.c_str());
  std::vector<uint8_t> rgb;
  // The pixels are read as 4 bytes each with the fourth dropped; a 2 x 1 picture of 8 bytes gives
  // 6 RGB bytes.
  rgb.reserve(png.pixels.size() / 4 * 3);
  for (size_t i = 0; i + 3 < png.pixels.size(); i += 4) {
    rgb.insert(rgb.end(), {png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]});
  }
  if (rgb.empty()) return {};
  return Capture(png.width, png.height, std::move(rgb));
}

std::vector<int> cue_frames(const std::string& cues, const std::string& needle) {
  std::vector<int> frames;
  std::istringstream in(cues);
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    // The needle is searched only from the colon on, so the frame number itself cannot match;
    // lines without a colon are skipped.
    if (colon == std::string::npos || line.find(needle, colon) == std::string::npos) continue;
    frames.push_back(std::stoi(line.substr(0, colon)));
  }
  return frames;
}

std::string cue_line(const std::string& cues, int frame) {
  // The colon in the prefix keeps frame 1 from matching a line starting "12:".
  const std::string head = std::to_string(frame) + ":";
  std::istringstream in(cues);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
  }
  return "";
}

std::vector<double> game_times(const recording::Recording& rec, double max_step) {
  std::vector<double> times{0.0};
  times.reserve(rec.frames.size() + 1);
  // Each step is capped before adding: dts 0.016 and 0.5 with max_step 0.1 give {0, 0.016, 0.116}.
  for (const recording::Frame& f : rec.frames) times.push_back(times.back() + std::min(f.dt, max_step));
  return times;
}

std::vector<int> event_frames(const recording::Recording& rec,
                              const std::function<bool(const recording::Event&)>& match) {
  std::vector<int> frames;
  for (size_t i = 0; i < rec.frames.size(); ++i) {
    const recording::Frame& f = rec.frames[i];
    // A frame's events are the slice [first_event, first_event + event_count) of rec.events; the
    // break lists a frame once even when several events match.
    for (uint32_t e = f.first_event; e < f.first_event + f.event_count; ++e) {
      if (match(rec.events[e])) {
        frames.push_back(static_cast<int>(i) + 1);
        break;
      }
    }
  }
  return frames;
}

namespace {

// A press or release (GLUT's `state`, down 0 / up 1) of `button` (0 the left one).
bool is_button(const recording::Event& e, int button, int state) {
  return e.kind == recording::MOUSE && e.v[0] == button && e.v[1] == state;
}

}  // namespace

bool left_press(const recording::Event& e) { return is_button(e, 0, 0); }
bool left_release(const recording::Event& e) { return is_button(e, 0, 1); }

std::function<bool(const recording::Event&)> key_press(char key) {
  return [key](const recording::Event& e) { return e.kind == recording::KEY_DOWN && e.v[0] == key; };
}

Point mouse_pixel(const recording::Event& e) { return {e.v[2], e.v[3]}; }

Size recorded_window(const recording::Recording& rec) {
  Size size;
  for (const recording::Event& e : rec.events)
    if (e.kind == recording::RESHAPE) size = {e.v[0], e.v[1]};
  return size;
}

recording::Event event_in_frame(const recording::Recording& rec, int frame,
                                const std::function<bool(const recording::Event&)>& match) {
  recording::Event none;
  none.kind = recording::EVENT_KIND_END;
  // Frame 0 and frames past the end return the EVENT_KIND_END marker.
  if (frame < 1 || static_cast<size_t>(frame) > rec.frames.size()) return none;
  const recording::Frame& f = rec.frames[static_cast<size_t>(frame) - 1];
  for (uint32_t e = f.first_event; e < f.first_event + f.event_count; ++e) {
    if (match(rec.events[e])) return rec.events[e];
  }
  return none;
}

int frame_at_time(const std::vector<double>& times, double time_s, int from) {
  // Index 0 is never returned, keeping 0 free for "none"; with times {0, 0.5, 1.0} and time_s 0.8,
  // frame 2 is returned.
  for (size_t i = static_cast<size_t>(std::max(from, 1)); i < times.size(); ++i) {
    if (times[i] >= time_s) return static_cast<int>(i);
  }
  return 0;
}

// The initializers depend on the members' declaration order: path needs name, rec needs path, and
// time and last need rec.
KeptSession::KeptSession(const std::string& session)
    : name(session), path(kept_recording(session)), rec(load_recording(path)), time(game_times(rec)),
      last(static_cast<int>(rec.frames.size())) {}

std::string KeptSession::rerecord() const { return "; re-record with tools/record-sessions " + name; }

int KeptSession::after(int frame, double seconds) const {
  // The range check comes before at(), which indexes `time` unchecked; since the search starts at
  // `frame`, seconds 0 returns `frame` itself.
  if (frame < 0 || frame >= static_cast<int>(time.size())) return 0;
  return frame_at_time(time, at(frame) + seconds, frame);
}

std::vector<int> KeptSession::button_frames(int button, int state) const {
  return event_frames(rec, [button, state](const recording::Event& e) { return is_button(e, button, state); });
}

std::vector<int> KeptSession::key_frames(char key) const {
  return event_frames(rec, key_press(key));
}

int KeptSession::pointer_at(int x, int y) const {
  const std::vector<int> frames = event_frames(rec, [x, y](const recording::Event& e) {
    // Only motion with no button held counts, matched on its exact end pixel.
    return e.kind == recording::PASSIVE_MOTION && e.v[0] == x && e.v[1] == y;
  });
  return frames.empty() ? 0 : frames.front();
}

std::string frame_list(const std::vector<int>& frames) {
  std::string s;
  for (int f : frames) s += " " + std::to_string(f);
  return s;
}

std::string cue_log_path() {
  const std::string base = shot_path(current_test_name());  // <shots>/<test>.png
  return base.substr(0, base.size() - 4) + "_cues.txt";
}

std::string live_cue_path() {
  const std::string base = shot_path(current_test_name());
  const std::string path = base.substr(0, base.size() - 4) + "_live_cues.txt";
  // Clearing the old log keeps logged_frames from counting frames of an earlier run.
  std::remove(path.c_str());
  return path;
}

int logged_frames(const std::string& cue_path) {
  std::ifstream in(cue_path);
  std::string line, last;
  while (std::getline(in, line)) {
    // Blank lines are skipped so a trailing newline does not hide the last frame; a missing or
    // empty file gives 0.
    if (!line.empty()) last = line;
  }
  const size_t colon = last.find(':');
  return colon == std::string::npos ? 0 : std::atoi(last.substr(0, colon).c_str());
}

bool wait_for_frame(const std::string& cue_path, int frame, double timeout_s) {
  // Each poll re-reads the whole log, so the check runs at least once even with timeout 0.
  for (double waited = 0; waited <= timeout_s; waited += POLL_S) {
    if (logged_frames(cue_path) >= frame) return true;
    sleep_seconds(POLL_S);
  }
  return false;
}

}  // namespace e2e
