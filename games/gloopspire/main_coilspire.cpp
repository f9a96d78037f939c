// coilspire: the earlier build of the tower game, with a fixed supply of goo balls.
#include "data_dir.h"
#include "replay_session.h"
#include "tower_app.h"

int main(int argc, char** argv) {
  ReplaySession::instance().take_options(argc, argv);  // before any change of directory
  enter_data_dir();
  return run_tower_game(argc, argv, COILSPIRE_RULES);
}
