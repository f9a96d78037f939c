// The bubble field: fixed steps and spawning, merging and pushing, walls, bursts, the walk that
// survives bursts, the selection and the paid click.
#include <cmath>

#include "belly_fixture.h"
#include "belly_resources.h"

using FieldTest = BellyFixture;

// The first bubble is spawned and stepped in the first fixed step, so its age counts the steps.
TEST_F(FieldTest, AFrameRunsItsShareOfFixedStepsAtTwoPointSevenFiveTimesRealTime) {
  struct Case {
    float dt;
    float accumulator;
    int steps;
  };
  const Case CASES[] = {
      {FRAME, 0.0f, 2},                // 0.0458 simulated: two steps of 1/45
      {0.12f, 0.0f, 14},               // 0.33 simulated: 14.85 steps
      {0.12f, SIM_STEP * 0.5f, 15},    // the carried remainder makes the 15th
      {SIM_STEP / SIM_SPEED * 0.99f, 0.0f, 0},
  };
  for (const Case& c : CASES) {
    start();
    field().accumulator = c.accumulator;
    frames(1, c.dt);
    const int steps = field().count() > 0 ? static_cast<int>(std::lround(field().at(0)->age / SIM_STEP)) : 0;
    EXPECT_EQ(steps, c.steps) << "dt " << c.dt;
    EXPECT_GE(field().accumulator, 0.0f);
    EXPECT_LT(field().accumulator, SIM_STEP);
    EXPECT_FLOAT_EQ(field().clock, c.dt);
  }
}

// The glow, the selection ring and the body's bob read clocks that run for the whole session:
// after a day a 60 Hz frame still moves them by its own length (a float clock then steps by
// about 8 ms, turning the ring in 2 degree jumps).
TEST_F(FieldTest, AfterADayOfPlayAFrameStillAdvancesTheClocksByItsLength) {
  constexpr double DAY = 24 * 3600;
  field().clock = DAY;
  game().body.clock = DAY;
  frames(1);
  EXPECT_NEAR(field().clock - DAY, FRAME, 1e-6);
  EXPECT_NEAR(game().body.clock - DAY, FRAME, 1e-6);
}

TEST_F(FieldTest, SpawningStopsAtOneHundredThirtyFive) {
  fill_apart(MAX_BUBBLES - 1);
  field().fixed_step();
  ASSERT_EQ(field().count(), MAX_BUBBLES);
  const BellyBubble* last = field().at(MAX_BUBBLES - 1);
  // The drop height climbs with the pile: 1.406 + 4.519 * 134 / 135, +- 0.25.
  EXPECT_NEAR(last->y, 1.406f + 4.519f * 134 / 135, 0.26f);
  EXPECT_GE(last->mass, 0.25f);
  EXPECT_LT(last->mass, 0.75f);
  EXPECT_FLOAT_EQ(last->radius, 0.23f * std::sqrt(last->mass));
  field().fixed_step();
  EXPECT_EQ(field().count(), MAX_BUBBLES);
}

TEST_F(FieldTest, SameKindsMergeIntoTheEarlierBubbleWhichKeepsItsPlaceAndTakesTheSpecialFlag) {
  BellyBubble* p = add_bubble(-1.0f, 2.0f, 3, 0.5f);
  p->velocity_x = 0.7f;
  add_bubble(-0.8f, 2.1f, 3, 0.3f, true);
  field().resolve_contacts();
  ASSERT_EQ(field().count(), 1);
  EXPECT_EQ(field().at(0), p);
  EXPECT_FLOAT_EQ(p->x, -1.0f);
  EXPECT_FLOAT_EQ(p->y, 2.0f);
  EXPECT_FLOAT_EQ(p->velocity_x, 0.7f);
  EXPECT_FLOAT_EQ(p->mass, 0.8f);
  EXPECT_FLOAT_EQ(p->radius, 0.23f * std::sqrt(0.8f));
  EXPECT_TRUE(p->special);
  EXPECT_EQ(p->kind, 3);
  EXPECT_EQ(cues_in(belly_files::MERGE_SLOT, belly_files::MERGE_COUNT), 1);
}

// Centre distance just below and just above the sum of the radii.
TEST_F(FieldTest, MergingNeedsTheCentresCloserThanTheSumOfTheRadii) {
  const float s = 2 * bubble_radius(0.5f);
  add_bubble(0.0f, 2.0f, 1);
  add_bubble(0.0f + s * 1.001f, 2.0f, 1);
  field().resolve_contacts();
  EXPECT_EQ(field().count(), 2);
  field().at(1)->set_x(s * 0.999f);
  field().resolve_contacts();
  EXPECT_EQ(field().count(), 1);
}

