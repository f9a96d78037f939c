// puffquake's scene: the boy with his balloon on a string, the girl with the gun, four windmills
// and the ink rain, each stepped by the breath level and the bang flag. The update code is free of
// GL and audio (sounds go to FrameCues); loading and drawing are in scene_draw.cpp.
#pragma once

#include "breath.h"
#include "masses.h"
#include "particle_ring.h"

enum BalloonState : int { BALLOON_POPPED = 0, BALLOON_FLYING = 1, BALLOON_LANDED = 2 };

constexpr float PUFF_GRAVITY = 9.81f;

// The balloon: a plain point mass (no drag, no limit) whose gravity points up while it flies.
class Balloon : public PointMass {
 public:
  Balloon();
  void draw() override;

  float angle = 0.0f;  // degrees
  float width_factor = 1.0f, height_factor = 1.0f;
  int state = BALLOON_FLYING;  // set by the boy; chooses the flat drawing
};

class Boy {
 public:
  static constexpr float MASS = 6.0f;
  static constexpr float LOWEST_Y = 2.6f, HIGHEST_Y = 16.0f;
  static constexpr float INFLATE_LEVEL = 0.0005f;  // breath above this inflates the balloon
  static constexpr float INFLATE_RATE = 4.0f;      // balloon mass per second
  static constexpr float FULL_MASS = 6.5f, FLY_MASS = 0.5f;
  static constexpr float PUSH = 2000.0f;           // sideways force per unit of breath
  static constexpr float GROUND_Y = 0.8499999f;    // the balloon's knot never goes lower
  static constexpr float MAX_SUBSTEP = 1.0f / 60.0f;

  Boy();  // places the balloon above the hand and ties the string
  Boy(const Boy&) = delete;  // the string points at the hand and the balloon
  Boy& operator=(const Boy&) = delete;
  void load();  // pictures and lists (GL)

  // One frame: the update of one sub-step repeated in equal sub-steps of at most 1/60 s, since the
  // explicit string step is unstable at long frames.
  void step(float dt, float breath);
  void update(float dt, float breath);  // one sub-step
  void pop_balloon();
  void draw();  // the balloon's draw records its squash

  static float radius_for(float mass);

  float size = 1.5f;
  float x = -2.5f, y = 2.6f, z = 0.0f;  // head centre
  float vertical_velocity = 0.0f;
  PointMass hand;   // the string's lower end; placed every step, never integrated
  Balloon balloon;
  Spring* string = nullptr;  // owned by string_list
  SpringList string_list;
  unsigned head_up_list = 0, head_down_list = 0, body_list = 0;

  int state() const { return balloon.state; }
};

class Girl {
 public:
  static constexpr float SHOT_TIME = 0.25f;

  void load();  // lists (GL)
  void update(float dt, bool bang, FrameCues& cues);
  void draw() const;

  float size = 1.5f;
  float x = 2.5f, y = 2.6f, z = 0.0f;
  float head_angle = 0.0f, arm_angle = 0.0f;
  float arm_pivot_x = 2.125f, arm_pivot_y = 1.7749999f;
  Boy* target = nullptr;
  bool shot_shown = false;
  float shot_timer = 0.0f;
  float shot_mid_x = 0.0f, shot_mid_y = 0.0f, shot_angle = 0.0f, shot_length = 0.0f;
  unsigned head_list = 0, body_list = 0, arm_list = 0, shot_list = 0;
};

class Windmill {
 public:
  static constexpr float SPIN_PER_BREATH = 5000.0f;  // target turns per second per unit of breath
  // The three pictures all windmills share (GL).
  static void load_sprites();

  void place(float x_, float y_, float size_);  // also turns the wheel to a random angle
  void update(float dt, float breath);
  void draw() const;

  float x = 0.0f, y = 0.0f, z = 0.0f;
  float size = 1.0f;
  float sharp_alpha = 1.0f;
  float angle = 0.0f;  // degrees
  float speed = 1.0f;  // turns per second
  float spin_up_rate = 10.0f, spin_down_rate = 2.0f;
};

// The ink rain: streaks from the top of the view, blown aslant by a wind that follows the breath.
class InkRain : public ParticleRing {
 public:
  static constexpr int SLOTS = 200;
  static constexpr float LEFT = -5.0f, RIGHT = 5.0f, TOP = 10.0f;
  static constexpr float WIND_PER_BREATH = 9000.0f;
  static constexpr float WIND_CHANGE = 10.0f;  // units per second, per second

  explicit InkRain(int slot_count = SLOTS);
  void update(float dt, float breath);

  float wind = 0.0f;
  float breath = 0.0f;  // this step's breath level

 protected:
  void launch(RingParticle& p) override;
  void before_motion(float dt) override;
  void steer(RingParticle& p, float dt) override;
  void tint(const RingParticle& p) const override;  // scene_draw.cpp
};

// The live graph of the microphone's spectrum over the lower part of the view.
class SpectrumDisplay {
 public:
  static constexpr int SHOWN = 256;

  void load();  // its background picture (GL)
  void update(const float* spectrum);  // copies the 1024 values
  // Point i (0..255) of the graph: x from the left edge, y the square root of the value scaled to
  // the rectangle's height, 0.01 above the bottom.
  void point(int i, float* px, float* py) const;
  void draw() const;

  float values[BreathInput::SPECTRUM_SIZE] = {};
  float top = 10.0f, right = 5.0f, bottom = 1.5f, left = -5.0f, z = 0.0f;
  unsigned background_texture = 0;
};
