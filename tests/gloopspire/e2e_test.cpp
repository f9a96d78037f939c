// The two programs' behaviour on game time: kept recordings (tools/record-sessions, real X input
// under Xvfb) replayed unpaced, checked through their pictures (--shot) and cue logs (--cues) at
// frames found from the recordings' own events and game time. The three screens and the title
// ignoring zoom; carrying a goo ball onto the tower (the squeak, the new black ball, the HUD);
// edge scrolling; the zoom keys and coilspire's zoom limits. The input path itself (a real press
// reaching the game at the pointer) is the framework's, checked live in tests/e2e.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "recording.h"
#include "replay_check.h"

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;

constexpr int W = 800;  // window size of both programs
constexpr int PX_PER_UNIT = W / 10;  // the start camera shows 10 units across
constexpr Rgb BLACK{0, 0, 0};  // tower balls and springs; coilspire's clear colour
constexpr int BLACK_TOLERANCE = 10;

// World point (x, y) to window pixel for the start camera (view x -5..5, y 0..10).
int start_px(double x) { return static_cast<int>(std::lround((x + 5) * PX_PER_UNIT)); }
int start_py(double y) { return static_cast<int>(std::lround(W - y * PX_PER_UNIT)); }

// The top of the settled start tower (its balls B1 and B2 hang near y = 2.19).
const int TOWER_TOP_PY = start_py(2.19);
// gloopspire's HUD lines, near the top-left corner.
constexpr Rect HUD_HEIGHT_LINE{0, 8, 320, 32};
constexpr Rect HUD_BALLS_LINE{0, 42, 320, 32};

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

// Pixels of `r` that differ between two pictures.
int changed_pixels(const Capture& a, const Capture& b, Rect r) {
  int changed = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) changed += !e2e::near(a.at(x, y), b.at(x, y), 40);
  }
  return changed;
}

using Session = e2e::KeptSession;

// Session gloopspire-title: three "w" on the title, two presses, a second of play.
TEST(Gloopspire, TitleInstructionsAndPlayShowInTurnAndTheTitleIgnoresZoom) {
  const Session s("gloopspire-title");
  const std::vector<int> keys = e2e::event_frames(s.rec, e2e::key_press('w'));
  const std::vector<int> presses = e2e::event_frames(s.rec, e2e::left_press);
  ASSERT_GE(keys.size(), 3u) << s.rerecord();
  ASSERT_EQ(presses.size(), 2u) << s.rerecord();
  ASSERT_GT(keys.front(), 1) << s.rerecord();
  ASSERT_LT(keys.back(), presses[0]) << s.rerecord();
  ASSERT_LT(presses[0], presses[1]) << "both presses in one frame" << s.rerecord();
  ASSERT_GT(s.last, presses[1]) << s.rerecord();

  const int title_frame = keys.front() - 1, zoomed_frame = presses[0] - 1, instructions_frame = presses[1] - 1;
  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "gloopspire", s.path, {title_frame, zoomed_frame, instructions_frame, s.last});
  ASSERT_TRUE(r.ok()) << r.failure();
  const Capture& title = r.shot(title_frame);
  const Capture& instructions = r.shot(instructions_frame);
  const Capture& settled = r.shot(s.last);
  ASSERT_EQ(title.width(), W);

  // Zoom acts only in play: the title picture keeps its size.
  EXPECT_LT(e2e::difference(title, r.shot(zoomed_frame)), 0.01);
  EXPECT_GT(e2e::difference(title, instructions), 0.2);
  EXPECT_GT(e2e::difference(instructions, settled), 0.2);
  // The start tower stands in the middle, on the ground, at the start zoom.
  EXPECT_GT(black_fraction(settled, {start_px(-2.5), TOWER_TOP_PY - 20, start_px(2.5) - start_px(-2.5), 200}), 0.03);
  EXPECT_NEAR(black_centroid_x(settled, TOWER_TOP_PY - 20, W - 4), W / 2, 40);
}

