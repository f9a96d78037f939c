// The part of a person's picture the alpha test can let through, as one rectangle: a person's
// quads are drawn cut to it, so the renderer does not fill the picture's empty margins only to
// discard them. One rectangle, not a closer outline in several: the software renderer pays more
// for each extra triangle (the blocks along its edges are visited once per triangle) than the
// few empty texels it would save. No GL: the rectangle comes from the picture's pixels.
#pragma once

#include <cstdint>
#include <optional>

#include "sprite.h"

// The rectangle of a `width` x `height` RGBA picture (rows top-first) outside which no linearly
// filtered sample can pass the alpha test "alpha above `alpha_ref`" (0..1): around the texels
// above it and their eight neighbours (the filter reads the texels beside the sample point, and
// where the picture repeats, past an edge the opposite edge's). Nothing when nothing can show.
std::optional<TexelRect> alpha_test_bounds(const uint8_t* rgba, int width, int height, float alpha_ref);
