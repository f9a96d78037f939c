// Latching GLUT input into per-frame state, and the pointer's world position.
#include "input_latch.h"

#include "camera.h"

namespace petal {

namespace {

constexpr int GLUT_KEY_LEFT_CODE = 100;   // GLUT_KEY_LEFT .. GLUT_KEY_DOWN are 100..103
constexpr int GLUT_KEY_DOWN_CODE = 103;
constexpr int MODIFIER_SHIFT = 1, MODIFIER_CTRL = 2, MODIFIER_ALT = 4;

void press(KeyFlags& k) {
  k.down = true;
  k.pressed = true;
  k.released = false;
}

// A release keeps a press not yet read, so a tap that starts and ends between two updates is
// still seen by the next one; end_frame clears both.
void release(KeyFlags& k) {
  k.down = false;
  k.released = true;
}

}  // namespace

Vec2 screen_to_world(float px, float py, const Vec3& camera, int width, int height, float aspect) {
  return {camera.x + (px / width - 0.5f) * 2.0f * camera.z * aspect,
          camera.y - (py / height - 0.5f) * 2.0f * camera.z};
}

int special_slot(int glut_key) {
  if (glut_key >= GLUT_KEY_LEFT_CODE && glut_key <= GLUT_KEY_DOWN_CODE) return glut_key - 99;
  return 0;
}

InputLatch* InputLatch::instance() {
  static InputLatch* latch = new InputLatch();
  return latch;
}

void InputLatch::set_modifiers(int modifiers) {
  shift = modifiers & MODIFIER_SHIFT;
  ctrl = modifiers & MODIFIER_CTRL;
  alt = modifiers & MODIFIER_ALT;
}

void InputLatch::on_motion(int x, int y) { mouse = {static_cast<float>(x), static_cast<float>(y)}; }

void InputLatch::on_mouse(int button, bool down, int x, int y, int modifiers) {
  if (button < 0 || button >= BUTTON_COUNT) return;
  set_modifiers(modifiers);
  on_motion(x, y);
  // A release keeps a press of the same frame, so a quick click is still seen.
  buttons[button].down = down;
  if (down) {
    buttons[button].pressed = true;
  } else {
    buttons[button].released = true;
  }
}

void InputLatch::on_key(unsigned char key, int modifiers) {
  set_modifiers(modifiers);
  if (key < KEY_COUNT) press(keys[key]);  // codes 128..255 have no slot and are ignored
}

void InputLatch::on_key_up(unsigned char key) {
  if (key < KEY_COUNT) release(keys[key]);
}

void InputLatch::on_special(int key, int modifiers) {
  set_modifiers(modifiers);
  press(special[special_slot(key)]);
}

void InputLatch::on_special_up(int key) { release(special[special_slot(key)]); }

void InputLatch::begin_frame(GpCamera& camera) {
  frame_mouse = mouse;
  mouse_delta = {frame_mouse.x - previous_frame_mouse.x, frame_mouse.y - previous_frame_mouse.y};
  world_mouse = screen_to_world(frame_mouse.x, frame_mouse.y, *camera.position(),
                                camera.window_width, camera.window_height, camera.aspect);
  world_mouse_delta = {world_mouse.x - previous_world_mouse.x,
                       world_mouse.y - previous_world_mouse.y};
  previous_frame_mouse = frame_mouse;
  previous_world_mouse = world_mouse;
}

void InputLatch::end_frame() {
  for (KeyFlags& b : buttons) b.pressed = b.released = false;
  for (KeyFlags& k : keys) k.pressed = k.released = false;
  for (KeyFlags& s : special) s.pressed = s.released = false;
}

}  // namespace petal
