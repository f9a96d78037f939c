// The tool panel through the game's click routing: tools change on the release, the heartbeat
// only on a real change, presses on the panel never reach the herd, the focus overlay.
#include <gtest/gtest.h>

#include <algorithm>

#include "herd_fixture.h"
#include "primordia_game.h"

namespace {

// World centres of the panel's buttons: the panel sits at x 2.875, y 0.
constexpr float BUTTON_Y = 0.4f;
constexpr float MOVE_X = 2.875f + 0.125f + 0.4f;
constexpr float KILL_X = 2.875f + 1.1f + 0.4f;
constexpr float MATE_X = 2.875f + 2.075f + 0.4f;
constexpr float AUTOLIFE_X = 2.875f + 3.05f + 0.5f;
constexpr float GAP_X = 2.875f + 1.03f;  // between the move and kill buttons

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_random(3);
    game.panel.setup();
  }
  void press(float x, float y, bool right = false) { game.on_click(x, y, !right, right, true); }
  void release(float x, float y) { game.on_click(x, y, false, false, false); }
  void click(float x, float y) {
    press(x, y);
    release(x, y);
  }
  int heartbeats() const {
    const auto& s = game.population.cues.sounds;
    return static_cast<int>(std::count(s.begin(), s.end(), SLOT_HEARTBEAT));
  }
  bool only_on(int tool) const {
    for (int i = 0; i < 3; ++i) {
      if (game.panel.button(i)->on != (i == tool)) return false;
    }
    return true;
  }

  PrimordiaGame game;
};

TEST_F(PanelTest, TheHerdTakesUpANewToolOnTheReleaseNotThePress) {
  press(KILL_X, BUTTON_Y);
  EXPECT_EQ(game.panel.selected, TOOL_KILL);
  EXPECT_EQ(game.population.tool, TOOL_MOVE);
  release(KILL_X, BUTTON_Y);
  EXPECT_EQ(game.population.tool, TOOL_KILL);
  EXPECT_TRUE(only_on(TOOL_KILL));
}

TEST_F(PanelTest, AHeartbeatPlaysOnlyWhenTheToolChanges) {
  click(MOVE_X, BUTTON_Y);  // already selected: off and straight back on
  EXPECT_EQ(heartbeats(), 0);
  EXPECT_TRUE(only_on(TOOL_MOVE));
  click(MATE_X, BUTTON_Y);
  EXPECT_EQ(heartbeats(), 1);
  click(MATE_X, BUTTON_Y);
  EXPECT_EQ(heartbeats(), 1);
  EXPECT_TRUE(only_on(TOOL_MATE));
  press(KILL_X, BUTTON_Y, true);  // the right button toggles like the left
  EXPECT_EQ(game.panel.selected, TOOL_KILL);
  EXPECT_EQ(heartbeats(), 2);
}

TEST_F(PanelTest, APressOnThePanelOutsideEveryButtonIsSwallowed) {
  Creature* c = place(game.population, 0, 2, 20);
  game.population.hovered = c;
  press(GAP_X, BUTTON_Y);
  EXPECT_EQ(game.population.dragged, nullptr) << "the press never reached the herd";
  EXPECT_EQ(game.panel.selected, TOOL_MOVE);
  EXPECT_TRUE(only_on(TOOL_MOVE));
  EXPECT_EQ(heartbeats(), 0);
  press(0, 2);  // off the panel the same press picks the creature up
  EXPECT_EQ(game.population.dragged, c);
}

TEST_F(PanelTest, TheAutolifeButtonSwitchesAutolife) {
  EXPECT_TRUE(game.population.autolife_on);
  click(AUTOLIFE_X, BUTTON_Y);
  EXPECT_FALSE(game.population.autolife_on);
  EXPECT_EQ(heartbeats(), 0);
  EXPECT_EQ(game.panel.selected, TOOL_MOVE);
  click(AUTOLIFE_X, BUTTON_Y);
  EXPECT_TRUE(game.population.autolife_on);
}

TEST_F(PanelTest, APressedButtonKeepsItsFocusUntilAReleaseOnThePanel) {
  TileButton* kill = game.panel.button(TOOL_KILL);
  press(KILL_X, BUTTON_Y);
  EXPECT_EQ(kill->state, 1);
  EXPECT_EQ(game.panel.focused_child, kill);
  release(0, 5);  // off the panel
  EXPECT_EQ(kill->state, 1);
  release(GAP_X, BUTTON_Y);
  EXPECT_EQ(kill->state, 0);
  EXPECT_EQ(game.panel.focused_child, nullptr);
}

TEST_F(PanelTest, ButtonEdgesCountAsInside) {
  press(KILL_X, 0.85f);  // the kill button's top edge
  EXPECT_EQ(game.panel.selected, TOOL_KILL);
  press(2.875f + 2.075f - 0.001f, 0.4f);  // just left of the mate button: the gap
  EXPECT_EQ(game.panel.selected, TOOL_KILL);
}

}  // namespace
