// What a simulation step asks its app to play once the step is over: sound slots and floating
// texts. The step itself stays free of audio and GL calls, so a test can run it frame by frame
// without a window or a sound device and read what it asked for.
#pragma once

#include <string>
#include <vector>

struct FrameCues {
  struct Text {
    float x = 0.0f, y = 0.0f;
    std::string text;  // shown as it is, never formatted again
  };

  std::vector<int> sounds;  // sound-bank slots, in the order the step asked for them
  std::vector<Text> texts;  // floating texts at world positions

  void sound(int slot) { sounds.push_back(slot); }
  void text(float x, float y, std::string t) { texts.push_back({x, y, std::move(t)}); }
  bool empty() const { return sounds.empty() && texts.empty(); }
  void clear() {
    sounds.clear();
    texts.clear();
  }
};

// Plays the cues in order (each sound through `play_sound`, each text as a floating text) and
// clears them.
void play_cues(FrameCues& cues, void (*play_sound)(int slot));
