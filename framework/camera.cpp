// Camera: reshape pins the window to the game's size and sets the projection; apply loads the
// translation; the half extent is the half height of the view on the plane z = 0.
#include "camera.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "game_config.h"
#include "utility.h"

WorldPoint pixel_to_world(int px, int py, int width, int height, double h, double tx, double ty) {
  px = std::clamp(px, 0, std::max(width, 0));
  py = std::clamp(py, 0, std::max(height, 0));
  const int half_w = width / 2;
  const int half_h = height / 2;
  const double cx = px - half_w;
  const double cy = py - half_h;
  // One scale for both axes: right for any aspect as long as the projection's aspect is W/H.
  const double s = half_h > 0 ? 1.0 / half_h : 0.0;
  return {static_cast<float>(h * (s * cx) - tx), static_cast<float>(h * (-(s * cy)) - ty)};
}

Camera::Camera() { reset(); }

Camera* Camera::instance() {
  static Camera* camera = new Camera();
  return camera;
}

void Camera::reset() {
  const CameraSettings& s = game_config().camera;
  field_of_view = 90.0;
  x = 0.0;
  y = s.start_y;
  z = s.start_z;
  velocity_x = velocity_y = velocity_z = 0.0f;
}

void Camera::reshape(int width, int height) {
  const GameConfig& config = game_config();
  if (config.camera.reshape_clears) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (width != config.window_width || height != config.window_height) {
    // The window cannot be resized: ask for the game's size; GLUT reshapes again.
    glutReshapeWindow(config.window_width, config.window_height);
    return;
  }
  window_width = width;
  window_height = height;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(field_of_view, config.camera.aspect, config.camera.z_near, config.camera.z_far);
  glMatrixMode(GL_MODELVIEW);
  apply();
}

void Camera::apply() const {
  glLoadIdentity();
  glTranslatef(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void Camera::move_by(double dx, double dy, double dz) {
  x += dx;
  y += dy;
  z += dz;
  const CameraSettings& s = game_config().camera;
  if (s.clamp_z) z = std::clamp(z, s.z_min, s.z_max);
}

double Camera::half_extent() const {
  const float half_angle = static_cast<float>(field_of_view * 0.5);
  return std::fabs(z) * std::tan(deg_to_rad(half_angle));
}

void Camera::on_mouse_pixel(float px, float py, bool left_held, bool right_only) {
  if (game_config().hooks.on_mouse_pixel) game_config().hooks.on_mouse_pixel(px, py, left_held, right_only);
}
