// TEMPORARY until the framework offers quads with any extent: a display list of one quad.
#pragma once

struct SpriteBox {
  float x0, y0, x1, y1;
};
constexpr SpriteBox UNIT_BOX{0, 0, 1, 1};

// A quad over `box` (normal +z, counter-clockwise, the picture's top row on the upper edge);
// binds `texture` first when `bind_texture` is set.
unsigned make_box_list(SpriteBox box, unsigned texture, bool bind_texture);
