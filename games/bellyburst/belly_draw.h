// The play frame's drawing: body and smoke, backdrop, bubbles, bursts, HUD and chain texts.
#pragma once

class BellyGame;

// Display lists of the field (0 when nothing was loaded, as in tests).
struct FieldSprites {
  unsigned bubble = 0;
  unsigned selection = 0;
  unsigned glow = 0;
};

void set_field_sprites(const FieldSprites& sprites);
void draw_bubbles(const BellyGame& game);
void draw_bursts(const BellyGame& game);
void draw_hud(const BellyGame& game);
void draw_play_frame(const BellyGame& game);
