// Mouse and keyboard state fed by the GLUT callbacks: the pointer in world units, the three
// button states, the screen advance on the title and instructions screens, and the zoom keys.
#pragma once

constexpr short BUTTON_DOWN = 0;  // GLUT_DOWN
constexpr short BUTTON_UP = 1;    // GLUT_UP

class InputState {
 public:
  static InputState* instance();

  void set_mouse_pixel(int px, int py);
  void on_motion(int px, int py);
  void on_passive_motion(int px, int py);
  void on_mouse(int button, int state, int px, int py);
  void on_key(unsigned char key, int px, int py);
  void reset();  // pointer at (0, 0), buttons up

  float world_x = 0.0f;
  float world_y = 0.0f;
  short button_state[3] = {BUTTON_UP, BUTTON_UP, BUTTON_UP};

 private:
  InputState() = default;
};
