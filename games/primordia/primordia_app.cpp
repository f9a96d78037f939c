// primordia's framework table, its start-up (pictures, herd, smoke, sounds) and its play frame:
// backdrop with the swaying tree, smoke, herd, tool panel.
#include "primordia_app.h"

#include <GL/gl.h>

#include "audio/sound_bank.h"
#include "creature_draw.h"
#include "gl_state.h"
#include "primordia_game.h"
#include "resources.h"
#include "sprite.h"
#include "world.h"

namespace {

constexpr double WORLD_TOP = 7, WORLD_RIGHT = 7, WORLD_BOTTOM = 0, WORLD_LEFT = -7;
constexpr QuadExtent TREE_QUAD{-0.25f, 0.75f, 0, 1};  // trunk base a quarter in from the left
constexpr float TREE_X = -5.1f, TREE_Y = 3.05f;
constexpr float TREE_WIDTH = 10.14f, TREE_HEIGHT = 3.705f;
constexpr float TREE_SWAY = 0.01f;  // of its width

// The first frame's part: the title picture over the world rectangle.
void init_title_hook() {
  World* world = World::instance();
  world->load_title(primordia_files::TITLE);
  world->set_bounds(WORLD_TOP, WORLD_RIGHT, WORLD_BOTTOM, WORLD_LEFT);
}

void init_hook() {
  using namespace primordia_files;
  PrimordiaGame& game = primordia_game();
  game.setup_panel();
  game.panel.load_pictures();
  World* world = World::instance();
  world->load_pictures(BACKGROUND, TITLE, INSTRUCTIONS);
  const unsigned tree = load_sprite(TREE, TRIMMED_SPRITE, TREE_QUAD).list;  // a backdrop sprite
  world->backdrop_sprites = {{tree, TREE_X, TREE_Y, TREE_WIDTH, TREE_HEIGHT, TREE_SWAY}};
  world->set_bounds(WORLD_TOP, WORLD_RIGHT, WORLD_BOTTOM, WORLD_LEFT);
  game.population.ring_list = make_sprite_quad(SELECTION);
  load_creature_sprites();
  game.start_herd();
  for (ParticleRing& ring : game.smoke) ring.set_sprite(SMOKE);
  const SoundTable table{SoundBackend::BASS, SAMPLES, SAMPLE_SLOT_COUNT, MUSIC};
  SoundBank::instance()->init(table);
  SoundBank::instance()->play_music(MUSIC);
}

void play_sample(int slot) { SoundBank::instance()->play_sample(slot); }

void play_game_cues() { play_cues(primordia_game().cues(), play_sample); }

void update_hook(float dt) {
  primordia_game().step(dt);
  play_game_cues();
}

// Everything in the play frame lies on the plane z = 0, drawn back to front: the depth test would
// pass every pixel, so it is left off (no depth read or write per pixel).
void draw_hook() {
  const GlStateGuard guard(GL_ENABLE_BIT);
  glDisable(GL_DEPTH_TEST);
  PrimordiaGame& game = primordia_game();
  World::instance()->draw_background();  // with the swaying tree
  game.smoke[0].draw();
  game.smoke[1].draw();
  game.population.draw();
  game.panel.draw();
}

void drag_hook(float x, float y, bool left_held, bool right_only) {
  primordia_game().on_drag(x, y, left_held, right_only);
  play_game_cues();
}

void click_hook(float x, float y, bool left_pressed, bool right_pressed, bool pressed) {
  primordia_game().on_click(x, y, left_pressed, right_pressed, pressed);
  play_game_cues();
}

}  // namespace

GameConfig make_primordia_config() {
  GameConfig config;
  config.program = "primordia";
  config.title = "Primordia";
  config.window_width = 1024;
  config.window_height = 512;
  config.ignore_key_repeat = 1;
  config.frame_time_limit = 0.5;
  config.title_layout = TitleLayout::OVER_WORLD;
  config.tga_console_messages = true;
  config.camera.start_y = -3.5;
  config.camera.start_z = -3.5;
  config.camera.aspect = 2.0;
  config.camera.reshape_clears = true;
  config.camera.zoom_step = 0.5f;
  config.camera.zoom_only_in_play = false;
  config.camera.apply_every_frame = ALL_SCREENS;  // "w" and "s" zoom the title screen too
  config.hooks.init_title = init_title_hook;
  config.hooks.init = init_hook;
  config.hooks.update = update_hook;
  config.hooks.draw_play = draw_hook;
  config.hooks.on_drag = drag_hook;
  config.hooks.on_click = click_hook;
  config.hooks.state_hash = [] { return primordia_game().state_hash(); };
  return config;
}
