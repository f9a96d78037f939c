// bellyburst: pop disease bubbles in a cartoon belly and chain their bursts for money.
#include "belly_app.h"
#include "data_dir.h"
#include "replay_session.h"

int main(int argc, char** argv) {
  ReplaySession::instance().take_options(argc, argv);  // before any change of directory
  enter_data_dir();
  return run_bellyburst(argc, argv);
}
