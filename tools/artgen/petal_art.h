// petalrise's title slide and its two sky backgrounds.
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

// The condensed extra-bold face the game prints with.
extern const FontFile TEXT_FACE;

}  // namespace artgen::petal

namespace artgen::petal {
// petalrise's rows of the art pack.
std::vector<Row> rows();
}  // namespace artgen::petal
