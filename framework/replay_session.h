// Recording and replaying a session: the command-line options, and the frame protocol a program's
// loop follows so that a recorded session plays back exactly. Free of GL and GLUT: the program's
// loop hands it the input events, the measured time steps and the outside readings, and asks it
// for them back when replaying.
//
// Options (every other argument is left for the program):
//   --record FILE   write the session to FILE
//   --replay FILE   play FILE back, ignoring live input, and print the final state hash
//   --fast          frames follow each other unpaced
//   --shots-only    replaying: only the frames asked for with --shot get pixels (the others run
//                   their draw code with every pixel cut away, and are not shown), for quick
//                   checks of long sessions
//   --shot N:PATH   write frame N's picture to PATH as PNG (repeatable)
//   --cues PATH     write the sounds and texts of every frame to PATH, a line per frame
// Exit status: 2 for a bad option or a bad recording, 3 when a replay diverges, 4 when a picture
// asked for with --shot cannot be written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "recording.h"

struct SessionOptions {
  struct Shot {
    int frame = 0;
    std::string path;
  };
  std::string record;  // absolute paths, or empty
  std::string replay;
  bool fast = false;
  bool shots_only = false;
  std::vector<Shot> shots;
  std::string cues;
};

// Takes the options above out of argv (argc shrinks; the others keep their order) and makes their
// paths absolute against the working directory of this moment. False with `error` set for a
// malformed option; argv is then unchanged.
bool parse_session_options(int& argc, char** argv, SessionOptions& out, std::string& error);

constexpr int EXIT_BAD_RECORDING = 2;
constexpr int EXIT_DIVERGED = 3;
constexpr int EXIT_SHOT_FAILED = 4;

class ReplaySession {
 public:
  using Feed = void (*)(const recording::Event& e);

  static ReplaySession& instance();

  // Main's first step: parse_session_options into this session; a malformed option prints one line
  // and exits with status 2.
  void take_options(int& argc, char** argv);
  const SessionOptions& options() const { return options_; }

  // Starts what the options ask for, before the program's start-up: opens the file to record
  // (seeded from the clock) or loads the one to replay (its seed), and returns true with `seed`
  // set so the program seeds its generator with it. A live session returns false. A recording
  // that cannot be read, or is another program's, ends the process with one line and status 2.
  bool start(const char* program, uint64_t (*state_hash)(), uint32_t& seed);

  bool recording() const { return writer_.is_open(); }
  bool replaying() const { return replaying_; }
  bool fast() const { return options_.fast; }

  // A live input event from a GLUT callback: written down while recording; false while replaying
  // (the live event is dropped, the recorded ones drive the frames), true otherwise.
  bool take_live(const recording::Event& e);

  // The frame protocol, in the display callback: begin_frame, step, the frame's work (with its
  // readings), end_frame. Replaying, begin_frame feeds the next frame's events to `feed`, or ends
  // the replay (final hash, status 0) when none is left. Recording, a stop request (SIGTERM,
  // SIGINT) ends the session here.
  void begin_frame(Feed feed);
  // The frame's time step: the measured one (recorded), or the recorded one when replaying.
  double step(double measured);
  // Replaying: copies the frame's next recorded reading on `channel` into `bytes` and returns true
  // (a missing one, or one of another size, is a divergence). Otherwise false.
  bool replay_reading(uint8_t channel, void* bytes, size_t size);
  void record_reading(uint8_t channel, const void* bytes, size_t size);  // while recording
  // Replaying: copies the first reading on `channel` anywhere in the recording into `bytes`, so a
  // setting written down with a program's first reading can be known at start-up. False when
  // there is none, or it is not `size` bytes long. The frame it belongs to still reads it in turn.
  bool find_reading(uint8_t channel, void* bytes, size_t size) const;
  void end_frame();  // the state hash: stored every HASH_INTERVAL frames, or compared
  void poll_stop();  // ends a recording asked to stop (between frames, from the idle callback)
  // Ends a replay whose program is about to quit by itself (after the frame that quit): the final
  // hash, status 0; frames left over are a divergence.
  [[noreturn]] void end_replay();

  // The frame being played, counted from 1 (0 before the first).
  uint32_t frame_number() const { return frame_; }
  // Replaying: the recorded frames not played yet.
  uint32_t frames_left() const {
    return replaying_ ? static_cast<uint32_t>(replay_.frames.size()) - frame_ : 0;
  }
  // The picture of the current frame is asked for: its path, or null.
  const char* shot_path() const;
  // Whether the current frame gets pixels: always, except replaying --shots-only a frame with no shot.
  bool draws_frame() const { return !(replaying_ && options_.shots_only) || shot_path() != nullptr; }

  // Ends a recording: the end record and the final hash line. Runs at exit.
  void finish();

 private:
  ReplaySession() = default;
  [[noreturn]] void diverged(uint32_t frame);
  uint64_t hash() const { return state_hash_ ? state_hash_() : 0; }

  SessionOptions options_;
  bool options_taken_ = false;
  std::string program_;
  uint64_t (*state_hash_)() = nullptr;
  recording::Writer writer_;
  recording::Recording replay_;
  bool replaying_ = false;
  uint32_t frame_ = 0;
  uint32_t next_reading_ = 0;     // replaying: the current frame's next unread reading
  uint64_t last_hash_ = 0;        // recording: the state after the latest frame
  uint32_t frames_recorded_ = 0;  // recording: the frames done (one cut short by an exit is not)
};

// The line a session ends with: "state hash <16 hex digits>".
void print_state_hash(uint64_t hash);
