// primordia's behaviour on game time: kept recordings (tools/record-sessions, real X input under
// Xvfb) replayed unpaced, checked through their pictures (--shot) and cue logs (--cues) at frames
// found from the recordings' own events and game time: the three screens, zoom on the title, the
// kill button's down picture and heartbeat (none for the selected button) at the zoomed position,
// a crush with its splatter, fade and squish. Live, with a real window: the texture loader's
// console lines, complete once closing the window ends the program.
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

constexpr int W = 1024, H = 512;
constexpr Rgb BLACK{0, 0, 0};
constexpr int MEADOW_TOP = 285;  // rows above show the sky
constexpr Rgb BERRY{194, 24, 91};         // the splatter's goo
constexpr Rgb RING{53, 224, 255};         // the selection ring

// World point to window pixel for a camera at (0, -3.5, z): the view's half height is |z|.
int px_of(double x, double z = -3.5) { return static_cast<int>(std::lround(W / 2 + x * (H / 2) / std::fabs(z))); }
int py_of(double y, double z = -3.5) { return static_cast<int>(std::lround(H / 2 - (y - 3.5) * (H / 2) / std::fabs(z))); }

// The kill and move buttons' centres in world units (the panel sits at x 2.875, y 0).
constexpr double KILL_X = 2.875 + 1.1 + 0.425, MOVE_X = 2.875 + 0.125 + 0.425, BUTTON_Y = 0.425;
constexpr double BUTTON_TOP = 0.85;

// A strip along the top of a button's face, above its icon.
Rect face_strip(double cx, double z) { return {px_of(cx, z) - 15, py_of(BUTTON_TOP, z) + 3, 30, 4}; }

// Share of a strip in the down pictures' orange (the up pictures are white to cream).
double orange_share(const Capture& c, Rect r) {
  int n = 0, orange = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const Rgb p = c.at(x, y);
      ++n;
      orange += p.r > 200 && p.b < 170 && p.r - p.b > 80;
    }
  }
  return n ? static_cast<double>(orange) / n : 0;
}

// Session primordia-kill: one "w" on the title (the camera then stands at z = -4), two presses to
// play, the kill tool chosen at its zoomed place, and chosen again a second later.
TEST(Primordia, ZoomOnTheTitleMovesTheKillButtonWhichStillTakesClicksWithAHeartbeat) {
  constexpr double z = -4.0;               // the camera after one "w"
  constexpr double HEARTBEAT_WITHIN_S = 0.6;  // game time from a choice to its heartbeat
  const e2e::KeptSession s("primordia-kill");
  const std::vector<int> keys = e2e::event_frames(s.rec, e2e::key_press('w'));
  const std::vector<int> presses = e2e::event_frames(s.rec, e2e::left_press);
  ASSERT_EQ(keys.size(), 1u) << s.rerecord();
  ASSERT_EQ(presses.size(), 4u) << "two presses to play, two on the kill button" << s.rerecord();
  ASSERT_TRUE(keys[0] > 1 && keys[0] < presses[0] && presses[0] < presses[1]) << s.rerecord();
  const int kill_press = presses[2], again_press = presses[3];
  const e2e::Point at = e2e::mouse_pixel(e2e::event_in_frame(s.rec, kill_press, e2e::left_press));
  ASSERT_EQ(at.x, px_of(KILL_X, z)) << s.rerecord();
  ASSERT_EQ(at.y, py_of(BUTTON_Y, z)) << s.rerecord();
  const int again_heard_by = s.after(again_press, HEARTBEAT_WITHIN_S);
  ASSERT_GT(again_heard_by, 0) << s.rerecord();

  const int title_frame = keys[0] - 1, zoomed_frame = presses[0] - 1, instructions_frame = presses[1] - 1;
  const int play_frame = kill_press - 1, killed_frame = again_press - 1;
  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(
      x, "primordia", s.path, {title_frame, zoomed_frame, instructions_frame, play_frame, killed_frame});
  ASSERT_TRUE(r.ok()) << r.failure();

  // "w" zooms out already on the title: black shows around the picture.
  const Capture& zoomed_title = r.shot(zoomed_frame);
  ASSERT_EQ(zoomed_title.width(), W);
  EXPECT_GT(e2e::difference(r.shot(title_frame), zoomed_title), 0.05);
  EXPECT_GT(zoomed_title.fraction_near(BLACK, 10), 0.05);
  EXPECT_GT(zoomed_title.fraction_near(BLACK, 10, Rect{0, 0, 40, H}), 0.9) << "the left edge shows the clear colour";
  const Capture& instructions = r.shot(instructions_frame);
  const Capture& play = r.shot(play_frame);
  EXPECT_GT(e2e::difference(zoomed_title, instructions), 0.2) << "the first press shows the instructions";
  EXPECT_GT(e2e::difference(instructions, play), 0.2) << "the second press starts play";
  // The tree's canopy over the top left, dark against the sky, at the zoomed view.
  const Rect canopy{px_of(-4.5, z) - 20, py_of(6.4, z) - 10, 40, 20};
  const Rgb leaves = play.mean(canopy);
  EXPECT_GT(leaves.g, leaves.b) << "no leaves in the top left (the sky there is purple)";

  // The press at the zoomed kill button takes it down, with a heartbeat; pressing the selected
  // tool again gives none.
  const Rect kill = face_strip(KILL_X, z), move = face_strip(MOVE_X, z);
  EXPECT_LT(orange_share(play, kill), 0.2) << "kill starts up";
  EXPECT_GT(orange_share(play, move), 0.6) << "move starts down";
  const Capture& killed = r.shot(killed_frame);
  EXPECT_GT(orange_share(killed, kill), 0.6) << "kill shows its down picture";
  EXPECT_LT(orange_share(killed, move), 0.2) << "move is up again";
  const std::vector<int> beats = e2e::cue_frames(r.cues, "play ./res/audio/heartbeat");
  const auto heard_between = [&](int from, int to) {
    return std::any_of(beats.begin(), beats.end(), [&](int f) { return f >= from && f <= to; });
  };
  EXPECT_TRUE(heard_between(kill_press, s.after(kill_press, HEARTBEAT_WITHIN_S)))
      << "no heartbeat after choosing the kill tool; heartbeats at" << e2e::frame_list(beats);
  EXPECT_FALSE(heard_between(again_press, again_heard_by))
      << "a heartbeat after clicking the selected tool again; heartbeats at" << e2e::frame_list(beats);
}

