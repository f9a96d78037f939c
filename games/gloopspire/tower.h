// The tower every goo ball reaches: its balls and springs, the height measure, and the arrow
// that points at its top ball.
#pragma once

#include "frame_cues.h"
#include "masses.h"
#include "tower_rules.h"

struct Tower {
  const TowerRules* rules = &GLOOPSPIRE_RULES;
  MassList balls;              // plain point masses; the start balls keep the defaults
  SpringList springs;          // the start tower's springs and the player's (and the previews)
  float max_height = 0.0f;     // largest centre height of a tower ball after the latest step
  PointMass* top_ball = nullptr;  // gloopspire only: the ball that set max height
  FrameCues cues;              // sounds the step asked for; the app plays them after it
};

// gloopspire's arrow in the lower-right corner of the window, turned towards the top ball.
struct TopArrow {
  float target_x = 0.0f, target_y = 0.0f;        // the top tower ball
  float reference_x = 0.0f, reference_y = 0.0f;  // lower-right corner of the visible plane
  float angle = 0.0f;                            // degrees; the picture points up at 0
  unsigned sprite_list = 0;

  void update();
};
