// Dust: small untextured squares that fly, spin, shrink and change colour over their lifetime,
// made by DustList::emit from a DustEmitterSpec of centre and spread values. The three settings
// the game uses (kid or rock burst, loop burst, rain drop) are made by the functions below.
#pragma once

#include "object.h"

namespace petal {

class GpDustParticle : public GpObject {
 public:
  void update(float dt) override;
  void draw() override;
  // Inside glBegin (GL_QUADS), in its colour: the quad that draw draws (DustList draws them all
  // in one go).
  void put_quad() const;
  bool expired() const { return lifetime <= age_; }

  float lifetime = 1.0f;
  float start_width = 0.0f, start_height = 0.0f, end_width = 0.0f, end_height = 0.0f;
  Vec2 velocity;
  float drag = 0.0f;  // the velocity loses drag * velocity per second
  float start_spin = 0.0f, end_spin = 0.0f;  // radians per second
  float opacity = 1.0f;
  Vec3 start_color, end_color;
  float start_opacity = 1.0f, end_opacity = 1.0f;
};

// A centre and a spread: each particle draws random_around(c, s).
struct Spread {
  float c = 0.0f, s = 0.0f;
  float draw() const;
};

struct DustEmitterSpec {
  Spread lifetime{1.0f, 0.0f};
  Spread x, y;
  Spread roll;  // radians
  Spread start_spin, end_spin;
  Spread start_width, start_height, end_width, end_height;
  float vx = 0.0f, vy = 0.0f;  // direction atan2(vy, vx), speed |(vx, vy)|
  float direction_spread = 0.0f;
  float speed_spread = 0.0f;
  float drag = 0.0f;
  Spread start_color[3], end_color[3];
  Spread start_opacity{1.0f, 0.0f}, end_opacity{1.0f, 0.0f};
};

class DustList {
 public:
  static DustList* instance();

  void emit(int count, const DustEmitterSpec& spec);
  void update(float dt);  // steps each particle; a particle whose lifetime <= age is deleted
  void draw();            // texturing off, blending and alpha test on
  void reset();
  size_t size() const { return particles_.size(); }
  ObjectList<GpDustParticle>& particles() { return particles_; }

  DustList() = default;

 private:
  ObjectList<GpDustParticle> particles_;
};

// The confetti of a vanishing boy or girl (3 particles) or rock (30) of the given size.
DustEmitterSpec kid_burst_spec(float x, float y, float width, float height, bool rock);
// The crumbs of a closed loop at a stem node of segment length L in the plant's colour (2 a node).
DustEmitterSpec loop_burst_spec(float x, float y, float segment_length, const Vec3& plant_color);
// One rain streak at (x, top of the view + 2).
DustEmitterSpec rain_spec(float x, float view_top);

}  // namespace petal
