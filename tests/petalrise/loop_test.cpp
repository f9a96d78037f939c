// The frame clock, the input latch and the state machine, driven frame by frame with made-up
// times and the input callbacks' bodies, without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app_state.h"
#include "engine/camera.h"
#include "engine/dust.h"
#include "engine/frame_clock.h"
#include "engine/input_latch.h"
#include "engine/main_loop.h"
#include "engine/sound.h"
#include "engine/tween.h"

namespace petal {
namespace {

TEST(FrameClock, StepsAreCappedAndNeverNegative) {
  FrameClock clock(100.0);
  clock.tick(100.0 + 1.0 / 60);
  EXPECT_FLOAT_EQ(clock.step, 1.0f / 60);
  clock.tick(100.0 + 5.0);  // a stall of ~5 s
  EXPECT_FLOAT_EQ(clock.step, 1.0f / 15);
  EXPECT_FLOAT_EQ(clock.game_step, 1.0f / 15);
  clock.tick(99.0);  // the source ran backwards (a wrapped counter)
  EXPECT_EQ(clock.step, 0.0f);
  clock.time_scale = 0.5f;
  clock.tick(99.0 + 0.02);
  EXPECT_FLOAT_EQ(clock.step, 0.02f);
  EXPECT_FLOAT_EQ(clock.game_step, 0.01f);
}

TEST(FrameClock, AFrameAfterADayIsStillExact) {
  FrameClock clock(0.0);
  const double day = 86400.0;
  clock.tick(day);
  clock.tick(day + 0.0167);
  EXPECT_NEAR(clock.step, 0.0167f, 1e-6f);
}

TEST(InputLatch, KeysAndButtonsLatchUntilTheFrameEnds) {
  InputLatch latch;
  latch.on_key(200, 0);  // no slot for codes above 127
  latch.on_key_up(255);
  latch.on_key('r', 1);
  EXPECT_TRUE(latch.keys['r'].pressed);
  EXPECT_TRUE(latch.shift);
  latch.on_key_up('r');  // pressed and released before the update: the press is kept for it
  EXPECT_TRUE(latch.keys['r'].pressed);
  EXPECT_TRUE(latch.keys['r'].released);
  EXPECT_FALSE(latch.keys['r'].down);
  latch.on_special(102, 0);  // the same for a tapped arrow
  latch.on_special_up(102);
  EXPECT_TRUE(latch.special[3].pressed && latch.special[3].released);
  for (int k = 0; k < InputLatch::KEY_COUNT; ++k) {
    if (k == 'r') continue;
    ASSERT_FALSE(latch.keys[k].down || latch.keys[k].pressed || latch.keys[k].released);
  }

  latch.on_mouse(0, true, 10, 20, 0);
  latch.on_mouse(0, false, 12, 22, 0);  // a quick click keeps its press for the frame
  latch.on_mouse(5, true, 0, 0, 0);     // wheel buttons are ignored
  EXPECT_TRUE(latch.buttons[0].pressed);
  EXPECT_TRUE(latch.buttons[0].released);
  EXPECT_FALSE(latch.buttons[0].down);
  EXPECT_EQ(latch.mouse.x, 12.0f);

  latch.on_special(101, 0);  // up arrow
  latch.on_special(1, 0);    // F1: slot 0
  EXPECT_TRUE(latch.special[2].down);
  EXPECT_TRUE(latch.special[0].down);
  latch.end_frame();
  EXPECT_FALSE(latch.buttons[0].pressed || latch.buttons[0].released);
  EXPECT_FALSE(latch.keys['r'].pressed || latch.keys['r'].released);
  EXPECT_FALSE(latch.special[3].pressed || latch.special[3].released);
  EXPECT_TRUE(latch.special[2].down);  // down flags stay
}

TEST(ScreenToWorld, CornersOfAWideScreen) {
  const Vec3 camera{3.0f, 20.0f, 10.0f};
  struct Case {
    float px, py, x, y;
  } cases[] = {
      {0, 0, 3 - 20, 30},  // 2:1 at 10 m: 40 m wide, 20 m high
      {2048, 1024, 3 + 20, 10},
      {1024, 512, 3, 20},
  };
  for (const Case& c : cases) {
    const Vec2 w = screen_to_world(c.px, c.py, camera, 2048, 1024, 2.0f);
    EXPECT_FLOAT_EQ(w.x, c.x) << c.px;
    EXPECT_FLOAT_EQ(w.y, c.y) << c.py;
  }
}

TEST(Reshape, AnySizeButAnEmptyOne) {
  GpCamera* camera = GpCamera::instance();
  reshape_window(1600, 800);
  EXPECT_EQ(camera->window_width, 1600);
  EXPECT_FLOAT_EQ(camera->aspect, 2.0f);
  reshape_window(0, 600);
  reshape_window(640, 0);
  EXPECT_EQ(camera->window_width, 1600);
  EXPECT_EQ(camera->window_height, 800);
  EXPECT_FLOAT_EQ(camera->aspect, 2.0f);
  reshape_window(1024, 768);
}

// A scene of dust and tweens run through the state machine.
struct Script {
  static inline int play_state_resets = 0, scene_resets = 0, sound_restarts = 0;
  static inline int play_frames = 0, title_or_play_updates = 0;
  static inline float tween_values[64] = {};
  static inline int next_tween = 0;
  static inline bool left_seen_pressed = false;

