// Magnitude spectrum through kissfft's real FFT.
#include "spectrum.h"

#include <kiss_fftr.h>

#include <cmath>
#include <numbers>

struct SpectrumAnalyzer::State {
  kiss_fftr_cfg config = kiss_fftr_alloc(SIZE, 0, nullptr, nullptr);
  float window[SIZE];
  float windowed[SIZE];
  kiss_fft_cpx bins[BINS + 1];

  ~State() { kiss_fftr_free(config); }
};

SpectrumAnalyzer::SpectrumAnalyzer() : state_(std::make_unique<State>()) {
  // Periodic Hann window w[n] = 0.5 (1 - cos(2 pi n / N)); its sum is N / 2.
  for (int n = 0; n < SIZE; ++n)
    state_->window[n] = 0.5f * (1.0f - std::cos(2.0f * std::numbers::pi_v<float> * n / SIZE));
}

SpectrumAnalyzer::~SpectrumAnalyzer() = default;

void SpectrumAnalyzer::analyze(const float* samples, float* magnitudes) {
  State& s = *state_;
  for (int n = 0; n < SIZE; ++n) s.windowed[n] = samples[n] * s.window[n];
  kiss_fftr(s.config, s.windowed, s.bins);
  const kiss_fft_cpx* out = s.bins;
  // A sine of amplitude A at a bin's centre gives |X[k]| = A * sum(w) / 2 = A * N / 4,
  // so dividing by N / 4 reads the amplitude.
  constexpr float scale = 4.0f / SIZE;
  for (int k = 0; k < BINS; ++k) magnitudes[k] = std::hypot(out[k].r, out[k].i) * scale;
}
