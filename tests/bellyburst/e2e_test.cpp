// bellyburst end to end. On game time, from kept recordings (tools/record-sessions bellyburst-*)
// replayed unpaced and checked through their pictures and cue logs: the three screens, the belly
// filling inside its walls, the selection ring following the pointer, a paid click with its
// sound, a click with nothing selected, "w" on the title and the right-drag console line. Live
// under Xvfb with real X input, waiting on the program's own frames: a key and a right drag reach
// the game at the pointer, the music reaches the sound device, the window keeps its size.
#include <gtest/gtest.h>

#include <GL/freeglut_std.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "recording.h"
#include "replay_check.h"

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
constexpr int RINGED = 80;  // ring pixels that show the ring around a point

// The cues of a click's own sound and of a bubble's burst (any of their slots). Merges sound too,
// while the pile settles, whatever the pointer does.
constexpr const char* CLICK_SOUND = "play ./res/audio/click";
constexpr const char* POP_SOUND = "play ./res/audio/bubble_pop";

// The two screen changes take a frame each; play has begun by the frame after the second press.
constexpr double FULL_AFTER_S = 2.0;     // the belly fills in about a second
constexpr double SETTLED_AFTER_S = 5.0;  // and its pile then settles
constexpr double PAID_AFTER_S = 1.5;     // a popped bubble's money has counted in
constexpr double QUIET_AFTER_S = 0.6;    // what a click does shows within this
constexpr double RING_WITHIN_S = 1.0;    // the ring shows within this after the pointer arrives
constexpr double RING_LOOK_EVERY_S = 0.15;

std::vector<int> left_presses(const e2e::KeptSession& s) { return s.button_frames(GLUT_LEFT_BUTTON, GLUT_DOWN); }

TEST(BellyburstReplay, ScreensInTurnThenTheBellyFillsInsideItsWalls) {
  const e2e::KeptSession s("bellyburst-fill");
  const std::vector<int> presses = left_presses(s);
  ASSERT_EQ(presses.size(), 2u) << s.rerecord();
  const int title_f = presses[0] - 1, instructions_f = presses[0], start_f = presses[1] + 1;
  const int full_f = s.after(start_f, FULL_AFTER_S), settled_f = s.after(start_f, SETTLED_AFTER_S);
  ASSERT_GT(settled_f, 0) << "the recording ends too soon" << s.rerecord();

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "bellyburst", s.path, {title_f, instructions_f, start_f, full_f, settled_f});
  ASSERT_TRUE(r.ok()) << r.failure();
  const Capture &title = r.shot(title_f), &instructions = r.shot(instructions_f), &start = r.shot(start_f);
  const Capture &full = r.shot(full_f), &settled = r.shot(settled_f);
  ASSERT_EQ(settled.width(), W);
  EXPECT_LT(title.fraction_near(BLACK, 10), 0.2) << "no title";
  EXPECT_GT(e2e::difference(title, instructions), 0.2);
  EXPECT_GT(e2e::difference(instructions, start), 0.2);
  // Neither press popped anything: no click sound, the belly fills, the money counts up from 0.
  EXPECT_TRUE(e2e::cue_frames(r.cues, CLICK_SOUND).empty()) << r.cues;
  EXPECT_GT(count_if(full, BELLY, tinted), BELLY.width * BELLY.height / 3) << "the belly did not fill";
  // Beside the walls and below the floor there is no bubble colour: only the black around the
  // body, the hands and the stage.
  const Rect OUTSIDE[] = {world_rect(-4.0, 0.45, -3.7, 2.9), world_rect(1.35, 0.45, 1.9, 2.5),
                          world_rect(-4.0, 0.0, 4.0, 0.07)};
  for (const Rect& out : OUTSIDE) {
    EXPECT_LT(count_if(settled, out, tinted), out.width * out.height / 500) << out.x << "," << out.y;
  }
  // The money figure has counted up to its $20000 look.
  EXPECT_GT(changed_pixels(start, settled, MONEY), 20);
}

