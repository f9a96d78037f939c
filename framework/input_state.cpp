// Input state: the pointer in world units, button states, screen advance and zoom keys.
#include "input_state.h"

#include "camera.h"
#include "game_config.h"

namespace {
// Indices into button_state; on_mouse also stores index 1, but nothing in this file reads it.
constexpr int BUTTON_LEFT = 0;
constexpr int BUTTON_RIGHT = 2;
}  // namespace

InputState* InputState::instance() {
  // Created on the first call and never deleted, so every caller shares one state for the whole
  // run.
  static InputState* input = new InputState();
  return input;
}

void InputState::reset() {
  world_x = world_y = 0.0f;
  for (short& b : button_state) b = BUTTON_UP;
}

void InputState::set_mouse_pixel(int px, int py) {
  const Camera* cam = Camera::instance();
  // The mapping uses the camera's current window size, extent and position, so world_x and world_y
  // go stale after a camera move until the next motion event.
  const WorldPoint p = pixel_to_world(px, py, cam->window_width, cam->window_height,
                                      cam->half_extent(), cam->get_x(), cam->get_y());
  world_x = p.x;
  world_y = p.y;
}

void InputState::on_motion(int px, int py) {
  set_mouse_pixel(px, py);
  const bool left_held = button_state[BUTTON_LEFT] == BUTTON_DOWN;
  // With both buttons held only left_held is true; right_only needs the left button up.
  const bool right_only = !left_held && button_state[BUTTON_RIGHT] == BUTTON_DOWN;
  const GameHooks& hooks = game_config().hooks;
  if (hooks.on_drag) hooks.on_drag(world_x, world_y, left_held, right_only);
  Camera::instance()->on_mouse_pixel(static_cast<float>(px), static_cast<float>(py), left_held,
                                     right_only);
}

void InputState::on_passive_motion(int px, int py) {
  set_mouse_pixel(px, py);
  const GameHooks& hooks = game_config().hooks;
  if (hooks.on_drag) hooks.on_drag(world_x, world_y, false, false);
  Camera::instance()->on_mouse_pixel(static_cast<float>(px), static_cast<float>(py), false, false);
}

void InputState::on_mouse(int button, int state, int, int) {
  // Other button numbers are not stored but still go on to the screen advance and the click hook.
  if (button >= 0 && button < 3) button_state[button] = static_cast<short>(state);
  // On the title and instructions screens a press only advances the screen, and the click hook
  // never sees it; releases still reach the hook.
  if (state == BUTTON_DOWN) {
    if (current_screen() == SCREEN_TITLE) {
      set_screen(SCREEN_INSTRUCTIONS);
      return;
    }
    if (current_screen() == SCREEN_INSTRUCTIONS) {
      set_screen(SCREEN_PLAY);
      return;
    }
  }
  const bool left_pressed = button == BUTTON_LEFT && state == BUTTON_DOWN;
  const bool right_pressed = button == BUTTON_RIGHT && state == BUTTON_DOWN;
  // True for a press of any button, including the middle one that left_pressed and right_pressed
  // never flag.
  const bool pressed = state != BUTTON_UP;
  // The world position is the latest motion's: a button event does not re-map its own pixel.
  const GameHooks& hooks = game_config().hooks;
  if (hooks.on_click) hooks.on_click(world_x, world_y, left_pressed, right_pressed, pressed);
}

void InputState::on_key(unsigned char key, int px, int py) {
  const CameraSettings& s = game_config().camera;
  // When zoom_only_in_play is set, 'w' and 's' zoom only on the play screen; the game's key hook
  // still receives them, and every other key, afterwards.
  const bool zoom = s.zoom_keys && (!s.zoom_only_in_play || current_screen() == SCREEN_PLAY);
  if (zoom && key == 'w') Camera::instance()->move_by(0, 0, -s.zoom_step);
  if (zoom && key == 's') Camera::instance()->move_by(0, 0, s.zoom_step);
  const GameHooks& hooks = game_config().hooks;
  if (hooks.on_key) hooks.on_key(key, px, py);
}
