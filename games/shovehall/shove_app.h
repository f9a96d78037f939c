// shovehall's side of the shell: its table (window, title, start-up) and the callbacks it puts in
// place of the shell's, and one frame of play for benchmarks.
#pragma once

#include "game_app.h"

GameConfig shove_config();
ShellCallbacks shove_callbacks();

// One frame without the swap: the step with `dt` ms, its sounds, the drawing at time `now_ms`.
void shove_frame(float dt, float now_ms);
