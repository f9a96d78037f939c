// puffquake's files in the generated art pack, read back through the game's own decoders: every
// file the game loads exists; screens are opaque, sprites stand on transparent ground with their
// anchors where the drawing expects them; every sound is short or loops, and none of them, played
// at full scale into the microphone, reads as breath.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/audio_decode.h"
#include "audio/spectrum.h"
#include "breath.h"
#include "puff_resources.h"
#include "tga.h"

namespace {

using namespace puff_files;

std::string in_run(const char* path) { return std::string(PUFF_RUN_DIR) + "/" + path; }

TgaImage picture(const char* path) {
  TgaImage img;
  EXPECT_TRUE(img.read(in_run(path).c_str())) << path;
  EXPECT_EQ(img.bits_per_pixel, 32) << path;
  return img;
}

int alpha(const TgaImage& img, int x, int y) {
  return img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + 3];
}

// Share of pixels with alpha at least `a` in a rectangle given in fractions of the picture.
double covered(const TgaImage& img, double x0, double y0, double x1, double y1, int a = 128) {
  int n = 0, hit = 0;
  for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y) {
    for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
      ++n;
      hit += alpha(img, x, y) >= a;
    }
  }
  return n ? static_cast<double>(hit) / n : 0.0;
}

TEST(PuffArt, ScreensBackdropAndGraphBackingAreOpaque) {
  for (const char* path : {BACKGROUND, TITLE, INSTRUCTIONS, SPECTRUM_BG}) {
    const TgaImage img = picture(path);
    ASSERT_FALSE(img.pixels.empty()) << path;
    EXPECT_EQ(img.width, img.height) << path << " is drawn over the square world";
    EXPECT_EQ(covered(img, 0, 0, 1, 1, 255), 1.0) << path;
  }
}

TEST(PuffArt, SpritesStandOnTransparentGround) {
  for (const char* path : {INK_GLOP, WINDMILL_BASE, WINDMILL_WHEEL, WINDMILL_WHEEL_BLUR, BALLOON, BOY_BODY,
                           BOY_HEAD, BOY_HEAD_DOWN, GIRL_HEAD, GIRL_BODY, GIRL_ARM}) {
    const TgaImage img = picture(path);
    ASSERT_FALSE(img.pixels.empty()) << path;
    EXPECT_EQ(alpha(img, 0, 0), 0) << path;
    EXPECT_EQ(alpha(img, img.width - 1, 0), 0) << path;
    const double body = covered(img, 0, 0, 1, 1);
    EXPECT_GT(body, 0.05) << path;
    EXPECT_LT(body, 0.9) << path;
  }
  const TgaImage string = picture(STRING);
  EXPECT_EQ(covered(string, 0, 0, 1, 1, 255), 1.0) << "the string is drawn tinted black at a fixed width";
}

TEST(PuffArt, AnchorsSitWhereTheDrawingPutsThem) {
  const TgaImage base = picture(WINDMILL_BASE);
  EXPECT_EQ(base.height, 2 * base.width);
  EXPECT_GT(covered(base, 0.45, 0.0, 0.55, 0.05), 0.5) << "the cap under the hub, at the top centre";
  EXPECT_GT(covered(base, 0.35, 0.9, 0.65, 1.0), 0.9) << "the tower stands on the bottom edge";

  const TgaImage balloon = picture(BALLOON);
  EXPECT_GT(covered(balloon, 0.47, 0.95, 0.53, 1.0), 0.5) << "the knot at the bottom centre";
  EXPECT_EQ(covered(balloon, 0.0, 0.9, 0.3, 1.0), 0.0);
  EXPECT_GT(covered(balloon, 0.2, 0.2, 0.8, 0.6), 0.9) << "the body above the knot";

  const TgaImage arm = picture(GIRL_ARM);
  EXPECT_GT(covered(arm, 0.9, 0.9, 0.97, 0.97), 0.5) << "the shoulder at the lower right";
  EXPECT_EQ(covered(arm, 0.0, 0.8, 0.2, 1.0), 0.0) << "nothing hangs down on the left";
  EXPECT_EQ(covered(arm, 0.8, 0.0, 1.0, 0.2), 0.0) << "nothing reaches up on the right";
  EXPECT_GT(covered(arm, 0.1, 0.2, 0.3, 0.4), 0.2) << "the gun reaches up and to the left";
}

// Mean breath level of a sound played at full scale into the microphone, window by window.
float breath_of(const DecodedAudio& audio) {
  SpectrumAnalyzer analyzer;
  std::vector<float> window(SpectrumAnalyzer::SIZE), spectrum(SpectrumAnalyzer::BINS);
  float worst = 0;
  const size_t frames = audio.frames();
  for (size_t start = 0; start + SpectrumAnalyzer::SIZE <= frames; start += SpectrumAnalyzer::SIZE) {
    for (int i = 0; i < SpectrumAnalyzer::SIZE; ++i) {
      const size_t f = (start + i) * audio.channels;
      float v = 0;
      for (int c = 0; c < audio.channels; ++c) v += audio.samples[f + c];
      window[static_cast<size_t>(i)] = v / audio.channels;
    }
    analyzer.analyze(window.data(), spectrum.data());
    BreathInput input;
    FrameCues cues;
    input.analyze({spectrum.data(), 0}, 0.0f, cues);
    worst = std::max(worst, input.breath_level);
  }
  return worst;
}

TEST(PuffArt, NoSoundReadsAsBreathAtFullScale) {
  std::vector<std::string> paths(std::begin(SAMPLES), std::end(SAMPLES));
  paths.push_back(MUSIC);
  for (const std::string& path : paths) {
    const DecodedAudio audio = decode_audio_file(in_run(path.c_str()), 44100, 1);
    ASSERT_FALSE(audio.empty()) << path;
    const double seconds = static_cast<double>(audio.frames()) / 44100;
    if (path != MUSIC) {
      EXPECT_GT(seconds, 0.2) << path;
      EXPECT_LT(seconds, 2.0) << path;
    } else {
      EXPECT_GT(seconds, 20.0);
    }
    float peak = 0;
    for (float v : audio.samples) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.3f) << path << " is audible";
    // A tenth of the whoosh threshold: even full scale at the microphone does not blow.
    EXPECT_LT(breath_of(audio), BreathInput::WHOOSH_LEVEL / 10) << path;
  }
}

}  // namespace
