// The bubble chain game's pictures: the body whose belly holds the bubbles (with windows where
// the head, arms and legs drawn beneath it show), the title and instructions screens, the seven
// disease figures, the see-through bubble, the selection ring, the glow of a special bubble, the
// body's parts, the smoke puff and the burst streak.
//
// The game tints every figure and bubble with its kind's colour (a multiply), so those pictures
// are drawn light, with ink outlines that stay dark under any tint.
#include <algorithm>
#include <cmath>
#include <string>

#include "belly_art.h"
#include "style.h"
#include "text.h"

namespace artgen::belly {

namespace {

using namespace style;

constexpr float PI = 3.14159265f;

const Rgba SKIN = hex(0xF4B98E);
const Rgba SKIN_SHADE = hex(0xD98F66);
const Rgba LINING_TOP = hex(0xC2566E);
const Rgba LINING_LOW = hex(0x7E2743);
const Rgba STAGE = hex(0x3A2A3F);
const Rgba NIGHT = hex(0x251C3A);

// The background's world: x -4..4, y 0..6 at 128 pixels a unit, y up.
constexpr float UNIT = 128;
float wx(float x) { return (x + 4) * UNIT; }
float wy(float y) { return (6 - y) * UNIT; }

// The belly's walls, as the game's rules hold the bubbles in.
constexpr float WALL_LEFT = -3.4297f, WALL_RIGHT = 1.118f, FLOOR = 0.406f;
constexpr float TORSO_LEFT = -3.6f, TORSO_RIGHT = 1.29f, TORSO_BOTTOM = 0.3f, TORSO_TOP = 5.14f;

// Composites `src` turned by `degrees` (counter-clockwise on screen) about its pixel (ax, ay),
// which lands on (x, y) of `dst`.
void draw_rotated(Canvas& dst, const Canvas& src, float ax, float ay, float x, float y, float degrees) {
  const float a = degrees * PI / 180, c = std::cos(a), s = std::sin(a);
  Mask all(dst.width(), dst.height());
  const float reach = std::hypot(static_cast<float>(src.width()), static_cast<float>(src.height()));
  all.add_shape(circle(x, y, reach), 1);
  dst.fill(all, [&](float px, float py) {
    // Screen y runs down, so a counter-clockwise turn maps back with the opposite sign on y.
    const float dx = px - x, dy = py - y;
    const float u = ax + c * dx - s * dy, v = ay + s * dx + c * dy;
    const int iu = static_cast<int>(std::floor(u - 0.5f)), iv = static_cast<int>(std::floor(v - 0.5f));
    const float fu = u - 0.5f - iu, fv = v - 0.5f - iv;
    Rgba sum{};
    float weight_alpha = 0;
    for (int k = 0; k < 4; ++k) {
      const int sx = iu + (k & 1), sy = iv + (k >> 1);
      if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
      const float w = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
      const Rgba p = src.pixel(sx, sy);
      sum.r += p.r * p.a * w;
      sum.g += p.g * p.a * w;
      sum.b += p.b * p.a * w;
      weight_alpha += p.a * w;
    }
    if (weight_alpha <= 0) return Rgba{};
    return Rgba{sum.r / weight_alpha, sum.g / weight_alpha, sum.b / weight_alpha, weight_alpha};
  });
}

// The stomach lining: a rose gradient with soft folds and a few light flecks.
void lining(Canvas& c, const Shape& inside, float top, float bottom, uint64_t seed) {
  c.fill(inside, linear_gradient(0, top, 0, bottom, {{0, LINING_TOP}, {1, LINING_LOW}}));
  Mask folds(c.width(), c.height());
  const float h = bottom - top;
  for (int k = 0; k < 7; ++k) {
    const float y0 = top + h * (0.1f + 0.13f * k);
    std::vector<float> pts;
    for (int i = 0; i <= 40; ++i) {
      const float x = inside.box.x0 + (inside.box.x1 - inside.box.x0) * i / 40.0f;
      pts.push_back(x);
      pts.push_back(y0 + h * 0.02f * std::sin(i * 0.55f + k * 1.7f));
    }
    for (int i = 40; i >= 0; --i) {
      pts.push_back(pts[static_cast<size_t>(i) * 2]);
      pts.push_back(pts[static_cast<size_t>(i) * 2 + 1] + h * 0.012f);
    }
    folds.add_shape(intersect(polygon(pts), inside));
  }
  c.fill(folds.blurred(h * 0.01f), solid(darken(LINING_LOW, 0.25f)), 0.45f);
  Random rnd(seed);
  for (int i = 0; i < 70; ++i) {
    const float x = rnd.between(inside.box.x0, inside.box.x1), y = rnd.between(top, bottom);
    const float r = rnd.between(1.5f, 4.0f) * h / 600;
    c.fill(intersect(circle(x, y, r), inside), with_alpha(hex(0xF7C1CC), 0.35f));
  }
}

// A bubble as the game draws it, for the screens: tinted lining, its figure, the rim and shine.
void screen_bubble(Canvas& c, float x, float y, float r, const Rgba& tint, int figure) {
  c.fill(circle(x, y, r), with_alpha(mix(tint, WHITE, 0.2f), 0.35f));
  if (figure > 0) {
    // The figure, scaled to the bubble and tinted like the game draws it.
    Canvas f = disease(figure);
    const float k = f.width() / (2 * r);
    Mask m(c.width(), c.height());
    m.add_shape(circle(x, y, r));
    c.fill(m, [&](float px, float py) {
      const int sx = std::clamp(static_cast<int>((px - x + r) * k), 0, f.width() - 1);
      const int sy = std::clamp(static_cast<int>((py - y + r) * k), 0, f.height() - 1);
      Rgba p = f.pixel(sx, sy);
      return Rgba{p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a};
    });
  }
  c.fill(ring(x, y, r * 0.93f, r * 0.12f), with_alpha(mix(tint, WHITE, 0.5f), 0.9f), 1.2f);
  c.fill(arc(x, y, r * 0.68f, PI * 1.1f, PI * 1.45f, r * 0.14f), with_alpha(WHITE, 0.85f), 1.2f);
}

const Rgba KIND_TINTS[8] = {
    {1, 1, 0.5f, 1}, {0.5f, 1, 0.5f, 1}, {0.5f, 1, 1, 1}, {0.5f, 0.5f, 1, 1},
    {1, 0.5f, 1, 1}, {1, 0.5f, 0.5f, 1}, {1, 0.5f, 0.25f, 1}, {1, 1, 1, 1},
};

void pill(Canvas& c, const std::string& text, float cx, float cy, float size) {
  float w = display_font().measure(text, size) + size * 1.2f, h = size * 1.5f;
  Shape body = rounded_rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, h / 2);
  c.fill(grow(body, size * 0.08f), INK);
  c.fill(body, linear_gradient(0, cy - h / 2, 0, cy + h / 2, {{0, WHITE}, {1, CREAM}}));
  letter(c, text, cx, cy + size * 0.32f, size, Align::Centre, {solid(INK), INK, 0, 0});
}

// A cartoon body seen whole (for the screens): torso with a window on the belly, head, arms, legs.
void whole_body(Canvas& c, float cx, float cy, float s, uint64_t seed) {
  auto X = [&](float u) { return cx + u * s; };
  auto Y = [&](float v) { return cy + v * s; };
  // Legs and arms behind the torso.
  for (int side = -1; side <= 1; side += 2) {
    c.fill(capsule(X(side * 0.32f), Y(0.9f), X(side * 0.36f), Y(1.2f), s * 0.1f), SKIN);
    c.fill(grow(ellipse(X(side * 0.42f), Y(1.24f), s * 0.17f, s * 0.07f), s * 0.015f), INK);
    c.fill(ellipse(X(side * 0.42f), Y(1.24f), s * 0.17f, s * 0.07f), CORAL);
  }
  c.fill(grow(capsule(X(-0.95f), Y(-0.1f), X(-1.25f), Y(-0.45f), s * 0.1f), s * 0.02f), INK);
  c.fill(capsule(X(-0.95f), Y(-0.1f), X(-1.25f), Y(-0.45f), s * 0.1f), SKIN);
  c.fill(grow(capsule(X(0.95f), Y(0.1f), X(1.25f), Y(-0.05f), s * 0.1f), s * 0.02f), INK);
  c.fill(capsule(X(0.95f), Y(0.1f), X(1.25f), Y(-0.05f), s * 0.1f), SKIN);
  // Torso.
  Shape torso = rounded_rect(X(-1.0f), Y(-0.8f), X(1.0f), Y(1.0f), s * 0.45f);
  c.fill(grow(torso, s * 0.025f), INK);
  c.fill(torso, linear_gradient(X(-1), 0, X(1), 0, {{0, SKIN}, {0.8f, SKIN}, {1, SKIN_SHADE}}));
  Shape belly = rounded_rect(X(-0.85f), Y(-0.55f), X(0.85f), Y(0.9f), s * 0.3f);
  c.fill(grow(belly, s * 0.02f), INK);
  lining(c, belly, Y(-0.55f), Y(0.9f), seed);
  // Head.
  Shape face = ellipse(X(0), Y(-1.15f), s * 0.55f, s * 0.38f);
  c.fill(grow(face, s * 0.025f), INK);
  c.fill(face, SKIN);
  for (int side = -1; side <= 1; side += 2) {
    c.fill(circle(X(side * 0.2f), Y(-1.2f), s * 0.1f), WHITE);
    c.fill(circle(X(side * 0.18f), Y(-1.18f), s * 0.05f), INK);
  }
  c.fill(arc(X(0), Y(-0.98f), s * 0.16f, PI * 1.15f, PI * 1.85f, s * 0.035f), INK);
  c.fill(circle(X(-0.32f), Y(-1.02f), s * 0.07f), with_alpha(MINT, 0.6f));
  c.fill(circle(X(0.32f), Y(-1.02f), s * 0.07f), with_alpha(MINT, 0.6f));
}

}  // namespace

