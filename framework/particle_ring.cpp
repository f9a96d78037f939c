// The particle ring: emission at a rate into the oldest slot, constant-acceleration motion, drawing.
#include "particle_ring.h"

#include <GL/gl.h>

#include <cmath>

#include "sprite.h"
#include "utility.h"

// A count of zero or less still yields one slot, so emit_one's modulo never divides by zero.
ParticleRing::ParticleRing(int slot_count) : slots(static_cast<size_t>(slot_count > 0 ? slot_count : 1)) {}

void ParticleRing::set_sprite(const char* path) {
  const Sprite loaded = load_sprite(path, TRIMMED_SPRITE);  // drawn through the sprite pass only
  texture = loaded.texture;
  sprite = loaded.list;
}

int ParticleRing::emit_count(float dt) {
  accumulator += dt;
  // Nothing is emitted until a whole period 1 / rate has built up. For example, with rate 100 and
  // dt 0.016 the accumulator reaches 0.016, and n = floor(1.6 + 0.5) = 2.
  if (rate <= 0.0f || accumulator < 1.0f / rate) return 0;
  const int n = static_cast<int>(std::floor(accumulator * rate + 0.5f));
  accumulator = 0.0f;  // the remainder is dropped
  return n;
}

void ParticleRing::emit_one() {
  // The oldest slot is reused even while its particle is still in flight.
  RingParticle& p = slots[static_cast<size_t>(next_slot)];
  launch(p);
  p.active = true;
  next_slot = (next_slot + 1) % static_cast<int>(slots.size());
}

void ParticleRing::launch(RingParticle& p) {
  p.x = origin_x;
  p.y = origin_y;
  p.acceleration_x = acceleration_x;
  p.acceleration_y = acceleration_y;
  p.sprite = sprite;
  p.size = size;
  // When orient_along_velocity is set, advance sets the rotation from the velocity instead.
  if (!orient_along_velocity) p.rotation = static_cast<float>(random_int(360));
  const float j = random_float(2 * jitter) - jitter;  // one draw, the same offset on both axes
  p.velocity_x = start_velocity_x + j;
  p.velocity_y = start_velocity_y + j;
}

void ParticleRing::advance(RingParticle& p, float dt) const {
  const float ax = p.force_x / p.mass + p.acceleration_x;
  const float ay = p.force_y / p.mass + p.acceleration_y;
  p.x += p.velocity_x * dt + 0.5f * ax * dt * dt;
  p.y += p.velocity_y * dt + 0.5f * ay * dt * dt;
  p.velocity_x += ax * dt;
  p.velocity_y += ay * dt;
  // std::atan of the ratio gives angles only between -90 and 90 degrees, so the horizontal sign of
  // the velocity does not change the rotation.
  if (orient_along_velocity) p.rotation = static_cast<float>(rad_to_deg(std::atan(p.velocity_y / p.velocity_x)));
}

void ParticleRing::update(float dt) {
  // Emission comes first, so a newly launched particle already moves during the step that emits
  // it.
  for (int n = emit_count(dt); n > 0; --n) emit_one();
  before_motion(dt);
  for (RingParticle& p : slots) {
    if (!p.active) continue;
    steer(p, dt);
    advance(p, dt);
  }
}

void ParticleRing::draw() const {
  const SpritePass pass;
  glColor4f(color[0], color[1], color[2], color[3]);
  for (const RingParticle& p : slots) {
    if (!p.active) continue;
    tint(p);
    glPushMatrix();
    glTranslatef(p.x, p.y, 0);
    // The size scale comes before the rotation, and shape_scale after it, so a stretch follows the
    // sprite's own rotated axes.
    glScalef(draw_scale[0] * p.size, draw_scale[1] * p.size, draw_scale[2] * p.size);
    glRotatef(p.rotation + 90.0f, 0, 0, 1);
    glScalef(shape_scale[0], shape_scale[1], shape_scale[2]);
    glCallList(p.sprite);
    glPopMatrix();
  }
}
