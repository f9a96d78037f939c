// Float animators: a FloatTween drives one float somewhere else in a straight line, by
// approaching its target, or as a damped spring; the one global TweenList owns them all and
// keeps at most one tween per driven variable.
#pragma once

#include <memory>
#include <vector>

namespace petal {

enum TweenMode : int { TWEEN_LINEAR = 0, TWEEN_APPROACH = 1, TWEEN_SPRING = 2 };
enum TweenState : int { TWEEN_ACTIVE = 1, TWEEN_DONE = 2 };

struct FloatTween {
  int mode = TWEEN_LINEAR;
  int state = TWEEN_ACTIVE;
  bool persistent = false;   // never finishes
  float snap_distance = 0.1f;
  float* driven = nullptr;   // written with `current` after every step
  float current = 0.0f;
  float target = 0.0f;
  float speed = 0.0f;        // linear: units per second
  float rate = 0.0f;         // approach: share of the remaining gap closed per second
  float mass = 1.0f;         // spring
  float stiffness = 0.0f;
  float damping = 0.0f;
  float velocity = 0.0f;

  // One step while active; afterwards *driven = current.
  void step(float dt);
};

std::unique_ptr<FloatTween> make_linear_tween(float* driven, float from, float to, float speed);
std::unique_ptr<FloatTween> make_approach_tween(float* driven, float from, float to, float rate,
                                                bool persistent);
std::unique_ptr<FloatTween> make_spring_tween(float* driven, float from, float to, float mass,
                                              float stiffness, float damping);

class TweenList {
 public:
  static TweenList* instance();

  // Takes the tween, after deleting any tween already driving the same variable.
  FloatTween* add(std::unique_ptr<FloatTween> tween);
  void remove_for(const float* variable);
  // Steps every tween in order and deletes those that finished in this step.
  void update(float dt);
  size_t size() const { return tweens_.size(); }
  FloatTween* find(const float* variable) const;

  TweenList() = default;

 private:
  std::vector<std::unique_ptr<FloatTween>> tweens_;
};

}  // namespace petal
