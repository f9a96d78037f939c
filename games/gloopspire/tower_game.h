// The tower game's state and rules: the tower, the goo balls, the carried ball with its preview
// springs, the frame step and the input hooks. Free of GL so tests drive it frame by frame.
#pragma once

#include <cstdint>

#include "goo_ball.h"
#include "tower.h"
#include "tower_rules.h"

class Spring;

// Display lists the game's objects draw with (all 0 when nothing was loaded, as in tests).
struct TowerSprites {
  unsigned tower_ball = 0;
  unsigned spring = 0;
  unsigned goo_ball = 0;
  unsigned selector = 0;
  unsigned arrow = 0;
};

class TowerGame {
 public:
  // Drops any previous game and builds the start tower (and coilspire's goo-ball supply).
  void start(const TowerRules& rules, const TowerSprites& sprites = {});

  // One frame: forces, springs, tower, goo balls, camera, arrow, floating texts; a long frame
  // runs as several equal sub-steps.
  void step(float dt);
  void advance(float dt);  // one sub-step
  void update_tower(float dt);
  void update_goo_balls(float dt);
  void detach(PointMass* ball);  // coilspire: a tower ball beyond the sides becomes a goo ball

  // The building rules, called by the input hooks with world coordinates.
  void on_drag(float x, float y, bool left_held, bool right_only);
  void on_click(float x, float y, bool left_pressed, bool right_pressed, bool pressed);

  const TowerRules& rules() const { return *tower.rules; }
  // The state that the rules carry from frame to frame: tower balls, springs, goo balls, the
  // carried ball. Two runs with the same seed and input give the same hash.
  uint64_t state_hash() const;
  int goo_ball_count() const { return goo_balls.count(); }

  Tower tower;
  GooBallList goo_balls;
  TopArrow arrow;
  GooBall* held = nullptr;      // the ball the player carries
  Spring* preview_a = nullptr;  // inactive candidate springs, in the tower springs while carrying
  Spring* preview_b = nullptr;

 private:
  void build_start_tower();
  void spawn_goo_ball(float x_left, float y_low, float y_range);
  void refill_goo_balls();
  void pick_up(float x, float y, bool left_pressed, bool right_pressed);
  void aim_previews(float x, float y);
  void drop();
  void settle_previews();
  void clamp_pointer(float& x, float& y) const;
};

// The game of this process, reached by the hooks.
TowerGame& tower_game();
