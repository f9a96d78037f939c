// End-to-end runs of the sample program on the framework's shell: the three screens, clicks in
// world units, the zoom keys, the window size pinned by the camera and closing the window. Real X
// input, live: the program runs with --cues, so a check that input has been taken waits on the
// program's own frames (its cue log), not on the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "harness.h"
#include "replay_check.h"
#include "screen_flow.h"
#include "sample_look.h"

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;

constexpr int W = sample_look::WINDOW_SIZE;
constexpr int CENTRE = W / 2;
constexpr double SHOW_TIMEOUT_S = 30.0;  // first frames under a sanitizer build are slow
constexpr double WAIT_S = 10.0;          // for a reaction to one input
// Frames the program draws after input before it has surely taken it: a still screen (title,
// instructions) draws one frame for input that reaches it; play draws on, and the second frame
// after the input was sent begins after it arrived.
constexpr int STILL_SCREEN_FRAMES = 1, PLAY_FRAMES = 2;

Rgb rgb(sample_look::Colour c) { return {c.r, c.g, c.b}; }

// A rectangle less the band where linear filtering blends a picture's halves, and its edges with
// the opposite ones (the textures repeat): about one texel of a 64-pixel picture over 800 pixels.
Rect inside(Rect r) {
  constexpr int BLEND = 16;
  return {r.x + BLEND, r.y + BLEND, r.width - 2 * BLEND, r.height - 2 * BLEND};
}

// Pixels per world unit on the plane z = 0 for a camera at distance |z| (90° field of view).
double pixels_per_unit(double z) { return (W / 2.0) / std::fabs(z); }

// The sample program with its cue log, so the test can wait on its frames.
e2e::RunOptions with_cue_log() {
  e2e::RunOptions options;
  options.args = {"--cues", e2e::cue_log_path()};
  return options;
}

class SampleApp : public e2e::ScreenFlowTest {
 protected:
  SampleApp() : ScreenFlowTest("e2e_sample", sample_look::TITLE, with_cue_log()) {}

  // Sends input, then waits until the program has drawn `frames` frames since.
  void send_and_wait(const std::function<void()>& send, int frames) const {
    const std::string cues = e2e::cue_log_path();
    const int before = e2e::logged_frames(cues);
    send();
    ASSERT_TRUE(e2e::wait_for_frame(cues, before + frames)) << "no frame drawn after the input";
  }

  bool title_shown(const Capture& c) const override {
    return e2e::near(c.at(CENTRE, W / 4), rgb(sample_look::TITLE_TOP));
  }
  bool instructions_shown(const Capture& c) const override {
    return e2e::near(c.at(W / 4, CENTRE), rgb(sample_look::INSTRUCTIONS_LEFT));
  }
  bool play_shown(const Capture& c) const override {
    return c.fraction_near(rgb(sample_look::BACKGROUND)) > 0.99;
  }

  // Width in pixels of the background on the middle row.
  int background_width(const Capture& c) const {
    return c.run_length_in_row(CENTRE, CENTRE, rgb(sample_look::BACKGROUND));
  }
};

TEST_F(SampleApp, TwoPressesLeadFromTitleThroughInstructionsToPlay) {
  const Capture title = window().wait_for_stable();
  s.save(title, "title");
  // The title's top row is the file's last one (bottom-left origin): red must be on top.
  EXPECT_GT(title.fraction_near(rgb(sample_look::TITLE_TOP), 8, inside(Rect{0, 0, W, W / 2})), 0.99);
  EXPECT_GT(title.fraction_near(rgb(sample_look::TITLE_BOTTOM), 8, inside(Rect{0, W / 2, W, W / 2})), 0.99);

  window().click_at(CENTRE, CENTRE);
  const Capture instructions = wait_until([](const Capture& c) {
    return e2e::near(c.at(W / 4, CENTRE), rgb(sample_look::INSTRUCTIONS_LEFT));
  });
  s.save(instructions, "instructions");
  EXPECT_GT(instructions.fraction_near(rgb(sample_look::INSTRUCTIONS_LEFT), 8, inside(Rect{0, 0, W / 2, W})), 0.99);
  EXPECT_GT(instructions.fraction_near(rgb(sample_look::INSTRUCTIONS_RIGHT), 8, inside(Rect{W / 2, 0, W / 2, W})), 0.99);
  EXPECT_GT(e2e::difference(title, instructions), 0.95);

  window().click(3);  // any button advances the screen
  const Capture play = wait_until([](const Capture& c) {
    return c.fraction_near(rgb(sample_look::BACKGROUND)) > 0.99;
  });
  s.save(play, "play");
  EXPECT_GT(play.fraction_near(rgb(sample_look::BACKGROUND)), 0.99);
  EXPECT_EQ(play.fraction_near(rgb(sample_look::MARKER_LEFT)), 0.0) << "a screen-advancing press reached the game";
  EXPECT_EQ(play.fraction_near(rgb(sample_look::MARKER_RIGHT)), 0.0) << "a screen-advancing press reached the game";

  // The title was loaded alone, and the rest right after the first frame was shown.
  const std::string out = s.program().stdout_text();
  EXPECT_EQ(out.find("title ready\nready after frame 1\n"), 0u) << out;

  // The presses were consumed; only their releases reach the game, with no button pressed.
  EXPECT_EQ(out.find(" 1 0 1\n"), std::string::npos) << out;
  EXPECT_EQ(out.find(" 0 1 1\n"), std::string::npos) << out;
}

