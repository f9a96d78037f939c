// A made-up microphone for the puffquake tests: generated sound (silence, a sine, hiss, a clap)
// goes through the audio layer's record ring and spectrum analyser, as the game's microphone does,
// and comes out as one MicReading per frame. It stands in for the live microphone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_record.h"
#include "audio/spectrum.h"
#include "breath.h"
#include "microphone.h"
#include "puff_game.h"

constexpr int MIC_RATE = 44100;

class FakeMic : public LiveMicrophone {
 public:
  FakeMic();
  ~FakeMic() override;

  // Records `seconds` of sound: `hiss_rms` white noise (an RMS amplitude, 0 for none) plus a sine
  // of `sine_amplitude` at `sine_hz`, with a level step: the last 20 ms peak at `peak` when > 0.
  void record_hiss(float seconds, float hiss_rms);
  void record_sine(float seconds, float hz, float amplitude);
  void record_silence(float seconds) { record_hiss(seconds, 0.0f); }
  // A short, loud burst: the level jumps to `peak` (0..1) within the latest 20 ms.
  void record_clap(float peak);
  // A steady signal of constant absolute value: the peak level reads `peak`.
  void record_level(float peak);

  // This frame's reading, as the recorded microphone gives it.
  MicReading read() override;
  void discard_level() override { buffer_.level(); }

 private:
  RecordBuffer buffer_{MIC_RATE, 1};
  SpectrumAnalyzer analyzer_;
  std::vector<float> window_;
  std::vector<float> spectrum_;
  std::uint32_t noise_ = 12345;
  double phase_ = 0.0;
  void push(const std::vector<float>& frames);
};

// Breath level of `seconds` of white noise at `rms` (for calibration and the scripted player).
float breath_level_of_hiss(float rms);

// A started game with the standard library's generator seeded.
std::unique_ptr<PuffGame> started_game(unsigned seed, int rain_slots = InkRain::SLOTS);
