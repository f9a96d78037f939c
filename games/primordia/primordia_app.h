// primordia's framework table and hooks.
#pragma once

#include "game_config.h"

GameConfig make_primordia_config();
