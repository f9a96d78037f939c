// The bands a person's picture is drawn as: every texel a linearly filtered sample can read when
// it passes the alpha test lies inside a band, and the bands leave out what cannot show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "picture_bands.h"

namespace {

constexpr float REF = 0.95f;  // the people's alpha test

// A transparent RGBA picture whose alpha the test paints.
struct Picture {
  int width, height;
  std::vector<uint8_t> rgba;
  Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  void set_alpha(int x, int y, uint8_t a) { rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = a; }
  void fill(int x0, int y0, int x1, int y1, uint8_t a = 255) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) set_alpha(x, y, a);
  }
  std::vector<TexelRect> bands(int max_bands) const {
    return alpha_test_bands(rgba.data(), width, height, REF, max_bands);
  }
};

bool inside(const std::vector<TexelRect>& bands, int x, int y) {
  for (const TexelRect& b : bands)
    if (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1) return true;
  return false;
}

TEST(PictureBandsTest, ShapesGiveTheirBands) {
  struct Case {
    const char* name;
    int max_bands;
    std::vector<TexelRect> opaque;  // filled with alpha 255 on a 16 x 32 picture
    std::vector<TexelRect> expected;
  };
  const std::vector<Case> cases = {
      // One texel: it and its neighbours, which the filter mixes in beside it.
      {"one texel", 3, {{7, 9, 8, 10}}, {{6, 8, 9, 11}}},
      // A wide torso over narrow legs: one band each, each only as wide as what it holds.
      {"torso and legs", 2, {{2, 2, 14, 16}, {6, 16, 10, 30}}, {{1, 1, 15, 17}, {5, 17, 11, 31}}},
      // The same in one band: the bounding rectangle.
      {"one band", 1, {{2, 2, 14, 16}, {6, 16, 10, 30}}, {{1, 1, 15, 31}}},
      // Two parts with empty rows between: the empty rows get no band.
      {"gap", 3, {{2, 2, 6, 4}, {8, 20, 12, 22}}, {{1, 1, 7, 5}, {7, 19, 13, 23}}},
      {"nothing shows", 3, {}, {}},
  };
  for (const Case& c : cases) {
    Picture p(16, 32);
    for (const TexelRect& r : c.opaque) p.fill(r.x0, r.y0, r.x1, r.y1);
    EXPECT_EQ(p.bands(c.max_bands), c.expected) << c.name;
  }
}

TEST(PictureBandsTest, OnlyAlphaAboveTheReferenceShows) {
  Picture p(8, 8);
  p.fill(0, 0, 8, 8, 242);  // 242 / 255 < 0.95: the whole picture fails the test
  EXPECT_TRUE(p.bands(2).empty());
  p.set_alpha(4, 4, 243);  // 243 / 255 > 0.95
  EXPECT_EQ(p.bands(2), (std::vector<TexelRect>{{3, 3, 6, 6}}));
}

TEST(PictureBandsTest, EdgesReachTheOppositeEdgeAsTheRepeatingFilterDoes) {
  Picture top(8, 8);
  top.set_alpha(4, 0, 255);  // read by samples along the bottom edge too
  const std::vector<TexelRect> bands = top.bands(3);
  EXPECT_TRUE(inside(bands, 4, 7));
  EXPECT_TRUE(inside(bands, 3, 1));
  Picture left(8, 8);
  left.set_alpha(0, 4, 255);  // read by samples along the right edge: the row spans the picture
  EXPECT_EQ(left.bands(1), (std::vector<TexelRect>{{0, 3, 8, 6}}));
}

// Any picture: every texel with a neighbour (or itself) above the reference is in exactly one
// band, and bands cover no more texels than the picture's bounding band.
TEST(PictureBandsTest, RandomPicturesAreCoveredOnce) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 20; ++trial) {
    Picture p(24, 40);
    for (int i = 0; i < 6; ++i) {
      const int x = static_cast<int>(random() % 24), y = static_cast<int>(random() % 40);
      p.fill(x, y, std::min(24, x + static_cast<int>(random() % 6) + 1), std::min(40, y + static_cast<int>(random() % 9) + 1));
    }
    const std::vector<TexelRect> bands = p.bands(3);
    ASSERT_LE(bands.size(), 3u);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 24; ++x) {
        int covering = 0;
        for (const TexelRect& b : bands) covering += x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
        EXPECT_LE(covering, 1) << x << "," << y;
        bool shows = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            shows |= p.rgba[(static_cast<size_t>((y + dy + 40) % 40) * 24 + (x + dx + 24) % 24) * 4 + 3] == 255;
        if (shows) {
          EXPECT_EQ(covering, 1) << "trial " << trial << " texel " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
