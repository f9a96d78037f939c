// Dust particles, their list and the game's three emitter settings.
#include "dust.h"

#include <GL/gl.h>

#include <cmath>

#include "sprite.h"

namespace petal {

// Each call draws anew, so every particle field gets its own random value.
float Spread::draw() const { return random_around(c, s); }

// Past its lifetime a particle stops changing until DustList::update removes it.
void GpDustParticle::update(float dt) {
  age_ += dt;
  if (age_ > lifetime) return;
  position_.x += dt * velocity.x;
  position_.y += dt * velocity.y;
  // The velocity loses drag × velocity per second; a negative drag, as the bursts and rain use,
  // makes the particle speed up.
  velocity.x -= dt * drag * velocity.x;
  velocity.y -= dt * drag * velocity.y;
  // t runs from 0 to 1 over the lifetime, and spin, size, colour and opacity are blended between
  // their start and end values; at age 0.5 of lifetime 1, the width is halfway between the two.
  const float t = age_ / lifetime;
  rotation_.z += dt * lerp(start_spin, end_spin, t);
  size_ = {lerp(start_width, end_width, t), lerp(start_height, end_height, t), 0.0f};
  color_ = {lerp(start_color.x, end_color.x, t), lerp(start_color.y, end_color.y, t),
            lerp(start_color.z, end_color.z, t)};
  opacity = lerp(start_opacity, end_opacity, t);
}

// Makes no glBegin of its own, so many particles can share one GL_QUADS block.
void GpDustParticle::put_quad() const {
  glColor4f(color_.x, color_.y, color_.z, opacity);
  put_unit_quad(QuadPlace{}
                    .translated(position_.x, position_.y)
                    .rotated(rad_to_deg(rotation_.z))
                    .scaled(size_.x, size_.y));
}

void GpDustParticle::draw() {
  glBegin(GL_QUADS);
  put_quad();
  glEnd();
}

DustList* DustList::instance() {
  static DustList* list = new DustList();
  return list;
}

// Direction and speed are computed once per emit from (vx, vy); for example, vx = 0 and vy = -1
// give direction -π/2 and speed 1. Each particle then spreads both values.
void DustList::emit(int count, const DustEmitterSpec& spec) {
  if (count <= 0) return;
  const float d0 = std::atan2(spec.vy, spec.vx);
  const float s0 = std::sqrt(spec.vx * spec.vx + spec.vy * spec.vy);
  for (int i = 0; i < count; ++i) {
    auto p = particles_.spawn();
    p->lifetime = spec.lifetime.draw();
    const float x = spec.x.draw();
    const float y = spec.y.draw();
    p->set_position({x, y, 0.0f});
    p->set_rotation_z(spec.roll.draw());
    p->start_spin = spec.start_spin.draw();
    p->end_spin = spec.end_spin.draw();
    p->start_width = spec.start_width.draw();
    p->start_height = spec.start_height.draw();
    p->end_width = spec.end_width.draw();
    p->end_height = spec.end_height.draw();
    const float direction = random_around(d0, spec.direction_spread);
    const float speed = random_around(s0, spec.speed_spread);
    p->velocity = {speed * std::cos(direction), speed * std::sin(direction)};
    p->drag = spec.drag;
    p->start_color = {spec.start_color[0].draw(), spec.start_color[1].draw(), spec.start_color[2].draw()};
    p->end_color = {spec.end_color[0].draw(), spec.end_color[1].draw(), spec.end_color[2].draw()};
    p->start_opacity = spec.start_opacity.draw();
    p->end_opacity = spec.end_opacity.draw();
    // Until its first update a particle shows its start values.
    p->set_size({p->start_width, p->start_height, 0.0f});
    p->set_color(p->start_color);
    p->opacity = p->start_opacity;
  }
}

// Steps every particle, then ObjectList drops those whose lifetime is at most their age.
void DustList::update(float dt) {
  particles_.update([dt](GpDustParticle& p) { p.update(dt); },
                    [](const GpDustParticle& p) { return p.expired(); });
}

void DustList::draw() {
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  // One draw for all: a quad list and a matrix for each particle cost the renderer more than its
  // few pixels.
  glBegin(GL_QUADS);
  particles_.for_each([](const GpDustParticle& p) { p.put_quad(); });
  glEnd();
}

void DustList::reset() { particles_.reset(); }

namespace {

// Values shared by both bursts: a lifetime near 1 s, a random roll, spin easing to 0 and size
// shrinking to 0. Particles start downward at speed 1 with a speed spread of 2, a negative drag
// speeds them up, and opacity rises from about 0.5 toward 1.
DustEmitterSpec burst_base(float x, float y) {
  DustEmitterSpec spec;
  spec.lifetime = {1.0f, 0.6f};
  spec.x = {x, 0.0f};
  spec.y = {y, 0.0f};
  spec.roll = {0.0f, TWO_PI_F};
  spec.start_spin = {0.3f * PI_F, 0.045f * PI_F};
  spec.end_spin = {0.0f, 0.0f};
  spec.end_width = spec.end_height = {0.0f, 0.0f};
  spec.vx = 0.0f;
  spec.vy = -1.0f;
  spec.speed_spread = 2.0f;
  spec.drag = -0.6f;
  spec.start_opacity = {0.5f, 0.25f};
  spec.end_opacity = {1.0f, 0.0f};
  return spec;
}

}  // namespace

// A rock's crumbs leave at speed 16 in any direction (a spread of π around straight up), and a
// positive drag slows them.
DustEmitterSpec kid_burst_spec(float x, float y, float width, float height, bool rock) {
  DustEmitterSpec spec = burst_base(x, y);
  spec.start_width = {width / 2, width / 4};
  spec.start_height = {height / 2, height / 4};
  if (rock) {
    spec.vy = 16.0f;
    spec.direction_spread = PI_F;
    spec.drag = 4.0f;
  }
  return spec;
}

// Crumbs start 1.5 segment lengths across, spread by 0.75, and darken to 90% of the plant's
// colour.
DustEmitterSpec loop_burst_spec(float x, float y, float segment_length, const Vec3& plant_color) {
  DustEmitterSpec spec = burst_base(x, y);
  spec.start_width = spec.start_height = {1.5f * segment_length, 0.75f * segment_length};
  const float start[3] = {plant_color.x, plant_color.y, plant_color.z};
  for (int i = 0; i < 3; ++i) {
    spec.start_color[i] = {start[i], 0.0f};
    spec.end_color[i] = {0.9f * start[i], 0.0f};
  }
  return spec;
}

// Streaks 4 units tall start 2 units above the view top and fall at 15, speeding up under negative
// drag; each drop keeps one opacity for its whole life.
DustEmitterSpec rain_spec(float x, float view_top) {
  DustEmitterSpec spec;
  spec.lifetime = {1.0f, 0.0f};
  spec.x = {x, 0.0f};
  spec.y = {view_top + 2.0f, 0.0f};
  spec.start_width = spec.end_width = {0.1f, 0.02f};
  spec.start_height = spec.end_height = {4.0f, 0.02f};
  spec.vx = 0.0f;
  spec.vy = -15.0f;
  spec.drag = -1.0f;
  spec.start_opacity = spec.end_opacity = {0.125f, 0.03125f};
  return spec;
}

}  // namespace petal
