// shovehall: the shell's window, start-up and callback steps with the hall's own callbacks.
#include <GL/freeglut.h>

#include "data_dir.h"
#include "replay_session.h"
#include "shove_app.h"

int main(int argc, char** argv) {
  ReplaySession::instance().take_options(argc, argv);  // before any change of directory
  enter_data_dir();
  open_window(argc, argv, shove_config());
  start_up();
  register_callbacks(shove_callbacks());
  glutMainLoop();
  return 0;
}
