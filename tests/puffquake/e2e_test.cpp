// puffquake under Xvfb with real X input, the microphone being SDL's disk capture fed from a file
// the test writes: silence, breath-like hiss, silence, a clap. Two clicks lead to play; the
// windmills blur, the balloon swells and the boy leaves the view; after the clap the balloon lies
// flat, the boy is back down with his head lowered. The disk output carries windmill whooshes only
// while blowing in play and a gunshot after the clap. "w" and "s" zoom the title screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"
#include "screen_flow.h"

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;
using Clock = std::chrono::steady_clock;

constexpr int W = 800;
constexpr int RATE = 44100;

// The microphone's script, in seconds from the opening of the capture. The disk driver paces
// itself by sleeping, and on a busy machine its seconds run long, so the test follows what it
// sees, with generous time limits, rather than the clock.
constexpr double BREATH_FROM = 25, BREATH_TO = 45, CLAP_AT = 49, CLAP_LENGTH = 0.2, SCRIPT_END = 95;  // a slow start-up (sanitizers) still reaches play first
constexpr double EVENT_TIMEOUT_S = 60;

// World point to window pixel for the start camera (view x -5..5, y 0..10).
int px(double x) { return static_cast<int>(std::lround((x + 5) * W / 10)); }
int py(double y) { return static_cast<int>(std::lround(W - y * W / 10)); }

bool skin(Rgb c) { return c.r > 200 && c.g > 150 && c.g < 220 && c.b > 110 && c.b < 185 && c.r > c.b + 40; }
bool balloon_red(Rgb c) { return c.r > 150 && c.g < 110 && c.b < 120 && c.r > c.g + 80; }
bool sail_cream(Rgb c) { return c.r > 200 && c.g > 190 && c.b > 150; }
bool mouth_red(Rgb c) { return c.r > 100 && c.r < 180 && c.g < 80 && c.b < 90 && c.r > c.g + 50; }

double share(const Capture& c, Rect r, bool (*test)(Rgb)) {
  int n = 0, hit = 0;
  for (int y = r.y; y < r.y + r.height; y += 2) {
    for (int x = r.x; x < r.x + r.width; x += 2) {
      ++n;
      hit += test(c.at(x, y));
    }
  }
  return n ? static_cast<double>(hit) / n : 0.0;
}

// Where things are in play at the start camera.
const Rect BOY_COLUMN{px(-3.4), 0, px(-1.6) - px(-3.4), W};
const Rect BOY_HEAD{px(-2.9), py(3.0), px(-2.1) - px(-2.9), py(2.2) - py(3.0)};
const Rect BOY_MOUTH{px(-2.7), py(2.5), px(-2.3) - px(-2.7), py(2.0) - py(2.5)};
const Rect WHEEL{px(3.7 - 0.8), py(7.6 + 0.8), px(3.7 + 0.8) - px(3.7 - 0.8), py(7.6 - 0.8) - py(7.6 + 0.8)};
const Rect FLAT_BALLOON{px(-2.1), py(1.4), px(-0.9) - px(-2.1), py(0.3) - py(1.4)};
const Rect SKY_LEFT{0, 0, W / 2, py(2.0)};

// Float32 mono at 44100 Hz: silence, hiss (about -25 dBFS), silence, a clap, silence.
void write_microphone(const std::string& path) {
  std::vector<float> s(static_cast<size_t>(SCRIPT_END * RATE), 0.0f);
  uint32_t noise = 99;
  for (size_t i = static_cast<size_t>(BREATH_FROM * RATE); i < static_cast<size_t>(BREATH_TO * RATE); ++i) {
    noise = noise * 1664525u + 1013904223u;
    s[i] = 0.1f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
  }
  // A shout-like burst: loud for a fifth of a second, so slow frames see it too.
  const size_t clap = static_cast<size_t>(CLAP_AT * RATE);
  for (size_t i = 0; i < static_cast<size_t>(CLAP_LENGTH * RATE); ++i) s[clap + i] = i % 2 ? -0.99f : 0.99f;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size() * sizeof(float)));
}