struct ClickCase {
  int px, py;    // window pixel
  float wx, wy;  // world position of that pixel for the start camera
};

TEST_F(SampleApp, PressLandsAtTheWorldPositionOfThePointer) {
  enter_play();
  const ClickCase cases[] = {
      {400, 400, 0.0f, 5.0f},     // window centre
      {200, 600, -2.5f, 2.5f},
      {700, 100, 3.75f, 8.75f},
      {0, 0, -5.0f, 10.0f},       // top-left corner: only a quarter of the marker shows
      {780, 790, 4.75f, 0.125f},    // near the bottom-right corner
  };
  const int marker_px = static_cast<int>(sample_look::MARKER_SIZE * pixels_per_unit(sample_look::START_Z));
  for (const ClickCase& k : cases) {
    SCOPED_TRACE("pixel (" + std::to_string(k.px) + ", " + std::to_string(k.py) + ")");
    const Capture before = window().capture();
    window().click_at(k.px, k.py);
    const Capture after = window().wait_for_change(before, 10.0, 0.0002);
    s.save(after, "click_" + std::to_string(k.px) + "_" + std::to_string(k.py));

    // A few pixels inside the marker from the pointer, whichever way the window allows.
    const int ix = k.px < CENTRE ? k.px + 4 : k.px - 4;
    const int iy = k.py < CENTRE ? k.py + 4 : k.py - 4;
    EXPECT_TRUE(e2e::near(after.at(ix, iy), rgb(sample_look::MARKER_LEFT)))
        << e2e::to_string(after.at(ix, iy));
    // The marker is centred on the pointer: its edge lies half a marker away on each side.
    const int reach = marker_px / 2 + 4;
    EXPECT_TRUE(e2e::near(after.at(ix + (k.px < CENTRE ? reach : -reach), iy), rgb(sample_look::BACKGROUND)));
    EXPECT_TRUE(e2e::near(after.at(ix, iy + (k.py < CENTRE ? reach : -reach)), rgb(sample_look::BACKGROUND)));
    if (k.px > marker_px && k.px < W - marker_px) {
      EXPECT_NEAR(after.run_length_in_row(k.px, k.py, rgb(sample_look::MARKER_LEFT)), marker_px, 3);
    }

    char line[96];
    std::snprintf(line, sizeof line, "click %.3f %.3f 1 0 1\n", k.wx, k.wy);
    EXPECT_TRUE(s.program().wait_for_output(line, WAIT_S)) << "missing: " << line
                                                         << s.program().stdout_text();
  }

  // The right button arrives with its own flag; the marker takes its tint.
  const Capture before = window().capture();
  window().click_at(300, 300, 3);
  const Capture after = window().wait_for_change(before);
  EXPECT_TRUE(e2e::near(after.at(300, 300), rgb(sample_look::MARKER_RIGHT)));
  EXPECT_TRUE(s.program().wait_for_output("click -1.250 6.250 0 1 1\n", WAIT_S)) << s.program().stdout_text();
  // ... and its release reports nothing pressed.
  EXPECT_TRUE(s.program().wait_for_output("click -1.250 6.250 0 0 0\n", WAIT_S)) << s.program().stdout_text();
}

