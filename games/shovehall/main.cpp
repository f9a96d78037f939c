// shovehall: the shell's window, start-up and callback steps with the hall's own callbacks.
#include <GL/freeglut.h>

#include "data_dir.h"
#include "shove_app.h"

int main(int argc, char** argv) {
  enter_program(argc, argv);
  open_window(argc, argv, shove_config());
  start_up();
  register_callbacks(shove_callbacks());
  glutMainLoop();
  return 0;
}