// ---- the figures under the bubbles ----

Canvas disease(int number) {
  const int S = 128;
  Canvas c(S, S);
  const float m = S / 2.0f;
  const Rgba body = WHITE;
  const float line = 5.0f;
  Mask ink(S, S);
  Mask fill(S, S);
  auto both = [&](const Shape& s) {
    ink.add_shape(grow(s, line));
    fill.add_shape(s);
  };
  switch (number) {
    case 1: {  // mite: a round body with eight legs and two feelers
      for (int k = 0; k < 4; ++k)
        for (int side = -1; side <= 1; side += 2) {
          const float a = (-0.55f + 0.36f * k) * PI / 2;
          const float ex = m + side * 46 * std::cos(a), ey = m + 10 + 44 * std::sin(a);
          both(capsule(m + side * 12.0f, m + 10 + 6.0f * (k - 1.5f), ex, ey, 3.0f));
        }
      both(ellipse(m, m + 10, 26, 30));
      both(circle(m, m - 24, 13));
      both(capsule(m - 6, m - 32, m - 16, m - 50, 2.5f));
      both(capsule(m + 6, m - 32, m + 16, m - 50, 2.5f));
      break;
    }
    case 2: {  // spore: a ball with club-ended spikes
      for (int k = 0; k < 10; ++k) {
        const float a = 2 * PI * k / 10;
        both(capsule(m, m, m + 44 * std::cos(a), m + 44 * std::sin(a), 3.5f));
        both(circle(m + 46 * std::cos(a), m + 46 * std::sin(a), 7));
      }
      both(circle(m, m, 28));
      break;
    }
    case 3: {  // squid: a pointed mantle over curling arms
      both(polygon({m, 10, m + 26, 50, m + 22, 72, m - 22, 72, m - 26, 50}));
      for (int k = 0; k < 5; ++k) {
        const float x = m - 20 + 10.0f * k;
        both(tapered(x, 68, x + 8 * std::sin(k * 1.3f), 110, 5, 2.5f));
      }
      break;
    }
    case 4: {  // worm: an S-shaped body of segments
      for (int k = 0; k < 9; ++k) {
        const float t = k / 8.0f;
        both(circle(m - 40 + 80 * t, m + 26 * std::sin(t * 2 * PI), 14 - 4 * std::fabs(t - 0.35f)));
      }
      break;
    }
    case 5: {  // ecoli: a rod with waving tails
      for (int k = 0; k < 4; ++k) {
        std::vector<float> pts;
        const float a = (k - 1.5f) * 0.5f;
        for (int i = 0; i <= 12; ++i) {
          const float t = i / 12.0f;
          pts.push_back(m + 30 * std::cos(a) + 34 * t * std::cos(a) - 6 * std::sin(t * 8) * std::sin(a));
          pts.push_back(m + 30 * std::sin(a) + 34 * t * std::sin(a) + 6 * std::sin(t * 8) * std::cos(a));
        }
        for (int i = 0; i < 12; ++i)
          both(capsule(pts[i * 2], pts[i * 2 + 1], pts[i * 2 + 2], pts[i * 2 + 3], 2.0f));
      }
      both(capsule(m - 34, m, m + 24, m, 17));
      break;
    }
    case 6: {  // fetus: a curled blob with a big head
      both(circle(m - 6, m - 16, 28));
      both(ellipse(m + 6, m + 20, 30, 24));
      both(capsule(m + 20, m + 36, m - 14, m + 44, 8));
      break;
    }
    default: {  // worm2: a coiled worm
      std::vector<float> pts;
      for (int i = 0; i <= 40; ++i) {
        const float t = i / 40.0f;
        const float a = t * 3.2f * PI, r = 8 + 38 * t;
        pts.push_back(m + r * std::cos(a));
        pts.push_back(m + r * std::sin(a));
      }
      for (int i = 0; i < 40; ++i)
        both(capsule(pts[i * 2], pts[i * 2 + 1], pts[i * 2 + 2], pts[i * 2 + 3], 4 + 5 * i / 40.0f));
      both(circle(pts[80], pts[81], 10));
      break;
    }
  }
  c.fill(ink, solid(INK));
  c.fill(fill, solid(body));
  // Eyes on every figure: they read as creatures even at 40 pixels.
  const float EYES[7][2] = {{m, m - 24}, {m, m}, {m, 38}, {m + 40, m + 4}, {m + 10, m}, {m - 6, m - 16}, {m, m}};
  const auto& e = EYES[std::clamp(number, 1, 7) - 1];
  for (int side = -1; side <= 1; side += 2) {
    c.fill(circle(e[0] + side * 7, e[1], 6), WHITE);
    c.fill(circle(e[0] + side * 7, e[1] + 1, 3.5f), INK);
  }
  return c;
}

