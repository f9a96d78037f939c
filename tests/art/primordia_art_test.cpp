// primordia's generated files, read back through the project's own decoders: every file of the
// game's resource list is there and loads; screens are opaque 2:1; sprites have transparent
// surroundings where the draw code expects them; limbs, slices and eye bag are light for tinting;
// the meadow lies where the creatures walk; sounds are short and loud enough, the music long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../games/primordia/resources.h"
#include "audio_decode.h"
#include "tga.h"

namespace {

using namespace primordia_files;

// Joins SUITE_RUN_DIR, the primordia folder and a resource path from the game's list into one path
// string.
std::string in_run(const char* path) { return std::string(SUITE_RUN_DIR) + "/primordia/" + path; }

// A failed load is recorded as a test failure naming the path, but the image is still returned, so
// callers check pixels.empty() before indexing.
TgaImage load(const char* path) {
  TgaImage image;
  EXPECT_EQ(prepare_tga_texture(in_run(path).c_str(), image, false), TgaLoadStatus::OK) << path;
  return image;
}

struct Px {
  int r, g, b, a;
};
// Assumes four bytes per texel in RGBA order with rows stored one after another; there is no
// bounds check, so x and y must lie inside the image.
Px at(const TgaImage& im, int x, int y) {
  const uint8_t* p = &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Mean colour of the covered pixels (alpha above half).
Px mean_covered(const TgaImage& im) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = 0; y < im.height; ++y) {
    for (int x = 0; x < im.width; ++x) {
      const Px p = at(im, x, y);
      // Alpha of 127 or less counts as uncovered, so faint anti-aliased rims do not pull the mean
      // toward whatever colour the clear texels carry.
      if (p.a <= 127) continue;
      r += p.r;
      g += p.g;
      b += p.b;
      ++n;
    }
  }
  // Integer division truncates each mean; with no covered texel it returns zero colour and alpha 0
  // instead of dividing by zero.
  return n ? Px{int(r / n), int(g / n), int(b / n), 255} : Px{0, 0, 0, 0};
}

TEST(PrimordiaPictures, ScreensAndBackdropAreOpaqueAndTwiceAsWideAsHigh) {
  for (const char* path : {BACKGROUND, TITLE, INSTRUCTIONS}) {
    const TgaImage im = load(path);
    ASSERT_FALSE(im.pixels.empty()) << path;
    EXPECT_EQ(im.width, 2 * im.height) << path;
    // Samples every seventh row and column; the ASSERT ends the whole test at the first sample
    // that is not fully opaque.
    for (int y = 0; y < im.height; y += 7) {
      for (int x = 0; x < im.width; x += 7) ASSERT_EQ(at(im, x, y).a, 255) << path;
    }
  }
}

// Rows of the backdrop for world heights: the view shows y 0 to 7 over its height.
int row_of(const TgaImage& im, double world_y) { return static_cast<int>((7 - world_y) / 7 * im.height); }
// World x runs from -7 at the left edge to 7 at the right: with a width of 1024, x 6.0 gives 13/14
// of 1024, truncated to column 950.
int column_of(const TgaImage& im, double world_x) { return static_cast<int>((world_x + 7) / 14 * im.width); }

TEST(PrimordiaPictures, TheMeadowLiesWhereTheCreaturesWalkAndTheChimneysAtTheSmokeVents) {
  const TgaImage im = load(BACKGROUND);
  ASSERT_FALSE(im.pixels.empty());
  auto green_share = [&](double world_y) {
    int green = 0, n = 0;
    // Samples every fourth column of the one row; a texel counts as green only when its green
    // channel is strictly above both red and blue.
    for (int x = 0; x < im.width; x += 4, ++n) {
      const Px p = at(im, x, row_of(im, world_y));
      green += p.g > p.r && p.g > p.b;
    }
    return static_cast<double>(green) / n;
  };
  for (double y : {0.6, 1.5, 2.5, 3.1}) EXPECT_GT(green_share(y), 0.7) << "meadow at y " << y;
  for (double y : {4.0, 5.5, 6.8}) EXPECT_LT(green_share(y), 0.1) << "sky at y " << y;
  for (auto [x, y] : {std::pair{6.0, 3.855}, std::pair{6.59, 3.719}}) {
    // row_of flips the world's y, so adding two rows moves two texels lower on screen, below the
    // chimney's top edge; a channel sum under 200 counts as dark.
    const Px p = at(im, column_of(im, x), row_of(im, y) + 2);  // just inside the chimney's top
    EXPECT_LT(p.r + p.g + p.b, 200) << "a dark chimney top at the vent " << x;
  }
}

