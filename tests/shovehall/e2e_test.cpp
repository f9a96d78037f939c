// shovehall under Xvfb with real X input: the title, a floor click that prints its point, cries,
// flies in and shows the card, "4" back home, the light shaft following the pointer, a resize that
// stays and fills, Esc; in the disk audio a cry per choosing click, an explosion after 15 s, and
// music only after "1".
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "e2e_common.h"
#include "harness.h"
#include "hall_view.h"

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

class ShovehallE2e : public ::testing::Test {
 protected:
  ShovehallE2e() : s("shovehall", "Shove Hall") {}
  void SetUp() override {
    ASSERT_TRUE(s.ready()) << s.failure();
    title = wait_for_title(window());
  }
  const e2e::Window& window() const { return s.window(); }
  size_t audio_bytes() { return s.program().read_file(s.program().audio_path()).size(); }
  // The first release only begins play.
  Capture begin_play() {
    window().click_at(W / 2, 400);
    return window().wait_for_change(title, SHOW_TIMEOUT_S, 0.2);
  }

  e2e::Session s;
  Capture title;
};

TEST_F(ShovehallE2e, AFloorClickFliesInShowsTheCardAndFourFliesHome) {
  s.save(title, "title");
  const Capture play = begin_play();
  s.save(play, "play");
  EXPECT_GT(e2e::difference(title, play), 0.2);
  EXPECT_EQ(s.program().stdout_text().find("X:"), std::string::npos) << "the first release chose someone";

  // The light shaft stands where the pointer points.
  const auto shaft_between = [](const Capture& before, int x0, int x1) {
    return [&before, x0, x1](const Capture& c) {
      const int x = brighter_column(c, before);
      return x > x0 && x < x1;
    };
  };
  window().move_to(250, 420);
  const Capture left = window().wait_until(shaft_between(play, 150, 400));
  window().move_to(770, 420);
  const Capture right = window().wait_until(shaft_between(left, 600, 900));
  s.save(left, "shaft_left");
  s.save(right, "shaft_right");
  const int left_shaft = brighter_column(left, right), right_shaft = brighter_column(right, left);
  EXPECT_GT(left_shaft, 150);
  EXPECT_LT(left_shaft, 400);
  EXPECT_GT(right_shaft, 600);
  EXPECT_LT(right_shaft, 900);

  // A click on the floor prints its exact point, and the camera flies in to the card.
  window().click_at(700, 400);
  HallView view;
  const auto hit = pick_plane(view.matrices(), 700, 400);
  ASSERT_TRUE(hit);
  char line[128];
  std::snprintf(line, sizeof line, "X:%f Y:%f Z:%f \n", hit->x, hit->y, hit->z);
  EXPECT_TRUE(s.program().wait_for_output(line, 10)) << s.program().stdout_text();
  const Capture zoomed = window().wait_until([](const Capture& c) { return card_share(c) > 0.15; }, SHOW_TIMEOUT_S);
  s.save(zoomed, "zoomed");
  EXPECT_GT(card_share(zoomed), 0.15);

  window().tap_key("4");
  // Hidden, the card's corner still peeks in at the bottom.
  const Capture home = window().wait_until([](const Capture& c) { return card_share(c) < 0.05; }, SHOW_TIMEOUT_S);
  e2e::sleep_seconds(3);
  const Capture settled = window().capture();
  s.save(settled, "home");
  EXPECT_LT(card_share(home), 0.05);
  EXPECT_LT(e2e::difference(play, settled, 40), 0.25) << "the view did not come back home";

  // Any window size: the hall fills it, no black border.
  window().request_resize(800, 600);
  ASSERT_TRUE(window().wait_for_size(800, 600));
  e2e::sleep_seconds(1.5);
  const Capture resized = window().capture();
  s.save(resized, "resized");
  EXPECT_EQ(resized.width(), 800);
  EXPECT_LT(resized.fraction_near({0, 0, 0}, 6), 0.01);

  window().tap_key("Escape");
  const auto status = s.program().wait_exit(10);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->exited) << e2e::to_string(*status);
  EXPECT_EQ(status->code, 0);
}

// Runs of sound (1/50 s windows above `threshold`, gaps up to a second closed) from `from` to
// `to`: {first window, last window}.
std::vector<std::pair<size_t, size_t>> sound_events(const std::vector<double>& e, size_t from, size_t to,
                                                     double threshold = 1e-4) {
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t w = from; w < std::min(to, e.size()); ++w) {
    if (e[w] <= threshold) continue;
    if (!runs.empty() && w - runs.back().second <= WINDOWS_PER_SECOND) {
      runs.back().second = w;
    } else {
      runs.push_back({w, w});
    }
  }
  return runs;
}

// The disk driver may fall behind the clock on a busy machine, but a sound started at some moment
// lands at the size the audio file had then; so every moment is marked by that size, and the
// sounds are checked by their order and length.
TEST_F(ShovehallE2e, CriesOnChoosingAnExplosionAfterFifteenSecondsMusicOnlyAfterOne) {
  begin_play();
  const auto play_start = std::chrono::steady_clock::now();
  const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - play_start).count(); };
  const auto mark_at = [&](double seconds) {
    while (since() < seconds) e2e::sleep_seconds(0.02);
    return window_of(audio_bytes());
  };
  const size_t play_w = mark_at(0);
  const size_t click_w = mark_at(2);
  window().click_at(500, 420);  // choose someone: the crowd cries
  const Capture zoomed = window().wait_until([](const Capture& c) { return card_share(c) > 0.15; }, SHOW_TIMEOUT_S);
  ASSERT_GT(card_share(zoomed), 0.15);
  const size_t second_w = mark_at(since() + 3);  // once the cry is over
  window().click_at(300, 420);  // zoomed: prints, but no cry
  const size_t one_w = mark_at(21);
  window().tap_key("1");
  e2e::sleep_seconds(4);

  const std::vector<uint8_t> raw = s.program().read_file(s.program().audio_path());
  const std::vector<double> e = loudness(raw);
  constexpr size_t SECOND = WINDOWS_PER_SECOND;
  SCOPED_TRACE(testing::Message() << "marks (1/50 s): play " << play_w << ", click " << click_w << ", second click "
                                  << second_w << ", key 1 " << one_w << ", end " << e.size());
  EXPECT_LT(loudest(e, play_w, click_w), 1e-6) << "sound before the first choice";
  // Before "1": the cry, then one long explosion, nothing else.
  const auto events = sound_events(e, play_w, one_w);
  ASSERT_EQ(events.size(), 2u) << "expected the cry and an explosion";
  EXPECT_GE(events[0].first, click_w);
  EXPECT_LT(events[0].first, click_w + 2 * SECOND) << "the cry came late";
  EXPECT_LT(events[0].second, second_w) << "the cry went on into the zoomed click";
  EXPECT_GT(events[1].first, second_w + SECOND) << "a sound right after the click while zoomed";
  EXPECT_GT(events[1].first, play_w + 8 * SECOND) << "the explosion came early";
  EXPECT_GT(crossings_per_second(raw, events[0].first, events[0].second), 200) << "the cry is not voiced";
  EXPECT_LT(crossings_per_second(raw, events[1].first, events[1].second), 150) << "not a low rumble";
  if (events[1].second + SECOND / 5 < one_w) {
    EXPECT_LT(loudest(e, events[1].second + SECOND / 5, one_w), 1e-4) << "music before 1";
  }
  EXPECT_GT(loudest(e, one_w + SECOND / 2, one_w + 3 * SECOND), 1e-4) << "no music after 1";
}

}  // namespace
