// petalrise's game run in-process without a window: the engine's state machine with the game's
// hooks (all but the picture and sound loading), driven frame by frame through the input latch.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/app_state.h"
#include "engine/camera.h"
#include "engine/dust.h"
#include "engine/input_latch.h"
#include "engine/sound.h"
#include "engine/tween.h"
#include "game/game.h"
#include "game/play_state.h"

namespace petal_test {

using namespace petal;

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60;

  void SetUp() override { start(1); }
  void TearDown() override { drop_sound_cues(); }

  // A fresh game on the title slide with the generator seeded.
  void start(unsigned seed) {
    static bool camera_ready = false;
    if (!camera_ready) GpCamera::instance()->set_up();
    camera_ready = true;
    seed_random(seed);
    app = AppState::instance();
    GameHooks hooks = game_hooks();
    hooks.load = nullptr;  // pictures and sounds need a window and an audio device
    app->set_hooks(hooks);
    app->set_clock(nullptr);
    app->state = STATE_BLANK;
    reshape(1024, 768);
    app->set_state(STATE_RESET);
    step(FRAME);
    drop_sound_cues();
  }

  static void reshape(int w, int h) {
    GpCamera* c = GpCamera::instance();
    c->window_width = w;
    c->window_height = h;
    c->aspect = static_cast<float>(w) / static_cast<float>(h);
  }

  void step(float dt) { app->update(dt, dt); }
  void run(float seconds, float dt = FRAME) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      step(dt);
      drop_sound_cues();
    }
  }

  // Past the click guard, a click on the title: play begins.
  void enter_play(float dt = FRAME) {
    run(AppState::CLICK_GUARD + 0.1f, dt);
    press(512, 384);
    step(dt);
    release(512, 384);
    ASSERT_EQ(app->state, STATE_PLAY);
  }

  // Pointer events in window pixels.
  static void press(int x, int y) { InputLatch::instance()->on_mouse(0, true, x, y, 0); }
  static void release(int x, int y) { InputLatch::instance()->on_mouse(0, false, x, y, 0); }
  static void move(int x, int y) { InputLatch::instance()->on_motion(x, y); }
  // The window pixel over world point p.
  static void move_to_world(Vec2 p) {
    const GpCamera* c = GpCamera::instance();
    const Vec3 at = *const_cast<GpCamera*>(c)->position();
    const float px = ((p.x - at.x) / (2 * at.z * c->aspect) + 0.5f) * static_cast<float>(c->window_width);
    const float py = (0.5f - (p.y - at.y) / (2 * at.z)) * static_cast<float>(c->window_height);
    move(static_cast<int>(px), static_cast<int>(py));
  }
  void key(unsigned char k, float dt = FRAME) {
    InputLatch::instance()->on_key(k, 0);
    step(dt);
    InputLatch::instance()->on_key_up(k);
  }

  // The queued sound requests of one slot, by kind.
  static int cues_of(const SoundSlot& slot, SoundCue::Kind kind) {
    int n = 0;
    for (const SoundCue& c : pending_sound_cues()) n += c.slot == &slot && c.kind == kind;
    return n;
  }

  Scene& s() { return scene(); }
  AppState* app = nullptr;
};

}  // namespace petal_test