TEST(PrimordiaPictures, SpritesHaveTransparentCornersAndACoveredMiddle) {
  for (const char* path : {TREE, SELECTION, EYE_BAG, PUPIL, SHADOW, HEART, SPLATTER, SMOKE, FOCUS, BUTTONS[0][0],
                           BUTTONS[1][1], BUTTONS[2][0], BUTTONS[3][1]}) {
    const TgaImage im = load(path);
    ASSERT_FALSE(im.pixels.empty()) << path;
    // Three corners must be fully transparent, alpha exactly 0, not merely faint.
    EXPECT_EQ(at(im, 0, 0).a, 0) << path;
    EXPECT_EQ(at(im, im.width - 1, 0).a, 0) << path;
    EXPECT_EQ(at(im, im.width - 1, im.height - 1).a, 0) << path;
  }
  // Only these sprites must also have a centre texel with alpha above 200.
  for (const char* path : {EYE_BAG, PUPIL, HEART, SPLATTER, BUTTONS[0][0]}) {
    const TgaImage im = load(path);
    EXPECT_GT(at(im, im.width / 2, im.height / 2).a, 200) << path;
  }
}

TEST(PrimordiaPictures, SlicesFillTheirSquareAndEveryTintedPartIsLight) {
  for (const char* path : {HEAD_SLICE, BODY_SLICE}) {
    const TgaImage im = load(path);
    ASSERT_EQ(im.width, im.height) << path;
    // The quarters are warped from the centre and the edge midpoints: all of them covered.
    const int w = im.width - 1, h = im.height - 1;
    for (auto [x, y] : {std::pair{w / 2, h / 2}, std::pair{w / 2, 2}, std::pair{w - 2, h / 2}, std::pair{w / 2, h - 2},
                        std::pair{2, h / 2}}) {
      EXPECT_EQ(at(im, x, y).a, 255) << path << " at " << x << "," << y;
    }
  }
  for (const char* path : {HEAD_SLICE, BODY_SLICE, ARM, LEG, EYE_BAG}) {
    const Px m = mean_covered(load(path));
    // Means of (200, 190, 185) pass both checks: the smallest channel, 185, is above 170 and the
    // spread, 15, is under 20.
    EXPECT_GT(std::min({m.r, m.g, m.b}), 170) << path << " is tinted by the game: draw it light";
    EXPECT_LT(std::max({m.r, m.g, m.b}) - std::min({m.r, m.g, m.b}), 20) << path << " should be grey";
  }
}

TEST(PrimordiaPictures, AnchorsSitWhereTheQuadsPutThem) {
  const TgaImage tree = load(TREE);
  // On the bottom row the quarter-width column must be opaque and the three-quarter column clear.
  EXPECT_EQ(at(tree, tree.width / 4, tree.height - 1).a, 255) << "trunk base a quarter in from the left";
  EXPECT_EQ(at(tree, tree.width * 3 / 4, tree.height - 1).a, 0);
  const TgaImage arm = load(ARM), leg = load(LEG);
  EXPECT_GT(at(arm, arm.width / 2, 2).a, 200) << "the arm's tip reaches the top row";
  EXPECT_GT(at(leg, leg.width / 2, 2).a, 200) << "the leg's hip reaches the top row";
  EXPECT_GT(at(leg, leg.width / 2, leg.height - 8).a, 200) << "the foot reaches the bottom";
  for (const char* path : {FINGER_1, FINGER_2}) {
    const TgaImage f = load(path);
    // s is a tenth of the width, truncated: width 40 gives s = 4 and a probe at (4, height - 5).
    const int s = f.width / 10;
    EXPECT_GT(at(f, s, f.height - 1 - s).a, 200) << path << ": fingertip at the bottom-left corner";
    EXPECT_EQ(at(f, 2, 2).a, 0) << path;
    EXPECT_EQ(at(f, f.width - 3, f.height - 3).a, 0) << path;
  }
  const TgaImage up = load(BUTTONS[1][0]), down = load(BUTTONS[1][1]);
  // Compares the mean blue of covered texels; the up picture must exceed the down one by more than
  // 30.
  EXPECT_GT(mean_covered(up).b, mean_covered(down).b + 30) << "the down picture is the warm one";
}

// Largest magnitude over every sample of every channel; empty audio gives 0.
float peak_of(const DecodedAudio& a) {
  float p = 0;
  for (float v : a.samples) p = std::max(p, std::fabs(v));
  return p;
}

TEST(PrimordiaSounds, EffectsAreShortAndLoudAndTheMusicIsLong) {
  for (const char* path : SAMPLES) {
    // Effects decode to mono at 44100 Hz; samples over channels over rate gives seconds, so 22050
    // mono samples make 0.5 s.
    const DecodedAudio a = decode_audio_file(in_run(path), 44100, 1);
    ASSERT_FALSE(a.empty()) << path;
    const double seconds = static_cast<double>(a.samples.size()) / a.channels / a.rate;
    EXPECT_GT(seconds, 0.1) << path;
    EXPECT_LT(seconds, 1.5) << path;
    EXPECT_GT(peak_of(a), 0.5f) << path;
    EXPECT_LT(peak_of(a), 0.9f) << path;
  }
  // Music decodes as stereo and must last more than 20 seconds by the same samples, channels and
  // rate sum.
  const DecodedAudio music = decode_audio_file(in_run(MUSIC), 44100, 2);
  ASSERT_FALSE(music.empty());
  EXPECT_GT(static_cast<double>(music.samples.size()) / music.channels / music.rate, 20.0);
}

}  // namespace
