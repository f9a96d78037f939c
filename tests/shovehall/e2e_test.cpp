// shovehall end to end. On game time, from kept recordings (tools/record-sessions shovehall-floor,
// shovehall-sounds) replayed unpaced and checked through their pictures, cue logs and console
// lines: the title, the light shaft following the pointer, a floor click that prints its point,
// cries, flies in and shows the card, "4" back home; a cry per choosing click, the first explosion
// after fifteen seconds of play, music only after "1". Live under Xvfb with real X input, waiting
// on the program's own frames and output: a real click reaches the floor at its point, the cry and
// the music reach the sound device, a resize stays and fills, Esc ends the program.
#include <gtest/gtest.h>

#include <GL/freeglut_std.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_common.h"
#include "hall_view.h"
#include "harness.h"
#include "replay_check.h"

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;
using namespace shove_e2e;

using e2e::AUDIO_BYTES_PER_SECOND;
using e2e::WINDOWS_PER_SECOND;

// Mean square of the sound in windows of 1/50 s (float stereo at 44100 Hz).
std::vector<double> loudness(const std::vector<uint8_t>& raw) {
  const size_t frames = raw.size() / (2 * sizeof(float));
  std::vector<float> samples(frames * 2);
  std::memcpy(samples.data(), raw.data(), frames * 2 * sizeof(float));
  const size_t window = 44100 / WINDOWS_PER_SECOND;
  std::vector<double> out;
  for (size_t w = 0; (w + 1) * window <= frames; ++w) {
    double e = 0;
    for (size_t i = w * window; i < (w + 1) * window; ++i) e += 0.5 * (samples[2 * i] * samples[2 * i] + samples[2 * i + 1] * samples[2 * i + 1]);
    out.push_back(e / window);
  }
  return out;
}

// Upward zero crossings a second over a span of windows: a low rumble crosses far less often than
// the crowd's voices.
double crossings_per_second(const std::vector<uint8_t>& raw, size_t first_window, size_t last_window) {
  const size_t window = 44100 / WINDOWS_PER_SECOND;
  const size_t frames = std::min(raw.size() / (2 * sizeof(float)), (last_window + 1) * window);
  std::vector<float> samples(frames * 2);
  std::memcpy(samples.data(), raw.data(), frames * 2 * sizeof(float));
  size_t count = 0;
  float previous = 0;
  for (size_t i = first_window * window; i < frames; ++i) {
    const float mono = samples[2 * i] + samples[2 * i + 1];
    count += previous < 0 && mono >= 0;
    previous = mono;
  }
  const double seconds = static_cast<double>(frames - std::min(frames, first_window * window)) / 44100;
  return seconds > 0 ? count / seconds : 0;
}

size_t window_of(size_t audio_bytes) { return audio_bytes * WINDOWS_PER_SECOND / AUDIO_BYTES_PER_SECOND; }

double loudest(const std::vector<double>& e, size_t from, size_t to) {
  to = std::min(to, e.size());
  return from < to ? *std::max_element(e.begin() + static_cast<long>(from), e.begin() + static_cast<long>(to)) : 0;
}

// The column where `a` is brightest against `b` over the wall (where a light shaft stands in `a`).
int brighter_column(const Capture& a, const Capture& b) {
  int best = -1;
  double best_gain = 0;
  for (int x = 10; x < a.width() - 10; x += 4) {
    const Rgb ma = a.mean({x - 8, 20, 16, 150}), mb = b.mean({x - 8, 20, 16, 150});
    const double gain = (ma.r + ma.g + ma.b - mb.r - mb.g - mb.b) / 3.0;
    if (gain > best_gain) {
      best_gain = gain;
      best = x;
    }
  }
  return best_gain > 4 ? best : -1;
}

// The console line of a floor click at window pixel (x, y) with the camera at home.
std::string floor_line(int x, int y) {
  HallView view;
  const auto hit = pick_plane(view.matrices(), static_cast<float>(x), static_cast<float>(y));
  if (!hit) return "(no floor at the click)";
  char line[128];
  std::snprintf(line, sizeof line, "X:%f Y:%f Z:%f \n", hit->x, hit->y, hit->z);
  return line;
}

