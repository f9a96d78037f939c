// bellyburst under Xvfb with real X input: the three screens, the belly filling inside its walls,
// the selection ring following the pointer, a paid click with its sound, a click with nothing
// selected, the right-drag console line, "w" on the title screen, and the fixed window size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;

constexpr int W = 1024, H = 768;
constexpr double SHOW_TIMEOUT_S = 30.0;
constexpr Rgb BLACK{0, 0, 0};

// World point to window pixel for the start camera (view x -4..4, y 0..6, 128 pixels a unit).
int px(double x) { return static_cast<int>(std::lround((x + 4) * 128)); }
int py(double y) { return static_cast<int>(std::lround((6 - y) * 128)); }
Rect world_rect(double x0, double y0, double x1, double y1) { return {px(x0), py(y1), px(x1) - px(x0), py(y0) - py(y1)}; }

// The HUD's money figure, on the card beside the body.
const Rect MONEY = world_rect(1.95, 4.35, 3.2, 4.8);
// Inside the belly, well away from its walls.
const Rect BELLY = world_rect(-3.2, 0.6, 0.9, 2.4);

// A bubble's tint: strongly coloured, unlike the black around the body, grey bursts and smoke.
bool tinted(Rgb c) {
  const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi > 90 && hi - lo > 70;
}

int count_if(const Capture& c, Rect r, const std::function<bool(Rgb)>& test) {
  int n = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) n += test(c.at(x, y));
  return n;
}

int changed_pixels(const Capture& a, const Capture& b, Rect r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) n += !e2e::near(a.at(x, y), b.at(x, y), 40);
  return n;
}

// The selection ring's cream dashes (drawn white at alpha 0.87 over the bubbles): light and warm,
// unlike the near-white rims and shines of the bubbles and the yellow of the mites.
bool ring_coloured(Rgb c) {
  return c.r > 215 && c.g > 200 && c.b > 175 && c.r - c.b >= 18 && c.r - c.b <= 60 && c.g >= c.b;
}

using e2e::AUDIO_BYTES_PER_SECOND;
using e2e::high_band_energy;
using e2e::WINDOWS_PER_SECOND;

class Bellyburst : public ::testing::Test {
 protected:
  Bellyburst() : s("bellyburst", "Bellyburst Frenzy!") {}

  void SetUp() override {
    ASSERT_TRUE(s.ready()) << s.failure();
    title = window().wait_until([](const Capture& c) { return !c.empty() && c.fraction_near(BLACK, 10) < 0.2; },
                                SHOW_TIMEOUT_S);
    ASSERT_LT(title.fraction_near(BLACK, 10), 0.2) << "no title; stderr: " << s.program().stderr_text();
  }

  void TearDown() override {
    EXPECT_TRUE(s.program().alive()) << "the program ended; stderr: " << s.program().stderr_text();
  }

  // Title -> instructions -> play by presses where the pointer already is.
  Capture enter_play() {
    window().click();
    instructions = window().wait_for_change(title, SHOW_TIMEOUT_S, 0.2);
    window().click();
    return window().wait_for_change(instructions, SHOW_TIMEOUT_S, 0.2);
  }

  // The belly fills in about a second; the pile then settles.
  Capture wait_for_full_belly() {
    return window().wait_until([](const Capture& c) { return count_if(c, BELLY, tinted) > BELLY.width * BELLY.height / 3; },
                               SHOW_TIMEOUT_S);
  }

  // Waits until the money figure has kept still for two seconds (the pile has settled and no
  // burst is paying out), at most `timeout_s`.
  void wait_for_still_money(double timeout_s = 40) {
    Capture last = window().capture();
    double still = 0, waited = 0;
    while (still < 2.0 && waited < timeout_s) {
      e2e::sleep_seconds(0.25);
      waited += 0.25;
      const Capture now = window().capture();
      still = changed_pixels(last, now, MONEY) == 0 ? still + 0.25 : 0;
      last = now;
    }
  }

  // Points at (x, y) and nudges the pointer until the ring shows around it: the pile keeps
  // shifting, and a selected bubble that merges away takes the selection with it.
  Capture point_until_ringed(int x, int y, Rect around) {
    int nudge = 0;
    return window().wait_until([&](const Capture& c) {
      window().move_to(x + (nudge++ % 2), y);
      return count_if(c, around, ring_coloured) > 80;
    }, 10);
  }

