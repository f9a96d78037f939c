// The petalrise game on its engine. So far: the sky background, the rain, the music and the rain
// loop, enough to run the engine's loop from the title slide into play.
#pragma once

#include "engine/app_state.h"

namespace petal {

// The game's hooks for the engine.
GameHooks game_hooks();

}  // namespace petal
