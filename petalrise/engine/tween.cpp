// Tween steps and the global tween list.
#include "tween.h"

#include <cmath>

namespace petal {

void FloatTween::step(float dt) {
  // An inactive tween still writes current to the driven variable below.
  if (state == TWEEN_ACTIVE) {
    const float diff = target - current;
    switch (mode) {
      case TWEEN_LINEAR: {
        const float step_length = speed * dt;
        // Ends once the gap is shorter than one step. For example, 0 to 1 at speed 4 with dt 0.1
        // goes 0.4, 0.8, then snaps to 1. A persistent tween always takes full steps.
        if (!persistent && std::fabs(diff) < step_length) {
          current = target;
          state = TWEEN_DONE;
        } else {
          current += diff < 0 ? -step_length : step_length;
        }
        break;
      }
      case TWEEN_APPROACH:
        if (!persistent && std::fabs(diff) < snap_distance) {
          current = target;
          state = TWEEN_DONE;
        } else {
          // Closes a dt·rate share of the gap; with rate 10 and dt 0.05, half of it.
          current += dt * rate * diff;
        }
        break;
      // A spring never sets TWEEN_DONE, so it stays on the list until it is removed or replaced.
      case TWEEN_SPRING: {
        // Explicit step of m x'' = k (target - x) - c x'.
        const float acc = (diff * stiffness - damping * velocity) / mass;
        // The position uses the velocity from before this step; the velocity is updated
        // afterwards.
        current += dt * dt * acc / 2 + dt * velocity;
        velocity += dt * acc;
        break;
      }
      default:
        break;
    }
  }
  if (driven) *driven = current;
}

std::unique_ptr<FloatTween> make_linear_tween(float* driven, float from, float to, float speed) {
  auto t = std::make_unique<FloatTween>();
  t->mode = TWEEN_LINEAR;
  t->driven = driven;
  t->current = from;
  t->target = to;
  t->speed = speed;
  return t;
}

std::unique_ptr<FloatTween> make_approach_tween(float* driven, float from, float to, float rate,
                                                bool persistent) {
  auto t = std::make_unique<FloatTween>();
  t->mode = TWEEN_APPROACH;
  t->driven = driven;
  t->current = from;
  t->target = to;
  t->rate = rate;
  t->persistent = persistent;
  return t;
}

std::unique_ptr<FloatTween> make_spring_tween(float* driven, float from, float to, float mass,
                                              float stiffness, float damping) {
  auto t = std::make_unique<FloatTween>();
  t->mode = TWEEN_SPRING;
  t->driven = driven;
  t->current = from;
  t->target = to;
  t->mass = mass;
  t->stiffness = stiffness;
  t->damping = damping;
  return t;
}

TweenList* TweenList::instance() {
  static TweenList* list = new TweenList();
  return list;
}

FloatTween* TweenList::add(std::unique_ptr<FloatTween> tween) {
  // Keeps one tween per variable. A null driven pointer is skipped by remove_for, so tweens with
  // no driven variable can pile up.
  remove_for(tween->driven);
  tweens_.push_back(std::move(tween));
  // The pointer stays valid only until this tween finishes or another tween for the same variable
  // replaces it.
  return tweens_.back().get();
}

void TweenList::remove_for(const float* variable) {
  if (!variable) return;
  std::erase_if(tweens_, [variable](const auto& t) { return t->driven == variable; });
}

void TweenList::update(float dt) {
  for (auto& t : tweens_) t->step(dt);
  // Finished tweens are erased only after every tween has stepped.
  std::erase_if(tweens_, [](const auto& t) { return t->state == TWEEN_DONE; });
}

FloatTween* TweenList::find(const float* variable) const {
  for (const auto& t : tweens_)
    if (t->driven == variable) return t.get();
  return nullptr;
}

}  // namespace petal
