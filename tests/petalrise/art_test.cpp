// petalrise's files as the art pack writes them into its run folder, read back the way the game
// reads them: pictures through the engine's PNG decoder, sounds through the audio layer. Every
// path comes from the game's resource list. Pictures must have the proportions of the quads the
// game stretches them over and keep their subject where the drawing code expects it; sounds must
// be audible, unclipped, and the loops and the music must run from their end into their start
// without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio_decode.h"
#include "game/petal_resources.h"
#include "glyph.h"
#include "png_image.h"

namespace {

using namespace petal_files;

const std::string RUN = std::string(PETAL_RUN_DIR) + "/petalrise/";

std::string in_run(const std::string& path) { return RUN + path; }

PngImage picture(const ResourceFile& file) {
  PngImage im = read_png_file(in_run(file.path).c_str());
  EXPECT_FALSE(im.empty()) << file.path;
  return im;
}

const uint8_t* px(const PngImage& im, int x, int y) { return &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4]; }
int alpha(const PngImage& im, int x, int y) { return px(im, x, y)[3]; }

// Share of pixels with alpha of at least `a` in a rectangle given in fractions of the picture.
double covered(const PngImage& im, double x0, double y0, double x1, double y1, int a = 128) {
  int n = 0, hit = 0;
  for (int y = static_cast<int>(y0 * im.height); y < static_cast<int>(std::ceil(y1 * im.height)); ++y)
    for (int x = static_cast<int>(x0 * im.width); x < static_cast<int>(std::ceil(x1 * im.width)); ++x) {
      ++n;
      hit += alpha(im, x, y) >= a;
    }
  return n ? static_cast<double>(hit) / n : 0.0;
}

// Covered pixels (alpha of at least half) in a row or a column.
int row_width(const PngImage& im, int y) {
  int n = 0;
  for (int x = 0; x < im.width; ++x) n += alpha(im, x, y) >= 128;
  return n;
}
int column_height(const PngImage& im, int x) {
  int n = 0;
  for (int y = 0; y < im.height; ++y) n += alpha(im, x, y) >= 128;
  return n;
}

// Mean colour of the pixels at least half covered.
struct Colour {
  double r = 0, g = 0, b = 0;
};
Colour mean_colour(const PngImage& im) {
  Colour c;
  int n = 0;
  for (size_t p = 0; p < im.pixels.size(); p += 4)
    if (im.pixels[p + 3] >= 128) c.r += im.pixels[p], c.g += im.pixels[p + 1], c.b += im.pixels[p + 2], ++n;
  if (n) c.r /= n, c.g /= n, c.b /= n;
  return c;
}

// ---- pictures -----------------------------------------------------------------------------------

TEST(PetalriseArt, ScreenPicturesAreOpaqueAndFillTheScreen) {
  double mean_red[3] = {};
  double mean_blue[3] = {};
  const ResourceFile screens[] = {TITLE_SLIDE, BACKGROUND, BACKGROUND_END};
  for (int i = 0; i < 3; ++i) {
    const PngImage im = picture(screens[i]);
    ASSERT_FALSE(im.empty()) << screens[i].path;
    EXPECT_EQ(im.width, 1024) << screens[i].path;
    EXPECT_EQ(im.height, 768) << screens[i].path;
    size_t translucent = 0;
    for (size_t p = 0; p < im.pixels.size(); p += 4) {
      if (im.pixels[p + 3] != 255) ++translucent;
      mean_red[i] += im.pixels[p];
      mean_blue[i] += im.pixels[p + 2];
    }
    EXPECT_EQ(translucent, 0u) << screens[i].path << " is opaque";
    mean_red[i] /= im.width * im.height;
    mean_blue[i] /= im.width * im.height;
  }
  EXPECT_GT(mean_blue[1], mean_red[1] + 20) << "a blue day sky";
  EXPECT_GT(mean_red[2] - mean_blue[2], mean_red[1] - mean_blue[1] + 5) << "the end sky is warmer";
}