// Session gloopspire-carry: play, five seconds for the goo balls to land, then a press on the
// ground by the tower, a carry up and a release above the tower's top edge.
TEST(Gloopspire, CarryingAGooBallOntoTheTowerSqueaksAndBuildsHigher) {
  constexpr double SETTLE_S = 1.5;  // the new ball hangs still
  const Session s("gloopspire-carry");
  const std::vector<int> presses = e2e::event_frames(s.rec, e2e::left_press);
  const std::vector<int> releases = e2e::event_frames(s.rec, e2e::left_release);
  ASSERT_EQ(presses.size(), 3u) << "two presses to play, one on a goo ball" << s.rerecord();
  ASSERT_EQ(releases.size(), 3u) << s.rerecord();
  const int press = presses[2], release = releases[2];
  ASSERT_LT(press, release) << s.rerecord();
  const int after_frame = s.after(release, SETTLE_S);
  ASSERT_GT(after_frame, 0) << "the session ends too soon after the release" << s.rerecord();

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "gloopspire", s.path, {press - 1, release - 1, after_frame});
  ASSERT_TRUE(r.ok()) << r.failure();

  // The squeak comes with the press that picks the goo ball up, and only then; letting it go
  // above the tower's top raises the height, which the game announces.
  const std::vector<int> squeaks = e2e::cue_frames(r.cues, "play ./res/audio/batsqueak");
  ASSERT_FALSE(squeaks.empty()) << "no squeak: no goo ball picked up (if none was under the press"
                                 << s.rerecord() << ")";
  EXPECT_EQ(squeaks, std::vector<int>{press}) << "squeaks at" << e2e::frame_list(squeaks);
  EXPECT_EQ(e2e::cue_frames(r.cues, "meters!\""), std::vector<int>{release});

  const Capture& before = r.shot(press - 1);
  const Capture& after = r.shot(after_frame);
  ASSERT_EQ(before.width(), W);
  ASSERT_EQ(after.width(), W);
  // A new black ball hangs above the tower where it was let go, sagging a little: its centre is
  // black; and both HUD lines changed.
  const e2e::Point at = e2e::mouse_pixel(e2e::event_in_frame(s.rec, release, e2e::left_release));
  const Rect above_top{at.x - 48, at.y - 40, 96, 72};
  EXPECT_GT(black_fraction(after, above_top), black_fraction(before, above_top) + 0.05);
  const Rect new_ball{at.x - 8, at.y - 2, 16, 12};
  EXPECT_GT(black_fraction(after, new_ball), 0.6);
  EXPECT_LT(black_fraction(before, new_ball), 0.2);
  EXPECT_GT(changed_pixels(before, after, HUD_BALLS_LINE), 20) << "Goo Balls Used did not change";
  EXPECT_GT(changed_pixels(before, after, HUD_HEIGHT_LINE), 20) << "Height did not change";
}

// Session gloopspire-scroll: a second of play, the pointer in the left margin (100 pixels: about
// 1.3 units a second) for a second, then back in the middle.
TEST(Gloopspire, PointerAtTheLeftEdgeScrollsTheViewLeft) {
  constexpr int MARGIN_PX = 160;
  constexpr double STOPPED_AFTER_S = 0.6, STILL_FOR_S = 1.0;
  const Session s("gloopspire-scroll");
  const auto pointer_in_margin = [&](bool in) {
    return e2e::event_frames(s.rec, [in](const recording::Event& e) {
      return e.kind == recording::PASSIVE_MOTION && (e.v[0] < MARGIN_PX) == in;
    });
  };
  const std::vector<int> in_margin = pointer_in_margin(true), outside = pointer_in_margin(false);
  ASSERT_FALSE(in_margin.empty()) << s.rerecord();
  const int enter = in_margin.front();
  const auto back = std::upper_bound(outside.begin(), outside.end(), enter);
  ASSERT_NE(back, outside.end()) << s.rerecord();
  const int leave = *back;
  ASSERT_GT(s.at(leave) - s.at(enter), 0.8) << s.rerecord();
  const int stopped = s.after(leave, STOPPED_AFTER_S), later = s.after(leave, STOPPED_AFTER_S + STILL_FOR_S);
  ASSERT_GT(later, 0) << s.rerecord();

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "gloopspire", s.path, {enter - 1, stopped, later});
  ASSERT_TRUE(r.ok()) << r.failure();
  const double x0 = black_centroid_x(r.shot(enter - 1), TOWER_TOP_PY - 20, W - 4);
  const double x1 = black_centroid_x(r.shot(stopped), TOWER_TOP_PY - 20, W - 4);
  ASSERT_GT(x0, 0) << "no tower before the scroll";
  EXPECT_GT(x1, x0 + 30) << "the tower should move right on the screen";
  // Still scrolling, the view would move about 100 pixels in this second; goo balls walking past
  // the tower shift the centroid by up to about 25 on their own.
  EXPECT_NEAR(black_centroid_x(r.shot(later), TOWER_TOP_PY - 20, W - 4), x1, 40) << "the view kept moving";
}

// Session gloopspire-zoom: five "w" as play begins, before the first goo balls land and crawl
// over the tower.
TEST(Gloopspire, KeyWZoomsOutInPlay) {
  constexpr double BALLS_LAND_S = 2.0;  // game time from the start of play to the first landing
  const Session s("gloopspire-zoom");
  const std::vector<int> keys = e2e::event_frames(s.rec, e2e::key_press('w'));
  const std::vector<int> presses = e2e::event_frames(s.rec, e2e::left_press);
  ASSERT_EQ(keys.size(), 5u) << e2e::frame_list(keys) << s.rerecord();
  ASSERT_EQ(presses.size(), 2u) << s.rerecord();
  ASSERT_LT(presses[1], keys.front() - 1) << s.rerecord();
  ASSERT_LT(s.at(keys.back()) - s.at(presses[1]), BALLS_LAND_S)
      << s.rerecord();
  const int near_frame = keys.front() - 1, far_frame = keys.back();

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "gloopspire", s.path, {near_frame, far_frame});
  ASSERT_TRUE(r.ok()) << r.failure();
  const Rect whole{0, 0, W, W};
  const double near_fraction = black_fraction(r.shot(near_frame), whole);
  const double far_fraction = black_fraction(r.shot(far_frame), whole);
  ASSERT_GT(near_fraction, 0.01) << "no tower in view";
  // 5 steps of 0.55273 take the camera from 5 to 7.76 units away: the tower covers about
  // (5 / 7.76)^2 = 0.41 of its former area.
  EXPECT_LT(far_fraction, near_fraction * 0.6);
  EXPECT_GT(far_fraction, near_fraction * 0.25);
}

