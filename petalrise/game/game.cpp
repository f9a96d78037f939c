// The game's hooks: what each new game resets, what each play frame updates, in which order the
// layers are drawn.
#include "game.h"

#include "engine/camera.h"
#include "play_state.h"
#include "state_hash.h"

namespace petal {

namespace {

// Connects the scene's parts to the engine through hooks. load reads every part's assets, and
// reset_scene clears the parts and links them to one another through pointers into the same
// scene(). The update and draw hooks each pass one frame to the parts in a fixed order.
// scene_state_hash folds the play counters, the stem's points and every kid, bubble and flower
// body into one value.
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
  // The plant gets the meter so that growing the stem spends energy.
  s.plant.reset(&s.play.energy);
  s.bubbles.reset();
  s.kids.reset();
  // KidList::reset leaves these pointers alone, so they are set again after it on every new game.
  s.kids.plant = &s.plant;
  s.kids.flowers = &s.flowers;
  s.kids.energy = &s.play.energy;
  s.kids.texts = &s.texts;
  // A kid's gravity_scale multiplies this, and a bubble's -1 scale turns it into a 5 m/s rise.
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
  // Flowers update before kids, so a rock's scatter during the kids' update reaches flowers that
  // have already moved this frame.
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
  // Drawn back to front: back scenery, stem, flowers, kids, then bubbles over the kids they hold.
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

uint64_t scene_state_hash() {
  Scene& s = scene();
  StateHash h;
  const PlayState& play = s.play;
  h.add(play.time).add(play.energy.value).add(play.energy.maximum).add(play.flowers_sprouted);
  h.add(play.rocks_caught).add(play.best_combo).add(play.game_over).add(play.end_timer);
  // Nodes are hashed from the head down, so cutting or trimming the stem changes the value.
  for (int i = 0; i < s.plant.node_count(); ++i) h.add(s.plant.node(i).x).add(s.plant.node(i).y);
  auto add_body = [&h](GpSimplePhysicsObject& o) {
    const Vec3* p = o.position();
    h.add(p->x).add(p->y).add(o.velocity.x).add(o.velocity.y);
  };
  s.kids.kids.for_each([&](Kid& k) {
    add_body(k);
    h.add(k.state).add(k.type);
  });
  h.add(s.kids.kid_timer).add(s.kids.rock_timer).add(s.kids.kid_count).add(s.kids.rock_count);
  s.bubbles.bubbles.for_each([&](Bubble& b) { add_body(b); });
  s.flowers.live.for_each([&](Flower& f) { add_body(f); });
  // Pending flowers count too, so a flower that has not bloomed yet still changes the hash.
  s.flowers.pending.for_each([&](Flower& f) { add_body(f); });
  return h.value();
}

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
  hooks.state_hash = scene_state_hash;
  return hooks;
}

}  // namespace petal