// Pixels a world unit covers on a 1024 x 768 screen: in play (the view is 20 units high at the
// plant's depth, signs stand 5 units further back) and in the HUD (30 units high).
constexpr double PLAY_PX = 768 / 20.0, SIGN_PX = PLAY_PX * 10 / 15, HUD_PX = 768 / 30.0;

// Every sprite, with the size in world units of the quad the game stretches it over, its usual
// height on screen (0 for the stretched ones), and how much of the picture its subject covers
// (alpha of at least half).
struct SpriteCase {
  ResourceFile file;
  double width, height;
  double screen_height;
  double min_cover, max_cover;
  bool clear_corners;  // transparent all round the subject
};
const SpriteCase SPRITES[] = {
    {GROUND, 30, 15, 15 * PLAY_PX, 0.88, 0.98, false},
    {TUTORIAL_1, 12, 6, 6 * SIGN_PX, 0.7, 0.9, false},
    {TUTORIAL_2, 12, 6, 6 * SIGN_PX, 0.7, 0.9, false},
    {TUTORIAL_3, 12, 6, 6 * SIGN_PX, 0.7, 0.9, false},
    {CLOUD, 2, 1, 0, 0.15, 0.6, true},  // stretched to random proportions; drawn wide
    {BAR_BACK, 22, 1.35, 1.35 * HUD_PX, 0.85, 1.0, true},
    {BAR_FRONT, 22, 1.35, 0.95 * HUD_PX, 0.9, 1.0, true},
    {LEAF, 0.45, 1, 1 * PLAY_PX, 0.35, 0.75, true},
    {FLOWER_HEAD, 1, 1, 2 * PLAY_PX, 0.5, 0.8, true},
    {FLOWER_HEAD_SMILE, 1, 1, 2 * PLAY_PX, 0.5, 0.8, true},
    {FLOWER_HEAD_THE_END, 1, 1, 4.5 * PLAY_PX, 0.5, 0.8, true},
    {FLOWER_PETAL, 2, 1, 0.24 * 2 * PLAY_PX, 0.3, 0.8, true},
    {FLOWER_PETAL_THE_END, 2, 1, 0.24 * 4.5 * PLAY_PX, 0.3, 0.8, true},
    {FLOWER_STEM, 0.25, 1, 0, 0.3, 0.6, true},  // its width follows the head, its length the stem
    {BOY_0, 0.6, 1, 1 * PLAY_PX, 0.25, 0.7, true},
    {BOY_1, 0.6, 1, 1 * PLAY_PX, 0.25, 0.7, true},
    {GIRL_0, 0.6, 1, 1 * PLAY_PX, 0.25, 0.7, true},
    {GIRL_1, 0.6, 1, 1 * PLAY_PX, 0.25, 0.7, true},
    {ROCK_0, 1.6, 1.6, 1.6 * PLAY_PX, 0.5, 0.85, true},
    {ROCK_1, 1.6, 1.6, 1.6 * PLAY_PX, 0.5, 0.85, true},
    {BUBBLE, 1, 1, 2 * PLAY_PX, 0.0, 0.12, true},  // see-through but for its rim and shine
};

TEST(PetalriseArt, SpritesHaveTheProportionsOfTheirQuadsAndTransparentSurroundings) {
  for (const SpriteCase& sc : SPRITES) {
    const PngImage im = picture(sc.file);
    if (im.empty()) continue;
    const char* path = sc.file.path;
    // The wide and tall sprites are the ones with a set shape; the stem and the cloud are stretched.
    EXPECT_NEAR(static_cast<double>(im.width) / im.height, sc.width / sc.height, 0.02 * sc.width / sc.height) << path;
    EXPECT_GE(std::min(im.width, im.height), 32) << path;
    EXPECT_LE(std::max(im.width, im.height), 1024) << path;
    // The game samples only the full-size picture: much more than twice the size it is drawn at,
    // its outlines would break up; much less, and it would be blurred.
    if (sc.screen_height > 0) {
      EXPECT_LE(im.height, 2.2 * sc.screen_height) << path << " is shrunk too far on screen";
      EXPECT_GE(im.height, 0.8 * sc.screen_height) << path << " is blown up on screen";
    }
    const double cover = covered(im, 0, 0, 1, 1);
    EXPECT_GE(cover, sc.min_cover) << path;
    EXPECT_LE(cover, sc.max_cover) << path;
    if (sc.clear_corners) {
      for (int x : {0, im.width - 1})
        for (int y : {0, im.height - 1}) EXPECT_EQ(alpha(im, x, y), 0) << path << " corner " << x << "," << y;
    }
  }
}

