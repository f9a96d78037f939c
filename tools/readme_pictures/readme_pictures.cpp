// The sessions behind the README's pictures: each program runs under its own Xvfb through the
// end-to-end harness with --record <PICTURES_DIR>/<program>.rec, is played with real X input to a
// moment that shows what it is about and stopped there, so that the recording's last frame is that
// moment; the capture is saved beside it as <program>.png. tools/record-sessions <program>-picture
// runs this and keeps the recording; tools/make-screenshots replays the kept recordings. One test
// a program, named after it, so that --gtest_filter=Puffquake.* records one session; a program that
// never reaches its moment fails and saves no picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e_common.h"
#include "goo_pixels.h"
#include "harness.h"
#include "screen_flow.h"

#ifndef PICTURES_DIR
#error "PICTURES_DIR must name the folder of the pictures at full size"
#endif

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;
using Clock = std::chrono::steady_clock;

constexpr double MOMENT_TIMEOUT_S = 90.0;  // the longest wait for a program's moment

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program's run options with its session recorded as <PICTURES_DIR>/<program>.rec.
e2e::RunOptions recorded(const std::string& program, e2e::RunOptions options = {}) {
  std::error_code ec;
  std::filesystem::create_directories(PICTURES_DIR, ec);
  options.args.push_back("--record");
  options.args.push_back(std::string(PICTURES_DIR) + "/" + program + ".rec");
  return options;
}

void keep(const Capture& c, const std::string& program) {
  ASSERT_FALSE(c.empty()) << "nothing captured";
  ASSERT_TRUE(c.save_png(std::string(PICTURES_DIR) + "/" + program + ".png"));
}

// Pixels of `r` (stepping by two in both directions) for which `test` holds.
int count_in(const Capture& c, Rect r, const std::function<bool(Rgb)>& test) {
  int n = 0;
  for (int y = r.y; y < r.y + r.height; y += 2)
    for (int x = r.x; x < r.x + r.width; x += 2) n += test(c.at(x, y));
  return n;
}

// ---- gloopspire and coilspire: a tower built by carrying goo balls onto it ----

constexpr int TOWER_W = 800;  // both windows are 800 x 800; the view shows 80 pixels a unit
// Edge scrolling starts in the outer fifth of the window: the pointer stays inside it.
constexpr int SCROLL_MARGIN = TOWER_W / 5 + 10;

bool tower_black(Rgb c) { return c.r < 16 && c.g < 16 && c.b < 16; }

// A row holds part of the tower where it has a run of 12 black pixels (a tower ball or a spring)
// between the two scroll margins.
bool tower_row(const Capture& c, int y, int& centre) {
  int run = 0;
  for (int x = SCROLL_MARGIN; x < TOWER_W - SCROLL_MARGIN; ++x) {
    run = tower_black(c.at(x, y)) ? run + 1 : 0;
    if (run == 12) {
      centre = x - 6;
      return true;
    }
  }
  return false;
}

// The highest point of the tower: the first row from the top that, with the row 4 pixels below
// it, belongs to the tower (a goo ball's black outline splits into two short arcs there);
// (-1, -1) when there is none.
goo_pixels::Pixel tower_top(const Capture& c) {
  for (int y = 90; y + 4 < c.height(); y += 2) {
    int x = 0, below = 0;
    if (tower_row(c, y, x) && tower_row(c, y + 4, below)) return {x, y};
  }
  return {};
}

// World point to window pixel for the start camera (view x -5..5, y 0..10).
goo_pixels::Pixel tower_pixel(double x, double y) {
  return {static_cast<int>(std::lround((x + 5) * 80)), static_cast<int>(std::lround(TOWER_W - y * 80))};
}

// A small pyramid on the start tower, whose top balls hang near (-1, 2.19) and (1, 2.19): an apex
// ball between them, a ball on each side, two above those, a bridge between these two and a
// last ball on top of them. Every drop lands near the two tower balls it should join; the one
// whose two nearest balls are not joined yet becomes the bridge.
constexpr double PYRAMID[][2] = {{0, 3.1}, {-1.5, 3.4}, {1.5, 3.4}, {-0.75, 4.3}, {0.75, 4.3}, {0, 5.2}, {0, 5.2}};

class TowerPicture : public e2e::ScreenFlowTest {
 protected:
  explicit TowerPicture(const char* program) : ScreenFlowTest(program, "Gloopspire!", recorded(program)) {}

