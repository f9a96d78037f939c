// bellyburst as a framework program: its table of values, its hooks and its start-up.
#pragma once

#include "game_config.h"

// The framework table: window, title, clock limit, camera and hooks.
GameConfig bellyburst_config();

// main(): the window, start-up and GLUT loop. Does not return.
int run_bellyburst(int argc, char** argv);

// What start-up does without a window: the table, world, camera, input, the floating-text style
// and a fresh game on the play screen. Loads no picture, sound or font (tests, benchmarks).
void start_bellyburst();

// Plays the sounds and adds the texts the last step and input asked for, and forgets them.
void play_belly_cues();
