// Input: the GLUT callbacks write the latest pointer, buttons and keys here; begin_frame takes a
// snapshot for the frame (with the pointer mapped onto the game plane), end_frame clears the
// one-frame pressed and released flags.
#pragma once

#include "maths.h"

namespace petal {

class GpCamera;

struct KeyFlags {
  bool down = false, pressed = false, released = false;
};

// The world point on the plane z = 0 under window pixel (px, py) (y down) for a camera at
// (cx, cy, cz) with a 90-degree vertical field of view, a window of width x height and aspect.
Vec2 screen_to_world(float px, float py, const Vec3& camera, int width, int height, float aspect);

class InputLatch {
 public:
  static constexpr int KEY_COUNT = 128;
  static constexpr int BUTTON_COUNT = 3;
  static constexpr int SPECIAL_COUNT = 5;  // 0 any other, 1 left, 2 up, 3 right, 4 down
  static constexpr int KEY_ESCAPE = 27;

  static InputLatch* instance();

  // Callback bodies. Modifier bits are GLUT's (shift 1, ctrl 2, alt 4).
  void on_motion(int x, int y);
  void on_mouse(int button, bool down, int x, int y, int modifiers);
  void on_key(unsigned char key, int modifiers);
  void on_key_up(unsigned char key);
  void on_special(int key, int modifiers);
  void on_special_up(int key);

  void begin_frame(GpCamera& camera);
  void end_frame();

  Vec2 mouse;
  Vec2 frame_mouse, previous_frame_mouse, mouse_delta;
  Vec2 world_mouse, previous_world_mouse, world_mouse_delta;
  KeyFlags buttons[BUTTON_COUNT];
  bool shift = false, ctrl = false, alt = false;
  KeyFlags keys[KEY_COUNT];
  KeyFlags special[SPECIAL_COUNT];

  InputLatch() = default;

 private:
  void set_modifiers(int modifiers);
};

int special_slot(int glut_key);

}  // namespace petal
