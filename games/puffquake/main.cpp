#include "game_app.h"
#include "puff_app.h"
#include "replay_session.h"

int main(int argc, char** argv) {
  ReplaySession::instance().take_options(argc, argv);  // before any change of directory
  return run_game(argc, argv, make_puffquake_config());
}
