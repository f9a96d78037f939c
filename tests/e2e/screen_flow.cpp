// The base fixture of the programs' end-to-end tests.
#include "screen_flow.h"

namespace e2e {

// SetUp ends at this fatal assertion when the session did not start, and the test body is then
// skipped, so nothing waits on a window that never appeared.
void ScreenFlowTest::SetUp() {
  ASSERT_TRUE(s.ready()) << s.failure();
  // The title picture is kept because the default instructions_shown measures the next screen
  // against it.
  title = wait_until([this](const Capture& c) { return title_shown(c); });
  // The returned capture is checked again because wait_until can return one that does not meet the
  // condition.
  ASSERT_TRUE(title_shown(title)) << "the title never showed; stderr: " << s.program().stderr_text();
}

void ScreenFlowTest::TearDown() {
  // Once the window has been closed on purpose the program is meant to be gone, so the liveness
  // check no longer applies.
  if (closed_) return;
  EXPECT_TRUE(s.program().alive()) << "the program ended early; stderr: " << s.program().stderr_text();
}

void ScreenFlowTest::close_and_expect_clean_exit() {
  // The flag is set first so that TearDown skips its liveness check even when an assertion below
  // fails and returns early.
  closed_ = true;
  window().request_close();
  const auto status = s.program().wait_exit(SHOW_TIMEOUT_S);
  ASSERT_TRUE(status.has_value()) << "the program still runs after its window was closed";
  EXPECT_TRUE(status->exited && status->code == 0)
      << to_string(*status) << "; stderr: " << s.program().stderr_text();
}

Capture ScreenFlowTest::enter_play() {
  const Rect g = window().geometry();
  window().click_at(g.width / 2, g.height / 2);
  // The instructions picture is stored before play is awaited, because the default play_shown
  // compares against it.
  instructions = wait_until([this](const Capture& c) { return instructions_shown(c); });
  EXPECT_TRUE(instructions_shown(instructions)) << "no instructions after the first press";
  window().click();
  const Capture play = wait_until([this](const Capture& c) { return play_shown(c); });
  EXPECT_TRUE(play_shown(play)) << "no play screen after the second press";
  return play;
}

}  // namespace e2e
