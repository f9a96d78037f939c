// gloopspire: build a goo-ball tower as high as you like.
#include "tower_app.h"
#include "replay_session.h"

int main(int argc, char** argv) {
  ReplaySession::instance().take_options(argc, argv);  // before any change of directory
  return run_tower_game(argc, argv, GLOOPSPIRE_RULES);
}
