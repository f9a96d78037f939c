// The tower game's framework table, its hooks and its start-up.
#include "tower_app.h"

#include <algorithm>

#include "camera_motion.h"
#include "game_app.h"
#include "game_sounds.h"
#include "scene.h"
#include "text.h"
#include "tga.h"
#include "tower_game.h"
#include "world.h"

// gloopspire's table: an endless supply, the HUD and top arrow, and all the cloud strips; the
// pointer, camera and zoom are not held inside the world.
const TowerRules GLOOPSPIRE_RULES = {
    .program = "gloopspire",
    .endless_supply = true,
    .pointer_held_in_world = false,
    .detach_off_sides = false,
    .pop_above_cloud_line = false,
    .camera_held_in_world = false,
    .hud_and_arrow = true,
    .cloud_strips = true,
    .ignore_key_repeat = 0,
    .clear_color = {0, 118 / 255.0f, 163 / 255.0f, 0},  // sky blue where the backdrop ends
    .z_far = 200.0,
    .zoom_held_in_world = false,
    .zoom_step = 0.55273f,
    .zoom_only_in_play = true,
};

// coilspire's table: a fixed supply, a pointer, camera and zoom held inside the world, tower balls
// that detach off the sides and goo balls that pop above the cloud line, with a black clear colour
// and no HUD.
const TowerRules COILSPIRE_RULES = {
    .program = "coilspire",
    .endless_supply = false,
    .pointer_held_in_world = true,
    .detach_off_sides = true,
    .pop_above_cloud_line = true,
    .camera_held_in_world = true,
    .hud_and_arrow = false,
    .cloud_strips = false,
    .ignore_key_repeat = 1,
    .clear_color = {0, 0, 0, 1},
    .z_far = 20.0,
    .zoom_held_in_world = true,
    .zoom_step = 0.5f,
    .zoom_only_in_play = false,
};

namespace {

constexpr float FONT_HEIGHT = 48.0f;
constexpr float BACKGROUND_Z = -0.002f;
// Used as the camera's z_max; the clamp only applies when zoom_held_in_world is set.
constexpr double CLOSEST_ZOOM = -1.0;  // coilspire's nearest camera z

// Read by init_hook; run_tower_game and start_tower_game set it before the framework starts.
const TowerRules* g_rules = &GLOOPSPIRE_RULES;

// Shared by the title frame, start-up and the headless start, so all three see the same backdrop
// depth and world rectangle.
void place_world() {
  World* world = World::instance();
  world->background_z = BACKGROUND_Z;
  world->set_bounds(WORLD_TOP, WORLD_RIGHT, WORLD_BOTTOM, WORLD_LEFT);
}

// The first frame's part: the title picture (drawn over the start camera's view).
void init_title_hook() {
  World::instance()->load_title(tower_files::TITLE.path);
  place_world();
}

// Start-up: pictures, world, sounds, the game's objects, font, music.
void init_hook() {
  using namespace tower_files;
  World::instance()->load_pictures(BACKGROUND.path, TITLE.path, INSTRUCTIONS.path);
  // The scene keeps its own copy of the cloud display list; the tower objects get theirs through
  // start below.
  set_scene_sprites({make_sprite_quad(CLOUD.path)});
  place_world();
  init_game_sounds();
  TowerSprites sprites;
  sprites.tower_ball = make_sprite_quad(TOWER_BALL.path);
  sprites.spring = make_sprite_quad(SPRING.path);
  sprites.goo_ball = make_sprite_quad(GOO_BALL.path);
  sprites.selector = make_sprite_quad(SELECTOR.path);
  // Without the HUD the arrow picture is never loaded and its display list stays 0.
  if (g_rules->hud_and_arrow) sprites.arrow = make_sprite_quad(ARROW.path);
  // Runs after every sprite is made, because start copies these display lists into the tower,
  // goo-ball and arrow lists.
  tower_game().start(*g_rules, sprites);
  TextRenderer::instance()->init_or_exit(FONT.path, FONT_HEIGHT);
  start_music();
}

// The step records its sounds; they play once it is over.
void update_hook(float dt) {
  tower_game().step(dt);
  // The step only records sounds in the tower's cues; playing them here keeps the step itself free
  // of audio.
  play_cues(tower_game().tower.cues, play_game_sample);
}
void draw_hook() { draw_play_frame(tower_game()); }
void drag_hook(float x, float y, bool left_held, bool right_only) {
  tower_game().on_drag(x, y, left_held, right_only);
}
void click_hook(float x, float y, bool left_pressed, bool right_pressed, bool pressed) {
  tower_game().on_click(x, y, left_pressed, right_pressed, pressed);
}

}  // namespace

GameConfig make_game_config(const TowerRules& rules) {
  GameConfig config;
  config.program = rules.program;
  config.title = "Gloopspire!";
  config.window_width = 800;
  config.window_height = 800;
  config.ignore_key_repeat = rules.ignore_key_repeat;
  std::copy(rules.clear_color, rules.clear_color + 4, config.clear_color);
  config.frame_time_limit = 0.0;  // no limit: a stall advances the game by its whole length
  config.title_layout = TitleLayout::FILL_VIEW;
  config.camera.start_y = -5.0;
  config.camera.start_z = -5.0;
  config.camera.aspect = 1.0;
  config.camera.z_near = 0.001;
  config.camera.z_far = rules.z_far;
  config.camera.clamp_z = rules.zoom_held_in_world;
  // Half the world's height, pulled back: (30 - 0) / 2 gives -15, so a clamped zoom stays within
  // [-15, -1].
  config.camera.z_min = -(WORLD_TOP - WORLD_BOTTOM) / 2;
  config.camera.z_max = CLOSEST_ZOOM;
  config.camera.zoom_step = rules.zoom_step;
  config.camera.zoom_only_in_play = rules.zoom_only_in_play;
  config.hooks.init_title = init_title_hook;
  config.hooks.init = init_hook;
  config.hooks.update = update_hook;
  config.hooks.draw_play = draw_hook;
  config.hooks.on_drag = drag_hook;
  config.hooks.on_click = click_hook;
  config.hooks.on_mouse_pixel = scroll_at_edges;
  // Lets the framework compare runs through the game's state hash.
  config.hooks.state_hash = [] { return tower_game().state_hash(); };
  return config;
}

int run_tower_game(int argc, char** argv, const TowerRules& rules) {
  // Set before run_game so the hooks it calls read these rules.
  g_rules = &rules;
  return run_game(argc, argv, make_game_config(rules));
}

void start_tower_game(const TowerRules& rules) {
  g_rules = &rules;
  // No window and no init_hook, so start runs with the default sprites, all 0.
  start_headless(make_game_config(rules));
  place_world();
  tower_game().start(rules);
}
