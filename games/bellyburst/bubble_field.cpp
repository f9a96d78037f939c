// The bubble field's step, contacts, bursts, selection and click.
#include "bubble_field.h"

#include <cmath>

#include "belly_resources.h"
#include "utility.h"

namespace {

// Spawning: mass 0.5 +- 0.25; x in [-3, 1); the drop height climbs with the pile.
constexpr float SPAWN_MASS = 0.5f;
constexpr float SPAWN_MASS_RANGE = 0.25f;
constexpr float SPAWN_X = -1.0f;
constexpr float SPAWN_X_RANGE = 2.0f;
constexpr float SPAWN_Y_LOW = 1.406f;
constexpr float SPAWN_Y_CLIMB = 4.519f;  // added when the belly is full
constexpr float SPAWN_Y_RANGE = 0.25f;
constexpr float SPECIAL_CHANCE = 0.2f;   // per cent

}  // namespace

void apply_walls(BellyBubble& b) {
  if (b.y - b.radius < BELLY_FLOOR) {
    b.y = BELLY_FLOOR + b.radius;
    b.velocity_y *= WALL_BOUNCE;
  }
  if (b.x - b.radius < BELLY_LEFT) {
    b.x = BELLY_LEFT + b.radius;
    b.velocity_x *= WALL_BOUNCE;
  } else if (b.x + b.radius > BELLY_RIGHT) {
    b.x = BELLY_RIGHT - b.radius;
    b.velocity_x *= WALL_BOUNCE;
  }
}

void BubbleField::step_field(float dt) {
  clock += dt;
  accumulator += dt * SIM_SPEED;
  while (accumulator >= SIM_STEP) fixed_step();
}

void BubbleField::fixed_step() {
  accumulator -= SIM_STEP;
  if (count() < MAX_BUBBLES) spawn_bubble();
  for (auto& b : bubbles.items) b->force_x = b->force_y = 0.0f;
  resolve_contacts();
  step_all();
}

void BubbleField::step_all() {
  int i = 0;
  while (i < count()) {
    BellyBubble* b = at(i);
    b->update(SIM_STEP);
    apply_walls(*b);
    if (b->mass <= BURST_MASS) {
      ++i;
      continue;
    }
    // Every bubble before i has been stepped; the walk goes on with the first one after b that
    // is left, which sits right after the survivors before it.
    int stepped_left = i;
    if (b->special) {
      stepped_left = 0;
      for (int j = 0; j < i; ++j) stepped_left += at(j)->kind != b->kind;
    }
    burst_bubble(b);
    i = stepped_left;
  }
}

void BubbleField::spawn_bubble() {
  const int n = count();
  auto* b = new BellyBubble();
  b->gravity_y = BUBBLE_GRAVITY;
  b->set_mass(random_near(SPAWN_MASS, SPAWN_MASS_RANGE));
  b->set_x(random_near(SPAWN_X, SPAWN_X_RANGE));
  b->set_y(random_near(SPAWN_Y_LOW + SPAWN_Y_CLIMB * static_cast<float>(n) / MAX_BUBBLES, SPAWN_Y_RANGE));
  b->rotation = random_between(0.0f, 360.0f);
  b->special = random_float(100.0f) < SPECIAL_CHANCE;
  b->kind = random_int(KIND_COUNT);
  bubbles.add(b);
}

// Every unordered pair once: P from the front, Q over the bubbles after P.
void BubbleField::resolve_contacts() {
  for (int p = 0; p < count(); ++p) {
    for (int q = p + 1; q < count(); ++q) {
      BellyBubble& a = *at(p);
      BellyBubble& b = *at(q);
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float s = a.radius + b.radius;
      if (std::fabs(dx) > s || std::fabs(dy) > s) continue;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= s) continue;
      if (a.kind == b.kind) {
        merge(p, q);  // the bubble that moves into q's place waits for the next fixed step
      } else {
        push_apart(a, b, dx, dy, d, s);
      }
    }
  }
}

void BubbleField::merge(int p, int q) {
  cues.sound(belly_files::MERGE_SLOT + random_int(belly_files::MERGE_COUNT));
  BellyBubble& a = *at(p);
  BellyBubble* b = at(q);
  a.set_mass(a.mass + b->mass);
  if (b->special) a.special = true;
  remove(b);
}

// A spring of rest length s between the centres:
//   F = (vq - vp) * -16 + k (dx, dy) / d with k = (d - s) * -810, added to Q, taken from P.
// Coinciding centres have no direction, so only the damping acts there.
void BubbleField::push_apart(BellyBubble& p, BellyBubble& q, float dx, float dy, float d, float s) {
  float fx = (q.velocity_x - p.velocity_x) * -PUSH_DAMPING;
  float fy = (q.velocity_y - p.velocity_y) * -PUSH_DAMPING;
  if (d > 0.0f) {
    const float k = (d - s) * -PUSH_STIFFNESS;
    fx += k * dx / d;
    fy += k * dy / d;
  }
  q.force_x += fx;
  q.force_y += fy;
  p.force_x -= fx;
  p.force_y -= fy;
}

void BubbleField::burst_bubble(BellyBubble* b) {
  cues.sound(belly_files::POP_SLOT + random_int(belly_files::POP_COUNT));
  if (b->kind != PLAIN_KIND) score.add_money(BURST_MONEY);
  score.register_burst(b->x, b->y, cues);
  if (b->special) {
    burst_kind(b->kind);
  } else {
    bursts.spawn_bubble_burst(b->x, b->y, b->radius);
    remove(b);
  }
}

void BubbleField::burst_kind(int kind) {
  for (int i = 0; i < count();) {
    BellyBubble* b = at(i);
    if (b->kind != kind) {
      ++i;
      continue;
    }
    bursts.spawn_bubble_burst(b->x, b->y, b->radius);
    remove(b);
  }
}

void BubbleField::remove(BellyBubble* b) {
  if (selected == b) selected = nullptr;
  bubbles.remove(b);
}

BellyBubble* BubbleField::pick_nearest_bubble(float x, float y) const {
  BellyBubble* best = nullptr;
  double best_d = 0.0;
  for (const auto& b : bubbles.items) {
    const double d = dist_sq(b->x, b->y, x, y);
    if (!best || d < best_d) {
      best = b.get();
      best_d = d;
    }
  }
  return best;
}

void BubbleField::click_pop(float x, float y) {
  if (!selected) return;
  cues.sound(belly_files::CLICK_SLOT + random_int(belly_files::CLICK_COUNT));
  bursts.spawn_click_burst(selected->x, selected->y, selected->radius);
  const float mass = selected->mass;
  remove(selected);
  selected = pick_nearest_bubble(x, y);
  score.add_money(static_cast<int>(std::floor(-CLICK_COST_PER_MASS * mass + 0.5f)));
  score.reset_chain();
}
