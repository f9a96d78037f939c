// Pictures drawn texel for pixel: whether a quad lands each texel of its picture on exactly one
// pixel, and drawing it then with the nearest texel, which there gives the linear filter's pixels
// for a quarter of the texel reads; a picture stretched over the whole viewport drawn from a copy
// resampled once to the viewport's size.
#pragma once

// Whether the unit quad (-0.5 to 0.5 on both axes), drawn now under the current matrices and
// viewport, puts each texel of a `width` x `height` picture on exactly one pixel: upright,
// unflipped, as many pixels as texels along each side, its edges on pixel edges (within 1/1024 of
// a pixel, well below what the linear filter's weights resolve).
bool unit_quad_on_pixels(int width, int height);

// Calls `list`, which draws the unit quad with `texture` (a `width` x `height` picture, bound here
// first): sampled at the nearest texel where unit_quad_on_pixels, with the texture's filters as
// they were afterwards; as it is anywhere else.
void call_unit_quad_list(unsigned list, unsigned texture, int width, int height);

// call_unit_quad_list for an opaque picture (every texel of alpha 255) that may fill the viewport:
// where the unit quad covers exactly the viewport but the picture's texels do not land one to one
// on its pixels (a window of another size than the picture), draws instead a copy of the picture
// as the linear filter puts it on the viewport, made on the first such call at each viewport size,
// at the nearest texel: the filtered pixels for a quarter of the texel reads and no filtering (a
// level apart where the colour multiplies them, and at full alpha along the rim where a texture
// clamped to a transparent border fades into it). The copy is drawn into the back buffer, which is
// put back as it was, and keeps no alpha.
void call_window_quad_list(unsigned list, unsigned texture, int width, int height);
