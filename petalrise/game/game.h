// petalrise on its engine: the game's hooks, which load the scene, reset it for a new game, run
// the play rules and the scene's updates, and draw its layers in the engine's order.
#pragma once

#include "engine/app_state.h"

namespace petal {

// The game's hooks for the engine.
GameHooks game_hooks();

}  // namespace petal
