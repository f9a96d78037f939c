// Reading puffquake's own option from the command line.
#include "puff_options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char OPTION[] = "--sensitivity";

// The whole text must be a valid sensitivity.
bool read_sensitivity(const char* text, float* value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // A trailing character such as "2x" leaves end short of the terminator and is refused, as are 0,
  // negatives, infinities, NaN and anything above the maximum.
  if (*end != '\0' || !valid_sensitivity(v)) return false;
  *value = static_cast<float>(v);
  return true;
}

}  // namespace

bool valid_sensitivity(double value) {
  return std::isfinite(value) && value > 0.0 && value <= PuffOptions::MAX_SENSITIVITY;
}

PuffOptions parse_puff_options(int argc, const char* const* argv) {
  PuffOptions options;
  const size_t length = std::strlen(OPTION);
  for (int i = 1; i < argc; ++i) {
    const char* value = nullptr;
    if (std::strcmp(argv[i], OPTION) == 0) {
      // A bare option as the last argument gets "", which is refused and reported; otherwise ++i
      // consumes the next argument so it is not scanned again.
      value = (i + 1 < argc) ? argv[++i] : "";
    } else if (std::strncmp(argv[i], OPTION, length) == 0 && argv[i][length] == '=') {
      value = argv[i] + length + 1;
    } else {
      continue;
    }
    float sensitivity = 0.0f;
    // Each occurrence overrides the one before: a bad value resets to the default with an error,
    // and a later good value clears that error.
    if (read_sensitivity(value, &sensitivity)) {
      options.sensitivity = sensitivity;
      options.error.clear();
    } else {
      options.sensitivity = PuffOptions::DEFAULT_SENSITIVITY;
      options.error = std::string("puffquake: --sensitivity takes a number above 0 and up to 1000 (got '") + value +
                      "'); using 1.";
    }
  }
  return options;
}