  static GameHooks hooks() {
    GameHooks h;
    h.reset_play_state = [] { ++play_state_resets; };
    h.reset_scene = [] { ++scene_resets; };
    h.restart_sounds = [] {
      static MusicSlot music;
      music.path = "no-such-music.ogg";
      music.stop();
      music.start(1.5f);
      ++sound_restarts;
    };
    h.advance_time = [](float) { ++title_or_play_updates; };
    h.play_rules = [](float) {
      ++play_frames;
      if (AppState::instance()->left_button().pressed) left_seen_pressed = true;
    };
    h.update_scene = [](float) {
      // 12 particles a frame and a tween on one of 64 variables, each done within 0.5 s.
      DustList::instance()->emit(12, kid_burst_spec(0.0f, 0.0f, 1.0f, 1.0f, true));
      float* v = &tween_values[next_tween++ % 64];
      TweenList::instance()->add(make_linear_tween(v, 0.0f, 1.0f, 2.0f));
    };
    return h;
  }
};

class StateMachine : public ::testing::TestWithParam<float> {
 protected:
  void SetUp() override {
    static bool camera_ready = false;
    if (!camera_ready) GpCamera::instance()->set_up();
    camera_ready = true;
    seed_random(11);
    app = AppState::instance();
    app->state = STATE_BLANK;
    app->state_time = 0.0f;
    app->set_hooks(Script::hooks());
    app->set_clock(&clock);
    Script::play_state_resets = Script::scene_resets = Script::sound_restarts = 0;
    Script::play_frames = Script::title_or_play_updates = 0;
    Script::left_seen_pressed = false;
    drop_sound_cues();
  }
  void TearDown() override {
    app->set_clock(nullptr);
    DustList::instance()->reset();
    drop_sound_cues();
  }
  // Runs frames of GetParam() seconds for `seconds`; returns the largest dust and tween counts.
  std::pair<size_t, size_t> run(float seconds) {
    size_t dust = 0, tweens = 0;
    const int frames = static_cast<int>(std::lround(seconds / GetParam()));
    for (int i = 0; i < frames; ++i) {
      app->update(GetParam(), GetParam());
      dust = std::max(dust, DustList::instance()->size());
      tweens = std::max(tweens, TweenList::instance()->size());
    }
    return {dust, tweens};
  }
  void click() {
    InputLatch::instance()->on_mouse(0, true, 500, 400, 0);
    InputLatch::instance()->on_mouse(0, false, 500, 400, 0);
  }
  // A quick tap: pressed and released between two updates, as a slow frame sees it.
  void key(unsigned char k) {
    InputLatch::instance()->on_key(k, 0);
    InputLatch::instance()->on_key_up(k);
    app->update(GetParam(), GetParam());
  }