// P absorbs Q; R moves into Q's place and is not compared with P until the next pass.
TEST_F(FieldTest, TheBubbleMovingIntoAMergedGapWaitsForTheNextPass) {
  BellyBubble* p = add_bubble(-1.0f, 2.0f, 2);
  add_bubble(-0.9f, 2.0f, 2);
  BellyBubble* r = add_bubble(-1.1f, 2.0f, 2);
  add_bubble(-1.0f, 2.1f, 2);
  field().resolve_contacts();
  ASSERT_EQ(field().count(), 2);  // Q and S merged into P; R was skipped
  EXPECT_EQ(field().at(0), p);
  EXPECT_EQ(field().at(1), r);
  EXPECT_FLOAT_EQ(p->mass, 1.5f);
  field().resolve_contacts();
  EXPECT_EQ(field().count(), 1);
  EXPECT_FLOAT_EQ(p->mass, 2.0f);
}

TEST_F(FieldTest, DifferentKindsPushApartWithEightHundredTenPerUnitOfOverlap) {
  BellyBubble* p = add_bubble(0.0f, 2.0f, 0);
  BellyBubble* q = add_bubble(0.0f, 2.0f, 1);
  const float s = p->radius + q->radius;
  q->set_x(0.6f * s);
  q->set_y(2.0f + 0.8f * s * 0.5f);  // d = s * sqrt(0.36 + 0.16) < s
  const float dx = q->x - p->x, dy = q->y - p->y;
  const float d = std::sqrt(dx * dx + dy * dy);
  const float overlap = s - d;
  field().resolve_contacts();
  EXPECT_NEAR(q->force_x, 810.0f * overlap * dx / d, 1e-3f);
  EXPECT_NEAR(q->force_y, 810.0f * overlap * dy / d, 1e-3f);
  EXPECT_FLOAT_EQ(p->force_x, -q->force_x);
  EXPECT_FLOAT_EQ(p->force_y, -q->force_y);
  EXPECT_EQ(field().count(), 2);
}

TEST_F(FieldTest, PushingDampsTheRelativeVelocity) {
  BellyBubble* p = add_bubble(0.0f, 2.0f, 0);
  BellyBubble* q = add_bubble(0.1f, 2.0f, 1);
  p->velocity_y = 1.0f;
  q->velocity_y = -1.0f;
  field().resolve_contacts();
  EXPECT_FLOAT_EQ(q->force_y, 32.0f);  // (vq - vp) * -16
  EXPECT_FLOAT_EQ(p->force_y, -32.0f);
}

// Coinciding centres of different kinds have no direction: only the damping acts, and nothing
// becomes non-finite.
TEST_F(FieldTest, CoincidingBubblesOfDifferentKindsStayFinite) {
  BellyBubble* p = add_bubble(-1.0f, 1.0f, 0);
  BellyBubble* q = add_bubble(-1.0f, 1.0f, 5);
  q->velocity_x = 2.0f;
  field().resolve_contacts();
  EXPECT_FLOAT_EQ(q->force_x, -32.0f);
  EXPECT_FLOAT_EQ(q->force_y, 0.0f);
  EXPECT_FLOAT_EQ(p->force_x, 32.0f);
  frames(60);
  for (int i = 0; i < field().count(); ++i) {
    EXPECT_TRUE(std::isfinite(field().at(i)->x) && std::isfinite(field().at(i)->y)) << i;
  }
}

TEST_F(FieldTest, WallsBounceWithFactorMinusZeroPointFourFive) {
  struct Case {
    float x, y, vx, vy;
    float want_x, want_y, want_vx, want_vy;
  };
  const float r = bubble_radius(0.5f);
  const Case CASES[] = {
      {-1.0f, 0.3f, 0.0f, -2.0f, -1.0f, BELLY_FLOOR + r, 0.0f, 0.9f},
      {-3.5f, 2.0f, -2.0f, 0.0f, BELLY_LEFT + r, 2.0f, 0.9f, 0.0f},
      {1.1f, 2.0f, 2.0f, 0.0f, BELLY_RIGHT - r, 2.0f, -0.9f, 0.0f},
      {-1.0f, 2.0f, 1.0f, 1.0f, -1.0f, 2.0f, 1.0f, 1.0f},  // inside: untouched
  };
  for (const Case& c : CASES) {
    BellyBubble b;
    b.set_mass(0.5f);
    b.x = c.x;
    b.y = c.y;
    b.velocity_x = c.vx;
    b.velocity_y = c.vy;
    apply_walls(b);
    EXPECT_FLOAT_EQ(b.x, c.want_x);
    EXPECT_FLOAT_EQ(b.y, c.want_y);
    EXPECT_FLOAT_EQ(b.velocity_x, c.want_vx);
    EXPECT_FLOAT_EQ(b.velocity_y, c.want_vy);
  }
}

