// The microphone through the BASS recording operations: opened once at start-up, read once per
// play frame into a MicReading for the breath analysis.
#pragma once

#include "breath.h"

// Opens the default input at 44100 Hz mono. Without a microphone it prints one line saying so
// and returns false; the game then plays on with silence as its input.
bool start_recording();
// The latest spectrum and peak level (a failed query reads as silence in the analysis).
MicReading read_microphone();
// The frame's reading in a session: the live one (written down when recording), or the recorded
// one when replaying.
MicReading session_microphone();
