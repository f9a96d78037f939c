// The microphone through the BASS recording operations: opened once at start-up, read once per
// play frame into a MicReading for the breath analysis, and described on the console so that a
// player whose blowing does nothing can see what the game hears.
#pragma once

#include <string>

#include "breath.h"

// Opens the default input at 44100 Hz mono and prints which device it is and the sensitivity.
// Without a microphone it prints one line saying so and returns false; the game then plays on
// with silence as its input.
bool start_recording(float sensitivity);
// The latest spectrum and peak level (a failed query reads as silence in the analysis).
MicReading read_microphone();

// Seconds of play after which the app prints hearing_report() once.
constexpr float HEARING_REPORT_AFTER = 1.0f;
// What the microphone hears, as one line: its peak level in dBFS and the breath level (already
// times the sensitivity) beside the levels at which the windmills whoosh and the balloon inflates.
std::string hearing_report(float peak, float breath_level, float sensitivity);
// The frame's reading in a session: the live one (written down when recording), or the recorded
// one when replaying.
MicReading session_microphone();
