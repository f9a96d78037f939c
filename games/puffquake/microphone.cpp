// Opening, describing and reading the live microphone.
#include "microphone.h"

#include <cmath>
#include <cstdio>

#include "audio/bass_audio.h"
#include "scene.h"

namespace {

// Stays 0 when no recording could be started. The queries in read() then fail and read as silence.
HRECORD g_recording = 0;
// BASS_DATA_FFT1024 writes 512 floats, exactly WRITTEN_BINS.
float g_spectrum[BreathInput::WRITTEN_BINS];

// The recorded frames themselves are not used: the game reads the signal through the level and
// spectrum queries. Returning true keeps the recording going for the whole run.
bool keep_recording(HRECORD, const void*, std::uint32_t, void*) { return true; }

class BassMicrophone : public LiveMicrophone {
 public:
  MicReading read() override {
    MicReading reading;
    // BASS reports failure as -1. The spectrum is then left null, and the analysis keeps the
    // previous frame's spectrum.
    if (BASS_ChannelGetData(g_recording, g_spectrum, BASS_DATA_FFT1024) != 0xFFFFFFFFu) {
      reading.spectrum = g_spectrum;
    }
    // Read whether or not the spectrum query worked; a failed read returns the value LEVEL_FAILED
    // names.
    reading.level = BASS_ChannelGetLevel(g_recording);
    return reading;
  }
  void discard_level() override { BASS_ChannelGetLevel(g_recording); }
};

}  // namespace

bool start_recording(float sensitivity) {
  // Opens device 0 with the return value unchecked; a failure shows up as BASS_RecordStart
  // returning 0.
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

LiveMicrophone& recorded_microphone() {
  // Created on first use and never freed, so it lasts until the process exits.
  static BassMicrophone* microphone = new BassMicrophone();
  return *microphone;
}

std::string hearing_report(float peak, float breath_level, float sensitivity) {
  char peak_text[32] = "silence";
  // A peak of 0 stays silence, which keeps log10(0) out. A peak of 0.5 prints about -6 dBFS.
  if (peak > 0.0f) std::snprintf(peak_text, sizeof peak_text, "a peak of %.0f dBFS", 20.0 * std::log10(peak));
  char line[256];
  std::snprintf(line, sizeof line,
                "puffquake: the microphone hears %s, breath level %.5f at sensitivity %g "
                "(the windmills whoosh above %g, the balloon inflates above %g).",
                peak_text, breath_level, sensitivity, BreathInput::WHOOSH_LEVEL, Boy::INFLATE_LEVEL);
  return line;
}
