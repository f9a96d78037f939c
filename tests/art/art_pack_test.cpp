// Checks the generated art pack after the build: every file the goo tower games read exists and
// loads through the project's own TGA decoder and audio decoder, pictures carry the alpha the
// draw code relies on, sounds have sensible lengths and levels, the music loops without a jump,
// the font has the glyphs the HUD prints, and the generator writes the same bytes on every run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "audio_decode.h"
#include "tga.h"
#include "tower_resources.h"

namespace fs = std::filesystem;

namespace {

const std::string RUN_DIR = SUITE_RUN_DIR;
const char* const TOWER_PROGRAMS[] = {"gloopspire", "coilspire"};

enum class Kind { Screen, Backdrop, Sprite };
struct PictureCase {
  const char* path;
  Kind kind;
};
// What the goo tower games load (their resource list), and how they draw it.
const PictureCase TOWER_PICTURES[] = {
    {tower_files::BACKGROUND.path, Kind::Backdrop}, {tower_files::TITLE.path, Kind::Screen},
    {tower_files::INSTRUCTIONS.path, Kind::Screen}, {tower_files::CLOUD.path, Kind::Sprite},
    {tower_files::TOWER_BALL.path, Kind::Sprite},   {tower_files::GOO_BALL.path, Kind::Sprite},
    {tower_files::SPRING.path, Kind::Sprite},       {tower_files::SELECTOR.path, Kind::Sprite},
    {tower_files::ARROW.path, Kind::Sprite},
};
const char* const MUSIC = tower_files::MUSIC.path;
const char* const FONT = tower_files::FONT.path;

std::vector<std::string> squeaks() { return resource_paths(tower_files::SQUEAKS); }

std::vector<std::string> jingles() { return resource_paths(tower_files::WINS); }

std::string in_run(const char* program, const std::string& path) { return RUN_DIR + "/" + program + "/" + path; }

TgaImage load(const std::string& path) {
  TgaImage image;
  EXPECT_EQ(prepare_tga_texture(path.c_str(), image, false), TgaLoadStatus::OK) << path;
  return image;
}

uint8_t alpha(const TgaImage& im, int x, int y) { return im.pixels[(static_cast<size_t>(y) * im.width + x) * 4 + 3]; }

// Width of the covered part of a row (alpha above half).
int covered_width(const TgaImage& im, int y) {
  int n = 0;
  for (int x = 0; x < im.width; ++x) n += alpha(im, x, y) > 127;
  return n;
}

// A sound as the games' audio layer decodes it, with the rate and channels the file itself has.
struct Decoded {
  int file_rate = 0, file_channels = 0;
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved, at the mixer's 44100 Hz
  size_t frames() const { return channels ? samples.size() / channels : 0; }
};

Decoded decode(const std::string& path) {
  Decoded d;
  std::unique_ptr<AudioDecoder> probe = AudioDecoder::open_file(path, 44100);
  if (!probe) {
    ADD_FAILURE() << "the audio layer cannot open " << path;
    return d;
  }
  d.file_rate = probe->source_rate();
  d.file_channels = probe->source_channels();
  DecodedAudio audio = decode_audio_file(path, 44100, std::clamp(d.file_channels, 1, 2));
  EXPECT_FALSE(audio.empty()) << path;
  d.channels = audio.channels;
  d.rate = audio.rate;
  d.samples = std::move(audio.samples);
  return d;
}

float peak_of(const Decoded& d) {
  float p = 0;
  for (float v : d.samples) p = std::max(p, std::fabs(v));
  return p;
}

// RMS over the sounding part (frames within 40 dB of the peak), so silence does not dilute it.
float active_rms(const Decoded& d) {
  float floor = peak_of(d) * 0.01f;
  double sum = 0;
  size_t n = 0;
  for (float v : d.samples)
    if (std::fabs(v) > floor) sum += static_cast<double>(v) * v, ++n;
  return n ? static_cast<float>(std::sqrt(sum / n)) : 0;
}

float db(float gain) { return 20 * std::log10(std::max(gain, 1e-9f)); }

// Mean pitch from the rate of upward zero crossings where the sound is loud.
float pitch_estimate(const Decoded& d) {
  float loud = peak_of(d) * 0.3f;
  size_t crossings = 0, frames = 0;
  for (size_t i = 1; i < d.frames(); ++i) {
    float a = d.samples[(i - 1) * d.channels], b = d.samples[i * d.channels];
    if (std::fabs(b) < loud && std::fabs(a) < loud && !(a < 0 && b >= 0)) continue;
    ++frames;
    crossings += a < 0 && b >= 0;
  }
  return frames ? static_cast<float>(crossings) * d.rate / frames : 0;
}

std::vector<uint8_t> bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// ---- pictures ----

TEST(TowerPictures, EveryPictureLoadsAsATexture) {
  for (const char* program : TOWER_PROGRAMS)
    for (const PictureCase& pc : TOWER_PICTURES) {
      TgaImage im = load(in_run(program, pc.path));
      EXPECT_EQ(im.bits_per_pixel, 32) << program << " " << pc.path;
      EXPECT_GE(std::min(im.width, im.height), 32) << pc.path;
      EXPECT_LE(std::max(im.width, im.height), 2048) << pc.path;
      EXPECT_EQ(im.pixels.size(), static_cast<size_t>(im.width) * im.height * 4) << pc.path;
    }
}

TEST(TowerPictures, ScreensAndBackdropAreOpaqueAndShapedForTheirPlace) {
  for (const PictureCase& pc : TOWER_PICTURES) {
    if (pc.kind == Kind::Sprite) continue;
    TgaImage im = load(in_run("gloopspire", pc.path));
    int see_through = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) see_through += alpha(im, x, y) != 255;
    EXPECT_EQ(see_through, 0) << pc.path;
    if (pc.kind == Kind::Screen) {
      // Drawn as a square filling the 800 × 800 window.
      EXPECT_EQ(im.width, im.height) << pc.path;
      EXPECT_GE(im.width, 512) << pc.path;
    } else {
      // Stretched over the 16 × 30 world: square world units need the same proportions.
      EXPECT_NEAR(static_cast<double>(im.width) / im.height, 16.0 / 30.0, 0.01) << pc.path;
    }
  }
}