Canvas bubble(int) {
  // Mostly see-through: the figure is drawn under it. A rim, a faint film and two shines.
  const int S = 128;
  Canvas c(S, S);
  const float m = S / 2.0f, r = S / 2.0f - 1.5f;
  c.fill(circle(m, m, r), radial_gradient(m, m, r, {{0, with_alpha(WHITE, 0.06f)}, {0.75f, with_alpha(WHITE, 0.14f)},
                                                     {0.93f, with_alpha(WHITE, 0.55f)}, {1, with_alpha(WHITE, 0.9f)}}));
  c.fill(ring(m, m, r - 1.5f, 3), with_alpha(INK_SOFT, 0.6f), 1.2f);
  c.fill(arc(m, m, r * 0.72f, PI * 1.08f, PI * 1.42f, r * 0.12f), with_alpha(WHITE, 0.85f), 1.5f);
  c.fill(circle(m + r * 0.45f, m + r * 0.5f, r * 0.07f), with_alpha(WHITE, 0.6f));
  return c;
}

Canvas selection(int) {
  // Drawn 2.5 bubble radii wide and turned by the game: dashes make the turning visible.
  const int S = 128;
  Canvas c(S, S);
  const float m = S / 2.0f, r = S * 0.42f;
  const int DASHES = 8;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < DASHES; ++i) {
      const float a = 2 * PI * i / DASHES;
      c.fill(arc(m, m, r, a, a + 2 * PI / DASHES * 0.6f, pass == 0 ? S * 0.09f : S * 0.05f), pass == 0 ? INK : CREAM);
    }
  return c;
}

