// The plant's steering, growth, loop geometry, cuts, hit test and drawing.
#include "plant.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "energy.h"
#include "engine/dust.h"
#include "petal_resources.h"

namespace petal {

namespace {

constexpr float WANDER_SWING = 1.6f;      // metres either side of the camera
constexpr float WANDER_HZ = 0.15f;
constexpr float WANDER_HEIGHT = 0.33f;    // share of the camera height above its centre
constexpr float FULL_VOLUME_GAP = 9.0f;   // metres from head to target at full grow volume
constexpr float TAPER_LENGTH = 4.0f;      // metres over which the stem narrows to the head
constexpr float SWAY = 0.03f;             // metres of sway at full width
constexpr float LEAF_ASPECT = 0.45f;
constexpr int LOOP_DUST_PER_NODE = 2;

float distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }
Vec2 at(const StemNode& n) { return {n.x, n.y}; }

// Whether the bounding boxes of segments a-b and c-d meet (edges included): segments whose boxes
// do not meet cannot cross.
bool boxes_meet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  return std::max(a.x, b.x) >= std::min(c.x, d.x) && std::min(a.x, b.x) <= std::max(c.x, d.x) &&
         std::max(a.y, b.y) >= std::min(c.y, d.y) && std::min(a.y, b.y) <= std::max(c.y, d.y);
}

}  // namespace

// Segment a-b against c-d, solved for the parameters u (along a-b) and v (along c-d).
std::optional<Vec2> segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float den = (b.y - a.y) * (d.x - c.x) - (d.y - c.y) * (b.x - a.x);
  if (den == 0.0f) return std::nullopt;
  const float u = ((d.x - c.x) * (c.y - a.y) - (d.y - c.y) * (c.x - a.x)) / den;
  const float v = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / den;
  if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f) return std::nullopt;
  return Vec2{c.x + v * (d.x - c.x), c.y + v * (d.y - c.y)};
}

void Plant::load() {
  leaf_sprite = load_sprite(petal_files::LEAF.path);
  grow_sound.load_loop(petal_files::LOOP_PLANT_GROW.path);
  for (const std::string& path : resource_paths(petal_files::PLANT_HURT)) hurt_sounds.add_variant(path);
}

void Plant::reset(EnergyMeter* energy_meter) {
  time = 0.0f;
  nodes_.clear();
  target = {};
  length = 0.0f;
  grow_sound.stop();
  grow_sound.play(0.0f);
  colour = {0.0f, 0.0f, 0.0f};
  stem_width = 0.7f;
  segment_length = 0.35f;
  energy = energy_meter;
}

void Plant::steer(bool held, Vec2 world_mouse, float play_time, const Vec3& camera, float dt) {
  if (held) {
    target = world_mouse;
  } else {
    const Vec2 goal{camera.x + WANDER_SWING * std::sin(play_time * TWO_PI_F * WANDER_HZ),
                    camera.y + WANDER_HEIGHT * camera.z};
    Vec2 d{goal.x - target.x, goal.y - target.y};
    float gap = 0.0f;
    normalize(d, &gap);
    const float step = std::min(gap, WANDER_SPEED * dt);
    target.x += d.x * step;
    target.y += d.y * step;
  }
  trim_below(camera.y - camera.z - TRIM_MARGIN);
}

void Plant::trim_below(float y) {
  size_t oldest_kept = 0;
  while (oldest_kept < nodes_.size() && nodes_[oldest_kept].y < y) ++oldest_kept;
  nodes_.erase(nodes_.begin(), nodes_.begin() + static_cast<long>(oldest_kept));
}

void Plant::push_head(Vec2 p) {
  StemNode n;
  n.x = p.x;
  n.y = p.y;
  nodes_.push_back(n);
}

void Plant::update(float dt) {
  time += dt;
  while (nodes_.size() < 2) push_head(target);

  // The head covers the share HEAD_PULL * dt of its gap to the target.
  StemNode& head = node(0);
  Vec2 d{target.x - head.x, target.y - head.y};
  float gap = 0.0f;
  normalize(d, &gap);
  head.x += d.x * dt * gap * HEAD_PULL;
  head.y += d.y * dt * gap * HEAD_PULL;
  const float loudness = std::min(gap / FULL_VOLUME_GAP, 1.0f);
  grow_sound.set_volume(loudness * loudness);

  const float s = distance(at(node(0)), at(node(1)));
  node(0).segment_length = s;
  if (s < segment_length) return;
  push_head(at(node(0)));  // the old head becomes node 1
  length += s;
  if (energy) energy->set_value(energy->value - std::max(GROWTH_COST * s, 0.0f));
  if (random01(1.0f) < LEAF_CHANCE) {
    StemNode& grown = node(1);
    const StemNode& after = node(2);
    grown.has_leaf = true;
    grown.leaf_scale = random_range(0.4f, 1.0f);
    const float side = random_sign(0.5f);
    grown.leaf_angle = rad_to_deg(std::atan2(grown.y - after.y, grown.x - after.x) + side * PI_F / 4) - 90.0f;
  }
}

void Plant::set_stem(const std::vector<Vec2>& oldest_first) {
  nodes_.clear();
  for (size_t i = 0; i < oldest_first.size(); ++i) {
    push_head(oldest_first[i]);
    if (i > 0) nodes_.back().segment_length = distance(oldest_first[i], oldest_first[i - 1]);
  }
}

Vec2 Plant::head_position() const { return nodes_.empty() ? Vec2{} : at(node(0)); }

