// primordia's state and frame step: the herd, the tool panel, the two smoke plumes and the
// world's sway clock (the tree's), with the routing of pointer events between panel and herd. Free of GL and audio:
// sounds are recorded in `cues` for the app to play after the step.
#pragma once

#include <cstdint>

#include "particle_ring.h"
#include "population.h"
#include "tool_panel.h"

constexpr int SMOKE_SLOTS = 100;

class PrimordiaGame {
 public:
  PrimordiaGame();

  // Builds the panel and the starting herd and sets the smoke plumes up. Pictures are the app's,
  // loaded between the two halves.
  void start() {
    setup_panel();
    start_herd();
  }
  void setup_panel();
  void start_herd();
  void step(float dt);

  // The framework's input hooks, in world coordinates.
  void on_drag(float x, float y, bool left_held, bool right_only);
  void on_click(float x, float y, bool left_pressed, bool right_pressed, bool pressed);

  FrameCues& cues() { return population.cues; }
  // The creatures (place, state, timers, age, genome tint and sizes), the tools and the smoke,
  // hashed for repeatability checks.
  uint64_t state_hash() const;

  CreaturePopulation population;
  ToolPanel panel;
  ParticleRing smoke[2];
};

// The game of this process, reached by the hooks.
PrimordiaGame& primordia_game();
void reset_primordia_game();  // a fresh, unstarted game (tests)
