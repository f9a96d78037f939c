// The microphone through the BASS recording operations: opened once at start-up, read once per
// play frame into a MicReading for the breath analysis (through LiveMicrophone, which tests stand
// in for), and described on the console so that a player whose blowing does nothing can see what
// the game hears.
#pragma once

#include <string>

#include "breath.h"

// Opens the default input at 44100 Hz mono and prints which device it is and the sensitivity.
// Without a microphone it prints one line saying so and returns false; the game then plays on
// with silence as its input.
bool start_recording(float sensitivity);

// A live microphone: the BASS recording, or a made-up one in tests.
class LiveMicrophone {
 public:
  virtual ~LiveMicrophone() = default;
  // The latest spectrum and peak level (a failed query reads as silence in the analysis).
  virtual MicReading read() = 0;
  // Reads the peak level held since the previous reading and drops it.
  virtual void discard_level() = 0;
};
// The recording start_recording opened (silence when there is none).
LiveMicrophone& recorded_microphone();

// Seconds of play after which the app prints hearing_report() once.
constexpr float HEARING_REPORT_AFTER = 1.0f;
// What the microphone hears, as one line: its peak level in dBFS and the breath level (already
// times the sensitivity) beside the levels at which the windmills whoosh and the balloon inflates.
std::string hearing_report(float peak, float breath_level, float sensitivity);
