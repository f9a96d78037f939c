// The two builds of the tower game and the constants they share. Each program picks its rules
// table in main(); everything else reads the table, so one test binary can drive both builds.
#pragma once

#include "game_config.h"
#include "tower_resources.h"

// World rectangle of both builds (world units; y = 0 is the ground line).
constexpr double WORLD_TOP = 30.0;
constexpr double WORLD_RIGHT = 8.0;
constexpr double WORLD_BOTTOM = 0.0;
constexpr double WORLD_LEFT = -8.0;

constexpr int GOO_BALL_SUPPLY = 100;        // gloopspire keeps exactly this many; coilspire starts with it
constexpr float GOO_RADIUS_PER_ROOT_MASS = 0.43f;  // radius = sqrt(mass) * 0.43
constexpr float CLOUD_LINE = 25.0f;         // base of the cloud strips; coilspire's pop line

// Building rules.
constexpr float PICK_RADIUS = 0.55f;        // a goo ball is hovered within this distance of the pointer
constexpr float BALL_SPRING_LIMIT = 3.0f;   // longest spring of a new tower ball
constexpr float BRIDGE_LIMIT = 6.0f;        // longest bridge spring
constexpr float PLAYER_SPRING_STIFFNESS = 90.0f;


struct TowerRules {
  const char* program;             // the program's name, for messages
  bool endless_supply;             // refill to 100 goo balls every step, spawning above the tower
  bool pointer_held_in_world;      // clamp both pointer coordinates to the world rectangle
  bool detach_off_sides;           // tower balls beyond the world's sides turn back into goo balls
  bool pop_above_cloud_line;       // goo balls crawling above the cloud line pop
  bool camera_held_in_world;       // the view stays inside the world rectangle
  bool hud_and_arrow;              // height and ball counters, and the arrow to the top ball
  bool cloud_strips;               // ten cloud strips up the sky, or a single cloud line

  // Framework values of the program.
  int ignore_key_repeat;           // glutIgnoreKeyRepeat
  float clear_color[4];
  double z_far;                    // far plane
  bool zoom_held_in_world;         // z kept in [-(top - bottom) / 2, -1]
  float zoom_step;                 // "w" and "s"
  bool zoom_only_in_play;
};

extern const TowerRules GLOOPSPIRE_RULES;
extern const TowerRules COILSPIRE_RULES;

// The framework table (window, title, colours, camera, hooks) of the program with these rules.
GameConfig make_game_config(const TowerRules& rules);
