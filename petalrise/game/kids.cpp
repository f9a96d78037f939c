// Kids and rocks: spawning, falling, bouncing off the stem or cutting it; bubbles: rising and
// catching whatever they touch.
#include "kids.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "energy.h"
#include "engine/camera.h"
#include "engine/dust.h"
#include "flowers.h"
#include "petal_resources.h"
#include "plant.h"
#include "sky.h"

namespace petal {

namespace {

constexpr float KID_WIDTH = 0.6f, KID_HEIGHT = 1.0f;
constexpr float ROCK_SIZE = 1.6f;
constexpr float ROCK_GRAVITY = 0.8f;      // share of the list's gravity scale
constexpr float FROZEN_FRAME = 9999.0f;   // a held kid's animation stops
constexpr int ROCK_BURST = 30, KID_BURST = 3;
constexpr float HELD_ROCK_SHRINK = 0.9f;
constexpr float ROCK_THROB = 0.04f, ROCK_THROB_HZ = 4.0f;
constexpr float HURT_COST = 0.75f;        // energy per metre of stem lost
constexpr Vec3 SHAKE_POSITION{1.0f, 0.0f, 0.0f}, SHAKE_ROLL{0.0f, 0.0f, 2.0f};
constexpr float SHAKE_TIME = 0.6f, SHAKE_HZ = 4.0f;
constexpr int ROCK_ALARMS = 4;
constexpr float BUBBLE_FADE_IN = 0.5f;    // seconds to full opacity
constexpr float BUBBLE_WOBBLE = 0.1f;     // metres

bool is_child(const Kid& k) { return k.type != KID_ROCK; }

void burst(Kid& k, int particles) {
  const Vec3 p = *k.position();
  const Vec3 s = *k.size();
  DustList::instance()->emit(particles, kid_burst_spec(p.x, p.y, s.x, s.y, k.type == KID_ROCK));
}

}  // namespace

// ---- Kid ----

Kid::Kid(Vec2 at, int kid_type, const SpriteRef* kid_frames, float gravity)
    : type(kid_type), moved_from(at), frames(kid_frames) {
  position_ = {at.x, at.y, 0.0f};
  color_ = {1.0f, 1.0f, 1.0f};
  if (is_child(*this)) {
    size_ = {KID_WIDTH, KID_HEIGHT, 0.0f};
    frame_duration = 0.07f + random01(0.04f);
    spin = (30.0f + random01(330.0f)) * PI_F / 180.0f;
    if (random01(1.0f) < 0.5f) spin = -spin;
    gravity_scale = gravity;
  } else {
    size_ = {ROCK_SIZE, ROCK_SIZE, 0.0f};
    frame_duration = random_range(0.09f, 0.15f);
    spin = random_range(15.0f, 80.0f) * PI_F / 180.0f;
    if (random01(1.0f) < 0.5f) spin = -spin;
    gravity_scale = ROCK_GRAVITY * gravity;
  }
}

Kid::~Kid() {
  if (bubble) std::erase(bubble->held, this);
}

void Kid::update(float dt) {
  age_ += dt;
  frame_timer += dt;
  while (frame_timer > frame_duration) {
    frame_timer -= frame_duration;
    frame_index = (frame_index + 1) % KID_FRAMES;
  }
  if (state == KID_HELD) {
    const Vec3 b = *bubble->position();
    position_ = {b.x + offset.x, b.y + offset.y, 0.0f};
    frame_timer = 0.0f;
    frame_duration = FROZEN_FRAME;
    rotation_.z += dt * spin / 2;
  } else if (state == KID_FREE) {
    moved_from = {position_.x, position_.y};
    integrate(dt);
    rotation_.z += dt * spin;
  }
}

void Kid::draw() {
  if (state == KID_DEAD) return;
  const bool rock = type == KID_ROCK;
  const float c = rock && state == KID_HELD ? HELD_ROCK_SHRINK : 1.0f;
  const float w = rock && state == KID_FREE ? 1.0f + ROCK_THROB * std::sin(age_ * TWO_PI_F * ROCK_THROB_HZ) : 1.0f;
  glColor4f(color_.x, color_.y, color_.z, 1.0f);
  glPushMatrix();
  glTranslatef(position_.x, position_.y, position_.z);
  glRotatef(rad_to_deg(rotation_.z), 0.0f, 0.0f, 1.0f);
  glScalef(size_.x * c * w, size_.y * c * w, size_.z * c * w);
  frames[frame_index].draw();
  glPopMatrix();
}

void Kid::hold(Bubble* b, Vec2 at) {
  bubble = b;
  offset = at;
  state = KID_HELD;
}

void Kid::kill() {
  if (state == KID_DEAD) return;
  state = KID_DEAD;
  if (bubble) std::erase(bubble->held, this);
  bubble = nullptr;
}

// ---- KidList ----

void KidList::load() {
  using namespace petal_files;
  const ResourceFile files[3][KID_FRAMES] = {{BOY_0, BOY_1}, {GIRL_0, GIRL_1}, {ROCK_0, ROCK_1}};
  for (int t = 0; t < 3; ++t)
    for (int f = 0; f < KID_FRAMES; ++f) frames[t][f] = load_sprite(files[t][f].path);
  for (const std::string& path : resource_paths(KID_SURPRISE)) surprise_sounds.add_variant(path);
  for (const std::string& path : resource_paths(BUBBLE_SPAWN)) bubble_sounds.add_variant(path);
}

void KidList::reset() {
  kids.reset();
  spawn_x_min = spawn_x_max = spawn_y = 0.0f;
  max_kids = max_rocks = 0;
  kid_timer = rock_timer = 0.0f;
  bottom_limit = 0.0f;
  kid_interval = rock_interval = 99999.0f;
  gravity_scale = 0.0f;
  kid_count = rock_count = 0;
}

Kid* KidList::spawn_kid(Vec2 at, int type) {
  return kids.spawn(at, type, frames[std::clamp(type, 0, 2)], gravity_scale);
}

// The probe through the kid finds the stem within CONTACT_REACH above or below it. While a kid
// moves less than the probe's length a step, one frame's probe overlaps the last; a faster step
// (9.5 m/s late in a game at 30 frames a second) leaves a gap a stem can slip through, so then the
// stretch it moved along is tested too. Every stem it passed is seen at any frame rate, and at
// 60 frames a second (below 18 m/s) the contact is the probe's alone.
void KidList::touch_stem(Kid& kid) {
  const Vec3 p = *kid.position();
  auto hit = plant->hit_segment({p.x, p.y - CONTACT_REACH}, {p.x, p.y + CONTACT_REACH});
  const Vec2 step{p.x - kid.moved_from.x, p.y - kid.moved_from.y};
  if (!hit && std::hypot(step.x, step.y) > 2 * CONTACT_REACH) hit = plant->hit_segment(kid.moved_from, {p.x, p.y});
  if (!hit) return;
  if (is_child(kid)) {
    // Pushed out on the side it came from, moving away from the stem at nearly its old speed.
    Vec2 normal = hit->normal;
    float side = CONTACT_REACH;
    if (kid.velocity.y > 0.0f) {
      normal = {-normal.x, -normal.y};
      side = -CONTACT_REACH;
    }
    kid.set_position({hit->point.x, hit->point.y + side, 0.0f});
    const float speed = std::hypot(kid.velocity.x, kid.velocity.y);
    normalize(normal);
    kid.velocity = {normal.x * BOUNCE * speed, normal.y * BOUNCE * speed};
    return;
  }
  const float lost = plant->cut_at(hit->node);
  if (flowers) flowers->scatter();
  kid.kill();
  if (energy) energy->subtract(HURT_COST * lost);
  plant->hurt_sounds.play_random(1.0f);
  GpCamera::instance()->shake(SHAKE_POSITION, SHAKE_ROLL, SHAKE_TIME, SHAKE_HZ);
  if (texts) {
    char label[32];
    std::snprintf(label, sizeof label, "-%d", static_cast<int>(round_to_int(lost)));
    texts->spawn_text(label, {p.x, p.y}, 2.0f);
    for (int i = 0; i < ROCK_ALARMS; ++i) texts->spawn_text("!", {p.x, p.y}, 1.0f);
  }
}

void KidList::update(float dt) {
  kid_count = rock_count = 0;
  kids.update(
      [&](Kid& kid) {
        if (kid.state == KID_FREE && plant) touch_stem(kid);
        kid.update(dt);
      },
      [&](Kid& kid) {
        if (kid.state == KID_DEAD) {
          burst(kid, kid.type == KID_ROCK ? ROCK_BURST : KID_BURST);
          return true;
        }
        if (kid.state == KID_FREE && kid.position()->y < bottom_limit) return true;
        if (is_child(kid)) {
          ++kid_count;
        } else {
          ++rock_count;
        }
        return false;
      });

  // The timers keep running at the limit, so a freed place is refilled at once.
  kid_timer += dt;
  if (kid_count < max_kids && kid_timer > kid_interval) {
    const float x = random_range(spawn_x_min, spawn_x_max);
    spawn_kid({x, spawn_y}, random01(1.0f) < 0.5f ? KID_GIRL : KID_BOY);
    kid_timer = 0.0f;
  }
  rock_timer += dt;
  if (rock_count < max_rocks && rock_timer > rock_interval) {
    spawn_kid({random_range(spawn_x_min, spawn_x_max), spawn_y}, KID_ROCK);
    rock_timer = 0.0f;
  }
}

void KidList::draw() {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  kids.draw();
}

void KidList::kids_near(Vec2 point, float radius, std::vector<Kid*>& out) {
  out.clear();
  kids.for_each([&](Kid& k) {
    if (k.state != KID_FREE) return;
    const float dx = k.position()->x - point.x, dy = k.position()->y - point.y;
    if (dx * dx + dy * dy <= radius * radius) out.push_back(&k);
  });
}

void KidList::catchable_near(Vec2 point, float radius, std::vector<Kid*>& out) {
  kids_near(point, radius, out);
  std::erase_if(out, [](const Kid* k) { return !is_child(*k); });
}

void KidList::kill_all() {
  kids.for_each([](Kid& k) { k.kill(); });
}

void KidList::play_catch_sounds(int type) {
  if (type == KID_ROCK) {
    bubble_sounds.play_random(1.0f);
  } else {
    bubble_sounds.play_random(0.25f);
    surprise_sounds.play_random(1.0f);
  }
}

// ---- Bubble ----

Bubble::Bubble(Vec2 centre, float radius, const SpriteRef* bubble_sprite) : sprite(bubble_sprite) {
  position_ = {centre.x, centre.y, 0.0f};
  size_ = {2 * radius, 2 * radius, 0.0f};
  color_ = {1.0f, 1.0f, 1.0f};
  fx = random_range(1.0f, 3.0f);
  fy = random_range(1.0f, 3.0f);
  gravity_scale = -1.0f;  // rises to 5 m/s
}

Bubble::~Bubble() {
  // kill() takes each kid off `held`: walk a copy.
  const std::vector<Kid*> holding = held;
  for (Kid* k : holding) k->kill();
}

void Bubble::update(float dt) {
  age_ += dt;
  integrate(dt);
}

void Bubble::draw() {
  const float a = std::sin(fx * TWO_PI_F * age_), b = std::sin(fy * TWO_PI_F * age_);
  const float opacity = age_ < BUBBLE_FADE_IN ? 2.0f * age_ : 1.0f;
  glColor4f(color_.x, color_.y, color_.z, opacity);
  glPushMatrix();
  glTranslatef(position_.x, position_.y, position_.z);
  glRotatef(rad_to_deg(rotation_.z), 0.0f, 0.0f, 1.0f);
  glScalef(size_.x + BUBBLE_WOBBLE * a, size_.y + BUBBLE_WOBBLE * b, size_.z);
  sprite->draw();
  glPopMatrix();
}

// ---- BubbleList ----

void BubbleList::load() {
  sprite = load_sprite(petal_files::BUBBLE.path);
  for (const std::string& path : resource_paths(petal_files::BUBBLE_SPAWN)) spawn_sounds.add_variant(path);
  near_.reserve(64);
}

void BubbleList::reset() {
  bubbles.reset();
  top_limit = 0.0f;
}

Bubble* BubbleList::add_bubble(Vec2 centre, float radius) {
  Bubble* b = bubbles.spawn(centre, std::max(radius, MIN_RADIUS), &sprite);
  spawn_sounds.play_random(random_range(0.25f, 0.4f));
  return b;
}

void BubbleList::catch_kids(Bubble& bubble) {
  const Vec3 c = *bubble.position();
  const float r = bubble.size()->x / 2;
  kids->kids_near({c.x, c.y}, r, near_);
  for (Kid* kid : near_) {
    // Kept wholly inside the bubble: the offset is shortened to the room left for the kid.
    Vec2 d{kid->position()->x - c.x, kid->position()->y - c.y};
    const float kid_radius = KID_REACH * std::max(kid->size()->x, kid->size()->y) / 2;
    const float room = std::max(r - kid_radius, 0.0f);
    float distance = 0.0f;
    Vec2 u = d;
    normalize(u, &distance);
    if (distance > r - kid_radius) d = {u.x * room, u.y * room};
    kid->hold(&bubble, d);
    bubble.held.push_back(kid);
    kids->play_catch_sounds(kid->type);
    burst(*kid, KID_BURST);  // a rock too: the rock's own burst is for its end
    if (kid->type == KID_ROCK) {
      if (rocks_caught) ++*rocks_caught;
      if (texts) texts->spawn_text("rock!", {c.x, c.y}, 1.0f);
    } else if (texts) {
      texts->spawn_text("!", {c.x, c.y}, 0.95f);
    }
  }
}

void BubbleList::update(float dt) {
  bubbles.update(
      [&](Bubble& b) {
        b.update(dt);
        if (top_limit < b.position()->y - b.size()->x) return;  // leaving: removed below
        if (kids) catch_kids(b);
      },
      [&](Bubble& b) { return top_limit < b.position()->y - b.size()->x; });
}

void BubbleList::draw() {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  bubbles.draw();
}

}  // namespace petal
