// Scrolling the tower game's view: edge scrolling sets the camera's velocity from the pointer,
// and each frame moves the camera, held above the ground (gloopspire) or inside the world
// (coilspire).
#pragma once

#include "tower.h"
#include "tower_rules.h"

constexpr float EDGE_MARGIN = 0.2f;        // of the window's width and height
constexpr float EDGE_SCROLL_SPEED = 24.0f; // world units per second at the window edge (4 * 6)

// The camera's on_mouse_pixel hook: velocity from the pointer's place in the edge margins.
void scroll_at_edges(float px, float py, bool left_held, bool right_only);

// One frame of camera motion; sets the arrow's reference point (the view's lower-right corner).
void move_camera(const TowerRules& rules, float dt, TopArrow& arrow);
