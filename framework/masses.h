// Point masses with an explicit integrator (gravity, linear damping, acceleration clamp), damped
// springs, and the owning lists that update, draw and search them.
#pragma once

#include "owning_list.h"

constexpr float ACCELERATION_LIMIT = 45.0f;    // per axis, world units per second squared
constexpr float SPRING_RELATIVE_DAMPING = 1.55f;

class PointMass {
 public:
  virtual ~PointMass() = default;
  virtual void update(float dt);
  virtual void draw();
  virtual void set_x(float v) { x = v; }
  virtual void set_y(float v) { y = v; }

  void integrate(float dt);

  // How integrate() turns forces into motion.
  enum class Step {
    DAMPED_AND_LIMITED,  // gravity, linear drag, acceleration held to +-ACCELERATION_LIMIT per axis
    PLAIN,               // gravity only, no drag term and no limit (the balloon game's masses)
  };

  float mass = 0.25f;
  float radius = 0.215f;
  float force_x = 0.0f, force_y = 0.0f;
  float x = 0.0f, y = 0.0f;
  float velocity_x = 0.0f, velocity_y = 0.0f;
  float damping = 0.05f;
  float gravity_x = 0.0f, gravity_y = -9.81f;
  bool active = true;
  bool grounded = false;
  bool hidden = false;
  unsigned sprite_list = 0;
  Step step = Step::DAMPED_AND_LIMITED;
};

class Spring {
 public:
  virtual ~Spring() = default;
  virtual void update(float dt);  // adds the spring's forces to both ends
  virtual void draw();

  void attach(PointMass* a, PointMass* b);
  float length();  // refreshes the cache from the ends' current positions

  float stiffness = 100.0f;
  float rest_length = 1.0f;
  PointMass* end_a = nullptr;
  PointMass* end_b = nullptr;
  bool active = true;
  bool hidden = false;
  float cached_dx = 0.0f, cached_dy = 0.0f;
  float cached_length = 0.0f;
  float draw_width = 0.0f;  // > 0: a fixed drawing width instead of the ends' smaller diameter
  unsigned sprite_list = 0;

 private:
  void refresh_cache();
};

// An owning list whose members all draw with one sprite list, handed to each as it is added.
template <typename T>
class SpriteOwningList : public OwningList<T> {
 public:
  void add(T* item) {
    item->sprite_list = sprite_list;
    OwningList<T>::add(item);
  }
  // One sprite pass around every member's draw.
  void draw_all() const;

  unsigned sprite_list = 0;
};

struct NearestPair {
  PointMass* nearest = nullptr;
  PointMass* second = nullptr;
};

class MassList : public SpriteOwningList<PointMass> {
 public:
  void clear_forces();
  PointMass* nearest_active(float x, float y) const;
  NearestPair two_nearest_active(float x, float y) const;
};

class SpringList : public SpriteOwningList<Spring> {
 public:
  bool connected(const PointMass* a, const PointMass* b) const;
  int neighbours(const PointMass* mass, PointMass** out, int max) const;
};
