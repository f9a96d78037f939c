// primordia's framework table and hooks.
#pragma once

#include "game_app.h"

GameConfig make_primordia_config();
