// The microphone as a recorded or replayed session sees it. Recording writes each play frame's
// reading down (channel 0) and, with the first one, the sensitivity the session is played at
// (channel 1), since the same readings at another sensitivity play another game. Replaying reads
// both back instead of the live microphone. The first play frame also drops the peak level the
// microphone held over the title and instructions screens, so a clap before play cannot act then.
#pragma once

#include <cstdint>

#include "breath.h"
#include "microphone.h"

class SessionMicrophone {
 public:
  explicit SessionMicrophone(LiveMicrophone& live) : live_(live) {}

  // At start-up, once the session has started: the sensitivity to play at. Replaying a recording
  // that holds one, that one (with one line on standard error when it differs from `given`; a
  // damaged value ends the replay with one line and status 2). Otherwise `given`, which a
  // recording writes down with its first reading.
  float start(float given);
  // One play frame's reading.
  MicReading read();

 private:
  LiveMicrophone& live_;
  float sensitivity_ = 1.0f;
  bool first_read_ = true;
  bool replay_has_sensitivity_ = false;
  float spectrum_[BreathInput::WRITTEN_BINS] = {};  // a replayed reading's spectrum
};
