// The scene's update rules: balloon and boy, girl, windmills, ink rain and the spectrum copy.
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "puff_resources.h"
#include "utility.h"

namespace {

// One step of a value towards its target: up by at most `up`, down by at most `down`; once the
// target is within reach it lands `down` below it (where the wheels and the wind settle).
float approach(float value, float target, float up, float down) {
  const float d = target - value;
  if (d < -down) return value - down;
  if (d > up) return value + up;
  return target - down;
}

}  // namespace

Balloon::Balloon() {
  step = Step::PLAIN;
  gravity_y = PUFF_GRAVITY;  // buoyancy: the balloon's "gravity" points up while it flies
}

// ---- Boy ----------------------------------------------------------------------------------------

float Boy::radius_for(float mass) { return std::sqrt(mass) * 0.43f; }

Boy::Boy() {
  hand.step = PointMass::Step::PLAIN;
  hand.x = x + 0.5f;
  hand.y = y - 0.3f;
  balloon.x = x + 0.2f;
  balloon.y = y + 0.5f;
  balloon.mass = 0.5f;
  balloon.radius = radius_for(balloon.mass);
  balloon.state = BALLOON_FLYING;
  string = new Spring();
  string->attach(&hand, &balloon);  // records the current length and direction
  string->rest_length = 1.0f;
  string->stiffness = 20.0f;
  string->draw_width = 0.025f;
  string_list.add(string);
}

void Boy::step(float dt, float breath) {
  if (dt <= 0.0f) return;
  const int n = static_cast<int>(std::ceil(dt / MAX_SUBSTEP - 1e-4f));
  const float sub = dt / static_cast<float>(std::max(n, 1));
  for (int i = 0; i < std::max(n, 1); ++i) update(sub, breath);
}

void Boy::update(float dt, float breath) {
  balloon.force_x = balloon.force_y = 0.0f;
  hand.force_x = hand.force_y = 0.0f;
  hand.x = x + 0.5f;
  hand.y = y - 0.3f;
  balloon.force_x = breath * PUSH;

  if (breath > INFLATE_LEVEL) {
    if (balloon.state != BALLOON_POPPED) {
      balloon.mass = std::min(balloon.mass + INFLATE_RATE * dt, FULL_MASS);
      balloon.radius = radius_for(balloon.mass);
      string->stiffness = balloon.mass * 10.0f;
    }
    if (balloon.state == BALLOON_LANDED && balloon.mass >= FLY_MASS) {
      balloon.state = BALLOON_FLYING;
      balloon.gravity_y = PUFF_GRAVITY;
      balloon.angle = 0.0f;
    }
  }

  string->length();  // the string pulls along the ends' positions of this step
  string_list.update_all(dt);
  balloon.update(dt);

  // The boy hangs on the string's pull alone: a = (pull - weight) / mass.
  const float a = (hand.force_y - MASS * PUFF_GRAVITY) / MASS;
  y += dt * vertical_velocity + 0.5f * a * dt * dt;
  vertical_velocity += a * dt;
  if (y < LOWEST_Y) {
    y = LOWEST_Y;
    vertical_velocity = 0.0f;
  } else if (y > HIGHEST_Y) {
    y = HIGHEST_Y;
    vertical_velocity = 0.0f;
  }

  if (balloon.y < GROUND_Y) {
    balloon.y = GROUND_Y;
    balloon.velocity_x = balloon.velocity_y = 0.0f;
    balloon.state = BALLOON_LANDED;
  }
  if (balloon.state != BALLOON_FLYING) balloon.x = x + 1.0f;  // a flat balloon lies beside him
}

void Boy::pop_balloon() {
  balloon.state = BALLOON_POPPED;
  balloon.gravity_y = -PUFF_GRAVITY;
  balloon.mass = 0.25f;
  balloon.radius = 0.215f;
  balloon.angle = -90.0f;
  string->stiffness = 2.5f;
}

// ---- Girl ---------------------------------------------------------------------------------------

