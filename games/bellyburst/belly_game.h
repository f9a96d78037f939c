// The bubble game's state and frame: the field, the chain score, the bursts and the body, the
// input hooks, and the sound cues a frame leaves for the app. Free of GL and audio calls, so
// tests drive it frame by frame.
#pragma once

#include <cstdint>

#include "frame_cues.h"
#include "body.h"
#include "bubble_field.h"
#include "bursts.h"
#include "chain_score.h"

class BellyGame {
 public:
  BellyGame() = default;
  BellyGame(const BellyGame&) = delete;
  BellyGame& operator=(const BellyGame&) = delete;

  // Back to the start: an empty belly, 20000 in money, no chain, no bursts or texts.
  void reset();

  // One play frame: the field, the bursts, the body, the score.
  void step(float dt);

  // Input hooks, with the pointer's world position.
  void on_drag(float x, float y, bool left_held, bool right_only);
  void on_click(float x, float y, bool left_pressed, bool right_pressed, bool pressed);

  // The bubbles (place, speed, mass, kind) and the score, hashed for repeatability checks.
  uint64_t state_hash() const;

  FrameCues cues;
  ChainScore score;
  BurstList bursts;
  BubbleField field{score, bursts, cues};
  BellyCharacter body;
};

// The game of this process, reached by the hooks.
BellyGame& belly_game();
