// Pointer mapping, screen advance, forwarding to the game's hooks, zoom keys and camera limits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "camera.h"
#include "game_app.h"
#include "input_state.h"

namespace {

struct Drag {
  float x, y;
  bool left_held, right_only;
};
struct Click {
  float x, y;
  bool left, right, pressed;
};
std::vector<Drag> g_drags;
std::vector<Click> g_clicks;

GameConfig config_for(int w, int h, double start_z, bool zoom_only_in_play, float step) {
  GameConfig config;
  config.window_width = w;
  config.window_height = h;
  config.camera.start_y = start_z;
  config.camera.start_z = start_z;
  config.camera.aspect = static_cast<double>(w) / h;
  config.camera.zoom_only_in_play = zoom_only_in_play;
  config.camera.zoom_step = step;
  config.hooks.on_drag = [](float x, float y, bool l, bool r) { g_drags.push_back({x, y, l, r}); };
  config.hooks.on_click = [](float x, float y, bool l, bool r, bool p) { g_clicks.push_back({x, y, l, r, p}); };
  return config;
}

// Puts the process in the state the first reshape leaves: camera at its start, window accepted.
void start_game(const GameConfig& config, ScreenState screen) {
  start_headless(config, screen);
  g_drags.clear();
  g_clicks.clear();
}

const GameConfig kGloop = config_for(800, 800, -5.0, true, 0.55273f);
const GameConfig kPrimordia = config_for(1024, 512, -3.5, false, 0.5f);

}  // namespace

TEST(PixelToWorld, MapsTheWindowOntoThePlane) {
  struct Case {
    int px, py, w, h;
    double half, tx, ty;
    float x, y;
  };
  const Case cases[] = {
      {400, 400, 800, 800, 5, 0, -5, 0, 5},
      {0, 0, 800, 800, 5, 0, -5, -5, 10},
      {800, 800, 800, 800, 5, 0, -5, 5, 0},
      {-50, 900, 800, 800, 5, 0, -5, -5, 0},     // outside the window: clamped to its edge
      {0, 256, 1024, 512, 3.5, 1, -3.5, -8, 3.5},  // wide window: x spans twice the height
  };
  for (const Case& c : cases) {
    const WorldPoint p = pixel_to_world(c.px, c.py, c.w, c.h, c.half, c.tx, c.ty);
    EXPECT_NEAR(p.x, c.x, 1e-5) << c.px << "," << c.py;
    EXPECT_NEAR(p.y, c.y, 1e-5) << c.px << "," << c.py;
  }
}

TEST(Camera, HalfExtentUsesTheDistanceToThePlane) {
  start_game(kGloop, SCREEN_PLAY);
  Camera* cam = Camera::instance();
  EXPECT_NEAR(cam->half_extent(), 5.0, 1e-6);
  cam->z = 5.0;  // looking away from the plane after many zoom steps: still 5
  EXPECT_NEAR(cam->half_extent(), 5.0, 1e-6);
}

TEST(Camera, ClampedZoomStopsAtItsLimits) {
  GameConfig coil = config_for(800, 800, -5.0, false, 0.5f);
  coil.camera.clamp_z = true;
  coil.camera.z_min = -15.0;
  coil.camera.z_max = -1.0;
  start_game(coil, SCREEN_TITLE);
  for (int i = 0; i < 20; ++i) InputState::instance()->on_key('s', 0, 0);
  EXPECT_DOUBLE_EQ(Camera::instance()->z, -1.0);
  for (int i = 0; i < 40; ++i) InputState::instance()->on_key('w', 0, 0);
  EXPECT_DOUBLE_EQ(Camera::instance()->z, -15.0);
}

TEST(Input, TwoPressesAdvanceTheScreensAndAreConsumed) {
  start_game(kGloop, SCREEN_TITLE);
  InputState* in = InputState::instance();
  in->on_mouse(2, BUTTON_DOWN, 10, 10);  // any button counts
  EXPECT_EQ(current_screen(), SCREEN_INSTRUCTIONS);
  in->on_mouse(2, BUTTON_UP, 10, 10);    // a release in the instructions reaches the game
  in->on_mouse(3, BUTTON_DOWN, 10, 10);  // so does a wheel step advance the screen
  EXPECT_EQ(current_screen(), SCREEN_PLAY);
  ASSERT_EQ(g_clicks.size(), 1u);
  EXPECT_FALSE(g_clicks[0].pressed);
  in->on_mouse(4, BUTTON_DOWN, 10, 10);  // wheel in play: both pressed flags false
  ASSERT_EQ(g_clicks.size(), 2u);
  EXPECT_FALSE(g_clicks[1].left);
  EXPECT_FALSE(g_clicks[1].right);
  EXPECT_TRUE(g_clicks[1].pressed);
  EXPECT_EQ(in->button_state[2], BUTTON_UP);  // wheel buttons are not stored
}

