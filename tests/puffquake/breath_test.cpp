// The breath analysis through the audio layer's record ring and spectrum: bang flag, breath level,
// windmill whoosh, the no-microphone reading and the calibration of the breath scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "mic_fixture.h"
#include "puff_resources.h"
#include "utility.h"

namespace {

struct BangCase {
  float before, after;
  bool bang;
};

TEST(BreathTest, ALevelJumpOfMoreThanEightTenthsIsABang) {
  const BangCase cases[] = {
      {0.1f, 0.95f, true},   // +0.85
      {0.1f, 0.9f, false},   // +0.8 is not more than 0.8
      {0.0f, 0.81f, true},
      {0.95f, 0.1f, false},  // falling never bangs
  };
  for (const BangCase& c : cases) {
    FakeMic mic;
    BreathInput input;
    FrameCues cues;
    mic.record_level(c.before);
    input.analyze(mic.read(), 1 / 60.0f, cues);
    EXPECT_FALSE(input.bang && c.before < 0.8f) << c.before;
    mic.record_level(c.after);
    input.analyze(mic.read(), 1 / 60.0f, cues);
    EXPECT_EQ(input.bang, c.bang) << c.before << " -> " << c.after;
  }
}

TEST(BreathTest, ASteadyLoudSoundBangsOnlyOnItsFirstFrame) {
  FakeMic mic;
  BreathInput input;
  FrameCues cues;
  int bangs = 0;
  for (int frame = 0; frame < 30; ++frame) {
    mic.record_level(0.95f);
    input.analyze(mic.read(), 1 / 60.0f, cues);
    bangs += input.bang;
    if (frame == 0) {
      EXPECT_TRUE(input.bang);
    }
  }
  EXPECT_EQ(bangs, 1);
}

TEST(BreathTest, AClapBangsAndItsLevelIsMeasuredAsThePeakOfTheLatestFrames) {
  FakeMic mic;
  BreathInput input;
  FrameCues cues;
  mic.record_hiss(0.1f, 0.01f);
  input.analyze(mic.read(), 1 / 60.0f, cues);
  EXPECT_FALSE(input.bang);
  mic.record_clap(0.98f);
  input.analyze(mic.read(), 1 / 60.0f, cues);
  EXPECT_TRUE(input.bang);
  EXPECT_NEAR(input.previous_level, 0.98f, 0.001f);
}

TEST(BreathTest, NoMicrophoneReadsAsSilenceWithoutABang) {
  BreathInput input;
  FrameCues cues;
  MicReading failed;  // both queries failed: nothing written, level all ones
  failed.spectrum = nullptr;
  failed.level = LEVEL_FAILED;
  for (int frame = 0; frame < 3; ++frame) {
    input.analyze(failed, 1 / 60.0f, cues);
    EXPECT_FALSE(input.bang);
    EXPECT_EQ(input.breath_level, 0.0f);
  }
  EXPECT_EQ(BreathInput::unpack_level(0xFFFFFFFEu), (65535.0f + 65534.0f) * 0.5f / 32768.0f);
  EXPECT_TRUE(cues.sounds.empty());
}

TEST(BreathTest, BreathLevelIsTheMeanOfTheUpperHalfOfTheSpectrum) {
  float spectrum[512] = {};
  for (int i = 0; i < 256; ++i) spectrum[i] = 5.0f;  // the lower half never counts
  spectrum[256] = 0.256f;
  spectrum[511] = 0.256f;
  BreathInput input;
  FrameCues cues;
  input.analyze({spectrum, 0}, 0.0f, cues);
  EXPECT_FLOAT_EQ(input.breath_level, 0.002f);
  EXPECT_EQ(input.spectrum[511], 0.256f);
  EXPECT_EQ(input.spectrum[512], 0.0f);  // entries past 511 stay 0
}

// A constant spectrum with every upper bin at `b` gives breath level b exactly.
MicReading flat_breath(float b, float* spectrum) {
  for (int i = 0; i < 512; ++i) spectrum[i] = b;
  return {spectrum, 0};
}

TEST(BreathTest, TheWhooshStartsAboveTwoTenThousandthsAtMostOnceASecond) {
  float spectrum[512];
  {
    BreathInput input;
    FrameCues cues;
    for (int frame = 0; frame < 180; ++frame) input.analyze(flat_breath(0.0002f, spectrum), 1 / 60.0f, cues);
    EXPECT_TRUE(cues.sounds.empty()) << "exactly 0.0002 is not above the threshold";
  }
  BreathInput input;
  FrameCues cues;
  seed_random(3);
  // Silence first: the timer keeps growing, so the first puff sounds at once.
  for (int frame = 0; frame < 120; ++frame) input.analyze(flat_breath(0.0f, spectrum), 1 / 60.0f, cues);
  ASSERT_TRUE(cues.sounds.empty());
  std::vector<int> frames_with_sound;
  for (int frame = 0; frame < 150; ++frame) {
    const size_t before = cues.sounds.size();
    input.analyze(flat_breath(0.00021f, spectrum), 1 / 60.0f, cues);
    if (cues.sounds.size() > before) frames_with_sound.push_back(frame);
  }
  ASSERT_EQ(frames_with_sound.size(), 3u);
  EXPECT_EQ(frames_with_sound[0], 0);
  // The timer must pass 1 s: 61 frames of 1/60 s after the last sound.
  EXPECT_EQ(frames_with_sound[1], 61);
  EXPECT_EQ(frames_with_sound[2], 122);
  for (int slot : cues.sounds) {
    EXPECT_GE(slot, puff_files::WINDMILL_SLOT);
    EXPECT_LT(slot, puff_files::WINDMILL_SLOT + puff_files::WINDMILL_COUNT);
  }
}

TEST(BreathTest, CalibrationOfTheBreathScale) {
  // A full-scale sine centred on a bin reads 1 there; a quiet one scales linearly.
  FakeMic mic;
  BreathInput input;
  FrameCues cues;
  const float bin_hz = MIC_RATE / 1024.0f;
  mic.record_sine(0.05f, 32 * bin_hz, 1.0f);
  input.analyze(mic.read(), 0.0f, cues);
  EXPECT_NEAR(input.spectrum[32], 1.0f, 0.02f);
  EXPECT_LT(input.breath_level, 0.0001f) << "a low tone is not breath";
  mic.record_sine(0.05f, 384 * bin_hz, 0.1f);
  input.analyze(mic.read(), 0.0f, cues);
  EXPECT_NEAR(input.spectrum[384], 0.1f, 0.002f);

  // White noise: the breath level follows the noise's RMS amplitude. The table beside the
  // analyser quotes these figures.
  struct NoiseCase {
    float dbfs, low, high;
  };
  const NoiseCase cases[] = {
      {-60, 0.00006f, 0.00008f}, {-50, 0.00018f, 0.00025f}, {-40, 0.0006f, 0.0008f},
      {-30, 0.0018f, 0.0025f},   {-20, 0.006f, 0.008f},
  };
  for (const NoiseCase& c : cases) {
    const float level = breath_level_of_hiss(std::pow(10.0f, c.dbfs / 20.0f));
    EXPECT_GT(level, c.low) << c.dbfs << " dBFS";
    EXPECT_LT(level, c.high) << c.dbfs << " dBFS";
  }
  // The two thresholds: a soft breath (-50 dBFS) whooshes, a firm one (-42 dBFS) inflates.
  EXPECT_GT(breath_level_of_hiss(std::pow(10.0f, -48 / 20.0f)), 0.0002f);
  EXPECT_LT(breath_level_of_hiss(std::pow(10.0f, -56 / 20.0f)), 0.0002f);
  EXPECT_GT(breath_level_of_hiss(std::pow(10.0f, -40 / 20.0f)), 0.0005f);
  EXPECT_LT(breath_level_of_hiss(std::pow(10.0f, -46 / 20.0f)), 0.0005f);
}

}  // namespace
