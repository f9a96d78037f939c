// One creature of the meadow: its shape genome, where it stands, its blinks, arm waves, growth,
// wandering and the two deaths (a ghost of old age, the god finger's crush). The step is free of
// GL: the slice meshes are built by the draw code (creature_draw.cpp) when `mesh_dirty` is set,
// and sounds are recorded as cues.
#pragma once

#include "frame_cues.h"

// The meadow band: x from the left to the right edge, y from the front (near) to the back.
constexpr float MEADOW_LEFT = -5.3f;
constexpr float MEADOW_RIGHT = 5.3f;
constexpr float MEADOW_FRONT = 0.5f;
constexpr float MEADOW_BACK = 3.2f;
constexpr float MEADOW_DEPTH = MEADOW_BACK - MEADOW_FRONT;  // 2.7

// Sample slots of the game's sound bank.
constexpr int SLOT_SHUFFLE = 0;  // 0-4: a creature starts walking
constexpr int SHUFFLE_COUNT = 5;
constexpr int SLOT_SQUIRM = 5;   // 5-13: picked up, or hovered by the kill tool
constexpr int SQUIRM_COUNT = 9;
constexpr int SLOT_SQUISH = 14;  // 14-18: crushed
constexpr int SQUISH_COUNT = 5;
constexpr int SLOT_HEARTBEAT = 19;  // the tool changed on the panel
constexpr int SAMPLE_SLOT_COUNT = 20;

// Growth and old age, in seconds after the lifespan jitter.
constexpr float GROWN_AGE = 15.0f;
constexpr float OLD_AGE = 60.0f;
constexpr float BIRTH_GROWTH = 0.25f;

// Crush timings, seconds into SQUASHED.
constexpr float FINGER_PRESS_TIME = 0.26f;  // the finger rests on the creature
constexpr float FINGER_LIFT_TIME = 0.36f;   // ... and is lifted out of view by then
constexpr float SPLATTER_HOLD_TIME = 1.22f; // the splatter starts to fade
constexpr float SPLATTER_GONE_TIME = 2.22f; // ... and the creature is gone
constexpr float GHOST_TIME = 4.0f;          // a ghost of old age fades over this long

enum CreatureState : int {
  CREATURE_IDLE = 0,
  CREATURE_WALKING = 1,
  CREATURE_CHOOSING = 2,
  CREATURE_HELD = 3,
  CREATURE_DEAD = 4,
  CREATURE_DYING = 5,
  CREATURE_SQUASHED = 6,
};

// IDLE, WALKING, CHOOSING or HELD: the states the tools can pick and that cast a shadow.
bool is_pickable(CreatureState state);

struct Point2 {
  float x = 0.0f, y = 0.0f;
};

// Head-local units.
struct EyeShape {
  float x = 0, y = 0, width = 0, height = 0;
  float angle = 0;  // degrees
  float pupil_offset_x = 0, pupil_offset_y = 0, pupil_width = 0, pupil_height = 0;
};

struct ArmShape {
  float y = 0;       // attachment height relative to the body centre
  float width = 0;
  float length = 0;  // drawn four times as long
  float angle = 0;   // degrees
};

struct LegShape {
  float x = 0;  // hip position across the body
  float width = 0;
  float angle = 0;  // degrees
};

constexpr int OUTLINE_POINTS = 8;  // corners and edge midpoints, clockwise from the top left
constexpr int MAX_EYES = 3;
constexpr int MAX_ARMS = 8;
constexpr int MAX_LEGS = 8;

// The inherited part of a creature.
struct Genome {
  Point2 head_outline[OUTLINE_POINTS];
  EyeShape eyes[MAX_EYES];
  int eye_count = 0;
  float head_offset_x = 0, head_offset_y = 0;  // centre of the head above the top of the legs
  float bob_rate = 0;                          // radians per second of the body phase
  Point2 body_outline[OUTLINE_POINTS];
  ArmShape arms[MAX_ARMS];
  int arm_count = 0;
  LegShape legs[MAX_LEGS];
  int leg_count = 0;
  float leg_length = 0;  // hips above the feet
  float tint_r = 1, tint_g = 1, tint_b = 1;
};

class Creature {
 public:
  Creature();  // IDLE at (0, 2.5), growth 1, age 0, no genome yet
  ~Creature();
  Creature(const Creature&) = delete;
  Creature& operator=(const Creature&) = delete;
  static int instances();  // creatures alive in the process (a leak shows here)

  void randomize_shape();  // draws a genome; the meshes are rebuilt when next drawn
  void update(float dt, FrameCues& cues);

  void set_x(float value);  // clamped to the meadow's width
  void set_y(float value);  // capped at the back edge; no lower bound
  float head_x() const;
  float head_y() const;
  void set_head_position(float hx, float hy);  // moves the feet so the head centre lands there
  float depth_factor() const;                   // 1 at the front edge, 0 at the back
  float scale() const { return growth * depth_scale; }
  void enter(CreatureState next);               // new state with its timer at 0, just entered

  Genome genome;

  // Meshes: compiled by the draw code from the outlines; 0 until then.
  unsigned head_list = 0, body_list = 0;
  bool mesh_dirty = true;

  float x = 0, y = 2.5f, z = 0;
  float target_x = 0, target_y = 0;
  bool blinking = false;
  float blink_timer = 0;
  bool waving = false;
  float wave_timer = 0;
  float phase = 0;      // radians
  float leg_phase = 0;  // radians
  float leg_phase_rate = 20;
  float idle_duration = 0;
  CreatureState state = CREATURE_IDLE;
  float state_timer = 0;
  // Set by `enter`, cleared by the next state step: that step is the state's first frame. (The
  // timer cannot tell it: a state entered during a step starts with that step's dt, which a
  // shorter next frame does not reach.)
  bool state_just_entered = true;
  float depth_scale = 1, brightness = 1;
  float color_multiplier[3] = {1, 1, 1};
  float alpha = 1;
  float rise = 0;  // the ghost floats up
  float splatter_scale = 1, splatter_alpha = 1;
  bool finger_variant = false;     // this crush flicks the finger
  bool finger_flicked = false;     // show the second finger picture now
  float finger_rise = 0;
  bool heart_shown = false;
  float age = 0;
  float growth = 1;
  float lifespan_jitter = 0;

 private:
  void update_blink(float dt);
  void update_wave(float dt);
  void update_age(float dt);
  void refresh_depth();
  void step_state(float dt, FrameCues& cues);
  void step_walk(float dt, FrameCues& cues);
  void step_dying();
  void step_squashed(bool first_frame);
};