  // A right-button drag ending at window pixel (x, y).
  void right_drag_to(int x, int y) {
    window().move_to(x + 6, y + 6);
    e2e::sleep_seconds(0.1);
    window().press(3);
    e2e::sleep_seconds(0.1);
    window().move_to(x, y);
    e2e::sleep_seconds(0.2);
    window().release(3);
  }

  size_t audio_window_now() {
    const size_t bytes = s.program().read_file(s.program().audio_path()).size();
    return bytes / AUDIO_BYTES_PER_SECOND * WINDOWS_PER_SECOND +
           (bytes % AUDIO_BYTES_PER_SECOND) * WINDOWS_PER_SECOND / AUDIO_BYTES_PER_SECOND;
  }

  // Loudest high-band window in [from, to) of the audio so far.
  double loudest(size_t from, size_t to) {
    const std::vector<double> energy = high_band_energy(s.program().read_file(s.program().audio_path()));
    to = std::min(to, energy.size());
    if (from >= to) return -1;
    return *std::max_element(energy.begin() + static_cast<long>(from), energy.begin() + static_cast<long>(to));
  }
  // The middle level over [from, to): the music's own, even when a bubble happened to burst
  // in it.
  double typical(size_t from, size_t to) {
    std::vector<double> energy = high_band_energy(s.program().read_file(s.program().audio_path()));
    to = std::min(to, energy.size());
    if (from >= to) return -1;
    const auto middle = energy.begin() + static_cast<long>(from + (to - from) / 2);
    std::nth_element(energy.begin() + static_cast<long>(from), middle, energy.begin() + static_cast<long>(to));
    return *middle;
  }

  const e2e::Window& window() const { return s.window(); }

  e2e::Session s;
  Capture title, instructions;
};

TEST_F(Bellyburst, ScreensInTurnThenTheBellyFillsInsideItsWalls) {
  window().move_to(px(-1), py(2));
  const Capture start = enter_play();
  s.save(title, "title");
  s.save(instructions, "instructions");
  EXPECT_GT(e2e::difference(title, instructions), 0.2);
  // Neither press popped anything: the belly is empty and the money counts up from 0.
  const Capture full = wait_for_full_belly();
  s.save(full, "full");
  ASSERT_GT(count_if(full, BELLY, tinted), BELLY.width * BELLY.height / 3) << "the belly did not fill";
  e2e::sleep_seconds(3);
  const Capture settled = window().capture();
  s.save(settled, "settled");
  // Beside the walls and below the floor there is no bubble colour: only the black around the
  // body, the hands and the stage.
  const Rect OUTSIDE[] = {world_rect(-4.0, 0.45, -3.7, 2.9), world_rect(1.35, 0.45, 1.9, 2.5),
                          world_rect(-4.0, 0.0, 4.0, 0.07)};
  for (const Rect& r : OUTSIDE) {
    const Capture& c = settled;
    EXPECT_LT(count_if(c, r, tinted), r.width * r.height / 500) << r.x << "," << r.y;
  }
  // The money figure has counted up to its $20000 look.
  EXPECT_GT(changed_pixels(start, settled, MONEY), 20);
}

