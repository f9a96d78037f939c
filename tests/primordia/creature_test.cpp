// The creature on its own: growth and old age, the crush timeline, placement limits, walking,
// target boxes and the drawn genome.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "creature.h"
#include "herd_fixture.h"

namespace {

constexpr float FRAME = 1 / 60.0f;

class CreatureTest : public ::testing::Test {
 protected:
  void SetUp() override { seed_random(7); }
  FrameCues cues;
};

TEST_F(CreatureTest, GrowsFromAQuarterAtBirthToFullSizeAtFifteenSecondsPastItsJitter) {
  for (float jitter : {-5.0f, 0.0f, 4.5f}) {
    auto c = make_creature(0, 1, 0);
    c->lifespan_jitter = jitter;
    const float grown = jitter + 15;
    c->update(0, cues);
    EXPECT_FLOAT_EQ(c->growth, 0.25f) << jitter;
    c->age = grown / 2;
    c->update(0, cues);
    EXPECT_FLOAT_EQ(c->growth, 0.625f) << jitter;
    c->age = grown;
    c->update(0, cues);
    EXPECT_FLOAT_EQ(c->growth, 1.0f) << jitter;
  }
}

TEST_F(CreatureTest, OldAgeTurnsEveryStateIntoAGhostOnTheFrameAfterSixtySeconds) {
  for (CreatureState s : {CREATURE_IDLE, CREATURE_WALKING, CREATURE_HELD, CREATURE_SQUASHED}) {
    auto c = make_creature(0, 1, 0);
    c->lifespan_jitter = 2;
    c->age = 62;  // exactly jitter + 60: still alive
    c->enter(s);
    c->state_timer = 0.1f;
    c->idle_duration = 100;
    c->update(0, cues);
    EXPECT_EQ(c->state, s);
    c->update(FRAME, cues);
    EXPECT_EQ(c->state, CREATURE_DYING) << s;
    EXPECT_FLOAT_EQ(c->state_timer, FRAME);
  }
}

TEST_F(CreatureTest, AGhostGlowsWhiteRisesAndFadesForFourSecondsThenIsDead) {
  auto c = make_creature(0, 1, 0);
  c->enter(CREATURE_DYING);
  float t = 0;
  while (c->state == CREATURE_DYING && t < 10) {
    c->update(FRAME, cues);
    t += FRAME;
    if (c->state == CREATURE_DYING) {
      EXPECT_FLOAT_EQ(c->color_multiplier[0], 100);
      EXPECT_NEAR(c->alpha, (1 - (c->state_timer - FRAME) * 0.25f) * 0.65f, 1e-5f);
    }
  }
  EXPECT_EQ(c->state, CREATURE_DEAD);
  EXPECT_NEAR(t, 4.0f, 2 * FRAME);
  EXPECT_NEAR(c->rise, 4.0f, 2 * FRAME);
}

// The crush as a function of the time t in state SQUASHED.
TEST_F(CreatureTest, TheCrushFollowsItsTimeline) {
  struct Case {
    float t;
    float finger_rise, splatter_scale, splatter_alpha;
    CreatureState state;
  } cases[] = {
      {0.01f, 0, 0.5f, 1, CREATURE_SQUASHED},    // the splatter grows in 0.02 s
      {0.25f, 0, 1, 1, CREATURE_SQUASHED},       // the finger presses down until 0.26
      {0.30f, 3.6f, 1, 1, CREATURE_SQUASHED},    // lifts at 90 units a second
      {0.37f, 100, 1, 1, CREATURE_SQUASHED},     // gone from view after 0.36
      {1.21f, 100, 1, 1, CREATURE_SQUASHED},     // the splatter holds until 1.22
      {1.72f, 100, 1, 0.5f, CREATURE_SQUASHED},  // fades until 2.22
      {2.23f, 100, 1, 1, CREATURE_DEAD},
  };
  for (const Case& k : cases) {
    auto c = make_creature(0, 1, 20);
    c->enter(CREATURE_SQUASHED);
    c->state_timer = k.t;
    c->finger_rise = 100;  // as left by earlier frames
    c->update(0.001f, cues);
    EXPECT_NEAR(c->finger_rise, k.finger_rise, 1e-4f) << k.t;
    EXPECT_NEAR(c->splatter_scale, k.splatter_scale, 1e-4f) << k.t;
    if (k.state == CREATURE_SQUASHED) {
      EXPECT_NEAR(c->splatter_alpha, k.splatter_alpha, 1e-4f) << k.t;
    }
    EXPECT_EQ(c->state, k.state) << k.t;
  }
}

TEST_F(CreatureTest, AFlickingFingerShowsItsSecondPictureInTheMiddleThirdOfThePress) {
  auto c = make_creature(0, 1, 20);
  c->enter(CREATURE_SQUASHED);
  c->state_just_entered = false;  // past the first frame, which draws the variant
  c->finger_variant = true;
  for (float t : {0.05f, 0.09f, 0.13f, 0.17f, 0.2f, 0.25f}) {
    c->state_timer = t;
    c->update(0.001f, cues);
    const float u = t / 0.26f;
    EXPECT_EQ(c->finger_flicked, u >= 0.333f && u < 0.667f) << t;
  }
}

TEST_F(CreatureTest, PlacementClampsXToTheMeadowAndCapsYOnlyAtTheBack) {
  Creature c;
  c.set_x(9);
  EXPECT_FLOAT_EQ(c.x, 5.3f);
  c.set_x(-9);
  EXPECT_FLOAT_EQ(c.x, -5.3f);
  c.set_y(4);
  EXPECT_FLOAT_EQ(c.y, 3.2f);
  c.set_y(-1);  // in front of the meadow: larger and brighter than at its front edge
  EXPECT_FLOAT_EQ(c.y, -1);
  c.update(0, cues);
  EXPECT_GT(c.depth_scale, 1);
  EXPECT_GT(c.brightness, 1);
}

TEST_F(CreatureTest, HeadPositionRoundTripsThroughTheFeet) {
  auto c = make_creature(1, 2, 5);
  c->update(0, cues);
  c->set_head_position(0.5f, 2.9f);
  EXPECT_NEAR(c->head_x(), 0.5f, 1e-5f);
  EXPECT_NEAR(c->head_y(), 2.9f, 1e-5f);
}

Creature* start_walk(Creature& c, float tx, float ty) {
  c.enter(CREATURE_WALKING);
  c.state_timer = 1;  // past the first frame: no step sound
  c.state_just_entered = false;
  c.target_x = tx;
  c.target_y = ty;
  return &c;
}

TEST_F(CreatureTest, AtSixtyHertzAWalkCoversASixthOfTheRemainingWayAndArrives) {
  auto c = make_creature(0, 1, 20);
  start_walk(*c, 1, 2);
  c->update(FRAME, cues);
  EXPECT_NEAR(c->x, 1 / 6.0f, 1e-6f);
  EXPECT_NEAR(c->y, 1 + 1 / 6.0f, 1e-6f);
  for (int i = 0; i < 200 && c->state == CREATURE_WALKING; ++i) c->update(FRAME, cues);
  EXPECT_EQ(c->state, CREATURE_IDLE);
  EXPECT_FLOAT_EQ(c->x, 1);
  EXPECT_FLOAT_EQ(c->y, 2);
}

TEST_F(CreatureTest, ALongFrameNeverEndsAStepFartherFromTheTarget) {
  for (float dt : {0.05f, 0.15f, 0.2f, 0.3f, 0.5f}) {
    auto c = make_creature(0, 1, 20);
    start_walk(*c, 1, 2);
    c->update(dt, cues);
    const double after = std::hypot(1 - c->x, 2 - c->y);
    EXPECT_LE(after, std::hypot(1.0, 1.0) + 1e-6) << dt;
    if (dt == 0.15f) {
      EXPECT_GT(c->x, 1) << "a fraction up to 2 still overshoots";
    }
  }
}

TEST_F(CreatureTest, TheFirstWalkingFrameAsksForAShuffle) {
  auto c = make_creature(0, 1, 20);
  c->enter(CREATURE_CHOOSING);
  c->update(FRAME, cues);
  ASSERT_EQ(c->state, CREATURE_WALKING);
  EXPECT_TRUE(cues.sounds.empty());
  c->update(FRAME, cues);
  ASSERT_EQ(cues.sounds.size(), 1u);
  EXPECT_GE(cues.sounds[0], SLOT_SHUFFLE);
  EXPECT_LT(cues.sounds[0], SLOT_SHUFFLE + SHUFFLE_COUNT);
  c->update(FRAME, cues);
  EXPECT_EQ(cues.sounds.size(), 1u);
}

// A state's first frame is the first update after it was entered, however long the frame that
// entered it was: with whole-millisecond frames (17 ms, then 16 ms) the walk still shuffles, the
// next idle still draws its own duration, and a crush still chooses its finger.
TEST_F(CreatureTest, TheFirstFrameOfAStateIsTheNextUpdateWhateverItsLength) {
  struct Case {
    float entering_dt, next_dt;
  } cases[] = {{0.017f, 0.016f}, {FRAME, FRAME / 2}, {0.5f, FRAME}, {0.016f, 0.017f}};
  for (const Case& k : cases) {
    auto c = make_creature(0, 1, 20);
    cues.sounds.clear();
    c->enter(CREATURE_CHOOSING);
    c->update(k.entering_dt, cues);
    ASSERT_EQ(c->state, CREATURE_WALKING);
    c->target_x = c->x;  // arrives in its first walking frame
    c->target_y = c->y;
    c->update(k.next_dt, cues);
    EXPECT_EQ(cues.sounds.size(), 1u) << k.entering_dt << " then " << k.next_dt << ": the walk shuffles";
    ASSERT_EQ(c->state, CREATURE_IDLE);
    c->idle_duration = -1;  // a stale value that no draw gives
    c->update(k.next_dt * 0.9f, cues);
    EXPECT_GE(c->idle_duration, 1) << k.entering_dt << " then " << k.next_dt << ": the idle draws its length";
    EXPECT_EQ(c->state, CREATURE_IDLE);
    // The finger's variant is drawn on the crush's first frame, which no later frame repeats.
    int variants = 0;
    for (int i = 0; i < 40; ++i) {
      c->enter(CREATURE_SQUASHED);
      c->state_timer = k.entering_dt;  // as if entered in a step of that length
      c->finger_variant = false;
      c->update(k.next_dt, cues);
      variants += c->finger_variant;
    }
    EXPECT_GT(variants, 5) << k.entering_dt << " then " << k.next_dt;
  }
}

// Frames of exactly 0.2 s make the walking fraction 2: a step would overshoot by all it had left
// and never come closer, so the creature lands on its target instead.
TEST_F(CreatureTest, AtFiveFramesASecondAWalkArrives) {
  for (float dt : {0.2f, 0.25f, 0.5f}) {
    auto c = make_creature(0, 1, 20);
    start_walk(*c, 1, 2);
    for (int i = 0; i < 3 && c->state == CREATURE_WALKING; ++i) c->update(dt, cues);
    EXPECT_EQ(c->state, CREATURE_IDLE) << dt;
    EXPECT_FLOAT_EQ(c->x, 1) << dt;
    EXPECT_FLOAT_EQ(c->y, 2) << dt;
  }
}

TEST_F(CreatureTest, TargetsStayInsideTheMeadowAndTheDepthScaledBox) {
  for (int i = 0; i < 300; ++i) {
    auto c = make_creature(5.3f, i % 2 ? 3.2f : -0.5f, 20);  // right edge; back edge or in front
    c->enter(CREATURE_CHOOSING);
    c->update(FRAME, cues);
    const float r = c->depth_scale;
    EXPECT_LE(c->target_x, 5.3f);
    EXPECT_GE(c->target_x, 5.3f - r);
    EXPECT_GE(c->target_y, 0.5f);
    EXPECT_LE(c->target_y, 3.2f);
  }
}

TEST_F(CreatureTest, DrawnGenomesKeepTheirShapeRules) {
  for (int i = 0; i < 500; ++i) {
    Creature c;
    c.randomize_shape();
    const Genome& g = c.genome;
    ASSERT_EQ(g.eye_count, 2);
    EXPECT_GT(g.eyes[0].x, 0);
    EXPECT_LT(g.eyes[1].x, 0);  // mirrored
    EXPECT_FLOAT_EQ(g.eyes[0].pupil_width, g.eyes[0].pupil_height);
    EXPECT_GE(g.arm_count, 1);
    EXPECT_LE(g.arm_count, 4);
    EXPECT_GE(g.leg_count, 2);
    EXPECT_LE(g.leg_count, 4);
    EXPECT_GE(g.leg_length, 0.6f);
    EXPECT_LT(g.leg_length, 1.8f);
    for (int k = 0; k < g.arm_count; ++k) {
      const float points_x = -std::sin(g.arms[k].angle * 3.14159265f / 180);  // the arm quad points up
      EXPECT_EQ(points_x < 0, k % 2 == 1) << "even arms point right, odd arms left";
    }
    for (int k = 0; k < g.leg_count; ++k) {
      // Even legs between 0 and the body's right middle point less their width, odd legs
      // between 0 and the left one plus their width.
      const float bound = k % 2 == 0 ? g.body_outline[3].x - g.legs[k].width : g.body_outline[7].x + g.legs[k].width;
      EXPECT_GE(g.legs[k].x, std::min(0.0f, bound));
      EXPECT_LE(g.legs[k].x, std::max(0.0f, bound));
    }
    EXPECT_NEAR(g.tint_b, 200 / 255.0f, 0.1f);
    EXPECT_TRUE(c.mesh_dirty);
  }
}

}  // namespace
