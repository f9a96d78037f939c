// petalrise: grow a vine up through the rain and turn falling kids into flowers.
#include "data_dir.h"
#include "engine/main_loop.h"
#include "game.h"

int main() {
  enter_data_dir();
  petal::run_program(petal::game_hooks());
}
