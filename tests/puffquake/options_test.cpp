// puffquake's --sensitivity: the command line, its effect on the breath the game answers to, and
// the start-up line saying what the microphone hears.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "microphone.h"
#include "puff_game.h"
#include "puff_options.h"

namespace {

// The program name goes first, as in a real command line.
PuffOptions parse(std::vector<const char*> args) {
  args.insert(args.begin(), "puffquake");
  return parse_puff_options(static_cast<int>(args.size()), args.data());
}

}  // namespace

// The cases cover no options, the space form and the "=" form, other options around it, a repeated
// option where the later value wins, 1000 accepted as the top value, and near-miss spellings that
// must not be read as this option.
TEST(PuffOptionsTest, ReadsTheSensitivityAndLeavesOtherOptionsAlone) {
  struct Case {
    std::vector<const char*> args;
    float sensitivity;
  };
  const Case cases[] = {
      {{}, 1.0f},
      {{"--sensitivity", "4"}, 4.0f},
      {{"--sensitivity=0.5"}, 0.5f},
      {{"--record", "take.rec", "--sensitivity", "2.5", "--fast", "--shot", "30:a.png"}, 2.5f},
      {{"--sensitivity", "3", "--sensitivity", "6"}, 6.0f},  // the last one counts
      {{"--sensitivity", "1000"}, 1000.0f},
      {{"-sensitivity", "9", "--sensitivityx=9"}, 1.0f},  // not this option
  };
  for (const Case& c : cases) {
    const PuffOptions options = parse(c.args);
    EXPECT_EQ(options.sensitivity, c.sensitivity) << testing::PrintToString(c.args);
    EXPECT_EQ(options.error, "") << testing::PrintToString(c.args);
  }
}

// The refused values are a missing value, trailing junk, an empty value after "=", zero,
// negatives, NaN, infinity and 1001, just above the accepted 1000. The last case shows that a bad
// later value drops an earlier good one back to the default.
TEST(PuffOptionsTest, ARefusedValueSaysSoAndKeepsTheDefault) {
  const std::vector<std::vector<const char*>> refused = {
      {"--sensitivity"},          {"--sensitivity", "abc"}, {"--sensitivity", "4x"}, {"--sensitivity="},
      {"--sensitivity", "0"},     {"--sensitivity", "-2"},  {"--sensitivity", "nan"}, {"--sensitivity", "inf"},
      {"--sensitivity", "1001"},  {"--sensitivity", "4", "--sensitivity", "bad"},
  };
  for (const auto& args : refused) {
    const PuffOptions options = parse(args);
    EXPECT_EQ(options.sensitivity, PuffOptions::DEFAULT_SENSITIVITY) << testing::PrintToString(args);
    EXPECT_NE(options.error.find("--sensitivity takes a number"), std::string::npos) << testing::PrintToString(args);
  }
}

// A soft breath (a flat spectrum at 0.0001, half the whoosh level) does nothing at the default
// sensitivity; at 6 the same input inflates the balloon and spins the windmills.
TEST(PuffOptionsTest, SensitivityScalesTheBreathBeforeTheThresholds) {
  float spectrum[BreathInput::WRITTEN_BINS];
  for (float& bin : spectrum) bin = 0.0001f;
  // A level of 0 means no bang, so only the breath can act.
  const MicReading soft{spectrum, 0};
  auto play = [&](float sensitivity) {
    auto game = std::make_unique<PuffGame>();
    game->start();
    game->breath.sensitivity = sensitivity;
    // 90 frames of 1/60 s make 1.5 s, past the 1 s the whoosh waits.
    for (int frame = 0; frame < 90; ++frame) game->step(1 / 60.0f, soft);  // the whoosh waits 1 s
    return game;
  };
  const auto plain = play(1.0f);
  EXPECT_NEAR(plain->breath.breath_level, 0.0001f, 1e-9f);
  EXPECT_FLOAT_EQ(plain->boy.balloon.mass, 0.5f);
  EXPECT_TRUE(plain->cues.sounds.empty());

  const auto keen = play(6.0f);
  // 6 × 0.0001 = 0.0006, above the 0.0005 the balloon needs, so it inflates.
  EXPECT_NEAR(keen->breath.breath_level, 0.0006f, 1e-9f);
  EXPECT_GT(keen->boy.balloon.mass, 0.5f);
  EXPECT_GT(keen->windmills[0].speed, plain->windmills[0].speed);
  EXPECT_FALSE(keen->cues.sounds.empty());
  EXPECT_EQ(keen->breath.spectrum[300], 0.0001f) << "the spectrum itself is not scaled";
  // Only the breath level is scaled. The graph's values match the plain run.
  EXPECT_EQ(keen->spectrum.values[100], plain->spectrum.values[100]);
}

TEST(PuffOptionsTest, TheHearingLineGivesThePeakInDecibelsAndTheThresholds) {
  // A peak of 0.01 is 20 · log10(0.01) = -40 dBFS. The line also quotes the 0.0002 whoosh and
  // 0.0005 inflation thresholds.
  EXPECT_EQ(hearing_report(0.01f, 0.00012f, 4.0f),
            "puffquake: the microphone hears a peak of -40 dBFS, breath level 0.00012 at sensitivity 4 "
            "(the windmills whoosh above 0.0002, the balloon inflates above 0.0005).");
  // A peak of zero reads as silence rather than a decibel figure, and the breath level is printed
  // to five decimals.
  EXPECT_NE(hearing_report(0.0f, 0.0f, 1.0f).find("hears silence, breath level 0.00000 at sensitivity 1 "),
            std::string::npos);
}
