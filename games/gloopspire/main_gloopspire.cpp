// gloopspire: build a goo-ball tower as high as you like.
#include "data_dir.h"
#include "replay_session.h"
#include "tower_app.h"

int main(int argc, char** argv) {
  ReplaySession::instance().take_options(argc, argv);  // before any change of directory
  enter_data_dir();
  return run_tower_game(argc, argv, GLOOPSPIRE_RULES);
}
