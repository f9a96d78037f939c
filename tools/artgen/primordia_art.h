// Pictures and sounds of the creature meadow (primordia).
#pragma once

#include "canvas.h"
#include "synth.h"

namespace artgen::meadow {

// Opaque, 2:1.
Canvas backdrop(int);
Canvas title_screen(int);
Canvas instructions(int);

// With transparent surroundings. Limbs and slices are light grey and the eye bag white: the game
// tints them.
Canvas tree(int);  // trunk base on the bottom edge, a quarter of the width in from the left
Canvas selection(int);
Canvas eye_bag(int);
Canvas pupil(int);
Canvas arm(int);   // tip in the top row
Canvas leg(int);   // hip in the top row
Canvas shadow(int);
Canvas heart(int);
Canvas splatter(int);
Canvas finger(int n);  // 1: straight, 2: flicked; fingertip at the bottom-left corner
Canvas head_slice(int);
Canvas body_slice(int);
Canvas smoke(int);
Canvas grid(int);
Canvas focus(int);
// Panel buttons: n = 1..8 walks move, kill, mate, autolife, each up then down.
Canvas button(int n);

Sound shuffle(int n);
Sound squirm(int n);
Sound squish(int n);
Sound heartbeat(int);
Sound ember_loop(int);

}  // namespace artgen::meadow
