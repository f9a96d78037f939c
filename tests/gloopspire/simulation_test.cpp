// The simulation: the start tower settling, the ground and landing rules, the goo balls'
// fall, walk and crawl, and gloopspire's endless supply.
#include <cmath>
#include <cstdio>
#include <string>

#include "tower_fixture.h"

namespace {

std::string height_text(float h) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", h);
  return text;
}

}  // namespace

using SimulationTest = TowerFixture;

TEST_F(SimulationTest, StartTowerShowsFiveOnTheFirstPlayFrameAndSettlesNearTwoPointOneNine) {
  frames(1);
  EXPECT_EQ(height_text(game().tower.max_height), "5.00");
  frames(119);
  EXPECT_EQ(height_text(game().tower.max_height), "2.19");
  // The two lower balls are pinned on the ground; the two upper ones hang above.
  for (int i : {0, 3}) {
    EXPECT_TRUE(tower_ball(i)->grounded);
    EXPECT_FLOAT_EQ(tower_ball(i)->y, tower_ball(i)->radius);
  }
  for (int i : {1, 2}) EXPECT_FALSE(tower_ball(i)->grounded);
  EXPECT_EQ(game().tower.balls.count(), 4);
  EXPECT_EQ(spring_count(), 6);
}

// A tower ball resting exactly on the ground counts as grounded (<=); a goo ball resting exactly
// on it has not landed yet (<). A zero step shows the comparison alone.
TEST_F(SimulationTest, GroundTouchPinsTowerBallsButLandsGooBallsOnlyBelowTheLine) {
  PointMass* ball = add_tower_ball(20, 0.215f);
  ball->velocity_y = -3;
  GooBall* goo = add_goo_ball(30, 0);
  goo->set_y(goo->radius);
  frames(1, 0.0f);
  EXPECT_TRUE(ball->grounded);
  EXPECT_EQ(ball->velocity_y, 0.0f);
  EXPECT_EQ(goo->state, GOO_FALLING);
  frames(1);
  EXPECT_EQ(goo->state, GOO_LANDED);
  EXPECT_FLOAT_EQ(goo->y, goo->radius);
  EXPECT_EQ(goo->velocity_y, 0.0f);
}

TEST_F(SimulationTest, GroundedTowerBallStaysPinnedWhileItsSpringsPull) {
  frames(120);
  PointMass* b0 = tower_ball(0);
  const float x = b0->x;
  tower_ball(1)->set_y(20);  // stretch B0-B1 hard
  frames(10);
  EXPECT_EQ(b0->x, x);
  EXPECT_EQ(b0->y, b0->radius);
}

TEST_F(SimulationTest, GooBallFallsStraightDownWithGravity) {
  clear_goo_balls();
  GooBall* goo = add_goo_ball(3, 40);
  frames(60);
  EXPECT_EQ(goo->x, 3.0f);
  // Constant acceleration: y = 40 - g t^2 / 2 after one second.
  EXPECT_NEAR(goo->y, 40 - 0.5f * 9.81f, 1e-3);
  EXPECT_NEAR(goo->velocity_y, -9.81f, 1e-3);
}

TEST_F(SimulationTest, LandedGooBallWalksToTheLowerOfTheTwoNearestTowerBallsAndClimbsOn) {
  frames(120);
  clear_goo_balls();
  // Right of the tower: the nearest two are B3 (on the ground) and B2 (above it).
  GooBall* goo = add_goo_ball(4, 0.5f);
  frames(20);  // about 0.24 s of falling, a landing and the choice
  ASSERT_EQ(goo->state, GOO_WALKING);
  EXPECT_EQ(goo->target, tower_ball(3));
  const float x = goo->x;
  for (int i = 0; i < 60; ++i) goo->update(FRAME);
  EXPECT_NEAR(x - goo->x, 0.5f, 1e-3);  // half a unit per second towards the target
  while (goo->state == GOO_WALKING) goo->update(FRAME);
  EXPECT_EQ(goo->state, GOO_AT_TOWER_BALL);
  EXPECT_EQ(goo->x, tower_ball(3)->x);  // it jumps onto the tower ball
  EXPECT_EQ(goo->y, tower_ball(3)->y);
  goo->update(FRAME);
  EXPECT_EQ(goo->state, GOO_CRAWLING);
  EXPECT_EQ(goo->from, tower_ball(3));
}

