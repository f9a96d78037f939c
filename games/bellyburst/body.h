// The body whose belly holds the bubbles: head, arms and legs that bob and sway on a clock, and
// the thin smoke rising from the raised hand.
#pragma once

#include "particle_ring.h"

constexpr int SMOKE_SLOTS = 80;

struct BodySprites {
  unsigned head = 0;
  unsigned arm_right = 0;
  unsigned arm_left = 0;
  unsigned leg_right = 0;
  unsigned leg_left = 0;
};

class BellyCharacter {
 public:
  BellyCharacter();  // the smoke ring's values (its picture comes with load_sprites)

  void load_sprites(const BodySprites& loaded, const char* smoke_picture);
  void update(float dt);
  void draw() const;

  // Height of the smoking hand (and so of the smoke's origin) at time t.
  static float hand_y(double t);

  BodySprites sprites;
  double clock = 0.0;  // seconds, for the whole session
  ParticleRing smoke{SMOKE_SLOTS};
};
