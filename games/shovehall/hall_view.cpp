// The hall's camera maths: projection and model-view matrices, picking, shake and flights.
#include "hall_view.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float PARALLEL_EPSILON = 0.00001f;
constexpr float SHAKE_SECONDS = 1.0f;
constexpr float SHAKE_FREQUENCY = 60.0f;  // radians per second
constexpr float SHAKE_AMPLITUDE = 0.35f;
constexpr double PI = 3.14159265358979323846;

// The hall floor rectangle at y = 0.
constexpr Vec3 C0{-100, 0, 100};
constexpr Vec3 C1{100, 0, 100};
constexpr Vec3 C2{-100, 0, 0};
constexpr Vec3 C3{100, 0, 0};

}  // namespace

std::optional<Vec3> ray_triangle(Vec3 origin, Vec3 direction, Vec3 v0, Vec3 v1, Vec3 v2) {
  const Vec3 e1 = v1 - v0;
  const Vec3 e2 = v2 - v0;
  const Vec3 p = cross(direction, e2);
  const float det = dot(e1, p);
  if (std::fabs(det) < PARALLEL_EPSILON) return std::nullopt;
  const Vec3 t = origin - v0;
  const float u = dot(t, p) / det;
  if (u < 0 || u > 1) return std::nullopt;
  const Vec3 q = cross(t, e1);
  const float v = dot(direction, q) / det;
  if (v < 0 || u + v > 1) return std::nullopt;
  return v0 * (1 - u - v) + v1 * u + v2 * v;
}

std::optional<Vec3> unproject(const ViewMatrices& m, float px, float py, float depth) {
  const double window_y = m.viewport[3] - py - 1.0;
  double x, y, z;
  if (gluUnProject(px, window_y, depth, m.modelview, m.projection, m.viewport, &x, &y, &z) != GL_TRUE) {
    return std::nullopt;
  }
  return Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

std::optional<Vec3> pick_plane(const ViewMatrices& m, float px, float py) {
  const auto near_point = unproject(m, px, py, 0);
  const auto far_point = unproject(m, px, py, 1);
  if (!near_point || !far_point) return std::nullopt;
  const Vec3 ray = *far_point - *near_point;
  const float len = length(ray);
  if (len == 0) return std::nullopt;
  const Vec3 direction = ray / len;
  if (auto hit = ray_triangle(*near_point, direction, C0, C2, C3)) return hit;
  return ray_triangle(*near_point, direction, C0, C3, C1);
}

void CameraShake::start() {
  active = true;
  t = 0;
  offset = {};
}

// A damped vertical wobble over one second.
void CameraShake::update(float dt_ms) {
  if (!active) return;
  t += dt_ms * 0.001f;
  if (t > SHAKE_SECONDS) {
    active = false;
    t = 0;
    offset = {};
    return;
  }
  offset.y = std::sin(SHAKE_FREQUENCY * t) * (1 - t) * SHAKE_AMPLITUDE;
}

void HallView::reshape(int w, int h) {
  if (w <= 0 || h <= 0) return;
  width = w;
  height = h;
}

// The projection of gluPerspective and the model-view translation, as GL would build them.
ViewMatrices HallView::matrices(Vec3 shake_offset) const {
  ViewMatrices m{};
  const double aspect = static_cast<double>(width) / height;
  const double f = 1.0 / std::tan(FIELD_OF_VIEW * 0.5 * PI / 180.0);
  m.projection[0] = f / aspect;
  m.projection[5] = f;
  m.projection[10] = (Z_FAR + Z_NEAR) / (Z_NEAR - Z_FAR);
  m.projection[11] = -1;
  m.projection[14] = 2 * Z_FAR * Z_NEAR / (Z_NEAR - Z_FAR);
  const Vec3 t = translation + shake_offset;
  m.modelview[0] = m.modelview[5] = m.modelview[10] = m.modelview[15] = 1;
  m.modelview[12] = t.x;
  m.modelview[13] = t.y;
  m.modelview[14] = t.z;
  m.viewport[0] = 0;
  m.viewport[1] = 0;
  m.viewport[2] = width;
  m.viewport[3] = height;
  return m;
}

void HallView::refresh_pointer(Vec3 shake_offset) {
  const ViewMatrices m = matrices(shake_offset);
  if (auto eye = unproject(m, pointer_x, pointer_y, 0)) eye_point = *eye;
  if (auto hit = pick_plane(m, pointer_x, pointer_y)) hover_point = *hit;
}

bool HallView::fly(Crowd& crowd, ViewMode& mode, float dt) {
  if (crowd.flying_in && crowd.chosen) {
    // Straight at the person, x faster than y and z, until the eye is within 25 of them. A long
    // frame flies in short legs and stops at the first that arrives, so it never flies through.
    mode = FLYING;
    for (float left = dt; left > 0; left -= FLIGHT_LEG_MS) {
      const float leg = std::min(left, FLIGHT_LEG_MS);
      const Vec3 to_person = crowd.chosen->position - eye_point;
      const float d = length(to_person);
      const bool arrived = d < ARRIVAL_DISTANCE;
      if (arrived) {
        crowd.flying_in = false;
        mode = ZOOMED;
      }
      if (d > 0) {
        const Vec3 u = to_person / d;
        const float speed = crowd.flight_speed;
        const Vec3 shift{leg * (speed + FLIGHT_X_EXTRA) * u.x, leg * speed * u.y, leg * speed * u.z};
        translation -= shift;
        eye_point += shift;  // the eye moves against the translation
      }
      if (arrived) return true;
    }
    return false;
  }
  if (crowd.flying_home && crowd.chosen) {
    // Closes a fraction k of the gap per ms; k ramps up from 0 over the first two seconds.
    float k = crowd.home_speed;
    if (home_ramp < HOME_RAMP_MS) {
      home_ramp = static_cast<int>(home_ramp + dt);
      k = home_ramp * 0.0005f * crowd.home_speed;
    }
    mode = FLYING;
    const Vec3 offset = home_translation - translation;
    if (length(offset) < HOME_SNAP) {
      home_ramp = 0;
      translation = home_translation;
      crowd.flying_home = false;
      mode = FREE;
    }
    translation += offset * std::min(dt * k, 1.0f);  // a long frame ends at home, not beyond
  }
  return false;
}
