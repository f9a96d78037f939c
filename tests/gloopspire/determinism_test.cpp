// The step is repeatable: the same seed and the same inputs give the same state after many
// frames, in both builds; another seed gives another state (so the hash sees the state at all).
#include "camera.h"
#include "state_hash.h"
#include "tower_fixture.h"

namespace {

constexpr int FRAMES = 3000;  // fifty seconds of play
constexpr int CARRY_EVERY = 150;

}  // namespace

class DeterminismTest : public TowerFixture, public ::testing::WithParamInterface<const TowerRules*> {
 protected:
  // Plays FRAMES frames; every CARRY_EVERY frames the pointer grabs the first goo ball that has
  // reached the tower or the ground and lets it go above the tower's top.
  uint64_t play(unsigned seed) {
    start(*GetParam(), seed);
    for (int f = 0; f < FRAMES; ++f) {
      if (f % CARRY_EVERY == 0) carry_a_ball();
      frames(1);
    }
    return state_hash();
  }

  void carry_a_ball() {
    for (int i = 0; i < game().goo_ball_count(); ++i) {
      GooBall* goo = game().goo_balls.ball(i);
      if (goo->state < GOO_LANDED || goo->state > GOO_CRAWLING) continue;
      drag(goo->x, goo->y);
      press(goo->x, goo->y);
      frames(10);
      const float x = game().tower.top_ball ? game().tower.top_ball->x : 0.0f;
      drag(x + 0.5f, game().tower.max_height + 1.2f, true);
      frames(10);
      release(x + 0.5f, game().tower.max_height + 1.2f);
      return;
    }
  }

  uint64_t state_hash() {
    StateHash h;
    h.add(game().state_hash());
    const Camera* camera = Camera::instance();
    h.add(camera->x).add(camera->y).add(camera->z);
    for (int slot : samples) h.add(slot);
    return h.value();
  }
};

TEST_P(DeterminismTest, SameSeedAndInputsGiveTheSameState) {
  const uint64_t first = play(11);
  const int balls = game().tower.balls.count();
  EXPECT_GT(balls, 4) << "the script built nothing, so the inputs were not exercised";
  EXPECT_EQ(play(11), first);
  EXPECT_NE(play(12), first);
}

INSTANTIATE_TEST_SUITE_P(Builds, DeterminismTest, ::testing::Values(&GLOOPSPIRE_RULES, &COILSPIRE_RULES),
                         [](const auto& info) { return std::string(info.param->program); });
