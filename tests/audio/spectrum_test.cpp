// The 1024-point magnitude spectrum and the ring of recorded frames behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "audio_mixer.h"
#include "audio_record.h"
#include "spectrum.h"

namespace {

constexpr int RATE = 44100;
constexpr int N = SpectrumAnalyzer::SIZE;

std::vector<float> sine_at_bin(double bin, float amplitude, int count = N) {
  std::vector<float> s(count);
  for (int n = 0; n < count; ++n) s[n] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * bin * n / N));
  return s;
}

struct SineCase {
  int bin;
  float amplitude;
};

class SpectrumSine : public ::testing::TestWithParam<SineCase> {};

TEST_P(SpectrumSine, LandsInItsBinWithItsAmplitude) {
  const auto [bin, amplitude] = GetParam();
  SpectrumAnalyzer analyzer;
  std::vector<float> mags(SpectrumAnalyzer::BINS, -1.0f);
  analyzer.analyze(sine_at_bin(bin, amplitude).data(), mags.data());
  const auto top = std::max_element(mags.begin(), mags.end()) - mags.begin();
  EXPECT_EQ(top, bin);
  EXPECT_NEAR(mags[bin], amplitude, amplitude * 0.01f);
  // The Hann window spreads a centred sine over exactly its two neighbours, at half height.
  EXPECT_NEAR(mags[bin - 1], amplitude / 2, amplitude * 0.01f);
  EXPECT_NEAR(mags[bin + 1], amplitude / 2, amplitude * 0.01f);
  for (int k = 0; k < SpectrumAnalyzer::BINS; ++k) {
    if (std::abs(k - bin) <= 2) continue;
    ASSERT_LT(mags[k], amplitude * 1e-3f) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Bins, SpectrumSine,
                         ::testing::Values(SineCase{10, 1.0f}, SineCase{100, 0.5f}, SineCase{300, 0.25f},
                                           SineCase{510, 1.0f}));

TEST(Spectrum, SilenceReadsZero) {
  SpectrumAnalyzer analyzer;
  std::vector<float> silence(N, 0.0f), mags(SpectrumAnalyzer::BINS, -1.0f);
  analyzer.analyze(silence.data(), mags.data());
  for (float m : mags) ASSERT_EQ(m, 0.0f);
}

TEST(RecordBuffer, KeepsTheLatestWindowOldestFirst) {
  RecordBuffer buffer(RATE, 1);
  std::vector<float> window(RecordBuffer::WINDOW, -1.0f);
  buffer.latest_mono(window.data());
  for (float v : window) ASSERT_EQ(v, 0.0f);

  std::vector<float> ramp(3000);
  for (int i = 0; i < 3000; ++i) ramp[i] = i / 3000.0f;
  buffer.push(ramp.data(), 1000);
  buffer.push(ramp.data() + 1000, 2000);  // more than a window in one go
  buffer.latest_mono(window.data());
  for (int i = 0; i < RecordBuffer::WINDOW; ++i) ASSERT_FLOAT_EQ(window[i], ramp[3000 - RecordBuffer::WINDOW + i]);
}

TEST(RecordBuffer, StereoIsAveragedForTheSpectrumAndMeteredPerChannel) {
  RecordBuffer buffer(RATE, 2);
  std::vector<float> frames(2 * 2000);
  for (int i = 0; i < 2000; ++i) {
    frames[2 * i] = 0.5f;
    frames[2 * i + 1] = -0.25f;
  }
  buffer.push(frames.data(), 2000);
  std::vector<float> window(RecordBuffer::WINDOW);
  buffer.latest_mono(window.data());
  EXPECT_FLOAT_EQ(window[0], 0.125f);
  EXPECT_EQ(buffer.level(), pack_peak_level(0.5f, 0.25f));
}

TEST(RecordBuffer, LevelCoversOnlyTheLast20Ms) {
  RecordBuffer buffer(RATE, 1);
  std::vector<float> loud(100, 0.9f), quiet(RATE / 50, 0.1f);
  buffer.push(loud.data(), 100);
  EXPECT_EQ(buffer.level(), pack_peak_level(0.9f, 0.9f)) << "mono: both halves the same";
  buffer.push(quiet.data(), RATE / 50 - 1);
  EXPECT_EQ(buffer.level(), pack_peak_level(0.9f, 0.9f));
  buffer.push(quiet.data(), 1);
  EXPECT_EQ(buffer.level(), pack_peak_level(0.1f, 0.1f));
}

// Readings at a slow frame rate (here 60 ms apart) still see a 10 ms clap anywhere between them,
// however the capture hands over its frames; the next reading is back to the quiet level.
TEST(RecordBuffer, LevelHoldsThePeakSinceThePreviousReading) {
  constexpr int FRAME = RATE * 60 / 1000, CLAP = RATE / 100;
  struct Case {
    int clap_at;  // frames into the 60 ms
    int chunk;    // frames per push
  };
  const Case cases[] = {{0, 512}, {FRAME / 2, 512}, {FRAME - CLAP, 512}, {0, FRAME}, {100, 1}};
  for (const Case& c : cases) {
    RecordBuffer buffer(RATE, 1);
    std::vector<float> interval(FRAME, 0.05f);
    std::fill_n(interval.begin() + c.clap_at, CLAP, -0.95f);
    auto push_interval = [&] {
      for (int i = 0; i < FRAME; i += c.chunk) buffer.push(interval.data() + i, std::min(c.chunk, FRAME - i));
    };
    buffer.level();
    push_interval();
    EXPECT_EQ(buffer.level(), pack_peak_level(0.95f, 0.95f)) << "clap at " << c.clap_at << ", chunks of " << c.chunk;
    std::fill(interval.begin(), interval.end(), 0.05f);
    push_interval();
    EXPECT_EQ(buffer.level(), pack_peak_level(0.05f, 0.05f)) << "clap at " << c.clap_at << ", chunks of " << c.chunk;
  }
  // A clap among more frames than the ring holds, handed over at once.
  RecordBuffer buffer(RATE, 1);
  std::vector<float> long_push(3 * RecordBuffer::WINDOW, 0.0f);
  long_push[10] = 0.7f;
  buffer.push(long_push.data(), static_cast<int>(long_push.size()));
  EXPECT_EQ(buffer.level(), pack_peak_level(0.7f, 0.7f));
}

// A capture value that is not a number counts as silence in the window and in the level.
TEST(RecordBuffer, ValuesThatAreNotNumbersAreSilence) {
  RecordBuffer buffer(RATE, 1);
  std::vector<float> frames = sine_at_bin(10, 0.5f);
  frames[100] = std::numeric_limits<float>::quiet_NaN();
  frames[200] = std::numeric_limits<float>::infinity();
  buffer.push(frames.data(), N);
  std::vector<float> window(RecordBuffer::WINDOW), mags(SpectrumAnalyzer::BINS);
  buffer.latest_mono(window.data());
  EXPECT_EQ(window[100], 0.0f);
  EXPECT_EQ(window[200], 0.0f);
  SpectrumAnalyzer analyzer;
  analyzer.analyze(window.data(), mags.data());
  for (float m : mags) ASSERT_TRUE(std::isfinite(m));
  EXPECT_NEAR(mags[10], 0.5f, 0.01f);
  const std::uint32_t level = buffer.level();  // the infinity is within the last 20 ms
  EXPECT_NEAR(static_cast<double>(level & 0xFFFFu) / LEVEL_FULL_SCALE, 0.5, 0.001);
}

}  // namespace