  AppState* app = nullptr;
  FrameClock clock;
};

TEST_P(StateMachine, ResetTitlePlayRestartAndQuit) {
  const float dt = GetParam();
  app->set_state(STATE_RESET);
  EXPECT_EQ(Script::play_state_resets, 1);
  EXPECT_EQ(Script::scene_resets, 1);
  ASSERT_EQ(pending_sound_cues().size(), 2u);  // music stop, then a new stream
  EXPECT_EQ(pending_sound_cues()[1].kind, SoundCue::MUSIC_START);
  EXPECT_EQ(pending_sound_cues()[1].volume, 1.0f);  // clamped
  drop_sound_cues();
  app->update(dt, dt);
  EXPECT_EQ(app->state, STATE_TITLE);
  EXPECT_EQ(app->state_time, 0.0f);

  run(0.2f);
  click();  // inside the first half second: ignored
  app->update(dt, dt);
  EXPECT_EQ(app->state, STATE_TITLE);
  run(0.4f);
  click();
  app->update(dt, dt);
  EXPECT_EQ(app->state, STATE_PLAY);
  const int title_updates = Script::title_or_play_updates;
  EXPECT_GT(title_updates, 0);

  // Play: an early click is hidden from the game, a later one reaches it.
  run(0.2f);
  click();
  app->update(dt, dt);
  EXPECT_FALSE(Script::left_seen_pressed);
  run(0.4f);
  click();
  app->update(dt, dt);
  EXPECT_TRUE(Script::left_seen_pressed);

  // Dust and tweens stay bounded: 12 particles a frame live at most 1.6 s, tweens 0.5 s.
  const auto [dust, tweens] = run(5.0f);
  const float frames_per_second = 1.0f / dt;
  EXPECT_LE(dust, static_cast<size_t>(12 * frames_per_second * 1.6f + 12));
  EXPECT_GT(dust, 0u);
  EXPECT_LE(tweens, static_cast<size_t>(frames_per_second * 0.5f + 3 + 3));  // + the camera's three
  EXPECT_GT(Script::play_frames, static_cast<int>(4 * frames_per_second));

  // Camera moved away from its start by a shake; 'r' gives a fresh scene and the title.
  GpCamera::instance()->set_follow_target(0.0f, 50.0f, 10.0f);
  run(0.5f);
  EXPECT_GT(GpCamera::instance()->position()->y, 1.0f);
  const int plays_before = Script::play_frames;
  key('r');
  EXPECT_EQ(app->state, STATE_RESET);
  EXPECT_EQ(Script::play_state_resets, 2);
  EXPECT_EQ(Script::sound_restarts, 2);
  EXPECT_EQ(DustList::instance()->size(), 0u);
  EXPECT_EQ(GpCamera::instance()->position()->y, 0.0f);
  EXPECT_EQ(GpCamera::instance()->follow(1)->target, 0.0f);
  EXPECT_EQ(Script::play_frames, plays_before);  // the fresh scene was not stepped
  app->update(dt, dt);
  EXPECT_EQ(app->state, STATE_TITLE);

  // Esc quits from the title; nothing runs after that.
  run(0.6f);
  key(InputLatch::KEY_ESCAPE);
  EXPECT_EQ(app->state, STATE_QUIT);
  EXPECT_EQ(app->state_time, 0.0f);
  const int updates = Script::title_or_play_updates;
  click();
  run(1.0f);
  EXPECT_EQ(app->state, STATE_QUIT);
  EXPECT_EQ(Script::title_or_play_updates, updates);
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, StateMachine, ::testing::Values(1.0f / 60, 1.0f / 15));

TEST(SoundSlots, RequestsAreQueuedInOrderAndClamped) {
  drop_sound_cues();
  SoundSlot empty;
  empty.play_random(0.5f);  // no variants: nothing
  EXPECT_TRUE(pending_sound_cues().empty());
  SoundSlot loop;
  loop.play(-1.0f);
  loop.set_volume(3.0f);
  loop.stop();
  ASSERT_EQ(pending_sound_cues().size(), 3u);
  EXPECT_EQ(pending_sound_cues()[0].kind, SoundCue::PLAY);
  EXPECT_EQ(pending_sound_cues()[0].volume, 0.0f);
  EXPECT_EQ(pending_sound_cues()[1].volume, 1.0f);
  EXPECT_EQ(pending_sound_cues()[2].kind, SoundCue::STOP);
  play_sound_cues();  // without a started library every call fails harmlessly
  EXPECT_TRUE(pending_sound_cues().empty());
}

// Without a sound device no variant loads, yet each request draws its random number as it would
// with one: the game's random sequence, and so a recorded session, stays the same.
TEST(SoundSlots, AVariantRequestDrawsItsNumberWhetherOrNotTheFilesLoaded) {
  drop_sound_cues();
  SoundSlot unloaded;
  unloaded.add_variant("./res/audio/none.wav");  // no library started: nothing loads
  EXPECT_TRUE(unloaded.variants.empty());
  seed_random(21);
  random_bits15();
  const int second = random_bits15();
  seed_random(21);
  unloaded.play_random(1.0f);
  EXPECT_EQ(random_bits15(), second);
  EXPECT_TRUE(pending_sound_cues().empty());
}

}  // namespace
}  // namespace petal
