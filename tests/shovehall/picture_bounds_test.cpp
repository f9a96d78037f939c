// The rectangle a person's picture is drawn cut to: every texel a linearly filtered sample reads
// when it passes the alpha test lies inside it, and it leaves out the margins that cannot show.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "picture_bounds.h"

namespace {

constexpr float REF = 0.95f;  // the people's alpha test

// A transparent RGBA picture whose alpha the test paints.
struct Picture {
  int width, height;
  std::vector<uint8_t> rgba;
  Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
  void fill(int x0, int y0, int x1, int y1, uint8_t a = 255) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = a;
  }
  std::optional<TexelRect> bounds() const { return alpha_test_bounds(rgba.data(), width, height, REF); }
};

TEST(PictureBoundsTest, ShapesGiveTheirRectangle) {
  struct Case {
    const char* name;
    std::vector<TexelRect> opaque;  // filled with alpha 255 on a 16 x 32 picture
    std::optional<TexelRect> expected;
  };
  const std::vector<Case> cases = {
      // One texel: it and its neighbours, which the filter mixes in beside it.
      {"one texel", {{7, 9, 8, 10}}, TexelRect{6, 8, 9, 11}},
      {"torso and legs", {{2, 2, 14, 16}, {6, 16, 10, 30}}, TexelRect{1, 1, 15, 31}},
      // A texel on the left edge: samples along the right edge read it too.
      {"left edge", {{0, 9, 1, 10}}, TexelRect{0, 8, 16, 11}},
      // On the top edge: samples along the bottom edge read it too.
      {"top edge", {{7, 0, 8, 1}}, TexelRect{6, 0, 9, 32}},
      {"nothing shows", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    Picture p(16, 32);
    for (const TexelRect& r : c.opaque) p.fill(r.x0, r.y0, r.x1, r.y1);
    EXPECT_EQ(p.bounds(), c.expected) << c.name;
  }
}

TEST(PictureBoundsTest, OnlyAlphaAboveTheReferenceShows) {
  Picture p(8, 8);
  p.fill(0, 0, 8, 8, 242);  // 242 / 255 < 0.95: the whole picture fails the test
  EXPECT_EQ(p.bounds(), std::nullopt);
  p.fill(4, 4, 5, 5, 243);  // 243 / 255 > 0.95
  EXPECT_EQ(p.bounds(), (TexelRect{3, 3, 6, 6}));
}

// Any picture: every texel that is, or has a neighbour (across the repeating edges), above the
// reference lies inside the rectangle.
TEST(PictureBoundsTest, RandomPicturesAreCovered) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 20; ++trial) {
    Picture p(24, 40);
    for (int i = 0; i < 3; ++i) {
      const int x = static_cast<int>(random() % 22), y = static_cast<int>(random() % 36);
      p.fill(x, y, x + 2, y + 4);
    }
    const std::optional<TexelRect> r = p.bounds();
    ASSERT_TRUE(r.has_value());
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 24; ++x) {
        bool shows = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) shows |= p.alpha((x + dx + 24) % 24, (y + dy + 40) % 40) == 255;
        if (shows) {
          EXPECT_TRUE(x >= r->x0 && x < r->x1 && y >= r->y0 && y < r->y1) << "trial " << trial << " " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
