// petalrise's art: the title slide and skies, the sprites, the sounds and the music.
#pragma once

#include "canvas.h"
#include "pack.h"

namespace artgen::petal {

constexpr int SCREEN_W = 1024, SCREEN_H = 768;

// The game's name over a vine climbing through light rain, "click to start" below (opaque).
Canvas title_slide(int);
// The play sky: light, a little overcast (opaque).
Canvas sky_day(int);
// The end sky: sunny and warm (opaque).
Canvas sky_end(int);

// Scenery (petal_sprites.cpp). The ground: soil with a grass edge along its top tenth.
Canvas ground(int);
// The three tutorial signs: wooden boards with a short line each.
Canvas tutorial_sign(int number);
// A wide, soft white cloud.
Canvas cloud(int);

// The HUD's energy bar: a dark frame, and a light fill the game tints.
Canvas bar_back(int);
Canvas bar_front(int);

// The plant's leaf, white (the game tints it black): base at the bottom middle, tip at the top.
Canvas leaf(int);
// Flower heads (square), petals (pointing right, base at the left edge) and the upright stem.
Canvas flower_head(int);
Canvas flower_head_smile(int);
Canvas flower_head_the_end(int);
Canvas flower_petal(int);
Canvas flower_petal_the_end(int);
Canvas flower_stem(int);

// Falling children (two frames each, arms flailing), a tumbling rock (two frames) and the bubble.
Canvas boy(int frame);
Canvas girl(int frame);
Canvas rock(int frame);
Canvas bubble(int);

// Sounds (petal_sounds.cpp): three seamless loops, the effects and the music.
Sound grow_loop(int);
Sound rain_loop(int);
Sound sunny_loop(int);
Sound plant_hurt(int number);
Sound flower_spawn(int number);
Sound flower_poof(int number);
Sound kid_surprise(int number);
Sound bubble_spawn(int number);
Sound applause(int);
Sound sunny_music(int);

// The condensed extra-bold face the game prints with.
extern const FontFile TEXT_FACE;

}  // namespace artgen::petal

namespace artgen::petal {
// petalrise's rows of the art pack.
std::vector<Row> rows();
}  // namespace artgen::petal
