// bellyburst: pop disease bubbles in a cartoon belly and chain their bursts for money.
#include "belly_app.h"
#include "data_dir.h"

int main(int argc, char** argv) {
  enter_program(argc, argv);
  return run_bellyburst(argc, argv);
}
