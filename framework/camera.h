// The perspective camera of the flat games: a translation that never rotates, the reshape
// callback that pins the window to the game's size, and the pointer-to-world mapping.
#pragma once

struct WorldPoint {
  float x;
  float y;
};

// Maps a window pixel (y down) to the plane z = 0 (y up) for a W x H window whose view has half
// height h at z = 0 and translation (tx, ty). Pixels outside the window are clamped to its edge.
WorldPoint pixel_to_world(int px, int py, int width, int height, double h, double tx, double ty);

class Camera {
 public:
  static Camera* instance();

  void reshape(int width, int height);  // the GLUT reshape callback
  void apply() const;                   // load identity, translate
  void move_by(double dx, double dy, double dz);
  double half_extent() const;           // |z| * tan(fov / 2): half height of the view at z = 0
  double get_x() const { return x; }
  double get_y() const { return y; }
  void on_mouse_pixel(float px, float py, bool left_held, bool right_only);
  void reset();                         // back to the game's start values

  int window_width = 0;
  int window_height = 0;
  double field_of_view = 90.0;
  double x = 0.0, y = 0.0, z = 0.0;
  float velocity_x = 0.0f, velocity_y = 0.0f, velocity_z = 0.0f;

 private:
  Camera();
};