Canvas special_glow(int) {
  const int S = 128;
  Canvas c(S, S);
  const float m = S / 2.0f;
  c.fill(circle(m, m, m - 1), radial_gradient(m, m, m - 1, {{0, with_alpha(WHITE, 0.0f)}, {0.45f, with_alpha(WHITE, 0.55f)},
                                                             {0.62f, with_alpha(WHITE, 0.35f)}, {1, with_alpha(WHITE, 0)}}));
  for (int k = 0; k < 4; ++k) {
    const float a = PI / 4 + k * PI / 2;
    c.fill(tapered(m + 26 * std::cos(a), m + 26 * std::sin(a), m + 60 * std::cos(a), m + 60 * std::sin(a), 4, 0.5f),
           with_alpha(WHITE, 0.8f));
  }
  return c;
}

Canvas mouse_goo(int) {
  const int S = 64;
  Canvas c(S, S);
  c.fill(grow(unite(circle(32, 36, 20), circle(22, 22, 10)), 3), INK);
  c.fill(unite(circle(32, 36, 20), circle(22, 22, 10)), LILAC);
  c.fill(circle(26, 30, 5), with_alpha(WHITE, 0.7f));
  return c;
}

// ---- the body's parts, drawn beneath the background ----

Canvas head(int) {
  // Stretched to 1.45 x 0.95 world units: drawn at those proportions. The lower rim hides behind
  // the torso's top.
  const int W = 290, H = 190;
  Canvas c(W, H);
  const float cx = W / 2.0f, cy = H / 2.0f;
  Shape face = ellipse(cx, cy, W / 2.0f - 4, H / 2.0f - 4);
  c.fill(grow(face, 3), INK);
  c.fill(face, radial_gradient(cx - 30, cy - 30, W * 0.6f, {{0, lighten(SKIN, 0.2f)}, {0.7f, SKIN}, {1, SKIN_SHADE}}));
  // A tuft of hair, queasy green cheeks, worried brows, a wobbly mouth.
  for (int k = 0; k < 3; ++k) c.fill(arc(cx - 10 + 12 * k, 22, 16, PI * 1.1f, PI * 1.7f, 3), INK);
  for (int side = -1; side <= 1; side += 2) {
    const float ex = cx + side * 46, ey = cy - 14;
    c.fill(grow(ellipse(ex, ey, 22, 26), 3), INK);
    c.fill(ellipse(ex, ey, 22, 26), WHITE);
    c.fill(circle(ex + side * 4, ey + 8, 10), INK);
    c.fill(circle(ex + side * 4 - 3, ey + 4, 3), WHITE);
    c.fill(capsule(ex - 18, ey - 36 + side * 6, ex + 18, ey - 36 - side * 6, 3.5f), INK);
    c.fill(ellipse(cx + side * 88, cy + 30, 22, 14), with_alpha(MINT, 0.55f), 4);
  }
  c.fill(ellipse(cx, cy + 10, 12, 9), SKIN_SHADE);
  std::vector<float> pts;
  for (int i = 0; i <= 20; ++i) {
    pts.push_back(cx - 40 + 4.0f * i);
    pts.push_back(cy + 40 + 5 * std::sin(i * 1.2f));
  }
  for (int i = 0; i < 20; ++i) c.fill(capsule(pts[i * 2], pts[i * 2 + 1], pts[i * 2 + 2], pts[i * 2 + 3], 3), INK);
  return c;
}

