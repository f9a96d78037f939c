// Camera follow, shake and projection.
#include "camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace petal {

GpCamera* GpCamera::instance() {
  static GpCamera* camera = new GpCamera();
  return camera;
}

// Gives each axis an approach tween that starts and aims at the current value. Call this before
// reset or set_follow_target, both of which skip any axis without a tween.
void GpCamera::set_up() {
  field_of_view = 90.0f;
  aspect = 4.0f / 3.0f;
  float* axes[3] = {&position_.x, &position_.y, &position_.z};
  for (int i = 0; i < 3; ++i) {
    auto tween = make_approach_tween(axes[i], *axes[i], *axes[i], FOLLOW_RATE, true);
    follow_[i] = TweenList::instance()->add(std::move(tween));
  }
}

void GpCamera::reset() {
  position_ = {0.0f, 0.0f, DISTANCE};
  set_follow_target(0.0f, 0.0f, DISTANCE);
  // Snapping each tween's current value to the new position keeps the camera from gliding back
  // from where the last game left it.
  const float snapped[3] = {position_.x, position_.y, position_.z};
  for (int i = 0; i < 3; ++i)
    if (follow_[i]) follow_[i]->current = snapped[i];
  shake_frequency = 1.25f;
  shake_time = 0.0f;
  shake_position_amplitude = {0.0f, 1.0f, 0.0f};
  shake_rotation_amplitude = {};
  offset_position = {};
  offset_rotation = {};
}

void GpCamera::set_follow_target(float x, float y, float z) {
  const float targets[3] = {x, y, z};
  for (int i = 0; i < 3; ++i)
    if (follow_[i]) follow_[i]->target = targets[i];
}

void GpCamera::update(float dt) {
  age_ += dt;
  // The offset is sin(2π · frequency · age) times the time left, so the amplitude falls linearly:
  // with 1 second left it is full, with 0.5 seconds left it is half.
  if (shake_time > 0.0f) {
    const float s = std::sin(TWO_PI_F * shake_frequency * age_) * shake_time;
    offset_position = {s * shake_position_amplitude.x, s * shake_position_amplitude.y,
                       s * shake_position_amplitude.z};
    offset_rotation = {s * shake_rotation_amplitude.x, s * shake_rotation_amplitude.y,
                       s * shake_rotation_amplitude.z};
    shake_time -= dt;
  } else {
    offset_position = {};
    offset_rotation = {};
    // Zeroes the negative remainder left by the last step, so the next check finds no shake in
    // progress.
    shake_time = 0.0f;
  }
}

void GpCamera::shake(const Vec3& position_amplitude, const Vec3& rotation_amplitude,
                     float duration, float frequency) {
  shake_position_amplitude = position_amplitude;
  shake_rotation_amplitude = rotation_amplitude;
  shake_time = duration;
  shake_frequency = frequency;
}

// Multiplies the perspective into the model-view matrix, then rotates about x and z and translates
// by the negated camera pose plus the shake offsets, moving the world opposite to the camera.
void GpCamera::draw() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluPerspective(field_of_view, aspect, Z_NEAR, Z_FAR);
  glRotatef(-(rotation_.x + offset_rotation.x), 1.0f, 0.0f, 0.0f);
  glRotatef(-(rotation_.z + offset_rotation.z), 0.0f, 0.0f, 1.0f);
  glTranslatef(-(position_.x + offset_position.x), -(position_.y + offset_position.y),
               -(position_.z + offset_position.z));
}

}  // namespace petal
