// Free goo balls: they fall, land, walk to the tower and crawl along its springs; the player
// carries them (held); in coilspire they pop above the cloud line.
#pragma once

#include "masses.h"
#include "tower.h"

enum GooState : int {
  GOO_FALLING = 0,
  GOO_LANDED = 1,
  GOO_WALKING = 2,
  GOO_AT_TOWER_BALL = 3,
  GOO_CRAWLING = 4,
  GOO_HELD = 5,
  GOO_POPPING = 6,  // coilspire
  GOO_GONE = 7,     // coilspire: removed by the goo-ball step
};

constexpr float GOO_SPEED = 0.5f;           // walking and crawling, world units per second
constexpr float GOO_GRAVITY = -9.81f;
constexpr int NEIGHBOUR_LIMIT = 10;         // tower balls offered when choosing the next leg
constexpr int CLIMB_CHANCE_ABOVE = 10;      // random_int(100) above this: climb; else a random step

class GooBall : public PointMass {
 public:
  explicit GooBall(Tower* tower);  // draws the wobble phase and frequency

  void update(float dt) override;
  void draw() override;
  bool walk(float dt);   // along the ground towards the target; true on arrival
  bool crawl(float dt);  // along the spring from `from` to `target`; true on arrival

  int state = GOO_FALLING;
  float phase = 0.0f;       // wobble phase in seconds
  float frequency = 0.0f;   // wobble rate
  float stretch = 1.2f;     // vertical stretch of the sprite, 1.2 +- 0.25
  float progress = 0.0f;    // fraction of the current spring crawled
  PointMass* target = nullptr;
  PointMass* from = nullptr;
  float scale = 1.0f;
  float alpha = 1.0f;
  float brightness = 1.0f;
  float pop_duration = 0.25f;
  float pop_timer = 0.0f;

  // Forget the tower leg (its tower ball is leaving); a walking or crawling ball falls.
  void lose_leg();

 private:
  void land();
  void choose_next_leg();
  void pop(float dt);
  void snap_to_target();

  Tower* tower;
};

// The goo balls, the selector sprite and the ball under the pointer.
class GooBallList : public MassList {
 public:
  GooBall* ball(int i) const { return static_cast<GooBall*>(at(i)); }
  GooBall* nearest(float x, float y) const { return static_cast<GooBall*>(nearest_active(x, y)); }
  void remove_ball(GooBall* goo);  // destroys it; forgets it as the hovered ball

  GooBall* hovered = nullptr;
  unsigned selector_list = 0;
  float selector_angle = 0.0f;  // degrees, turning clockwise
};

// Radius of a goo ball (or of a tower ball made from one) of this mass.
float goo_radius(float mass);

// Gives `to` the body of `from`: its mass (with the goo radius for it), position and velocity.
// A goo ball turning into a tower ball and back keeps its size and motion this way.
void copy_body(const PointMass& from, PointMass& to);