  // Picks a goo ball on the ground or low on the tower and drags it to `to`; the button stays
  // down. False when no goo ball is in reach.
  bool pick_and_carry(goo_pixels::Pixel to) {
    const goo_pixels::Pixel goo = goo_pixels::find_goo_ball(
        window().capture(), {SCROLL_MARGIN, TOWER_W / 2, TOWER_W - 2 * SCROLL_MARGIN, TOWER_W / 2 - 8});
    if (goo.x < 0) return false;
    window().move_to(goo.x, goo.y);
    e2e::sleep_seconds(0.15);
    window().press(1);
    e2e::sleep_seconds(0.15);
    window().move_to((goo.x + to.x) / 2, (goo.y + to.y) / 2);
    e2e::sleep_seconds(0.1);
    window().move_to(to.x, to.y);
    e2e::sleep_seconds(0.4);
    return true;
  }

  // Builds the pyramid, then takes the picture while one more ball is carried above its top, its
  // two springs showing where it would stick.
  void build_and_picture(const std::string& program) {
    enter_play();
    e2e::sleep_seconds(5);  // the first goo balls land and walk to the tower
    const goo_pixels::Pixel start_top = tower_top(window().capture());
    const auto start = Clock::now();
    for (size_t i = 0; i < std::size(PYRAMID) && seconds_since(start) < MOMENT_TIMEOUT_S;) {
      if (!pick_and_carry(tower_pixel(PYRAMID[i][0], PYRAMID[i][1]))) {
        e2e::sleep_seconds(0.5);  // no goo ball in reach yet
        continue;
      }
      window().release(1);
      e2e::sleep_seconds(1.0);
      ++i;
    }
    e2e::sleep_seconds(1.0);
    const goo_pixels::Pixel top = tower_top(window().capture());
    ASSERT_GE(start_top.y, 0) << "no start tower";
    ASSERT_LT(top.y, start_top.y - 160) << "the tower did not grow by two units";
    const Capture c = pick_and_carry({top.x + 30, top.y - 50}) ? window().capture() : Capture();
    window().release(1);
    keep(c, program);
  }
};

class Gloopspire : public TowerPicture {
 protected:
  Gloopspire() : TowerPicture("gloopspire") {}
};

class Coilspire : public TowerPicture {
 protected:
  Coilspire() : TowerPicture("coilspire") {}
};

TEST_F(Gloopspire, ATowerBuiltAndOneMoreBallCarried) { build_and_picture("gloopspire"); }

TEST_F(Coilspire, ATowerBuiltAndOneMoreBallCarried) { build_and_picture("coilspire"); }

// ---- primordia: the meadow after a while of autolife ----

class Primordia : public e2e::ScreenFlowTest {
 protected:
  Primordia() : ScreenFlowTest("primordia", "Primordia", recorded("primordia")) {}
};

TEST_F(Primordia, TheMeadowAfterAWhile) {
  window().move_to(300, 330);
  enter_play();
  e2e::sleep_seconds(12);  // the creatures wander off, grow and breed
  window().move_to(500, 360);
  e2e::sleep_seconds(0.3);
  keep(window().capture(), "primordia");
}

// ---- bellyburst: the moment the first chain of bursts shows its text ----

// Pixels of `r` that differ by more than 40 in a channel between two captures.
int changed_in(const Capture& a, const Capture& b, Rect r) {
  int n = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) n += !e2e::near(a.at(x, y), b.at(x, y), 40);
  return n;
}

constexpr double CHAIN_TEXT_GROWN_S = 0.3;

class Bellyburst : public e2e::ScreenFlowTest {
 protected:
  Bellyburst() : ScreenFlowTest("bellyburst", "Bellyburst Frenzy!", recorded("bellyburst")) {}
};

