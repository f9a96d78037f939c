// Finding a free goo ball in a capture of the tower programs: its body is dark purple, unlike the
// pure black tower and the light sky and grass. Used by their end-to-end tests and the README
// picture run.
#pragma once

#include "harness.h"

namespace goo_pixels {

inline bool goo_coloured(e2e::Rgb c) {
  return c.r >= 20 && c.r <= 70 && c.g >= 15 && c.g <= 65 && c.b >= 35 && c.b <= 95 && c.b > c.r + 8;
}

struct Pixel {
  int x = -1, y = -1;
};

// The centre of the densest patch of goo-ball colour inside `area`, or (-1, -1).
inline Pixel find_goo_ball(const e2e::Capture& c, e2e::Rect area) {
  constexpr int STEP = 4, BOX = 12;
  Pixel best;
  int best_count = 6;  // a patch this small is noise
  for (int y = area.y; y < area.y + area.height; y += STEP) {
    for (int x = area.x; x < area.x + area.width; x += STEP) {
      int count = 0;
      for (int dy = -BOX; dy <= BOX; dy += 3) {
        for (int dx = -BOX; dx <= BOX; dx += 3) count += goo_coloured(c.at(x + dx, y + dy));
      }
      if (count > best_count) {
        best_count = count;
        best = {x, y};
      }
    }
  }
  return best;
}

}  // namespace goo_pixels
