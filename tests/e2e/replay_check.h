// Behaviour checks on game time: a recorded session replayed unpaced under Xvfb, with the pictures
// of chosen frames (--shot) and the cue log of every frame (--cues) read back, and helpers that find
// frames in a recording (its events, its game time) and in a cue log. For live runs with real
// input, a wait on the program's own frame counter (the lines of its cue log) instead of the clock.
//
//   const std::string rec = e2e::kept_recording("bellyburst-pop");
//   e2e::Xvfb x;
//   const e2e::Replay r = e2e::replay_recording(x, "bellyburst", rec, {120, 300});
//   ASSERT_TRUE(r.ok()) << r.failure();
//   EXPECT_FALSE(e2e::cue_frames(r.cues, "play ./res/audio/pop").empty());
//   r.shot(300).at(10, 10) ...
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harness.h"
#include "recording.h"

namespace e2e {

// tests/data/recordings/<name>.rec, the sessions tools/record-sessions keeps.
std::string kept_recording(const std::string& name);
// Loads a recording or fails the running test (the returned recording is then empty).
recording::Recording load_recording(const std::string& path);

struct Replay {
  bool ended = false;  // the process ended within the time allowed
  ExitStatus status;
  std::string out, err;       // its standard output and error
  std::string cues;           // the whole cue log
  std::map<int, Capture> shots;  // by frame number; empty Capture when the frame never came

  bool ok() const { return ended && status.exited && status.code == 0; }
  std::string failure() const;  // what went wrong, for a failed ok()
  const Capture& shot(int frame) const;
};

// Replays `rec_path` with `program` on `x`, unpaced, drawing only the frames it shoots, with SDL's
// dummy sound driver (the cue log stands for the sound), and reads back the pictures of
// `shot_frames`; each is also saved as shots/<test>_frame<N>.png. `extra` adds arguments and
// environment.
Replay replay_recording(const Xvfb& x, const std::string& program, const std::string& rec_path,
                        const std::vector<int>& shot_frames, const RunOptions& extra = {});

// A PNG file (a --shot picture) as a Capture; empty when it cannot be read.
Capture read_png_capture(const std::string& path);

// Frames (counted from 1) whose cue line contains `needle`, in order.
std::vector<int> cue_frames(const std::string& cues, const std::string& needle);
// The entries of frame `frame`'s cue line ("" when there is no such line).
std::string cue_line(const std::string& cues, int frame);

// Game time at the end of each frame of a recording: index = frame number, [0] = 0. A program
// whose clock caps each step (at `max_step` seconds) gets its own time with that cap.
std::vector<double> game_times(const recording::Recording& rec, double max_step = recording::STEP_MAX);
// Frames (counted from 1) holding an event for which `match` holds, in order.
std::vector<int> event_frames(const recording::Recording& rec,
                              const std::function<bool(const recording::Event&)>& match);
// Matchers for event_frames: a left-button press, its release (GLUT's button 0, state down 0 / up
// 1), a key's press.
bool left_press(const recording::Event& e);
bool left_release(const recording::Event& e);
std::function<bool(const recording::Event&)> key_press(char key);
// The window pixel (x, y) of a mouse event.
struct Point {
  int x = -1, y = -1;
};
Point mouse_pixel(const recording::Event& e);
// The window size of a recording's last RESHAPE event, 0 x 0 when there is none: for a program that
// fills the screen, the screen it was recorded on.
struct Size {
  int w = 0, h = 0;
};
Size recorded_window(const recording::Recording& rec);
// The first event of frame `frame` (counted from 1) for which `match` holds; a default Event with
// kind EVENT_KIND_END when there is none.
recording::Event event_in_frame(const recording::Recording& rec, int frame,
                                const std::function<bool(const recording::Event&)>& match);
// The first frame at or after `from` whose game time reaches `time_s`: 0 when none does.
int frame_at_time(const std::vector<double>& times, double time_s, int from = 1);

// A kept session (tools/record-sessions NAME) with its game times, and the frames a test looks for
// in it. A recording that will not load fails the test.
struct KeptSession {
  std::string name, path;
  recording::Recording rec;
  std::vector<double> time;  // game time at the end of each frame, [0] = 0
  int last = 0;              // the last frame

  explicit KeptSession(const std::string& session);
  // "; re-record with tools/record-sessions NAME", for the checks that the session holds its steps.
  std::string rerecord() const;
  // Game time at the end of `frame`, and the first frame `seconds` of game time after that (0 when
  // the session ends first).
  double at(int frame) const { return time[static_cast<size_t>(frame)]; }
  int after(int frame, double seconds) const;
  // Frames holding a press or release of `button` with GLUT's `state` (GLUT_DOWN, GLUT_UP).
  std::vector<int> button_frames(int button, int state) const;
  // Frames holding `key` going down.
  std::vector<int> key_frames(char key) const;
  // The first frame whose pointer motion (no button held) ends at (x, y); 0 when none does.
  int pointer_at(int x, int y) const;
};

// " 12 40 41": frame numbers for a failure message.
std::string frame_list(const std::vector<int>& frames);

// The running test's cue log: shots/<test>_cues.txt, for a replay or a live run's --cues.
std::string cue_log_path();
// A cue log path for a live run of the running test beside a replay's, <shots>/<test>_live_cues.txt,
// with any old log removed: start the program with "--cues" and this path to wait on its frames.
std::string live_cue_path();
// A live run started with --cues PATH: the frames it has finished so far, and a wait until it has
// finished `frame` (false when `timeout_s` passes first, a limit for a hung program only).
int logged_frames(const std::string& cue_path);
bool wait_for_frame(const std::string& cue_path, int frame, double timeout_s = 120.0);

}  // namespace e2e
