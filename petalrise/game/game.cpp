// The game's hooks: what each new game resets, what each play frame updates, in which order the
// layers are drawn.
#include "game.h"

#include "engine/camera.h"
#include "play_state.h"

namespace petal {

namespace {

constexpr Vec2 PLAY_GRAVITY{0.0f, -5.0f};

void load() {
  Scene& s = scene();
  s.background.load();
  s.play.load();
  s.plant.load();
  s.flowers.load();
  s.kids.load();
  s.bubbles.load();
  s.texts.load();
  s.scenery.load();
}

void reset_play_state() { scene().play.reset(); }

void reset_scene() {
  Scene& s = scene();
  s.background.reset();
  s.plant.reset(&s.play.energy);
  s.bubbles.reset();
  s.kids.reset();
  s.kids.plant = &s.plant;
  s.kids.flowers = &s.flowers;
  s.kids.energy = &s.play.energy;
  s.kids.texts = &s.texts;
  GRAVITY = PLAY_GRAVITY;
  s.texts.reset();
  s.flowers.reset();
  s.bubbles.kids = &s.kids;
  s.bubbles.texts = &s.texts;
  s.bubbles.rocks_caught = &s.play.rocks_caught;
  s.scenery.reset(GpCamera::instance());
}

void restart_sounds() { scene().play.restart_sounds(); }

void advance_time(float dt) { scene().play.time += dt; }

void play_rules(float dt) { scene().play.play_rules(dt); }

void update_scene(float dt) {
  Scene& s = scene();
  s.background.crossfade_timer += dt;
  s.plant.update(dt);
  s.flowers.update(dt);
  s.kids.update(dt);
  s.bubbles.update(dt);
}

void update_after_dust(float dt) {
  Scene& s = scene();
  AppState* app = AppState::instance();
  spawn_rain(dt, app->rain_accumulator, app->rain_rate, *GpCamera::instance());
  s.scenery.update(dt);
  s.texts.update(dt);
}

void draw_background() { scene().background.draw(); }

void draw_scene() {
  Scene& s = scene();
  s.scenery.draw(SceneryList::BACK_MIN, SceneryList::BACK_MAX);
  s.plant.draw();
  s.flowers.draw();
  s.kids.draw();
  s.bubbles.draw();
}

void draw_overlays() {
  Scene& s = scene();
  s.texts.draw();
  s.scenery.draw(SceneryList::FRONT_MIN, SceneryList::FRONT_MAX);
  s.play.draw_hud();
}

}  // namespace

GameHooks game_hooks() {
  GameHooks hooks;
  hooks.load = load;
  hooks.reset_play_state = reset_play_state;
  hooks.reset_scene = reset_scene;
  hooks.restart_sounds = restart_sounds;
  hooks.advance_time = advance_time;
  hooks.play_rules = play_rules;
  hooks.update_scene = update_scene;
  hooks.update_after_dust = update_after_dust;
  hooks.draw_background = draw_background;
  hooks.draw_scene = draw_scene;
  hooks.draw_overlays = draw_overlays;
  return hooks;
}

}  // namespace petal
