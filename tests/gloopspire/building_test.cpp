// The building rules through the input hooks: hovering within the pick radius, picking up,
// the three drop modes and the springs they leave, the height marker and the sounds.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "text.h"
#include "tower_fixture.h"

namespace {

// Two tower balls held still far to the right of the start tower, at height 10.
struct Pair {
  PointMass* p;
  PointMass* q;
};

}  // namespace

class BuildingTest : public TowerFixture {
 protected:
  void SetUp() override {
    TowerFixture::SetUp();
    frames(120);  // settled start tower, a full supply high in the sky
  }

  Pair pinned_pair(float qx, bool joined, float y = 10) {
    PointMass* p = add_tower_ball(20, y);
    PointMass* q = joined ? add_tower_ball(qx, y, {p}) : add_tower_ball(qx, y);
    p->grounded = q->grounded = true;  // pinned where they are, for exact lengths
    return {p, q};
  }

  // Points at the goo ball and presses the left button on it.
  void pick(const GooBall* goo) {
    drag(goo->x, goo->y);
    press(goo->x, goo->y);
  }

  bool has_spring(const PointMass* a, const PointMass* b) { return game().tower.springs.connected(a, b); }
};

TEST_F(BuildingTest, GooBallIsHoveredWithinThePickRadiusOnly) {
  struct Case {
    float offset;
    bool hovered;
  };
  for (const Case& c : {Case{0.0f, true}, Case{0.3f, true}, Case{0.55f, true}, Case{0.56f, false}}) {
    SCOPED_TRACE(c.offset);
    GooBall* goo = add_goo_ball(30, 5);
    drag(30 + c.offset, 5);
    EXPECT_EQ(game().goo_balls.hovered, c.hovered ? goo : nullptr);
    drag(30, 50);  // moving away forgets it
    EXPECT_EQ(game().goo_balls.hovered, nullptr);
    game().goo_balls.remove_ball(goo);
  }
}

TEST_F(BuildingTest, PickUpLiftsTheBallSqueaksAndAddsTwoInactivePreviews) {
  const Pair pair = pinned_pair(21, true);
  GooBall* goo = add_goo_ball(22, 5);
  const int springs = spring_count();
  pick(goo);
  ASSERT_EQ(game().held, goo);
  EXPECT_EQ(goo->state, GOO_HELD);
  EXPECT_FALSE(goo->active);
  EXPECT_EQ(squeaks(), 1);
  EXPECT_EQ(spring_count(), springs + 2);
  for (Spring* preview : {game().preview_a, game().preview_b}) {
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->active);
    EXPECT_EQ(preview->stiffness, 90.0f);
  }
  // The previews already show the drop mode at the pick-up point (ends: P and Q, then the ball).
  EXPECT_EQ(game().preview_a->end_a, pair.q);
  EXPECT_EQ(game().preview_b->end_a, pair.p);
  EXPECT_EQ(game().preview_a->end_b, goo);
  // While carried, the ball keeps the selector even near another goo ball.
  GooBall* other = add_goo_ball(25, 5);
  drag(25, 5, true);
  EXPECT_EQ(game().goo_balls.hovered, goo);
  EXPECT_NE(game().goo_balls.hovered, other);
  EXPECT_EQ(goo->x, 25.0f);
  // A held ball is not integrated: it stays where the pointer left it.
  frames(10);
  EXPECT_EQ(goo->x, 25.0f);
  EXPECT_EQ(goo->y, 5.0f);
}

TEST_F(BuildingTest, PressingNothingOrWithTheRightButtonPicksNothing) {
  GooBall* goo = add_goo_ball(30, 5);
  drag(30, 8);
  press(30, 8);
  EXPECT_EQ(game().held, nullptr);
  drag(30, 5);
  hooks().on_click(30, 5, false, true, true);
  EXPECT_EQ(game().held, nullptr);
  EXPECT_EQ(goo->state, GOO_FALLING);
  EXPECT_EQ(squeaks(), 0);
  release(30, 5);  // a release with nothing held does nothing
  EXPECT_EQ(game().goo_balls.hovered, goo);
}

