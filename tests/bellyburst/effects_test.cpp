// The burst effects' phases and removal, and the body's smoke.
#include <cmath>

#include "belly_fixture.h"
#include "text.h"

using EffectsTest = BellyFixture;

TEST_F(EffectsTest, ABurstStartsOnTheBubblesOutlineAndFliesOutward) {
  BurstList list;
  list.spawn_bubble_burst(1.0f, 2.0f, 0.5f);
  ASSERT_EQ(list.bursts.size(), 1u);
  for (const BurstParticle& p : list.bursts[0].particles) {
    EXPECT_NEAR(std::hypot(p.x - 1.0f, p.y - 2.0f), 0.5f, 1e-5f);
    EXPECT_GE((p.x - 1.0f) * p.velocity_x + (p.y - 2.0f) * p.velocity_y, 0.0f);
    EXPECT_LT(std::fabs(p.velocity_x), 4.0f);
    EXPECT_LT(std::fabs(p.velocity_y), 4.0f);
    EXPECT_EQ(p.alpha, 0.0f);
  }
}

// Alpha per update, with t the timer before it, in steps of 1/32 s: a bubble burst is invisible on
// its first update, fades in as t / 0.15, holds at 1 until t reaches 0.25 and ends on the update
// after that; a click burst is at full alpha from its first update and ends after 0.12 s.
TEST_F(EffectsTest, BurstPhasesFadeInHoldAndFinish) {
  const float DT = 1.0f / 32;
  struct Case {
    BurstTiming timing;
    std::vector<float> alphas;
  };
  const Case CASES[] = {
      {BUBBLE_BURST,
       {0.0f, DT / 0.15f, 2 * DT / 0.15f, 3 * DT / 0.15f, 4 * DT / 0.15f, 5 * DT / 0.15f, 1, 1, 1,
        1.0f - 9 * DT / 0.25f}},
      {CLICK_BURST, {1, 1, 1, 1, 1, 1.0f - 5 * DT / 0.12f}},
  };
  for (const Case& c : CASES) {
    BurstList list;
    list.spawn(0, 0, 0.2f, c.timing);
    for (size_t i = 0; i < c.alphas.size(); ++i) {
      ASSERT_EQ(list.bursts.size(), 1u) << i;
      const BurstParticle before = list.bursts[0].particles[7];
      BurstEffect copy = list.bursts[0];
      copy.update(DT);
      EXPECT_NEAR(copy.particles[7].alpha, c.alphas[i], 1e-5f) << i;
      EXPECT_NEAR(copy.particles[7].size, 0.25f * c.alphas[i], 1e-5f) << i;
      EXPECT_FLOAT_EQ(copy.particles[7].x, before.x + before.velocity_x * DT);
      list.update_all(DT);
    }
    EXPECT_TRUE(list.bursts.empty());
  }
}

TEST_F(EffectsTest, BurstsFinishingOnTheSameUpdateAreAllRemovedInOrder) {
  BurstList list;
  list.spawn_click_burst(0, 0, 0.1f);
  list.spawn_bubble_burst(1, 0, 0.1f);
  list.spawn_click_burst(2, 0, 0.1f);
  list.update_all(0.13f);  // the clicks are at full alpha
  list.update_all(0.01f);  // they reach phase 2
  list.update_all(0.01f);  // and finish together
  ASSERT_EQ(list.bursts.size(), 1u);
  EXPECT_EQ(list.bursts[0].timing.fade_in_end, BUBBLE_BURST.fade_in_end);
}

TEST_F(EffectsTest, SmokeRisesFromTheHandAtFortyFiveAParticleASecond) {
  BellyCharacter& body = game().body;
  auto active = [&] {
    int n = 0;
    for (const RingParticle& p : body.smoke.slots) n += p.active;
    return n;
  };
  EXPECT_EQ(active(), 0);
  body.update(0.12f);  // 0.12 * 45 = 5.4: five at once
  EXPECT_EQ(active(), 5);
  for (int i = 0; i < 200; ++i) body.update(FRAME);
  EXPECT_EQ(active(), SMOKE_SLOTS);
  for (const RingParticle& p : body.smoke.slots) {
    EXPECT_NEAR(p.x, 1.75f, 0.1f);
    EXPECT_GT(p.y, 2.8f);
    EXPECT_EQ(p.rotation, std::floor(p.rotation));
  }
  // The origin follows the hand's bob as drawn at the last frame.
  const float t = body.clock;
  body.update(FRAME);
  EXPECT_FLOAT_EQ(body.smoke.origin_y, BellyCharacter::hand_y(t));
}

// "n chain!" texts grow in 0.15 s to alpha 0.8, pulse for 0.75 s, then swell to 50 times their
// size while fading in 0.25 s, drifting up 2 units a second all along, in white and upright.
// In steps of 1/64 s: grow ends on update 11 (t = 10/64 >= 0.15), hold after 48 more, fade
// after 16 more, when the text leaves the list.
TEST_F(EffectsTest, ChainTextsGrowPulseAndSwellAwayWhileRising) {
  FloatingTextList& list = *FloatingTextList::instance();
  EXPECT_EQ(list.style.color[0], 1.0f);
  EXPECT_EQ(list.style.spin_degrees, 0.0f);
  EXPECT_EQ(list.style.draw_scale, 0.015f);
  list.add(1.0f, 2.0f, "%d chain!", 3);
  const float DT = 1.0f / 64;
  std::vector<FloatingText> after;  // the record after each update
  while (!list.items.empty() && after.size() < 200) {
    list.update_all(DT);
    if (!list.items.empty()) after.push_back(list.items[0]);
  }
  ASSERT_EQ(after.size(), 11u + 48u + 15u);  // the 75th update removes it
  EXPECT_EQ(after[9].phase, 0);
  EXPECT_NEAR(after[9].size, 9 * DT / 0.15f, 1e-4f);
  EXPECT_NEAR(after[9].alpha, 0.8f * 9 * DT / 0.15f, 1e-4f);
  EXPECT_EQ(after[10].phase, 1);
  EXPECT_EQ(after[11].alpha, 0.8f);
  EXPECT_NEAR(after[11].size, (std::sin(10 * DT) * 0.25f + 2) * 0.5f, 1e-5f);
  EXPECT_EQ(after[58].phase, 2);
  EXPECT_NEAR(after[59].size, 50 * DT / 0.25f, 1e-4f);
  EXPECT_NEAR(after[59].alpha, 0.8f * (1 - DT / 0.25f), 1e-5f);
  EXPECT_NEAR(after.back().rise, 2.0f * 74 * DT, 1e-4f);
  EXPECT_EQ(after.back().x, 1.0f);
  EXPECT_EQ(after.back().y, 2.0f);
}