TEST(PetalriseArt, GroundIsSoilBelowItsTopTenthWithGrassAlongTheEdge) {
  const PngImage im = picture(GROUND);
  ASSERT_FALSE(im.empty());
  EXPECT_EQ(covered(im, 0, 0.1, 1, 1, 255), 1.0) << "the soil is opaque below the top tenth";
  const double blades = covered(im, 0, 0, 1, 0.04);
  EXPECT_GT(blades, 0.05) << "grass pokes up into the top strip";
  EXPECT_LT(blades, 0.7) << "with sky between the blades";
  const uint8_t* grass = px(im, im.width / 2, static_cast<int>(im.height * 0.09));
  EXPECT_GT(grass[1], grass[0]) << "green along the edge";
  EXPECT_GT(grass[1], grass[2]);
  int brown = 0, n = 0;
  for (int y = im.height / 4; y < im.height; y += 7)
    for (int x = 0; x < im.width; x += 7, ++n) brown += px(im, x, y)[0] > px(im, x, y)[2] + 20;
  EXPECT_GT(brown, n * 0.8) << "the body of the ground is earth coloured";
}

TEST(PetalriseArt, SignsAreBoardsWithTheirOwnLightLettering) {
  std::vector<PngImage> signs;
  for (const ResourceFile& f : {TUTORIAL_1, TUTORIAL_2, TUTORIAL_3}) {
    signs.push_back(picture(f));
    const PngImage& im = signs.back();
    if (im.empty()) continue;
    EXPECT_GT(covered(im, 0.1, 0.15, 0.9, 0.85, 255), 0.97) << f.path << ": a solid board";
    // The lettering is cream on brown wood: count the near-white pixels in the middle.
    int light = 0, n = 0;
    for (int y = im.height / 5; y < im.height * 4 / 5; ++y)
      for (int x = im.width / 10; x < im.width * 9 / 10; ++x, ++n) {
        const uint8_t* p = px(im, x, y);
        light += p[0] > 220 && p[1] > 210 && p[2] > 180;
      }
    EXPECT_GT(light, n * 0.04) << f.path << ": the text is written large";
    EXPECT_LT(light, n * 0.4) << f.path;
  }
  ASSERT_EQ(signs.size(), 3u);
  EXPECT_NE(signs[0].pixels, signs[1].pixels);
  EXPECT_NE(signs[1].pixels, signs[2].pixels);
  EXPECT_NE(signs[0].pixels, signs[2].pixels);
}

TEST(PetalriseArt, BarFillIsLightOverADarkFrame) {
  // The game tints both with (1, 1 - k, 1 - k) to flash red: only a light fill shows it.
  const Colour front = mean_colour(picture(BAR_FRONT));
  EXPECT_GT(std::min({front.r, front.g, front.b}), 215.0);
  const Colour back = mean_colour(picture(BAR_BACK));
  EXPECT_LT(std::max({back.r, back.g, back.b}), 60.0);
}