TEST_F(FieldTest, OneBubbleStepWobblesTurnsItsFigureAndFalls) {
  BellyBubble* b = add_bubble(-1.0f, 3.0f, 0);
  b->spin = 0.5f;
  b->update(SIM_STEP);
  EXPECT_FLOAT_EQ(b->age, SIM_STEP);
  EXPECT_FLOAT_EQ(b->wobble, 1.0f + 0.05f * std::sin(4.0f * SIM_STEP * 2.5f));
  EXPECT_FLOAT_EQ(b->overlay_angle, 200.0f * 0.5f * SIM_STEP);
  // From rest, gravity alone: y -= 9.81 h^2 / 2, v = -9.81 h.
  EXPECT_FLOAT_EQ(b->y, 3.0f - 0.5f * 9.81f * SIM_STEP * SIM_STEP);
  EXPECT_FLOAT_EQ(b->velocity_y, -9.81f * SIM_STEP);
  b->pinned = true;
  const float y = b->y;
  b->update(SIM_STEP);
  EXPECT_EQ(b->y, y);
}

// Money is only added by bursts: 150 for a disease bubble, nothing for a plain one.
TEST_F(FieldTest, OnlyBubblesHeavierThanFourPointFiveBurstAndPlainOnesEarnNothing) {
  struct Case {
    int kind;
    float mass;
    bool bursts;
    int money;
  };
  const Case CASES[] = {
      {2, 4.5f, false, 0},
      {2, 4.51f, true, 150},
      {PLAIN_KIND, 4.51f, true, 0},
  };
  for (const Case& c : CASES) {
    start();
    fill_apart(MAX_BUBBLES);  // a full belly: no spawn falls onto the test bubble
    BellyBubble* b = field().at(60);
    b->kind = c.kind;
    b->set_mass(c.mass);
    field().fixed_step();
    EXPECT_EQ(field().count(), MAX_BUBBLES - (c.bursts ? 1 : 0)) << c.kind << " " << c.mass;
    EXPECT_EQ(score().money - START_MONEY, c.money);
    EXPECT_EQ(score().chain_count, c.bursts ? 1 : 0);
    EXPECT_EQ(game().bursts.bursts.size(), c.bursts ? 1u : 0u);
    EXPECT_EQ(cues_in(belly_files::POP_SLOT, belly_files::POP_COUNT), c.bursts ? 1 : 0);
  }
}

// A special bubble bursting mid-walk takes its whole kind along; every other bubble, before and
// after it in the list, is stepped exactly once in that fixed step.
TEST_F(FieldTest, ASpecialBurstTakesItsKindAndEveryOtherBubbleIsSteppedOnce) {
  fill_apart(MAX_BUBBLES);
  int sixes = 0;
  for (int i = 0; i < field().count(); ++i) {
    field().at(i)->kind = i % 4 == 1 ? 6 : i % 3;  // kind 6 before and after the special one
    sixes += i % 4 == 1;
  }
  BellyBubble* special = field().at(41);
  special->special = true;
  special->set_mass(5.0f);
  special->set_y(8.0f);  // above the others: it touches none
  field().fixed_step();
  EXPECT_EQ(field().count(), MAX_BUBBLES - sixes);
  for (int i = 0; i < field().count(); ++i) {
    EXPECT_NE(field().at(i)->kind, 6) << i;
    EXPECT_FLOAT_EQ(field().at(i)->age, SIM_STEP) << i;
  }
  EXPECT_EQ(game().bursts.bursts.size(), static_cast<size_t>(sixes));
  EXPECT_EQ(score().money - START_MONEY, 150);  // the kind's other bubbles pay nothing
  EXPECT_EQ(cues_in(belly_files::POP_SLOT, belly_files::POP_COUNT), 1);
}

