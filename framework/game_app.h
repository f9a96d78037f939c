// The application shell shared by the GLUT games: the game's table of values and hooks,
// the frame clock, the screen state, the lazily created application object and main's sequence.
#pragma once

#include <cstdint>

enum ScreenState : int { SCREEN_TITLE = 0, SCREEN_INSTRUCTIONS = 1, SCREEN_PLAY = 2 };

ScreenState current_screen();
void set_screen(ScreenState state);

// Camera values of one game: start translation, projection and zoom rules.
struct CameraSettings {
  double start_y = -5.0;
  double start_z = -5.0;
  double aspect = 1.0;
  double z_near = 0.001;
  double z_far = 20.0;
  bool reshape_clears = false;  // clear the buffers at the start of every reshape
  bool clamp_z = false;         // keep z inside [z_min, z_max] after every move_by
  double z_min = 0.0;
  double z_max = 0.0;
  float zoom_step = 0.5f;       // "w" moves z by -step, "s" by +step
  bool zoom_only_in_play = false;
};

// What the title and instructions pictures cover.
enum class TitleLayout {
  FILL_VIEW,   // a 2h x 2h square centred on (0, h): fills the window for the start camera
  OVER_WORLD,  // the world rectangle, like the background
};

// The game's side of the framework: called on the GLUT thread only.
struct GameHooks {
  void (*init)() = nullptr;         // start-up after the framework's GL state: load everything
  void (*update)(float dt) = nullptr;  // one simulation step (play screen only)
  void (*draw_play)() = nullptr;    // the play frame's scene, overlays and texts
  void (*on_drag)(float x, float y, bool left_held, bool right_only) = nullptr;
  void (*on_click)(float x, float y, bool left_pressed, bool right_pressed, bool pressed) = nullptr;
  void (*on_mouse_pixel)(float px, float py, bool left_held, bool right_only) = nullptr;
};

// The per-game table: window, title, clear colour, clock limit, camera and hooks.
struct GameConfig {
  const char* title = "";
  int window_width = 800;
  int window_height = 800;
  int ignore_key_repeat = 1;  // value for glutIgnoreKeyRepeat; -1 leaves it uncalled
  float clear_color[4] = {0, 0, 0, 1};
  double frame_time_limit = 0.0;  // seconds; 0 means no limit
  TitleLayout title_layout = TitleLayout::OVER_WORLD;
  bool tga_console_messages = false;  // print the texture loader's progress lines
  CameraSettings camera;
  GameHooks hooks;
};

// The table in force for this process. set_game_config copies the table.
const GameConfig& game_config();
void set_game_config(const GameConfig& config);

// The frame clock, free of GLUT so it can be driven with made-up tick values.
struct FrameClock {
  uint32_t last_tick = 0;
  uint32_t current_tick = 0;
  double frame_time = 0.0;

  // Advances to `now` (milliseconds). The difference is taken in unsigned 32-bit arithmetic so a
  // wrap of the counter still gives the small true step. Returns true when `limit` (> 0) cut it.
  bool tick(uint32_t now, double limit);
};

class GameApp {
 public:
  static GameApp* instance();  // first call reads GLUT's elapsed time into the clock

  void init();                 // framework GL state, the game's start-up, title screen
  void tick();                 // reads GLUT's clock; clears once more when the limit cut the step
  double frame_time() const { return clock.frame_time; }
  void update(float dt);
  void display();
  void idle();

  FrameClock clock;
  bool initialised = false;

 private:
  GameApp();
};

// main's sequence: window, start-up, callbacks, main loop. Does not return.
int run_game(int argc, char** argv, const GameConfig& config);
