// Opening and reading the microphone.
#include "microphone.h"

#include <cstdio>

#include "audio/bass_audio.h"

namespace {

HRECORD g_recording = 0;
float g_spectrum[BreathInput::WRITTEN_BINS];

// The recorded frames themselves are not used: the game reads the signal through the level and
// spectrum queries. Returning true keeps the recording going for the whole run.
bool keep_recording(HRECORD, const void*, std::uint32_t, void*) { return true; }

}  // namespace

bool start_recording() {
  BASS_RecordInit(0);
  g_recording = BASS_RecordStart(44100, 1, 0, keep_recording, nullptr);
  if (g_recording == 0) {
    std::printf("puffquake: no microphone could be opened; the microphone is off and play goes on in silence.\n");
    std::fflush(stdout);
    return false;
  }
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
