// Helpers for primordia's tests: creatures placed by hand and runs at 60 frames per second.
#pragma once

#include <memory>

#include "population.h"
#include "primordia_game.h"
#include "utility.h"  // seed_random

// A creature with a drawn genome, standing at (x, y) at the given age, in state IDLE.
std::unique_ptr<Creature> make_creature(float x, float y, float age);

// Adds one to the population and returns it.
Creature* place(CreaturePopulation& herd, float x, float y, float age);

// Runs the game for `seconds` at 60 frames per second.
void run_for(PrimordiaGame& game, float seconds);
