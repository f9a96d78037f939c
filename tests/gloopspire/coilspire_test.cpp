// coilspire's differences: the fixed supply, popping above the cloud line, tower balls that
// fall off the sides coming back as goo balls (also while a ball is carried), the pointer clamp.
#include <algorithm>
#include <cmath>

#include "tower_fixture.h"

class CoilspireTest : public TowerFixture {
 protected:
  void SetUp() override { start(COILSPIRE_RULES); }

  bool in_tower(const PointMass* m) {
    for (int i = 0; i < game().tower.balls.count(); ++i) {
      if (tower_ball(i) == m) return true;
    }
    return false;
  }
  int springs_at(const PointMass* m) {
    int n = 0;
    for (int i = 0; i < spring_count(); ++i) {
      const Spring* s = game().tower.springs.at(i);
      n += s->end_a == m || s->end_b == m;
    }
    return n;
  }
};

TEST_F(CoilspireTest, StartsWithAHundredGooBallsFromFifteenToAHundredFifteenAndNeverRespawns) {
  ASSERT_EQ(game().goo_ball_count(), 100);
  for (int i = 0; i < 100; ++i) {
    const GooBall* goo = game().goo_balls.ball(i);
    EXPECT_GE(goo->x, -5.0f);
    EXPECT_LT(goo->x, 5.0f);
    EXPECT_GE(goo->y, 15.0f);
    EXPECT_LT(goo->y, 115.0f);
  }
  game().goo_balls.remove_ball(game().goo_balls.ball(0));
  frames(60);
  EXPECT_EQ(game().goo_ball_count(), 99);
}

TEST_F(CoilspireTest, BallsReachTheGroundAfterTheirFallTime) {
  struct Case {
    float height;
    float seconds;
  };
  for (const Case& c : {Case{15, 1.7f}, Case{115, 4.8f}}) {
    SCOPED_TRACE(c.height);
    clear_goo_balls();
    GooBall* goo = add_goo_ball(0, c.height);
    int n = 0;
    while (goo->state == GOO_FALLING && n < 1000) {
      frames(1);
      ++n;
    }
    EXPECT_NEAR(n * FRAME, c.seconds, 0.06f);  // "about": sqrt(2 (h - r) / g), whole frames
  }
}

TEST_F(CoilspireTest, CrawlerAboveTheCloudLinePopsWithAWinSoundAndIsGone) {
  clear_goo_balls();
  PointMass* low = add_tower_ball(0, 24.0f);
  PointMass* high = add_tower_ball(0, 25.3f, {low});
  low->grounded = high->grounded = true;
  GooBall* goo = add_goo_ball(0, 24.0f, GOO_CRAWLING);
  goo->from = low;
  goo->target = high;
  int n = 0;
  while (goo->state == GOO_CRAWLING && n < 600) {
    frames(1);
    ++n;
  }
  // It pops the moment it crosses the line, 2 s up the spring.
  EXPECT_EQ(goo->state, GOO_POPPING);
  EXPECT_GT(goo->y, 25.0f);
  EXPECT_LT(goo->y, 25.01f);
  EXPECT_NEAR(n * FRAME, 2.0f, 2 * FRAME);
  EXPECT_EQ(wins(), 1);
  frames(1);
  EXPECT_GT(goo->scale, 1.0f);  // it swells while fading
  EXPECT_LT(goo->alpha, 0.5f);
  int m = 1;
  while (game().goo_ball_count() > 0 && m < 100) {  // the ball is destroyed when it is gone
    frames(1);
    ++m;
  }
  EXPECT_EQ(game().goo_ball_count(), 0);
  EXPECT_NEAR(m * FRAME, 0.25f, 2 * FRAME);
  EXPECT_EQ(wins(), 1);
}

TEST_F(CoilspireTest, ABallOffTheSideLeavesWithItsSpringsAndFallsAsAGooBall) {
  frames(120);
  clear_goo_balls();
  PointMass* edge = add_tower_ball(7.5f, 4, {tower_ball(2), tower_ball(3)});
  edge->velocity_y = 1.5f;
  GooBall* walker = add_goo_ball(6, 0.3f, GOO_WALKING);
  walker->target = edge;
  const int springs = spring_count();
  const int balls = game().tower.balls.count();
  edge->set_x(8.01f);
  frames(1);
  EXPECT_FALSE(in_tower(edge));
  EXPECT_EQ(game().tower.balls.count(), balls - 1);
  EXPECT_EQ(spring_count(), springs - 2);
  // The walker lost its way and falls; a new goo ball of the same size starts at the edge.
  EXPECT_EQ(walker->target, nullptr);
  ASSERT_EQ(game().goo_ball_count(), 2);
  const GooBall* freed = game().goo_balls.ball(1);
  EXPECT_GT(freed->x, 8.0f);  // where the ball was after its last step
  EXPECT_NEAR(freed->x, 8.01f, 0.02f);
  EXPECT_FLOAT_EQ(freed->mass, 0.25f);
  EXPECT_FLOAT_EQ(freed->radius, std::sqrt(0.25f) * 0.43f);
  EXPECT_EQ(freed->state, GOO_FALLING);
  // It keeps the ball's speed: rising first, then falling back to the ground.
  EXPECT_GT(freed->velocity_y, 0.0f);
  frames(120);
  EXPECT_NE(freed->state, GOO_FALLING);
}

