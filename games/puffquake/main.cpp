// puffquake: blow into the microphone to fly a balloon. Options: --sensitivity X (puff_options.h).
#include <cstdio>

#include "data_dir.h"
#include "game_app.h"
#include "puff_app.h"
#include "puff_game.h"
#include "puff_options.h"

int main(int argc, char** argv) {
  enter_program(argc, argv);
  const PuffOptions options = parse_puff_options(argc, argv);
  if (!options.error.empty()) std::fprintf(stderr, "%s\n", options.error.c_str());
  puff_game().breath.sensitivity = options.sensitivity;
  return run_game(argc, argv, make_puffquake_config());
}
