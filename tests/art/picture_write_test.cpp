// The art pack's picture side: the TGA writer's two row orders decode to the same picture through
// the project's TGA decoder, PNG files read back through libpng, and the canvas hands out
// colour under transparent texels so linear filtering draws no dark fringe round a sprite.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "canvas.h"
#include "image_write.h"
#include "tga.h"

namespace {

// A small picture with distinct corners and a half-transparent middle.
std::vector<uint8_t> sample_rgba(int w, int h) {
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * 4];
      q[0] = static_cast<uint8_t>(x * 40);
      q[1] = static_cast<uint8_t>(y * 50);
      q[2] = static_cast<uint8_t>(200 - x * 10);
      q[3] = static_cast<uint8_t>((x + y) % 3 == 0 ? 128 : 255);
    }
  return p;
}

}  // namespace

TEST(PictureWrite, BothTgaRowOrdersDecodeToThePictureTopRowFirst) {
  const int W = 5, H = 4;
  std::vector<uint8_t> rgba = sample_rgba(W, H);
  for (bool top_left : {true, false}) {
    std::vector<uint8_t> file = artgen::encode_tga(rgba, W, H, top_left);
    ASSERT_EQ(file.size(), 18u + W * H * 4);
    EXPECT_EQ(file[2], 2) << "uncompressed true-colour";
    EXPECT_EQ(file[0], 0) << "no ID field";
    EXPECT_EQ(file[1], 0) << "no colour map";
    EXPECT_EQ(file[16], 32);
    EXPECT_EQ(file[17], top_left ? 0x28 : 0x08);
    TgaImage image;
    ASSERT_TRUE(image.decode(file.data(), file.size())) << top_left;
    EXPECT_EQ(image.width, W);
    EXPECT_EQ(image.height, H);
    EXPECT_EQ(image.bits_per_pixel, 32);
    EXPECT_EQ(image.pixels, rgba) << (top_left ? "top-left" : "bottom-left");
  }
}

TEST(PictureWrite, PngReadsBackThroughLibpng) {
  const int W = 7, H = 3;
  std::vector<uint8_t> rgba = sample_rgba(W, H);
  std::vector<uint8_t> file = artgen::encode_png(rgba, W, H);
  ASSERT_FALSE(file.empty());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(image.width, static_cast<png_uint_32>(W));
  EXPECT_EQ(image.height, static_cast<png_uint_32>(H));
  EXPECT_EQ(back, rgba);
}

TEST(ArtCanvas, TransparentTexelsNextToASpriteCarryItsColour) {
  artgen::Canvas c(32, 32);
  c.fill(artgen::circle(16, 16, 8), artgen::hex(0xFFFFFF));
  std::vector<uint8_t> px = c.to_rgba8();
  auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 32 + x) * 4]; };
  // Just outside the disc: fully transparent, but white, so filtering blends white with white.
  const uint8_t* rim = at(16 + 10, 16);
  EXPECT_EQ(rim[3], 0);
  EXPECT_GE(rim[0], 250);
  EXPECT_GE(rim[1], 250);
  EXPECT_GE(rim[2], 250);
  // Inside opaque, and the edge partly covered (anti-aliased).
  EXPECT_EQ(at(16, 16)[3], 255);
  int partial = 0;
  for (int x = 0; x < 32; ++x) partial += at(x, 16)[3] > 0 && at(x, 16)[3] < 255;
  EXPECT_GE(partial, 2);
}

TEST(ArtCanvas, EraseMakesAHoleOfTheAskedStrength) {
  artgen::Canvas c(16, 16, artgen::hex(0x000000));
  c.erase(artgen::rounded_rect(0, 0, 8, 16, 0), 0.5f, 0.5f);
  std::vector<uint8_t> px = c.to_rgba8();
  EXPECT_NEAR(px[(8 * 16 + 3) * 4 + 3], 128, 1);
  EXPECT_EQ(px[(8 * 16 + 12) * 4 + 3], 255);
}

TEST(ArtCanvas, ShrinkingMixesColoursByTheirCoverage) {
  // A 4 x 2 picture: a red pixel beside three clear ones, then a black and a white pair.
  artgen::Canvas c(4, 2);
  c.fill(artgen::rounded_rect(0, 0, 1, 1, 0), artgen::hex(0xFF0000), 0.001f);
  c.fill(artgen::rounded_rect(2, 0, 3, 2, 0), artgen::hex(0x000000), 0.001f);
  c.fill(artgen::rounded_rect(3, 0, 4, 2, 0), artgen::hex(0xFFFFFF), 0.001f);
  const artgen::Canvas small = c.downscaled(2);
  ASSERT_EQ(small.width(), 2);
  ASSERT_EQ(small.height(), 1);
  const artgen::Rgba red = small.pixel(0, 0), grey = small.pixel(1, 0);
  EXPECT_NEAR(red.a, 0.25f, 0.01f) << "a quarter covered";
  EXPECT_NEAR(red.r, 1.0f, 0.01f) << "still full red: clear pixels do not darken it";
  EXPECT_NEAR(red.g, 0.0f, 0.01f);
  EXPECT_NEAR(grey.a, 1.0f, 0.01f);
  EXPECT_NEAR(grey.r, 0.5f, 0.01f);
}