// Session primordia-crush: two presses to play, the kill tool chosen, the pointer on a creature
// in the meadow for a second, a press there, and three seconds more.
TEST(Primordia, ACrushShowsTheFingerAndASplatterThatFadesWithASquish) {
  constexpr double SPLATTER_SHOWN_S = 0.5;  // game time after the crush: the splatter lies there
  constexpr double SPLATTER_GONE_S = 2.3;   // ... and has faded (gone 2.22 s after the crush)
  const e2e::KeptSession s("primordia-crush");
  const std::vector<int> presses = e2e::event_frames(s.rec, e2e::left_press);
  ASSERT_EQ(presses.size(), 4u) << "two presses to play, the kill button, the crush" << s.rerecord();
  const int crush = presses[3];
  const e2e::Point at = e2e::mouse_pixel(e2e::event_in_frame(s.rec, crush, e2e::left_press));
  const int shown = s.after(crush, SPLATTER_SHOWN_S), gone = s.after(crush, SPLATTER_GONE_S);
  ASSERT_GT(gone, 0) << s.rerecord();

  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const e2e::Replay r = e2e::replay_recording(x, "primordia", s.path, {crush - 1, shown, gone});
  ASSERT_TRUE(r.ok()) << r.failure();
  const Capture& before = r.shot(crush - 1);
  ASSERT_EQ(before.width(), W);
  // The selection ring shows the creature under the finger.
  ASSERT_GT(before.fraction_near(RING, 30, Rect{at.x - 90, std::max(at.y - 90, MEADOW_TOP), 180, 180}), 0.004)
      << "no creature under the pointer" << s.rerecord();

  // The squish comes with the press, and only then.
  const std::vector<int> squishes = e2e::cue_frames(r.cues, "play ./res/audio/squish");
  EXPECT_EQ(squishes, std::vector<int>{crush}) << "squishes at" << e2e::frame_list(squishes);
  const Rect below{at.x - 200, at.y - 40, 400, H - (at.y - 40)};
  EXPECT_LT(before.fraction_near(BERRY, 40, below), 0.002);
  EXPECT_GT(r.shot(shown).fraction_near(BERRY, 40, below), 0.004) << "no splatter after the crush";
  EXPECT_LT(r.shot(gone).fraction_near(BERRY, 40, below), 0.001) << "the splatter did not fade";
}

// Live: the program's own output, complete once it ends through its window being closed.
TEST(Primordia, TheConsoleShowsTheTextureLines) {
  e2e::Session s("primordia", "Primordia");
  ASSERT_TRUE(s.ready()) << s.failure();
  // The title picture shows once every texture is loaded.
  const Capture title = s.window().wait_until([](const Capture& c) { return !c.empty() && c.fraction_near(BLACK, 10) < 0.5; }, 30);
  ASSERT_LT(title.fraction_near(BLACK, 10), 0.5) << "the title never showed";
  s.window().request_close();
  const auto status = s.program().wait_exit(30);
  ASSERT_TRUE(status.has_value()) << "the program still runs after its window was closed";
  EXPECT_TRUE(status->exited && status->code == 0) << e2e::to_string(*status) << "; stderr: " << s.program().stderr_text();
  const std::string out = s.program().stdout_text();
  EXPECT_NE(out.find("\nLoading texture ./res/images/tree.tga...512x256:4"), std::string::npos) << out.substr(0, 400);
  EXPECT_NE(out.find("\nLoading texture ./res/VrelTiles/Focus.tga...128x128:4"), std::string::npos);
  EXPECT_NE(out.find("\nLoading texture ./res/images/GodFinger02.tga..."), std::string::npos);
}

}  // namespace
