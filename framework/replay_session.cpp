// Recording and replaying a session: option parsing, the frame protocol, hashes and exits.
#include "replay_session.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "audio/cue_log.h"

namespace {

// Volatile sig_atomic_t is the one kind of object a signal handler may set. The handler only
// raises this flag; poll_stop acts on it between frames.
volatile std::sig_atomic_t g_stop_requested = 0;

void request_stop(int) { g_stop_requested = 1; }
// Registered by start only when recording, so the end record is written on any normal exit,
// including exit(0) from poll_stop.
void finish_at_exit() { ReplaySession::instance().finish(); }

// Resolved at once against the current working directory, so a later directory change does not
// move the file.
std::string absolute(const char* path) { return std::filesystem::absolute(path).lexically_normal().string(); }

// "N:PATH" with N a frame number from 1.
bool parse_shot(const char* value, SessionOptions::Shot& shot) {
  char* end = nullptr;
  const long frame = std::strtol(value, &end, 10);
  // The digits must be followed directly by ':' and a non-empty path, and the frame must be
  // 1..100000000. For example, "12:out.png" gives frame 12, while "0:x", "12" and "12:" are
  // rejected.
  if (end == value || *end != ':' || end[1] == '\0' || frame < 1 || frame > 100000000) return false;
  shot.frame = static_cast<int>(frame);
  shot.path = absolute(end + 1);
  return true;
}

}  // namespace

bool parse_session_options(int& argc, char** argv, SessionOptions& out, std::string& error) {
  SessionOptions options;
  std::vector<char*> kept;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    // Index 0 is the program name and is never taken as an option.
    const bool takes_value = i > 0 && (std::strcmp(arg, "--record") == 0 || std::strcmp(arg, "--replay") == 0 ||
                                       std::strcmp(arg, "--shot") == 0 || std::strcmp(arg, "--cues") == 0);
    if (i > 0 && std::strcmp(arg, "--fast") == 0) {
      options.fast = true;
      continue;
    }
    if (i > 0 && std::strcmp(arg, "--shots-only") == 0) {
      options.shots_only = true;
      continue;
    }
    if (!takes_value) {
      kept.push_back(argv[i]);
      continue;
    }
    // A missing or empty value is an error, not a skip. For example, "--record" as the last
    // argument fails.
    if (i + 1 >= argc || argv[i + 1][0] == '\0') {
      error = std::string(arg) + " needs a value";
      return false;
    }
    // Pre-increment consumes the value, so the loop does not see it again.
    const char* value = argv[++i];
    if (std::strcmp(arg, "--record") == 0) {
      options.record = absolute(value);
    } else if (std::strcmp(arg, "--replay") == 0) {
      options.replay = absolute(value);
    } else if (std::strcmp(arg, "--cues") == 0) {
      options.cues = absolute(value);
    } else {
      SessionOptions::Shot shot;
      if (!parse_shot(value, shot)) {
        error = std::string("--shot takes FRAME:PATH with FRAME from 1, not '") + value + "'";
        return false;
      }
      options.shots.push_back(shot);
    }
  }
  if (!options.record.empty() && !options.replay.empty()) {
    error = "--record and --replay cannot be used together";
    return false;
  }
  if (options.shots_only && options.replay.empty()) {
    error = "--shots-only is for a replay (--replay FILE)";
    return false;
  }
  // argv is rewritten only after every check passed, so on error it stays untouched. The kept
  // arguments keep their order.
  for (size_t i = 0; i < kept.size(); ++i) argv[i] = kept[i];
  // When nothing was removed, argv[argc] is already null and is left alone.
  if (static_cast<int>(kept.size()) < argc) argv[kept.size()] = nullptr;  // argv[argc] stays null
  argc = static_cast<int>(kept.size());
  out = options;
  return true;
}

void print_state_hash(uint64_t hash) {
  // %016llx pads to 16 hex digits, for example 255 prints as 00000000000000ff. The flush sends the
  // line out at once, even when stdout goes to a pipe.
  std::printf("state hash %016llx\n", static_cast<unsigned long long>(hash));
  std::fflush(stdout);
}

ReplaySession& ReplaySession::instance() {
  // Allocated and never destroyed, so the session still exists while the atexit handler runs
  // finish during exit.
  static ReplaySession* session = new ReplaySession();
  return *session;
}

void ReplaySession::take_options(int& argc, char** argv) {
  if (options_taken_) return;  // taken once per process
  options_taken_ = true;
  std::string error;
  if (!parse_session_options(argc, argv, options_, error)) {
    std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", error.c_str());
    // A bad option stops the program before it starts.
    std::exit(EXIT_BAD_RECORDING);
  }
}

