// puffquake's state and frame step: the breath analysis first, then the rain, the four windmills,
// the boy, the girl and the spectrum display, all answering to this frame's microphone reading.
// Free of GL and audio: sounds are recorded in `cues` for the app to play after the step.
#pragma once

#include <cstdint>

#include "breath.h"
#include "scene.h"

// Where the four windmills stand: each about half the one before, lower and further left.
struct WindmillPlace {
  float x, y, size;
};
inline constexpr WindmillPlace WINDMILL_PLACES[4] = {
    {3.7f, 3.6f, 4.0f}, {1.7f, 2.55f, 1.85f}, {0.7f, 1.5f, 0.925f}, {0.25f, 1.3f, 0.4625f}};

class PuffGame {
 public:
  explicit PuffGame(int rain_slots = InkRain::SLOTS);
  PuffGame(const PuffGame&) = delete;
  PuffGame& operator=(const PuffGame&) = delete;

  // Places the windmills (random wheel angles) and aims the girl at the boy. Pictures are the app's.
  void start();
  void step(float dt, const MicReading& reading);
  // The boy, balloon, girl, wind, windmills, rain drops and breath state, hashed for repeatability
  // checks.
  uint64_t state_hash() const;

  BreathInput breath;
  InkRain rain;
  Windmill windmills[4];
  Boy boy;
  Girl girl;
  SpectrumDisplay spectrum;
  FrameCues cues;
};

// The game of this process, reached by the hooks.
PuffGame& puff_game();