TEST(TowerPictures, BackdropHasGroundAtTheBottomAndSkyAbove) {
  TgaImage im = load(in_run("gloopspire", tower_files::BACKGROUND.path));
  auto px = [&](int x, int y) { return &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4]; };
  int mid = im.width / 2;
  const uint8_t* ground = px(mid, im.height - 1 - im.height / 90);  // a third of a unit up
  const uint8_t* sky = px(mid, im.height / 10);                     // three units below the top
  EXPECT_GT(ground[1], ground[2]) << "the ground strip is not green or brown";
  EXPECT_GT(sky[2], sky[0] + 60) << "the upper world is not sky blue";
  // The top of the world meets the clear colour (0, 118, 163) without a visible step.
  const uint8_t* top = px(mid, 0);
  EXPECT_NEAR(top[0], 0, 12);
  EXPECT_NEAR(top[1], 118, 12);
  EXPECT_NEAR(top[2], 163, 12);
}

TEST(TowerPictures, SpritesFillTheirSquareWithTransparentAntiAliasedSurroundings) {
  for (const PictureCase& pc : TOWER_PICTURES) {
    if (pc.kind != Kind::Sprite) continue;
    TgaImage im = load(in_run("gloopspire", pc.path));
    bool spring = std::string(pc.path).find("spring") != std::string::npos;
    int W = im.width, H = im.height;
    if (!spring) {
      // The spring's ends run to the edge (they hide under the balls); all others float.
      EXPECT_EQ(alpha(im, 0, 0), 0) << pc.path;
      EXPECT_EQ(alpha(im, W - 1, 0), 0) << pc.path;
      EXPECT_EQ(alpha(im, 0, H - 1), 0) << pc.path;
      EXPECT_EQ(alpha(im, W - 1, H - 1), 0) << pc.path;
    }
    int x0 = W, y0 = H, x1 = -1, y1 = -1, partial = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        uint8_t a = alpha(im, x, y);
        partial += a > 0 && a < 255;
        if (a > 127) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    // The subject fills the square: the sprite's size in the game is the subject's size.
    EXPECT_GE(x1 - x0 + 1, W * 0.9) << pc.path;
    EXPECT_GE(y1 - y0 + 1, spring ? H : static_cast<int>(H * 0.8)) << pc.path;
    // Smooth edges: a rim of partly covered pixels at least around the outline.
    EXPECT_GE(partial, (W + H) / 2) << pc.path;
  }
}

