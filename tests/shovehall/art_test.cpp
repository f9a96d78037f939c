// shovehall's generated files, read back through the game's own decoders: every picture of its
// resource list loads with the proportions of the sprite it is drawn on and the alpha the draw
// code relies on; the sounds decode, the fire loop has no seam, the cries are voiced and the
// explosions a low rumble, and the music's phrases open the singers' mouths fully while its rests
// close them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio_decode.h"
#include "shove_game.h"
#include "shove_resources.h"
#include "tga.h"

namespace {

const std::string RUN_DIR = SHOVEHALL_RUN_DIR;

std::string in_run(const char* path) { return RUN_DIR + "/" + path; }

TgaImage load(const char* path) {
  TgaImage image;
  EXPECT_EQ(prepare_tga_texture(in_run(path).c_str(), image, false), TgaLoadStatus::OK) << path;
  return image;
}

int alpha(const TgaImage& im, int x, int y) { return im.pixels[(static_cast<size_t>(y) * im.width + x) * 4 + 3]; }

struct Shape {
  const char* path;
  double aspect;  // width / height of the sprite the picture is drawn on
  bool opaque;    // drawn without blending: every pixel opaque
};

std::vector<Shape> every_picture() {
  using namespace shove_files;
  std::vector<Shape> all;
  for (int t = 0; t < TONES; ++t) {
    const double face = (t == 1 || t == 2) ? 0.75 : 1.0;
    all.push_back({FACES[2 * t].path, face, false});
    all.push_back({FACES[2 * t + 1].path, face, false});
    all.push_back({BODIES[t].path, 2.0 / 9, false});
  }
  for (const Picture& m : MOUTHS) all.push_back({m.path, 1, false});
  all.push_back({GUN_LEFT.path, 8.0 / 3, false});
  all.push_back({GUN_RIGHT.path, 8.0 / 3, false});
  for (const Picture& f : FIRES) all.push_back({f.path, 8.0 / 15, false});
  all.push_back({SELECTOR.path, 26.0 / 126, false});
  all.push_back({SELECTED.path, 1, false});
  all.push_back({BACKER.path, 1.5, true});
  all.push_back({GROUNDPLANE.path, 4.0 / 3, true});
  all.push_back({TITLE.path, 2, true});
  all.push_back({OPTION_CARD, 1, false});
  return all;
}

TEST(ShovehallArt, EveryPictureLoadsInItsSpritesProportions) {
  for (const Shape& s : every_picture()) {
    const TgaImage im = load(s.path);
    if (im.width == 0) continue;
    EXPECT_NEAR(static_cast<double>(im.width) / im.height, s.aspect, s.aspect * 0.03) << s.path;
    int clear_corners = 0, min_alpha = 255;
    for (int y = 0; y < im.height; ++y) {
      for (int x = 0; x < im.width; ++x) min_alpha = std::min(min_alpha, alpha(im, x, y));
    }
    for (auto [x, y] : {std::pair{0, 0}, {im.width - 1, 0}, {0, im.height - 1}, {im.width - 1, im.height - 1}}) {
      clear_corners += alpha(im, x, y) == 0;
    }
    if (s.opaque) {
      EXPECT_EQ(min_alpha, 255) << s.path;
    } else {
      EXPECT_GE(clear_corners, 3) << s.path << ": sprites stand on a transparent ground";
    }
  }
}

// Bodies and faces are drawn with an alpha test at 0.95: inside they are fully opaque, and only a
// thin anti-aliased rim lies between clear and opaque.
TEST(ShovehallArt, PeopleAreOpaqueInside) {
  using namespace shove_files;
  std::vector<const char*> people;
  for (const Picture& p : FACES) people.push_back(p.path);
  for (const Picture& p : BODIES) people.push_back(p.path);
  for (const char* path : people) {
    const TgaImage im = load(path);
    if (im.width == 0) continue;
    EXPECT_GE(alpha(im, im.width / 2, im.height / 2), 243) << path;
    int covered = 0, partial = 0;
    for (int y = 0; y < im.height; ++y) {
      for (int x = 0; x < im.width; ++x) {
        const int a = alpha(im, x, y);
        covered += a > 0;
        partial += a > 0 && a < 243;
      }
    }
    EXPECT_GT(covered, im.width * im.height / 4) << path;
    EXPECT_LT(partial, covered / 8) << path;
  }
}

DecodedAudio decode(const char* path) {
  DecodedAudio d = decode_audio_file(in_run(path), 44100, 2);
  EXPECT_FALSE(d.empty()) << path;
  return d;
}

float peak_of(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::fabs(x));
  return p;
}

