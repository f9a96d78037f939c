// Pictures and sounds of the bubble chain game (bellyburst).
#pragma once

#include "canvas.h"
#include "synth.h"

namespace artgen::belly {

// The body with its belly, the HUD card and the stage; the two screens.
Canvas background(int);
Canvas title_screen(int);
Canvas instructions(int);

// The seven disease figures (number 1..7: mite, spore, squid, worm, ecoli, fetus, worm2) and the
// bubble drawn over them, the selection ring, the special glow and the unused goo pointer.
Canvas disease(int number);
Canvas bubble(int);
Canvas selection(int);
Canvas special_glow(int);
Canvas mouse_goo(int);

// The body's parts drawn beneath the background, the smoke puff and the burst streak.
Canvas head(int);
Canvas arm_right(int);
Canvas arm_left(int);
Canvas leg_right(int);
Canvas leg_left(int);
Canvas smoke(int);
Canvas burst_streak(int);

// Sounds: merge n of 14, burst n of 6, click by its file number (1, 2, 3, 5, 6, 7), chain n of 12
// (rising), and the music loop.
Sound merge(int n);
Sound pop(int n);
Sound click(int n);
Sound chain(int n);
Sound swirl_loop(int);

}  // namespace artgen::belly

#include <vector>

#include "pack.h"

namespace artgen::belly {

// The program's table for the art pack.
std::vector<Row> rows();

}  // namespace artgen::belly