namespace {

// An arm from the shoulder (sx, sy) to the hand (hx, hy), in a 128-pixel square.
void arm(Canvas& c, float sx, float sy, float hx, float hy) {
  c.fill(capsule(sx, sy, hx, hy, 17), INK);
  c.fill(capsule(sx, sy, hx, hy, 13), SKIN);
  c.fill(circle(hx, hy, 17), INK);
  c.fill(circle(hx, hy, 13.5f), SKIN);
}

}  // namespace

Canvas arm_right(int) {
  // The screen-left arm: the shoulder hides behind the torso (right half); the hand waves.
  const int S = 128;
  Canvas c(S, S);
  arm(c, 124, 60, 34, 38);
  for (int k = 0; k < 3; ++k) c.fill(capsule(34, 38, 22 - 4.0f * k, 16 + 6.0f * k, 5), SKIN);
  return c;
}

Canvas arm_left(int) {
  // The screen-right arm holds a cigarette whose glowing tip is where the smoke starts, 0.47 and
  // -0.24 of the square from its centre.
  const int S = 128;
  Canvas c(S, S);
  const float tip_x = S * 0.97f, tip_y = S * 0.74f;
  arm(c, 4, 56, 84, 86);
  c.fill(capsule(88, 90, tip_x - 6, tip_y + 2, 5), INK);
  c.fill(capsule(88, 90, tip_x - 6, tip_y + 2, 3), CREAM);
  c.fill(circle(tip_x - 4, tip_y + 1.5f, 5), ORANGE);
  c.fill(circle(tip_x - 4, tip_y + 1.5f, 2.5f), SUN);
  c.fill(circle(84, 86, 13.5f), SKIN);
  return c;
}

