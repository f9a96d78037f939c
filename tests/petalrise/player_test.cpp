// A scripted player in-process, through the input latch and the game's step at 60 and 20 frames
// a second over ten seeds: it clicks the title, circles the vine round falling kids until it has
// sprouted ten flowers with a combo of two or more, then sweeps the pointer without looping until
// the energy runs out; the summary's counters are read, and 'r' and a click give a fresh game.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "game_fixture.h"

namespace petal_test {
namespace {

constexpr int FLOWER_GOAL = 10;
constexpr int COMBO_GOAL = 2;
constexpr float GIVE_UP_S = 240.0f;  // of play

// The circling: the pointer runs round a point ahead of the chosen kids.
constexpr float CIRCLE_RADIUS = 4.0f;  // metres of the pointer's circle (the head's is ~1.5 m)
constexpr float CIRCLE_PERIOD = 1.5f;  // seconds a turn
constexpr float LEAD = 0.25f;          // seconds the circle's centre runs ahead of the kids
constexpr float CLUSTER = 2.0f;        // kids this close to the chosen one count with it
// The player is good, not perfect: a run may spend its energy before the goal.
constexpr int GOAL_RUNS_AT_LEAST = 8;  // of the ten seeds at each frame rate
constexpr float MAX_REGROWTH = 6.0f;   // metres of stem a catching frame may add
// The sweep: far left and right near the top of the view, so the stem only ever climbs.
constexpr float SWEEP_PERIOD = 1.0f;

struct Result {
  float play_seconds = 0.0f;     // until game over
  float goal_seconds = 0.0f;     // until the catching goal was met
  int loops_that_caught = 0;
  int flowers = 0, best_combo = 0, rocks = 0;
  float length = 0.0f;
  bool bonus_ok = true;          // every catch refilled 15 n^2, up to 280
  bool fresh_after_restart = false;
  int bubbles = 0;                 // loops that caught nobody
  bool summary_matches = false;
};

class Player : public GameFixture {
 protected:
  void SetUp() override {}

  // The free boy or girl with the most others within CLUSTER, inside the view, if at least
  // `least` kids are in that group.
  bool pick_kids(int least, Vec2* centre, Vec2* velocity) {
    std::vector<Kid*> kids;
    s().kids.kids.for_each([&](Kid& k) {
      const Vec3 c = *GpCamera::instance()->position();
      const Vec3 p = *k.position();
      if (k.state == KID_FREE && k.type != KID_ROCK && p.y < c.y + c.z - 3 && p.y > c.y - c.z + 4) kids.push_back(&k);
    });
    int best = 0;
    for (Kid* k : kids) {
      int n = 0;
      Vec2 sum, vsum;
      for (Kid* o : kids) {
        const float dx = o->position()->x - k->position()->x, dy = o->position()->y - k->position()->y;
        if (dx * dx + dy * dy > CLUSTER * CLUSTER) continue;
        ++n;
        sum = {sum.x + o->position()->x, sum.y + o->position()->y};
        vsum = {vsum.x + o->velocity.x, vsum.y + o->velocity.y};
      }
      if (n > best) {
        best = n;
        *centre = {sum.x / n, sum.y / n};
        *velocity = {vsum.x / n, vsum.y / n};
      }
    }
    return best >= least;
  }

