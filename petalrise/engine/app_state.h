// The application state machine: blank -> reset -> title slide -> play -> reset on 'r' or quit on
// Esc. The engine knows no game: the game hands it a table of hooks for its share of the new-game
// reset, the play update and the play layers, which the engine runs in a fixed order between its
// own steps (camera, tweens, dust, fades). update() makes no OpenGL or audio call; draw() does.
#pragma once

#include <cstdint>
#include <vector>

#include "input_latch.h"
#include "sprite.h"

namespace petal {

class FrameClock;

enum AppStateId : int { STATE_BLANK = 0, STATE_RESET = 1, STATE_TITLE = 2, STATE_PLAY = 3, STATE_QUIT = 4 };

// The game's side. Null hooks are skipped.
struct GameHooks {
  void (*load)() = nullptr;              // start-up, after the title slide: backgrounds, the game's sounds
  void (*reset_play_state)() = nullptr;  // new game, after the camera and clock
  void (*reset_scene)() = nullptr;       // new game, after the dust: background, plant, lists, scenery
  void (*restart_sounds)() = nullptr;    // new game, last: music and weather
  void (*advance_time)(float dt) = nullptr;  // every title and play update, first of all
  void (*play_rules)(float dt) = nullptr;    // play state: the playing or end phase, input latched
  void (*update_scene)(float dt) = nullptr;  // play state, before the tweens, camera and dust
  void (*update_after_dust)(float dt) = nullptr;  // play state, after the dust: rain, scenery, labels
  void (*draw_background)() = nullptr;   // play frame, right after the camera
  void (*draw_scene)() = nullptr;        // play frame, before the dust (texturing, blending off)
  void (*draw_overlays)() = nullptr;     // play frame, after the dust: labels, front scenery, HUD
  uint64_t (*state_hash)() = nullptr;    // the game's state, checked by recorded sessions
};

struct TitleSlides {
  static constexpr const char* TITLE_SLIDE = "./res/images/slideTitle.png";
  std::vector<SpriteRef> slides;
  int index = -1;
  float flicker = 0.04f;
};

class AppState {
 public:
  static constexpr float CLICK_GUARD = 0.5f;  // seconds in which a state ignores the left button
  static constexpr float TITLE_FADE = 0.5f;   // seconds of the fade-in of the title
  static constexpr float PLAY_FADE = 1.0f;    // and of the play state
  static constexpr float RAIN_RATE = 30.0f;   // drops per second at the start of a game
  static constexpr unsigned char KEY_RESTART = 'r';

  static AppState* instance();

  void set_hooks(const GameHooks& hooks) { hooks_ = hooks; }
  const GameHooks& hooks() const { return hooks_; }
  // The clock whose time scale a new game resets; none in tests that drive steps by hand.
  void set_clock(FrameClock* clock) { clock_ = clock; }

  // The new state with its entry action (a new game for STATE_RESET); nothing if unchanged.
  void set_state(int new_state);
  // One frame: `step` is the clock's real step, `game_step` its scaled step (play state).
  void update(float step, float game_step);
  // Draws the frame and swaps through the swap hook.
  void draw();
  void new_game_reset();

  // The left button as the game should read it: nothing in the first half second of a state.
  KeyFlags left_button() const;

  int state = STATE_BLANK;
  float state_time = 0.0f;
  float rain_accumulator = 0.0f;
  float rain_rate = 0.0f;
  TitleSlides title;

  AppState() = default;

  // The screen a new game opens on, drawn alone: the reset's clear colour over the whole screen.
  void draw_blank();

 private:
  // The engine's half of the title and play update; false when 'r' or Esc ended it.
  bool latch_frame(float dt);
  void apply_reset_gl_state();
  void draw_title();
  void draw_play();

  GameHooks hooks_;
  FrameClock* clock_ = nullptr;
  bool reset_gl_pending_ = false;
};

// Black over the whole screen at opacity a.
void draw_fade(float a);
// 2D projection for full-screen layers; pop_ortho restores both matrices.
void push_ortho(float left, float right, float bottom, float top);
void pop_ortho();

// Swaps the frame; the program sets glutSwapBuffers, tests and benchmarks leave it empty.
void set_swap_buffers(void (*swap)());

}  // namespace petal