TEST_F(Bellyburst, TheFirstChain) {
  window().move_to(380, 500);  // inside the belly: the nearest bubble shows the selection ring
  enter_play();
  // The best-chain figure on the card turns 1 at the first burst and 2 at the first chain of two
  // bursts less than a second apart, the moment its "2 chain!" text appears over the belly.
  // Bubbles left alone seldom chain, so every few seconds a few clicks pop bubbles here and there
  // and let their neighbours meet and merge; a click breaks a chain, so the watching is done
  // between the clicks.
  const Rect best_chain{790, 300, 140, 75};
  Capture last = window().capture();
  int changes = 0;
  uint32_t random = 12345;
  const auto start = Clock::now();
  double next_clicks = 2.0;
  while (changes < 2 && seconds_since(start) < MOMENT_TIMEOUT_S) {
    if (seconds_since(start) > next_clicks) {
      for (int i = 0; i < 4; ++i) {
        random = random * 1664525u + 1013904223u;
        window().click_at(120 + static_cast<int>(random >> 8) % 460, 260 + static_cast<int>(random >> 20) % 400);
        e2e::sleep_seconds(0.15);
      }
      next_clicks = seconds_since(start) + 4.0;
      last = window().capture();
    }
    e2e::sleep_seconds(0.05);
    Capture now = window().capture();
    changes += changed_in(last, now, best_chain) > 30;
    last = std::move(now);
  }
  ASSERT_EQ(changes, 2) << "no chain of bursts";
  // The white "2 chain!" text grows, holds and rises for about a second: the session stops a
  // moment after it appears, so that the recording's last frame shows it.
  e2e::sleep_seconds(CHAIN_TEXT_GROWN_S);
  const Capture shown = window().capture();
  close_and_expect_clean_exit();
  keep(shown, "bellyburst");
}

// ---- shovehall: the hall after one person was made to sing and another set on fire ----

TEST(Shovehall, TheHallWithASingerAndAFire) {
  using namespace shove_e2e;
  e2e::Session s("shovehall", "Shove Hall", recorded("shovehall"));
  ASSERT_TRUE(s.ready()) << s.failure();
  const e2e::Window& w = s.window();
  const Capture title = wait_for_title(w);
  w.click_at(W / 2, 400);  // the first release begins play
  w.wait_for_change(title, SHOW_TIMEOUT_S, 0.2);
  // A floor click chooses someone and flies in; a key gives them a state and flies home.
  const auto choose = [&](int x, int y, const char* key) {
    w.click_at(x, y);
    const Capture zoomed = w.wait_until([](const Capture& c) { return card_share(c) > 0.15; }, SHOW_TIMEOUT_S);
    if (card_share(zoomed) <= 0.15) return false;
    w.tap_key(key);
    w.wait_until([](const Capture& c) { return card_share(c) < 0.05; }, SHOW_TIMEOUT_S);
    return true;
  };
  ASSERT_TRUE(choose(380, 420, "1")) << "the camera did not fly in";
  e2e::sleep_seconds(3);  // home again
  ASSERT_TRUE(choose(640, 430, "3")) << "the camera did not fly in";
  // Home again, the fire spreads through the crowd: the session stops once the flames have passed
  // their height (the recording's last frame is the picture), or after the next twelve seconds.
  w.move_to(W / 2, 300);
  const auto flames = [](const Capture& c) { return c.fraction_near({255, 211, 74}, 30); };
  Capture best = w.capture();
  for (int i = 0; i < 30; ++i) {
    e2e::sleep_seconds(0.4);
    Capture c = w.capture();
    if (flames(best) > 0.0 && flames(c) < flames(best)) break;
    if (flames(c) > flames(best)) best = std::move(c);
  }
  s.program().stop();
  ASSERT_GT(flames(best), 0.0) << "no fire";
  keep(best, "shovehall");
}

// ---- puffquake: the boy lifted by the balloon while the microphone hears a steady breath ----

// World point to window pixel for puffquake's camera: 800 x 800, view x -5..5, y 0..10.
int puff_px(double x) { return static_cast<int>(std::lround((x + 5) * 80)); }
int puff_py(double y) { return static_cast<int>(std::lround(800 - y * 80)); }
constexpr int MIC_RATE = 44100;
constexpr double BREATH_FROM_S = 4, MIC_END_S = 150;

bool skin(Rgb c) { return c.r > 200 && c.g > 150 && c.g < 220 && c.b > 110 && c.b < 185 && c.r > c.b + 40; }
bool balloon_red(Rgb c) { return c.r > 150 && c.g < 110 && c.b < 120 && c.r > c.g + 80; }

