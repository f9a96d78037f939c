// petalrise's title slide, skies and font as the art pack writes them into its run folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "glyph.h"
#include "png_image.h"

namespace {

const std::string RUN = std::string(PETAL_RUN_DIR) + "/petalrise/";

TEST(PetalriseArt, ScreenPicturesAreOpaqueAndFillTheScreen) {
  double mean_red[3] = {};
  double mean_blue[3] = {};
  const char* names[] = {"res/images/slideTitle.png", "res/images/bg.png", "res/images/bgEnd.png"};
  for (int i = 0; i < 3; ++i) {
    const PngImage im = read_png_file((RUN + names[i]).c_str());
    ASSERT_FALSE(im.empty()) << names[i];
    EXPECT_EQ(im.width, 1024) << names[i];
    EXPECT_EQ(im.height, 768) << names[i];
    size_t translucent = 0;
    for (size_t p = 0; p < im.pixels.size(); p += 4) {
      if (im.pixels[p + 3] != 255) ++translucent;
      mean_red[i] += im.pixels[p];
      mean_blue[i] += im.pixels[p + 2];
    }
    EXPECT_EQ(translucent, 0u) << names[i] << " is opaque";
    mean_red[i] /= im.width * im.height;
    mean_blue[i] /= im.width * im.height;
  }
  EXPECT_GT(mean_blue[1], mean_red[1] + 20) << "a blue day sky";
  EXPECT_GT(mean_red[2] - mean_blue[2], mean_red[1] - mean_blue[1] + 5) << "the end sky is warmer";
}

TEST(PetalriseArt, TheFontRendersTheGamesTextsWithItsLicenceBeside) {
  FontFace face;
  ASSERT_EQ(face.open_file((RUN + "res/fonts/TCCEB.TTF").c_str(), 56), "");
  for (char c : std::string("You grew 12 meters. Press 'r' to restart.+-!%")) {
    const GlyphImage g = rasterise_glyph(face.face(), static_cast<unsigned char>(c));
    if (c != ' ') {
      EXPECT_GT(g.width * g.rows, 0) << "glyph '" << c << "'";
    }
    EXPECT_GT(g.advance, 0.0f) << "glyph '" << c << "'";
  }
  EXPECT_TRUE(std::filesystem::exists(RUN + "res/fonts/TCCEB.LICENSE.txt"));
}

}  // namespace
