// The plant: a black vine whose head chases a target point (the held pointer, or a slow wander)
// and lays a new stem node whenever it has moved a segment's length, paying for each stretch with
// energy. The newest stretch crossing an older one closes a loop; loops and rock hits cut the
// stem back. Drawn as a tapered, swaying band with leaves.
#pragma once

#include <optional>
#include <vector>

#include "engine/maths.h"
#include "engine/sound.h"
#include "engine/sprite.h"

namespace petal {

class EnergyMeter;

struct StemNode {
  float x = 0.0f, y = 0.0f;
  float segment_length = 0.0f;  // to the next older node; the head's is refreshed every update
  bool loop_mark = false;       // loop searches stop here
  bool has_leaf = false;
  float leaf_angle = 0.0f;      // degrees
  float leaf_scale = 1.0f;
};

// The crossing of two segments, ends included.
std::optional<Vec2> segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

class Plant {
 public:
  static constexpr int LOOP_SKIP = 3;      // metres of stem next to the head never looped
  static constexpr int LOOP_REACH = 16;    // metres of stem searched for a crossing
  static constexpr float HEAD_PULL = 1.7f;         // share of the gap to the target per second
  static constexpr float GROWTH_COST = 0.75f;      // energy per metre
  static constexpr float LEAF_CHANCE = 0.2f;
  static constexpr float WANDER_SPEED = 5.0f;      // m/s of the target without the pointer
  static constexpr float TRIM_MARGIN = 4.0f;       // metres below the view

  struct Loop {
    Vec2 point;  // where the head's stretch crossed the old stem
    int node;    // index (from the head) of the node where the crossed segment starts
  };
  struct LoopShape {
    Vec2 centre;
    float radius = 0.0f;
  };
  struct Hit {
    Vec2 point;   // on the probe
    Vec2 normal;  // of the stem segment, pointing up
    int node;     // where the hit segment starts
  };

  // The pictures and sounds; needs the OpenGL context and the audio layer.
  void load();
  // New game: empty stem, a fresh grow loop at volume 0, then the play parameters.
  void reset(EnergyMeter* energy);

  // Steering for one playing frame: the held pointer, else the wander goal.
  void steer(bool held, Vec2 world_mouse, float play_time, const Vec3& camera, float dt);
  void trim_below(float y);
  void update(float dt);

  Vec2 head_position() const;
  std::optional<Loop> find_loop(float skip, float reach);
  LoopShape loop_shape(int node) const;
  float cut_loop(int node);
  float cut_at(int node);
  std::optional<Hit> hit_segment(Vec2 from, Vec2 to) const;
  // Two dust crumbs at each node of the loop closed at `node`.
  void emit_loop_dust(int node) const;
  void draw() const;
  // Replaces the stem by nodes at `points`, oldest first, their segment lengths measured (tests
  // and benchmarks build stems of known shape with it).
  void set_stem(const std::vector<Vec2>& oldest_first);

  // Node i counted from the head (0).
  StemNode& node(int i) { return nodes_[nodes_.size() - 1 - static_cast<size_t>(i)]; }
  const StemNode& node(int i) const { return nodes_[nodes_.size() - 1 - static_cast<size_t>(i)]; }
  int node_count() const { return static_cast<int>(nodes_.size()); }

  float time = 0.0f;
  Vec2 target;
  float segment_length = 1.0f;
  float stem_width = 1.0f;
  float length = 0.0f;
  EnergyMeter* energy = nullptr;
  Vec3 colour{1.0f, 1.0f, 1.0f};
  SpriteRef leaf_sprite;
  SoundSlot grow_sound;
  SoundSlot hurt_sounds;

 private:
  void push_head(Vec2 at);
  // Removes the nodes i..j (from the head, inclusive).
  void erase_range(int i, int j);
  // length -= removed, never below 0.
  void shorten(float removed);
  float taper(float from_head) const;
  float sway_width(const StemNode& n, float k) const;

  std::vector<StemNode> nodes_;  // oldest first, so the head is the back
};

}  // namespace petal