// Noise energy (mean squared first difference of the mono mix) of each `window_s` of the output.
std::vector<double> output_energy(const std::vector<uint8_t>& raw, double window_s) {
  const size_t frames = raw.size() / (2 * sizeof(float));
  const size_t window = static_cast<size_t>(window_s * RATE);
  std::vector<double> energy;
  double previous = 0;
  for (size_t w = 0; (w + 1) * window <= frames; ++w) {
    double e = 0;
    for (size_t i = w * window; i < (w + 1) * window; ++i) {
      float l = 0, r = 0;
      std::memcpy(&l, &raw[i * 8], 4);
      std::memcpy(&r, &raw[i * 8 + 4], 4);
      const double mono = 0.5 * (l + r);
      e += (mono - previous) * (mono - previous);
      previous = mono;
    }
    energy.push_back(e / static_cast<double>(window));
  }
  return energy;
}

Clock::time_point g_started;

// Writes the microphone's file and points the disk capture at it, just before the program starts.
e2e::RunOptions scripted_microphone() {
  const std::string mic = std::string(PUFF_E2E_DIR) + "/microphone.raw";
  write_microphone(mic);
  e2e::RunOptions options;
  options.env = {{"SDL_DISKAUDIOFILEIN", mic}};
  g_started = Clock::now();
  return options;
}

class Puffquake : public e2e::ScreenFlowTest {
 protected:
  Puffquake() : ScreenFlowTest("puffquake", "Puffquake.", scripted_microphone()) {}

  double since_start() const { return std::chrono::duration<double>(Clock::now() - g_started).count(); }
};

