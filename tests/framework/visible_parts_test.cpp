// Which parts of a picture can show a texel through the linear filter and the alpha test.
#include <gtest/gtest.h>

#include <vector>

#include "sprite.h"

namespace {

// A transparent square picture of `size` texels with opaque texels at the given places.
std::vector<TexelRect> parts_with(int size, std::vector<std::pair<int, int>> opaque, TextureWrap wrap) {
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
  for (auto [x, y] : opaque) rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = 255;
  return visible_parts(rgba.data(), size, size, wrap);
}

}  // namespace

TEST(VisibleParts, ATexelShowsWithItsNeighboursWhereTheFilterReachesIt) {
  struct Case {
    const char* what;
    int size;
    std::vector<std::pair<int, int>> opaque;
    TextureWrap wrap;
    std::vector<TexelRect> parts;
  };
  const int n = 256;  // 8 cells of 32 texels a side
  const TextureWrap repeat = TextureWrap::REPEAT, clamp = TextureWrap::CLAMP_TO_EDGE;
  const Case cases[] = {
      {"inside a cell", n, {{40, 50}}, repeat, {{39, 49, 42, 52}}},
      // A neighbour across a cell border makes the next cell show too: one run of two cells.
      {"on a cell border", n, {{63, 10}}, repeat, {{62, 9, 65, 12}}},
      {"two bands", n, {{40, 31}}, repeat, {{39, 30, 42, 32}, {39, 32, 42, 33}}},
      // Two neighbouring cells of one band make one part, shrunk to both texels.
      {"a run of cells", n, {{40, 50}, {70, 60}}, repeat, {{39, 49, 72, 62}}},
      {"corner, repeated", n, {{0, 0}}, repeat,
       {{0, 0, 2, 2}, {n - 1, 0, n, 2}, {0, n - 1, 2, n}, {n - 1, n - 1, n, n}}},
      {"corner, clamped", n, {{0, 0}}, clamp, {{0, 0, 2, 2}}},
      // Too small to cut: one cell, shrunk.
      {"small picture", 16, {{5, 6}}, repeat, {{4, 5, 7, 8}}},
      {"nothing shows", 16, {}, repeat, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(parts_with(c.size, c.opaque, c.wrap), c.parts) << c.what;
}

TEST(VisibleParts, APictureThatShowsEverywhereIsOnePart) {
  std::vector<uint8_t> rgba(64 * 64 * 4, 0);
  for (size_t i = 3; i < rgba.size(); i += 2 * 4) rgba[i] = 1;  // every other texel: all reached
  const std::vector<TexelRect> all = visible_parts(rgba.data(), 64, 64, TextureWrap::REPEAT);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], (TexelRect{0, 0, 64, 64}));
}

TEST(OpaqueParts, RunsOfBandsOpaqueThroughTheFilter) {
  constexpr int N = 256;  // bands of 32 rows
  struct Case {
    const char* what;
    TexelRect block;              // alpha 255 there, transparent elsewhere
    std::pair<int, int> hole;     // one texel of alpha 254 in the block (or outside it)
    TextureWrap wrap;
    std::vector<TexelRect> parts;
  };
  const TextureWrap repeat = TextureWrap::REPEAT, clamp = TextureWrap::CLAMP_TO_EDGE;
  const Case cases[] = {
      // The block's rim reads the transparent texels beside it; its last band reaches row 96.
      {"clamped", {40, 0, 120, 96}, {-1, -1}, clamp, {{41, 0, 119, 32}, {41, 32, 119, 64}}},
      // Repeated, the top row reads the transparent bottom row.
      {"repeated", {40, 0, 120, 96}, {-1, -1}, repeat, {{41, 32, 119, 64}}},
      {"too narrow", {10, 0, 40, 256}, {-1, -1}, clamp, {}},
      {"a translucent texel", {40, 32, 200, 64}, {100, 40}, clamp, {}},
      {"splits a run", {40, 0, 200, 256}, {100, 40}, clamp,
       {{41, 0, 199, 32}, {41, 32, 99, 64}, {102, 32, 199, 64}, {41, 64, 199, 96}, {41, 96, 199, 128},
        {41, 128, 199, 160}, {41, 160, 199, 192}, {41, 192, 199, 224}, {41, 224, 199, 256}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> rgba(static_cast<size_t>(N) * N * 4, 0);
    for (int y = c.block.y0; y < c.block.y1; ++y)
      for (int x = c.block.x0; x < c.block.x1; ++x) rgba[(static_cast<size_t>(y) * N + x) * 4 + 3] = 255;
    if (c.hole.first >= 0) rgba[(static_cast<size_t>(c.hole.second) * N + c.hole.first) * 4 + 3] = 254;
    EXPECT_EQ(opaque_parts(rgba.data(), N, N, c.wrap), c.parts) << c.what;
  }
}

TEST(OpaqueParts, CuttingThemOutLeavesThePiecesBesideThem) {
  const std::vector<TexelRect> parts = {{0, 0, 100, 32}, {20, 32, 90, 64}};
  const std::vector<TexelRect> holes = {{60, 0, 80, 32}, {10, 0, 40, 32}, {20, 32, 50, 64}};
  EXPECT_EQ(cut_out(parts, holes),
            (std::vector<TexelRect>{{0, 0, 10, 32}, {40, 0, 60, 32}, {80, 0, 100, 32}, {50, 32, 90, 64}}));
  EXPECT_EQ(cut_out(parts, {}), parts);
  EXPECT_EQ(cut_out({{0, 0, 100, 32}}, {{0, 0, 100, 32}}), std::vector<TexelRect>{});
}