TEST(Input, ClicksUseTheLatestMotionPosition) {
  start_game(kGloop, SCREEN_PLAY);
  InputState* in = InputState::instance();
  in->on_mouse(0, BUTTON_DOWN, 400, 400);  // no motion yet: world (0, 0)
  ASSERT_EQ(g_clicks.size(), 1u);
  EXPECT_EQ(g_clicks[0].x, 0.0f);
  EXPECT_EQ(g_clicks[0].y, 0.0f);
  EXPECT_TRUE(g_clicks[0].left);
  in->on_passive_motion(400, 400);
  in->on_mouse(2, BUTTON_DOWN, 0, 0);  // its own pixel is not re-mapped
  ASSERT_EQ(g_clicks.size(), 2u);
  EXPECT_NEAR(g_clicks[1].x, 0.0f, 1e-6);
  EXPECT_NEAR(g_clicks[1].y, 5.0f, 1e-6);
  EXPECT_TRUE(g_clicks[1].right);
  EXPECT_FALSE(g_clicks[1].left);
}

TEST(Input, DragFlagsFollowTheHeldButtons) {
  start_game(kGloop, SCREEN_PLAY);
  InputState* in = InputState::instance();
  in->on_mouse(2, BUTTON_DOWN, 0, 0);
  in->on_motion(0, 0);
  in->on_mouse(0, BUTTON_DOWN, 0, 0);
  in->on_motion(800, 800);
  in->on_passive_motion(400, 400);
  ASSERT_EQ(g_drags.size(), 3u);
  EXPECT_FALSE(g_drags[0].left_held);  // right alone
  EXPECT_TRUE(g_drags[0].right_only);
  EXPECT_TRUE(g_drags[1].left_held);   // both: left wins, right only is false
  EXPECT_FALSE(g_drags[1].right_only);
  EXPECT_NEAR(g_drags[1].x, 5.0f, 1e-6);
  EXPECT_NEAR(g_drags[1].y, 0.0f, 1e-6);
  EXPECT_FALSE(g_drags[2].left_held);  // passive motion never reports buttons
  EXPECT_FALSE(g_drags[2].right_only);
}

TEST(Input, ZoomKeysRespectTheGamesScreenRule) {
  start_game(kGloop, SCREEN_TITLE);
  InputState* in = InputState::instance();
  in->on_key('w', 0, 0);
  EXPECT_DOUBLE_EQ(Camera::instance()->z, -5.0);  // gloopspire zooms in play only
  set_screen(SCREEN_PLAY);
  in->on_key('w', 0, 0);
  EXPECT_NEAR(Camera::instance()->z, -5.55273, 1e-6);
  in->on_key('S', 0, 0);  // upper case and other keys do nothing
  in->on_key('x', 0, 0);
  EXPECT_NEAR(Camera::instance()->z, -5.55273, 1e-6);

  start_game(kPrimordia, SCREEN_TITLE);
  in->on_key('s', 0, 0);  // primordia zooms on every screen
  EXPECT_DOUBLE_EQ(Camera::instance()->z, -3.0);
}

TEST(Input, EveryKeyReachesTheGamesKeyHookOnEveryScreen) {
  static std::vector<unsigned char> keys;
  GameConfig shove = config_for(1024, 512, -5.0, false, 0.5f);
  shove.camera.zoom_keys = false;  // a game with keys of its own and no zoom
  shove.hooks.on_key = [](unsigned char key, int, int) { keys.push_back(key); };
  start_game(shove, SCREEN_TITLE);
  InputState* in = InputState::instance();
  in->on_key(27, 0, 0);  // Esc on the title screen
  set_screen(SCREEN_PLAY);
  for (unsigned char k : {'1', '4', 'w', 's'}) in->on_key(k, 3, 4);
  EXPECT_EQ(keys, (std::vector<unsigned char>{27, '1', '4', 'w', 's'}));
  EXPECT_DOUBLE_EQ(Camera::instance()->z, -5.0);  // "w" and "s" did not zoom

  keys.clear();
  GameConfig gloop = kGloop;
  gloop.hooks.on_key = shove.hooks.on_key;
  start_game(gloop, SCREEN_TITLE);
  in->on_key('w', 0, 0);  // no zoom on gloopspire's title, but the game still hears it
  EXPECT_EQ(keys, (std::vector<unsigned char>{'w'}));
  EXPECT_DOUBLE_EQ(Camera::instance()->z, -5.0);
}
