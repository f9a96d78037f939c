// shovehall's singers and its sound device. On game time, from the kept recording
// shovehall-sing, whose frames hold the music level the program read from the device: singing
// mouths shut before the music, open while it is loud, shut in its rests. Live under Xvfb: with no
// sound device at all the hall plays silently, and Esc still ends it with status 0.
#include <gtest/gtest.h>

#include <GL/freeglut_std.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "e2e_common.h"
#include "harness.h"
#include "replay_check.h"

namespace {

using e2e::Capture;
using e2e::Rgb;
using namespace shove_e2e;

constexpr Rgb MOUTH_INSIDE{58, 15, 24};  // the dark inside of an open singing mouth
constexpr int OPEN_MOUTHS = 12, SHUT_MOUTHS = 3;  // pixels of it

int mouth_pixels(const Capture& c) {
  return static_cast<int>(std::lround(c.fraction_near(MOUTH_INSIDE, 10) * c.width() * c.height()));
}

constexpr uint8_t MUSIC_LEVEL_CHANNEL = 0;  // the reading each frame holds: the level as a float
constexpr float LOUD_LEVEL = 1.0f / 6;      // mouths open fully from here
constexpr double REST_S = 1.0;              // a rest is checked a whole second in
constexpr double LOOK_EVERY_S = 2.0;        // the loud part is looked at this often
constexpr double CARD_GONE_S = 1.0;         // from "1" on, the card hides the singer until it has swung out

// The music level each frame of a recording read (index = frame number, [0] = 0).
std::vector<float> music_levels(const recording::Recording& rec) {
  std::vector<float> level(rec.frames.size() + 1, 0.0f);
  for (size_t f = 0; f < rec.frames.size(); ++f) {
    const recording::Frame& fr = rec.frames[f];
    for (uint32_t i = fr.first_reading; i < fr.first_reading + fr.reading_count; ++i) {
      const recording::Reading& r = rec.readings[i];
      if (r.channel == MUSIC_LEVEL_CHANNEL && r.size == sizeof(float)) {
        std::memcpy(&level[f + 1], &rec.reading_bytes[r.offset], sizeof(float));
      }
    }
  }
  return level;
}

TEST(ShovehallReplay, MouthsOpenWhileTheMusicIsLoudAndShutInItsRests) {
  const e2e::KeptSession s("shovehall-sing");
  const std::vector<int> ones = s.key_frames('1');
  ASSERT_EQ(ones.size(), 1u) << s.rerecord();
  // From the recorded levels: the music's first loud stretch after "1" (the chosen person sings),
  // then its first rest lasting a whole second.
  const std::vector<float> level = music_levels(s.rec);
  const int one_f = ones[0], last = s.last;
  int loud_from = one_f;
  while (loud_from <= last && level[static_cast<size_t>(loud_from)] < LOUD_LEVEL) ++loud_from;
  int loud_to = loud_from;
  while (loud_to < last && level[static_cast<size_t>(loud_to + 1)] >= LOUD_LEVEL) ++loud_to;
  int rest_from = loud_to + 1;
  while (rest_from <= last && level[static_cast<size_t>(rest_from)] > 0.0f) ++rest_from;
  int rest_f = rest_from <= last ? s.after(rest_from, REST_S) : 0;
  ASSERT_LT(loud_from, last) << "no loud music after \"1\"" << s.rerecord();
  ASSERT_GT(rest_f, 0) << "no rest of a second after the music's loud part" << s.rerecord();
  for (int f = rest_from; f <= rest_f; ++f) {
    ASSERT_EQ(level[static_cast<size_t>(f)], 0.0f) << "the rest ends before a second" << s.rerecord();
  }
  std::vector<int> loud_frames;
  for (int f = s.after(loud_from, CARD_GONE_S); f <= loud_to && f > 0; f = s.after(f, LOOK_EVERY_S)) loud_frames.push_back(f);
  ASSERT_FALSE(loud_frames.empty()) << "too short a loud stretch" << s.rerecord();
  std::vector<int> shots = loud_frames;
  shots.insert(shots.end(), {one_f - 1, rest_f});

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "shovehall", s.path, shots);
  ASSERT_TRUE(r.ok()) << r.failure();
  ASSERT_EQ(r.shot(rest_f).width(), W);
  EXPECT_LE(mouth_pixels(r.shot(one_f - 1)), SHUT_MOUTHS) << "mouths open before the music";
  for (int f : loud_frames) {
    EXPECT_GE(mouth_pixels(r.shot(f)), OPEN_MOUTHS) << "no open mouth at frame " << f << ", level " << level[static_cast<size_t>(f)];
  }
  EXPECT_LE(mouth_pixels(r.shot(rest_f)), SHUT_MOUTHS) << "mouths did not shut in the rest (frame " << rest_f << ")";
}

constexpr Rgb FLAME{255, 211, 74};

TEST(ShovehallSound, WithoutASoundDeviceTheHallPlaysSilently) {
  e2e::RunOptions options;
  options.env = {{"SDL_AUDIODRIVER", "no_such_driver"}};
  e2e::Session s("shovehall", "Shove Hall", options);
  ASSERT_TRUE(s.ready()) << s.failure();
  const e2e::Window& window = s.window();
  const Capture title = wait_for_title(window);
  window.click_at(W / 2, 400);
  s.save(window.wait_for_change(title, SHOW_TIMEOUT_S, 0.2), "play");
  window.click_at(500, 420);
  const Capture zoomed = window.wait_until([](const Capture& c) { return card_share(c) > 0.15; }, SHOW_TIMEOUT_S);
  s.save(zoomed, "zoomed");
  ASSERT_GT(card_share(zoomed), 0.15) << "the camera did not arrive";
  window.tap_key("3");  // sets someone on fire: a fire start and the fire loop, unheard
  const Capture burning = window.wait_until([](const Capture& c) { return c.fraction_near(FLAME, 30) > 0.0; }, SHOW_TIMEOUT_S);
  s.save(burning, "burning");
  EXPECT_GT(burning.fraction_near(FLAME, 30), 0.0) << "no flames drawn";
  EXPECT_TRUE(s.program().alive());
  expect_esc_exits_zero(window, s.program());
}

}  // namespace
