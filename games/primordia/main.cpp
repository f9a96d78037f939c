/*
 * Sets up the program, then returns what running the game with Primordia's configuration returns.
 */
#include "data_dir.h"
#include "game_app.h"
#include "primordia_app.h"

int main(int argc, char** argv) {
  enter_program(argc, argv);
  return run_game(argc, argv, make_primordia_config());
}
