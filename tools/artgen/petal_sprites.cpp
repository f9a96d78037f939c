// petalrise's sprites. Every one is a unit quad in the game, stretched to a size in world units,
// so each picture has the proportions of its place: the ground 30 x 15, the signs 12 x 6, the
// bar 22 x 1.35, the leaf 0.45 x 1, the children 0.6 x 1, the petals 2 x 1. Pictures the game
// draws white show their colours; the leaf is tinted black and only its alpha counts.
//
// The game samples only the full-size picture (no smaller levels), so a picture much more than
// twice its size on screen would lose its outlines to aliasing: the small sprites (children,
// leaf, petals) are drawn at twice their size and shrunk to about twice what the screen shows.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "petal_art.h"
#include "style.h"
#include "text.h"

namespace artgen::petal {

namespace {

using namespace style;

constexpr float PI = 3.14159265f;

const Rgba WOOD_LIGHT = hex(0xD39A5F);
const Rgba WOOD_DARK = hex(0xA66A37);
const Rgba SKIN = hex(0xF6C9A0);
const Rgba SKIN_SHADE = hex(0xE2A77D);
const Rgba HEAD_CENTRE = hex(0xFFE066);
const Rgba HEAD_EDGE = hex(0xF4A340);
const Rgba GOLD_LIGHT = hex(0xFFF3B0);
const Rgba GOLD_DEEP = hex(0xF59E0B);
const Rgba MOUTH = hex(0x8C2F39);

// A polygon traced by `point` at n + 1 steps of t from 0 to 1.
template <typename Point>
Shape traced(int n, Point point) {
  std::vector<float> xy;
  for (int i = 0; i <= n; ++i) {
    const auto [x, y] = point(static_cast<float>(i) / n);
    xy.push_back(x);
    xy.push_back(y);
  }
  return polygon(xy);
}

// A five-pointed star.
Shape star(float cx, float cy, float r) {
  return traced(10, [&](float t) {
    const float a = -PI / 2 + t * 2 * PI, k = (static_cast<int>(std::lround(t * 10)) % 2) ? 0.45f : 1.0f;
    return std::pair{cx + std::cos(a) * r * k, cy + std::sin(a) * r * k};
  });
}

// A leaf or petal blade from its base (ax, ay) to its tip (bx, by), `width` across at the widest
// (the fraction `peak` of the way), at least `neck` across at the base. A lower `fullness` rounds
// the tip.
Shape blade(float ax, float ay, float bx, float by, float width, float neck, float peak = 0.4f, float fullness = 0.9f) {
  const int N = 32;
  const float len = std::hypot(bx - ax, by - ay), ux = (bx - ax) / len, uy = (by - ay) / len;
  const float skew = std::log(0.5f) / std::log(peak);
  std::vector<float> xy;
  auto half = [&](float t) {
    return std::max(0.5f * neck * (1 - t), 0.5f * width * std::pow(std::sin(PI * std::pow(t, skew)), fullness));
  };
  for (int side : {1, -1})  // out along one side, back along the other
    for (int i = 0; i <= N; ++i) {
      const float t = static_cast<float>(side > 0 ? i : N - i) / N, h = side * half(t);
      xy.push_back(ax + ux * len * t - uy * h);
      xy.push_back(ay + uy * len * t + ux * h);
    }
  return polygon(xy);
}

// A round flower head filling a square of side s: a warm disc in an ink rim.
void head_disc(Canvas& c, float s, const Rgba& middle, const Rgba& edge) {
  const float m = s / 2, r = s * 0.45f;
  outlined(c, circle(m, m, r), radial_gradient(m - r * 0.3f, m - r * 0.3f, r * 1.4f, {{0, middle}, {1, edge}}), s * 0.025f);
  c.fill(ellipse(m - r * 0.35f, m - r * 0.45f, r * 0.32f, r * 0.2f), with_alpha(WHITE, 0.4f), s * 0.05f);
}

// Rosy cheeks and a smile on a head of side s; `grin` opens the mouth.
void happy_face(Canvas& c, float s, bool grin) {
  const float m = s / 2;
  for (float side : {-1.0f, 1.0f}) {
    const float ex = m + side * s * 0.15f, ey = m - s * 0.07f;
    if (grin) {
      c.fill(arc(ex, ey + s * 0.03f, s * 0.065f, 1.15f * PI, 1.85f * PI, s * 0.03f), INK);  // eyes shut with joy
    } else {
      c.fill(ellipse(ex, ey, s * 0.045f, s * 0.07f), INK);
      c.fill(circle(ex + s * 0.015f, ey - s * 0.025f, s * 0.016f), WHITE);
    }
    c.fill(circle(m + side * s * 0.25f, m + s * 0.07f, s * 0.06f), with_alpha(CORAL, 0.45f), s * 0.04f);
  }
  if (grin) {
    const Shape mouth = intersect(circle(m, m + s * 0.06f, s * 0.17f), rounded_rect(0, m + s * 0.06f, s, s, 0));
    outlined(c, mouth, solid(MOUTH), s * 0.012f);
    c.fill(intersect(circle(m, m + s * 0.22f, s * 0.08f), mouth), CORAL);
  } else {
    c.fill(arc(m, m + s * 0.02f, s * 0.15f, 0.2f * PI, 0.8f * PI, s * 0.035f), INK);
  }
}

// A petal pointing right, its narrow base at the middle of the left edge (2 : 1 picture).
Canvas petal(const Rgba& base, const Rgba& tip) {
  const int W = 128, H = 64;
  Canvas c(W, H);
  const Shape body = blade(2, H / 2.0f, W - 4.0f, H / 2.0f, H - 8.0f, 8, 0.62f, 0.45f);
  outlined(c, body, linear_gradient(0, 0, W, 0, {{0, base}, {1, tip}}), 2.5f);
  c.fill(tapered(14, H / 2.0f, 100, H / 2.0f - 5, 1.5f, 5), with_alpha(WHITE, 0.35f), 2);
  return c;
}

// A falling child, 3 : 5. Frame 0 and 1 swap which arm and leg fly up.
struct Child {
  Rgba shirt, hair;
  bool girl;
};

void child(Canvas& c, const Child& k, int frame) {
  const bool a = frame % 2 == 0;
  const float rim = 2.5f;
  // Legs kicking, shoes at their ends.
  const float lx = a ? 30 : 38, rx = a ? 62 : 70, ly = a ? 136 : 146, ry = a ? 146 : 134;
  outlined(c, capsule(42, 104, lx, ly, 6.5f), solid(SKIN), rim);
  outlined(c, capsule(54, 104, rx, ry, 6.5f), solid(SKIN), rim);
  outlined(c, ellipse(lx - 3, ly + 6, 9, 6), solid(INK_SOFT), 1.5f);
  outlined(c, ellipse(rx + 3, ry + 6, 9, 6), solid(INK_SOFT), 1.5f);
  // Arms flailing: one up, one out, swapped in the other frame.
  const float hlx = a ? 13 : 10, hly = a ? 24 : 84, hrx = a ? 86 : 84, hry = a ? 80 : 22;
  outlined(c, capsule(36, 68, hlx, hly, 5.5f), solid(k.shirt), rim);
  outlined(c, capsule(60, 68, hrx, hry, 5.5f), solid(k.shirt), rim);
  outlined(c, circle(hlx, hly, 6.5f), solid(SKIN), rim);
  outlined(c, circle(hrx, hry, 6.5f), solid(SKIN), rim);
  // Body: a dress for the girl, shirt and shorts for the boy.
  if (k.girl) {
    outlined(c, polygon({36, 58, 60, 58, 74, 114, 22, 114}),
             linear_gradient(0, 58, 0, 114, {{0, k.shirt}, {1, darken(k.shirt, 0.2f)}}), rim);
    c.fill(capsule(26, 108, 70, 108, 2.5f), with_alpha(WHITE, 0.75f));
  } else {
    outlined(c, rounded_rect(34, 96, 62, 114, 5), solid(hex(0x37415C)), rim);
    outlined(c, rounded_rect(31, 58, 65, 104, 10), linear_gradient(0, 58, 0, 104, {{0, k.shirt}, {1, darken(k.shirt, 0.2f)}}), rim);
    c.fill(capsule(34, 80, 62, 80, 3), with_alpha(WHITE, 0.7f));
  }
  // Head: hair behind and on top, a face in fright.
  const float hx = 48, hy = 36, hr = 21;
  if (k.girl) {
    for (float side : {-1.0f, 1.0f}) {  // pigtails blown up by the fall
      outlined(c, ellipse(hx + side * 24, hy - 16 + (a == (side > 0) ? -4 : 0), 8, 12), solid(k.hair), rim);
      outlined(c, circle(hx + side * 19, hy - 8, 4), solid(CORAL), 1.5f);
    }
  }
  outlined(c, circle(hx, hy, hr), radial_gradient(hx - 7, hy - 8, hr * 1.6f, {{0, SKIN}, {1, SKIN_SHADE}}), rim);
  const Shape cap = intersect(circle(hx, hy, hr), rounded_rect(hx - hr - 2, hy - hr - 2, hx + hr + 2, hy - 8, 6));
  if (k.girl) {
    outlined(c, unite(cap, ellipse(hx - 8, hy - 10, 11, 6)), solid(k.hair), 1.5f);
  } else {
    outlined(c, unite(cap, polygon({hx - 6, hy - 18, hx + 2, hy - 30, hx + 5, hy - 19, hx + 12, hy - 28, hx + 13, hy - 15})),
             solid(k.hair), 1.5f);
  }
  for (float side : {-1.0f, 1.0f}) {
    outlined(c, ellipse(hx + side * 8, hy, 5, 6.5f), solid(WHITE), 1.5f);
    c.fill(circle(hx + side * 8, hy + (a ? -1.0f : 1.0f), 2.6f), INK);
    c.fill(capsule(hx + side * 5, hy - 10, hx + side * 12, hy - 12, 1.3f), INK);  // brows raised
  }
  outlined(c, ellipse(hx, hy + 12, 4, a ? 5.5f : 4.5f), solid(MOUTH), 1.2f);  // "oh!"
}

}  // namespace

// ---- scenery ------------------------------------------------------------------------------------

Canvas ground(int) {
  // 30 x 15 world units in 1024 x 512 (the screen shows it about that large): soil from the top
  // tenth (51 rows) down, grass along its edge, blades poking up into the transparent strip above.
  // Drawn in units of 2 pixels.
  const int W = 1024, H = 512;
  const float P = 2, w = W / P, h = H / P, TOP = 24;
  Canvas c(W, H);
  Random rnd(81);
  c.fill(rounded_rect(-20, TOP * P, W + 20.0f, H + 20.0f, 0), linear_gradient(0, TOP * P, 0, H, {{0, SOIL}, {1, SOIL_DARK}}));
  for (int k = 0; k < 4; ++k) {  // darker layers of earth
    const float y0 = TOP + 40 + 48 * k, amp = rnd.between(4, 9), phase = rnd.between(0, 6);
    const Shape band = traced(48, [&](float t) {
      const bool back = t > 0.5f;
      const float u = back ? 2 - 2 * t : 2 * t;
      return std::pair{P * (-4 + (w + 8) * u), P * (y0 + amp * std::sin(u * 7 + phase) + (back ? 14.0f : 0.0f))};
    });
    c.fill(band, with_alpha(SOIL_DARK, 0.35f), 3 * P);
  }
  for (int i = 0; i < 90; ++i) {  // pebbles
    const float x = rnd.between(0, w) * P, y = rnd.between(TOP + 16, h - 4) * P, r = rnd.between(2, 6.5f) * P;
    const Rgba stone = mix(hex(0x9C8D7E), hex(0x6E5E50), rnd.uniform());
    outlined(c, ellipse(x, y, r * 1.3f, r), solid(stone), 0.6f * P);
    c.fill(ellipse(x - r * 0.3f, y - r * 0.35f, r * 0.6f, r * 0.35f), with_alpha(WHITE, 0.3f), P);
  }
  for (int i = 0; i < 7; ++i) {  // roots from the grass down
    float x = rnd.between(10, w - 10) * P, y = (TOP + 4) * P;
    for (int s = 0; s < 6; ++s) {
      const float nx = x + rnd.between(-10, 10) * P, ny = y + rnd.between(8, 16) * P;
      c.fill(tapered(x, y, nx, ny, (1.6f - 0.22f * s) * P, (1.4f - 0.22f * s) * P), with_alpha(hex(0x3E2716), 0.45f));
      x = nx, y = ny;
    }
  }
  c.fill(rounded_rect(-10, TOP * P, W + 10.0f, (TOP + 18) * P, 0),
         linear_gradient(0, TOP * P, 0, (TOP + 18) * P, {{0, with_alpha(INK, 0.35f)}, {1, with_alpha(INK, 0)}}));
  // The turf: a wavy green band with blades above it.
  const Shape turf = traced(96, [&](float t) {
    const bool back = t > 0.5f;
    const float u = back ? 2 - 2 * t : 2 * t;
    return std::pair{P * (-6 + (w + 12) * u), P * (back ? TOP + 8 + 3 * std::sin(u * 41) : 16 + 3 * std::sin(u * 29))};
  });
  c.fill(turf, linear_gradient(0, 12 * P, 0, (TOP + 10) * P, {{0, GRASS_LIGHT}, {0.5f, GRASS}, {1, GRASS_DARK}}));
  for (float x = 2; x < w; x += rnd.between(2, 5)) {
    const float tall = rnd.between(6, 16), lean = rnd.between(-5, 5);
    c.fill(tapered(x * P, 20 * P, (x + lean) * P, (20 - tall) * P, 1.8f * P, 0.4f * P), mix(GRASS, GRASS_LIGHT, rnd.uniform()));
  }
  return c;
}

Canvas tutorial_sign(int number) {
  // A wooden board with a sprig of the vine on its corner and two short lines in the display face.
  static const std::vector<std::string> LINES[3] = {
      {"Hold the mouse", "to steer the vine"},
      {"Loop the vine round", "falling kids"},
      {"Empty loops blow", "bubbles that", "catch rocks"},
  };
  const std::vector<std::string>& text = LINES[std::clamp(number, 1, 3) - 1];
  const int W = 512, H = 256;
  Canvas c(W, H);
  const float x0 = 14, y0 = 20, x1 = W - 14.0f, y1 = H - 20.0f;
  outlined(c, rounded_rect(x0, y0, x1, y1, 26), linear_gradient(0, y0, 0, y1, {{0, WOOD_LIGHT}, {1, WOOD_DARK}}), 5);
  Random rnd(90 + number);
  for (int plank = 1; plank < 3; ++plank) {  // three planks
    const float y = y0 + (y1 - y0) * plank / 3;
    c.fill(capsule(x0 + 4, y, x1 - 4, y, 1.6f), with_alpha(darken(WOOD_DARK, 0.35f), 0.7f));
  }
  for (int i = 0; i < 14; ++i) {  // grain
    const float y = rnd.between(y0 + 10, y1 - 10), x = rnd.between(x0 + 20, x1 - 160), len = rnd.between(60, 150);
    c.fill(capsule(x, y, x + len, y + rnd.between(-2, 2), 1.0f), with_alpha(darken(WOOD_DARK, 0.3f), 0.3f));
  }
  for (float nx : {x0 + 16, x1 - 16})
    for (float ny : {y0 + 16, y1 - 16}) c.fill(circle(nx, ny, 4), INK_SOFT);
  // A sprig of the vine along the top edge from the left corner, leaves on alternate sides.
  float px = x0 - 6, py = y0 + 44;
  for (int s = 0; s < 12; ++s) {
    const float a = -0.65f + s * 0.07f, nx = px + std::cos(a) * 16, ny = py + std::sin(a) * 16;
    c.fill(tapered(px, py, nx, ny, 4.5f - 0.3f * s, 4.2f - 0.3f * s), GRASS_DARK);
    if (s % 2 == 1) {
      const float side = s % 4 == 1 ? -1.0f : 1.0f, la = a + side * 0.9f, len = 24 - s;
      outlined(c, blade(nx, ny, nx + std::cos(la) * len, ny + std::sin(la) * len, len * 0.5f, 2), solid(GRASS), 1.5f);
    }
    px = nx, py = ny;
  }
  // The lines, one size for all, fitted into the board.
  const int n = static_cast<int>(text.size());
  float size = n > 2 ? 54 : 62;
  for (const std::string& line : text) size = std::min(size, fit_size(line, size, x1 - x0 - 70));
  const float spacing = size * (n > 2 ? 1.05f : 1.15f);
  const Lettering words{solid(CREAM), INK, 4, 4};
  for (int i = 0; i < n; ++i)
    letter(c, text[i], W / 2.0f, (y0 + y1) / 2 + (i - (n - 1) / 2.0f) * spacing + size * 0.35f, size, Align::Centre, words);
  return c;
}

// ---- energy bar ---------------------------------------------------------------------------------

Canvas bar_back(int) {
  // 22 x 1.35 units in 512 x 32; the fill is drawn 0.2 units inside, about 5 pixels.
  const int W = 512, H = 32;
  Canvas c(W, H);
  c.fill(rounded_rect(1, 1, W - 1.0f, H - 1.0f, 14), with_alpha(INK, 0.9f));
  c.fill(rounded_rect(5, 5, W - 5.0f, H - 5.0f, 10), hex(0x0D0B16));
  c.fill(capsule(16, 3, W - 16.0f, 3, 1), with_alpha(WHITE, 0.2f));
  return c;
}

Canvas bar_front(int) {
  // Near white, so the game's red flash tints it; a glossy band along the top.
  const int W = 512, H = 32;
  Canvas c(W, H);
  c.fill(rounded_rect(0, 0, W, H, 9), linear_gradient(0, 0, 0, H, {{0, WHITE}, {0.55f, hex(0xF1F4F7)}, {1, hex(0xD5DCE4)}}));
  c.fill(rounded_rect(6, 3, W - 6.0f, 11, 4), with_alpha(WHITE, 0.8f), 2);
  return c;
}

// ---- the plant and its flowers ------------------------------------------------------------------

Canvas leaf(int) {
  // 0.45 : 1, at most 38 pixels tall in play. The stalk meets the bottom edge at its middle,
  // where the game fixes it to the stem.
  const int W = 72, H = 160;
  Canvas c(W, H);
  const float x = W / 2.0f;
  c.fill(capsule(x, H - 3.5f, x, H - 30, 3.5f), WHITE);
  c.fill(blade(x, H - 26, x, 3, W - 6.0f, 6), WHITE);
  // Veins in light grey: invisible under the black tint, but they shape the leaf when drawn white.
  c.fill(tapered(x, H - 26, x + 2, 14, 1.8f, 0.6f), hex(0xE4E9E4));
  for (int k = 1; k < 6; ++k) {
    const float y = H - 26 - k * 20.0f, reach = (W / 2.0f - 8) * std::sin(PI * k / 6.5f);
    for (float side : {-1.0f, 1.0f}) c.fill(tapered(x, y, x + side * reach, y - 16, 1.2f, 0.4f), hex(0xE4E9E4));
  }
  return c.downscaled(2);
}

Canvas flower_head(int) {
  const int S = 128;
  Canvas c(S, S);
  head_disc(c, S, HEAD_CENTRE, HEAD_EDGE);
  for (int i = 1; i < 60; ++i) {  // seeds in a sunflower spiral
    const float a = i * 2.3999632f, r = S * 0.052f * std::sqrt(static_cast<float>(i));
    c.fill(circle(S / 2.0f + std::cos(a) * r, S / 2.0f + std::sin(a) * r, S * 0.016f), with_alpha(darken(HEAD_EDGE, 0.35f), 0.6f));
  }
  return c;
}

Canvas flower_head_smile(int) {
  const int S = 128;
  Canvas c(S, S);
  head_disc(c, S, HEAD_CENTRE, HEAD_EDGE);
  happy_face(c, S, false);
  return c;
}

Canvas flower_head_the_end(int) {
  // The closing flower: big and golden, a ring of stars and a beaming face.
  const int S = 256;
  Canvas c(S, S);
  head_disc(c, S, GOLD_LIGHT, GOLD_DEEP);
  for (int i = 0; i < 12; ++i) {
    const float a = i * 2 * PI / 12;
    c.fill(star(S / 2.0f + std::cos(a) * S * 0.37f, S / 2.0f + std::sin(a) * S * 0.37f, S * 0.035f), with_alpha(CREAM, 0.9f));
  }
  happy_face(c, S, true);
  return c;
}

// About 40 x 20 pixels in play; the closing flower's petals are twice as large.
Canvas flower_petal(int) { return petal(hex(0xE0568F), hex(0xFFB8D2)).downscaled(2); }
Canvas flower_petal_the_end(int) { return petal(GOLD_DEEP, hex(0xFFE98F)); }

Canvas flower_stem(int) {
  // Stretched along the stem's length, so it runs from edge to edge; rounded by its shading.
  const int W = 32, H = 128;
  Canvas c(W, H);
  c.fill(rounded_rect(9, -4, 23, H + 4.0f, 0), darken(GRASS_DARK, 0.25f));
  c.fill(rounded_rect(10.5f, -4, 21.5f, H + 4.0f, 0), linear_gradient(10, 0, 22, 0, {{0, GRASS_DARK}, {0.35f, GRASS_LIGHT}, {1, GRASS_DARK}}));
  return c;
}

// ---- falling children, rocks and the bubble -----------------------------------------------------

Canvas boy(int frame) {
  Canvas c(96, 160);
  child(c, {hex(0x3B82F6), hex(0x7A4A25), false}, frame - 1);
  return c.downscaled(2);  // 38 pixels tall in play
}

Canvas girl(int frame) {
  Canvas c(96, 160);
  child(c, {hex(0xF472B6), hex(0x2E2440), true}, frame - 1);
  return c.downscaled(2);
}

Canvas rock(int frame) {
  // The second frame is the same rock turned, lit from the same side: it tumbles as it falls.
  const int S = 128;
  Canvas c(S, S);
  Random rnd(60);
  const int N = 9;
  const float turn = (frame - 1) * 0.7f, m = S / 2.0f;
  std::vector<float> xy;
  for (int i = 0; i < N; ++i) {
    const float a = turn + (i + rnd.between(-0.25f, 0.25f)) * 2 * PI / N, r = rnd.between(47, 58);
    xy.push_back(m + std::cos(a) * r);
    xy.push_back(m + std::sin(a) * r);
  }
  const Shape body = grow(polygon(xy), 2);
  outlined(c, body, radial_gradient(m - 22, m - 26, 110, {{0, hex(0xBDB6AA)}, {0.5f, hex(0x8D867B)}, {1, hex(0x5A554D)}}), 4);
  for (int i = 0; i < N; i += 3) {  // darker facets between the centre and an edge
    const size_t j = static_cast<size_t>(i) * 2, k = static_cast<size_t>((i + 1) % N) * 2;
    c.fill(polygon({m + (xy[j] - m) * 0.25f, m + (xy[j + 1] - m) * 0.25f, xy[j], xy[j + 1], xy[k], xy[k + 1]}), with_alpha(INK, 0.16f));
  }
  for (int i = 0; i < 3; ++i) {  // cracks
    float x = m + (xy[static_cast<size_t>(i) * 6] - m) * 0.85f, y = m + (xy[static_cast<size_t>(i) * 6 + 1] - m) * 0.85f;
    for (int s = 0; s < 3; ++s) {
      const float nx = x + (m - x) * 0.3f + rnd.between(-6, 6), ny = y + (m - y) * 0.3f + rnd.between(-6, 6);
      c.fill(capsule(x, y, nx, ny, 1.4f), with_alpha(INK, 0.55f));
      x = nx, y = ny;
    }
  }
  for (int i = 0; i < 40; ++i) {  // speckles
    const float x = rnd.between(20, S - 20.0f), y = rnd.between(20, S - 20.0f);
    c.fill(intersect(circle(x, y, rnd.between(1, 2.2f)), body), with_alpha(rnd.uniform() < 0.5f ? INK : WHITE, 0.25f));
  }
  c.fill(intersect(ellipse(m - 20, m - 24, 22, 12), body), with_alpha(WHITE, 0.3f), 6);
  return c;
}

Canvas bubble(int) {
  // A soap film: nearly clear in the middle, a thin rainbow rim, a window of light at the top left.
  const int S = 128;
  Canvas c(S, S);
  const float m = S / 2.0f, r = S / 2.0f - 2;
  const Rgba film[3] = {hex(0xFFB3DE), hex(0xB3ECFF), hex(0xFFF4B3)};
  c.fill(circle(m, m, r), [&](float x, float y) {
    const float d = std::hypot(x - m, y - m) / r, a = std::atan2(y - m, x - m);
    const float h = 1.5f * (1 + std::sin(2 * a + 0.8f));  // the film's colours swirl round
    const Rgba tint = h < 1 ? mix(film[0], film[1], h) : mix(film[1], film[2], h - 1);
    const float alpha = 0.05f + 0.12f * d * d + 0.6f * std::pow(std::max(0.0f, d - 0.8f) / 0.2f, 2.0f);
    return with_alpha(tint, alpha);
  });
  c.fill(ring(m, m, r - 1, 1.5f), with_alpha(hex(0x5B7A99), 0.45f));
  c.fill(arc(m, m, r * 0.75f, PI * 1.1f, PI * 1.4f, r * 0.11f), with_alpha(WHITE, 0.85f), 2);
  c.fill(circle(m - r * 0.2f, m - r * 0.62f, r * 0.05f), with_alpha(WHITE, 0.8f));
  c.fill(arc(m, m, r * 0.8f, PI * 0.15f, PI * 0.3f, r * 0.06f), with_alpha(WHITE, 0.45f), 2);
  return c;
}

}  // namespace artgen::petal
