/*
 * Generated samples reach the game through the same record ring and spectrum analyser as live
 * sound. Each record call appends its samples to the ring, and read() turns the latest window into
 * a spectrum and a peak level. The noise state and the sine phase carry over between calls, so one
 * FakeMic gives a repeatable stream. started_game seeds the generator before building the game.
 */
#include "mic_fixture.h"

#include <cmath>
#include <cstdlib>

#include "utility.h"

// read() fills these buffers in place, so they are sized once to the ring's window and the
// analyser's bin count.
FakeMic::FakeMic() : window_(RecordBuffer::WINDOW), spectrum_(SpectrumAnalyzer::BINS) {}
FakeMic::~FakeMic() = default;

void FakeMic::push(const std::vector<float>& frames) {
  buffer_.push(frames.data(), static_cast<int>(frames.size()));
}

void FakeMic::record_hiss(float seconds, float hiss_rms) {
  std::vector<float> frames(static_cast<size_t>(seconds * MIC_RATE));
  // Uniform noise in [-a, a] has an RMS of a / sqrt(3).
  const float a = hiss_rms * std::sqrt(3.0f);
  for (float& f : frames) {
    // noise_ >> 8 keeps 24 bits, so dividing by 8388608 spans [0, 2), and subtracting 1 centres it
    // on [-1, 1).
    noise_ = noise_ * 1664525u + 1013904223u;
    f = a * (static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f);
  }
  push(frames);
}

void FakeMic::record_sine(float seconds, float hz, float amplitude) {
  std::vector<float> frames(static_cast<size_t>(seconds * MIC_RATE));
  for (float& f : frames) {
    f = amplitude * static_cast<float>(std::sin(phase_));
    // The phase is a member, so a second call continues the wave without a jump.
    phase_ += 2 * 3.14159265358979 * hz / MIC_RATE;
  }
  push(frames);
}

void FakeMic::record_clap(float peak) {
  // 44100 / 100 gives 441 samples. They alternate in sign and fall by a factor of e every 120
  // samples.
  std::vector<float> frames(MIC_RATE / 100);  // 10 ms of a decaying crack
  for (size_t i = 0; i < frames.size(); ++i) {
    const float decay = std::exp(-static_cast<float>(i) / 120.0f);
    frames[i] = (i % 2 ? -peak : peak) * decay;
  }
  push(frames);
}

void FakeMic::record_level(float peak) {
  std::vector<float> frames(MIC_RATE / 25);  // 40 ms: fills the whole peak window
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = i % 2 ? -peak : peak;
  push(frames);
}

MicReading FakeMic::read() {
  buffer_.latest_mono(window_.data());
  analyzer_.analyze(window_.data(), spectrum_.data());
  MicReading r;
  // The reading points into spectrum_, and the next read() overwrites it.
  r.spectrum = spectrum_.data();
  r.level = buffer_.level();
  return r;
}

float breath_level_of_hiss(float rms) {
  FakeMic mic;
  BreathInput input;
  FrameCues cues;
  float sum = 0.0f;
  constexpr int READS = 40;  // averaged over many windows: one window's noise varies
  for (int i = 0; i < READS; ++i) {
    // Each read hears a fresh 1024 samples of hiss.
    mic.record_hiss(1024.0f / MIC_RATE, rms);
    input.analyze(mic.read(), 0.0f, cues);
    sum += input.breath_level;
  }
  return sum / READS;
}

std::unique_ptr<PuffGame> started_game(unsigned seed, int rain_slots) {
  seed_random(seed);
  auto game = std::make_unique<PuffGame>(rain_slots);
  game->start();
  return game;
}
