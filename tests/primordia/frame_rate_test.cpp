// primordia's herd left to itself (autolife on) at 60, 30, 15 and 5 frames a second and with one
// long frame in the middle: every walk starts with its shuffle, every idle draws its own length,
// every walk arrives, no step takes a walker farther from its target, and no one leaves the
// meadow or holds a NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../frame_rates.h"
#include "herd_fixture.h"
#include "primordia_app.h"

namespace {

constexpr double PLAY_TIME = 30;      // seconds of play
constexpr double LONG_FRAME_AT = 10;
constexpr double LONGEST_WALK = 2;    // seconds; a walk takes about half a second at any rate

struct Story {
  int walks = 0, shuffles = 0, stale_idles = 0, arrivals = 0;
  double longest_walk = 0;
  std::string broken_rule;
};

// What the test knows of one creature between frames.
struct Track {
  CreatureState last;     // state after the previous frame
  bool fresh = true;      // that state was entered during the previous frame (or it was born)
  double walk_from = -1;  // game time its walk started
};

Story play(const FrameRate& rate) {
  seed_random(31);
  reset_primordia_game();
  PrimordiaGame& game = primordia_game();
  game.start();
  FrameTimes frames(rate, make_primordia_config().frame_time_limit, LONG_FRAME_AT);
  std::map<const Creature*, Track> tracks;
  Story s;
  auto broken = [&](const std::string& what) {
    if (s.broken_rule.empty()) s.broken_rule = what + " at " + std::to_string(frames.game_time());
  };
  while (frames.game_time() < PLAY_TIME) {
    struct Before {
      CreatureState state;
      bool fresh;
      float idle_duration, distance;
    };
    std::map<const Creature*, Before> before;
    for (const auto& c : game.population.live) {
      Track& t = tracks.try_emplace(c.get(), Track{c->state}).first->second;
      before[c.get()] = {c->state, t.fresh, c->idle_duration, std::hypot(c->target_x - c->x, c->target_y - c->y)};
      if (t.fresh && c->state == CREATURE_WALKING) ++s.walks;
    }
    game.step(frames.next().dt);
    for (int slot : game.cues().sounds) s.shuffles += slot >= SLOT_SHUFFLE && slot < SLOT_SHUFFLE + SHUFFLE_COUNT;
    game.cues().clear();

    for (const auto& c : game.population.live) {
      const auto b = before.find(c.get());
      if (b == before.end()) continue;  // born this frame
      Track& t = tracks.at(c.get());
      if (b->second.fresh && b->second.state == CREATURE_IDLE && c->idle_duration == b->second.idle_duration)
        ++s.stale_idles;
      if (b->second.state == CREATURE_WALKING && c->state == CREATURE_WALKING &&
          std::hypot(c->target_x - c->x, c->target_y - c->y) > b->second.distance + 1e-5f)
        broken("a walker stepping away from its target");
      if (c->state == CREATURE_WALKING && t.walk_from < 0) t.walk_from = frames.game_time();
      if (c->state != CREATURE_WALKING && t.walk_from >= 0) {  // arrived, or died on the way
        if (c->state == CREATURE_IDLE) ++s.arrivals;
        s.longest_walk = std::max(s.longest_walk, frames.game_time() - t.walk_from);
        t.walk_from = -1;
      }
      if (t.walk_from >= 0 && frames.game_time() - t.walk_from > LONGEST_WALK) broken("a walk that does not arrive");
      if (!std::isfinite(c->x) || !std::isfinite(c->y)) broken("NaN");
      if (c->x < MEADOW_LEFT || c->x > MEADOW_RIGHT || c->y > MEADOW_BACK) broken("a creature off the meadow");
      t.fresh = c->state != t.last;
      t.last = c->state;
    }
  }
  return s;
}

TEST(FrameRateTest, EveryFrameRateShufflesIdlesAndArrivesAlike) {
  std::vector<FrameRate> rates(std::begin(FRAME_RATES), std::end(FRAME_RATES));
  rates.push_back({"5 frames/s", 5, 0});  // 0.2 s frames: the walking fraction is exactly 2
  for (const FrameRate& rate : rates) {
    const Story s = play(rate);
    std::printf("%-16s %d walks, %d shuffles, %d arrivals (longest %.2f s), %d stale idles\n", rate.name, s.walks,
                s.shuffles, s.arrivals, s.longest_walk, s.stale_idles);
    EXPECT_GT(s.walks, 20) << rate.name;
    EXPECT_EQ(s.shuffles, s.walks) << rate.name << ": every walk starts with a shuffle";
    EXPECT_EQ(s.stale_idles, 0) << rate.name;
    EXPECT_GT(s.arrivals, s.walks / 2) << rate.name;
    EXPECT_EQ(s.broken_rule, "") << rate.name;
  }
}

}  // namespace
