// A bubble in the belly: a point mass with a disease kind, a spin that drives its wobble and the
// turning of its disease figure, and the rare special flag. The kind table holds each kind's tint.
#pragma once

#include "masses.h"

constexpr int KIND_COUNT = 8;
constexpr int PLAIN_KIND = 7;            // no disease: no figure, no money when it bursts
constexpr float BUBBLE_GRAVITY = -9.81f;
constexpr float BUBBLE_DAMPING = 0.25f;
constexpr float BUBBLE_RADIUS_PER_ROOT_MASS = 0.23f;

struct BubbleKind {
  float tint[3];  // the figure (the atlas's picture of the kind's number; none for plain) and bubble
};

// The eight kinds: mite, spore, squid, worm, ecoli, fetus, worm2, plain.
extern BubbleKind BUBBLE_KINDS[KIND_COUNT];

// radius = 0.23 sqrt(mass), wherever a mass is set.
float bubble_radius(float mass);

class BellyBubble : public PointMass {
 public:
  BellyBubble();  // draws the spin

  // One fixed step: age, wobble and figure angle, then the integration unless pinned.
  void update(float dt) override;
  void draw() override {}  // the field draws its bubbles (it knows the tints, glow and clock)

  void set_mass(float m);  // with the radius that goes with it

  float rotation = 0.0f;  // degrees
  bool pinned = false;
  float spin = 0.0f;      // [0, 1)
  float age = 0.0f;
  float wobble = 1.0f;
  float overlay_angle = 0.0f;  // degrees
  int kind = 0;
  bool special = false;
};
