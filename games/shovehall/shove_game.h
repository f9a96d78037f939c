// The hall game's state and flow without GL or audio: title then play, the pointer and buttons,
// the keys that give the chosen person a state, the option card, the distant explosions and the
// frame step. Sounds are recorded as cues that the program plays after each call.
#pragma once

#include <cstdint>
#include <vector>

#include "hall_view.h"
#include "people.h"

// Sample slots of the sound bank.
constexpr int SLOT_FIRE_START = 0;  // four fire starts, 0 to 3
constexpr int FIRE_START_COUNT = 4;
constexpr int SLOT_FIRE_LOOP = 4;
constexpr int SLOT_EXPLOSION = 5;   // three distant explosions, 5 to 7
constexpr int EXPLOSION_COUNT = 3;
constexpr int SLOT_CRY = 8;         // two cries, 8 and 9
constexpr int CRY_COUNT = 2;

// Mouse buttons as GLUT numbers them.
constexpr int BUTTON_LEFT = 0;

struct Cue {
  enum Kind { SAMPLE, MUSIC } kind;
  int slot = 0;  // SAMPLE only
  friend bool operator==(const Cue&, const Cue&) = default;
};

// The card of keys, hanging from the lower right corner of the window.
struct OptionCard {
  enum State { SHOWN = 0, HIDDEN = 1, SWINGING_IN = 2, SWINGING_OUT = 3 };
  int state = HIDDEN;
  float timer = 0;  // seconds
  float angle = 70;  // degrees
  void set_state(int s);
  void update(float dt_s);
};

// A distant explosion every 15 to 18 seconds of play.
struct ExplosionTimer {
  float next = 15;  // seconds
  float elapsed = 0;
  bool update(float dt_ms);  // true when one goes off
};

class ShoveGame {
 public:
  // A fresh hall: title screen, camera home, a new crowd of `crowd_size` people.
  void start(int crowd_size = CROWD_SIZE);

  // Input in window pixels (y down), as GLUT reports it.
  void on_button(int button, bool down, int px, int py);
  void on_passive_motion(int px, int py);
  void on_key(unsigned char key);
  void reshape(int width, int height) { view.reshape(width, height); }

  // One frame of play (dt in ms, not capped); nothing before play has begun.
  void step(float dt);

  // Sounds asked for since the last clear, in order.
  const std::vector<Cue>& cues() const { return cues_; }
  void clear_cues() { cues_.clear(); }

  // The people, the camera and the mode, hashed for repeatability checks.
  uint64_t state_hash() const;

  // The view's matrices as drawn this frame (shake included).
  ViewMatrices matrices() const { return view.matrices(shake.offset); }

  Crowd crowd;
  HallView view;
  CameraShake shake;
  OptionCard card;
  ExplosionTimer explosions;
  ViewMode mode = FREE;
  bool started = false;          // false while the title is shown
  bool music_started = false;
  bool fire_loop_started = false;
  float music_level = 0;         // 0..1, set by the program before each step

 private:
  void end_zoom();
  void give_state(PersonState state);

  std::vector<Cue> cues_;
};

// The music's loudness, 0 to 1: the mean of the left (low 16 bits) and right (high 16 bits) peak
// levels over 32768. The all-ones failure value reads as silence.
float music_level_from_peaks(std::uint32_t peaks);

// The game of this process.
ShoveGame& shove_game();