size_t count_of(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

std::string listing(const std::vector<int>& frames) {
  std::string s;
  for (int f : frames) s += " " + std::to_string(f);
  return s.empty() ? " none" : s;
}

// The sounds' cues: a cry (either), an explosion (any of the three), the music's start.
constexpr const char* CRY_SOUND = "play ./audio/ooo_";
constexpr const char* EXPLOSION_SOUND = "play ./audio/distantExplosion";
constexpr const char* MUSIC_START = "music ./audio/adagio_vocal.mp3";

constexpr double FIRST_EXPLOSION_S = 15.0;  // game time of play before the first explosion
constexpr double TIME_SLACK_S = 1e-3;       // the game adds its steps in float

TEST(ShovehallReplay, AFloorClickFliesInShowsTheCardAndFourFliesHome) {
  const e2e::KeptSession s("shovehall-floor");
  const std::vector<int> releases = s.button_frames(GLUT_LEFT_BUTTON, GLUT_UP);
  const std::vector<int> fours = s.key_frames('4');
  ASSERT_EQ(releases.size(), 2u) << s.rerecord();
  ASSERT_EQ(fours.size(), 1u) << s.rerecord();
  const int begin_f = releases[0], click_f = releases[1], four_f = fours[0];
  const int left_f = s.pointer_at(250, 420), right_f = s.pointer_at(770, 420), over_f = s.pointer_at(700, 400);
  ASSERT_TRUE(begin_f < left_f && left_f < right_f && right_f < over_f && over_f <= click_f && click_f < four_f)
      << s.rerecord();
  // The shafts just before the pointer moves on, the card just before "4", home at the end.
  const int title_f = begin_f - 1, play_f = begin_f + 1, shaft_left_f = right_f - 1, shaft_right_f = over_f - 1;
  const int zoomed_f = four_f - 1, home_f = s.last;

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "shovehall", s.path,
                                              {title_f, play_f, shaft_left_f, shaft_right_f, zoomed_f, home_f});
  ASSERT_TRUE(r.ok()) << r.failure();
  const Capture &title = r.shot(title_f), &play = r.shot(play_f);
  ASSERT_EQ(play.width(), W);
  EXPECT_GT(title.mean({0, 0, W, H}).r, 40) << "no title";
  EXPECT_GT(e2e::difference(title, play), 0.2);

  // The light shaft stands where the pointer points.
  const Capture &left = r.shot(shaft_left_f), &right = r.shot(shaft_right_f);
  const int left_shaft = brighter_column(left, right), right_shaft = brighter_column(right, left);
  EXPECT_GT(left_shaft, 150);
  EXPECT_LT(left_shaft, 400);
  EXPECT_GT(right_shaft, 600);
  EXPECT_LT(right_shaft, 900);

  // Only the floor click chose someone (the first release only began play): its exact point is
  // printed, the crowd cries in that frame, and the camera flies in to the card.
  const recording::Frame& clicked = s.rec.frames[static_cast<size_t>(click_f - 1)];
  const recording::Event& release = s.rec.events[clicked.first_event + clicked.event_count - 1];
  ASSERT_EQ(release.kind, recording::MOUSE);
  EXPECT_EQ(count_of(r.out, "X:"), 1u) << r.out;
  EXPECT_NE(r.out.find(floor_line(release.v[2], release.v[3])), std::string::npos) << r.out;
  EXPECT_EQ(e2e::cue_frames(r.cues, CRY_SOUND), std::vector<int>{click_f}) << r.cues;
  EXPECT_GT(card_share(r.shot(zoomed_f)), 0.15);

  // "4": the card swings out (its corner still peeks in at the bottom) and the view is home.
  const Capture& home = r.shot(home_f);
  EXPECT_LT(card_share(home), 0.05);
  EXPECT_LT(e2e::difference(play, home, 40), 0.25) << "the view did not come back home";
}