struct DropCase {
  const char* name;
  float qx;             // Q's x; P is at (20, 10)
  bool joined;          // P and Q already joined by a spring
  float drop_x, drop_y;
  bool held_hidden;     // while carrying: the ball is shown as a bridge
  int previews_shown;
  int new_tower_balls;
  int new_springs;
  bool goo_ball_falls;  // false: it was used up
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropModeTest : public BuildingTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropModeTest, DropLeavesTheSpringsOfItsMode) {
  const DropCase& c = GetParam();
  const Pair pair = pinned_pair(c.qx, c.joined);
  GooBall* goo = add_goo_ball(22, 3);
  const float mass = goo->mass;
  const int balls = game().tower.balls.count();
  const int springs = spring_count();
  const int goo_balls = game().goo_ball_count();
  pick(goo);
  drag(c.drop_x, c.drop_y, true);
  EXPECT_EQ(goo->hidden, c.held_hidden);
  EXPECT_EQ(!game().preview_a->hidden + !game().preview_b->hidden, c.previews_shown);
  release(c.drop_x, c.drop_y);

  EXPECT_EQ(game().held, nullptr);
  EXPECT_EQ(game().preview_a, nullptr);
  EXPECT_EQ(game().tower.balls.count(), balls + c.new_tower_balls);
  EXPECT_EQ(spring_count(), springs + c.new_springs);
  for (int i = springs; i < spring_count(); ++i) {
    Spring* s = game().tower.springs.at(i);
    EXPECT_TRUE(s->active);
    EXPECT_FALSE(s->hidden);
    EXPECT_EQ(s->stiffness, 90.0f);
    EXPECT_FLOAT_EQ(s->rest_length, s->length());
  }
  if (c.new_tower_balls == 1) {
    PointMass* ball = game().tower.balls.at(balls);
    EXPECT_EQ(ball->x, c.drop_x);
    EXPECT_EQ(ball->y, c.drop_y);
    EXPECT_EQ(ball->mass, mass);
    EXPECT_FLOAT_EQ(ball->radius, std::sqrt(mass) * 0.43f);
    EXPECT_TRUE(has_spring(pair.p, ball));
    EXPECT_TRUE(has_spring(pair.q, ball));
  } else if (c.new_springs == 1) {
    EXPECT_TRUE(has_spring(pair.p, pair.q));
  }
  if (c.goo_ball_falls) {
    EXPECT_TRUE(goo->active);
    EXPECT_FALSE(goo->hidden);
    EXPECT_EQ(goo->state, GOO_FALLING);
    EXPECT_EQ(goo->x, c.drop_x);
    frames(1);
    EXPECT_LT(goo->y, c.drop_y);
  } else {
    EXPECT_EQ(game().goo_ball_count(), goo_balls - 1);
    EXPECT_EQ(game().goo_balls.hovered, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DropModeTest,
    ::testing::Values(
        DropCase{"NewBallOnJoinedPair", 21, true, 20.5f, 11, false, 2, 1, 2, false},
        DropCase{"NewBallSpringsTooLong", 21, true, 20.5f, 13.5f, false, 0, 0, 0, true},
        DropCase{"BridgeBetweenUnjoinedPair", 25, false, 22.5f, 10.5f, true, 1, 0, 1, false},
        DropCase{"BridgeAtItsLimit", 26, false, 23, 10.5f, true, 1, 0, 1, false},
        DropCase{"BridgeTooLong", 26.5f, false, 23.25f, 10.5f, false, 0, 0, 0, true}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// The marker appears only for a new ball above the tower's current top, with one decimal.
TEST_F(BuildingTest, HeightMarkerAndWinSoundOnlyAboveTheTop) {
  struct Case {
    float drop_y;
    const char* text;  // nullptr: no marker
  };
  for (const Case& c : {Case{4.11f, nullptr}, Case{4.31f, "4.3 meters!"}}) {
    SCOPED_TRACE(c.drop_y);
    start(GLOOPSPIRE_RULES);
    frames(120);
    pinned_pair(21, true, 4.21f);
    frames(1);
    ASSERT_FLOAT_EQ(game().tower.max_height, 4.21f);
    GooBall* goo = add_goo_ball(22, 3);
    pick(goo);
    drag(20.5f, c.drop_y, true);
    release(20.5f, c.drop_y);
    const auto& markers = FloatingTextList::instance()->items;
    if (c.text == nullptr) {
      EXPECT_TRUE(markers.empty());
      EXPECT_EQ(wins(), 0);
    } else {
      ASSERT_EQ(markers.size(), 1u);
      EXPECT_STREQ(markers[0].text, c.text);
      EXPECT_EQ(markers[0].x, 20.5f);
      EXPECT_EQ(markers[0].y, c.drop_y);
      EXPECT_EQ(wins(), 1);
      frames(60);  // the marker is gone after its 0.9 s
      EXPECT_TRUE(markers.empty());
    }
  }
}

TEST_F(BuildingTest, FallingBallKeepsItsVerticalVelocityIntoTheTowerBall) {
  pinned_pair(21, true);
  GooBall* goo = add_goo_ball(22, 12);
  goo->velocity_y = -5;
  pick(goo);
  drag(20.5f, 11, true);
  release(20.5f, 11);
  PointMass* ball = game().tower.balls.at(game().tower.balls.count() - 1);
  EXPECT_EQ(ball->velocity_y, -5.0f);
}

TEST_F(BuildingTest, ReleasingAnyButtonDropsAndTheLaterLeftReleaseFindsNothing) {
  pinned_pair(21, true);
  GooBall* goo = add_goo_ball(22, 3);
  const int balls = game().tower.balls.count();
  pick(goo);
  drag(20.5f, 11, true);
  hooks().on_click(20.5f, 11, false, false, false);  // the right button's release
  EXPECT_EQ(game().held, nullptr);
  EXPECT_EQ(game().tower.balls.count(), balls + 1);
  release(20.5f, 11);
  EXPECT_EQ(game().tower.balls.count(), balls + 1);
}

TEST_F(BuildingTest, NothingIsDraggedBelowTheGround) {
  GooBall* goo = add_goo_ball(22, 3);
  pick(goo);
  drag(-30, -4, true);
  EXPECT_EQ(goo->x, -30.0f);  // gloopspire leaves x free
  EXPECT_EQ(goo->y, 0.0f);
}
