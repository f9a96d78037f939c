// Pictures and sounds of the crowd hall (shovehall).
#pragma once

#include <vector>

#include "canvas.h"
#include "pack.h"
#include "synth.h"

namespace artgen::shove {

// People: face of a tone (0 light .. 5 dark) and hair variant; tones 1 and 2 are drawn 3:4.
template <int TONE, int VARIANT>
Canvas face(int);
template <int TONE>
Canvas body(int);
template <int N>
Canvas mouth(int);
Canvas gunhand_left(int);
Canvas gunhand_right(int);
Canvas fire(int n);  // flame frame n of 5 (numbered 1..5)

// The hall.
Canvas light_shaft(int);
Canvas selected(int);
Canvas the_hall(int);
Canvas floor_plane(int);
Canvas title_screen(int);
Canvas option_card(int);

// Sounds.
Sound fire_start(int n);     // 1..4
Sound fire_loop(int);        // loops without a seam
Sound distant_explosion(int n);  // 1..3
Sound crowd_ooo(int n);      // 1..2
Sound adagio(int);           // slow sung music with rests

// shovehall's rows of the art pack.
std::vector<Row> rows();

// Levels, dBFS.
constexpr float EFFECT_PEAK_DB = -3.0f;
constexpr float MUSIC_PEAK_DB = -4.0f;

}  // namespace artgen::shove
