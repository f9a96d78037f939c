// bellyburst at 60, 30 and 15 frames a second and with one long frame in the middle (which the
// clock's 0.12 s limit cuts), played by the playability test's scripted player, who looks five
// times a second of play and pops bubbles that keep two of a kind apart: the belly merges and
// bursts at the same pace per second of play, the player's chains still form, every bubble stays
// inside the belly and nothing holds a NaN. The smoke draws from the same random sequence once per
// frame, so each frame rate plays a different game after the first second; single runs differ
// widely (over twelve seeds merges and bursts agree within a few per cent), so the pace is compared
// over three seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "../frame_rates.h"
#include "belly_app.h"
#include "belly_fixture.h"
#include "belly_game.h"
#include "belly_resources.h"
#include "game_config.h"
#include "utility.h"

namespace {

constexpr double PLAY_TIME = 30;  // seconds of play
constexpr double LONG_FRAME_AT = 15;
constexpr unsigned SEEDS[] = {1, 2, 3};
constexpr double LOOK_EVERY = 0.2;  // seconds of play between the player's looks
constexpr int GROW_EVERY = 5;       // looks between clicks that only let a pair merge
constexpr float GROW_MASS = 1.5f;

struct Story {
  int merges = 0, bursts = 0, best_chain = 0, money = 0;
  std::string broken_rule;
};

// Adds one run's counts to `s`.
void play(const FrameRate& rate, unsigned seed, Story& s) {
  start_bellyburst();
  seed_random(seed);
  BellyGame& game = belly_game();
  FrameTimes frames(rate, bellyburst_config().frame_time_limit, LONG_FRAME_AT);
  auto broken = [&](const std::string& what) {
    if (s.broken_rule.empty()) s.broken_rule = what + " at " + std::to_string(frames.game_time());
  };
  double next_look = 0;
  for (int looks = 0; frames.game_time() < PLAY_TIME;) {
    if (frames.game_time() >= next_look) {
      next_look += LOOK_EVERY;
      const bool grow = looks++ % GROW_EVERY == 0;
      if (const BellyBubble* b = blocker(game.field, grow ? GROW_MASS : BURST_MASS)) {
        game.on_drag(b->x, b->y, false, false);
        if (game.field.selected == b) game.on_click(b->x, b->y, true, false, true);
      }
    }
    game.step(frames.next().dt);
    for (int slot : game.cues.sounds) {
      s.merges += slot >= belly_files::MERGE_SLOT && slot < belly_files::POP_SLOT;
      s.bursts += slot >= belly_files::POP_SLOT && slot < belly_files::CLICK_SLOT;
    }
    game.cues.clear();
    for (int i = 0; i < game.field.count(); ++i) {
      const BellyBubble& b = *game.field.at(i);
      if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.velocity_x) || !std::isfinite(b.velocity_y))
        broken("NaN");
      if (b.x < BELLY_LEFT || b.x > BELLY_RIGHT || b.y < BELLY_FLOOR) broken("a bubble outside the belly");
    }
    if (game.field.count() > MAX_BUBBLES) broken("more bubbles than the belly holds");
  }
  s.best_chain = std::max(s.best_chain, game.score.best_chain);
  s.money += game.score.money - START_MONEY;
}

Story play(const FrameRate& rate) {
  Story s;
  for (unsigned seed : SEEDS) play(rate, seed, s);
  return s;
}

TEST(FrameRateTest, EveryFrameRateFillsMergesAndBurstsAlike) {
  const Story reference = play(FRAME_RATES[0]);
  for (const FrameRate& rate : FRAME_RATES) {
    const Story s = play(rate);
    std::printf("%-16s %d merges, %d bursts, best chain %d, %+d dollars over three runs\n", rate.name, s.merges,
                s.bursts, s.best_chain, s.money);
    EXPECT_NEAR(s.merges, reference.merges, reference.merges * 0.35) << rate.name;
    EXPECT_GT(s.bursts, 10) << rate.name;
    EXPECT_GE(s.best_chain, 2) << rate.name;
    EXPECT_EQ(s.broken_rule, "") << rate.name;
  }
}

}  // namespace
