// puffquake's framework table, its start-up (pictures, scene, sounds, microphone, music) and its
// play frame: the microphone read first, then the step, then backdrop, windmills, spectrum, boy,
// girl and rain.
#include "puff_app.h"

#include <cstdio>

#include "audio/sound_bank.h"
#include "microphone.h"
#include "puff_game.h"
#include "puff_resources.h"
#include "replay_session.h"
#include "session_microphone.h"
#include "world.h"

namespace {

constexpr double WORLD_TOP = 10, WORLD_RIGHT = 5, WORLD_BOTTOM = 0, WORLD_LEFT = -5;
constexpr float BACKDROP_ALPHA = 0.25f;  // dimmed over the black clear colour

SessionMicrophone& session_microphone() {
  static SessionMicrophone* microphone = new SessionMicrophone(recorded_microphone());
  return *microphone;
}

// The first frame's part: the title picture over the world rectangle.
void init_title_hook() {
  World* world = World::instance();
  world->load_title(puff_files::TITLE);
  world->set_bounds(WORLD_TOP, WORLD_RIGHT, WORLD_BOTTOM, WORLD_LEFT);
}

void init_hook() {
  using namespace puff_files;
  PuffGame& game = puff_game();
  World* world = World::instance();
  world->load_pictures(BACKGROUND, TITLE, INSTRUCTIONS);
  world->set_bounds(WORLD_TOP, WORLD_RIGHT, WORLD_BOTTOM, WORLD_LEFT);
  world->background_alpha = BACKDROP_ALPHA;
  game.spectrum.load();
  game.rain.set_sprite(INK_GLOP);
  Windmill::load_sprites();
  game.start();
  game.boy.load();
  game.girl.load();
  const SoundTable table{SoundBackend::BASS, SAMPLES, SAMPLE_COUNT, MUSIC};
  SoundBank::instance()->init(table);
  game.breath.sensitivity = session_microphone().start(game.breath.sensitivity);
  // A replay reads the recorded microphone: the live one is neither needed nor opened.
  if (!ReplaySession::instance().replaying()) start_recording(game.breath.sensitivity);
  SoundBank::instance()->play_music(MUSIC);
}

// Once, after the first moments of play: what the microphone hears (see microphone.h).
void report_hearing_once(const PuffGame& game, float dt) {
  static float listened = 0.0f;
  static bool reported = false;
  if (reported || (listened += dt) < HEARING_REPORT_AFTER) return;
  reported = true;
  std::printf("%s\n", hearing_report(game.breath.previous_level, game.breath.breath_level,
                                     game.breath.sensitivity).c_str());
  std::fflush(stdout);
}

void update_hook(float dt) {
  PuffGame& game = puff_game();
  game.step(dt, session_microphone().read());
  report_hearing_once(game, dt);
  play_cues(game.cues, [](int slot) { SoundBank::instance()->play_sample(slot); });
}

void draw_hook() {
  PuffGame& game = puff_game();
  World::instance()->draw_background();
  for (const Windmill& w : game.windmills) w.draw();
  game.spectrum.draw();
  game.boy.draw();
  game.girl.draw();
  game.rain.draw();
}

}  // namespace

GameConfig make_puffquake_config() {
  GameConfig config;
  config.program = "puffquake";
  config.title = "Puffquake.";
  config.window_width = 800;
  config.window_height = 800;
  config.ignore_key_repeat = 1;
  config.frame_time_limit = 0.5;
  config.title_layout = TitleLayout::OVER_WORLD;
  config.camera.start_y = -5.0;
  config.camera.start_z = -5.0;
  config.camera.aspect = 1.0;
  config.camera.z_near = 0.001;
  config.camera.z_far = 20.0;
  config.camera.reshape_clears = true;
  config.camera.zoom_step = 0.5f;
  config.camera.zoom_only_in_play = false;
  // Only a reshape would load the camera: "w" and "s" take effect at once on every screen.
  config.camera.apply_every_frame = ALL_SCREENS;
  config.hooks.init_title = init_title_hook;
  config.hooks.init = init_hook;
  config.hooks.update = update_hook;
  config.hooks.draw_play = draw_hook;
  config.hooks.state_hash = [] { return puff_game().state_hash(); };
  // The mouse only passes the two screens: no drag or click hooks in play.
  return config;
}
