// puffquake's command line: --sensitivity X (or --sensitivity=X) multiplies the breath level the
// microphone gives before the game's thresholds see it. 1, the default, leaves the thresholds as
// they are; a quiet laptop microphone may need 4 to 10, a loud headset less than 1. Options
// this parser does not know are left alone (they belong to other parsers), never an error.
#pragma once

#include <string>

struct PuffOptions {
  static constexpr float DEFAULT_SENSITIVITY = 1.0f;
  static constexpr float MAX_SENSITIVITY = 1000.0f;  // beyond this the hiss of any input would blow

  float sensitivity = DEFAULT_SENSITIVITY;
  std::string error;  // one line when a value was refused (the default is kept); empty otherwise
};

PuffOptions parse_puff_options(int argc, const char* const* argv);
// A sensitivity the game accepts: a finite number in (0, MAX_SENSITIVITY].
bool valid_sensitivity(double value);
