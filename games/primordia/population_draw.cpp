// The herd's drawing: every shadow and splatter first, then the creatures back to front with
// the selection ring behind the hovered one.
#include <GL/gl.h>

#include <cmath>

#include "creature_draw.h"
#include "population.h"
#include "sprite.h"
#include "utility.h"

namespace {

constexpr float RING_SIZE = 2;     // times growth x depth scale
constexpr float RING_PULSE = 0.06f;
constexpr double RING_PULSE_RATE = 1 / 18.0;  // of the ring angle's value, taken as radians

void draw_ring(const Creature& c, double angle, unsigned list) {
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glTranslatef(c.head_x(), c.head_y(), 0);
  glRotatef(wrap_degrees(angle), 0, 0, 1);
  const float pulse = static_cast<float>(std::sin(angle * RING_PULSE_RATE));
  const float s = RING_SIZE * c.scale() * (1 + RING_PULSE * pulse);
  glScalef(s, s, 1);
  glCallList(list);
  glPopMatrix();
}

}  // namespace

void CreaturePopulation::draw() {
  for (unsigned list : lists_to_free) glDeleteLists(list, 1);
  lists_to_free.clear();

  const SpritePass pass;  // one for the whole herd: every part blends and tests alpha alike
  for (const auto& c : live) draw_creature_shadow(*c);
  for (const auto& c : live) {
    if (c.get() == hovered) draw_ring(*c, ring_angle, ring_list);
    draw_creature(*c);
  }
}
