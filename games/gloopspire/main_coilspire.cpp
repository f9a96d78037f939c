// coilspire: the earlier build of the tower game, with a fixed supply of goo balls.
#include "data_dir.h"
#include "tower_app.h"

int main(int argc, char** argv) {
  enter_program(argc, argv);
  return run_tower_game(argc, argv, COILSPIRE_RULES);
}
