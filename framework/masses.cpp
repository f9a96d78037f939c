// Point masses, springs and their owning lists.
#include "masses.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "sprite.h"
#include "utility.h"

void PointMass::update(float dt) {
  if (active && !hidden && !grounded) integrate(dt);
}

// Explicit step with the acceleration held constant over dt:
//   a = clamp(F / m), x += v dt + a dt^2 / 2, v += a dt.
// The accumulator already holds the springs' forces; gravity and drag are added here. The plain
// step adds gravity alone and divides without a limit.
void PointMass::integrate(float dt) {
  const bool plain = step == Step::PLAIN;
  force_x += gravity_x * mass - (plain ? 0.0f : damping * velocity_x);
  force_y += gravity_y * mass - (plain ? 0.0f : damping * velocity_y);
  float ax, ay;
  if (plain) {
    ax = force_x / mass;
    ay = force_y / mass;
  } else {
    const float inverse_mass = 1.0f / mass;
    ax = std::clamp(force_x * inverse_mass, -ACCELERATION_LIMIT, ACCELERATION_LIMIT);
    ay = std::clamp(force_y * inverse_mass, -ACCELERATION_LIMIT, ACCELERATION_LIMIT);
  }
  x += velocity_x * dt + 0.5f * ax * dt * dt;
  y += velocity_y * dt + 0.5f * ay * dt * dt;
  velocity_x += ax * dt;
  velocity_y += ay * dt;
}

void PointMass::draw() {
  if (hidden) return;
  glColor4f(0, 0, 0, 1);  // a black silhouette shaped by the texture's alpha
  glEnable(GL_TEXTURE_2D);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glScalef(2 * radius, 2 * radius, 1);
  glCallList(sprite_list);
  glPopMatrix();
}

void Spring::attach(PointMass* a, PointMass* b) {
  end_a = a;
  end_b = b;
  refresh_cache();
}

float Spring::length() {
  refresh_cache();
  return cached_length;
}

void Spring::refresh_cache() {
  cached_dx = end_a->x - end_b->x;
  cached_dy = end_a->y - end_b->y;
  cached_length = std::sqrt(cached_dx * cached_dx + cached_dy * cached_dy);
}

// Hooke's law along the spring plus a drag on the ends' full relative velocity.
void Spring::update(float) {
  if (!active || hidden) return;
  const float e = -(cached_length - rest_length) * stiffness;
  float fx = (end_a->velocity_x - end_b->velocity_x) * -SPRING_RELATIVE_DAMPING;
  float fy = (end_a->velocity_y - end_b->velocity_y) * -SPRING_RELATIVE_DAMPING;
  if (cached_length > 0.0f) {  // coinciding ends have no direction: only the drag acts
    fx += e * cached_dx / cached_length;
    fy += e * cached_dy / cached_length;
  }
  end_a->force_x += fx;
  end_a->force_y += fy;
  end_b->force_x -= fx;
  end_b->force_y -= fy;
}

void Spring::draw() {
  if (hidden) return;
  glColor4f(0, 0, 0, active ? 1.0f : 0.5f);  // inactive springs are translucent previews
  refresh_cache();
  if (cached_length <= 0.0f) return;
  // The unit square is stood up along the spring: 90 degrees plus the spring's slope.
  const float angle = static_cast<float>(rad_to_deg(std::atan(cached_dy / cached_dx)) + 90.0);
  const float width = draw_width > 0.0f ? draw_width : 2 * std::min(end_a->radius, end_b->radius);
  glPushMatrix();
  glTranslatef(end_b->x + cached_dx / 2, end_b->y + cached_dy / 2, 0);
  glRotatef(angle, 0, 0, 1);
  glScalef(width, cached_length, 1);
  glCallList(sprite_list);
  glPopMatrix();
}

template <typename T>
void SpriteOwningList<T>::draw_all() const {
  const SpritePass pass;
  this->draw_each();
}

template class SpriteOwningList<PointMass>;
template class SpriteOwningList<Spring>;

void MassList::clear_forces() {
  for (auto& m : items) m->force_x = m->force_y = 0.0f;
}

PointMass* MassList::nearest_active(float x, float y) const {
  PointMass* best = nullptr;
  double best_d = 0.0;
  for (const auto& m : items) {
    if (!m->active) continue;
    const double d = dist_sq(x, y, m->x, m->y);
    if (!best || d < best_d) {  // strict: ties keep the earlier element
      best = m.get();
      best_d = d;
    }
  }
  return best;
}

NearestPair MassList::two_nearest_active(float x, float y) const {
  NearestPair pair;
  if (items.size() < 2) return pair;
  double best_d = 1e10, second_d = 1e10;
  for (const auto& m : items) {
    if (!m->active) continue;
    const double d = dist_sq(x, y, m->x, m->y);
    if (d < best_d) {
      pair.second = pair.nearest;
      second_d = best_d;
      pair.nearest = m.get();
      best_d = d;
    } else if (d < second_d) {
      pair.second = m.get();
      second_d = d;
    }
  }
  return pair;
}

bool SpringList::connected(const PointMass* a, const PointMass* b) const {
  for (const auto& s : items) {
    if (!s->active) continue;
    if ((s->end_a == a && s->end_b == b) || (s->end_a == b && s->end_b == a)) return true;
  }
  return false;
}

int SpringList::neighbours(const PointMass* mass, PointMass** out, int max) const {
  int n = 0;
  for (const auto& s : items) {
    if (n >= max) break;
    if (!s->active) continue;
    if (s->end_a == mass) out[n++] = s->end_b;
    else if (s->end_b == mass) out[n++] = s->end_a;
  }
  return n;
}
