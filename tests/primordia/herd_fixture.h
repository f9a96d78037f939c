// Helpers for primordia's tests: a seeded generator and creatures placed by hand.
#pragma once

#include <memory>

#include "population.h"
#include "primordia_game.h"

// Seeds the game's random numbers so a test sees the same draws on every run.
void seed_game_random(unsigned seed);

// A creature with a drawn genome, standing at (x, y) at the given age, in state IDLE.
std::unique_ptr<Creature> make_creature(float x, float y, float age);

// Adds one to the population and returns it.
Creature* place(CreaturePopulation& herd, float x, float y, float age);

// Runs the game for `seconds` at 60 frames per second.
void run_for(PrimordiaGame& game, float seconds);
