// A fresh game of either build for each test, driven only through the framework's hooks,
// with a fixed random sequence and the samples played recorded.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "game_config.h"
#include "tower_game.h"
#include "tower_rules.h"

constexpr float FRAME = 1.0f / 60.0f;

class TowerFixture : public ::testing::Test {
 protected:
  void SetUp() override { start(GLOOPSPIRE_RULES); }
  void TearDown() override;

  void start(const TowerRules& rules, unsigned seed = 7);
  TowerGame& game() { return tower_game(); }
  const GameHooks& hooks() { return game_config().hooks; }

  void frames(int n, float dt = FRAME);
  void drag(float x, float y, bool left_held = false) { hooks().on_drag(x, y, left_held, false); }
  void press(float x, float y) { hooks().on_click(x, y, true, false, true); }
  void release(float x, float y) { hooks().on_click(x, y, false, false, false); }

  // Adds a tower ball at (x, y) joined by new springs to the given tower balls (test set-ups).
  PointMass* add_tower_ball(float x, float y, std::vector<PointMass*> joined = {});
  // Puts a new free goo ball at rest at (x, y) in the given state.
  GooBall* add_goo_ball(float x, float y, int state = GOO_FALLING);
  // Removes every free goo ball, so the ones a test adds are the only ones.
  void clear_goo_balls();
  PointMass* tower_ball(int i) { return game().tower.balls.at(i); }
  int spring_count() { return game().tower.springs.count(); }

  int squeaks() const;
  int wins() const;

  static std::vector<int> samples;
};
