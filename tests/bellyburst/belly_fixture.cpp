/*
 * Implements the fixture's helpers: a seeded game start, stepping frames, hand-placed bubbles,
 * counting cues within a slot range, and the blocker search. That search pairs each light bubble's
 * touching neighbours of other kinds and keeps the bubble whose same-kind pair weighs most.
 */
#include "belly_fixture.h"

#include <cmath>

#include "belly_app.h"
#include "utility.h"

void BellyFixture::start(unsigned seed) {
  start_bellyburst();
  // Seeded after the game starts, so the random sequence from here on depends only on the seed.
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
  // Twelve to a row, 0.34 apart from x -3, rows 0.5 apart from y 1: bubble 13 sits at (-2.66,
  // 1.5).
  for (int i = 0; i < n; ++i) add_bubble(-3.0f + 0.34f * (i % 12), 1.0f + 0.5f * (i / 12), i % KIND_COUNT, 0.25f);
}

int BellyFixture::cues_in(int first, int count) {
  int n = 0;
  for (int slot : cues()) n += slot >= first && slot < first + count;
  return n;
}

const BellyBubble* blocker(const BubbleField& field, float least_mass) {
  const BellyBubble* best = nullptr;
  // Starting at least_mass makes a pair qualify only when strictly heavier; with none, null is
  // returned.
  float best_mass = least_mass;
  const int n = field.count();
  for (int i = 0; i < n; ++i) {
    const BellyBubble* b = field.at(i);
    // Bubbles over mass 1.0 are too heavy to count as cheap pops.
    if (b->mass > 1.0f) continue;
    const BellyBubble* near[16];
    int count = 0;
    // Collects up to 16 neighbours touching b, within a 0.05 margin.
    for (int j = 0; j < n && count < 16; ++j) {
      const BellyBubble* o = field.at(j);
      if (o == b || o->kind == b->kind) continue;
      if (dist_sq(o->x, o->y, b->x, b->y) < std::pow(b->radius + o->radius + 0.05f, 2)) near[count++] = o;
    }
    for (int p = 0; p < count; ++p)
      for (int q = p + 1; q < count; ++q) {
        const BellyBubble* u = near[p];
        const BellyBubble* v = near[q];
        if (u->kind != v->kind) continue;
        const float gap = std::sqrt(static_cast<float>(dist_sq(u->x, u->y, v->x, v->y))) - u->radius - v->radius;
        // The pair's surfaces must lie within 2.2 of b's radii, so they can meet once b is gone.
        if (gap > 2.2f * b->radius) continue;
        const float mass = u->mass + v->mass;
        if (mass > best_mass) {
          best_mass = mass;
          best = b;
        }
      }
  }
  return best;
}
