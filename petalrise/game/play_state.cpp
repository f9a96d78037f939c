// The play state's rules, its sounds and its HUD.
#include "play_state.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app_state.h"
#include "engine/camera.h"
#include "engine/glyph_font.h"
#include "engine/input_latch.h"
#include "engine/tween.h"
#include "petal_resources.h"

namespace petal {

namespace {

// Difficulty: kids ramp up over the first half minute; rocks start at 26 s and reach their
// full rate at 126 s.
constexpr int MAX_KIDS = 10;
// The kid cap grows in whole steps as floor(10 * t / 30): it stays 0 until t = 3 s, is 5 at t = 15
// s and is 10 from t = 30 s on.
constexpr float KID_RAMP = 30.0f;
constexpr float KID_INTERVAL = 0.15f;
// Between 26 s and 126 s the rock cap and interval move linearly. At t = 76 s the ramp share is
// 0.5, so the cap is floor(4 * 0.5) = 2 and the interval is 15 - 12 * 0.5 = 9 s.
constexpr float ROCKS_FROM = 26.0f, ROCK_RAMP = 100.0f;
constexpr int MAX_ROCKS = 4;
constexpr float FIRST_ROCK_INTERVAL = 15.0f, LAST_ROCK_INTERVAL = 3.0f;
// Gravity grows without a cap, for example 0.4 + 0.01 * 60 = 1.0 after a minute.
constexpr float BASE_GRAVITY = 0.4f, GRAVITY_GROWTH = 0.01f;  // per second of play
constexpr float SPAWN_SHARE = 0.75f;  // of the view's width
// These are offsets from the view's top (c.y + c.z) and bottom (c.y - c.z).
constexpr float SPAWN_ABOVE = 0.5f, KIDS_BELOW = 0.5f, BUBBLES_ABOVE = 4.0f;

// The loop-catch rule.
constexpr float LOOP_GROWTH = 1.1f;  // the catch reaches a little past the loop's mean radius
// The bonus grows with the square of the catch: 3 kids give 15 * 9 = 135 energy, and each label
// shows 135 / 3 = +45.
constexpr float BONUS_PER_KID_SQ = 15.0f;
constexpr float SMALL_FLOWER = 0.7f, LARGE_FLOWER = 1.3f;
// Kid i's flower waits 0.2 * i s plus a small jitter, so the flowers of a combo pop one after
// another. The first kid's flower has no delay.
constexpr float FLOWER_STAGGER = 0.2f, FLOWER_JITTER = 0.05f;
// The combo label grows 0.33 per kid and is capped: 4 kids give 2.32, and 5 kids would give 2.65,
// which is clamped to 2.5.
constexpr float COMBO_TEXT_STEP = 0.33f, COMBO_TEXT_MAX = 2.5f;

// The end: a ring of smiling flowers round the plant's target and one closing flower.
constexpr int END_RING = 7;
constexpr float END_RING_RADIUS = 3.5f;
// follow_x aims the view's centre at head.x - 6, so the plant shows right of centre.
constexpr float END_VIEW_LEFT = 6.0f;  // the plant sits this far right of the view's centre
constexpr float CROSSFADE_TIME = 3.0f;
constexpr float BOB = 0.25f, BOB_HZ = 0.3f;

enum FontIndex : int { SMALL_FONT = 0, LARGE_FONT = 1 };

GpCamera& camera() { return *GpCamera::instance(); }
AppState& app() { return *AppState::instance(); }

// Text `s` units high at (x, y) in HUD units.
void hud_text(int font, float x, float y, float s, const char* text) {
  // Push and pop keep the translate and scale from leaking into the next HUD draw.
  glPushMatrix();
  glTranslatef(x, y, 0.0f);
  glScalef(s, s, s);
  print_text(font, "%s", text);
  glPopMatrix();
}

// When the camera has no follow tween on that axis, the call changes nothing.
void follow_x(float x) {
  if (FloatTween* t = camera().follow(0)) t->target = x;
}
void follow_y(float y) {
  if (FloatTween* t = camera().follow(1)) t->target = y;
}

}  // namespace

// Created on first call and kept for the rest of the process, so every caller shares one Scene.
Scene& scene() {
  static Scene* s = new Scene();
  return *s;
}

void PlayState::load() {
  using namespace petal_files;
  rain.load_loop(LOOP_RAIN.path);
  sunny.load_loop(LOOP_SUNNY.path);
  clap.add_variant(CLAP.path);
  music.path = MUSIC.path;
  bar.load();
}

void PlayState::reset() {
  time = 0.0f;
  end_timer = 0.0f;
  game_over = false;
  end_done = false;
  // The display tween is attached only when TweenList does not already hold it, so repeated resets
  // add no duplicate.
  if (!TweenList::instance()->find(&energy.display)) energy.attach_display();
  energy.maximum = EnergyMeter::START;
  energy.set_value(EnergyMeter::START);
  flowers_sprouted = rocks_caught = best_combo = 0;
}

// Music and rain restart from the beginning. The sunny loop stays silent until the end sequence
// plays it.
void PlayState::restart_sounds() {
  music.stop();
  music.start(MUSIC_VOLUME);
  sunny.stop();
  rain.stop();
  rain.play(RAIN_VOLUME);
}

void PlayState::play_rules(float dt) {
  if (game_over) {
    end_phase(dt);
  } else {
    playing_phase(dt);
  }
}

void PlayState::set_difficulty(float t) {
  KidList& kids = scene().kids;
  const Vec3 c = *camera().position();
  // The schedule is recomputed every playing frame from the play time and the current camera, so
  // the spawn band follows the climbing view.
  kids.max_kids = t < KID_RAMP ? static_cast<int>(std::floor(MAX_KIDS * t / KID_RAMP)) : MAX_KIDS;
  kids.kid_interval = KID_INTERVAL;
  if (t < ROCKS_FROM) {
    kids.max_rocks = 0;
    kids.rock_interval = FIRST_ROCK_INTERVAL;
  } else if (t < ROCKS_FROM + ROCK_RAMP) {
    const float w = (t - ROCKS_FROM) / ROCK_RAMP;
    kids.max_rocks = static_cast<int>(std::floor(MAX_ROCKS * w));
    kids.rock_interval = FIRST_ROCK_INTERVAL - (FIRST_ROCK_INTERVAL - LAST_ROCK_INTERVAL) * w;
  } else {
    kids.max_rocks = MAX_ROCKS;
    kids.rock_interval = LAST_ROCK_INTERVAL;
  }
  kids.gravity_scale = BASE_GRAVITY + GRAVITY_GROWTH * t;
  // Kids spawn over the middle 75% of the view's width around the camera's x.
  const float half_spawn = SPAWN_SHARE * camera().half_width();
  kids.spawn_x_min = c.x - half_spawn;
  kids.spawn_x_max = c.x + half_spawn;
  kids.spawn_y = c.y + c.z + SPAWN_ABOVE;
  kids.bottom_limit = c.y - c.z - KIDS_BELOW;
  scene().bubbles.top_limit = c.y + c.z + BUBBLES_ABOVE;
  scene().flowers.bottom_limit = c.y - c.z - FlowerList::VIEW_MARGIN;
}

void PlayState::catch_in_loop() {
  Scene& s = scene();
  // The 3 m next to the head are skipped so the fresh stretch does not count as a loop against
  // itself. Only 16 m of stem are searched.
  const auto loop = s.plant.find_loop(Plant::LOOP_SKIP, Plant::LOOP_REACH);
  if (!loop) return;
  Plant::LoopShape shape = s.plant.loop_shape(loop->node);
  // The catch circle reaches 10% past the loop's mean radius, so kids touching the edge are
  // caught.
  shape.radius *= LOOP_GROWTH;
  s.kids.catchable_near(shape.centre, shape.radius, caught_);
  const int n = static_cast<int>(caught_.size());
  best_combo = std::max(best_combo, n);
  // A loop with no kids inside only releases a bubble at its centre.
  if (n == 0) s.bubbles.add_bubble(shape.centre, shape.radius);
  for (int i = 0; i < n; ++i) {
    Kid* kid = caught_[static_cast<size_t>(i)];
    const float delay = i == 0 ? 0.0f : random_around(0.0f, FLOWER_JITTER) + FLOWER_STAGGER * i;
    const Vec3 p = *kid->position();
    s.flowers.spawn_flower({p.x, p.y}, random_range(SMALL_FLOWER, LARGE_FLOWER), 1.0f, delay,
                           n >= 2 ? FLOWER_SMILE : FLOWER_PLAIN, loop->point);
    kid->kill();
    ++flowers_sprouted;
  }
  // Dust is emitted for every loop found, whether it caught kids or not.
  s.plant.emit_loop_dust(loop->node);
  if (n == 0) return;  // an empty loop stays in the stem and only blows its bubble
  const float bonus = BONUS_PER_KID_SQ * static_cast<float>(n * n);
  // Only a loop that caught kids is cut out of the stem.
  s.plant.cut_loop(loop->node);
  energy.add(bonus);
  char label[32];
  std::snprintf(label, sizeof label, "+%.0f", bonus / static_cast<float>(n));
  for (int i = 0; i < n; ++i) s.texts.spawn_text(label, loop->point, 1.0f);
  if (n > 1) {
    std::snprintf(label, sizeof label, "combo x%d", n);
    s.texts.spawn_text(label, shape.centre, std::min(1.0f + COMBO_TEXT_STEP * static_cast<float>(n), COMBO_TEXT_MAX));
  }
}

void PlayState::playing_phase(float dt) {
  Scene& s = scene();
  const InputLatch& input = *InputLatch::instance();
  const bool held = app().left_button().down;
  const Vec3 c = *camera().position();
  s.plant.steer(held, input.world_mouse, time, c, dt);
  // Loops are only checked while the pointer is held.
  if (held) catch_in_loop();
  const float t = app().state_time;
  set_difficulty(t);

  // The camera's lead over its position: the follow tween closes 4 * dt of it each frame, so
  // the view climbs 4 * climb * CLIMB_FRAME m/s (2.1 m/s) at any frame rate.
  const float climb = t < CLIMB_RAMP ? CLIMB_SPEED * t / CLIMB_RAMP : CLIMB_SPEED;
  follow_y(c.y + climb * CLIMB_FRAME);
  // While playing, the view is pulled back to x = 0.
  follow_x(0.0f);

  // Game over takes effect on the next frame, when play_rules switches to end_phase.
  if (energy.value <= 0.0f) game_over = true;
}

void PlayState::end_phase(float dt) {
  Scene& s = scene();
  end_timer += dt;
  // Spawning stops for the whole end, and the caps stay 0 because set_difficulty is no longer
  // called.
  s.kids.max_kids = 0;
  s.kids.max_rocks = 0;
  // After the 4 s sequence the camera bobs 0.25 m at 0.3 Hz around saved_camera.
  if (end_timer >= END_SEQUENCE) {
    // A slow bob round where the camera came to rest.
    follow_y(saved_camera.y + BOB * std::sin(TWO_PI_F * BOB_HZ * time));
    return;
  }
  const float share = end_timer / END_SEQUENCE;
  const Vec2 head = s.plant.head_position();
  follow_x(head.x - END_VIEW_LEFT);
  // saved_camera is refreshed on every sequence frame, so the bob starts from where the view was
  // at the end of the sequence.
  saved_camera = *camera().position();
  // The head is steered toward the view's height, which keeps the plant in the picture.
  s.plant.target = {head.x, saved_camera.y};

  // Rain and its sound fade out linearly while the sunny loop fades in. At 1 s the share is 0.25,
  // which gives a rain volume of 0.3375 and a sunny volume of 0.25.
  app().rain_rate = AppState::RAIN_RATE * (1.0f - share);
  rain.set_volume(RAIN_VOLUME * (1.0f - share));
  sunny.set_volume(share);

  if (end_done) return;
  // end_done makes the flower ring, the kill, the crossfade and the cues happen only on the first
  // end frame.
  end_done = true;
  const Vec2 target = s.plant.target;
  for (int i = 0; i < END_RING; ++i) {
    // The 7 flowers sit evenly every 2π/7 on a 3.5 m circle, each nudged by about 0.1.
    const Vec2 u = unit_vector(TWO_PI_F * static_cast<float>(i) / END_RING);
    const Vec2 at{random_around(target.x + END_RING_RADIUS * u.x, 0.1f),
                  random_around(target.y + END_RING_RADIUS * u.y, 0.1f)};
    s.flowers.spawn_flower(at, random_range(0.6f, 1.5f), random_range(0.125f, 0.75f), random_range(0.0f, 0.5f),
                           FLOWER_SMILE, target);
  }
  // The closing flower faces a point just below the target.
  s.flowers.spawn_flower(target, 2.25f, 0.25f, 0.51f, FLOWER_THE_END, {target.x, target.y - 0.1f});
  s.kids.kill_all();
  s.background.crossfade_to_next(CROSSFADE_TIME);
  s.scenery.fade_front();
  sunny.play(1.0f);
  clap.play_random(1.0f);
}

void PlayState::draw_hud() {
  const float aspect = camera().aspect;
  // The HUD space is 30 units high and 30 * aspect units wide.
  push_ortho(0.0f, HUD_HEIGHT * aspect, 0.0f, HUD_HEIGHT);
  glDisable(GL_DEPTH_TEST);
  if (game_over) {
    draw_summary();
  } else {
    draw_play_hud();
  }
  pop_ortho();
}

void PlayState::draw_play_hud() {
  const float t = app().state_time;
  // The HUD stays hidden for the first 15 s, then fades in over one second.
  const float a = std::clamp(t - HUD_FADE_FROM, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  const float x0 = 1.0f + 0.15f * std::sin(TWO_PI_F * 0.12f * time);
  const float y0 = 1.0f + 0.25f * std::sin(TWO_PI_F * 0.2f * time);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glColor4f(0.0f, 0.0f, 0.0f, a);
  hud_text(SMALL_FONT, x0, y0 + 1.3f, 0.8f, "length:");
  char line[64];
  std::snprintf(line, sizeof line, "%.1fm", static_cast<double>(scene().plant.length));
  hud_text(LARGE_FONT, x0 + 3.5f, y0 + 1.3f, 1.0f, line);
  hud_text(SMALL_FONT, x0, y0, 0.8f, "energy:");

  // Below half the bar flashes toward red, the more the emptier.
  bar.fill = energy.maximum > 0.0f ? std::clamp(energy.display / energy.maximum, 0.0f, 1.0f) : 0.0f;
  float k = 0.0f;
  // At fill 0.25 the strength is 1 - 0.5 = 0.5, times a 4 Hz pulse in [0, 1], so green and blue
  // dip by up to 0.5 and the bar flashes toward red.
  if (bar.fill < 0.5f) k = (0.5f * std::sin(TWO_PI_F * 4.0f * time) + 0.5f) * (1.0f - 2.0f * bar.fill);
  glColor4f(1.0f, 1.0f - k, 1.0f - k, a);
  glPushMatrix();
  glTranslatef(x0 + 4.0f, y0 + 0.35f, 0.0f);
  bar.draw();
  glPopMatrix();
}

void PlayState::draw_summary() const {
  const float x0 = 1.75f + 0.15f * std::sin(TWO_PI_F * 0.12f * time);
  // The panel's vertical bob runs on end_timer, while the horizontal sway and the roll run on
  // time.
  const float y0 = 15.0f + 0.25f * std::sin(TWO_PI_F * 0.2f * end_timer);
  glRotatef(1.6f * std::sin(TWO_PI_F * 0.16f * time), 0.0f, 0.0f, 1.0f);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glColor4f(0.0f, 0.0f, 0.0f, 0.7f);
  glBegin(GL_QUADS);
  glVertex2f(x0 - 0.3f, y0 - 0.4f);
  glVertex2f(x0 + 17.0f, y0 - 0.4f);
  glVertex2f(x0 + 17.0f, y0 + 5.5f);
  glVertex2f(x0 - 0.3f, y0 + 5.5f);
  glEnd();
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_ALPHA_TEST);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  char line[96];
  std::snprintf(line, sizeof line, "You grew %.0f meters.", static_cast<double>(scene().plant.length));
  hud_text(LARGE_FONT, x0, y0 + 3.85f, 1.2f, line);
  std::snprintf(line, sizeof line, "You sprouted %d flowers.", flowers_sprouted);
  hud_text(SMALL_FONT, x0, y0 + 2.85f, 0.75f, line);
  std::snprintf(line, sizeof line, "You caught %d rocks.", rocks_caught);
  hud_text(SMALL_FONT, x0, y0 + 1.85f, 0.75f, line);
  std::snprintf(line, sizeof line, "Your max combo was %d.", best_combo);
  hud_text(SMALL_FONT, x0, y0 + 0.85f, 0.75f, line);
  glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
  hud_text(SMALL_FONT, x0, y0, 0.5f, "Press 'r' to restart. 'Esc' to quit.");
}

}  // namespace petal
