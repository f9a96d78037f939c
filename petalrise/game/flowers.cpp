// Flower blooming, separation, scattering and drawing.
#include "flowers.h"

#include <GL/gl.h>

#include <cmath>

#include "engine/tween.h"
#include "petal_resources.h"

namespace petal {

namespace {

// Pop-in springs: head and petals from 0 to full size, stiffer for a larger value.
constexpr float HEAD_STIFFNESS = 50.0f, HEAD_DAMPING = 3.5f;
constexpr float PETAL_STIFFNESS = 40.0f, PETAL_DAMPING = 3.0f;
constexpr float STEM_WIDTH = 0.35f;  // of the head's width
constexpr float STEM_STRETCH = 1.1f;

}  // namespace

// petal_count is 7 plus the draw mod 5, so 7 to 11 for a non-negative draw. The tilt is a fixed
// random angle that the head sways around.
Flower::Flower(Vec2 at, float size, float flower_value, float bloom_delay, int flower_kind, Vec2 stem_anchor,
               const FlowerLook* look)
    : head_sprite(&look->head),
      petal_sprite(&look->petal),
      stem_sprite(&look->stem),
      anchor(stem_anchor),
      petal_count(7 + random_bits15() % 5),
      tilt(random_range(-20.0f, 20.0f)),
      kind(flower_kind),
      value(flower_value),
      delay(bloom_delay) {
  // Flowers float until scatter gives them gravity.
  gravity_scale = 0.0f;
  rotation_.z = tilt;
  position_ = {at.x, at.y, 0.0f};
  // size is a radius, so the head's extent is twice it.
  size_ = {2 * size, 2 * size, 0.0f};
  color_ = {1.0f, 1.0f, 1.0f};
}

// The global tween list holds pointers to these two fields. Without removing those tweens, later
// updates would write into a destroyed flower.
Flower::~Flower() {
  TweenList::instance()->remove_for(&head_scale);
  TweenList::instance()->remove_for(&petal_scale);
}

void Flower::bloom() {
  // b is the value varied by ±15%. Stiffness scales with b, and damping gets the base damping
  // added. With b = 1, the head gets stiffness 50 and damping 7.
  const float b = value * random_range(0.85f, 1.15f);
  TweenList::instance()->add(
      make_spring_tween(&head_scale, 0.0f, 1.0f, 1.0f, HEAD_STIFFNESS * b, HEAD_DAMPING * b + HEAD_DAMPING));
  TweenList::instance()->add(
      make_spring_tween(&petal_scale, 0.0f, 1.0f, 1.0f, PETAL_STIFFNESS * b, PETAL_DAMPING * b + PETAL_DAMPING));
  // The tweens write the scales only at their next step, so zero now keeps the flower invisible
  // until then.
  head_scale = 0.0f;
  petal_scale = 0.0f;
}

void Flower::update(float dt) { age_ += dt; }

void Flower::draw_under() {
  if (!stem_sprite) return;
  // The stem quad is centred halfway from the anchor to the head, with its stretched y axis along
  // that line. Its width follows head_scale, so the stem grows with the head.
  Vec2 u{position_.x - anchor.x, position_.y - anchor.y};
  float length = 0.0f;
  normalize(u, &length);
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glTranslatef(anchor.x + u.x * length / 2, anchor.y + u.y * length / 2, 0.0f);
  glRotatef(rad_to_deg(std::atan2(u.y, u.x)) + 90.0f, 0.0f, 0.0f, 1.0f);
  glScalef(STEM_WIDTH * size_.x * head_scale, STEM_STRETCH * length, 0.0f);
  stem_sprite->draw();
  glPopMatrix();
}

void Flower::draw() {
  glColor4f(1, 1, 1, 1);
  const float w = size_.x, p = petal_scale, h = head_scale;
  const float n = static_cast<float>(petal_count);
  // All petals go out in one batched draw rather than one matrix and list each.
  petal_sprite->draw_quads([&] {
    for (int i = 0; i < petal_count; ++i) {
      const float a = static_cast<float>(i) / n;
      // A fixed per-petal value that makes petal lengths vary by ±25%; for example, with 7 petals,
      // petal 1 has a = 1/7.
      const float variation = std::sin(TWO_PI_F * 60.0f * a);
      // Petals are spaced evenly round the circle, and each sways up to 10° on a phase set by the
      // flower's height.
      const float phi = 10.0f * std::sin(TWO_PI_F * 0.6f * age_ + TWO_PI_F * a + 10.0f * position_.y) + 360.0f * a;
      const float petal_length = 0.3f * p * w * 1.65f * (1.0f + 0.25f * variation);
      // The petal's centre sits at 0.8 of the head radius plus half the petal length, so petals
      // tuck under the head.
      const float r = 0.8f * (0.5f * w * h + 0.5f * petal_length);
      const float rad = phi * PI_F / 180.0f;
      put_unit_quad(QuadPlace{}
                        .translated(position_.x + r * std::cos(rad), position_.y + r * std::sin(rad))
                        .rotated(phi)
                        .scaled(petal_length, 0.3f * 0.8f * p * w));
    }
  });
  glPushMatrix();
  glTranslatef(position_.x, position_.y, 0.0f);
  // The head sways ±8° around its tilt and wobbles ±5% in size, on phases taken from its position
  // so neighbours differ.
  glRotatef(8.0f * std::sin(10.0f * position_.x + TWO_PI_F * 0.4f * age_) + tilt, 0.0f, 0.0f, 1.0f);
  glScalef(1.0f + 0.05f * std::sin(10.0f * position_.y + TWO_PI_F * 0.6f * age_),
           1.0f + 0.05f * std::sin(10.0f * position_.x + TWO_PI_F * 0.5f * age_), 0.0f);
  glScalef(h * size_.x, h * size_.y, 0.0f);
  head_sprite->draw();
  glPopMatrix();
}

void FlowerList::load() {
  using namespace petal_files;
  const ResourceFile heads[3] = {FLOWER_HEAD, FLOWER_HEAD_SMILE, FLOWER_HEAD_THE_END};
  for (int k = 0; k < 3; ++k) {
    looks[k].head = load_sprite(heads[k].path);
    // Only the FLOWER_THE_END look uses its own petal; the stems are bounded to the picture's
    // visible area.
    looks[k].petal = load_sprite(k == FLOWER_THE_END ? FLOWER_PETAL_THE_END.path : FLOWER_PETAL.path);
    looks[k].stem = load_sprite(FLOWER_STEM.path, SpriteShape::BOUNDED);
  }
  for (const std::string& path : resource_paths(FLOWER_SPAWN)) spawn_sounds.add_variant(path);
  for (const std::string& path : resource_paths(FLOWER_POOF)) poof_sounds.add_variant(path);
}

Flower* FlowerList::spawn_flower(Vec2 at, float size, float value, float delay, int kind, Vec2 anchor) {
  // An out-of-range kind falls back to kind 0.
  const int k = kind < 0 || kind > 2 ? 0 : kind;
  return pending.spawn(at, size, value, delay, k, anchor, &looks[k]);
}

void FlowerList::update(float dt) {
  pending.for_each([&](Flower& f) {
    // When the delay runs out, the flower blooms, moves to the live list and plays both sound
    // sets, each drawing a random number.
    f.delay -= dt;
    if (f.delay > 0.0f) return;
    f.bloom();
    live.add(pending.take(&f));
    spawn_sounds.play_random(random_range(0.25f, 0.45f));
    poof_sounds.play_random(random_range(0.65f, 1.0f));
  });
  live.update_with_next(
      [dt](Flower& f, Flower* g) {
        // Separation only pairs each flower with the one passed after it, not with every other
        // flower.
        f.integrate(dt);
        f.update(dt);
        if (!g) return;
        // Overlapping neighbours push apart along the line between them (not at all when they
        // sit on the same spot).
        const float r = g->size()->x / 2 + f.size()->x / 2;
        Vec2 d{g->position()->x - f.position()->x, g->position()->y - f.position()->y};
        if (d.x * d.x + d.y * d.y >= r * r) return;
        float distance = 0.0f;
        normalize(d, &distance);
        const float overlap = r - distance;
        g->force.x += d.x * overlap;
        g->force.y += d.y * overlap;
        f.force.x -= d.x * overlap;
        f.force.y -= d.y * overlap;
      },
      [this](Flower& f) { return bottom_limit > f.position()->y + f.size()->y; });
}

void FlowerList::draw() {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  // Every stem is drawn before any head, so heads and petals cover all the stems.
  live.for_each([](Flower& f) { f.draw_under(); });
  live.draw();
}

void FlowerList::reset() {
  live.reset();
  pending.reset();
  bottom_limit = 0.0f;
}

void FlowerList::scatter() {
  live.for_each([](Flower& f) {
    // Flowers fall with doubled gravity after a random throw up and to the side. Dropping the stem
    // makes draw_under skip it, and clearing pending stops any further blooms.
    f.gravity_scale = 2.0f;
    f.velocity = {random_range(-7.0f, 7.0f), random_range(2.0f, 8.0f)};
    f.stem_sprite = nullptr;
  });
  pending.reset();
}

}  // namespace petal
