// GRAVITY, the containment test and the physics step.
#include "object.h"

#include <cmath>

namespace petal {

Vec2 GRAVITY{0.0f, -9.81f};

bool GpObject::contains(const Vec2& point, float margin) const {
  // The margin widens every side, and points exactly on an edge count as inside.
  if (point.x < position_.x - size_.x / 2 - margin) return false;
  if (point.x > position_.x + size_.x / 2 + margin) return false;
  if (point.y < position_.y - size_.y / 2 - margin) return false;
  if (point.y > position_.y + size_.y / 2 + margin) return false;
  return true;
}

void GpSimplePhysicsObject::integrate(float dt) {
  force.x += gravity_scale * mass * GRAVITY.x;
  force.y += gravity_scale * mass * GRAVITY.y;
  // Drag grows with speed until it balances gravity.
  force.x -= mass * velocity.x;  // linear drag
  force.y -= mass * velocity.y;
  // The clamp acts on the total force, after gravity and drag are added.
  clamp_length(force, MAX_FORCE_PER_MASS * mass);
  const Vec2 a{force.x / mass, force.y / mass};
  const float half_dt_sq = 0.5f * dt * dt;
  // Uses the velocity from before this step, so position must update before velocity.
  position_.x += velocity.x * dt + a.x * half_dt_sq;
  position_.y += velocity.y * dt + a.y * half_dt_sq;
  velocity.x += a.x * dt;
  velocity.y += a.y * dt;
  // Cleared so that the next step sums its forces from zero.
  force = {};
}

}  // namespace petal
