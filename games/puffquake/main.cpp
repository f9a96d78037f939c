#include "game_app.h"
#include "puff_app.h"

int main(int argc, char** argv) { return run_game(argc, argv, make_puffquake_config()); }