TEST(PetalriseArt, LeafIsALightSilhouetteStandingOnTheMiddleOfItsBottomEdge) {
  const PngImage im = picture(LEAF);
  ASSERT_FALSE(im.empty());
  const Colour c = mean_colour(im);
  EXPECT_GT(std::min({c.r, c.g, c.b}), 200.0) << "light, so the game's tint gives its colour";
  const int W = im.width, H = im.height;
  EXPECT_GE(alpha(im, W / 2, H - 1), 128) << "the stalk meets the bottom edge at its middle";
  EXPECT_LE(row_width(im, H - 1), W / 5) << "only the stalk touches the bottom";
  int widest = 0;
  for (int y = 0; y < H; ++y)
    if (row_width(im, y) > row_width(im, widest)) widest = y;
  EXPECT_GT(widest, H / 5);
  EXPECT_LT(widest, H * 3 / 4);
  EXPECT_GE(row_width(im, widest), W * 0.75) << "the blade fills the quad's width";
  EXPECT_LE(row_width(im, H / 30), W / 4) << "it narrows to a tip at the top";
  EXPECT_GT(row_width(im, H / 30), 0);
  // Symmetric about the middle: the stem carries it upright.
  int left = 0, right = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W / 2; ++x) left += alpha(im, x, y) >= 128, right += alpha(im, W - 1 - x, y) >= 128;
  EXPECT_NEAR(left, right, 0.1 * (left + right));
}

TEST(PetalriseArt, PetalsPointRightFromTheMiddleOfTheirLeftEdge) {
  for (const ResourceFile& f : {FLOWER_PETAL, FLOWER_PETAL_THE_END}) {
    const PngImage im = picture(f);
    if (im.empty()) continue;
    const int W = im.width, H = im.height;
    EXPECT_GE(alpha(im, 1, H / 2), 128) << f.path << ": the base touches the left edge's middle";
    EXPECT_LE(column_height(im, 1), H / 4) << f.path << ": a narrow base";
    int widest = 0;
    for (int x = 0; x < W; ++x)
      if (column_height(im, x) > column_height(im, widest)) widest = x;
    EXPECT_GT(widest, W / 3) << f.path << ": fullest towards its end";
    EXPECT_LT(widest, W * 9 / 10) << f.path;
    EXPECT_GE(column_height(im, widest), H * 0.75) << f.path;
    EXPECT_GE(alpha(im, W * 95 / 100, H / 2), 128) << f.path << ": it reaches the right edge";
    EXPECT_LE(column_height(im, W * 98 / 100), column_height(im, widest) / 2) << f.path << ": rounded off";
  }
}

TEST(PetalriseArt, FlowerHeadsAreDiscsAndTheClosingOneIsBigAndGolden) {
  const PngImage plain = picture(FLOWER_HEAD), smile = picture(FLOWER_HEAD_SMILE), end = picture(FLOWER_HEAD_THE_END);
  ASSERT_FALSE(plain.empty() || smile.empty() || end.empty());
  for (const PngImage* im : {&plain, &smile, &end}) {
    const int S = im->width;
    EXPECT_EQ(alpha(*im, S / 2, S / 2), 255);
    // Round: covered within 0.85 of the half side, clear outside it on the diagonals.
    for (int k = 0; k < 8; ++k) {
      const double a = k * 3.14159265 / 4, r = S / 2.0;
      EXPECT_EQ(alpha(*im, static_cast<int>(r + 0.8 * r * std::cos(a)), static_cast<int>(r + 0.8 * r * std::sin(a))), 255);
    }
    EXPECT_EQ(alpha(*im, S * 15 / 100, S * 15 / 100), 0);
  }
  // The smiling face: dark eyes and mouth over the upper middle where the plain head has none.
  auto dark = [](const PngImage& im) {
    int n = 0;
    for (int y = im.height / 4; y < im.height * 3 / 4; ++y)
      for (int x = im.width / 4; x < im.width * 3 / 4; ++x) n += px(im, x, y)[0] < 80 && alpha(im, x, y) == 255;
    return n;
  };
  EXPECT_GT(dark(smile), dark(plain) + plain.width * plain.height / 100);
  EXPECT_GE(end.width, 2 * plain.width) << "drawn 2.25 units large: it needs the pixels";
  const Colour gold = mean_colour(end);
  EXPECT_GT(gold.r, 200.0);
  EXPECT_GT(gold.g, 140.0);
  EXPECT_LT(gold.b, gold.g - 60) << "golden";
}

