// The sky background, rain spawning and the weather and music sounds.
#include "game.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "engine/camera.h"
#include "engine/dust.h"
#include "engine/sound.h"
#include "engine/sprite.h"

namespace petal {

namespace {

constexpr float BACKGROUND_OPACITY = 0.45f;
constexpr float BACKGROUND_FLICKER = 0.08f;
constexpr float MUSIC_VOLUME = 0.5f;
constexpr float RAIN_VOLUME = 0.45f;

struct BackgroundDeck {
  std::vector<SpriteRef> pictures;
  int index = -1;
  float crossfade_timer = 0.0f;
  float crossfade_duration = 0.0f;
};

struct Sounds {
  SoundSlot rain;
  MusicSlot music;
};

BackgroundDeck& deck() {
  static BackgroundDeck* d = new BackgroundDeck();
  return *d;
}

Sounds& sounds() {
  static Sounds* s = new Sounds();
  return *s;
}

void load() {
  deck().pictures.push_back(load_sprite("./res/images/bg.png"));
  deck().pictures.push_back(load_sprite("./res/images/bgEnd.png"));
  sounds().rain.load_loop("./res/audio/loop_rain.wav");
  sounds().music.path = "./res/audio/EL_GIRADOR_SOLAR_loop.ogg";
}

void reset_scene() {
  deck().index = deck().pictures.empty() ? -1 : 0;
  deck().crossfade_timer = 0.0f;
  deck().crossfade_duration = 0.0f;
  GRAVITY = {0.0f, -5.0f};
}

void restart_sounds() {
  Sounds& s = sounds();
  s.music.stop();
  s.music.start(MUSIC_VOLUME);
  s.rain.stop();
  s.rain.play(RAIN_VOLUME);
}

void update_scene(float dt) { deck().crossfade_timer += dt; }

// Rain: whole drops at the app's rate, the fraction carried to the next frame.
void spawn_rain(float dt) {
  AppState* app = AppState::instance();
  if (app->rain_rate <= 0.0f) return;
  GpCamera* camera = GpCamera::instance();
  const Vec3 c = *camera->position();
  const float view_width = 2.0f * c.z * camera->aspect;
  app->rain_accumulator += dt;
  const float interval = 1.0f / app->rain_rate;
  const int drops = static_cast<int>(std::floor(app->rain_accumulator / interval));
  app->rain_accumulator -= drops * interval;
  for (int i = 0; i < drops; ++i) {
    const float x = c.x - view_width / 2 + random01(view_width);
    DustList::instance()->emit(1, rain_spec(x, c.y + c.z));
  }
}

void draw_background() {
  const BackgroundDeck& d = deck();
  if (d.index < 0) return;
  const float b = 1.0f - random_range(0.0f, BACKGROUND_FLICKER);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  push_ortho(-0.5f, 0.5f, -0.5f, 0.5f);
  float c = 1.0f;
  if (d.index > 0 && d.crossfade_timer < d.crossfade_duration) {
    c = d.crossfade_timer / d.crossfade_duration;
    glColor4f(b, b, b, BACKGROUND_OPACITY * (1.0f - c));
    d.pictures[d.index - 1].draw();
  }
  glColor4f(b, b, b, BACKGROUND_OPACITY * c);
  d.pictures[d.index].draw();
  pop_ortho();
}

}  // namespace

GameHooks game_hooks() {
  GameHooks hooks;
  hooks.load = load;
  hooks.reset_scene = reset_scene;
  hooks.restart_sounds = restart_sounds;
  hooks.update_scene = update_scene;
  hooks.update_after_dust = spawn_rain;
  hooks.draw_background = draw_background;
  return hooks;
}

}  // namespace petal