TEST(TowerPictures, SpringIsAVerticalStrandWithOpaqueEnds) {
  TgaImage im = load(in_run("gloopspire", tower_files::SPRING.path));
  ASSERT_GT(im.height, im.width) << "the strand runs along the picture's vertical axis";
  int mid = im.width / 2;
  EXPECT_EQ(alpha(im, mid, 0), 255);
  EXPECT_EQ(alpha(im, mid, im.height - 1), 255);
  EXPECT_EQ(alpha(im, mid, im.height / 2), 255);
  EXPECT_EQ(alpha(im, 0, im.height / 2), 0);
  EXPECT_EQ(alpha(im, im.width - 1, im.height / 2), 0);
  // Full ball width at the ends, thinner between them, like stretched goo.
  EXPECT_GE(covered_width(im, 0), im.width * 0.85);
  EXPECT_LE(covered_width(im, im.height / 2), covered_width(im, 0) * 0.7);
  EXPECT_GE(covered_width(im, im.height / 2), im.width * 0.25);
}

TEST(TowerPictures, TowerBallIsARoundSilhouette) {
  // Drawn black, so only the alpha shows: a disc (its shine may be a little see-through).
  TgaImage im = load(in_run("gloopspire", tower_files::TOWER_BALL.path));
  float c = im.width / 2.0f, r = im.width / 2.0f;
  EXPECT_EQ(alpha(im, im.width / 2, im.height / 2), 255);
  for (int k = 0; k < 16; ++k) {
    float a = 6.2831853f * k / 16;
    int xi = static_cast<int>(c + 0.8f * r * std::cos(a)), yi = static_cast<int>(c + 0.8f * r * std::sin(a));
    int xo = std::clamp(static_cast<int>(c + 1.02f * r * std::cos(a)), 0, im.width - 1);
    int yo = std::clamp(static_cast<int>(c + 1.02f * r * std::sin(a)), 0, im.height - 1);
    EXPECT_GT(alpha(im, xi, yi), 150) << "inside the rim at step " << k;
    EXPECT_LT(alpha(im, xo, yo), 60) << "outside the rim at step " << k;
  }
}

TEST(TowerPictures, ArrowPointsUp) {
  TgaImage im = load(in_run("gloopspire", tower_files::ARROW.path));
  int widest_row = 0;
  for (int y = 0; y < im.height; ++y)
    if (covered_width(im, y) > covered_width(im, widest_row)) widest_row = y;
  EXPECT_LT(widest_row, im.height / 2) << "the arrow's head should be in the upper half";
  EXPECT_LT(covered_width(im, im.height / 6), covered_width(im, widest_row) / 2) << "the head narrows to a tip";
}

TEST(TowerPictures, SelectorRingLeavesTheBallVisible) {
  TgaImage im = load(in_run("gloopspire", tower_files::SELECTOR.path));
  int c = im.width / 2;
  // The ring sits 2.5 ball radii out; the ball (within 0.4 of the half width) must show.
  for (int d = 0; d < im.width * 2 / 10; ++d) EXPECT_EQ(alpha(im, c + d, c), 0) << d;
}

TEST(TowerPictures, GooCreatureShowsEyesAtTwentyPixels) {
  // Scaled down to 20 × 20 (box filter, as a minified texture would look), the creature's body
  // still holds both bright and dark spots: its eyes and pupils.
  TgaImage im = load(in_run("gloopspire", tower_files::GOO_BALL.path));
  const int N = 20;
  float brightest = 0, darkest = 1;
  for (int by = 0; by < N; ++by)
    for (int bx = 0; bx < N; ++bx) {
      double lum = 0, a = 0;
      int x0 = bx * im.width / N, x1 = (bx + 1) * im.width / N, y0 = by * im.height / N, y1 = (by + 1) * im.height / N;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const uint8_t* p = &im.pixels[(static_cast<size_t>(y) * im.width + x) * 4];
          double w = p[3] / 255.0;
          lum += w * (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
          a += w;
        }
      if (a < (x1 - x0) * (y1 - y0) * 0.95) continue;  // only cells inside the body
      float l = static_cast<float>(lum / a);
      brightest = std::max(brightest, l);
      darkest = std::min(darkest, l);
    }
  EXPECT_GT(brightest, 0.6f);
  EXPECT_LT(darkest, 0.2f);
}

