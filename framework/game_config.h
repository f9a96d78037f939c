// The per-game table the framework's pieces read: window, title, clear colour, clock limit, camera
// values and the game's hooks, plus the process-wide screen state. A leaf header: it includes no
// other framework header, so the camera, input, world and sprite code never reach the shell.
#pragma once

#include <cstdint>

enum ScreenState : int { SCREEN_TITLE = 0, SCREEN_INSTRUCTIONS = 1, SCREEN_PLAY = 2 };

ScreenState current_screen();
void set_screen(ScreenState state);

// One bit per screen, for the per-screen switches below.
constexpr unsigned screen_bit(ScreenState s) { return 1u << static_cast<unsigned>(s); }
constexpr unsigned NO_SCREENS = 0;
constexpr unsigned ALL_SCREENS =
    screen_bit(SCREEN_TITLE) | screen_bit(SCREEN_INSTRUCTIONS) | screen_bit(SCREEN_PLAY);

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
  bool zoom_keys = true;        // "w" and "s" zoom
  float zoom_step = 0.5f;       // "w" moves z by -step, "s" by +step
  bool zoom_only_in_play = false;
  // Screens on which the shell loads the camera's translation every frame (after the play step),
  // so what is drawn follows the zoom keys and the pointer mapping. Games that load it in their
  // own drawing (the tower game) leave it empty.
  unsigned apply_every_frame = NO_SCREENS;
};

// What the title and instructions pictures cover.
enum class TitleLayout {
  FILL_VIEW,   // a 2h x 2h square centred on (0, h): fills the window for the start camera
  OVER_WORLD,  // the world rectangle, like the background
};

// The game's side of the framework: called on the GLUT thread only. Any hook may be left null.
struct GameHooks {
  void (*init)() = nullptr;            // start-up after the framework's GL state: load everything
  // What the title screen needs (its picture and whatever places it), when the game has it apart:
  // the shell then runs it before the first frame and `init` right after that frame is shown, so
  // the window shows the title without waiting for the rest. It draws no random number.
  void (*init_title)() = nullptr;
  void (*update)(float dt) = nullptr;  // one frame's step (play screen only); plays its cues
  void (*draw_play)() = nullptr;       // the play frame's scene, overlays and texts
  void (*on_drag)(float x, float y, bool left_held, bool right_only) = nullptr;
  void (*on_click)(float x, float y, bool left_pressed, bool right_pressed, bool pressed) = nullptr;
  void (*on_mouse_pixel)(float px, float py, bool left_held, bool right_only) = nullptr;
  // Every key press, after the zoom keys, on every screen (Esc, digits, ...).
  void (*on_key)(unsigned char key, int px, int py) = nullptr;
  // A hash of the game's state (see state_hash.h), checked by recorded sessions.
  uint64_t (*state_hash)() = nullptr;
};

// The per-game table: window, title, clear colour, clock limit, camera and hooks.
struct GameConfig {
  const char* program = "";  // the program's name, written into its recordings
  const char* title = "";
  int window_width = 800;
  int window_height = 800;
  bool position_window = true;  // glutPositionWindow(100, 100) after the window exists
  int ignore_key_repeat = 1;    // value for glutIgnoreKeyRepeat; -1 leaves it uncalled
  float clear_color[4] = {0, 0, 0, 1};
  double frame_time_limit = 0.0;  // seconds; 0 means no limit
  bool paced = true;  // frames wait for the next 1/60 s; benchmarks switch it off
  // Screens that change every frame; the others are redrawn only after an event changed them.
  unsigned animated_screens = screen_bit(SCREEN_PLAY);
  TitleLayout title_layout = TitleLayout::OVER_WORLD;
  bool tga_console_messages = false;  // print the texture loader's progress lines
  CameraSettings camera;
  GameHooks hooks;
};

// The table in force for this process. set_game_config copies the table.
const GameConfig& game_config();
void set_game_config(const GameConfig& config);