  Result play(unsigned seed, float dt) {
    start(seed);
    Result r;
    enter_play(dt);
    float t = 0.0f;
    bool holding = false;
    while (!s().play.game_over && app->state_time < GIVE_UP_S) {
      t += dt;
      const bool catching = s().play.flowers_sprouted < FLOWER_GOAL || s().play.best_combo < COMBO_GOAL;
      if (!catching && r.goal_seconds == 0.0f) r.goal_seconds = app->state_time;
      const Vec3 c = *GpCamera::instance()->position();
      Vec2 aim{c.x, c.y + 4};
      Vec2 kids_at, kids_velocity;
      // Short of a combo, only groups are worth a loop.
      const int least = s().play.flowers_sprouted >= FLOWER_GOAL ? COMBO_GOAL : 1;
      const bool target = catching && pick_kids(least, &kids_at, &kids_velocity);
      if (target) {
        const float a = TWO_PI_F * t / CIRCLE_PERIOD;
        aim = {kids_at.x + kids_velocity.x * LEAD + CIRCLE_RADIUS * std::cos(a),
               kids_at.y + kids_velocity.y * LEAD + CIRCLE_RADIUS * std::sin(a)};
      } else if (!catching) {
        const float swing = std::sin(TWO_PI_F * t / SWEEP_PERIOD) > 0 ? 1.0f : -1.0f;
        aim = {c.x + swing * 0.9f * c.z * GpCamera::instance()->aspect, c.y + 0.8f * c.z};
      }
      move_to_world(aim);
      if (!holding && app->state_time > AppState::CLICK_GUARD + 0.05f) {
        press(0, 0);
        move_to_world(aim);
        holding = true;
      }
      const int flowers_before = s().play.flowers_sprouted;
      const size_t bubbles_before = s().bubbles.bubbles.size();
      const float energy_before = s().play.energy.value;
      step(dt);
      drop_sound_cues();
      const int n = s().play.flowers_sprouted - flowers_before;
      r.bubbles += s().bubbles.bubbles.size() > bubbles_before;
      if (n > 0) {
        ++r.loops_that_caught;
        // The refill, less the one node the head may lay in the same frame: at most the
        // loop's width (the head joins the stem beyond the loop) and a frame's move.
        const float full = std::min(energy_before + 15.0f * static_cast<float>(n * n), 280.0f);
        const float got = s().play.energy.value;
        if (got > full + 1e-3f || got < full - 0.75f * MAX_REGROWTH) r.bonus_ok = false;
      }
    }
    release(0, 0);
    r.play_seconds = app->state_time;
    r.flowers = s().play.flowers_sprouted;
    r.best_combo = s().play.best_combo;
    r.rocks = s().play.rocks_caught;
    r.length = s().plant.length;
    run(2.0f, dt);  // the end sequence runs; the summary shows these counters
    r.summary_matches = s().play.game_over && s().play.flowers_sprouted == r.flowers &&
                        s().play.best_combo == r.best_combo && s().play.rocks_caught == r.rocks;

    key('r', dt);
    step(dt);
    enter_play(dt);
    r.fresh_after_restart = s().play.flowers_sprouted == 0 && s().play.energy.value == 280.0f &&
                            !s().play.game_over && s().plant.length < 1.0f && s().play.time < 1.0f;
    return r;
  }
};

TEST_F(Player, GrowsCatchesRunsOutAndStartsAgain) {
  for (float dt : {1.0f / 60, 1.0f / 20}) {
    int goals = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
      const Result r = play(seed, dt);
      std::printf("1/%.0f s frames, seed %2u: goal at %4.1f s, energy out at %4.1f s; %2d loops caught, %2d blew "
                  "bubbles; %2d flowers, best combo %d, %d rocks caught, %5.1f m grown\n",
                  1 / dt, seed, r.goal_seconds, r.play_seconds, r.loops_that_caught, r.bubbles, r.flowers,
                  r.best_combo, r.rocks, r.length);
      SCOPED_TRACE(seed);
      goals += r.flowers >= FLOWER_GOAL && r.best_combo >= COMBO_GOAL;
      EXPECT_LT(r.play_seconds, GIVE_UP_S) << "the energy never ran out";
      EXPECT_GT(r.loops_that_caught, 0);
      EXPECT_GE(r.flowers, r.loops_that_caught);
      EXPECT_TRUE(r.bonus_ok) << "a catch did not refill 15 n^2";
      EXPECT_TRUE(r.summary_matches) << "the summary shows other counters than the game's";
      EXPECT_TRUE(r.fresh_after_restart);
    }
    EXPECT_GE(goals, GOAL_RUNS_AT_LEAST) << "at 1/" << 1 / dt << " s";
  }
}

}  // namespace
}  // namespace petal_test
