// The tower game as a framework program: its start-up, hooks and framework table.
#pragma once

#include "tower_rules.h"

// main() of either program: the window, start-up and GLUT loop for these rules. Does not return.
int run_tower_game(int argc, char** argv, const TowerRules& rules);

// What start-up does without a window: the framework table, world, camera, input and a fresh
// game. Loads no picture, sound or font (tests, benchmarks).
void start_tower_game(const TowerRules& rules);