TEST_F(Bellyburst, TheRingFollowsThePointerAndAClickPopsABubbleForMoneyWithASound) {
  enter_play();
  wait_for_full_belly();
  wait_for_still_money();
  const int ax = px(-2.6), ay = py(1.2), bx = px(0.4), by = py(1.2);
  const Rect around_a{ax - 110, ay - 110, 220, 220}, around_b{bx - 110, by - 110, 220, 220};
  const Capture at_a = point_until_ringed(ax, ay, around_a);
  const Capture at_b = point_until_ringed(bx, by, around_b);
  s.save(at_a, "ring_a");
  s.save(at_b, "ring_b");
  // The ring left A for B.
  EXPECT_GT(count_if(at_a, around_a, ring_coloured), count_if(at_b, around_a, ring_coloured) + 60);
  EXPECT_GT(count_if(at_b, around_b, ring_coloured), count_if(at_a, around_b, ring_coloured) + 60);

  // A nudge right before the press picks the bubble under the pointer afresh (the one picked
  // earlier may have merged away since), then the press pops it.
  const Capture before = window().capture();
  const size_t press_window = audio_window_now();
  window().click_at(bx + 2, by);
  e2e::sleep_seconds(1.5);
  const Capture after = window().capture();
  s.save(before, "before_click");
  s.save(after, "after_click");
  EXPECT_GT(changed_pixels(before, after, MONEY), 20) << "the money did not change";
  const double music = typical(press_window - 2 * WINDOWS_PER_SECOND, press_window - WINDOWS_PER_SECOND / 5);
  // The effect is looked for over most of the wait after the press: on a busy machine the audio
  // thread can write it a good half second after the file size read at the press.
  const double click = loudest(press_window - WINDOWS_PER_SECOND / 10, press_window + WINDOWS_PER_SECOND * 6 / 5);
  EXPECT_GT(click, 4 * music) << "before the click " << music << ", after it " << click;
}

TEST_F(Bellyburst, AClickBeforeAnyPointerMotionInPlayDoesNothing) {
  enter_play();  // the last motion was on the title screen, with no bubble to select
  wait_for_full_belly();
  // Bubbles also burst and chains pay out by themselves, now and then changing the money and
  // making a sound just after a click. A click that popped a bubble would do so every time, so
  // the click is tried up to three times (none of them moves the pointer) and one quiet try is
  // enough.
  int money_pixels = 0;
  double quiet = 0, around = 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    wait_for_still_money();
    const Capture before = window().capture();
    const size_t press_window = audio_window_now();
    window().click();
    e2e::sleep_seconds(0.6);
    const Capture after = window().capture();
    s.save(after, "after_" + std::to_string(attempt));
    money_pixels = changed_pixels(before, after, MONEY);
    quiet = loudest(press_window - 2 * WINDOWS_PER_SECOND, press_window - WINDOWS_PER_SECOND / 5);
    around = loudest(press_window - WINDOWS_PER_SECOND / 10, press_window + WINDOWS_PER_SECOND / 2);
    if (money_pixels == 0 && around < 4 * quiet) break;
  }
  EXPECT_EQ(money_pixels, 0) << "the money changed";
  EXPECT_LT(around, 4 * quiet) << "before the click " << quiet << ", after it " << around;
}

TEST_F(Bellyburst, ARightDragAtTheTopLeftCornerPrintsItsWorldPosition) {
  enter_play();
  right_drag_to(0, 0);
  EXPECT_TRUE(s.program().wait_for_output("mouse: x: -4.000000, y: 6.000000", 10)) << s.program().stdout_text();
}

TEST_F(Bellyburst, KeyWOnTheTitleShrinksThePictureAndMovesThePointerMapping) {
  window().move_to(W / 2, H / 2);
  window().tap_key("w");
  const Capture smaller = window().wait_for_change(title, SHOW_TIMEOUT_S, 0.02);
  s.save(smaller, "title_after_w");
  // A black frame around a smaller picture (z -3.5 shows 9.33 x 7 units of the 8 x 6 picture).
  const Rect TOP_BAND{0, 0, W, 40}, LEFT_BAND{0, 0, 60, H};
  EXPECT_GT(smaller.fraction_near(BLACK, 10, TOP_BAND), 0.95);
  EXPECT_GT(smaller.fraction_near(BLACK, 10, LEFT_BAND), 0.95);
  EXPECT_LT(title.fraction_near(BLACK, 10, TOP_BAND), 0.5);
  enter_play();
  right_drag_to(0, 0);
  EXPECT_TRUE(s.program().wait_for_output("mouse: x: -4.666667, y: 6.500000", 10)) << s.program().stdout_text();
}

TEST_F(Bellyburst, TheWindowSnapsBackToItsSize) {
  window().request_resize(800, 600);
  e2e::sleep_seconds(0.5);
  EXPECT_TRUE(window().wait_for_size(W, H, 10));
  const Rect g = window().geometry();
  EXPECT_EQ(g.width, W);
  EXPECT_EQ(g.height, H);
}

}  // namespace