TEST(BellyburstReplay, TheRingFollowsThePointerAndAClickPopsABubbleForMoneyWithASound) {
  const e2e::KeptSession s("bellyburst-pop");
  const std::vector<int> presses = left_presses(s);
  const int ax = px(-2.6), ay = py(1.2), bx = px(0.4), by = py(1.2);
  const int at_a_f = s.pointer_at(ax, ay), at_b_f = s.pointer_at(bx, by);
  ASSERT_EQ(presses.size(), 3u) << s.rerecord();
  ASSERT_GT(at_a_f, presses[1]) << "no pointer at A in play" << s.rerecord();
  ASSERT_GT(at_b_f, at_a_f) << "no pointer at B after A" << s.rerecord();
  const int click_f = presses[2], paid_f = s.after(click_f, PAID_AFTER_S);
  ASSERT_GT(click_f, at_b_f);
  ASSERT_GT(paid_f, 0) << "the recording ends too soon" << s.rerecord();

  // The pile keeps shifting, and a selected bubble that merges away takes the selection with it,
  // so the ring is looked for over the second after the pointer arrives.
  const auto looks_after = [&](int from) {
    std::vector<int> frames;
    for (double t = 0; t <= RING_WITHIN_S; t += RING_LOOK_EVERY_S) frames.push_back(s.after(from, t));
    return frames;
  };
  const std::vector<int> looks_a = looks_after(at_a_f), looks_b = looks_after(at_b_f);
  std::vector<int> shots = {click_f - 1, paid_f};
  shots.insert(shots.end(), looks_a.begin(), looks_a.end());
  shots.insert(shots.end(), looks_b.begin(), looks_b.end());

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "bellyburst", s.path, shots);
  ASSERT_TRUE(r.ok()) << r.failure();
  const Rect around_a{ax - 110, ay - 110, 220, 220}, around_b{bx - 110, by - 110, 220, 220};
  const auto first_ringed = [&](const std::vector<int>& looks, Rect around) -> const Capture& {
    for (int f : looks)
      if (count_if(r.shot(f), around, ring_coloured) > RINGED) return r.shot(f);
    return r.shot(looks.back());
  };
  const Capture& at_a = first_ringed(looks_a, around_a);
  const Capture& at_b = first_ringed(looks_b, around_b);
  ASSERT_GT(count_if(at_a, around_a, ring_coloured), RINGED) << "no ring around A";
  ASSERT_GT(count_if(at_b, around_b, ring_coloured), RINGED) << "no ring around B";
  // The ring left A for B.
  EXPECT_GT(count_if(at_a, around_a, ring_coloured), count_if(at_b, around_a, ring_coloured) + 60);
  EXPECT_GT(count_if(at_b, around_b, ring_coloured), count_if(at_a, around_b, ring_coloured) + 60);

  // The press pops the selected bubble: its click sound in that very frame, the only one of the
  // session, and the money changes.
  EXPECT_EQ(e2e::cue_frames(r.cues, CLICK_SOUND), std::vector<int>{click_f}) << r.cues;
  EXPECT_GT(changed_pixels(r.shot(click_f - 1), r.shot(paid_f), MONEY), 20) << "the money did not change";
}

TEST(BellyburstReplay, AClickBeforeAnyPointerMotionInPlayDoesNothing) {
  const e2e::KeptSession s("bellyburst-still");
  const std::vector<int> presses = left_presses(s);
  ASSERT_EQ(presses.size(), 3u) << s.rerecord();
  // The last motion was on the title screen, with no bubble to select.
  const std::vector<int> motions = e2e::event_frames(s.rec, [](const recording::Event& e) {
    return e.kind == recording::PASSIVE_MOTION || e.kind == recording::MOTION;
  });
  ASSERT_FALSE(motions.empty());
  ASSERT_LT(motions.back(), presses[0]) << s.rerecord();
  const int click_f = presses[2], after_f = s.after(click_f, QUIET_AFTER_S);
  ASSERT_GT(after_f, 0) << "the recording ends too soon" << s.rerecord();

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "bellyburst", s.path, {click_f - 1, after_f});
  ASSERT_TRUE(r.ok()) << r.failure();
  // No click sound ever, no burst from the press on, and the money stays.
  EXPECT_TRUE(e2e::cue_frames(r.cues, CLICK_SOUND).empty()) << r.cues;
  for (int f = click_f; f <= after_f; ++f) {
    EXPECT_EQ(e2e::cue_line(r.cues, f).find(POP_SOUND), std::string::npos)
        << "frame " << f << ":" << e2e::cue_line(r.cues, f) << " (a bubble may have burst by itself" << s.rerecord() << ")";
  }
  EXPECT_EQ(changed_pixels(r.shot(click_f - 1), r.shot(after_f), MONEY), 0) << "the money changed";
}

// After "w" on the title (z -3.5 shows 9.33 x 7 units of the 8 x 6 picture) a right drag to the
// top-left corner prints the wider view's corner; after "s" the start view's.
constexpr const char* ZOOMED_CORNER = "mouse: x: -4.666667, y: 6.500000";
constexpr const char* START_CORNER = "mouse: x: -4.000000, y: 6.000000";

