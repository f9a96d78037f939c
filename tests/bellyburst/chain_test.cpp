// Chains and money: the chain window, the chain sounds and texts, the eased money figure.
#include <cmath>
#include <string>

#include "belly_fixture.h"
#include "belly_resources.h"

using ChainTest = BellyFixture;

namespace {

// One burst registered the way the field does it (the pop sound is the field's, not the chain's).
void burst(ChainScore& score, FrameCues& cues, float gap) {
  score.update(gap);
  score.register_burst(0.0f, 2.0f, cues);
}

}  // namespace

TEST_F(ChainTest, ChainSoundSlotIsTwentyFourPlusTheChainUpToThirteen) {
  const int CASES[][2] = {{2, 26}, {3, 27}, {12, 36}, {13, 37}, {14, 37}, {40, 37}};
  for (const auto& c : CASES) EXPECT_EQ(chain_sound_slot(c[0]), c[1]) << c[0];
  EXPECT_STREQ(belly_files::SAMPLES[chain_sound_slot(2)], "./res/audio/chain01.wav");
  EXPECT_STREQ(belly_files::SAMPLES[chain_sound_slot(14)], "./res/audio/chain12.wav");
}

// A chain of n quick bursts pays 150 (2 + 3 + ... + n), says "n chain!" from the second burst on
// and plays chain sounds up to the last one.
TEST_F(ChainTest, QuickBurstsBuildAChainThatPaysEveryLink) {
  for (int n = 1; n <= 15; ++n) burst(score(), game().cues, 0.9f);
  EXPECT_EQ(score().chain_count, 15);
  EXPECT_EQ(score().best_chain, 15);
  EXPECT_EQ(score().money - START_MONEY, 150 * (15 * 16 / 2 - 1));
  ASSERT_EQ(cues().size(), 14u);
  EXPECT_EQ(cues().front(), 26);
  EXPECT_EQ(cues()[11], 37);  // the 13th burst
  EXPECT_EQ(cues()[12], 37);
  EXPECT_EQ(cues().back(), 37);
  const auto& texts = game().cues.texts;
  ASSERT_EQ(texts.size(), 14u);
  EXPECT_EQ(texts.front().text, "2 chain!");
  EXPECT_EQ(texts.back().text, "15 chain!");
  EXPECT_EQ(texts.back().x, 0.0f);
  EXPECT_EQ(texts.back().y, 2.0f);
}

TEST_F(ChainTest, ABurstOneSecondOrMoreAfterThePreviousRestartsTheChainAtOneSilently) {
  burst(score(), game().cues, 0.0f);
  burst(score(), game().cues, 0.5f);
  ASSERT_EQ(score().chain_count, 2);
  const int money = score().money;
  burst(score(), game().cues, 1.0f);
  EXPECT_EQ(score().chain_count, 1);
  EXPECT_EQ(score().money, money);
  EXPECT_EQ(cues().size(), 1u);
  EXPECT_EQ(game().cues.texts.size(), 1u);
  EXPECT_EQ(score().best_chain, 2);
}

// A click between two quick bursts breaks the chain: the second starts a new one at 1.
TEST_F(ChainTest, AClickBetweenTwoBurstsStartsANewChain) {
  add_bubble(-2.0f, 2.0f, 0, 0.5f);
  burst(score(), game().cues, 0.0f);
  move(-2.0f, 2.0f);
  click(-2.0f, 2.0f);
  burst(score(), game().cues, 0.1f);
  EXPECT_EQ(score().chain_count, 1);
  EXPECT_EQ(cues_in(belly_files::CHAIN_SLOT, belly_files::CHAIN_COUNT), 0);
  EXPECT_EQ(score().money, START_MONEY - 50);
}

// Two same-kind bubbles heavy enough to burst as soon as they merge, a pair per burst.
TEST_F(ChainTest, MergingBubblesBurstInAChainInsideTheField) {
  fill_apart(MAX_BUBBLES - 6);
  for (int k = 0; k < 3; ++k) {
    add_bubble(-2.5f + 1.2f * k, 7.0f, k, 2.4f);
    add_bubble(-2.5f + 1.2f * k + 0.1f, 7.0f, k, 2.4f);
  }
  frames(1);
  EXPECT_EQ(score().chain_count, 3);
  EXPECT_EQ(score().money - START_MONEY, 3 * 150 + 150 * (2 + 3));
  EXPECT_EQ(cues_in(belly_files::POP_SLOT, belly_files::POP_COUNT), 3);
  EXPECT_EQ(cues_in(belly_files::CHAIN_SLOT, belly_files::CHAIN_COUNT), 2);
}

TEST_F(ChainTest, ShownMoneyCountsUpTowardTheMoney) {
  score().update(0.1f);
  EXPECT_FLOAT_EQ(score().shown_money, 0.1f * 20000 * 5);
  for (int i = 0; i < 600; ++i) score().update(FRAME);
  EXPECT_NEAR(score().shown_money, 20000.0f, 0.5f);
}
