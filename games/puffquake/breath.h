// The breath analysis: once per play frame the microphone's latest spectrum and peak level become
// the three values the scene answers to: the spectrum, the breath level and the bang flag. The
// windmill whoosh is chosen here too. Free of audio calls: the app reads the microphone and
// plays the recorded cues.
//
// Scale. The spectrum is the framework's: Hann window, 512 linear magnitudes of the latest 1024
// samples at 44100 Hz (bin k is about k x 43 Hz), a full-scale sine centred on a bin reading 1.
// The breath level is the mean of bins 256 to 511 (11 to 22 kHz), where breath noise is strong
// and voices and music are weak. For white noise the level grows with the noise's amplitude:
//     noise level (dBFS RMS)   -60      -50      -40      -30      -20
//     breath level             0.00006  0.0002   0.0006   0.002    0.006
// (measured by the calibration test). The game's thresholds are kept as they are and mean:
//     0.0002  the windmill whoosh: a soft breath, about -50 dBFS of hiss at the microphone;
//     0.0005  the balloon inflates: a firm breath, about -42 dBFS;
// blowing straight into an ordinary microphone gives -30 to -20 dBFS of hiss, a level of 0.002
// to 0.006: the windmills then aim at 10 to 30 turns a second and the rain slants hard.
// A quieter microphone is met by the player's sensitivity (--sensitivity), a factor on the breath
// level before any threshold sees it; 1 leaves the level, and so the thresholds, as they are.
// The spectrum shown and the bang (a jump of the peak level) are not scaled.
#pragma once

#include <cstdint>

#include "frame_cues.h"

// One frame's microphone reading, as the audio layer's data and level queries give it.
struct MicReading {
  const float* spectrum = nullptr;  // 512 magnitudes; null when the data query failed
  std::uint32_t level = 0;          // peak: left in the low 16 bits, right in the high 16 bits
};

// The level query's failure value (no recording). It would read as 2.0 and raise a bang on the
// first frame; it is counted as silence instead.
constexpr std::uint32_t LEVEL_FAILED = 0xFFFFFFFFu;

class BreathInput {
 public:
  static constexpr int SPECTRUM_SIZE = 1024;
  static constexpr int WRITTEN_BINS = 512;   // entries 0..511 are written, the rest stay 0
  static constexpr int BREATH_FIRST = 256;   // the breath level is the mean of 256..511
  static constexpr float BANG_JUMP = 0.8f;   // level rise between two frames that is a bang
  static constexpr float WHOOSH_LEVEL = 0.0002f;
  static constexpr float WHOOSH_INTERVAL = 1.0f;  // seconds

  // Reads one frame: spectrum, bang flag, breath level, then the windmill whoosh.
  void analyze(const MicReading& reading, float dt, FrameCues& cues);

  // The packed peak level as 0..1 (the two channels averaged); a failed query reads 0.
  static float unpack_level(std::uint32_t packed);

  float spectrum[SPECTRUM_SIZE] = {};
  bool bang = false;
  float previous_level = 0.0f;
  float breath_level = 0.0f;        // the mean of the breath bins times the sensitivity
  float sensitivity = 1.0f;
  float windmill_sound_timer = 0.0f;
};
