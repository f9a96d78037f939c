// Opening, describing and reading the microphone.
#include "microphone.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/bass_audio.h"
#include "replay_session.h"
#include "scene.h"

namespace {

HRECORD g_recording = 0;
float g_spectrum[BreathInput::WRITTEN_BINS];

// The recorded frames themselves are not used: the game reads the signal through the level and
// spectrum queries. Returning true keeps the recording going for the whole run.
bool keep_recording(HRECORD, const void*, std::uint32_t, void*) { return true; }

// A reading as a recording holds it: the level (4 bytes), whether the spectrum query succeeded
// (1 byte), then the spectrum's written bins.
constexpr uint8_t MICROPHONE_CHANNEL = 0;
constexpr size_t SPECTRUM_BYTES = sizeof g_spectrum;
constexpr size_t READING_BYTES = 4 + 1 + SPECTRUM_BYTES;
static_assert(READING_BYTES <= recording::READING_MAX);

}  // namespace

bool start_recording(float sensitivity) {
  BASS_RecordInit(0);
  g_recording = BASS_RecordStart(44100, 1, 0, keep_recording, nullptr);
  if (g_recording == 0) {
    std::printf("puffquake: no microphone could be opened; the microphone is off and play goes on in silence.\n");
    std::fflush(stdout);
    return false;
  }
  BASS_DEVICEINFO info;
  const char* name = BASS_RecordGetDeviceInfo(0, &info) ? info.name : "the default input";
  std::printf("puffquake: listening to %s, sensitivity %g.\n", name, sensitivity);
  std::fflush(stdout);
  return true;
}

MicReading read_microphone() {
  MicReading reading;
  if (BASS_ChannelGetData(g_recording, g_spectrum, BASS_DATA_FFT1024) != 0xFFFFFFFFu) {
    reading.spectrum = g_spectrum;
  }
  reading.level = BASS_ChannelGetLevel(g_recording);
  return reading;
}

std::string hearing_report(float peak, float breath_level, float sensitivity) {
  char peak_text[32] = "silence";
  if (peak > 0.0f) std::snprintf(peak_text, sizeof peak_text, "a peak of %.0f dBFS", 20.0 * std::log10(peak));
  char line[256];
  std::snprintf(line, sizeof line,
                "puffquake: the microphone hears %s, breath level %.5f at sensitivity %g "
                "(the windmills whoosh above %g, the balloon inflates above %g).",
                peak_text, breath_level, sensitivity, BreathInput::WHOOSH_LEVEL, Boy::INFLATE_LEVEL);
  return line;
}

MicReading session_microphone() {
  ReplaySession& session = ReplaySession::instance();
  uint8_t bytes[READING_BYTES];
  MicReading reading;
  if (session.replaying()) {
    if (!session.replay_reading(MICROPHONE_CHANNEL, bytes, sizeof bytes)) return reading;
    std::memcpy(&reading.level, bytes, 4);
    std::memcpy(g_spectrum, bytes + 5, SPECTRUM_BYTES);
    if (bytes[4]) reading.spectrum = g_spectrum;
    return reading;
  }
  reading = read_microphone();
  if (session.recording()) {
    std::memcpy(bytes, &reading.level, 4);
    bytes[4] = reading.spectrum != nullptr;
    std::memcpy(bytes + 5, g_spectrum, SPECTRUM_BYTES);
    session.record_reading(MICROPHONE_CHANNEL, bytes, sizeof bytes);
  }
  return reading;
}
