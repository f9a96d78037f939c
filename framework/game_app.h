// The application shell shared by the GLUT games: the frame clock, the application object with
// its frame, and main's sequence as public steps (open the window, start up, register the
// callbacks, run) so a game with its own main, reshape, display or keyboard takes the steps it
// needs and replaces the rest. The game's table and hooks are in game_config.h.
#pragma once

#include <cstdint>

#include "frame_pacer.h"
#include "frame_shot.h"
#include "game_config.h"

// The frame clock, free of GLUT so it can be driven with made-up tick values.
struct FrameClock {
  uint32_t last_tick = 0;
  uint32_t current_tick = 0;
  double frame_time = 0.0;

  // Advances to `now` (milliseconds). The difference is taken in unsigned 32-bit arithmetic so a
  // wrap of the counter still gives the small true step. Returns true when `limit` (> 0) cut it.
  bool tick(uint32_t now, double limit);
};

class GameApp {
 public:
  static GameApp* instance();  // first call reads GLUT's elapsed time into the clock

  // Framework GL state, the game's start-up, title screen. A game whose title loads apart
  // (init_title) gets only that here; the rest waits for finish_loading.
  void init();
  // The rest of the game's start-up, once, when init left it: the shell runs it right after the
  // first frame is shown, and before any input reaches the game. Benchmarks and tests that skip
  // the shell's callbacks call it themselves.
  void finish_loading();
  void tick();                 // reads GLUT's clock; clears once more when the limit cut the step
  double frame_time() const { return clock.frame_time; }
  void update(float dt);
  // One whole frame with the time step `dt` (seconds): clear, the screen's drawing (in play the
  // step first, then the camera where the table asks for it), swap. Benchmarks call it directly.
  void frame(double dt);
  void display();              // the display callback: tick, then frame with the measured step
  void idle();                 // waits for the next frame when paced; redraws when needed
  void request_redraw() { redraw_requested = true; }  // a still screen has changed

  FrameClock clock;
  FramePacer pacer;
  bool initialised = false;
  bool loading_left = false;  // init left the game's own start-up for finish_loading
  bool redraw_requested = true;

 private:
  GameApp();
};

// GLUT callbacks a game may put in place of the shell's own when it registers them.
struct ShellCallbacks {
  void (*reshape)(int width, int height) = nullptr;           // default: the camera's reshape
  void (*display)() = nullptr;                                // default: GameApp::display
  void (*keyboard)(unsigned char key, int px, int py) = nullptr;  // default: the input state's
  // Mouse events in window pixels, for a game that maps the pointer itself (default: the input
  // state's world mapping and screen flow).
  void (*mouse)(int button, int state, int px, int py) = nullptr;
  void (*motion)(int px, int py) = nullptr;          // moved with a button held
  void (*passive_motion)(int px, int py) = nullptr;  // moved with no button held
};

// main's steps, in order. Main's very first step takes the session options out of the command
// line and enters the data folder (enter_program, data_dir.h). open_window
// stores the table, starts the recorded or replayed session when one was asked for (seeding the
// random generator with its seed), initialises GLUT and creates the window (positioned at
// (100, 100) when the table says so) and returns its GLUT identifier.
int open_window(int argc, char** argv, const GameConfig& config);
// The allocator's setting (freed_memory.h), then the application object's init: framework GL
// state and the game's loading.
void start_up();
// Registers reshape, display, idle, motion, passive motion, mouse and keyboard (a null entry of
// `replace` keeps the shell's), keyboard-up and the special keys (ignored), and key repeat.
void register_callbacks(const ShellCallbacks& replace = {});

// What start-up leaves behind, without a window, GL or sound (tests, benchmarks of the step): the
// table in force, the camera at its start with the game's window size accepted, the input state
// reset and the given screen.
void start_headless(const GameConfig& config, ScreenState screen = SCREEN_PLAY);

// One display callback as GLUT would run it: in a replay, the next recorded frame with its events
// (benchmarks drive a replay frame by frame with it).
void run_session_frame();
// The shell's state (screen, camera, pointer, buttons) and the game's state_hash hook, in one hash.
uint64_t shell_state_hash();

// main's whole sequence: the three steps, then the main loop. Does not return.
int run_game(int argc, char** argv, const GameConfig& config);