TEST(PetalriseArt, StemRunsUpTheMiddleFromEdgeToEdge) {
  const PngImage im = picture(FLOWER_STEM);
  ASSERT_FALSE(im.empty());
  for (int y : {0, im.height / 2, im.height - 1}) {
    EXPECT_EQ(alpha(im, im.width / 2, y), 255) << "row " << y;
    EXPECT_EQ(alpha(im, 0, y), 0) << "row " << y;
    EXPECT_EQ(alpha(im, im.width - 1, y), 0) << "row " << y;
  }
  const Colour c = mean_colour(im);
  EXPECT_GT(c.g, c.r + 30);
  EXPECT_GT(c.g, c.b + 30);
}

TEST(PetalriseArt, AnimationFramesMatchInSizeAndDiffer) {
  const ResourceFile PAIRS[][2] = {{BOY_0, BOY_1}, {GIRL_0, GIRL_1}, {ROCK_0, ROCK_1}};
  for (const auto& pair : PAIRS) {
    const PngImage a = picture(pair[0]), b = picture(pair[1]);
    ASSERT_FALSE(a.empty() || b.empty()) << pair[0].path;
    ASSERT_EQ(a.width, b.width) << pair[0].path;
    ASSERT_EQ(a.height, b.height) << pair[0].path;
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) changed += (alpha(a, x, y) >= 128) != (alpha(b, x, y) >= 128);
    EXPECT_GT(changed, a.width * a.height / 25) << pair[0].path << ": the second frame moves";
  }
  // The boy and the girl are told apart at a glance.
  EXPECT_NE(picture(BOY_0).pixels, picture(GIRL_0).pixels);
}

TEST(PetalriseArt, BubbleIsSeeThroughWithARimAndAShine) {
  const PngImage im = picture(BUBBLE);
  ASSERT_FALSE(im.empty());
  const int S = im.width;
  double sum = 0;
  for (size_t p = 3; p < im.pixels.size(); p += 4) sum += im.pixels[p];
  EXPECT_LT(sum / (S * S), 0.25 * 255) << "mostly see-through";
  EXPECT_LT(alpha(im, S / 2, S / 2), 40) << "what it holds shows through the middle";
  int rim = 0;
  for (int k = 0; k < 16; ++k) {
    const double a = k * 3.14159265 / 8, r = S / 2.0 - 3;
    rim += alpha(im, static_cast<int>(S / 2.0 + r * std::cos(a)), static_cast<int>(S / 2.0 + r * std::sin(a))) >= 90;
  }
  EXPECT_EQ(rim, 16) << "a visible rim all round";
  int shine = 0;
  for (size_t p = 0; p < im.pixels.size(); p += 4)
    shine += im.pixels[p] > 240 && im.pixels[p + 1] > 240 && im.pixels[p + 2] > 240 && im.pixels[p + 3] > 180;
  EXPECT_GT(shine, S * S / 200) << "a white highlight";
}

TEST(PetalriseArt, TheFontRendersTheGamesTextsWithItsLicenceBeside) {
  FontFace face;
  ASSERT_EQ(face.open_file(in_run(FONT.path).c_str(), 56), "");
  for (char c : std::string("You grew 12 meters. Press 'r' to restart.+-!%")) {
    const GlyphImage g = rasterise_glyph(face.face(), static_cast<unsigned char>(c));
    if (c != ' ') {
      EXPECT_GT(g.width * g.rows, 0) << "glyph '" << c << "'";
    }
    EXPECT_GT(g.advance, 0.0f) << "glyph '" << c << "'";
  }
  EXPECT_TRUE(std::filesystem::exists(in_run("res/fonts/TCCEB.LICENSE.txt")));
}

// ---- sounds -------------------------------------------------------------------------------------

// A sound as the audio layer decodes it, in the channels the file has.
struct Decoded {
  int file_rate = 0;
  DecodedAudio audio;
  double seconds() const { return audio.rate ? static_cast<double>(audio.frames()) / audio.rate : 0; }
  float at(size_t frame, int channel) const { return audio.samples[frame * audio.channels + channel]; }
};