// Every file of the resource list is in both run folders (the pack makes a row for each).
TEST(TowerPack, EveryFileOfTheResourceListIsThere) {
  for (const char* program : TOWER_PROGRAMS)
    for (const ResourceFile& file : tower_files::ALL)
      for (const std::string& path : resource_paths(file))
        EXPECT_GT(fs::file_size(in_run(program, path)), 0u) << program << " " << path;
}

TEST(TowerPictures, CoilspireReadsTheSameFiles) {
  for (const PictureCase& pc : TOWER_PICTURES)
    EXPECT_EQ(bytes_of(in_run("gloopspire", pc.path)), bytes_of(in_run("coilspire", pc.path))) << pc.path;
}

// ---- sounds ----

TEST(TowerSounds, EffectsDecodeShortAndBelowMinusOneDb) {
  struct Series {
    std::vector<std::string> paths;
    double min_s, max_s;
  };
  const Series SERIES[] = {{squeaks(), 0.05, 0.6}, {jingles(), 0.3, 2.5}};
  for (const char* program : TOWER_PROGRAMS)
    for (const Series& s : SERIES)
      for (const std::string& p : s.paths) {
        Decoded d = decode(in_run(program, p));
        EXPECT_EQ(d.file_rate, 44100) << p;
        double seconds = static_cast<double>(d.frames()) / std::max(1, d.rate);
        EXPECT_GE(seconds, s.min_s) << p;
        EXPECT_LE(seconds, s.max_s) << p;
        EXPECT_LE(db(peak_of(d)), -1.0f) << p;
        EXPECT_GE(db(peak_of(d)), -12.0f) << p << " is too quiet";
      }
}

TEST(TowerSounds, SqueaksVaryInPitch) {
  std::vector<float> pitches;
  for (const std::string& p : squeaks()) pitches.push_back(pitch_estimate(decode(in_run("gloopspire", p))));
  std::sort(pitches.begin(), pitches.end());
  EXPECT_GT(pitches.front(), 500.0f) << "a squeak is high";
  EXPECT_GE(pitches.back() / pitches.front(), 1.6f) << "the squeaks span a wide range";
  int distinct = 0;
  for (size_t i = 1; i < pitches.size(); ++i) distinct += pitches[i] > pitches[i - 1] * 1.02f;
  EXPECT_GE(distinct, 10);
}

TEST(TowerSounds, MusicLoopsWithoutAJumpAtTheSeam) {
  Decoded d = decode(in_run("gloopspire", MUSIC));
  ASSERT_GT(d.frames(), 0u);
  EXPECT_EQ(d.file_rate, 44100);
  EXPECT_EQ(d.file_channels, 2);
  double seconds = static_cast<double>(d.frames()) / d.rate;
  EXPECT_GE(seconds, 30.0);
  EXPECT_LE(seconds, 60.0);
  EXPECT_LE(db(peak_of(d)), -1.0f);
  size_t n = d.frames();
  for (int c = 0; c < d.channels; ++c) {
    auto x = [&](size_t i) { return d.samples[i * d.channels + c]; };
    std::vector<float> steps;
    for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(x(i) - x(i - 1)));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
    float usual = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(x(0) - x(n - 1)), usual) << "channel " << c << ": the seam jumps";
    // It plays through the seam rather than fading out and in (which would hide a jump).
    double end = 0, start = 0;
    const size_t WINDOW = 2205;  // 50 ms
    for (size_t i = 0; i < WINDOW; ++i) end += x(n - 1 - i) * x(n - 1 - i), start += x(i) * x(i);
    EXPECT_GT(db(static_cast<float>(std::sqrt(end / WINDOW))), -40.0f) << "channel " << c;
    EXPECT_GT(db(static_cast<float>(std::sqrt(start / WINDOW))), -40.0f) << "channel " << c;
  }
}