TEST(BellyburstReplay, KeyWOnTheTitleShrinksThePictureAndARightDragAtTheCornerPrintsItsWorldPosition) {
  const e2e::KeptSession s("bellyburst-zoom");
  const std::vector<int> presses = left_presses(s);
  const std::vector<int> w_keys = s.key_frames('w');
  ASSERT_EQ(w_keys.size(), 1u) << s.rerecord();
  ASSERT_EQ(presses.size(), 2u) << s.rerecord();
  ASSERT_LT(w_keys.front(), presses[0]) << "\"w\" came after the title" << s.rerecord();
  // The title is drawn again on each event: the frame of the key already shows its effect.
  const int before_f = w_keys.front() - 1, after_f = w_keys.front();

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "bellyburst", s.path, {before_f, after_f});
  ASSERT_TRUE(r.ok()) << r.failure();
  const Capture &title = r.shot(before_f), &smaller = r.shot(after_f);
  ASSERT_EQ(smaller.width(), W);
  // A black frame around a smaller picture.
  const Rect TOP_BAND{0, 0, W, 40}, LEFT_BAND{0, 0, 60, H};
  EXPECT_GT(smaller.fraction_near(BLACK, 10, TOP_BAND), 0.95);
  EXPECT_GT(smaller.fraction_near(BLACK, 10, LEFT_BAND), 0.95);
  EXPECT_LT(title.fraction_near(BLACK, 10, TOP_BAND), 0.5);
  const size_t zoomed = r.out.find(ZOOMED_CORNER);
  ASSERT_NE(zoomed, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(START_CORNER, zoomed), std::string::npos) << r.out;
}

// Live: the program under Xvfb with real X input, its frames counted through its cue log.
constexpr int FRAMES_TO_SETTLE = 10;  // frames the program draws after a request before it is checked

class Bellyburst : public ::testing::Test {
 protected:
  Bellyburst() : cues(e2e::live_cue_path()), s("bellyburst", "Bellyburst Frenzy!", with_cues(cues)) {}

  static e2e::RunOptions with_cues(const std::string& path) {
    e2e::RunOptions options;
    options.args = {"--cues", path};
    return options;
  }

  void SetUp() override {
    ASSERT_TRUE(s.ready()) << s.failure();
    title = window().wait_until([](const Capture& c) { return !c.empty() && c.fraction_near(BLACK, 10) < 0.2; },
                                SHOW_TIMEOUT_S);
    ASSERT_LT(title.fraction_near(BLACK, 10), 0.2) << "no title; stderr: " << s.program().stderr_text();
  }

  void TearDown() override {
    EXPECT_TRUE(s.program().alive()) << "the program ended; stderr: " << s.program().stderr_text();
  }

  // Title -> instructions -> play by presses where the pointer is, from the picture `from`.
  void enter_play(const Capture& from) {
    window().click();
    const Capture instructions = window().wait_for_change(from, SHOW_TIMEOUT_S, 0.2);
    window().click();
    window().wait_for_change(instructions, SHOW_TIMEOUT_S, 0.2);
  }

  // Waits until the program has drawn `frames` more frames.
  bool wait_frames(int frames) { return e2e::wait_for_frame(cues, e2e::logged_frames(cues) + frames); }

  const e2e::Window& window() const { return s.window(); }

  std::string cues;
  e2e::Session s;
  Capture title;
};

TEST_F(Bellyburst, AKeyAndARightDragReachTheGameAtThePointerAndTheMusicTheDevice) {
  window().move_to(W / 2, H / 2);
  window().tap_key("w");
  const Capture smaller = window().wait_for_change(title, SHOW_TIMEOUT_S, 0.02);
  ASSERT_GT(e2e::difference(title, smaller), 0.02) << "\"w\" did not reach the title";
  enter_play(smaller);
  // A right-button drag ending at the top-left corner pixel.
  window().move_to(6, 6);
  ASSERT_TRUE(wait_frames(1));
  window().press(3);
  ASSERT_TRUE(wait_frames(1));
  window().move_to(0, 0);
  ASSERT_TRUE(wait_frames(1));
  window().release(3);
  EXPECT_TRUE(s.program().wait_for_output(ZOOMED_CORNER, 10)) << s.program().stdout_text();
  // The music plays from the start: the device's output holds sound.
  const std::vector<double> energy = e2e::high_band_energy(s.program().read_file(s.program().audio_path()));
  EXPECT_GT(energy.empty() ? 0.0 : *std::max_element(energy.begin(), energy.end()), 0.0) << "no music in the output";
}

// In play, where frames follow each other without input.
TEST_F(Bellyburst, TheWindowSnapsBackToItsSize) {
  enter_play(title);
  window().request_resize(800, 600);
  ASSERT_TRUE(wait_frames(FRAMES_TO_SETTLE));
  EXPECT_TRUE(window().wait_for_size(W, H, 10));
  const Rect g = window().geometry();
  EXPECT_EQ(g.width, W);
  EXPECT_EQ(g.height, H);
}

}  // namespace
