// What a step of the bubble game asks the app to play: sound-bank slots in the order the rules
// chose them. The step only records; the app plays them after the step (tests read them).
#pragma once

#include <vector>

struct BellyCues {
  std::vector<int> samples;

  void play(int slot) { samples.push_back(slot); }
  void clear() { samples.clear(); }
};
