// A fresh bubble game for each test with a fixed random sequence, driven through its input hooks
// and its frame step, with helpers that place bubbles by hand.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "belly_game.h"

constexpr float FRAME = 1.0f / 60.0f;

class BellyFixture : public ::testing::Test {
 protected:
  void SetUp() override { start(); }

  void start(unsigned seed = 7);
  BellyGame& game() { return belly_game(); }
  BubbleField& field() { return game().field; }
  ChainScore& score() { return game().score; }

  void frames(int n, float dt = FRAME);
  void move(float x, float y, bool left_held = false) { game().on_drag(x, y, left_held, false); }
  void click(float x, float y) { game().on_click(x, y, true, false, true); }

  // A bubble at rest at (x, y), appended to the list.
  BellyBubble* add_bubble(float x, float y, int kind, float mass = 0.5f, bool special = false);
  // Fills the belly with `n` bubbles on a loose grid, kinds in turn, none touching.
  void fill_apart(int n);
  // The sound cues of the frames so far, and how many lie in [first, first + count).
  const std::vector<int>& cues() { return game().cues.sounds; }
  int cues_in(int first, int count);
};

// A bubble worth popping: a light one (cheap to pop) with two bubbles of one kind on opposite
// sides, close enough to meet once it is gone; the pair's combined mass must reach `least_mass`
// (above the burst mass they burst as they merge). Null when there is none. The scripted players'
// eye.
const BellyBubble* blocker(const BubbleField& field, float least_mass);
