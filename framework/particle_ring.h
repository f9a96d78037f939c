// A fixed ring of sprite particles that never die: at a fixed rate the oldest slot is launched
// again from the origin, so a particle lives N / rate seconds.
#pragma once

#include <vector>

struct RingParticle {
  float mass = 1.0f;
  float size = 0.33f;
  float force_x = 0.0f, force_y = 0.0f;
  float x = 0.0f, y = 0.0f;
  float velocity_x = 0.0f, velocity_y = 0.0f;
  float rotation = 0.0f;  // degrees
  float acceleration_x = 0.0f, acceleration_y = 0.0f;
  unsigned sprite = 0;
  bool active = false;
};

// A game varies the ring by subclassing: `launch` replaces the emission of one particle,
// `before_motion` runs once a step between emission and motion, `steer` runs on each particle
// just before it moves, and `tint` sets a particle's own colour when it is drawn. Without
// overrides the ring behaves as the shared smoke rings do.
class ParticleRing {
 public:
  explicit ParticleRing(int slot_count);
  virtual ~ParticleRing() = default;

  void set_sprite(const char* path);  // its quad trimmed to what can show (TRIMMED_SPRITE)
  void update(float dt);
  void draw() const;
  int emit_count(float dt);  // advances the accumulator; how many particles this step launches
  void emit_one();           // launches the next slot and moves the slot on

  std::vector<RingParticle> slots;
  int next_slot = 0;
  float accumulator = 0.0f;
  unsigned sprite = 0;
  unsigned texture = 0;
  float origin_x = -2.0f, origin_y = 2.0f;
  float start_velocity_x = 0.0f, start_velocity_y = 0.0f;
  float jitter = 0.25f;
  float rate = 100.0f;
  float color[4] = {1, 1, 1, 1};
  float acceleration_x = 0.0f, acceleration_y = -9.81f;
  float size = 0.33f;
  bool orient_along_velocity = true;
  float draw_scale[3] = {0.35f, 0.35f, 0.35f};  // multiplied by the particle size per axis
  float shape_scale[3] = {1.0f, 1.0f, 1.0f};    // applied after the rotation (a streak's stretch)

 protected:
  // The shared emission: from the origin at the start velocity plus one jitter draw on both axes.
  virtual void launch(RingParticle& p);
  virtual void before_motion(float) {}
  virtual void steer(RingParticle&, float) {}
  virtual void tint(const RingParticle&) const {}
  // Constant acceleration over dt, then the rotation follows the flight if the ring says so.
  void advance(RingParticle& p, float dt) const;
};