// The microphone as SDL's disk capture reads it: float32 mono at 44100 Hz, silence, then a steady
// breath-like hiss (about -25 dBFS) with no sudden jump that could make the girl fire.
std::string write_breath() {
  std::error_code ec;
  std::filesystem::create_directories(PICTURES_DIR, ec);
  const std::string path = std::string(PICTURES_DIR) + "/microphone.raw";
  std::vector<float> s(static_cast<size_t>(MIC_END_S * MIC_RATE), 0.0f);
  uint32_t noise = 7;
  for (size_t i = static_cast<size_t>(BREATH_FROM_S * MIC_RATE); i < s.size(); ++i) {
    noise = noise * 1664525u + 1013904223u;
    s[i] = 0.1f * (static_cast<float>(noise >> 8) / 8388608.0f - 1.0f);
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size() * sizeof(float)));
  return path;
}

e2e::RunOptions breathing_microphone() {
  e2e::RunOptions options;
  options.env = {{"SDL_DISKAUDIOFILEIN", write_breath()}};
  return options;
}

class Puffquake : public e2e::ScreenFlowTest {
 protected:
  Puffquake() : ScreenFlowTest("puffquake", "Puffquake.", recorded("puffquake", breathing_microphone())) {}
};

TEST_F(Puffquake, TheBoyLiftedByTheBalloon) {
  enter_play();
  // Lifted: the boy's face has left his place on the ground and shows between 3.6 and 9 units up,
  // left of the windmills (whose shaded cream reads as skin too), under the swollen balloon.
  const Rect standing{puff_px(-2.9), puff_py(3.0), puff_px(-2.1) - puff_px(-2.9), puff_py(2.2) - puff_py(3.0)};
  const Rect lifted{0, puff_py(9), puff_px(0.2), puff_py(3.6) - puff_py(9)};
  const auto is_lifted = [&](const Capture& c) {
    return count_in(c, standing, skin) < 20 && count_in(c, lifted, skin) > 300 && count_in(c, lifted, balloon_red) > 1500;
  };
  const Capture up = window().wait_until(is_lifted, MOMENT_TIMEOUT_S);
  ASSERT_TRUE(is_lifted(up)) << "the boy was not lifted";
  keep(up, "puffquake");
}

// ---- petalrise: flowers where a loop of the vine caught falling kids ----

constexpr Rgb PETAL_BOY_SHIRT{59, 130, 246};   // the falling kids' clothes (tools/artgen)
constexpr Rgb PETAL_GIRL_DRESS{244, 114, 182};
constexpr int PETAL_KID_TOLERANCE = 40;

bool petal_kid(Rgb p) {
  return e2e::near(p, PETAL_BOY_SHIRT, PETAL_KID_TOLERANCE) || e2e::near(p, PETAL_GIRL_DRESS, PETAL_KID_TOLERANCE);
}
// A flower's head: warm yellow to orange, brighter than the signs' wood.
bool petal_flower_head(Rgb p) { return p.r > 235 && p.g > 150 && p.g < 235 && p.b < 120; }

struct Point {
  double x = 0, y = 0;
};

// The falling kid nearest `near` (the mean of its clothes' pixels within 30 pixels of the
// nearest such pixel); false when no kid is in the picture's play area.
bool nearest_kid(const Capture& c, Point near, Point& kid) {
  constexpr int TOP = 40, BOTTOM = 700;  // below the HUD's bar and above the ground
  double best = 1e18;
  Point seen;
  for (int y = TOP; y < BOTTOM; y += 2)
    for (int x = 0; x < c.width(); x += 2)
      if (petal_kid(c.at(x, y))) {
        const double d = (x - near.x) * (x - near.x) + (y - near.y) * (y - near.y);
        if (d < best) best = d, seen = {double(x), double(y)};
      }
  if (best == 1e18) return false;
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = std::max(TOP, int(seen.y) - 30); y < std::min(BOTTOM, int(seen.y) + 30); ++y)
    for (int x = std::max(0, int(seen.x) - 30); x < std::min(c.width(), int(seen.x) + 30); ++x)
      if (petal_kid(c.at(x, y))) sx += x, sy += y, ++n;
  kid = {sx / n, sy / n};
  return true;
}

