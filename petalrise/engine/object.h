// The scene object model: the root class GpObject with its virtual operations, the physics base
// GpSimplePhysicsObject with its integration step, the process-wide GRAVITY, and ObjectList, the
// owning list every kind of object lives in.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "maths.h"

namespace petal {

// (0, -9.81) at start; every new game sets (0, -5).
extern Vec2 GRAVITY;

class GpObject {
 public:
  virtual ~GpObject() = default;
  virtual GpObject* self() { return this; }
  virtual void update(float dt) = 0;
  virtual void draw_under() {}
  virtual void draw() = 0;
  virtual void draw_over() {}
  virtual Vec3* position() { return &position_; }
  virtual void set_position(const Vec3& v) { position_ = v; }
  virtual Vec3* rotation() { return &rotation_; }
  virtual void set_rotation(const Vec3& v) { rotation_ = v; }
  virtual float rotation_z() const { return rotation_.z; }
  virtual float rotation_y() const { return rotation_.y; }
  virtual float rotation_x() const { return rotation_.x; }
  virtual void set_rotation_z(float a) { rotation_.z = a; }
  virtual void set_rotation_y(float a) { rotation_.y = a; }
  virtual void set_rotation_x(float a) { rotation_.x = a; }
  virtual Vec3* scale() { return &scale_; }
  virtual void set_scale(const Vec3& v) { scale_ = v; }
  virtual Vec3* size() { return &size_; }
  virtual void set_size(const Vec3& v) { size_ = v; }
  virtual Vec3* color() { return &color_; }
  virtual void set_color(const Vec3& v) { color_ = v; }
  virtual float age() const { return age_; }
  // True when `point` lies inside the size box around the position, grown by `margin`.
  virtual bool contains(const Vec2& point, float margin) const;

  float alpha = 1.0f;
  Vec3 offset_position;  // the camera's shake offsets
  Vec3 offset_rotation;

 protected:
  Vec3 position_;
  Vec3 rotation_;
  Vec3 scale_{1.0f, 1.0f, 1.0f};
  Vec3 size_;
  Vec3 color_;
  float age_ = 0.0f;
};

// A point body with linear drag: gravity scale times GRAVITY pulls it, drag (coefficient 1 per
// unit mass) holds it to a terminal speed of gravity scale * |GRAVITY|, and the total force is
// cut to 40 * mass before it acts.
class GpSimplePhysicsObject : public GpObject {
 public:
  static constexpr float MAX_FORCE_PER_MASS = 40.0f;

  virtual void integrate(float dt);

  float mass = 1.0f;
  Vec2 velocity;
  Vec2 force;  // accumulated since the last integrate
  float gravity_scale = 1.0f;
};

// An owning list of objects of one kind, walked front to back. An object removed during a walk
// is deleted at once; its slot is swept out when the outermost walk ends, so removing any member
// (the current one, one ahead, one behind) never disturbs the walk. Objects added during a walk
// are visited by it too.
template <typename T>
class ObjectList {
 public:
  ObjectList() = default;
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  T* add(std::unique_ptr<T> object) {
    T* raw = object.get();
    items_.push_back(std::move(object));
    ++live_;
    return raw;
  }
  template <typename U = T, typename... Args>
  U* spawn(Args&&... args) {
    auto object = std::make_unique<U>(std::forward<Args>(args)...);
    U* raw = object.get();
    add(std::move(object));
    return raw;
  }

  // Deletes `object` now; false when it is not a member.
  bool remove(const T* object) { return take(object) != nullptr; }
  // Takes `object` off the list without deleting it (to move it to another list).
  std::unique_ptr<T> take(const T* object) {
    for (auto& slot : items_) {
      if (slot && slot.get() == object) {
        std::unique_ptr<T> taken = std::move(slot);
        --live_;
        sweep_if_idle();
        return taken;
      }
    }
    return nullptr;
  }

  // Calls visit(T&) for every live member, front to back.
  template <typename Visit>
  void for_each(Visit visit) {
    Walk walk(*this);
    for (size_t i = 0; i < items_.size(); ++i) {
      if (T* object = items_[i].get()) visit(*object);
    }
  }
  template <typename Visit>
  void for_each(Visit visit) const {
    for (const auto& slot : items_) {
      if (slot) visit(static_cast<const T&>(*slot));
    }
  }

  // The list's update: step(T&) for each member, then removal when remove_test(T&) holds.
  template <typename Step, typename RemoveTest>
  void update(Step step, RemoveTest remove_test) {
    update_with_next([&](T& object, T*) { step(object); }, remove_test);
  }
  // The same, the step also given the member's live successor (null for the last one).
  template <typename Step, typename RemoveTest>
  void update_with_next(Step step, RemoveTest remove_test) {
    Walk walk(*this);
    for (size_t i = 0; i < items_.size(); ++i) {
      T* object = items_[i].get();
      if (!object) continue;
      T* next = nullptr;
      for (size_t j = i + 1; j < items_.size() && !next; ++j) next = items_[j].get();
      step(*object, next);
      if (items_[i].get() == object && remove_test(*object)) {
        items_[i].reset();
        --live_;
      }
    }
  }

  void draw() {
    for_each([](T& object) { object.draw(); });
  }

  void reset() {
    for (auto& slot : items_) slot.reset();
    live_ = 0;
    sweep_if_idle();
  }

  size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  T* front() {
    for (auto& slot : items_)
      if (slot) return slot.get();
    return nullptr;
  }
  bool contains(const T* object) const {
    for (const auto& slot : items_)
      if (slot.get() == object) return object != nullptr;
    return false;
  }

 private:
  struct Walk {
    explicit Walk(ObjectList& l) : list(l) { ++list.walk_depth_; }
    ~Walk() {
      --list.walk_depth_;
      list.sweep_if_idle();
    }
    ObjectList& list;
  };
  void sweep_if_idle() {
    if (walk_depth_ > 0 || live_ == items_.size()) return;
    std::erase_if(items_, [](const std::unique_ptr<T>& slot) { return !slot; });
  }

  std::vector<std::unique_ptr<T>> items_;
  size_t live_ = 0;
  int walk_depth_ = 0;
};

}  // namespace petal