TEST_F(Puffquake, BreathLiftsTheBoyAndAClapBringsHimDown) {
  // "w" zooms out on the title: black shows round the picture; "s" brings it back.
  window().move_to(W / 2, W / 2);
  for (int i = 0; i < 2; ++i) {
    window().tap_key("w");
    e2e::sleep_seconds(0.1);
  }
  const Capture zoomed = window().wait_until([](const Capture& c) { return c.fraction_near({0, 0, 0}, 6, Rect{0, 0, W, 20}) > 0.9; }, 5);
  s.save(title, "title");
  s.save(zoomed, "title_zoomed_out");
  EXPECT_GT(zoomed.fraction_near({0, 0, 0}, 6, Rect{0, 0, W, 20}), 0.9) << "the title did not follow the zoom";
  for (int i = 0; i < 2; ++i) {
    window().tap_key("s");
    e2e::sleep_seconds(0.1);
  }
  const Capture back = window().wait_until([&](const Capture& c) { return e2e::difference(c, title) < 0.01; }, 5);
  EXPECT_LT(e2e::difference(back, title), 0.01);

  enter_play();
  s.save(instructions, "instructions");
  ASSERT_LT(since_start(), BREATH_FROM - 0.5) << "play began after the breath had started";
  e2e::sleep_seconds(0.5);
  const Capture quiet = window().capture();
  s.save(quiet, "play_quiet");
  EXPECT_GT(share(quiet, BOY_HEAD, skin), 0.3) << "the boy stands on the left";
  const double sharp_sails = share(quiet, WHEEL, sail_cream);
  EXPECT_GT(sharp_sails, 0.1) << "the big windmill's sails";
  const double small_balloon = share(quiet, SKY_LEFT, balloon_red);
  EXPECT_GT(small_balloon, 0.002);

  // Blowing: the wheels blur and the balloon swells.
  const Capture blowing = window().wait_until(
      [&](const Capture& c) { return share(c, WHEEL, sail_cream) < sharp_sails / 3; }, EVENT_TIMEOUT_S);
  e2e::sleep_seconds(1.0);
  const Capture swollen = window().capture();
  s.save(swollen, "blowing");
  EXPECT_LT(share(blowing, WHEEL, sail_cream), sharp_sails / 3) << "the spinning wheel shows its blur";
  EXPECT_GT(share(swollen, SKY_LEFT, balloon_red), 3 * small_balloon) << "the balloon swells";

  // The boy floats out of view before the breath ends.
  const Capture gone = window().wait_until([](const Capture& c) { return share(c, BOY_COLUMN, skin) < 0.001; },
                                           EVENT_TIMEOUT_S);
  s.save(gone, "boy_out_of_view");
  EXPECT_LT(share(gone, BOY_COLUMN, skin), 0.001) << "the boy is still in view";
  EXPECT_EQ(share(gone, FLAT_BALLOON, balloon_red), 0.0);

  // The clap: the balloon is shot, lies flat beside the boy, and he is back with his head lowered.
  const Capture down = window().wait_until(
      [](const Capture& c) {
        return share(c, FLAT_BALLOON, balloon_red) > 0.008 && share(c, BOY_HEAD, skin) > 0.3 &&
               share(c, BOY_MOUTH, mouth_red) > 0.02;
      },
      EVENT_TIMEOUT_S);
  s.save(down, "after_the_clap");
  EXPECT_GT(share(down, FLAT_BALLOON, balloon_red), 0.008) << "no flat balloon on the ground";
  EXPECT_GT(share(down, BOY_HEAD, skin), 0.3) << "the boy is not back down";
  EXPECT_GT(share(down, BOY_MOUTH, mouth_red), 0.02) << "the boy's head is not lowered";
  EXPECT_EQ(share(quiet, BOY_MOUTH, mouth_red), 0.0);

  // The output, second by second: music alone until the breath; then whooshes while blowing
  // (their rhythm follows the wheels, so a quiet second or two may fall among them); a quiet gap;
  // then one short burst, the gunshot, the last loud thing. The disk driver writes its file at its
  // own pace, which on a busy machine trails the picture by seconds, so the file is read until it
  // holds the shot and a little after, or until the time runs out.
  const int breath_end = static_cast<int>(BREATH_TO);
  std::vector<int> loud;  // seconds well above the music
  std::vector<double> seconds;
  double music = 0;
  const Clock::time_point reading_from = Clock::now();
  for (;;) {
    e2e::sleep_seconds(1.0);
    seconds = output_energy(s.program().read_file(s.program().audio_path()), 1.0);
    loud.clear();
    music = 0;
    if (seconds.size() > 7) {
      for (int i = 1; i < 7; ++i) music = std::max(music, seconds[static_cast<size_t>(i)]);
      for (int i = 0; i < static_cast<int>(seconds.size()); ++i)
        if (seconds[static_cast<size_t>(i)] >= 2.5 * music) loud.push_back(i);
    }
    const bool shot_heard = !loud.empty() && loud.back() >= breath_end + 2 &&
                            static_cast<int>(seconds.size()) > loud.back() + 3;
    if (shot_heard || std::chrono::duration<double>(Clock::now() - reading_from).count() > EVENT_TIMEOUT_S) break;
  }
  ASSERT_GT(seconds.size(), 20u);
  std::string listing;
  for (int second : loud) listing += " " + std::to_string(second);
  std::printf("output: %zu s written; music energy %.3g a frame; loud seconds%s\n", seconds.size(), music,
              listing.c_str());
  ASSERT_FALSE(loud.empty()) << "no whoosh and no shot";
  // The shot: the last loud second and the one before it if that is loud too.
  size_t shot_from = loud.size() - 1;
  if (shot_from > 0 && loud[shot_from - 1] == loud[shot_from] - 1) --shot_from;
  ASSERT_GT(shot_from, 0u) << "expected whooshes, then one gunshot:" << listing;
  const std::vector<int> whooshes(loud.begin(), loud.begin() + static_cast<long>(shot_from));
  EXPECT_GE(whooshes.front(), BREATH_FROM - 1) << "a whoosh before the breath:" << listing;
  EXPECT_LE(whooshes.back(), breath_end + 2) << "whooshes after the breath:" << listing;
  EXPECT_GE(whooshes.size(), 9u) << "too few whooshes while blowing:" << listing;
  EXPECT_GE(loud[shot_from] - whooshes.back(), 3) << "the shot came before the whooshes had stopped:" << listing;
  EXPECT_GE(loud[shot_from], breath_end + 2) << "no shot after the clap:" << listing;
}

}  // namespace
