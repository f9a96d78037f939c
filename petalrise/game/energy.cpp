// The energy meter and the HUD's bar.
#include "energy.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/tween.h"
#include "petal_resources.h"

namespace petal {

namespace {
TweenList& tweens() { return *TweenList::instance(); }
}  // namespace

void EnergyMeter::attach_display() {
  tweens().add(make_approach_tween(&display, display, value, DISPLAY_RATE, true));
}

void EnergyMeter::set_value(float v) {
  value = std::max(v, 0.0f);
  if (maximum > 0.0f && value > maximum) value = maximum;
  if (FloatTween* t = tweens().find(&display)) t->target = value;
}

void ProgressBar::load() {
  back = load_sprite(petal_files::BAR_BACK.path);
  front = load_sprite(petal_files::BAR_FRONT.path);
}

namespace {
// Offset of the bar's centre from its origin along one axis.
float align_offset(int alignment, float extent) {
  if (alignment == 1) return extent / 2;
  if (alignment == 2) return -extent / 2;
  return 0.0f;
}
}  // namespace

void ProgressBar::draw() const {
  const float ox = align_offset(horizontal_alignment, width);
  const float oy = align_offset(vertical_alignment, height);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glPushMatrix();
  glTranslatef(ox, oy, 0.0f);
  glScalef(width, height, 0.0f);
  back.draw();
  glPopMatrix();
  glPushMatrix();
  glTranslatef(ox, oy, 0.0f);
  glScalef(std::max(width - 2 * border, 0.0f), std::max(height - 2 * border, 0.0f), 0.0f);
  // In the unit square: shift left by the empty share, then shrink to the filled share.
  glTranslatef(-(1.0f - fill) / 2, 0.0f, 0.0f);
  glScalef(fill, 1.0f, 1.0f);
  front.draw();
  glPopMatrix();
}

}  // namespace petal
