// Magnitude spectrum of 1024 samples: Hann window, real FFT (kissfft), 512 linear magnitudes
// scaled so that a full-scale sine centred on a bin reads 1 in that bin.
#pragma once

#include <memory>

class SpectrumAnalyzer {
 public:
  static constexpr int SIZE = 1024;
  static constexpr int BINS = SIZE / 2;

  SpectrumAnalyzer();
  ~SpectrumAnalyzer();
  SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
  SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

  // samples: SIZE values, oldest first; magnitudes: BINS values (bin k is k * rate / SIZE Hz).
  void analyze(const float* samples, float* magnitudes);

 private:
  struct State;  // the FFT plan and its buffers
  std::unique_ptr<State> state_;
};
