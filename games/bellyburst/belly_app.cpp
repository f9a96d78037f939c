// bellyburst's framework table, its hooks and its start-up.
#include "belly_app.h"

#include <vector>

#include "audio/sound_bank.h"
#include "belly_draw.h"
#include "belly_game.h"
#include "belly_resources.h"
#include "camera.h"
#include "game_app.h"
#include "input_state.h"
#include "sprite_atlas.h"
#include "text.h"
#include "tga.h"
#include "world.h"

namespace {

namespace files = belly_files;

// The world rectangle: the camera at (0, -3, -3) shows exactly this at z = 0.
constexpr double WORLD_TOP = 6, WORLD_RIGHT = 4, WORLD_BOTTOM = 0, WORLD_LEFT = -4;

// The chain texts: grow in white, pulse, then swell to 50 times their size while they fade, all
// the while drifting up 2 units a second.
FloatingTextStyle chain_text_style() {
  FloatingTextStyle style;
  style.grow_time = 0.15f;
  style.hold_time = 0.75f;
  style.fade_time = 0.25f;
  style.rise_speed = 2.0f;
  style.color[0] = style.color[1] = style.color[2] = 1.0f;
  style.peak_alpha = 0.8f;
  style.draw_scale = 0.015f;
  style.spin_degrees = 0.0f;
  style.fade_start_size = 0.0f;
  style.fade_end_size = 50.0f;
  return style;
}

void place_world() {
  World::instance()->set_bounds(WORLD_TOP, WORLD_RIGHT, WORLD_BOTTOM, WORLD_LEFT);
  FloatingTextList::instance()->style = chain_text_style();
}

// Every sprite that is drawn goes through the sprite pass only: each quad is cut to what can show.
void load_sprites(BellyGame& game) {
  // The field's pictures share one atlas, so that the bubbles draw in one batch.
  std::vector<const char*> field_pictures(files::OVERLAYS, files::OVERLAYS + PLAIN_KIND);
  field_pictures.insert(field_pictures.end(), {files::BUBBLE, files::MOUSE_GOO /* loaded, never drawn */,
                                               files::SELECTION, files::SPECIAL_GLOW});
  set_field_sprites({load_sprite_atlas(field_pictures)});
  BodySprites body;
  body.head = make_bounded_sprite_quad(files::HEAD);
  body.arm_right = make_bounded_sprite_quad(files::ARM_RIGHT);
  body.arm_left = make_bounded_sprite_quad(files::ARM_LEFT);
  body.leg_right = make_bounded_sprite_quad(files::LEG_RIGHT);
  body.leg_left = make_bounded_sprite_quad(files::LEG_LEFT);
  game.body.load_sprites(body, files::SMOKE);
  game.bursts.sprite = make_bounded_sprite_quad(files::BURST);  // built at start-up, not by the first burst
}

// The first frame's part: the title picture over the world rectangle.
void init_title_hook() {
  World::instance()->load_title(files::TITLE);
  place_world();
}

// Start-up: pictures and world, font, the field's and body's sprites, sounds, music.
void init_hook() {
  World::instance()->load_pictures(files::BACKGROUND, files::TITLE, files::INSTRUCTIONS);
  place_world();
  TextRenderer::instance()->init_or_exit(files::FONT, files::FONT_HEIGHT);
  BellyGame& game = belly_game();
  game.reset();
  load_sprites(game);
  SoundBank* bank = SoundBank::instance();
  bank->init(SoundTable{SoundBackend::BASS, files::SAMPLES, files::SAMPLE_COUNT, nullptr});
  bank->play_music(files::MUSIC);
}

void update_hook(float dt) {
  belly_game().step(dt);
  play_belly_cues();
}

void draw_hook() { draw_play_frame(belly_game()); }

void drag_hook(float x, float y, bool left_held, bool right_only) { belly_game().on_drag(x, y, left_held, right_only); }

void click_hook(float x, float y, bool left_pressed, bool right_pressed, bool pressed) {
  belly_game().on_click(x, y, left_pressed, right_pressed, pressed);
}

}  // namespace

void play_belly_cues() {
  play_cues(belly_game().cues, [](int slot) { SoundBank::instance()->play_sample(slot); });
}

GameConfig bellyburst_config() {
  GameConfig config;
  config.program = "bellyburst";
  config.title = "Bellyburst Frenzy!";
  config.window_width = 1024;
  config.window_height = 768;
  config.ignore_key_repeat = 1;
  config.frame_time_limit = 0.12;
  config.title_layout = TitleLayout::OVER_WORLD;
  config.tga_console_messages = true;
  config.camera.start_y = -3.0;
  config.camera.start_z = -3.0;
  config.camera.aspect = 4.0 / 3.0;
  config.camera.z_near = 0.001;
  config.camera.z_far = 20.0;
  config.camera.reshape_clears = true;
  config.camera.zoom_step = 0.5f;
  config.camera.zoom_only_in_play = false;
  // "w" and "s" move the camera on every screen, and what is drawn follows at once.
  config.camera.apply_every_frame = ALL_SCREENS;
  config.hooks.init_title = init_title_hook;
  config.hooks.init = init_hook;
  config.hooks.update = update_hook;
  config.hooks.draw_play = draw_hook;
  config.hooks.state_hash = [] { return belly_game().state_hash(); };
  config.hooks.on_drag = drag_hook;
  config.hooks.on_click = click_hook;
  return config;
}

int run_bellyburst(int argc, char** argv) { return run_game(argc, argv, bellyburst_config()); }

void start_bellyburst() {
  const GameConfig config = bellyburst_config();
  set_game_config(config);
  set_screen(SCREEN_PLAY);
  place_world();
  Camera* camera = Camera::instance();
  camera->reset();
  camera->window_width = config.window_width;
  camera->window_height = config.window_height;
  InputState::instance()->reset();
  belly_game().reset();
}
