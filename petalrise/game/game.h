// petalrise on its engine: the game's hooks, which load the scene, reset it for a new game, run
// the play rules and the scene's updates, and draw its layers in the engine's order.
#pragma once

#include "engine/app_state.h"

namespace petal {

// The game's hooks for the engine.
GameHooks game_hooks();

// The game's state (play counters, stem, kids, rocks, bubbles, flowers), hashed for repeatability
// checks and recorded sessions.
uint64_t scene_state_hash();

}  // namespace petal