namespace {

// A stubby leg whose top hides behind the torso and a shoe pointing to `toe` (-1 or 1).
Canvas leg(float toe) {
  const int S = 64;
  Canvas c(S, S);
  c.fill(capsule(32, 0, 32, 44, 12), INK);
  c.fill(capsule(32, 0, 32, 44, 9), SKIN);
  Shape shoe = ellipse(32 + toe * 8, 52, 24, 10);
  c.fill(grow(shoe, 2.5f), INK);
  c.fill(shoe, CORAL);
  c.fill(ellipse(32 + toe * 14, 49, 6, 3), with_alpha(WHITE, 0.6f));
  return c;
}

}  // namespace

Canvas leg_right(int) { return leg(-1); }
Canvas leg_left(int) { return leg(1); }

Canvas smoke(int) {
  const int S = 64;
  Canvas c(S, S);
  c.fill(circle(32, 32, 31), radial_gradient(32, 32, 31, {{0, with_alpha(WHITE, 1)}, {0.5f, with_alpha(WHITE, 0.6f)},
                                                           {1, with_alpha(WHITE, 0)}}));
  return c;
}

Canvas burst_streak(int) {
  // A streak along x, bright at its head (+x), drawn stretched 2 : 0.5.
  const int W = 128, H = 32;
  Canvas c(W, H);
  c.fill(tapered(6, H / 2.0f, W - 10.0f, H / 2.0f, 1.5f, 9), linear_gradient(0, 0, W, 0, {{0, with_alpha(WHITE, 0.1f)},
                                                                                              {1, with_alpha(WHITE, 1)}}));
  c.fill(circle(W - 12.0f, H / 2.0f, 7), WHITE);
  return c;
}

// ---- the body and the HUD card ----