Decoded decode(const std::string& path) {
  Decoded d;
  const std::unique_ptr<AudioDecoder> probe = AudioDecoder::open_file(in_run(path), 44100);
  if (!probe) {
    ADD_FAILURE() << "the audio layer cannot open " << path;
    return d;
  }
  d.file_rate = probe->source_rate();
  d.audio = decode_audio_file(in_run(path), 44100, std::clamp(probe->source_channels(), 1, 2));
  EXPECT_FALSE(d.audio.empty()) << path;
  return d;
}

float db(double gain) { return static_cast<float>(20 * std::log10(std::max(gain, 1e-9))); }

// What a linear predictor fitted to the whole channel (order 16) fails to foresee at each frame,
// running round the loop from the end into the start: a sound's usual surprise per frame. A seam
// that jumps is a surprise there; in a smooth, low sound even a small jump is one.
std::vector<double> prediction_error(const Decoded& d, int channel) {
  constexpr int ORDER = 16;
  const long n = static_cast<long>(d.audio.frames());
  auto x = [&](long i) { return static_cast<double>(d.at(static_cast<size_t>(((i % n) + n) % n), channel)); };
  double r[ORDER + 1] = {};
  for (int k = 0; k <= ORDER; ++k)
    for (long i = 0; i < n; ++i) r[k] += x(i) * x(i - k);
  // Levinson-Durbin: predictor a[1..ORDER] from the autocorrelation.
  double a[ORDER + 1] = {1}, err = r[0] * (1 + 1e-9);
  for (int m = 1; m <= ORDER && err > 0; ++m) {
    double acc = r[m];
    for (int k = 1; k < m; ++k) acc -= a[k] * r[m - k];
    const double refl = acc / err;
    double prev[ORDER + 1];
    std::copy(a, a + ORDER + 1, prev);
    a[m] = refl;
    for (int k = 1; k < m; ++k) a[k] = prev[k] - refl * prev[m - k];
    err *= 1 - refl * refl;
  }
  std::vector<double> e(static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) {
    double guess = 0;
    for (int k = 1; k <= ORDER; ++k) guess += a[k] * x(i - k);
    e[static_cast<size_t>(i)] = std::fabs(x(i) - guess);
  }
  return e;
}

// RMS of one channel over frames [from, from + count).
double window_rms(const Decoded& d, int channel, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(d.at(i, channel)) * d.at(i, channel);
  return std::sqrt(sum / count);
}

enum class Use { EFFECT, LOOP, MUSIC };
struct SoundCase {
  ResourceFile file;
  Use use;
  double min_seconds, max_seconds;
};
const SoundCase SOUNDS[] = {
    {LOOP_PLANT_GROW, Use::LOOP, 2, 10}, {LOOP_RAIN, Use::LOOP, 2, 10},       {LOOP_SUNNY, Use::LOOP, 4, 15},
    {PLANT_HURT, Use::EFFECT, 0.1, 1},   {FLOWER_SPAWN, Use::EFFECT, 0.2, 1.5}, {FLOWER_POOF, Use::EFFECT, 0.1, 1},
    {KID_SURPRISE, Use::EFFECT, 0.1, 0.8}, {BUBBLE_SPAWN, Use::EFFECT, 0.1, 0.8}, {CLAP, Use::EFFECT, 2, 4},
    {MUSIC, Use::MUSIC, 30, 60},
};

TEST(PetalriseSounds, EverySoundIsAudibleUnclippedAndOfItsLength) {
  for (const SoundCase& sc : SOUNDS)
    for (const std::string& path : resource_paths(sc.file)) {
      const Decoded d = decode(path);
      if (d.audio.empty()) continue;
      EXPECT_EQ(d.file_rate, 44100) << path;
      EXPECT_GE(d.seconds(), sc.min_seconds) << path;
      EXPECT_LE(d.seconds(), sc.max_seconds) << path;
      float peak = 0;
      size_t full_scale = 0;
      for (float v : d.audio.samples) {
        peak = std::max(peak, std::fabs(v));
        full_scale += std::fabs(v) >= 0.999f;
      }
      EXPECT_GT(db(peak), sc.use == Use::EFFECT ? -6.0f : -12.0f) << path << " is too quiet";
      EXPECT_LT(db(peak), -1.0f) << path << " leaves no headroom";
      EXPECT_EQ(full_scale, 0u) << path << " is clipped";
      if (sc.use == Use::EFFECT) {
        // A one-shot starts and stops at rest, or it clicks.
        for (int c = 0; c < d.audio.channels; ++c) {
          EXPECT_LT(std::fabs(d.at(0, c)), 0.01f) << path;
          EXPECT_LT(std::fabs(d.at(d.audio.frames() - 1, c)), 0.01f) << path;
        }
      }
    }
}

