// The program's entry sequence: GLUT with a made-up argument list, the 1024 x 768 full-screen
// mode (or, where the display cannot change mode, a full-screen window), the OpenGL state, the
// callbacks, the engine's start-up with the game's hooks, and the main loop.
#pragma once

#include "app_state.h"

namespace petal {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int SCREEN_BITS = 16;
constexpr int SCREEN_HZ = 60;
constexpr const char* WINDOW_TITLE = "petalrise";
constexpr const char* PROGRAM_NAME = "petalrise";  // written into its recordings
constexpr double FRAME_PERIOD = 1.0 / 60.0;  // frames are paced to this, not faster
// The title slide's frames. Each covers the whole screen with the blended slide, which costs the
// software renderer about as much as a busy play frame (15-17 ms of CPU at 1280 x 1024), while
// the picture changes only by its faint flicker; at 60 a second it took a whole core.
constexpr double TITLE_FRAME_PERIOD = 1.0 / 20.0;

// The pace of frames in `state`.
double frame_period(int state);

// The program's fixed OpenGL state: flat shading, back faces culled, alpha blending and the
// alpha test's function, a black clear colour. Needs a current OpenGL context.
void set_gl_state();

// Start-up without the window: the allocator's setting (freed_memory.h), clock, input and camera.
// The rest waits for finish_start_up, so the first frame (the blank screen a new game opens on)
// shows at once. Needs a current OpenGL context.
void start_up(const GameHooks& hooks);
// The rest of start-up, once: audio, fonts, title slide, the game's load hook and the first new
// game. The loop runs it right after the first frame is shown, before the first frame of the
// session; benchmarks and tests that skip the loop call it themselves.
void finish_start_up();

// The reshape callback: any positive size becomes the camera's window and aspect and the
// viewport; a zero width or height changes nothing.
void reshape_window(int w, int h);

// Starts the recording or replay the command line asked for, before start-up: seeds the random
// generator with the session's seed and, for --fast, turns pacing off. A live run changes nothing.
void start_session();

// Registers the program's callbacks (reshape, display, idle, pointer, keys) with key repeat off,
// and the swap the engine's frames end with.
void register_callbacks();

// One display callback: tick, update, queued sounds, draw; destroys the window on quit.
void run_frame();

// Pacing off lets frames follow each other as fast as they can (benchmarks).
void set_frame_pacing(bool paced);

// The whole program; does not return. GLUT gets a made-up command line; the program's own
// arguments are read only for a recorded or replayed session (ReplaySession::take_options, which
// main's enter_program calls first).
[[noreturn]] void run_program(const GameHooks& hooks);

}  // namespace petal