Canvas background(int) {
  const int W = static_cast<int>(8 * UNIT), H = static_cast<int>(6 * UNIT);
  Canvas c(W, H);  // transparent: the parts beneath and the black around the body show there
  // The stage the feet stand on.
  c.fill(rounded_rect(-10, wy(0.1f), W + 10.0f, H + 10.0f, 4), linear_gradient(0, wy(0.1f), 0, H, {{0, STAGE}, {1, NIGHT}}));
  c.fill(rounded_rect(-10, wy(0.1f), W + 10.0f, wy(0.1f) + 3, 1), with_alpha(LILAC, 0.7f));
  // The torso: skin around the belly, shaded on the right, with the belly's lining inside.
  Shape torso = rounded_rect(wx(TORSO_LEFT), wy(TORSO_TOP), wx(TORSO_RIGHT), wy(TORSO_BOTTOM), 1.0f * UNIT);
  c.fill(grow(torso, 6), INK);
  c.fill(torso, linear_gradient(wx(TORSO_LEFT), 0, wx(TORSO_RIGHT), 0, {{0, SKIN_SHADE}, {0.15f, SKIN}, {0.8f, SKIN}, {1, SKIN_SHADE}}));
  const float top = 4.96f;
  Shape inside = unite(rounded_rect(wx(WALL_LEFT), wy(top), wx(WALL_RIGHT), wy(FLOOR), 0.8f * UNIT),
                       rounded_rect(wx(WALL_LEFT), wy(FLOOR + 1.0f), wx(WALL_RIGHT), wy(FLOOR), 6));
  c.fill(grow(inside, 4), INK);
  lining(c, inside, wy(top), wy(FLOOR), 21);
  // A highlight on the skin.
  c.fill(arc(wx(TORSO_LEFT + 0.55f), wy(3.0f), 1.2f * UNIT, PI * 0.8f, PI * 1.2f, 8), with_alpha(WHITE, 0.35f), 3);

  // The HUD card: a note pinned beside the body, tilted 4 degrees like the figures printed on it.
  // Its frame is anchored at the money figure's pen start (2, 4.46); the chain figure's pen start
  // (2.4, 3.2) lies at (dx, dy) in that turned frame.
  const float a = 4 * PI / 180;
  const float chain_dx = std::cos(a) * 0.4f + std::sin(a) * -1.26f;
  const float chain_dy = -std::sin(a) * 0.4f + std::cos(a) * -1.26f;
  const float left = -0.22f, right = 1.72f, upper = 0.62f, lower = chain_dy - 0.22f;
  const int CW = static_cast<int>((right - left) * UNIT) + 20, CH = static_cast<int>((upper - lower) * UNIT) + 20;
  Canvas card(CW, CH);
  auto cx = [&](float u) { return 10 + (u - left) * UNIT; };
  auto cy = [&](float v) { return 10 + (upper - v) * UNIT; };
  Shape paper = rounded_rect(cx(left), cy(upper), cx(right), cy(lower), 18);
  card.fill(grow(paper, 5), INK);
  card.fill(paper, linear_gradient(0, cy(upper), 0, cy(lower), {{0, WHITE}, {1, CREAM}}));
  card.fill(circle(cx(right) - 26, cy(upper) + 22, 9), CORAL);
  Lettering label{solid(CORAL), INK, 0, 0};
  letter(card, "Money", cx(0), cy(0.3f), 0.26f * UNIT, Align::Left, label);
  letter(card, "Best chain", cx(chain_dx), cy(chain_dy + 0.36f), 0.26f * UNIT, Align::Left, label);
  // Light rules under the figures' baselines.
  for (float v : {0.0f, chain_dy})
    card.fill(capsule(cx(-0.05f), cy(v) + 8, cx(right - 0.15f), cy(v) + 8, 1.5f), with_alpha(SKY_LOW, 0.9f));
  draw_rotated(c, card, cx(0), cy(0), wx(2.0f), wy(4.46f), 4);
  return c;
}

// ---- the two screens ----