TEST_F(SampleApp, ZoomKeysScaleThePlayView) {
  const Capture start = enter_play();
  ASSERT_EQ(background_width(start), W);

  // Each "w" moves the camera away by the step, each "s" back: the world shrinks and grows.
  struct Step {
    const char* key;
    double z;
  };
  const Step steps[] = {{"w", -5.55}, {"w", -6.10}, {"s", -5.55}};
  Capture last = start;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("key ") + step.key + " to z " + std::to_string(step.z));
    ASSERT_TRUE(window().tap_key(step.key));
    last = window().wait_for_change(last);
    s.save(last, std::string("zoom_") + std::to_string(step.z));
    const double expected = 2 * sample_look::WORLD_RIGHT * pixels_per_unit(step.z);
    EXPECT_NEAR(background_width(last), expected, 3.0);
    EXPECT_TRUE(e2e::near(last.at(2, 2), rgb(sample_look::CLEAR))) << e2e::to_string(last.at(2, 2));
    char line[32];
    std::snprintf(line, sizeof line, "zoom %.4f\n", step.z);
    EXPECT_TRUE(s.program().wait_for_output(line, WAIT_S)) << s.program().stdout_text();
  }
}

TEST_F(SampleApp, ZoomKeysDoNothingBeforePlay) {
  const Capture title = window().wait_for_stable();
  send_and_wait([&] { for (const char* key : {"w", "w", "s", "w"}) ASSERT_TRUE(window().tap_key(key)); },
                STILL_SCREEN_FRAMES);
  EXPECT_LT(e2e::difference(title, window().capture()), 0.001);

  // Play starts at the start camera: the background fills the window exactly.
  const Capture play = enter_play();
  EXPECT_EQ(background_width(play), W);
  EXPECT_EQ(s.program().stdout_text().find("zoom"), std::string::npos) << s.program().stdout_text();

  // The same key does act in play, so the keys above did reach the program.
  ASSERT_TRUE(window().tap_key("w"));
  EXPECT_LT(background_width(window().wait_for_change(play)), W);
}

TEST_F(SampleApp, WindowSnapsBackToItsSizeAfterAResize) {
  const Capture before = window().wait_for_stable();
  ASSERT_EQ(before.width(), W);
  ASSERT_EQ(before.height(), W);

  window().request_resize(900, 700);
  EXPECT_TRUE(window().wait_for_size(W, W, 10.0))
      << "still " << window().geometry().width << " x " << window().geometry().height;

  // The viewport and projection are the 800 x 800 ones again: the same picture, and a press in
  // play still lands at the world position of the pointer.
  const Capture after = window().wait_for_stable();
  s.save(after, "after_resize");
  EXPECT_LT(e2e::difference(before, after), 0.001);
  enter_play();
  window().click_at(200, 600);
  EXPECT_TRUE(s.program().wait_for_output("click -2.500 2.500 1 0 1\n", WAIT_S)) << s.program().stdout_text();
}

// Closing the window ends the program through GLUT's exit path with status 0. Under the
// sanitizer pass this also runs the leak check of the whole program.
TEST(SampleAppExit, ClosingTheWindowEndsTheProgram) {
  e2e::Session s("e2e_sample", sample_look::TITLE);
  ASSERT_TRUE(s.ready()) << s.failure();
  ASSERT_TRUE(s.program().wait_for_output("ready after frame", SHOW_TIMEOUT_S));
  EXPECT_TRUE(s.program().alive());
  s.window().request_close();
  const auto status = s.program().wait_exit(SHOW_TIMEOUT_S);
  ASSERT_TRUE(status.has_value()) << "the program still runs after its window was closed";
  EXPECT_TRUE(status->exited && status->code == 0)
      << e2e::to_string(*status) << "; stderr: " << s.program().stderr_text();
}

// A drag that leaves the window with the left button held and is let go outside: the pointer is
// held at the window's edge, the release still reaches the game, and the program then exits
// cleanly (under the sanitizers, with nothing leaked).
TEST_F(SampleApp, DragAcrossTheWindowBorderAndBack) {
  enter_play();
  window().move_to(CENTRE, CENTRE);
  window().press(1);
  EXPECT_TRUE(s.program().wait_for_output("click 0.000 5.000 1 0 1\n", WAIT_S)) << s.program().stdout_text();
  window().move_to(W / 4, CENTRE);
  send_and_wait([&] { window().move_to(-60, CENTRE); }, PLAY_FRAMES);  // out across the left border
  send_and_wait([&] { window().move_to(CENTRE, W + 40); }, PLAY_FRAMES);  // around below the window
  send_and_wait([&] { window().move_to(-40, -40); }, PLAY_FRAMES);
  window().release(1);  // let go outside: clamped to the top-left corner
  EXPECT_TRUE(s.program().wait_for_output("click -5.000 10.000 0 0 0\n", WAIT_S)) << s.program().stdout_text();
  window().move_to(CENTRE, CENTRE);  // back in
  window().click_at(W / 4, CENTRE);
  EXPECT_TRUE(s.program().wait_for_output("click -2.500 5.000 1 0 1\n", WAIT_S)) << s.program().stdout_text();
  close_and_expect_clean_exit();
}

}  // namespace
