// The base fixture of a program's end-to-end tests: its own Xvfb, the program and its window;
// SetUp waits for the title screen, TearDown checks the program still runs, and enter_play makes
// the two presses from the title through the instructions to play. A program's fixture says
// what its screens look like by overriding the three `*_shown` tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "harness.h"

namespace e2e {

class ScreenFlowTest : public ::testing::Test {
 protected:
  static constexpr double SHOW_TIMEOUT_S = 30.0;  // first frames under a sanitizer build are slow

  ScreenFlowTest(const std::string& program, const std::string& title, const RunOptions& options = {})
      : s(program, title, options) {}

  // Defaults: the title is any picture that is not mostly black; each later screen differs from
  // the one before it in more than a fifth of its pixels.
  virtual bool title_shown(const Capture& c) const { return !c.empty() && c.fraction_near({0, 0, 0}, 10) < 0.5; }
  virtual bool instructions_shown(const Capture& c) const { return difference(title, c) > 0.2; }
  virtual bool play_shown(const Capture& c) const { return difference(instructions, c) > 0.2; }

  void SetUp() override;
  void TearDown() override;

  Capture wait_until(const std::function<bool(const Capture&)>& done, double timeout_s = SHOW_TIMEOUT_S) const {
    return window().wait_until(done, timeout_s);
  }
  // Title -> instructions -> play with two left presses at the window's centre; keeps the
  // instructions picture and returns the first play picture.
  Capture enter_play();
  // Closes the window as a window manager would and checks the program ends with status 0 (under
  // the sanitizers: nothing leaked). TearDown then expects it gone.
  void close_and_expect_clean_exit();

  const Window& window() const { return s.window(); }

  Session s;
  Capture title, instructions;
  bool closed_ = false;
};

}  // namespace e2e