TEST(Petalrise, FlowersFromACaughtLoop) {
  constexpr int W = 1024, H = 768;  // the game's own screen size
  e2e::Xvfb x(W, H);
  e2e::ProgramRun run(x, "petalrise", e2e::current_test_name(), recorded("petalrise"));
  ASSERT_TRUE(x.running() && run.started()) << x.error() << run.error();
  const e2e::Window w = e2e::wait_for_window(x.connection(), "petalrise", 60);
  ASSERT_TRUE(w.valid()) << run.stderr_text();
  // The title slide has flowers; play starts without any. A click during the slide's fade-in
  // may be ignored, so click until they are gone.
  const Rect whole{0, 0, W, H};
  const auto start_play = Clock::now();
  w.wait_until([&](const Capture& c) { return count_in(c, whole, petal_flower_head) > 0; }, 30);
  Capture shown;
  do {
    w.click_at(W / 2, H / 2);
    shown = w.wait_until([&](const Capture& c) { return count_in(c, whole, petal_flower_head) == 0; }, 3);
  } while (count_in(shown, whole, petal_flower_head) > 0 && seconds_since(start_play) < 60);
  ASSERT_EQ(count_in(shown, whole, petal_flower_head), 0) << "the title slide stayed";
  e2e::sleep_seconds(0.7);  // the left button counts from half a second into play
  // Each attempt aims one loop at a falling kid. The vine's head covers 1.7 of its gap to the
  // pointer a second (HEAD_PULL), so a pointer circling a point that stays put in the world (it
  // sinks on the screen as the view climbs, about 60 pixels a second) brings the head round a
  // smaller circle about the same point, closing a loop after about one turn. The attempt aims
  // at where the kid will be when that loop closes, from the kid's speed measured over a few
  // captures. A caught kid turns into a flower at once; its head grows over the next moments, so
  // the picture is the capture with the most flower heads in the second after the first shows.
  constexpr double RADIUS = 130, TURN = 3.0;    // pixels; radians a second
  constexpr double ATTEMPT_S = 2.6;             // a turn and a bit: when the loop should close
  constexpr double CLIMB_PX_S = 60;
  constexpr double MEASURE_S = 0.3;             // captures that measure a kid's speed
  constexpr int FLOWER_PIXELS = 60;             // of the every-other-pixel count: a grown head
  constexpr int FLOWER_SEEN = 10;               // a head starting to grow (not a stray pixel)
  const Rect play_area{0, 40, W, 660};
  w.press(1);
  const auto start = Clock::now();
  Point centre{W / 2.0, H * 0.45};
  double attempt_start = -1e9;
  Capture best;
  int best_flowers = 0;
  double first_flower = -1;
  for (double t = 0; t < MOMENT_TIMEOUT_S; t = seconds_since(start)) {
    Capture c = w.capture();
    const int flowers = count_in(c, play_area, petal_flower_head);
    if (flowers >= FLOWER_SEEN && first_flower < 0) first_flower = t;
    if (flowers > best_flowers) best_flowers = flowers, best = c;
    if (first_flower >= 0 && t > first_flower + 1.0 && best_flowers >= FLOWER_PIXELS) break;
    if (first_flower < 0 && t - attempt_start > ATTEMPT_S) {
      // A new attempt: a falling kid (kids carried up in bubbles cannot be caught), looked for
      // near a few points of the upper half, and its speed between two captures.
      const Capture first = c;
      e2e::sleep_seconds(MEASURE_S);
      const double measured = seconds_since(start) - t;
      c = w.capture();
      t = seconds_since(start);
      for (Point look : {Point{W * 0.5, H * 0.3}, Point{W * 0.25, H * 0.3}, Point{W * 0.75, H * 0.3},
                         Point{W * 0.5, H * 0.1}, Point{W * 0.5, H * 0.55}}) {
        Point kid, later;
        if (!nearest_kid(first, look, kid) || !nearest_kid(c, kid, later) || later.y < kid.y + 5) continue;
        const double speed = (later.y - kid.y) / measured;  // on the screen, downwards
        attempt_start = t;
        centre = {later.x, later.y + (speed - CLIMB_PX_S) * ATTEMPT_S};
        break;
      }
    }
    // The aimed point stays put in the world, so it moves down the screen as the view climbs.
    const double since = std::max(0.0, t - attempt_start);
    const double cy = centre.y + CLIMB_PX_S * std::min(since, ATTEMPT_S);
    w.move_to(static_cast<int>(centre.x + RADIUS * std::cos(t * TURN)), static_cast<int>(cy + RADIUS * std::sin(t * TURN)));
    e2e::sleep_seconds(1.0 / 30);
  }
  w.release(1);
  ASSERT_GE(best_flowers, FLOWER_PIXELS) << "no loop caught a kid";
  keep(best, "petalrise");
}

}  // namespace
