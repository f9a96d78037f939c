// Pictures and sounds of the goo tower games (gloopspire and coilspire).
#pragma once

#include "canvas.h"
#include "synth.h"

namespace artgen::tower {

// Pictures. The number argument is unused (single files).
Canvas background(int);
Canvas title_screen(int);
Canvas instructions(int);
Canvas cloud(int);
Canvas shiny_ball(int);
Canvas goo_dude(int);
Canvas spring(int);
Canvas selector(int);
Canvas arrow(int);

// Sounds: squeak n of 16, win jingle n of 13, the music loop.
Sound squeak(int n);
Sound win_jingle(int n);
Sound tango_loop(int);

// Levels the sounds are made to, in dBFS.
constexpr float EFFECT_PEAK_DB = -3.0f;
constexpr float MUSIC_PEAK_DB = -4.0f;

}  // namespace artgen::tower
