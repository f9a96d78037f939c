// gloopspire: build a goo-ball tower as high as you like.
#include "data_dir.h"
#include "tower_app.h"

int main(int argc, char** argv) {
  enter_program(argc, argv);
  return run_tower_game(argc, argv, GLOOPSPIRE_RULES);
}
