// The two programs under Xvfb with real X input: the three screens, carrying a goo ball onto the
// tower (the squeak in the audio output, the new black ball, the HUD changing), edge scrolling,
// the zoom keys and coilspire's zoom limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "goo_pixels.h"
#include "screen_flow.h"

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;

constexpr int W = 800;  // window size of both programs
constexpr double SHOW_TIMEOUT_S = 30.0;
constexpr Rgb BLACK{0, 0, 0};  // tower balls and springs; coilspire's clear colour
constexpr int BLACK_TOLERANCE = 10;

// World point (x, y) to window pixel for the start camera (view x -5..5, y 0..10).
int start_px(double x) { return static_cast<int>(std::lround((x + 5) * W / 10)); }
int start_py(double y) { return static_cast<int>(std::lround(W - y * W / 10)); }

// The top of the settled start tower (its balls B1 and B2 hang near y = 2.19).
const int TOWER_TOP_PY = start_py(2.19);
// gloopspire's HUD lines, near the top-left corner.
constexpr Rect HUD_HEIGHT_LINE{0, 8, 320, 32};
constexpr Rect HUD_BALLS_LINE{0, 42, 320, 32};

using goo_pixels::find_goo_ball;
using goo_pixels::Pixel;

// Mean x of the black pixels of a band of rows (the tower), or -1 when there are none.
double black_centroid_x(const Capture& c, int y0, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; y += 2) {
    for (int x = 0; x < c.width(); x += 2) {
      if (e2e::near(c.at(x, y), BLACK, BLACK_TOLERANCE)) {
        sum += x;
        ++n;
      }
    }
  }
  return n ? sum / n : -1;
}

double black_fraction(const Capture& c, Rect r) { return c.fraction_near(BLACK, BLACK_TOLERANCE, r); }

using e2e::AUDIO_BYTES_PER_SECOND;
using e2e::high_band_energy;
using e2e::WINDOWS_PER_SECOND;

class TowerProgram : public e2e::ScreenFlowTest {
 protected:
  explicit TowerProgram(const char* program) : ScreenFlowTest(program, "Gloopspire!") {}

  void tap(const char* key, int times) {
    for (int i = 0; i < times; ++i) {
      window().tap_key(key);
      e2e::sleep_seconds(0.1);
    }
  }
};

class Gloopspire : public TowerProgram {
 protected:
  Gloopspire() : TowerProgram("gloopspire") {}
};

class Coilspire : public TowerProgram {
 protected:
  Coilspire() : TowerProgram("coilspire") {}
};

TEST_F(Gloopspire, TitleInstructionsAndPlayShowInTurnAndTheTitleIgnoresZoom) {
  window().move_to(W / 2, W / 2);
  tap("w", 3);  // zoom acts only in play: the title picture keeps its size
  e2e::sleep_seconds(0.3);
  EXPECT_LT(e2e::difference(title, window().capture()), 0.01);
  const Capture play = enter_play();
  s.save(title, "title");
  s.save(instructions, "instructions");
  EXPECT_GT(e2e::difference(title, instructions), 0.2);
  const Capture settled = wait_until([](const Capture& c) {
    return black_fraction(c, {start_px(-2.5), TOWER_TOP_PY - 20, start_px(2.5) - start_px(-2.5), 200}) > 0.03;
  });
  s.save(settled, "play");
  EXPECT_GT(e2e::difference(instructions, settled), 0.2);
  // The start tower stands in the middle, on the ground, at the start zoom.
  const double x = black_centroid_x(settled, TOWER_TOP_PY - 20, W - 4);
  EXPECT_NEAR(x, W / 2, 40);
}

TEST_F(Gloopspire, CarryingAGooBallOntoTheTowerSqueaksAndBuildsHigher) {
  enter_play();
  e2e::sleep_seconds(6);  // the first goo balls land and walk onto the tower
  const Rect above_top{start_px(-0.6), start_py(3.6), start_px(0.6) - start_px(-0.6), start_py(2.7) - start_py(3.6)};
  Capture before;
  Pixel goo;
  for (int tries = 0; tries < 20 && goo.x < 0; ++tries) {
    before = window().capture();
    goo = find_goo_ball(before, {0, W / 2, W, W / 2 - 4});
    if (goo.x < 0) e2e::sleep_seconds(0.5);
  }
  ASSERT_GE(goo.x, 0) << "no goo ball on screen";
  s.save(before, "before");

  window().move_to(goo.x, goo.y);
  e2e::sleep_seconds(0.2);
  const size_t audio_at_press = s.program().read_file(s.program().audio_path()).size();
  window().press(1);
  e2e::sleep_seconds(0.2);
  window().move_to(W / 2, (W / 2 + goo.y) / 2);
  e2e::sleep_seconds(0.1);
  window().move_to(start_px(0), start_py(3.1));  // above the middle of the tower's top edge
  e2e::sleep_seconds(0.5);
  const Capture carrying = window().capture();
  s.save(carrying, "carrying");
  window().release(1);
  e2e::sleep_seconds(1.5);
  const Capture after = window().capture();
  s.save(after, "after");

  // A new black ball hangs above the tower, and both HUD lines changed.
  EXPECT_GT(black_fraction(after, above_top), black_fraction(before, above_top) + 0.05);
  // It hangs where it was let go, (0, 3.1), sagging a little: its centre is black.
  const Rect new_ball{start_px(0) - 8, start_py(3.05) - 6, 16, 12};
  EXPECT_GT(black_fraction(after, new_ball), 0.6);
  EXPECT_LT(black_fraction(before, new_ball), 0.2);
  const auto hud_changed = [&](Rect r) {
    Capture a = before, b = after;
    int changed = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) changed += !e2e::near(a.at(x, y), b.at(x, y), 40);
    }
    return changed;
  };
  EXPECT_GT(hud_changed(HUD_BALLS_LINE), 20) << "Goo Balls Used did not change";
  EXPECT_GT(hud_changed(HUD_HEIGHT_LINE), 20) << "Height did not change";

  // The squeak: a burst of high-pitched sound right after the press, far above the music.
  const std::vector<double> energy = high_band_energy(s.program().read_file(s.program().audio_path()));
  const size_t press_window = audio_at_press / AUDIO_BYTES_PER_SECOND * WINDOWS_PER_SECOND +
                              (audio_at_press % AUDIO_BYTES_PER_SECOND) * WINDOWS_PER_SECOND / AUDIO_BYTES_PER_SECOND;
  ASSERT_GT(press_window, WINDOWS_PER_SECOND * 2) << "too little audio before the press";
  ASSERT_LT(press_window + WINDOWS_PER_SECOND / 2, energy.size()) << "too little audio after the press";
  const double music = *std::max_element(energy.begin() + static_cast<long>(press_window - 2 * WINDOWS_PER_SECOND),
                                         energy.begin() + static_cast<long>(press_window - WINDOWS_PER_SECOND / 5));
  const double squeak = *std::max_element(energy.begin() + static_cast<long>(press_window - WINDOWS_PER_SECOND / 10),
                                          energy.begin() + static_cast<long>(press_window + WINDOWS_PER_SECOND / 2));
  EXPECT_GT(squeak, 10 * music) << "music " << music << ", after the press " << squeak;
}

