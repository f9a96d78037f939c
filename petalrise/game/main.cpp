// petalrise: grow a vine up through the rain and turn falling kids into flowers.
#include "data_dir.h"
#include "engine/main_loop.h"
#include "game.h"
#include "replay_session.h"

int main(int argc, char** argv) {
  ReplaySession::instance().take_options(argc, argv);  // before any change of directory
  enter_data_dir();
  petal::run_program(petal::game_hooks());
}
