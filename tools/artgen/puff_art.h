// puffquake's pictures and sounds: a dusk meadow with windmills, the boy with his balloon, the
// girl with her ink gun, the rain's drop, the screens; windmill whooshes, gunshots and a reed
// tune. Every sound is kept quiet above 11 kHz, where the game listens for breath.
#pragma once

#include "canvas.h"
#include "pack.h"
#include "synth.h"

namespace artgen::puff {

// Opaque: the dimmed backdrop, the two screens and the graph's backing.
Canvas backdrop(int);
Canvas title_screen(int);
Canvas instructions(int);
Canvas spectrum_backing(int);

// Sprites on transparent ground.
Canvas ink_glop(int);
Canvas windmill_base(int);   // 1:2, the wheel's hub at the middle of the top edge
Canvas windmill_wheel(int);
Canvas windmill_wheel_blur(int);
Canvas balloon(int);         // knot at the bottom centre
Canvas string_strand(int);
Canvas boy_body(int);
Canvas boy_head_up(int);
Canvas boy_head_down(int);
Canvas girl_head(int);
Canvas girl_body(int);
Canvas girl_arm(int);        // shoulder at the lower right, reaching up and left

Sound windmill_whoosh(int n);
Sound gunshot(int n);
Sound reed_whistle_tune(int);

// Low-passes every channel steeply (four sections): what remains above `hz` is far below the
// breath threshold even when the speakers are near the microphone.
void quiet_above(Sound& s, double hz);

std::vector<Row> rows();

}  // namespace artgen::puff
