#include "data_dir.h"
#include "game_app.h"
#include "primordia_app.h"
#include "replay_session.h"

int main(int argc, char** argv) {
  ReplaySession::instance().take_options(argc, argv);  // before any change of directory
  enter_data_dir();
  return run_game(argc, argv, make_primordia_config());
}
