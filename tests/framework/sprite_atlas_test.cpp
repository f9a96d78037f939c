// Packing pictures into one atlas: each inside a border of the texels across its opposite edge,
// and the rectangle its bounded quad draws in quad units and atlas coordinates.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sprite_atlas.h"
#include "tga.h"

namespace {

// A `width` x `height` picture whose texel (x, y) is (x, y, 7, alpha of `shows`).
TgaImage numbered(int width, int height, bool (*shows)(int x, int y)) {
  TgaImage image;
  image.width = width;
  image.height = height;
  image.bits_per_pixel = 32;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t texel[4] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7,
                                static_cast<uint8_t>(shows(x, y) ? 200 : 0)};
      image.pixels.insert(image.pixels.end(), texel, texel + 4);
    }
  return image;
}

const uint8_t* at(const AtlasPixels& atlas, int x, int y) {
  return &atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4];
}

}  // namespace

TEST(SpriteAtlas, PicturesSitInBordersOfTheirOppositeEdges) {
  const TgaImage wide = numbered(8, 4, [](int, int) { return true; });
  const TgaImage tall = numbered(4, 6, [](int x, int y) { return x == 1 && y == 2; });
  const AtlasPixels atlas = pack_atlas({&wide, nullptr, &tall});
  EXPECT_EQ(atlas.width, 10);
  EXPECT_EQ(atlas.height, 4 + 2 + 1 + 2 + 6 + 2);
  ASSERT_EQ(atlas.pictures.size(), 3u);
  // The wide picture at (1, 1): its corners, and the border reading across the opposite edges.
  EXPECT_EQ(at(atlas, 1, 1)[0], 0);
  EXPECT_EQ(at(atlas, 8, 4)[0], 7);
  EXPECT_EQ(at(atlas, 8, 4)[1], 3);
  EXPECT_EQ(at(atlas, 0, 1)[0], 7) << "left of column 0: column 7";
  EXPECT_EQ(at(atlas, 9, 2)[0], 0) << "right of column 7: column 0";
  EXPECT_EQ(at(atlas, 3, 0)[1], 3) << "above row 0: row 3";
  EXPECT_EQ(at(atlas, 0, 0)[0], 7);
  EXPECT_EQ(at(atlas, 0, 0)[1], 3) << "the corner across both edges";
  EXPECT_EQ(at(atlas, 3, 5)[1], 0) << "below row 3: row 0";
  // The failed one below it: one white texel at (1, 7) in a white border.
  for (int y = 6; y <= 8; ++y)
    for (int x = 0; x <= 2; ++x)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(at(atlas, x, y)[c], 255) << x << ", " << y;
  // The tall one below that at (1, 10), narrower than the atlas: the rest of its rows stay empty.
  EXPECT_EQ(at(atlas, 2, 10 + 2)[0], 1);
  EXPECT_EQ(at(atlas, 2, 10 + 2)[1], 2);
  EXPECT_EQ(at(atlas, 0, 10)[0], 3);
  EXPECT_EQ(at(atlas, 7, 12)[3], 0);

  // Drawn whole: the wide picture over the unit quad, its texels 1 to 9 across and 1 to 5 down.
  const AtlasPicture& w = atlas.pictures[0];
  EXPECT_FLOAT_EQ(w.extent.left, -0.5f);
  EXPECT_FLOAT_EQ(w.extent.top, 0.5f);
  EXPECT_FLOAT_EQ(w.s0, 1.0f / 10);
  EXPECT_FLOAT_EQ(w.s1, 9.0f / 10);
  EXPECT_FLOAT_EQ(w.t0, 1.0f / 17);
  EXPECT_FLOAT_EQ(w.t1, 5.0f / 17);
  // Failed: the whole unit quad over its white texel, an untextured square in the quad's colour.
  const AtlasPicture& f = atlas.pictures[1];
  EXPECT_FLOAT_EQ(f.extent.left, -0.5f);
  EXPECT_FLOAT_EQ(f.extent.right, 0.5f);
  EXPECT_FLOAT_EQ(f.extent.bottom, -0.5f);
  EXPECT_FLOAT_EQ(f.extent.top, 0.5f);
  EXPECT_FLOAT_EQ(f.s0, 1.0f / 10);
  EXPECT_FLOAT_EQ(f.s1, 2.0f / 10);
  EXPECT_FLOAT_EQ(f.t0, 7.0f / 17);
  EXPECT_FLOAT_EQ(f.t1, 8.0f / 17);
  // One texel that shows, with its neighbours: texels 0 to 3 across and 1 to 4 down of 4 x 6.
  const AtlasPicture& t = atlas.pictures[2];
  EXPECT_FLOAT_EQ(t.extent.left, -0.5f);
  EXPECT_FLOAT_EQ(t.extent.right, 0.25f);
  EXPECT_FLOAT_EQ(t.extent.top, 0.5f - 1.0f / 6);
  EXPECT_FLOAT_EQ(t.extent.bottom, 0.5f - 4.0f / 6);
  EXPECT_FLOAT_EQ(t.s0, 1.0f / 10);
  EXPECT_FLOAT_EQ(t.t0, 11.0f / 17);
  EXPECT_FLOAT_EQ(t.t1, 14.0f / 17);
}

TEST(SpriteAtlas, PlacesComposeAsTheMatrixCallsDo) {
  // Translate (2, 3), turn 90 degrees, scale (2, 0.5): (1, 0) -> (2, 3) + (0, 2); (0, 1) -> (2, 3) + (-0.5, 0).
  const QuadPlace p = QuadPlace{}.translated(2, 3).rotated(90).scaled(2, 0.5f);
  EXPECT_NEAR(p.a * 1 + p.e, 2, 1e-6);
  EXPECT_NEAR(p.b * 1 + p.f, 5, 1e-6);
  EXPECT_NEAR(p.c * 1 + p.e, 1.5, 1e-6);
  EXPECT_NEAR(p.d * 1 + p.f, 3, 1e-6);
}
