// The bubble kinds and one bubble's fixed step.
#include "bubble.h"

#include <cmath>

#include "utility.h"

BubbleKind BUBBLE_KINDS[KIND_COUNT] = {
    {{1.0f, 1.0f, 0.5f}},   // mite
    {{0.5f, 1.0f, 0.5f}},   // spore
    {{0.5f, 1.0f, 1.0f}},   // squid
    {{0.5f, 0.5f, 1.0f}},   // worm
    {{1.0f, 0.5f, 1.0f}},   // ecoli
    {{1.0f, 0.5f, 0.5f}},   // fetus
    {{1.0f, 0.5f, 0.25f}},  // worm2
    {{1.0f, 1.0f, 1.0f}},   // plain
};

float bubble_radius(float mass) { return BUBBLE_RADIUS_PER_ROOT_MASS * std::sqrt(mass); }

BellyBubble::BellyBubble() {
  mass = 1.0f;
  radius = bubble_radius(mass);
  damping = BUBBLE_DAMPING;
  gravity_x = gravity_y = 0.0f;
  spin = random_float(1.0f);
}

void BellyBubble::set_mass(float m) {
  mass = m;
  radius = bubble_radius(m);
}

void BellyBubble::update(float dt) {
  age += dt;
  wobble = 1.0f + 0.05f * std::sin(4.0f * age * (spin + 2.0f));
  overlay_angle = 200.0f * spin * age;
  if (!pinned) integrate(dt);  // the field clears the forces before each fixed step
}