void Girl::update(float dt, bool bang, FrameCues& cues) {
  if (target) {
    const Balloon& b = target->balloon;
    head_angle = static_cast<float>(rad_to_deg(std::atan((target->y - y) / (target->x - x)))) + 4.0f;
    head_angle = std::max(head_angle, -35.0f);
    arm_angle = static_cast<float>(
                    rad_to_deg(std::atan((b.y + b.radius - arm_pivot_y) / (b.x - arm_pivot_x)))) +
                40.0f;  // the arm aims at the top of the balloon
    if (bang && target->state() == BALLOON_FLYING) {
      cues.sound(puff_files::GUNSHOT_SLOT + random_int(puff_files::GUNSHOT_COUNT));
      target->pop_balloon();
      shot_shown = true;
      const float dx = b.x - arm_pivot_x;
      const float dy = b.y + b.radius - arm_pivot_y;
      shot_length = std::sqrt(dx * dx + dy * dy);
      shot_angle = static_cast<float>(rad_to_deg(std::atan(dy / dx)));
      shot_mid_x = arm_pivot_x + dx / 2;
      shot_mid_y = arm_pivot_y + dy / 2;
    }
  }
  if (shot_shown) {
    shot_timer += dt;
    if (shot_timer > SHOT_TIME) {
      shot_shown = false;
      shot_timer = 0.0f;
    }
  }
}

// ---- Windmill -----------------------------------------------------------------------------------

void Windmill::place(float x_, float y_, float size_) {
  x = x_;
  y = y_;
  size = size_;
  angle = random_float(360.0f);
}

void Windmill::update(float dt, float breath) {
  speed = std::max(approach(speed, breath * SPIN_PER_BREATH, dt * spin_up_rate, dt * spin_down_rate), 0.0f);
  angle -= dt * speed * 360.0f;  // clockwise
  sharp_alpha = 1.0f - std::min(speed * 0.1f, 1.0f);  // from 10 turns a second only the blur shows
}

// ---- Ink rain -----------------------------------------------------------------------------------

InkRain::InkRain(int slot_count) : ParticleRing(slot_count) {
  rate = 100.0f;
  start_velocity_x = 0.0f;
  start_velocity_y = -10.0f;
  jitter = 0.5f;
  acceleration_x = acceleration_y = 0.0f;
  size = 0.1f;
  color[0] = color[1] = color[2] = 0.0f;
  color[3] = 0.5f;
  orient_along_velocity = true;
  draw_scale[0] = draw_scale[1] = draw_scale[2] = 0.35f;
  shape_scale[0] = 0.5f;  // a thin streak along the fall
  shape_scale[1] = 12.0f;
  shape_scale[2] = 1.0f;
}

void InkRain::update(float dt, float breath_level) {
  breath = breath_level;
  ParticleRing::update(dt);
}

void InkRain::launch(RingParticle& p) {
  p.x = LEFT + random_float(RIGHT - LEFT) - wind;  // upwind, so the slanted rain covers the view
  p.y = TOP;
  p.size = 0.1f + random_float(0.1f);
  const float j = random_float(1.0f) - 0.5f;
  p.velocity_x = j;
  p.velocity_y = -10.0f + j;
  p.acceleration_x = p.acceleration_y = 0.0f;
  p.sprite = sprite;
}

void InkRain::before_motion(float dt) {
  wind = approach(wind, breath * WIND_PER_BREATH, WIND_CHANGE * dt, WIND_CHANGE * dt);
}

void InkRain::steer(RingParticle& p, float) { p.velocity_x = wind; }

// ---- Spectrum display ---------------------------------------------------------------------------

void SpectrumDisplay::update(const float* spectrum) {
  std::memcpy(values, spectrum, sizeof values);
}

void SpectrumDisplay::point(int i, float* px, float* py) const {
  const float g = (right - left) / SHOWN;
  *px = left + static_cast<float>(i) * g;
  *py = bottom + std::sqrt(std::max(values[i], 0.0f)) * (top - bottom) + 0.01f;
}
