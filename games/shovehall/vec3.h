// A 3-vector of floats for the hall's positions, velocities and sizes.
#pragma once

#include <cmath>

// A plain aggregate whose components all default to 0, so Vec3{} is the origin and {a, b, c}
// brace-initialises it, as every operator below does.
struct Vec3 {
  float x = 0, y = 0, z = 0;

  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
  friend Vec3 operator/(Vec3 a, float k) { return {a.x / k, a.y / k, a.z / k}; }
  // Exact float comparison: two vectors that should be equal but were computed along different
  // paths can differ in the last bit and compare unequal.
  friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Right-handed cross product, e.g. cross({1, 0, 0}, {0, 1, 0}) = {0, 0, 1}.
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// The squared length needs no square root, so distances can be compared cheaply.
inline float length_sq(Vec3 a) { return dot(a, a); }
inline float length(Vec3 a) { return std::sqrt(dot(a, a)); }
// Distance on the floor: x and z only.
inline float floor_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
