// Falling boys, girls and rocks (one Kid class), their list with spawning and stem contact, and
// the bubbles that empty loops blow, which float up carrying whatever falls into them.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/sound.h"
#include "engine/sprite.h"

namespace petal {

class Bubble;
class EnergyMeter;
class FlowerList;
class Plant;
class TextEffectList;

enum KidState : int { KID_FREE = 0, KID_HELD = 1, KID_DEAD = 2 };
enum KidType : int { KID_BOY = 0, KID_GIRL = 1, KID_ROCK = 2 };

constexpr int KID_FRAMES = 2;

class Kid : public GpSimplePhysicsObject {
 public:
  Kid(Vec2 at, int type, const SpriteRef* frames, float gravity);
  ~Kid() override;  // leaves its bubble's held list

  void update(float dt) override;
  void draw() override;
  // Caught by `bubble`, kept at `offset` from its centre; `sounds` plays the catch.
  void hold(Bubble* bubble, Vec2 offset);
  void kill();

  int state = KID_FREE;
  int type;
  float spin;  // radians per second
  Bubble* bubble = nullptr;
  Vec2 offset;
  Vec2 moved_from;  // where its latest free step started (the stem contact tests that stretch)
  const SpriteRef* frames;
  float frame_duration;
  float frame_timer = 0.0f;
  int frame_index = 0;
};

class KidList {
 public:
  static constexpr float CONTACT_REACH = 0.15f;  // half length of the probe through a kid
  static constexpr float BOUNCE = 0.95f;         // share of the speed kept by a bounce

  void load();
  void reset();
  void update(float dt);
  void draw();
  Kid* spawn_kid(Vec2 at, int type);
  // Free kids of every type within `radius` of `point` (into `out`, cleared first).
  void kids_near(Vec2 point, float radius, std::vector<Kid*>& out);
  // Free boys and girls only.
  void catchable_near(Vec2 point, float radius, std::vector<Kid*>& out);
  void kill_all();
  // Plays the catch sounds of a kid of `type` going into a bubble.
  void play_catch_sounds(int type);

  ObjectList<Kid> kids;
  Plant* plant = nullptr;
  // What a rock's hit on the stem touches.
  FlowerList* flowers = nullptr;
  EnergyMeter* energy = nullptr;
  TextEffectList* texts = nullptr;

  float spawn_x_min = 0.0f, spawn_x_max = 0.0f, spawn_y = 0.0f;
  int max_kids = 0;
  float kid_timer = 0.0f;
  int max_rocks = 0;
  float rock_timer = 0.0f;
  float bottom_limit = 0.0f;
  float kid_interval = 99999.0f, rock_interval = 99999.0f;
  float gravity_scale = 0.0f;
  int kid_count = 0, rock_count = 0;
  SoundSlot surprise_sounds, bubble_sounds;
  SpriteRef frames[3][KID_FRAMES];

 private:
  void touch_stem(Kid& kid);
};

class Bubble : public GpSimplePhysicsObject {
 public:
  Bubble(Vec2 centre, float radius, const SpriteRef* sprite);
  ~Bubble() override;  // kills the kids it holds

  void update(float dt) override;
  void draw() override;

  const SpriteRef* sprite;
  float fx, fy;  // wobble frequencies, Hz
  std::vector<Kid*> held;  // not owned
};

class BubbleList {
 public:
  static constexpr float MIN_RADIUS = 1.0f;
  static constexpr float KID_REACH = 1.2f;  // a held kid's radius is this share of its half size

  void load();
  void reset();
  void update(float dt);
  void draw();
  Bubble* add_bubble(Vec2 centre, float radius);

  ObjectList<Bubble> bubbles;
  float top_limit = 0.0f;
  SpriteRef sprite;
  KidList* kids = nullptr;
  TextEffectList* texts = nullptr;
  int* rocks_caught = nullptr;
  SoundSlot spawn_sounds;

 private:
  void catch_kids(Bubble& bubble);
  std::vector<Kid*> near_;  // scratch, reused every frame
};

}  // namespace petal