TEST_F(SimulationTest, CrawlingFollowsTheSpringAtHalfAUnitPerSecondAndSnapsOnArrival) {
  PointMass* a = add_tower_ball(20, 10);
  PointMass* b = add_tower_ball(20, 12, {a});
  a->grounded = b->grounded = true;  // held still for the measurement
  GooBall* goo = add_goo_ball(20, 10, GOO_CRAWLING);
  goo->from = a;
  goo->target = b;
  for (int i = 0; i < 60; ++i) goo->update(FRAME);
  EXPECT_NEAR(goo->y, 10.5f, 1e-3);
  EXPECT_NEAR(goo->progress, 0.25f, 1e-3);
  EXPECT_EQ(goo->x, 20.0f);
  int steps = 60;
  while (goo->state == GOO_CRAWLING && steps < 1000) {
    goo->update(FRAME);
    ++steps;
  }
  EXPECT_EQ(goo->state, GOO_AT_TOWER_BALL);
  EXPECT_EQ(goo->y, 12.0f);
  EXPECT_NEAR(steps * FRAME, 4.0f, 0.05f);  // 2 units at 0.5 per second, less the last 1 %
}

TEST_F(SimulationTest, CrawlerWithoutALegFallsFromWhereItIs) {
  GooBall* goo = add_goo_ball(20, 10, GOO_CRAWLING);
  goo->target = tower_ball(0);
  goo->from = nullptr;
  goo->update(FRAME);
  EXPECT_EQ(goo->state, GOO_FALLING);
  EXPECT_EQ(goo->target, nullptr);
  EXPECT_EQ(goo->y, 10.0f);
}

// Mostly the highest neighbour (89 in 100, plus its share of the random steps); sometimes any.
TEST_F(SimulationTest, GooBallsMostlyClimbToTheHighestNeighbour) {
  PointMass* hub = add_tower_ball(20, 10);
  PointMass* low = add_tower_ball(19, 9, {hub});
  PointMass* high = add_tower_ball(20, 11, {hub});
  PointMass* side = add_tower_ball(21, 10, {hub});
  int counts[3] = {0, 0, 0};
  const int trials = 4000;
  for (int i = 0; i < trials; ++i) {
    GooBall* goo = add_goo_ball(20, 10, GOO_AT_TOWER_BALL);
    goo->target = hub;
    goo->update(FRAME);
    ASSERT_EQ(goo->state, GOO_CRAWLING);
    ASSERT_EQ(goo->from, hub);
    counts[0] += goo->target == low;
    counts[1] += goo->target == high;
    counts[2] += goo->target == side;
    game().goo_balls.remove_ball(goo);
  }
  EXPECT_EQ(counts[0] + counts[1] + counts[2], trials);
  const double expected_high = 0.89 + 0.11 / 3;
  EXPECT_NEAR(counts[1] / double(trials), expected_high, 0.02);
  EXPECT_NEAR(counts[0] / double(trials), 0.11 / 3, 0.015);
  EXPECT_NEAR(counts[2] / double(trials), 0.11 / 3, 0.015);
}

TEST_F(SimulationTest, SupplyIsRefilledToAHundredAboveTheTowerEveryStep) {
  EXPECT_EQ(game().goo_ball_count(), 0);  // the first play step fills it
  frames(1);
  ASSERT_EQ(game().goo_ball_count(), 100);
  const float top = game().tower.max_height;
  for (int i = 0; i < 100; ++i) {
    const GooBall* goo = game().goo_balls.ball(i);
    EXPECT_GE(goo->x, -5.0f);
    EXPECT_LT(goo->x, 5.0f);
    // Spawned 15 to 45 above the top, then one step of falling.
    EXPECT_GT(goo->y, top + 14.9f);
    EXPECT_LT(goo->y, top + 45.0f);
    EXPECT_GE(goo->mass, 0.15f);
    EXPECT_LT(goo->mass, 0.35f);
    EXPECT_FLOAT_EQ(goo->radius, std::sqrt(goo->mass) * 0.43f);
  }
  game().goo_balls.remove_ball(game().goo_balls.ball(0));
  game().goo_balls.remove_ball(game().goo_balls.ball(0));
  frames(1);
  EXPECT_EQ(game().goo_ball_count(), 100);
}

// A stalled frame advances the game by its whole length at once (in short sub-steps), and slow
// frames leave the start tower standing as at 60 frames a second.
TEST_F(SimulationTest, SlowAndStalledFramesAdvanceTheWholeTimeAndKeepTheTowerStanding) {
  struct Case {
    float dt;
    int frames;
  };
  for (const Case& c : {Case{2.0f, 1}, Case{0.1f, 20}, Case{0.7f, 3}}) {
    SCOPED_TRACE(c.dt);
    start(GLOOPSPIRE_RULES);
    frames(1, 0.0f);
    GooBall* goo = add_goo_ball(30, 100);
    frames(c.frames, c.dt);
    const float t = c.dt * c.frames;
    EXPECT_NEAR(goo->y, 100 - 0.5f * 9.81f * t * t, 0.01f);  // the fall is exact for any split
    EXPECT_TRUE(tower_ball(0)->grounded);
    EXPECT_TRUE(tower_ball(3)->grounded);
    EXPECT_NEAR(game().tower.max_height, 2.19f, 0.05f);
    EXPECT_EQ(game().goo_ball_count(), 101);
  }
}
