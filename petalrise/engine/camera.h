// The game camera: looks down -z at the game plane with a 90-degree vertical field of view,
// glides after follow targets through three persistent approach tweens, and shakes with a
// sine that fades linearly with the time left.
#pragma once

#include "object.h"
#include "tween.h"

namespace petal {

class GpCamera : public GpObject {
 public:
  static constexpr float DISTANCE = 10.0f;     // start height above the plane
  static constexpr float FOLLOW_RATE = 4.0f;   // share of the gap closed per second
  static constexpr float Z_NEAR = 0.1f;
  static constexpr float Z_FAR = 200.0f;

  static GpCamera* instance();

  // Field of view 90, aspect 4/3 and the follow tweens on the global tween list.
  void set_up();
  // Position and follow targets (0, 0, 10) with the tweens snapped there; the shake cleared.
  void reset();
  void update(float dt) override;
  // Replaces the model-view matrix with projection and view (the projection matrix stays identity).
  void draw() override;
  void shake(const Vec3& position_amplitude, const Vec3& rotation_amplitude, float duration,
             float frequency);

  void set_follow_target(float x, float y, float z);
  FloatTween* follow(int axis) const { return follow_[axis]; }

  // The visible half height at z = 0 (the field of view is 90 degrees) and half width.
  float half_height() const { return position_.z; }
  float half_width() const { return position_.z * aspect; }

  int window_width = 1024;
  int window_height = 768;
  float field_of_view = 90.0f;
  float aspect = 4.0f / 3.0f;
  float shake_frequency = 1.25f;
  float shake_time = 0.0f;
  Vec3 shake_position_amplitude{0.0f, 1.0f, 0.0f};
  Vec3 shake_rotation_amplitude;  // degrees

  GpCamera() = default;

 private:
  FloatTween* follow_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace petal