TEST(ShovehallReplay, CriesOnChoosingAnExplosionAfterFifteenSecondsMusicOnlyAfterOne) {
  const e2e::KeptSession s("shovehall-sounds");
  const std::vector<int> releases = s.button_frames(GLUT_LEFT_BUTTON, GLUT_UP);
  const std::vector<int> ones = s.key_frames('1');
  ASSERT_EQ(releases.size(), 3u) << s.rerecord();
  ASSERT_EQ(ones.size(), 1u) << s.rerecord();
  const int begin_f = releases[0], choose_f = releases[1], zoomed_click_f = releases[2], one_f = ones[0];
  const auto play_time = [&](int frame) { return s.time[static_cast<size_t>(frame)] - s.time[static_cast<size_t>(begin_f)]; };
  ASSERT_GT(play_time(one_f), FIRST_EXPLOSION_S) << "\"1\" came before the first explosion" << s.rerecord();
  ASSERT_LT(zoomed_click_f, one_f) << s.rerecord();

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "shovehall", s.path, {});
  ASSERT_TRUE(r.ok()) << r.failure();
  const std::vector<int> cries = e2e::cue_frames(r.cues, CRY_SOUND);
  const std::vector<int> explosions = e2e::cue_frames(r.cues, EXPLOSION_SOUND);
  const std::vector<int> music = e2e::cue_frames(r.cues, MUSIC_START);
  std::vector<int> sounds = e2e::cue_frames(r.cues, "play ");
  const std::vector<int> music_too = e2e::cue_frames(r.cues, "music ");
  sounds.insert(sounds.end(), music_too.begin(), music_too.end());
  std::sort(sounds.begin(), sounds.end());
  SCOPED_TRACE("play from frame " + std::to_string(begin_f) + ", choosing click " + std::to_string(choose_f) +
               ", zoomed click " + std::to_string(zoomed_click_f) + ", \"1\" " + std::to_string(one_f) +
               "; cries" + listing(cries) + "; explosions" + listing(explosions) + "; music" + listing(music));

  // Before "1": the cry of the choosing click, then one explosion, nothing else. The click while
  // zoomed prints its point but makes no cry.
  std::vector<int> before_one;
  std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(before_one), [&](int f) { return f < one_f; });
  ASSERT_FALSE(explosions.empty()) << "no explosion";
  EXPECT_EQ(before_one, (std::vector<int>{choose_f, explosions.front()})) << "sounds before \"1\":" << listing(before_one);
  EXPECT_EQ(cries, std::vector<int>{choose_f});
  EXPECT_EQ(count_of(r.out, "X:"), 2u) << r.out;
  // The first explosion in the first frame past fifteen seconds of play.
  const int boom = explosions.front();
  EXPECT_GT(play_time(boom), FIRST_EXPLOSION_S - TIME_SLACK_S) << "the explosion came early";
  EXPECT_LE(play_time(boom - 1), FIRST_EXPLOSION_S + TIME_SLACK_S) << "the explosion came late";
  // "1" starts the music, once.
  EXPECT_EQ(music, std::vector<int>{one_f});
}

// Live: the program under Xvfb with real X input and SDL's disk audio, its frames counted
// through its cue log.
constexpr int FRAMES_TO_SETTLE = 10;   // frames the program draws after a resize before it is checked
constexpr double SOUND_TIMEOUT_S = 30;  // a limit for a stalled sound device only
constexpr double SOUND_LEVEL = 1e-4;    // mean square of a 1/50 s window holding sound
constexpr size_t CRY_WINDOWS = WINDOWS_PER_SECOND / 2;

class ShovehallE2e : public ::testing::Test {
 protected:
  ShovehallE2e() : cues(e2e::live_cue_path()), s("shovehall", "Shove Hall", live_options(cues)) {}
  void SetUp() override {
    ASSERT_TRUE(s.ready()) << s.failure();
    title = wait_for_title(window());
  }
  const e2e::Window& window() const { return s.window(); }
  std::vector<uint8_t> audio() { return s.program().read_file(s.program().audio_path()); }
  size_t audio_window() { return window_of(audio().size()); }
  // What the device has written: its loudness by window, and how many of its first windows hold
  // no explosion.
  struct Heard {
    std::vector<double> loudness;
    size_t without_explosion = 0;
  };
  // Waits until the device has written `count` windows from `from` on. Each look reads the device
  // first and the cue log after it: an explosion in a frame past the one under way when the log
  // was read was started after the device was read, so none of what was read is of it.
  Heard listen_through(size_t from, size_t count) {
    Heard heard;
    for (double waited = 0; waited < SOUND_TIMEOUT_S; waited += 0.1) {
      heard.loudness = loudness(audio());
      const int frames_done = e2e::logged_frames(cues);
      const std::vector<int> explosions = e2e::cue_frames(cue_log(), EXPLOSION_SOUND);
      if (explosions.empty() || explosions.front() > frames_done + 1) heard.without_explosion = heard.loudness.size();
      if (heard.loudness.size() >= from + count) break;
      e2e::sleep_seconds(0.1);
    }
    return heard;
  }
  // The first window from `from` on that holds sound (`sounding`) or silence, waiting for the
  // device to write it; 0 when none came in time.
  size_t first_window(size_t from, bool sounding) {
    for (double waited = 0; waited < SOUND_TIMEOUT_S; waited += 0.1) {
      const std::vector<double> e = loudness(audio());
      for (size_t w = from; w < e.size(); ++w)
        if ((e[w] > SOUND_LEVEL) == sounding) return w;
      e2e::sleep_seconds(0.1);
    }
    return 0;
  }
  std::string cue_log() {
    const std::vector<uint8_t> bytes = s.program().read_file(cues);
    return {bytes.begin(), bytes.end()};
  }

