// A scripted player that uses only the pointer hooks and the step: breeds the herd by hand,
// crushes creatures, carries one, and leaves autolife on for an hour; and the step's determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "herd_fixture.h"
#include "primordia_game.h"

namespace {

// Plays primordia only through on_drag, on_click and step, as a person at the pointer would.
// Player wraps those calls: click_button moves the pointer onto a panel button, then presses and
// releases there; frames steps at 60 frames a second and clears the cues; find returns a grown
// creature whose head a press would reach. One test breeds, crushes and carries in a single
// session. Another leaves autolife on for an hour and watches the herd's size and the live
// Creature objects. A third compares state hashes of scripted runs.
constexpr float FRAME = 1 / 60.0f;
constexpr float BUTTON_Y = 0.4f;
// Button centres in world units, indexed by tool number; entry 3 is the autolife button.
constexpr float BUTTON_X[4] = {2.875f + 0.525f, 2.875f + 1.5f, 2.875f + 2.475f, 2.875f + 3.55f};

// A head inside this box would send the press to the panel, not to the herd.
bool on_panel(float x, float y) { return x >= 2.875f && x <= 7.5f && y >= 0 && y <= 1; }

class Player {
 public:
  explicit Player(PrimordiaGame& g) : game(g) {}

  // The pointer moves there first, and the tool changes only on the release.
  void click_button(int i) {
    game.on_drag(BUTTON_X[i], BUTTON_Y, false, false);
    game.on_click(BUTTON_X[i], BUTTON_Y, true, false, true);
    game.on_click(BUTTON_X[i], BUTTON_Y, false, false, false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      game.step(FRAME);
      game.cues().clear();
    }
  }
  // A living, grown creature whose head is clear of the panel, skipping `skip`.
  Creature* find(const Creature* skip = nullptr, float min_x = -6) {
    for (auto& c : game.population.live) {
      if (c.get() == skip || !is_pickable(c->state) || c->age > 45 || c->x < min_x) continue;
      if (on_panel(c->head_x(), c->head_y())) continue;
      // The nearest pick must be this creature itself, so a press at its head cannot take a
      // neighbour.
      if (game.population.pick_nearest(c->head_x(), c->head_y()) != c.get()) continue;
      return c.get();
    }
    return nullptr;
  }

