// Flowers: each caught kid becomes a flower head that pops out on two springs after a short
// delay, wobbles, hangs on a stem from the loop's crossing point, pushes its neighbour apart and
// drifts off the bottom of the view; a rock hit throws them all away.
#pragma once

#include "engine/object.h"
#include "engine/sound.h"
#include "engine/sprite.h"

namespace petal {

enum FlowerKind : int { FLOWER_PLAIN = 0, FLOWER_SMILE = 1, FLOWER_THE_END = 2 };

struct FlowerLook {
  SpriteRef head, petal, stem;
};

class Flower : public GpSimplePhysicsObject {
 public:
  Flower(Vec2 at, float size, float value, float delay, int kind, Vec2 anchor, const FlowerLook* look);
  ~Flower() override;  // takes its springs off the tween list

  void update(float dt) override;
  void draw_under() override;  // the stem
  void draw() override;        // petals, then the head
  // Starts the two pop-in springs from 0.
  void bloom();

  const SpriteRef* head_sprite;
  const SpriteRef* petal_sprite;
  const SpriteRef* stem_sprite;  // cleared when thrown
  Vec2 anchor;
  int petal_count;
  float tilt;  // degrees
  float head_scale = 1.0f;
  float petal_scale = 1.0f;
  int kind;
  float value;
  float delay;
};

class FlowerList {
 public:
  static constexpr float VIEW_MARGIN = 4.0f;  // metres below the view a flower is removed

  void load();
  Flower* spawn_flower(Vec2 at, float size, float value, float delay, int kind, Vec2 anchor);
  void update(float dt);
  void draw();
  void reset();
  void scatter();

  ObjectList<Flower> live, pending;
  float bottom_limit = 0.0f;
  FlowerLook looks[3];
  SoundSlot spawn_sounds, poof_sounds;
};

}  // namespace petal