bool ReplaySession::start(const char* program, uint64_t (*state_hash)(), uint32_t& seed) {
  program_ = program;
  state_hash_ = state_hash;
  // The cue log opens first, whatever the mode.
  if (!options_.cues.empty() && !cue_log::open(options_.cues.c_str())) {
    std::fprintf(stderr, "%s: cannot write the cues to %s\n", program, options_.cues.c_str());
    std::exit(EXIT_BAD_RECORDING);
  }
  if (!options_.replay.empty()) {
    std::string error;
    if (!recording::load(options_.replay.c_str(), replay_, error)) {
      std::fprintf(stderr, "%s: cannot replay %s: %s\n", program, options_.replay.c_str(), error.c_str());
      std::exit(EXIT_BAD_RECORDING);
    }
    // A recording made by another program is refused, since its events and readings would not
    // match this program's frames.
    if (replay_.program != program_) {
      std::fprintf(stderr, "%s: cannot replay %s: it is a recording of %s\n", program, options_.replay.c_str(),
                   replay_.program.c_str());
      std::exit(EXIT_BAD_RECORDING);
    }
    replaying_ = true;
    // The recorded seed is handed back, so the program's generator repeats the recorded run.
    seed = replay_.seed;
    return true;
  }
  if (!options_.record.empty()) {
    // The seed comes from the clock and is stored in the header, so a replay can restore it.
    seed = static_cast<uint32_t>(std::time(nullptr));
    if (!writer_.open(options_.record.c_str(), program_, seed)) {
      std::fprintf(stderr, "%s: cannot record to %s\n", program, options_.record.c_str());
      std::exit(EXIT_BAD_RECORDING);
    }
    std::atexit(finish_at_exit);
    // A terminal's SIGINT or a SIGTERM only sets the flag. The session then ends at the next
    // poll_stop, between frames, and exit runs finish.
    std::signal(SIGTERM, request_stop);
    std::signal(SIGINT, request_stop);
    return true;
  }
  return false;
}

bool ReplaySession::take_live(const recording::Event& e) {
  if (replaying_) return false;
  // Events are held in the writer until frame_done, and become part of the next frame record.
  if (recording()) writer_.event(e);
  return true;
}

void ReplaySession::begin_frame(Feed feed) {
  poll_stop();
  if (!replaying_) {
    ++frame_;
    return;
  }
  // end_replay never returns, so the index below is always within frames.
  if (frame_ >= replay_.frames.size()) end_replay();
  const recording::Frame& f = replay_.frames[frame_];
  ++frame_;
  // Readings are consumed from the start of each frame's list.
  next_reading_ = 0;
  for (uint32_t i = 0; i < f.event_count; ++i) feed(replay_.events[f.first_event + i]);
}

double ReplaySession::step(double measured) {
  // Replaying, the measured step is ignored and the frame's recorded dt is returned. Recording,
  // the 'F' record is written here, after the frame's events and before its readings.
  if (replaying_ && frame_ > 0) return replay_.frames[frame_ - 1].dt;
  if (recording()) writer_.frame(measured);
  return measured;
}

bool ReplaySession::replay_reading(uint8_t channel, void* bytes, size_t size) {
  if (!replaying_ || frame_ == 0) return false;
  const recording::Frame& f = replay_.frames[frame_ - 1];
  // diverged never returns, so the read below stays within the frame's readings.
  if (next_reading_ >= f.reading_count) diverged(frame_);
  const recording::Reading& r = replay_.readings[f.first_reading + next_reading_++];
  if (r.channel != channel || r.size != size) diverged(frame_);
  std::memcpy(bytes, replay_.reading_bytes.data() + r.offset, size);
  return true;
}

bool ReplaySession::find_reading(uint8_t channel, void* bytes, size_t size) const {
  if (!replaying_) return false;
  for (const recording::Reading& r : replay_.readings) {
    if (r.channel != channel) continue;
    // Only the first reading on the channel is considered: if its size differs, the search stops
    // instead of looking further.
    if (r.size != size) return false;
    std::memcpy(bytes, replay_.reading_bytes.data() + r.offset, size);
    return true;
  }
  return false;
}

void ReplaySession::record_reading(uint8_t channel, const void* bytes, size_t size) {
  if (recording()) writer_.reading(channel, bytes, size);
}

void ReplaySession::end_frame() {
  cue_log::end_frame(frame_);
  if (recording()) {
    last_hash_ = hash();
    // Hashes are stored only every HASH_INTERVAL frames (60, 120, ...). frame_ counts from 1 and
    // matches the number the parser expects.
    if (frame_ % recording::HASH_INTERVAL == 0) writer_.hash(frame_, last_hash_);
    writer_.frame_done();
    // Set only after frame_done, so a frame cut short by an exit is neither counted nor written.
    frames_recorded_ = frame_;
    return;
  }
  if (!replaying_ || frame_ == 0) return;
  const recording::Frame& f = replay_.frames[frame_ - 1];
  // Frames with no stored hash are not checked.
  if (f.has_hash && f.hash != hash()) diverged(frame_);
}

void ReplaySession::end_replay() {
  // Diverged unless every recorded frame was played and the final state hash matches the one in
  // the end record.
  if (frame_ != replay_.frames.size() || hash() != replay_.final_hash) diverged(frame_);
  print_state_hash(hash());
  std::exit(0);
}

void ReplaySession::poll_stop() {
  if (g_stop_requested && recording()) std::exit(0);
}

const char* ReplaySession::shot_path() const {
  for (const SessionOptions::Shot& s : options_.shots) {
    // The first shot for this frame wins; a frame's number can appear in several --shot options.
    if (static_cast<uint32_t>(s.frame) == frame_) return s.path.c_str();
  }
  return nullptr;
}

void ReplaySession::finish() {
  if (!recording()) return;
  // close writes frames_recorded_, so the frame count matches the whole frames that reached the
  // file.
  if (!writer_.close(frames_recorded_, last_hash_)) {
    std::fprintf(stderr, "%s: the recording %s is incomplete: a write failed\n", program_.c_str(),
                 options_.record.c_str());
  }
  print_state_hash(last_hash_);
}

void ReplaySession::diverged(uint32_t frame) {
  std::fprintf(stderr, "replay diverged at frame %u\n", frame);
  // Flushed before exit so the line is seen.
  std::fflush(stderr);
  std::exit(EXIT_DIVERGED);
}