// The carried ball's previews end at a tower ball that then falls off the side: they are
// aimed again at once, so no preview refers to the destroyed ball, and the drop still builds
// a new tower ball on the two balls that remain within reach.
TEST_F(CoilspireTest, PreviewsOfTheCarriedBallNeverEndAtADetachedBall) {
  frames(120);
  // Two pinned balls near the right side, and the edge ball beside them.
  PointMass* inner_low = add_tower_ball(5.0f, 3.0f, {tower_ball(2), tower_ball(3)});
  PointMass* inner_high = add_tower_ball(5.5f, 5.0f, {inner_low});
  inner_low->grounded = inner_high->grounded = true;
  PointMass* edge = add_tower_ball(7.0f, 3.0f, {inner_low, inner_high});
  GooBall* goo = add_goo_ball(-6, 1);
  drag(goo->x, goo->y);
  press(goo->x, goo->y);
  drag(6.5f, 4.2f, true);  // nearest: the edge ball and the upper inner ball
  ASSERT_TRUE(game().preview_a->end_a == edge || game().preview_b->end_a == edge);
  edge->set_x(8.5f);
  frames(1);
  ASSERT_FALSE(in_tower(edge));
  for (const Spring* preview : {game().preview_a, game().preview_b}) {
    EXPECT_TRUE(in_tower(preview->end_a) || preview->end_a == goo);
    EXPECT_TRUE(in_tower(preview->end_b) || preview->end_b == goo);
  }
  EXPECT_EQ(springs_at(edge), 0);
  frames(30);  // drawn and stepped with the carried ball in place
  const int balls = game().tower.balls.count();
  release(6.5f, 4.2f);
  for (int i = 0; i < spring_count(); ++i) {
    const Spring* s = game().tower.springs.at(i);
    EXPECT_TRUE(in_tower(s->end_a));
    EXPECT_TRUE(in_tower(s->end_b));
  }
  ASSERT_EQ(game().tower.balls.count(), balls + 1) << "the drop did not build";
  PointMass* built = game().tower.balls.at(balls);
  EXPECT_NEAR(built->x, 6.5f, 0.01f);
  EXPECT_NEAR(built->y, 4.2f, 0.01f);
  EXPECT_EQ(springs_at(built), 2);
  EXPECT_EQ(springs_at(inner_low), 4);   // two to the start tower, the upper ball, the new one
  EXPECT_EQ(springs_at(inner_high), 2);  // to the lower ball and to the new one
  frames(60);
}

// With fewer than two tower balls left there is nothing to stick to: a carried ball only falls.
TEST_F(CoilspireTest, WithoutATowerACarriedBallCanOnlyFall) {
  while (game().tower.balls.count() > 1) game().detach(tower_ball(0));
  clear_goo_balls();
  GooBall* goo = add_goo_ball(0, 10);
  drag(0, 10);
  press(0, 10);
  ASSERT_EQ(game().held, goo);
  drag(0, 12, true);
  EXPECT_TRUE(game().preview_a->hidden);
  EXPECT_TRUE(game().preview_b->hidden);
  game().detach(tower_ball(0));  // the last one goes while carrying
  release(0, 12);
  EXPECT_EQ(goo->state, GOO_FALLING);
  EXPECT_EQ(spring_count(), 0);
  frames(200);  // it lands and, finding no tower, stays on the ground
  EXPECT_FLOAT_EQ(goo->y, goo->radius);
}

TEST_F(CoilspireTest, TowerBallWithoutSpringsLetsItsClimberFall) {
  PointMass* lone = add_tower_ball(20, 10);
  lone->grounded = true;
  GooBall* goo = add_goo_ball(20, 10, GOO_AT_TOWER_BALL);
  goo->target = lone;
  frames(1);
  EXPECT_EQ(goo->target, nullptr);
  frames(1);
  EXPECT_EQ(goo->state, GOO_FALLING);
}

TEST_F(CoilspireTest, PointerIsHeldInsideTheWorld) {
  GooBall* goo = add_goo_ball(0, 20);
  drag(0, 20);
  press(0, 20);
  struct Case {
    float x, y, held_x, held_y;
  };
  for (const Case& c : {Case{20, 5, 8, 5}, Case{-20, -5, -8, 0}, Case{3, 40, 3, 30}}) {
    drag(c.x, c.y, true);
    EXPECT_EQ(goo->x, c.held_x);
    EXPECT_EQ(goo->y, c.held_y);
  }
}
