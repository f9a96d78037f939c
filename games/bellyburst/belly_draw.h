// The play frame's drawing: body and smoke, backdrop, bubbles, bursts, HUD and chain texts.
#pragma once

#include "sprite_atlas.h"

class BellyGame;

// The field's pictures in one atlas, in this order: the figures of kinds 0 to 6, then these (none
// when nothing was loaded, as in tests).
enum FieldPicture { BUBBLE_PICTURE = 7, MOUSE_GOO_PICTURE, SELECTION_PICTURE, GLOW_PICTURE };
struct FieldSprites {
  SpriteAtlas atlas;
};

void set_field_sprites(const FieldSprites& sprites);
void draw_bubbles(const BellyGame& game);
void draw_bursts(const BellyGame& game);
void draw_hud(const BellyGame& game);
void draw_play_frame(const BellyGame& game);
