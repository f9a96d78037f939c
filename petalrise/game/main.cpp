// petalrise: grow a vine up through the rain and turn falling kids into flowers.
#include "engine/main_loop.h"
#include "game.h"

int main() { petal::run_program(petal::game_hooks()); }