std::optional<Plant::Loop> Plant::find_loop(float skip, float reach) {
  if (node_count() < 5) return std::nullopt;
  if (node(1).loop_mark) return std::nullopt;
  const Vec2 probe_a = at(node(0)), probe_b = at(node(2));
  // The probe spans nodes 0 to 2; the segments touching it (from nodes 1 and 2) would meet it at
  // a shared end, so the first segment tested starts at node 3.
  constexpr int FIRST_DISJOINT = 3;
  float along = node(0).segment_length;
  for (int i = 1; i + 1 < node_count(); ++i) {
    along += node(i).segment_length;
    if (node(i).loop_mark || along > reach) return std::nullopt;
    if (along < skip || i < FIRST_DISJOINT) continue;
    if (auto p = segments_cross(probe_a, probe_b, at(node(i)), at(node(i + 1)))) {
      node(i).loop_mark = true;
      node(0).loop_mark = true;
      return Loop{*p, i};
    }
  }
  return std::nullopt;
}

Plant::LoopShape Plant::loop_shape(int n) const {
  LoopShape shape;
  const int count = std::min(n, node_count());
  if (node_count() < 3 || count <= 0) return shape;
  for (int i = 0; i < count; ++i) {
    shape.centre.x += node(i).x;
    shape.centre.y += node(i).y;
  }
  shape.centre.x /= static_cast<float>(count);
  shape.centre.y /= static_cast<float>(count);
  for (int i = 0; i < count; ++i) shape.radius += distance(shape.centre, at(node(i)));
  shape.radius /= static_cast<float>(count);
  return shape;
}

void Plant::erase_range(int i, int j) {
  // From the head, i..j inclusive, is oldest-first size-1-j .. size-1-i.
  const auto first = nodes_.end() - 1 - j;
  const auto last = nodes_.end() - i;
  nodes_.erase(first, last);
}

// The head's own segment has not been added to the length yet (it is added when the next node is
// laid), so a cut through it can remove more than was grown: the length stops at 0.
void Plant::shorten(float removed) { length = std::max(length - removed, 0.0f); }

float Plant::cut_loop(int n) {
  if (node_count() < 3 || n < 1 || n >= node_count()) return 0.0f;
  float removed = node(0).segment_length;
  for (int i = 1; i <= n; ++i) removed += node(i).segment_length;
  erase_range(1, n);
  shorten(removed);
  return removed;
}

float Plant::cut_at(int n) {
  if (n < 0 || n >= node_count()) return 0.0f;
  float removed = 0.0f;
  for (int i = 0; i <= n; ++i) removed += node(i).segment_length;
  if (n > 0) erase_range(0, n - 1);
  shorten(removed);
  return removed;
}

std::optional<Plant::Hit> Plant::hit_segment(Vec2 from, Vec2 to) const {
  for (int i = 0; i + 1 < node_count(); ++i) {
    const Vec2 a = at(node(i)), b = at(node(i + 1));
    // Every falling kid probes the whole stem each frame and nearly all of it is far away: the
    // box test turns those segments down before the crossing's divisions.
    if (!boxes_meet(a, b, from, to)) continue;
    if (auto p = segments_cross(a, b, from, to)) {
      Vec2 normal{b.y - a.y, -(b.x - a.x)};
      if (normal.y < 0.0f) normal = {-normal.x, -normal.y};
      return Hit{*p, normal, i};
    }
  }
  return std::nullopt;
}

void Plant::emit_loop_dust(int n) const {
  const int count = std::min(n, node_count());
  for (int i = 0; i < count; ++i) {
    const StemNode& s = node(i);
    DustList::instance()->emit(LOOP_DUST_PER_NODE, loop_burst_spec(s.x, s.y, s.segment_length, colour));
  }
}

// Width factor: the stem narrows to a point over its first metres from the head.
float Plant::taper(float from_head) const { return from_head < TAPER_LENGTH ? from_head / TAPER_LENGTH : 1.0f; }

float Plant::sway_width(const StemNode& n, float k) const {
  return SWAY * k * std::sin(n.y - TWO_PI_F * time) + stem_width / 2 * k;
}

void Plant::draw() const {
  if (node_count() < 2) return;
  const float h = stem_width / 2;

  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glColor4f(colour.x, colour.y, colour.z, 1.0f);
  float from_head = 0.0f;
  leaf_sprite.draw_quads([&] {
    for (int i = 0; i < node_count(); ++i) {
      const StemNode& n = node(i);
      if (n.has_leaf) {
        const float k = taper(from_head);
        put_unit_quad(QuadPlace{}
                          .translated(n.x, n.y)
                          .rotated(n.leaf_angle)
                          .translated(0.0f, SWAY * k * std::sin(n.y - TWO_PI_F * time) + h * k)
                          .scaled(LEAF_ASPECT * k * n.leaf_scale, k * n.leaf_scale)
                          .translated(0.0f, 0.5f));  // the leaf's base at the stem
      }
      from_head += n.segment_length;
    }
  });

  glDisable(GL_TEXTURE_2D);
  glBegin(GL_TRIANGLE_STRIP);
  from_head = 0.0f;
  for (int i = 0; i < node_count(); ++i) {
    const StemNode& n = node(i);
    const StemNode& next = i + 1 < node_count() ? node(i + 1) : n;
    const float w = sway_width(n, taper(from_head));
    Vec2 d{next.x - n.x, next.y - n.y};
    float len = 0.0f;
    normalize(d, &len);  // a zero direction stays zero: the band closes to a point
    glVertex2f(n.x - d.y * w, n.y + d.x * w);
    glVertex2f(n.x + d.y * w, n.y - d.x * w);
    from_head += n.segment_length;
  }
  glEnd();
}

}  // namespace petal
