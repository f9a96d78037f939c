// One game of petalrise: the play state's update (steering, the loop-catch rule, the difficulty
// schedule, the camera's climb, game over and the end sequence), the weather and music sounds,
// and the HUD with the end summary. The scene it plays on is the process-wide Scene.
#pragma once

#include <vector>

#include "energy.h"
#include "engine/maths.h"
#include "engine/sound.h"
#include "flowers.h"
#include "kids.h"
#include "plant.h"
#include "sky.h"

namespace petal {

class Kid;

class PlayState {
 public:
  static constexpr float HUD_HEIGHT = 30.0f;       // HUD units from the bottom to the top
  static constexpr float HUD_FADE_FROM = 15.0f;    // seconds of play before the HUD shows
  static constexpr float END_SEQUENCE = 4.0f;      // seconds of the end's weather change
  static constexpr float CLIMB_SPEED = 32.0f;      // camera follow lead, after the 5 s ramp
  static constexpr float CLIMB_RAMP = 5.0f;
  static constexpr float CLIMB_FRAME = 1.0f / 60;  // the lead is set per 60 Hz frame
  static constexpr float RAIN_VOLUME = 0.45f;
  static constexpr float MUSIC_VOLUME = 0.5f;

  void load();
  void reset();
  void restart_sounds();
  // The playing or end phase of one play frame (input latched).
  void play_rules(float dt);
  void draw_hud();

  float time = 0.0f;
  EnergyMeter energy;
  int flowers_sprouted = 0;
  int rocks_caught = 0;
  int best_combo = 0;
  ProgressBar bar;
  bool game_over = false;
  float end_timer = 0.0f;
  bool end_done = false;
  Vec3 saved_camera;
  SoundSlot rain, sunny, clap;
  MusicSlot music;

 private:
  void playing_phase(float dt);
  void end_phase(float dt);
  void catch_in_loop();
  void set_difficulty(float play_time);
  void draw_play_hud();
  void draw_summary() const;

  std::vector<Kid*> caught_;  // scratch, reused every loop
};

// Everything a game plays on, created once for the process.
struct Scene {
  PlayState play;
  BackgroundDeck background;
  Plant plant;
  FlowerList flowers;
  KidList kids;
  BubbleList bubbles;
  TextEffectList texts;
  SceneryList scenery;
};

Scene& scene();

}  // namespace petal
