// Packing pictures into one atlas: each inside a border of the texels across its opposite edge,
// and the rectangle its bounded quad draws in quad units and atlas coordinates.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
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

// Shelves: where each picture's texels land for a given shelf width, as a table.
TEST(SpriteAtlas, ShelvesFillRowsUpToTheirWidth) {
  const auto all = [](int, int) { return true; };
  const TgaImage a = numbered(4, 2, all), b = numbered(3, 5, all), wide = numbered(12, 1, all);
  struct Case {
    const char* name;
    std::vector<const TgaImage*> pictures;
    int shelf_width;
    int width, height;
    std::vector<TexelRect> places;
  };
  const Case cases[] = {
      {"two side by side, the shelf as tall as the taller", {&a, &b}, 12, 12, 7, {{1, 1, 5, 3}, {7, 1, 10, 6}}},
      {"exactly full, then the next shelf", {&a, &a, &b}, 12, 12, 4 + 7, {{1, 1, 5, 3}, {7, 1, 11, 3}, {1, 5, 4, 10}}},
      {"a failed picture is one texel beside them", {&a, nullptr}, 12, 12, 4, {{1, 1, 5, 3}, {7, 1, 8, 2}}},
      {"wider than the shelf: alone on its own shelf, the atlas widened",
       {&a, &wide, &b}, 10, 14, 4 + 3 + 7, {{1, 1, 5, 3}, {1, 5, 13, 6}, {1, 8, 4, 13}}},
      {"no shelf width: one column", {&a, &b}, 0, 6, 4 + 7, {{1, 1, 5, 3}, {1, 5, 4, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AtlasPixels atlas = pack_atlas(c.pictures, c.shelf_width);
    EXPECT_EQ(atlas.width, c.width);
    EXPECT_EQ(atlas.height, c.height);
    ASSERT_EQ(atlas.places, c.places);
    ASSERT_EQ(atlas.pictures.size(), c.places.size());
    for (size_t i = 0; i < c.places.size(); ++i) {
      const TexelRect& p = c.places[i];
      // Each shows whole: its quad's corners are its texels' corners in the atlas.
      EXPECT_FLOAT_EQ(atlas.pictures[i].s0, static_cast<float>(p.x0) / c.width) << i;
      EXPECT_FLOAT_EQ(atlas.pictures[i].t1, static_cast<float>(p.y1) / c.height) << i;
      // The first texel, and the border left of it and above it reading across the opposite edges.
      const TgaImage* picture = c.pictures[i];
      const int w = p.x1 - p.x0, h = p.y1 - p.y0;
      EXPECT_EQ(at(atlas, p.x0, p.y0)[0], picture ? 0 : 255) << i;
      EXPECT_EQ(at(atlas, p.x0 - 1, p.y0)[0], picture ? w - 1 : 255) << i;
      EXPECT_EQ(at(atlas, p.x0, p.y0 - 1)[1], picture ? h - 1 : 255) << i;
      EXPECT_EQ(at(atlas, p.x1, p.y1)[1], picture ? 0 : 255) << i << ": below right, across both";
    }
  }
  // A part of a picture: its own extent in the unit quad and the atlas's texels under it.
  const AtlasPixels atlas = pack_atlas({&a, &b}, 12);
  const AtlasPicture part = atlas_part(atlas, 1, {1, 2, 3, 4});
  const float got[] = {part.extent.left, part.extent.right, part.extent.bottom, part.extent.top,
                       part.s0, part.t0, part.s1, part.t1};
  const float want[] = {1.0f / 3 - 0.5f, 0.5f, 0.5f - 4.0f / 5, 0.5f - 2.0f / 5,  // texels 1-3 of 3, 2-4 of 5
                        8.0f / 12, 3.0f / 7, 10.0f / 12, 5.0f / 7};              // from texel (7, 1) of 12 x 7
  for (size_t i = 0; i < std::size(got); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << i;
  EXPECT_EQ(atlas_part(atlas, 1, {2, 2, 2, 4}).extent.right, 0) << "empty";
  EXPECT_EQ(atlas_part(atlas, 2, {0, 0, 1, 1}).s1, 0) << "no such picture";
}

TEST(SpriteAtlas, PlacesComposeAsTheMatrixCallsDo) {
  // Translate (2, 3), turn 90 degrees, scale (2, 0.5): (1, 0) -> (2, 3) + (0, 2); (0, 1) -> (2, 3) + (-0.5, 0).
  const QuadPlace p = QuadPlace{}.translated(2, 3).rotated(90).scaled(2, 0.5f);
  EXPECT_NEAR(p.a * 1 + p.e, 2, 1e-6);
  EXPECT_NEAR(p.b * 1 + p.f, 5, 1e-6);
  EXPECT_NEAR(p.c * 1 + p.e, 1.5, 1e-6);
  EXPECT_NEAR(p.d * 1 + p.f, 3, 1e-6);
}
