// What one step of the game asks the app to play: sample slots, in the order they were asked for.
#pragma once

#include <vector>

struct GameCues {
  std::vector<int> samples;

  void play(int slot) { samples.push_back(slot); }
  void clear() { samples.clear(); }  // keeps the capacity: no allocation in later frames
};
