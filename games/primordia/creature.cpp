// The creature's genome draw, its placement on the meadow and its per-frame step.
#include "creature.h"

#include <algorithm>
#include <cmath>

#include "utility.h"

namespace {

constexpr float BLINK_LENGTH = 0.15f;
constexpr float BLINK_GAP = 1.25f;  // mean seconds between blink chances
constexpr float WAVE_LENGTH = 0.35f;
constexpr float WAVE_GAP = 2.25f;
constexpr float CHANCE_TO_START = 0.25f;
constexpr float WALK_RATE = 10.0f;      // fraction of the remaining way covered per second
constexpr float ARRIVED_DISTANCE = 0.01f;
constexpr float GHOST_GLOW = 100.0f;    // colour multiplier: the drawn colour saturates to white
constexpr float GHOST_ALPHA = 0.65f;
constexpr float FINGER_LIFT_SPEED = 90.0f;  // units per second while the finger lifts
constexpr float FINGER_GONE_RISE = 100.0f;
constexpr float SPLATTER_GROW_TIME = 0.02f;

const Point2 HEAD_BASE[OUTLINE_POINTS] = {{-0.5f, 0.5f}, {0, 0.5f},   {0.5f, 0.5f},  {0.5f, 0},
                                          {0.5f, -0.5f}, {0, -0.5f},  {-0.5f, -0.5f}, {-0.5f, 0}};
const Point2 BODY_BASE[OUTLINE_POINTS] = {{-0.32f, 0.5f}, {0, 0.5f},   {0.32f, 0.5f},  {0.32f, 0},
                                          {0.32f, -0.5f}, {0, -0.5f},  {-0.32f, -0.5f}, {-0.32f, 0}};
constexpr float OUTLINE_JITTER = 0.15f;
constexpr int BODY_RIGHT_MIDDLE = 3;  // P3
constexpr int BODY_LEFT_MIDDLE = 7;   // P7

void jitter_outline(Point2* outline, const Point2* base) {
  for (int i = 0; i < OUTLINE_POINTS; ++i) {
    outline[i].x = random_near(base[i].x, OUTLINE_JITTER);
    outline[i].y = random_near(base[i].y, OUTLINE_JITTER);
  }
}

EyeShape random_eye(bool mirrored) {
  EyeShape e;
  e.x = random_between(0.15f, 0.35f);
  if (mirrored) e.x = -e.x;
  e.y = random_between(-0.1f, 0.5f);
  e.angle = random_between(-30, 30);
  e.width = random_between(0.15f, 0.75f);
  e.height = random_between(0.15f, 0.75f);
  if (std::min(e.width, e.height) / std::max(e.width, e.height) < 0.25f) {
    e.height = random_near(e.width, e.width / 2);  // too thin: redraw near the width
  }
  e.pupil_width = e.pupil_height = random_between(0.15f, 0.75f);
  return e;
}

// A random timed flag (blinks, arm waves): on for `length` seconds; while off, every frame draws
// a threshold around `gap` and, once the timer passes it, starts with a one-in-four chance.
void step_flag(bool& on, float& timer, float dt, float length, float gap) {
  timer += dt;
  if (on) {
    if (timer > length) {
      on = false;
      timer = 0;
    }
    return;
  }
  const float threshold = random_between(-0.5f, 0.5f) + gap;
  if (timer > threshold) {
    timer = 0;
    if (random_float(1) < CHANCE_TO_START) on = true;
  }
}

int g_instances = 0;

}  // namespace

bool is_pickable(CreatureState state) {
  return state == CREATURE_IDLE || state == CREATURE_WALKING || state == CREATURE_CHOOSING ||
         state == CREATURE_HELD;
}

int Creature::instances() { return g_instances; }

Creature::~Creature() { --g_instances; }

Creature::Creature() {
  ++g_instances;
  phase = random_float(360);
  leg_phase = random_float(360);
  lifespan_jitter = random_near(0, 5);
}

void Creature::randomize_shape() {
  Genome& g = genome;
  g.eye_count = 2;
  for (int i = 0; i < g.eye_count; ++i) g.eyes[i] = random_eye(i == 1);
  jitter_outline(g.head_outline, HEAD_BASE);
  g.head_offset_x = random_near(0, 0.25f);
  g.head_offset_y = random_near(0.75f, 0.25f);
  g.bob_rate = random_near(4, 2);
  jitter_outline(g.body_outline, BODY_BASE);

  g.arm_count = random_int(4) + 1;
  for (int i = 0; i < g.arm_count; ++i) {
    ArmShape& a = g.arms[i];
    a.y = random_near(0, 0.35f);
    a.width = random_near(0.2f, 0.05f);
    a.length = random_near(0.2f, 0.05f);
    a.angle = random_near(-90, 5) + (i % 2 ? 180.0f : 0.0f);  // even arms right, odd arms left
  }

  g.leg_count = random_int(3) + 2;
  g.leg_length = random_between(0.1f, 0.3f) * 6;
  for (int i = 0; i < g.leg_count; ++i) {
    LegShape& l = g.legs[i];
    l.width = random_near(0.15f, 0.0375f);
    if (i % 2 == 0) {  // right half
      l.x = random_float(g.body_outline[BODY_RIGHT_MIDDLE].x - l.width);
      l.angle = random_float(15);
    } else {  // left half: a negative bound, so the draw lies between it and 0
      l.x = random_float(g.body_outline[BODY_LEFT_MIDDLE].x + l.width);
      l.angle = -random_float(15);
    }
  }

  g.tint_r = random_near(140 / 255.0f, 0.1f);
  g.tint_g = random_near(140 / 255.0f, 0.1f);
  g.tint_b = random_near(200 / 255.0f, 0.1f);
  mesh_dirty = true;
}

