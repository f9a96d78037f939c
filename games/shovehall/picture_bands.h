// The parts of a person's picture the alpha test can let through, as a few bands of rows, each cut
// to the columns that can show in it: a person's quads are drawn as these bands, so the renderer
// does not fill the picture's empty corners (the narrow neck and legs beside the wide torso) only
// to discard them. No GL: the bands come from the picture's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "sprite.h"

// The bands of a `width` x `height` RGBA picture (rows top-first) where a linearly filtered
// sample can pass the alpha test "alpha above `alpha_ref`" (0..1): the texels above it and their
// eight neighbours (the filter reads the texels beside the sample point, and where the picture
// repeats, past an edge the opposite edge's). At most `max_bands`
// bands, chosen to cover the fewest texels; each band spans whole rows [y0, y1) and the columns
// that can show in any of them. Bands follow each other top to bottom without gaps, except
// where rows cannot show at all (left out). Empty for a picture where nothing can show.
std::vector<TexelRect> alpha_test_bands(const uint8_t* rgba, int width, int height, float alpha_ref, int max_bands);