// The frames of `frames` after `from` and before `to`.
std::vector<int> between(const std::vector<int>& frames, int from, int to) {
  std::vector<int> inside;
  for (int f : frames) {
    if (f > from && f < to) inside.push_back(f);
  }
  return inside;
}

// coilspire's camera stays between 1 and 15 units from the plane. Session coilspire-zoom: 12 "s"
// (8 reach the near limit from the start at 5), the pointer at the world's right edge where no
// goo ball comes and back in the middle, 5 more "s", 5 "w"; the pointer a little lower, 25 "w"
// (26 in all reach the far limit), the pointer a little higher, 5 more "w". Quick presses can be
// taken for key repeat (coilspire ignores repeats), so the session presses past each limit and
// the test counts the presses that reached the game; the pointer moves mark the groups.
TEST(Coilspire, ZoomStopsAtItsLimits) {
  constexpr size_t STEPS_TO_NEAR = 8;   // from the start at 5 to 1 in steps of 0.55273
  constexpr size_t STEPS_TO_FAR = 26;   // from 1 to 15
  constexpr size_t BACK_OUT_MAX = 5;
  const Session s("coilspire-zoom");
  const std::vector<int> w = e2e::event_frames(s.rec, e2e::key_press('w'));
  const std::vector<int> z = e2e::event_frames(s.rec, e2e::key_press('s'));
  const auto pointer_at = [&](int x, int y) {
    return e2e::event_frames(s.rec, [x, y](const recording::Event& e) {
      return e.kind == recording::PASSIVE_MOTION && e.v[0] == x && e.v[1] == y;
    });
  };
  const std::vector<int> edge = pointer_at(798, 400), lower = pointer_at(400, 420), higher = pointer_at(400, 410);
  ASSERT_FALSE(edge.empty() || lower.empty() || higher.empty() || z.empty()) << s.rerecord();
  const std::vector<int> in = between(z, 0, edge[0]), more_in = between(z, edge[0], s.last + 1);
  const std::vector<int> back_out = between(w, z.back(), lower[0]), out = between(w, lower[0], higher[0]);
  const std::vector<int> more_out = between(w, higher[0], s.last + 1);
  ASSERT_GE(in.size(), STEPS_TO_NEAR) << s.rerecord();
  ASSERT_FALSE(more_in.empty() || back_out.empty() || more_out.empty()) << s.rerecord();
  ASSERT_LE(back_out.size(), BACK_OUT_MAX) << s.rerecord();
  ASSERT_GE(back_out.size() + out.size(), STEPS_TO_FAR) << s.rerecord();
  ASSERT_EQ(back_out.size() + out.size() + more_out.size(), w.size()) << "a \"w\" before the last \"s\"" << s.rerecord();
  ASSERT_LT(more_out.back(), s.last) << s.rerecord();
  const int closest = more_in.front() - 1, closest_again = back_out.front() - 1, backed_out = out.front() - 1;
  const int farthest = more_out.front() - 1, farthest_again = s.last;

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r =
      e2e::replay_recording(x, "coilspire", s.path, {closest, closest_again, backed_out, farthest, farthest_again});
  ASSERT_TRUE(r.ok()) << r.failure();

  // All the way in: more "s" leave the picture as it is; at most five "w" change all of it (at
  // the world's edge the close view is nearly even sky, which one step hardly changes).
  ASSERT_EQ(r.shot(closest).width(), W);
  EXPECT_LT(e2e::difference(r.shot(closest), r.shot(closest_again), 24), 0.02);
  EXPECT_GT(e2e::difference(r.shot(closest), r.shot(backed_out), 24), 0.2);
  // All the way out: the view is centred on the world and shows its full 30-unit height, with
  // the clear colour beside the 16-unit wide world: (30 - 16) / 2 / 30 of the width. More "w"
  // leave it there.
  const int band = W * 7 / 30;
  EXPECT_NEAR(r.shot(farthest).run_length_in_row(0, W / 2, BLACK, BLACK_TOLERANCE), band, 4);
  EXPECT_NEAR(r.shot(farthest_again).run_length_in_row(0, W / 2, BLACK, BLACK_TOLERANCE), band, 4);
}

}  // namespace