  PrimordiaGame& game;
};

TEST(PrimordiaPlayability, APlayerBreedsCrushesAndCarriesCreatures) {
  seed_random(2024);
  reset_primordia_game();
  PrimordiaGame& game = primordia_game();
  game.start();
  Player p(game);

  p.click_button(3);  // autolife off
  ASSERT_FALSE(game.population.autolife_on);
  p.click_button(TOOL_MATE);
  ASSERT_EQ(game.population.tool, TOOL_MATE);
  // The loop ends at 30 creatures or after 50 tries, and each mating must add at least two.
  for (int tries = 0; game.population.count() < 30 && tries < 50; ++tries) {
    Creature* a = p.find();
    ASSERT_NE(a, nullptr);
    const int before = game.population.count();
    // Hovering over the first head makes it the first partner, dragging with the button held to
    // the second head makes that one the second, and the release mates them.
    game.on_drag(a->head_x(), a->head_y(), false, false);
    ASSERT_EQ(game.population.first_partner, a);
    Creature* b = p.find(a);
    ASSERT_NE(b, nullptr);
    game.on_drag(b->head_x(), b->head_y(), true, false);
    ASSERT_EQ(game.population.second_partner, b);
    game.on_click(b->head_x(), b->head_y(), false, false, false);
    EXPECT_GE(game.population.count(), before + 2);
    p.frames(30);
  }
  EXPECT_GE(game.population.count(), 30);

  p.click_button(TOOL_KILL);
  for (int k = 0; k < 5; ++k) {
    Creature* victim = p.find();
    ASSERT_NE(victim, nullptr);
    game.on_drag(victim->head_x(), victim->head_y(), false, false);
    game.on_click(victim->head_x(), victim->head_y(), true, false, true);
    ASSERT_EQ(victim->state, CREATURE_SQUASHED);
    game.on_click(victim->head_x(), victim->head_y(), false, false, false);
    auto alive = [&] {
      for (auto& c : game.population.live) {
        if (c.get() == victim) return true;
      }
      return false;
    };
    // The press came before any step, so frame 133 starts at 132/60 = 2.2 s and ends at about
    // 2.217 s, still short of 2.22 s.
    p.frames(133);  // the frame that starts at 2.2 s
    EXPECT_TRUE(alive());
    // Frame 135 starts at 134/60, about 2.233 s, past 2.22 s.
    p.frames(2);  // the frame that starts past 2.22 s
    EXPECT_FALSE(alive()) << "gone 2.22 s after the crush";
  }

  p.click_button(TOOL_MOVE);
  Creature* carried = p.find(nullptr, -2);
  ASSERT_NE(carried, nullptr);
  const float x0 = carried->x, hy = carried->head_y();
  float hx = carried->head_x();
  game.on_drag(hx, hy, false, false);
  game.on_click(hx, hy, true, false, true);
  ASSERT_EQ(game.population.dragged, carried);
  // Thirty drags of 0.1 carry the head 3 units to the left.
  for (int i = 0; i < 30; ++i) {
    hx -= 0.1f;
    game.on_drag(hx, hy, true, false);
    p.frames(1);
  }
  game.on_click(hx, hy, false, false, false);
  EXPECT_EQ(carried->state, CREATURE_IDLE);
  p.frames(30);  // it idles for at least a second
  EXPECT_NEAR(carried->x, x0 - 3, 0.02f);
}

TEST(PrimordiaPlayability, AnHourOfAutolifeKeepsTheHerdAliveAndBounded) {
  seed_random(99);
  reset_primordia_game();
  PrimordiaGame& game = primordia_game();
  game.start();
  const int objects_at_start = Creature::instances();
  int low = game.population.count(), high = low, most_objects = objects_at_start;
  // 60 × 60 × 60 = 216000 frames, one hour of game time.
  for (int frame = 0; frame < 60 * 60 * 60; ++frame) {
    game.step(FRAME);
    game.cues().clear();
    low = std::min(low, game.population.count());
    high = std::max(high, game.population.count());
    most_objects = std::max(most_objects, Creature::instances());
  }
  EXPECT_GE(low, 2);
  EXPECT_LE(high, 21);
  EXPECT_LE(most_objects, 21) << "dead creatures are freed";
  EXPECT_TRUE(game.population.lists_to_free.empty());
}

uint64_t scripted_run(unsigned seed) {
  seed_random(seed);
  reset_primordia_game();
  PrimordiaGame& game = primordia_game();
  game.start();
  for (int frame = 0; frame < 3600; ++frame) {
    // The pointer sweeps from x -5 to 5 every 100 frames, pressing on every 200th frame and
    // releasing on the next.
    const float x = -5 + 10 * std::fmod(frame * 0.01f, 1.0f);
    game.on_drag(x, 2.5f, false, false);
    if (frame % 200 == 0) game.on_click(x, 2.5f, true, false, true);
    if (frame % 200 == 1) game.on_click(x, 2.5f, false, false, false);
    // This press on the kill button is never released.
    if (frame == 1000) game.on_click(BUTTON_X[TOOL_KILL], BUTTON_Y, true, false, true);
    game.step(FRAME);
    game.cues().clear();
  }
  return game.state_hash();
}

TEST(PrimordiaPlayability, TheSameSeedAndInputsGiveTheSameHerd) {
  const uint64_t a = scripted_run(5);
  EXPECT_EQ(a, scripted_run(5));
  // A different seed must give a different herd, so the hash depends on the random draws.
  EXPECT_NE(a, scripted_run(6));
}

}  // namespace