TEST(TowerSounds, EffectsStandOutOverTheMusic) {
  Decoded music = decode(in_run("gloopspire", MUSIC));
  float music_db = db(active_rms(music));
  double sum = 0;
  int n = 0;
  for (const auto& list : {squeaks(), jingles()})
    for (const std::string& p : list) sum += db(active_rms(decode(in_run("gloopspire", p)))), ++n;
  float effects_db = static_cast<float>(sum / n);
  EXPECT_GE(effects_db - music_db, 4.0f) << "effects would drown in the music";
  EXPECT_LE(effects_db - music_db, 18.0f) << "the music would be hard to hear";
  EXPECT_GT(music_db, -30.0f);
}

// ---- font ----

TEST(TowerFont, CookiesOpensAndHasTheHudGlyphs) {
  for (const char* program : TOWER_PROGRAMS) {
    std::string path = in_run(program, FONT);
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, path.c_str(), 0, &face), 0) << path;
    for (char ch : std::string("Height: 0123456789.meters! Goo Balls Used")) EXPECT_NE(FT_Get_Char_Index(face, ch), 0u) << ch;
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    EXPECT_TRUE(fs::exists(in_run(program, "./res/fonts/Cookies.LICENSE.txt"))) << "the font's licence travels with it";
  }
}

// ---- the generator ----

// Each test works in a folder of its own, removed afterwards unless the test failed.
class Generator : public ::testing::Test {
 protected:
  fs::path scratch = fs::path(ARTGEN_SCRATCH) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  void SetUp() override { fs::remove_all(scratch); }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(scratch);
  }
  int run(const fs::path& out, const std::string& extra = "") {
    std::string cmd = std::string("\"") + ARTGEN_EXE + "\" --quiet " + extra + " \"" + out.string() + "\" gloopspire";
    return std::system(cmd.c_str());
  }
};

TEST_F(Generator, WritesTheSameBytesOnEveryRun) {
  fs::path a = scratch / "a", b = scratch / "b";
  ASSERT_EQ(run(a), 0);
  ASSERT_EQ(run(b), 0);
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(a)) {
    if (!entry.is_regular_file()) continue;
    fs::path twin = b / fs::relative(entry.path(), a);
    EXPECT_EQ(bytes_of(entry.path().string()), bytes_of(twin.string())) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 40u);
}

TEST_F(Generator, KeepsAFileReplacedByHandUntilItIsDeleted) {
  fs::path out = scratch;
  ASSERT_EQ(run(out), 0);
  fs::path arrow = out / "gloopspire/res/images/arrow.tga";
  std::vector<uint8_t> ours = bytes_of(arrow.string());
  const std::string MINE = "a picture of my own";
  auto replace_by_hand = [&] {
    std::ofstream out_file(arrow, std::ios::binary | std::ios::trunc);
    out_file << MINE;
  };
  auto text_of = [&] {
    std::vector<uint8_t> b = bytes_of(arrow.string());
    return std::string(b.begin(), b.end());
  };
  replace_by_hand();
  ASSERT_EQ(run(out), 0);
  EXPECT_EQ(text_of(), MINE) << "a rerun must not overwrite a file someone put in";
  fs::remove(arrow);
  ASSERT_EQ(run(out), 0);
  EXPECT_EQ(bytes_of(arrow.string()), ours) << "a deleted file comes back";
  replace_by_hand();
  ASSERT_EQ(run(out, "--force"), 0);
  EXPECT_EQ(bytes_of(arrow.string()), ours) << "--force puts the pack's file back";
}

// Options are never taken for the run folder: --help prints the usage, an unknown option fails,
// and neither writes a file.
TEST_F(Generator, HelpAndUnknownOptionsPrintTheUsageAndWriteNothing) {
  fs::create_directories(scratch);
  const fs::path out = scratch / "out.txt";
  auto run_in_scratch = [&](const std::string& args) {
    const std::string cmd = "cd \"" + scratch.string() + "\" && \"" + ARTGEN_EXE + "\" " + args +
                            " > \"" + out.string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  auto printed = [&] {
    const std::vector<uint8_t> bytes = bytes_of(out.string());
    return std::string(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(run_in_scratch("--help"), 0);
  EXPECT_EQ(printed().rfind("usage: artgen", 0), 0u) << printed();
  EXPECT_EQ(run_in_scratch("--bogus gloopspire"), 2);
  EXPECT_NE(printed().find("unknown option --bogus"), std::string::npos) << printed();
  for (const auto& entry : fs::directory_iterator(scratch)) {
    EXPECT_EQ(entry.path(), out) << "artgen wrote " << entry.path();
  }
}