TEST(ShovehallArt, EffectsDecodeShortAndBelowMinusOneDb) {
  for (const char* path : shove_files::SAMPLES) {
    const DecodedAudio d = decode(path);
    const double seconds = static_cast<double>(d.frames()) / d.rate;
    EXPECT_GT(seconds, 0.3) << path;
    EXPECT_LT(seconds, 6.0) << path;
    EXPECT_LT(peak_of(d.samples), 0.9f) << path;
    EXPECT_GT(peak_of(d.samples), 0.3f) << path;
  }
}

TEST(ShovehallArt, TheFireLoopHasNoSeam) {
  const DecodedAudio d = decode(shove_files::SAMPLES[4]);
  ASSERT_GT(d.frames(), 44100u);
  // The step from the last sample to the first is no bigger than the loop's ordinary steps.
  double largest_step = 0;
  for (size_t i = 1; i < d.frames(); ++i) largest_step = std::max(largest_step, std::fabs(d.samples[2 * i] - d.samples[2 * (i - 1)]) + 0.0);
  const double seam = std::fabs(d.samples[0] - d.samples[2 * (d.frames() - 1)]);
  EXPECT_LT(seam, largest_step * 0.5);
}

// Upward zero crossings of the mono mix a second, from the first to the last sample above a
// hundredth of the peak (the sound itself, without its silent ends).
double crossings_per_second(const DecodedAudio& d) {
  std::vector<float> mono(d.frames());
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = d.samples[2 * i] + d.samples[2 * i + 1];
  const float floor = peak_of(mono) / 100;
  const auto loud = [floor](float x) { return std::fabs(x) >= floor; };
  const auto first = std::find_if(mono.begin(), mono.end(), loud);
  const auto last = std::find_if(mono.rbegin(), mono.rend(), loud).base();
  if (first >= last) return 0;
  size_t count = 0;
  for (auto it = first + 1; it < last; ++it) count += *(it - 1) < 0 && *it >= 0;
  return count * static_cast<double>(d.rate) / static_cast<double>(last - first);
}

// A cry is the crowd's voices, far busier than the low rumble of a distant explosion.
TEST(ShovehallArt, TheCriesAreVoicedAndTheExplosionsALowRumble) {
  for (int i = 0; i < CRY_COUNT; ++i) {
    const char* path = shove_files::SAMPLES[SLOT_CRY + i];
    EXPECT_GT(crossings_per_second(decode(path)), 200) << path;
  }
  for (int i = 0; i < EXPLOSION_COUNT; ++i) {
    const char* path = shove_files::SAMPLES[SLOT_EXPLOSION + i];
    EXPECT_LT(crossings_per_second(decode(path)), 150) << path;
  }
}

// The singers' mouths follow the peak level of the last 1/50 s (the mean of both channels): fully
// open from 1/6, shut near 0.
TEST(ShovehallArt, TheMusicSingsLoudAndRestsInSilence) {
  const DecodedAudio d = decode(shove_files::MUSIC);
  const size_t window = 44100 / 50;
  std::vector<float> level;
  for (size_t w = 0; (w + 1) * window <= d.frames(); ++w) {
    float left = 0, right = 0;
    for (size_t i = w * window; i < (w + 1) * window; ++i) {
      left = std::max(left, std::fabs(d.samples[2 * i]));
      right = std::max(right, std::fabs(d.samples[2 * i + 1]));
    }
    level.push_back((left + right) / 2);
  }
  ASSERT_GT(level.size(), 50u * 20);
  int rests = 0, quiet_run = 0, open = 0, sounding = 0;
  for (float l : level) {
    quiet_run = l < 0.005f ? quiet_run + 1 : 0;
    if (quiet_run == 50) ++rests;  // a rest of a whole second
    sounding += l >= 0.05f;
    open += l >= 1.0f / 6;
  }
  EXPECT_GE(rests, 3);
  EXPECT_GT(open, sounding / 2) << "mouths would seldom open fully";
}

}  // namespace
