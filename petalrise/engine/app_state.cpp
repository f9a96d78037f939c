// The state machine, the new-game reset, and the title and play frames.
#include "app_state.h"

#include <GL/gl.h>

#include "camera.h"
#include "dust.h"
#include "frame_clock.h"
#include "object.h"
#include "tween.h"

namespace petal {

namespace {

// Set by set_swap_buffers; while it is null, every draw skips the swap.
void (*g_swap)() = nullptr;

void swap_buffers() {
  if (g_swap) g_swap();
}

}  // namespace

void set_swap_buffers(void (*swap)()) { g_swap = swap; }

AppState* AppState::instance() {
  static AppState* app = new AppState();
  return app;
}

// Setting the current state again does nothing, so a repeated STATE_RESET runs no second new-game
// reset. On a real change state_time restarts at 0, which draw reads as the state's first frame.
void AppState::set_state(int new_state) {
  if (state == new_state) return;
  state = new_state;
  state_time = 0.0f;
  if (state == STATE_RESET) new_game_reset();
}

// The steps run in this order: camera and clock first, then the game's play state, then dust
// before the game's scene, and sounds last, as the hook table lists them.
void AppState::new_game_reset() {
  reset_gl_pending_ = true;  // the clear colour and capabilities are set by the next draw
  rain_accumulator = 0.0f;
  rain_rate = RAIN_RATE;
  GpCamera* camera = GpCamera::instance();
  camera->reset();
  camera->set_position({0.0f, 0.0f, GpCamera::DISTANCE});
  camera->set_follow_target(0.0f, 0.0f, GpCamera::DISTANCE);
  if (clock_) clock_->time_scale = 1.0f;
  if (hooks_.reset_play_state) hooks_.reset_play_state();
  title.flicker = 0.04f;
  // Index 0 shows the first slide; with no slides, -1 makes draw_title draw nothing.
  title.index = title.slides.empty() ? -1 : 0;
  DustList::instance()->reset();
  if (hooks_.reset_scene) hooks_.reset_scene();
  if (hooks_.restart_sounds) hooks_.restart_sounds();
}

// For the first CLICK_GUARD seconds of a state, down and pressed are cleared, so the click that
// ended the last state does not also act in the new one; the other flags pass through.
KeyFlags AppState::left_button() const {
  if (state_time < CLICK_GUARD) {
    KeyFlags guarded = InputLatch::instance()->buttons[0];
    guarded.down = guarded.pressed = false;
    return guarded;
  }
  return InputLatch::instance()->buttons[0];
}

// Runs the time hook and latches input first. Restart and Esc are checked before title clicks and
// play rules, and every path closes the latch frame.
bool AppState::latch_frame(float dt) {
  InputLatch* latch = InputLatch::instance();
  if (hooks_.advance_time) hooks_.advance_time(dt);
  latch->begin_frame(*GpCamera::instance());
  if (latch->keys[KEY_RESTART].pressed) {
    set_state(STATE_RESET);
    latch->end_frame();
    return false;
  }
  // Esc changes the state directly rather than through set_state, so no entry action runs.
  // state_time restarts only on the first Esc.
  if (latch->keys[InputLatch::KEY_ESCAPE].pressed) {
    if (state != STATE_QUIT) {
      state = STATE_QUIT;
      state_time = 0.0f;
    }
    latch->end_frame();
    return false;
  }
  // Each unguarded click moves to the next slide; with one slide, the first click makes the index
  // 1 and play begins.
  if (state == STATE_TITLE && left_button().pressed) {
    ++title.index;
    if (title.index >= static_cast<int>(title.slides.size())) set_state(STATE_PLAY);
  }
  if (state == STATE_PLAY && hooks_.play_rules) hooks_.play_rules(dt);
  latch->end_frame();
  return true;
}

void AppState::update(float step, float game_step) {
  state_time += step;
  switch (state) {
    // The reset state lasts one update, because set_state has already run new_game_reset; the
    // title then starts with state_time 0.
    case STATE_RESET:
      state = STATE_TITLE;
      state_time = 0.0f;
      break;
    case STATE_TITLE:
      latch_frame(step);
      break;
    case STATE_PLAY:
      // A restart or quit leaves the fresh scene as the reset made it.
      if (!latch_frame(game_step)) break;
      if (hooks_.update_scene) hooks_.update_scene(game_step);
      TweenList::instance()->update(game_step);
      GpCamera::instance()->update(game_step);
      DustList::instance()->update(game_step);
      if (hooks_.update_after_dust) hooks_.update_after_dust(game_step);
      break;
    default:
      break;
  }
}

// Clears the pending flag, then sets a mid-grey clear colour and white draw colour and turns off
// depth test, texturing, blending and alpha test.
void AppState::apply_reset_gl_state() {
  reset_gl_pending_ = false;
  glClearColor(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
  glColor4f(1, 1, 1, 1);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
}

void AppState::draw_blank() {
  apply_reset_gl_state();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  swap_buffers();
}

// A transition inside update leaves state_time at 0 for the following draw, so that frame only
// clears and swaps.
void AppState::draw() {
  if (reset_gl_pending_) apply_reset_gl_state();
  // The colour buffer is cleared only on a state's first frame; later frames blend over it.
  if (state_time == 0.0f || state == STATE_RESET) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    swap_buffers();
    return;
  }
  if (state == STATE_TITLE) {
    draw_title();
    // The title fades in from black: at state_time 0.25 the overlay's alpha is 1 - 0.25 / 0.5 =
    // 0.5, and it reaches 0 at TITLE_FADE.
    if (state_time < TITLE_FADE) draw_fade(1.0f - state_time / TITLE_FADE);
  } else if (state == STATE_PLAY) {
    draw_play();
    if (state_time < PLAY_FADE) draw_fade(1.0f - state_time / PLAY_FADE);
  }
  swap_buffers();
}

void AppState::draw_title() {
  const GpCamera* camera = GpCamera::instance();
  const float w = static_cast<float>(camera->window_width);
  const float h = static_cast<float>(camera->window_height);
  // Draws nothing when the index is out of range, such as -1 or one past the last slide.
  if (title.index < 0 || title.index >= static_cast<int>(title.slides.size())) return;
  push_ortho(-w / 2, w / 2, -h / 2, h / 2);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  // Each frame lowers the brightness by a random amount from random_range(0, flicker). The alpha
  // of 0.25 builds the slide up over frames that are not cleared.
  const float b = 1.0f - random_range(0.0f, title.flicker);
  glColor4f(b, b, b, 0.25f);
  // Stretches the slide to the window's size in the pixel units of the ortho projection.
  glScalef(w, h, 1.0f);
  title.slides[title.index].draw_filling_window();
  pop_ortho();
}

void AppState::draw_play() {
  GpCamera::instance()->draw();
  if (hooks_.draw_background) hooks_.draw_background();
  // Turns off whatever texturing, blending or alpha test the background hook left on, so the scene
  // hook starts with them off.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  if (hooks_.draw_scene) hooks_.draw_scene();
  DustList::instance()->draw();
  if (hooks_.draw_overlays) hooks_.draw_overlays();
}

// Pushes and resets both matrices and must be paired with pop_ortho, which leaves model-view as
// the current mode.
void push_ortho(float left, float right, float bottom, float top) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(left, right, bottom, top, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void pop_ortho() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Draws one quad in a -0.5..0.5 projection in both axes, so its size does not depend on the
// window; a = 0 draws nothing visible.
void draw_fade(float a) {
  push_ortho(-0.5f, 0.5f, -0.5f, 0.5f);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glColor4f(0, 0, 0, a);
  draw_quad(1.0f, 1.0f);
  pop_ortho();
}

}  // namespace petal
