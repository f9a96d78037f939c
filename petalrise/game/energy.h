// The plant's energy: a meter that growth spends and catches refill, shown by a progress bar
// whose display value glides after the real one.
#pragma once

#include "engine/sprite.h"

namespace petal {

class EnergyMeter {
 public:
  static constexpr float START = 280.0f;
  static constexpr float DISPLAY_RATE = 10.0f;  // share of the gap the display closes per second

  // The display tween on the global tween list (start-up).
  void attach_display();
  // value = max(v, 0), capped at the maximum when there is one; the display heads there.
  void set_value(float v);
  void add(float x) { set_value(value + x); }
  void subtract(float x) { set_value(value - (x > 0.0f ? x : 0.0f)); }

  float value = START;
  float maximum = START;
  float display = 0.0f;
};

struct ProgressBar {
  // The pictures; needs the OpenGL context.
  void load();
  // Back, then the front filling the inner area from the left in proportion to fill.
  void draw() const;

  SpriteRef back, front;
  float fill = 0.0f;  // 0..1
  float width = 22.0f, height = 1.35f, border = 0.2f;
  int horizontal_alignment = 1;  // 1: extends right of the origin, 2: left, else centred
  int vertical_alignment = 0;    // 1: above, 2: below, else centred
};

}  // namespace petal
