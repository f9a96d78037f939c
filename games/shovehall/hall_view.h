// The hall's 3D view without GL: the camera translation and its flights to a chosen person and
// home, the window's projection, the short shake after an explosion, and picking, which turns a
// window pixel into a point of the hall floor by casting a ray through the view.
#pragma once

#include <optional>

#include "people.h"
#include "vec3.h"

// Column-major 4 x 4 matrices, as OpenGL loads them.
struct ViewMatrices {
  double projection[16];
  double modelview[16];
  int viewport[4];
};

// Möller–Trumbore: the point where a ray crosses the triangle (v0, v1, v2), if it does. The
// distance along the ray is not tested, so a triangle behind the origin is hit too.
std::optional<Vec3> ray_triangle(Vec3 origin, Vec3 direction, Vec3 v0, Vec3 v1, Vec3 v2);

// Window pixel (y down) at a depth (0 near plane, 1 far plane) to world, or nothing when the
// matrices cannot be inverted.
std::optional<Vec3> unproject(const ViewMatrices& m, float px, float py, float depth);

// The floor point under a window pixel: the ray through it against the hall rectangle at y = 0,
// as two triangles, the first (c0, c2, c3) tried first.
std::optional<Vec3> pick_plane(const ViewMatrices& m, float px, float py);

struct CameraShake {
  bool active = false;
  float t = 0;  // seconds
  Vec3 offset;
  void start();
  void update(float dt_ms);
};

class HallView {
 public:
  static constexpr float FIELD_OF_VIEW = 55.0f;  // vertical, degrees
  static constexpr double Z_NEAR = 0.1;
  static constexpr double Z_FAR = 1000.0;
  static constexpr float ARRIVAL_DISTANCE = 25.0f;
  static constexpr float FLIGHT_X_EXTRA = 0.1f;  // x flies in at flight speed + 0.1 per ms
  static constexpr float FLIGHT_LEG_MS = 50.0f;  // longest flight step before looking again
  static constexpr int HOME_RAMP_MS = 2000;
  static constexpr float HOME_SNAP = 1.0f;

  // A window of any size; zero sizes change nothing.
  void reshape(int width, int height);
  ViewMatrices matrices(Vec3 shake_offset = {}) const;

  // Flies the camera for one frame (run after the people). Returns true on the frame the camera
  // arrives at the chosen person.
  bool fly(Crowd& crowd, ViewMode& mode, float dt);

  // Every play frame: the eye point under the stored pointer, and the hover point when the
  // pointer is over the floor.
  void refresh_pointer(Vec3 shake_offset);

  Vec3 translation{0, -19, -145};
  Vec3 home_translation{0, -19, -145};
  int width = 1024, height = 512;
  float pointer_x = 0, pointer_y = 0;
  Vec3 hover_point;
  Vec3 eye_point;
  int home_ramp = 0;
};