TEST(PetalriseSounds, LoopsAndTheMusicRunFromTheirEndIntoTheirStart) {
  for (const SoundCase& sc : SOUNDS) {
    if (sc.use == Use::EFFECT) continue;
    const char* path = sc.file.path;
    const Decoded d = decode(path);
    if (d.audio.empty()) continue;
    const size_t n = d.audio.frames(), WINDOW = 2205;  // 50 ms
    for (int c = 0; c < d.audio.channels; ++c) {
      // Going on from the end into the start is no more surprising than anywhere else.
      std::vector<double> surprise = prediction_error(d, c);
      const double at_seam = std::max({surprise[0], surprise[1], surprise[2]});
      std::nth_element(surprise.begin(), surprise.begin() + n * 999 / 1000, surprise.end());
      EXPECT_LE(at_seam, surprise[n * 999 / 1000]) << path << " channel " << c << ": the seam jumps";
      // It plays through the seam at an even level, neither fading out and in nor changing.
      const float end = db(window_rms(d, c, n - WINDOW, WINDOW)), start = db(window_rms(d, c, 0, WINDOW));
      const float whole = db(window_rms(d, c, 0, n));
      EXPECT_GT(end, whole - 8) << path << " channel " << c << " fades out";
      EXPECT_GT(start, whole - 8) << path << " channel " << c << " fades in";
    }
  }
}

// RMS over the sounding part (samples within 40 dB of the peak), so silence does not dilute it.
double active_rms(const Decoded& d) {
  float peak = 0;
  for (float v : d.audio.samples) peak = std::max(peak, std::fabs(v));
  double sum = 0;
  size_t n = 0;
  for (float v : d.audio.samples)
    if (std::fabs(v) > peak * 0.01f) sum += static_cast<double>(v) * v, ++n;
  return n ? std::sqrt(sum / n) : 0;
}

TEST(PetalriseSounds, EffectsStandOutOverTheMusicAndTheRain) {
  // The game plays the music at half volume and the rain at 0.45; effects at 0.25 to 1.
  const float music = db(active_rms(decode(MUSIC.path)) * 0.5), rain = db(active_rms(decode(LOOP_RAIN.path)) * 0.45);
  for (const ResourceFile& set : {PLANT_HURT, FLOWER_SPAWN, FLOWER_POOF, KID_SURPRISE, BUBBLE_SPAWN, CLAP}) {
    double sum = 0;
    const std::vector<std::string> paths = resource_paths(set);
    for (const std::string& path : paths) sum += db(active_rms(decode(path)));
    const double effect = sum / paths.size();
    EXPECT_GE(effect, music + 4) << set.path << " would drown in the music";
    EXPECT_GE(effect, rain + 4) << set.path << " would drown in the rain";
  }
  EXPECT_GT(music, rain - 3) << "the tune carries over the rain";
}

TEST(PetalriseSounds, VariantsOfASetSoundDifferent) {
  for (const ResourceFile& set : {PLANT_HURT, FLOWER_SPAWN, FLOWER_POOF, KID_SURPRISE, BUBBLE_SPAWN}) {
    std::vector<std::vector<float>> seen;
    for (const std::string& path : resource_paths(set)) {
      const Decoded d = decode(path);
      for (const std::vector<float>& other : seen) EXPECT_NE(d.audio.samples, other) << path << " repeats a variant";
      seen.push_back(d.audio.samples);
    }
  }
}

}  // namespace
