// The game table and the screen state of this process.
#include "game_config.h"

namespace {
GameConfig g_config;
ScreenState g_screen = SCREEN_TITLE;
}  // namespace

ScreenState current_screen() { return g_screen; }
void set_screen(ScreenState state) { g_screen = state; }

const GameConfig& game_config() { return g_config; }
void set_game_config(const GameConfig& config) { g_config = config; }
