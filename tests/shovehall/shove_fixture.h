// A fresh hall for each test, seeded, driven through the game's input handlers and frame step
// as the program drives it, with the sounds it asks for collected.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "shove_game.h"

constexpr float FRAME_MS = 16.0f;

class ShoveFixture : public ::testing::Test {
 protected:
  void SetUp() override { start(); }

  void start(unsigned seed = 7, int crowd_size = CROWD_SIZE);
  ShoveGame& game() { return shove_game(); }
  Crowd& crowd() { return game().crowd; }

  // Steps `n` frames of `dt` ms, collecting cues.
  void frames(int n, float dt = FRAME_MS);
  // A press and release of a button at a window pixel.
  void click_pixel(int px, int py, int button = BUTTON_LEFT);
  void key(unsigned char k);
  void begin_play() { click_pixel(0, 0); }
  // The window pixel where a world point is drawn (rounded).
  void pixel_of(Vec3 world, int& px, int& py);
  // Points at the floor under a person and clicks there.
  void click_person(const Person& p);
  // Clicks the floor under a person and flies in until zoomed (false if it never arrived).
  bool zoom_on(Person& p, int max_frames = 2000);

  int count_state(PersonState s) const;
  int count_sample(int first_slot, int how_many) const;
  int count_music() const;

  std::vector<Cue> cues;  // every cue since start()
};

// An empty crowd cell set-up: moves every person far from (x, z) so a test controls the area.
void clear_area(Crowd& crowd, float x, float z);