void Creature::set_x(float value) { x = std::clamp(value, MEADOW_LEFT, MEADOW_RIGHT); }

void Creature::set_y(float value) { y = std::min(value, MEADOW_BACK); }

float Creature::head_x() const { return x + scale() * genome.head_offset_x; }

float Creature::head_y() const {
  return y + (genome.leg_length + genome.head_offset_y) * scale();
}

void Creature::set_head_position(float hx, float hy) {
  set_x(hx - scale() * genome.head_offset_x);
  set_y(hy - (genome.leg_length + genome.head_offset_y) * scale());
}

float Creature::depth_factor() const { return 1 - (y - MEADOW_FRONT) / MEADOW_DEPTH; }

void Creature::enter(CreatureState next) {
  state = next;
  state_timer = 0;
  state_just_entered = true;
}

void Creature::update(float dt, FrameCues& cues) {
  step_flag(blinking, blink_timer, dt, BLINK_LENGTH, BLINK_GAP);
  step_flag(waving, wave_timer, dt, WAVE_LENGTH, WAVE_GAP);
  update_age(dt);
  phase += dt * genome.bob_rate;
  leg_phase += dt * leg_phase_rate;
  refresh_depth();
  step_state(dt, cues);
}

void Creature::update_age(float dt) {
  age += dt;
  const float grown = lifespan_jitter + GROWN_AGE;
  if (age < grown) {
    growth = age / grown * (1 - BIRTH_GROWTH) + BIRTH_GROWTH;
  } else if (age <= lifespan_jitter + OLD_AGE) {
    growth = 1;
  } else if (state != CREATURE_DYING && state != CREATURE_DEAD) {
    enter(CREATURE_DYING);  // old age overrides every state, held and squashed included
  }
}

void Creature::refresh_depth() {
  const float f = depth_factor();
  depth_scale = (f + 1) / 2;
  brightness = 0.6f * f + 0.4f;
}

void Creature::step_state(float dt, FrameCues& cues) {
  const bool first_frame = state_just_entered;
  state_just_entered = false;  // a state entered below starts on the next step
  switch (state) {
    case CREATURE_IDLE:
      if (first_frame) idle_duration = random_between(1, 10);
      if (state_timer > idle_duration) enter(CREATURE_CHOOSING);
      break;
    case CREATURE_CHOOSING: {
      const float r = depth_scale;  // nearer creatures take longer strides
      target_x = random_between(std::max(x - r, MEADOW_LEFT), std::min(x + r, MEADOW_RIGHT));
      target_y = random_between(std::max(y - r, MEADOW_FRONT), std::min(y + r, MEADOW_BACK));
      enter(CREATURE_WALKING);
      break;
    }
    case CREATURE_WALKING:
      if (first_frame) cues.sound(SLOT_SHUFFLE + random_int(SHUFFLE_COUNT));
      step_walk(dt, cues);
      break;
    case CREATURE_HELD:
      wave_timer = 0;
      waving = true;
      break;
    case CREATURE_DEAD:
      break;
    case CREATURE_DYING:
      step_dying();
      rise += dt;
      break;
    case CREATURE_SQUASHED:
      step_squashed(first_frame);
      break;
  }
  state_timer += dt;
}

void Creature::step_walk(float dt, FrameCues&) {
  const float d = static_cast<float>(std::sqrt(dist_sq(x, y, target_x, target_y)));
  // Each frame covers the fraction 10 dt of the remaining way. Below a fraction of 2 the creature
  // overshoots by less than it had left; from 2 on (frames of 0.2 s and longer) it would end each
  // step as far off as before or farther, so it lands on the target instead.
  float fraction = WALK_RATE * dt;
  if (fraction >= 2) fraction = 1;
  set_x(x + fraction * (target_x - x));
  y = std::min(y + fraction * (target_y - y), MEADOW_BACK);
  if (d < ARRIVED_DISTANCE) {
    set_x(target_x);
    set_y(target_y);
    enter(CREATURE_IDLE);
  }
}

void Creature::step_dying() {
  if (state_timer > GHOST_TIME) enter(CREATURE_DEAD);
  std::fill(color_multiplier, color_multiplier + 3, GHOST_GLOW);
  alpha = (1 - state_timer / GHOST_TIME) * GHOST_ALPHA;
}

void Creature::step_squashed(bool first_frame) {
  const float t = state_timer;
  if (first_frame) finger_variant = random_int(2) != 0;

  if (t < FINGER_PRESS_TIME) {
    finger_rise = 0;
    const float u = t / FINGER_PRESS_TIME;
    finger_flicked = finger_variant && u >= 0.333f && u < 0.667f;
  } else if (t < FINGER_LIFT_TIME) {
    finger_rise = (t - FINGER_PRESS_TIME) * FINGER_LIFT_SPEED;
  } else if (t > FINGER_LIFT_TIME) {
    finger_rise = FINGER_GONE_RISE;
  }

  if (t < SPLATTER_GROW_TIME) {
    splatter_scale = t / SPLATTER_GROW_TIME;
  } else if (t < SPLATTER_HOLD_TIME) {
    splatter_scale = 1;
  } else if (t < SPLATTER_GONE_TIME) {
    splatter_alpha = SPLATTER_GONE_TIME - t;
  } else {
    enter(CREATURE_DEAD);
  }
}
