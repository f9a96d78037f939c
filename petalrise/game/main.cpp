// petalrise: grow a vine up through the rain and turn falling kids into flowers.
#include "data_dir.h"
#include "engine/main_loop.h"
#include "game.h"

int main(int argc, char** argv) {
  enter_program(argc, argv);
  petal::run_program(petal::game_hooks());
}
