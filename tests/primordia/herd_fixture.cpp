/*
 * Builds creatures by hand at a chosen place and age, adds them to a population, and steps a game
 * at 60 frames a second.
 */
#include "herd_fixture.h"

#include "utility.h"

std::unique_ptr<Creature> make_creature(float x, float y, float age) {
  auto c = std::make_unique<Creature>();
  c->randomize_shape();
  c->set_x(x);
  c->set_y(y);
  c->age = age;
  c->lifespan_jitter = 0;
  return c;
}

Creature* place(CreaturePopulation& herd, float x, float y, float age) {
  return herd.add(make_creature(x, y, age));
}

void run_for(PrimordiaGame& game, float seconds) {
  const float dt = 1 / 60.0f;
  // Rounds to the nearest whole frame, so 0.5 s gives 30 steps; cues are cleared each step so they
  // do not pile up.
  for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) {
    game.step(dt);
    game.cues().clear();
  }
}
