// Playability: a scripted player that only moves the pointer, clicks and lets frames pass, over
// five simulated minutes. It pops bubbles that sit between two heavier bubbles of one kind, so
// those two meet, merge and burst in chains. Idle runs are reported beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "belly_app.h"
#include "belly_fixture.h"
#include "belly_game.h"
#include "game_config.h"
#include "utility.h"

namespace {

constexpr int MINUTES = 5;
constexpr int FRAMES = MINUTES * 60 * 60;
constexpr int THINK_EVERY = 12;  // frames between the player's looks: five a second
constexpr int GROW_EVERY = 60;   // frames between clicks that only let a pair merge
constexpr float GROW_MASS = 1.5f;

struct Outcome {
  int money = 0;
  int best_chain = 0;
  int clicks = 0;
  int bursts = 0;
};

Outcome play(unsigned seed, bool idle) {
  start_bellyburst();
  seed_random(seed);
  const GameHooks& hooks = game_config().hooks;
  BellyGame& game = belly_game();
  Outcome out;
  for (int f = 0; f < FRAMES; ++f) {
    if (!idle && f % THINK_EVERY == 0) {
      // A pair that bursts as it merges is always worth a click; one that only grows, now and then.
      const bool grow = f % GROW_EVERY == 0;
      if (const BellyBubble* b = blocker(game.field, grow ? GROW_MASS : BURST_MASS)) {
        hooks.on_drag(b->x, b->y, false, false);
        if (game.field.selected == b) {
          hooks.on_click(b->x, b->y, true, false, true);
          ++out.clicks;
        }
      }
    }
    game.step(FRAME);
    for (int slot : game.cues.sounds) out.bursts += slot >= 14 && slot < 20;
    game.cues.clear();
  }
  out.money = game.score.money;
  out.best_chain = game.score.best_chain;
  return out;
}

}  // namespace

TEST(Playability, AScriptedPlayerChainsAndEndsAboveTheStartMoney) {
  for (unsigned seed : {1u, 2u, 3u}) {
    const Outcome idle = play(seed, true);
    const Outcome player = play(seed, false);
    std::printf("seed %u: idle $%d, best chain %d, %d bursts | player $%d, best chain %d, %d bursts, %d clicks\n",
                seed, idle.money, idle.best_chain, idle.bursts, player.money, player.best_chain, player.bursts,
                player.clicks);
    EXPECT_GE(player.best_chain, 4) << seed;
    EXPECT_GT(player.money, 20000) << seed;
    EXPECT_GT(player.clicks, 0) << seed;
  }
}