Canvas title_screen(int) {
  const int W = 1024, H = 768;
  Canvas c(W, H);
  c.wash(linear_gradient(0, 0, 0, H, {{0, hex(0x3B2454)}, {1, hex(0x8A3B63)}}));
  Random rnd(5);
  for (int i = 0; i < 40; ++i) {
    const float x = rnd.between(0, W), y = rnd.between(0, H), r = rnd.between(6, 26);
    c.fill(ring(x, y, r, 2.5f), with_alpha(WHITE, 0.12f));
  }
  whole_body(c, 360, 430, 190, 3);
  for (int i = 0; i < 26; ++i) {
    const float x = rnd.between(230, 490), y = rnd.between(440, 580), r = rnd.between(14, 30);
    const int kind = static_cast<int>(rnd.uniform() * 8) % 8;
    screen_bubble(c, x, y, r, KIND_TINTS[kind], kind < 7 ? kind + 1 : 0);
  }
  const std::string NAME = "Bellyburst";
  letter(c, NAME, 700, 210, fit_size(NAME, 150, 560), Align::Centre,
         {linear_gradient(0, 100, 0, 220, {{0, SUN}, {1, CORAL}}), INK, 9, 10});
  letter(c, "Frenzy!", 760, 330, 120, Align::Centre, {linear_gradient(0, 230, 0, 340, {{0, MINT}, {1, hex(0x2BB39B)}}), INK, 8, 9});
  const std::string TAG = "Chain the bursts, bank the money!";
  letter(c, TAG, 740, 430, fit_size(TAG, 40, 520), Align::Centre, {solid(CREAM), INK, 4, 4});
  pill(c, "Click to start", 720, 640, 44);
  return c;
}

Canvas instructions(int) {
  const int W = 1024, H = 768;
  Canvas c(W, H);
  c.wash(linear_gradient(0, 0, 0, H, {{0, hex(0x3B2454)}, {1, hex(0x8A3B63)}}));
  Shape card = rounded_rect(60, 40, W - 60.0f, 660, 36);
  c.fill(grow(card, 5), INK);
  c.fill(card, linear_gradient(0, 40, 0, 660, {{0, WHITE}, {1, CREAM}}), 1);
  letter(c, "How to play", W / 2.0f, 122, 72, Align::Centre, {linear_gradient(0, 60, 0, 125, {{0, SUN}, {1, CORAL}}), INK, 6, 5});
  const char* LINES[] = {
      "Bubbles of seven diseases fill the belly.",
      "Two of a kind that touch merge into a bigger one.",
      "Big bubbles burst: $150 each.",
      "Quick bursts in a row make chains worth more.",
      "A click pops the ringed bubble: $100 per size.",
  };
  const float ROW0 = 200, STEP = 88, ICON_X = 150, TEXT_X = 220;
  for (int i = 0; i < 5; ++i) {
    const float y = ROW0 + STEP * i;
    c.fill(circle(ICON_X, y, 40), with_alpha(LINING_TOP, 0.25f));
    switch (i) {
      case 0:
        screen_bubble(c, ICON_X - 12, y + 8, 22, KIND_TINTS[0], 1);
        screen_bubble(c, ICON_X + 16, y - 12, 18, KIND_TINTS[3], 4);
        break;
      case 1:
        screen_bubble(c, ICON_X - 14, y, 18, KIND_TINTS[2], 3);
        screen_bubble(c, ICON_X + 14, y, 18, KIND_TINTS[2], 3);
        break;
      case 2:
        for (int k = 0; k < 10; ++k) {
          const float ang = 2 * PI * k / 10;
          c.fill(tapered(ICON_X + 14 * std::cos(ang), y + 14 * std::sin(ang), ICON_X + 34 * std::cos(ang),
                         y + 34 * std::sin(ang), 1.5f, 4),
                 CORAL);
        }
        break;
      case 3:
        letter(c, "3x", ICON_X, y + 14, 40, Align::Centre, {solid(CORAL), INK, 2, 0});
        break;
      default:
        screen_bubble(c, ICON_X, y, 20, KIND_TINTS[5], 6);
        for (int k = 0; k < 8; ++k) {
          const float ang = 2 * PI * k / 8;
          c.fill(arc(ICON_X, y, 32, ang, ang + 0.45f, 5), INK);
        }
        break;
    }
    const std::string line = LINES[i];
    letter(c, line, TEXT_X, y + 12, fit_size(line, 34, W - 80 - TEXT_X), Align::Left, {solid(INK), INK, 0, 0});
  }
  letter(c, "Keys w and s zoom. Money may run into the red!", W / 2.0f, 635, 30, Align::Centre, {solid(CORAL), INK, 0, 0});
  pill(c, "Click to play", W / 2.0f, 715, 38);
  return c;
}

}  // namespace artgen::belly
