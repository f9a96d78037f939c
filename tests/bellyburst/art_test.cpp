// The generated art pack as bellyburst reads it: every file of the resource list loads through
// the game's own decoders; the body picture is transparent exactly where the parts drawn beneath
// it must show, opaque inside the belly and light where the HUD prints; screens are opaque 4:3;
// sprites float on transparent surroundings; sounds are short and loud enough, the chain sounds
// rise, and the music loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_decode.h"
#include "belly_resources.h"
#include "tga.h"

namespace {

namespace files = belly_files;

std::string in_run(const char* path) { return std::string(BELLYBURST_RUN_DIR) + "/" + path; }

TgaImage load(const char* path) {
  TgaImage image;
  EXPECT_EQ(prepare_tga_texture(in_run(path).c_str(), image, false), TgaLoadStatus::OK) << path;
  return image;
}

const uint8_t* pixel(const TgaImage& im, int x, int y) {
  return &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4];
}

// The background at world (x, y): the picture spans x -4..4 and y 0..6.
const uint8_t* at_world(const TgaImage& im, double x, double y) {
  const int px = std::clamp(static_cast<int>((x + 4) / 8 * im.width), 0, im.width - 1);
  const int py = std::clamp(static_cast<int>((6 - y) / 6 * im.height), 0, im.height - 1);
  return pixel(im, px, py);
}

std::vector<const char*> sprites() {
  std::vector<const char*> out(std::begin(files::OVERLAYS), std::end(files::OVERLAYS));
  for (const char* p : {files::BUBBLE, files::MOUSE_GOO, files::SELECTION, files::SPECIAL_GLOW, files::HEAD,
                        files::ARM_RIGHT, files::ARM_LEFT, files::LEG_RIGHT, files::LEG_LEFT, files::SMOKE, files::BURST})
    out.push_back(p);
  return out;
}

DecodedAudio decode(const char* path) { return decode_audio_file(in_run(path), 44100, 1); }

float peak_of(const DecodedAudio& a) {
  float p = 0;
  for (float v : a.samples) p = std::max(p, std::fabs(v));
  return p;
}

// Mean pitch of the first `seconds` from the rate of upward zero crossings where it is loud,
// after a low-pass (four one-pole passes at about 2.5 kHz) that keeps the notes' fundamentals
// and drops the strike's bright partials.
float pitch_estimate(const DecodedAudio& a, double seconds) {
  const size_t end = std::min(a.samples.size(), static_cast<size_t>(seconds * 44100));
  std::vector<float> low(a.samples.begin(), a.samples.begin() + static_cast<long>(end));
  const float k = 1 - std::exp(-2 * 3.14159265f * 2500 / 44100);
  for (int pass = 0; pass < 4; ++pass) {
    float y = 0;
    for (float& v : low) v = y += k * (v - y);
  }
  DecodedAudio filtered;
  filtered.samples = low;
  const float loud = peak_of(filtered) * 0.3f;
  size_t crossings = 0, frames = 0;
  for (size_t i = 1; i < end; ++i) {
    const float p = low[i - 1], q = low[i];
    if (std::fabs(q) < loud && std::fabs(p) < loud && !(p < 0 && q >= 0)) continue;
    ++frames;
    crossings += p < 0 && q >= 0;
  }
  return frames ? static_cast<float>(crossings) * 44100 / frames : 0;
}

}  // namespace

TEST(BellyburstArt, ScreensAreOpaqueAndFourByThree) {
  for (const char* path : {files::TITLE, files::INSTRUCTIONS}) {
    const TgaImage im = load(path);
    EXPECT_EQ(im.width * 3, im.height * 4) << path;
    int see_through = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) see_through += pixel(im, x, y)[3] != 255;
    EXPECT_EQ(see_through, 0) << path;
  }
}

