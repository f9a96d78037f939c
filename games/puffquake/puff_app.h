// puffquake's framework table and hooks.
#pragma once

#include "game_config.h"

GameConfig make_puffquake_config();