TEST_F(Gloopspire, PointerAtTheLeftEdgeScrollsTheViewLeft) {
  const Capture play = enter_play();
  const Capture settled = wait_until([](const Capture& c) {
    return black_centroid_x(c, TOWER_TOP_PY - 20, W - 4) > 0;
  });
  const double x0 = black_centroid_x(settled, TOWER_TOP_PY - 20, W - 4);
  window().move_to(100, W / 2);  // inside the left margin: about 1.3 units a second
  e2e::sleep_seconds(1.0);
  window().move_to(W / 2, W / 2);  // outside the margins: the view stops
  e2e::sleep_seconds(0.6);  // a busy machine may draw the last scrolling frames late
  const Capture moved = window().capture();
  s.save(moved, "scrolled");
  const double x1 = black_centroid_x(moved, TOWER_TOP_PY - 20, W - 4);
  EXPECT_GT(x1, x0 + 30) << "the tower should move right on the screen";
  e2e::sleep_seconds(1.0);
  // Still scrolling, the view would move about 100 pixels in this second; goo balls walking
  // past the tower shift the centroid by up to about 25 on their own.
  EXPECT_NEAR(black_centroid_x(window().capture(), TOWER_TOP_PY - 20, W - 4), x1, 40) << "the view kept moving";
}

TEST_F(Gloopspire, KeyWZoomsOutInPlay) {
  const Capture play = enter_play();
  const Rect whole{0, 0, W, W};
  const Capture settled = wait_until([&](const Capture& c) { return black_fraction(c, whole) > 0.01; });
  const double near_fraction = black_fraction(settled, whole);
  tap("w", 5);
  e2e::sleep_seconds(0.5);
  const Capture far = window().capture();
  s.save(far, "zoomed_out");
  // 5 steps of 0.55273 take the camera from 5 to 7.76 units away: the tower covers about
  // (5 / 7.76)^2 = 0.41 of its former area.
  EXPECT_LT(black_fraction(far, whole), near_fraction * 0.6);
  EXPECT_GT(black_fraction(far, whole), near_fraction * 0.25);
}

// coilspire's camera stays between 1 and 15 units from the plane. Quick taps can be taken for
// key repeat (coilspire ignores repeats), so the test presses well past each limit.
TEST_F(Coilspire, ZoomStopsAtItsLimits) {
  enter_play();
  e2e::sleep_seconds(1);
  // All the way out: the view is centred on the world and shows its full 30-unit height,
  // with the clear colour beside the 16-unit wide world: (30 - 16) / 2 / 30 of the width.
  tap("w", 30);
  e2e::sleep_seconds(0.5);
  const Capture out = window().capture();
  s.save(out, "farthest");
  const int band = W * 7 / 30;
  EXPECT_NEAR(out.run_length_in_row(0, W / 2, BLACK, BLACK_TOLERANCE), band, 4);
  tap("w", 5);
  e2e::sleep_seconds(0.5);
  EXPECT_NEAR(window().capture().run_length_in_row(0, W / 2, BLACK, BLACK_TOLERANCE), band, 4);

  // All the way in, then to the world's right edge where no goo ball comes: more presses of "s"
  // leave the picture as it is, one press of "w" changes all of it.
  tap("s", 40);
  window().move_to(W - 2, W / 2);
  e2e::sleep_seconds(1.0);
  window().move_to(W / 2, W / 2);
  e2e::sleep_seconds(0.5);
  const Capture closest = window().capture();
  s.save(closest, "closest");
  tap("s", 5);
  e2e::sleep_seconds(0.5);
  EXPECT_LT(e2e::difference(closest, window().capture(), 24), 0.02);
  Capture farther = closest;
  for (int i = 0; i < 5 && e2e::difference(closest, farther, 24) < 0.2; ++i) {
    tap("w", 1);
    farther = window().wait_for_change(closest, 1.0, 0.2);
  }
  s.save(farther, "one_step_out");
  EXPECT_GT(e2e::difference(closest, farther, 24), 0.2);
}

}  // namespace
