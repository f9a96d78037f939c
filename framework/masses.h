// Point masses with an explicit integrator (gravity, linear damping, acceleration clamp), damped
// springs, and the owning lists that update, draw and search them.
#pragma once

#include <memory>
#include <vector>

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

// An owning, ordered list of objects sharing one sprite list; removal closes the gap.
template <typename T>
class OwningList {
 public:
  void add(T* item) {
    item->sprite_list = sprite_list;
    items.emplace_back(item);
  }
  // Destroys the element if it is in the list; a foreign pointer changes nothing.
  bool remove(T* item) {
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (it->get() == item) {
        items.erase(it);
        return true;
      }
    }
    return false;
  }
  int count() const { return static_cast<int>(items.size()); }
  T* at(int i) const { return items[static_cast<size_t>(i)].get(); }
  void update_all(float dt) {
    for (auto& item : items) item->update(dt);
  }
  void draw_all() const;

  unsigned sprite_list = 0;
  std::vector<std::unique_ptr<T>> items;
};

struct NearestPair {
  PointMass* nearest = nullptr;
  PointMass* second = nullptr;
};

class MassList : public OwningList<PointMass> {
 public:
  void clear_forces();
  PointMass* nearest_active(float x, float y) const;
  NearestPair two_nearest_active(float x, float y) const;
};

class SpringList : public OwningList<Spring> {
 public:
  bool connected(const PointMass* a, const PointMass* b) const;
  int neighbours(const PointMass* mass, PointMass** out, int max) const;
};