  std::string cues;
  e2e::Session s;
  Capture title;
};

TEST_F(ShovehallE2e, RealClicksAndKeysReachTheHallTheSoundsTheDeviceAndTheWindowResizes) {
  window().click_at(W / 2, 400);  // the first release only begins play
  const Capture play = window().wait_for_change(title, SHOW_TIMEOUT_S, 0.2);
  ASSERT_GT(e2e::difference(title, play), 0.2) << "play did not begin";

  // A real click on the floor reaches the game at its point, and the crowd's cry, a voice, reaches
  // the device.
  const size_t click_w = audio_window();
  window().click_at(700, 400);
  EXPECT_TRUE(s.program().wait_for_output(floor_line(700, 400), 10)) << s.program().stdout_text();
  // The cry is told by its own windows: the music cannot sound in them (they are written before
  // "1"), nor an explosion (checked on the cue log as the device is read).
  const size_t cry_w = first_window(click_w, true);
  ASSERT_GT(cry_w, 0u) << "no cry in the output";
  const Heard cry = listen_through(cry_w, CRY_WINDOWS);
  ASSERT_GE(cry.without_explosion, cry_w + CRY_WINDOWS) << "an explosion sounds in the cry's windows";
  EXPECT_GT(crossings_per_second(audio(), cry_w, cry_w + CRY_WINDOWS), 200) << "the cry is not voiced";
  const Capture zoomed = window().wait_until([](const Capture& c) { return card_share(c) > 0.15; }, SHOW_TIMEOUT_S);
  ASSERT_GT(card_share(zoomed), 0.15) << "the camera did not arrive";

  // "1" once the cry is over: the music reaches the device. It is heard in the windows after "1"
  // that the device wrote before any explosion (fifteen seconds of play or more after play
  // began) was started, so that no other sound stands in for it.
  ASSERT_GT(first_window(cry_w, false), cry_w) << "the cry did not end";
  const size_t one_w = audio_window();
  ASSERT_TRUE(window().tap_key("1"));
  const Heard music = listen_through(one_w, 3 * WINDOWS_PER_SECOND);
  const size_t music_from = one_w + WINDOWS_PER_SECOND / 2;
  const size_t music_to = std::min(one_w + 3 * WINDOWS_PER_SECOND, music.without_explosion);
  ASSERT_LT(music_from, music_to) << "an explosion was started before the device wrote the music's windows";
  EXPECT_GT(loudest(music.loudness, music_from, music_to), SOUND_LEVEL) << "no music after 1";

  // Any window size: the hall fills it, no black border.
  window().request_resize(800, 600);
  ASSERT_TRUE(window().wait_for_size(800, 600));
  ASSERT_TRUE(e2e::wait_for_frame(cues, e2e::logged_frames(cues) + FRAMES_TO_SETTLE));
  const Capture resized = window().capture();
  s.save(resized, "resized");
  EXPECT_EQ(resized.width(), 800);
  EXPECT_LT(resized.fraction_near({0, 0, 0}, 6), 0.01);

  // Esc ends the program with status 0 while the music plays.
  expect_esc_exits_zero(window(), s.program());
}

}  // namespace