TEST_F(FieldTest, NearestBubbleWinsAndTheEarlierOneWinsATie) {
  EXPECT_EQ(field().pick_nearest_bubble(0, 0), nullptr);
  BellyBubble* a = add_bubble(-1.0f, 2.0f, 0);
  BellyBubble* b = add_bubble(1.0f, 2.0f, 1);
  EXPECT_EQ(field().pick_nearest_bubble(0.0f, 2.0f), a);
  EXPECT_EQ(field().pick_nearest_bubble(0.1f, 2.0f), b);
}

TEST_F(FieldTest, TheSelectionFollowsThePointerAndFreezesWhileTheLeftButtonIsHeld) {
  BellyBubble* a = add_bubble(-1.0f, 2.0f, 0);
  BellyBubble* b = add_bubble(1.0f, 2.0f, 1);
  move(-0.9f, 2.0f);
  EXPECT_EQ(field().selected, a);
  move(0.9f, 2.0f, true);
  EXPECT_EQ(field().selected, a);
  game().on_drag(0.9f, 2.0f, false, true);  // a right drag prints the position only
  EXPECT_EQ(field().selected, a);
  move(0.9f, 2.0f);
  EXPECT_EQ(field().selected, b);
}

TEST_F(FieldTest, EveryRemovalClearsASelectionThatPointsAtTheRemovedBubble) {
  // Merge: the selected later bubble is absorbed.
  add_bubble(0.0f, 2.0f, 1);
  field().selected = add_bubble(0.1f, 2.0f, 1);
  field().resolve_contacts();
  EXPECT_EQ(field().selected, nullptr);
  // Burst by growth.
  start();
  field().selected = add_bubble(0.0f, 3.0f, 1, 5.0f);
  field().fixed_step();
  EXPECT_EQ(field().selected, nullptr);
  // Taken along by a special burst of its kind.
  start();
  add_bubble(-2.0f, 4.0f, 4, 5.0f, true);
  field().selected = add_bubble(0.5f, 4.0f, 4);
  field().fixed_step();
  EXPECT_EQ(field().selected, nullptr);
}

TEST_F(FieldTest, AClickWithNothingSelectedDoesNothing) {
  score().chain_count = 3;
  click(0.0f, 2.0f);
  add_bubble(0.0f, 2.0f, 1);
  click(0.0f, 2.0f);  // a bubble under the pointer, but no pointer motion has selected it
  EXPECT_EQ(field().count(), 1);
  EXPECT_EQ(score().money, START_MONEY);
  EXPECT_EQ(score().chain_count, 3);
  EXPECT_TRUE(cues().empty());
  EXPECT_TRUE(game().bursts.bursts.empty());
}

// Cost = the integer nearest to -100 mass, halves going up; the chain is broken; the bubble
// nearest to the click becomes the selection.
TEST_F(FieldTest, AClickPopsTheSelectionForOneHundredPerUnitOfMass) {
  struct Case {
    float mass;
    int cost;
  };
  const Case CASES[] = {{0.5f, -50}, {0.625f, -62}, {0.375f, -37}, {1.0f, -100}, {0.333f, -33}};
  for (const Case& c : CASES) {
    start();
    add_bubble(-1.0f, 2.0f, 0, c.mass);
    BellyBubble* next = add_bubble(1.0f, 2.0f, 1);
    score().chain_count = 4;
    move(-1.0f, 2.0f);
    click(0.8f, 2.0f);
    EXPECT_EQ(score().money - START_MONEY, c.cost) << c.mass;
    EXPECT_EQ(score().chain_count, 0);
    ASSERT_EQ(field().count(), 1);
    EXPECT_EQ(field().selected, next);
    EXPECT_EQ(cues_in(belly_files::CLICK_SLOT, belly_files::CLICK_COUNT), 1);
    ASSERT_EQ(game().bursts.bursts.size(), 1u);
    EXPECT_EQ(game().bursts.bursts[0].timing.fade_in_end, CLICK_BURST.fade_in_end);
  }
}

// The same seed and the same input give the same belly, bubble for bubble.
TEST_F(FieldTest, SameSeedAndInputGiveTheSameField) {
  auto run = [&](unsigned seed) {
    start(seed);
    for (int f = 0; f < 600; ++f) {
      if (f % 50 == 0) {
        move(-1.0f + 0.01f * f, 1.0f);
        click(-1.0f, 1.0f);
      }
      frames(1);
    }
    return game().state_hash();
  };
  const uint64_t a = run(11);
  EXPECT_EQ(a, run(11));
  EXPECT_NE(a, run(12));
}
