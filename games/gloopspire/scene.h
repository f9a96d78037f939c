// Drawing the tower game's play frame: backdrop, springs, balls, selector, cloud strips,
// clouds, the top arrow, the HUD and the floating height markers.
#pragma once

#include "tower_game.h"

// Pictures of the sky, loaded at start-up.
struct SceneSprites {
  unsigned cloud = 0;  // one picture for the seven clouds and the cloud strips
};

void set_scene_sprites(const SceneSprites& sprites);

// The play frame after the step (the framework swaps the buffers).
void draw_play_frame(TowerGame& game);
