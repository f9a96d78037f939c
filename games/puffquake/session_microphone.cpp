// The session's microphone: live, written down, or read back.
#include "session_microphone.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "puff_options.h"
#include "recording.h"
#include "replay_session.h"

namespace {

// A reading as a recording holds it: the level (4 bytes), whether the spectrum query succeeded
// (1 byte), then the spectrum's written bins.
constexpr uint8_t MICROPHONE_CHANNEL = 0;
constexpr size_t SPECTRUM_BYTES = BreathInput::WRITTEN_BINS * sizeof(float);
constexpr size_t READING_BYTES = 4 + 1 + SPECTRUM_BYTES;
static_assert(READING_BYTES <= recording::READING_MAX);
// The sensitivity: one float, before the first play frame's microphone reading. Recordings made
// before it was written down have none and replay at the sensitivity given.
constexpr uint8_t SENSITIVITY_CHANNEL = 1;

}  // namespace

float SessionMicrophone::start(float given) {
  sensitivity_ = given;
  ReplaySession& session = ReplaySession::instance();
  float recorded = 0.0f;
  if (!session.find_reading(SENSITIVITY_CHANNEL, &recorded, sizeof recorded)) return given;
  replay_has_sensitivity_ = true;
  const char* path = session.options().replay.c_str();
  if (!valid_sensitivity(recorded)) {
    std::fprintf(stderr, "puffquake: cannot replay %s: its sensitivity is damaged\n", path);
    std::exit(EXIT_BAD_RECORDING);
  }
  if (recorded != given) {
    std::fprintf(stderr, "puffquake: replaying %s at its recorded sensitivity %g, not %g.\n", path, recorded, given);
  }
  sensitivity_ = recorded;
  return recorded;
}

MicReading SessionMicrophone::read() {
  ReplaySession& session = ReplaySession::instance();
  const bool first = first_read_;
  first_read_ = false;
  MicReading reading;
  uint8_t bytes[READING_BYTES];
  if (session.replaying()) {
    float unused = 0.0f;  // start() took the value already
    if (first && replay_has_sensitivity_) session.replay_reading(SENSITIVITY_CHANNEL, &unused, sizeof unused);
    if (!session.replay_reading(MICROPHONE_CHANNEL, bytes, sizeof bytes)) return reading;
    std::memcpy(&reading.level, bytes, 4);
    std::memcpy(spectrum_, bytes + 5, SPECTRUM_BYTES);
    if (bytes[4]) reading.spectrum = spectrum_;
    return reading;
  }
  // Play begins: the peak held since start-up belongs to the screens before it.
  if (first) live_.discard_level();
  reading = live_.read();
  if (session.recording()) {
    if (first) session.record_reading(SENSITIVITY_CHANNEL, &sensitivity_, sizeof sensitivity_);
    std::memcpy(bytes, &reading.level, 4);
    bytes[4] = reading.spectrum != nullptr;
    std::memcpy(bytes + 5, reading.spectrum ? reading.spectrum : spectrum_, SPECTRUM_BYTES);
    session.record_reading(MICROPHONE_CHANNEL, bytes, sizeof bytes);
  }
  return reading;
}
