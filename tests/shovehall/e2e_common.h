// What both shovehall end-to-end suites share: the window, the card of keys, a live run with a
// cue log to wait on, and Esc ending the program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace shove_e2e {

constexpr int W = 1024, H = 512;
constexpr double SHOW_TIMEOUT_S = 30.0;
constexpr e2e::Rect CARD_AREA{700, 200, 300, 300};  // where the card of keys hangs in when zoomed
constexpr e2e::Rgb CARD_CREAM{255, 250, 236};

// Share of the card's area covered by the card.
inline double card_share(const e2e::Capture& c) { return c.fraction_near(CARD_CREAM, 20, CARD_AREA); }

// Waits for the title picture to show.
inline e2e::Capture wait_for_title(const e2e::Window& w) {
  return w.wait_until([](const e2e::Capture& c) { return c.mean({0, 0, W, H}).r > 40; }, SHOW_TIMEOUT_S);
}

// A live run writing its cue log to `cue_path` (e2e::live_cue_path()), so the test can wait on
// its frames.
inline e2e::RunOptions live_options(const std::string& cue_path) {
  e2e::RunOptions options;
  options.args = {"--cues", cue_path};
  return options;
}

// Esc ends the program with status 0.
inline void expect_esc_exits_zero(const e2e::Window& window, e2e::ProgramRun& program) {
  window.tap_key("Escape");
  const auto status = program.wait_exit(10);
  ASSERT_TRUE(status) << "still running after Esc";
  EXPECT_TRUE(status->exited) << e2e::to_string(*status);
  EXPECT_EQ(status->code, 0);
}

}  // namespace shove_e2e
