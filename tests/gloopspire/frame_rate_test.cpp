// Both builds of the tower game left to their goo balls at 60, 30 and 15 frames a second and with
// one long frame in the middle (neither build limits the frame time, so the long frame is played
// in full, up to 100 s; one of 1000 s is played as 100 s): the balls fall, walk to the tower and climb it at the same pace per second of play
// (counted at fixed moments of play), no ball walks or crawls faster than half a unit a second,
// the start tower stands and nothing holds a NaN.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../frame_rates.h"
#include "tower_fixture.h"

namespace {

constexpr double PLAY_TIME = 60;         // seconds of play, and at least
constexpr double AFTER_LONG_FRAME = 20;  // ... this long after the long frame
constexpr double LONG_FRAME_AT = 5;
constexpr double MOMENTS[] = {2, 4, 8, 12, 20};  // seconds of play when the balls are counted
constexpr int MOMENT_COUNT = 5;

struct Count {
  double at = -1;    // the game time of the frame it was taken after
  int landed = 0;    // goo balls that have left the sky
  int on_tower = 0;  // goo balls at a tower ball or crawling
};

struct Story {
  Count counts[MOMENT_COUNT];
  float height = 0;  // the tower's height at the end
  std::string broken_rule;
};

class FrameRateTest : public TowerFixture {
 protected:
  Story play(const TowerRules& rules, const FrameRate& rate) {
    start(rules);
    FrameTimes times(rate, make_game_config(rules).frame_time_limit, LONG_FRAME_AT);
    Story s;
    auto broken = [&](const std::string& what) {
      if (s.broken_rule.empty()) s.broken_rule = what + " at " + std::to_string(times.game_time());
    };
    const double end = std::max(PLAY_TIME, LONG_FRAME_AT + rate.long_frame + AFTER_LONG_FRAME);
    while (times.game_time() < end) {
      struct Before {
        const GooBall* ball;
        int state;
        float x, y;
      };
      std::vector<Before> before;
      for (int i = 0; i < game().goo_ball_count(); ++i) {
        const GooBall* g = game().goo_balls.ball(i);
        before.push_back({g, g->state, g->x, g->y});
      }
      const float dt = times.next().dt;
      hooks().update(dt);
      for (const Before& b : before) {
        const GooBall* g = nullptr;
        for (int i = 0; i < game().goo_ball_count() && !g; ++i)
          if (game().goo_balls.ball(i) == b.ball) g = b.ball;
        if (!g) continue;
        // Walking and crawling go at half a unit a second; a step that arrives may snap onto the
        // tower ball, up to a quarter of its radius away.
        const bool moving = (b.state == GOO_WALKING || b.state == GOO_CRAWLING) && g->state == b.state;
        if (moving && std::hypot(g->x - b.x, g->y - b.y) > GOO_SPEED * dt + 0.1f) broken("a goo ball too fast");
      }
      for (int i = 0; i < game().goo_ball_count(); ++i) {
        const GooBall* g = game().goo_balls.ball(i);
        if (!std::isfinite(g->x) || !std::isfinite(g->y)) broken("NaN");
      }
      for (int i = 0; i < game().tower.balls.count(); ++i) {
        const PointMass* m = tower_ball(i);
        if (!std::isfinite(m->x) || !std::isfinite(m->y)) broken("NaN in the tower");
      }
      for (int k = 0; k < MOMENT_COUNT; ++k) {
        Count& c = s.counts[k];
        if (c.at >= 0 || times.game_time() < MOMENTS[k]) continue;
        c.at = times.game_time();
        for (int i = 0; i < game().goo_ball_count(); ++i) {
          const int state = game().goo_balls.ball(i)->state;
          c.landed += state != GOO_FALLING;
          c.on_tower += state == GOO_AT_TOWER_BALL || state == GOO_CRAWLING;
        }
      }
    }
    s.height = game().tower.max_height;
    return s;
  }
};

TEST_F(FrameRateTest, BothBuildsClimbAlikeAtEveryFrameRate) {
  for (const TowerRules* rules : {&GLOOPSPIRE_RULES, &COILSPIRE_RULES}) {
    const char* build = rules == &GLOOPSPIRE_RULES ? "gloopspire" : "coilspire";
    const Story reference = play(*rules, FRAME_RATES[0]);
    std::vector<FrameRate> rates(std::begin(FRAME_RATES), std::end(FRAME_RATES));
    rates.push_back(SUSPENDED_FRAME);
    for (const FrameRate& rate : rates) {
      const Story s = play(*rules, rate);
      std::printf("%-10s %-16s landed / on the tower:", build, rate.name);
      for (int k = 0; k < MOMENT_COUNT; ++k) {
        const Count& c = s.counts[k];
        const Count& r = reference.counts[k];
        std::printf(" %4.1f s %3d/%3d", c.at, c.landed, c.on_tower);
        if (std::fabs(c.at - r.at) > 0.1) continue;  // the long frame went past this moment
        EXPECT_NEAR(c.landed, r.landed, r.landed * 0.1 + 3) << build << ", " << rate.name << " at " << MOMENTS[k];
        EXPECT_NEAR(c.on_tower, r.on_tower, r.on_tower * 0.2 + 3) << build << ", " << rate.name << " at " << MOMENTS[k];
      }
      std::printf(", height %.2f\n", s.height);
      EXPECT_NEAR(s.height, 2.19f, 0.05f) << build << ", " << rate.name << ": the start tower stands";
      EXPECT_EQ(s.broken_rule, "") << build << ", " << rate.name;
    }
  }
}

}  // namespace
