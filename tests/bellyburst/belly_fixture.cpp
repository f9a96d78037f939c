#include "belly_fixture.h"

#include "belly_app.h"
#include "utility.h"

void BellyFixture::start(unsigned seed) {
  start_bellyburst();
  seed_random(seed);
}

void BellyFixture::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) game().step(dt);
}

BellyBubble* BellyFixture::add_bubble(float x, float y, int kind, float mass, bool special) {
  auto* b = new BellyBubble();
  b->gravity_y = BUBBLE_GRAVITY;
  b->set_mass(mass);
  b->set_x(x);
  b->set_y(y);
  b->kind = kind;
  b->special = special;
  field().bubbles.add(b);
  return b;
}

void BellyFixture::fill_apart(int n) {
  for (int i = 0; i < n; ++i) add_bubble(-3.0f + 0.34f * (i % 12), 1.0f + 0.5f * (i / 12), i % KIND_COUNT, 0.25f);
}

int BellyFixture::cues_in(int first, int count) {
  int n = 0;
  for (int slot : cues()) n += slot >= first && slot < first + count;
  return n;
}