// Unlike the other games' backdrops, this one is drawn over the body's parts: it must let them
// show, and keep the belly and the HUD card solid.
TEST(BellyburstArt, TheBodyPictureShowsThePartsBeneathAndHoldsTheBellyAndTheHud) {
  const TgaImage im = load(files::BACKGROUND);
  EXPECT_EQ(im.width * 3, im.height * 4);
  struct Point {
    double x, y;
    const char* what;
  };
  const Point SEE_THROUGH[] = {{-1.128, 5.6, "head"},      {-3.85, 3.45, "waving hand"}, {1.6, 3.0, "smoking hand"},
                               {-0.56, 0.17, "left shoe"}, {-1.46, 0.17, "right shoe"},  {1.75, 3.6, "smoke"}};
  for (const Point& p : SEE_THROUGH) EXPECT_EQ(at_world(im, p.x, p.y)[3], 0) << p.what;
  const Point SOLID[] = {{-3.3, 0.5, "belly floor, left"}, {1.0, 0.5, "belly floor, right"}, {-1.2, 3.0, "belly middle"},
                         {-3.3, 4.5, "belly, high left"},  {2.2, 4.5, "money figure"},       {2.6, 3.28, "chain figure"}};
  for (const Point& p : SOLID) EXPECT_EQ(at_world(im, p.x, p.y)[3], 255) << p.what;
  for (const Point& p : {SOLID[4], SOLID[5]}) {
    const uint8_t* c = at_world(im, p.x, p.y);
    EXPECT_GT(c[0] + c[1] + c[2], 3 * 200) << p.what << ": black figures need a light card";
  }
}

TEST(BellyburstArt, SpritesFloatOnTransparentSurroundings) {
  for (const char* path : sprites()) {
    const TgaImage im = load(path);
    EXPECT_EQ(im.bits_per_pixel, 32) << path;
    EXPECT_EQ(pixel(im, 0, 0)[3], 0) << path;
    EXPECT_EQ(pixel(im, im.width - 1, im.height - 1)[3], 0) << path;
    int covered = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) covered += pixel(im, x, y)[3] > 0;
    EXPECT_GT(covered, im.width * im.height / 20) << path;
  }
  // The bubble lets its figure show through its middle; the figures are light (they get tinted).
  const TgaImage bubble = load(files::BUBBLE);
  EXPECT_LT(pixel(bubble, bubble.width / 2, bubble.height / 2)[3], 64);
  for (const char* path : files::OVERLAYS) {
    const TgaImage im = load(path);
    int light = 0, opaque = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) {
        const uint8_t* c = pixel(im, x, y);
        if (c[3] < 250) continue;
        ++opaque;
        light += c[0] > 200 && c[1] > 200 && c[2] > 200;
      }
    EXPECT_GT(light, opaque / 3) << path;
  }
}

TEST(BellyburstArt, EffectsAreShortAndLoudAndTheChainSoundsRise) {
  for (const char* path : files::SAMPLES) {
    const DecodedAudio a = decode(path);
    ASSERT_FALSE(a.empty()) << path;
    const double seconds = static_cast<double>(a.samples.size()) / 44100;
    EXPECT_GT(seconds, 0.05) << path;
    EXPECT_LT(seconds, 1.5) << path;
    EXPECT_GT(peak_of(a), 0.5f) << path;
  }
  // Each chain sound opens a step higher than the one before (its first note alone).
  float previous = 0;
  for (int i = 0; i < files::CHAIN_COUNT; ++i) {
    const float pitch = pitch_estimate(decode(files::SAMPLES[files::CHAIN_SLOT + i]), 0.05);
    EXPECT_GT(pitch, previous) << files::SAMPLES[files::CHAIN_SLOT + i];
    previous = pitch;
  }
}

TEST(BellyburstArt, MusicLoopsWithoutAJumpAtTheSeam) {
  const DecodedAudio music = decode_audio_file(in_run(files::MUSIC), 44100, 2);
  ASSERT_FALSE(music.empty());
  const size_t frames = music.samples.size() / 2;
  EXPECT_GT(frames, 44100u * 10);
  // The last and first frames meet like any two neighbours inside the loop.
  double largest_step = 0;
  for (size_t i = 1; i < frames; ++i)
    largest_step = std::max(largest_step, static_cast<double>(std::fabs(music.samples[2 * i] - music.samples[2 * i - 2])));
  EXPECT_LE(std::fabs(music.samples[0] - music.samples[2 * (frames - 1)]), largest_step);
}
