// The goo tower games' pictures: backdrop, title and instructions screens, cloud, tower ball,
// goo creature, spring strand, selector ring and the arrow to the top.
//
// The games draw every sprite as a unit square, so each subject fills its picture with a
// transparent surround. Tower balls and springs are drawn tinted black, so their shape and shine
// live in the alpha channel; the creature, clouds, selector and arrow are drawn tinted white and
// show their colours.
#include "tower_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "style.h"
#include "text.h"

namespace artgen::tower {

namespace {

using namespace style;

constexpr float PI = 3.14159265f;

float smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// ---- shared pieces, drawn the same in sprites and on the screens ----

// A strand of goo from a to b: round ends of radius r_end, thinning to r_mid half-way.
Shape strand_shape(float ax, float ay, float bx, float by, float r_end, float r_mid) {
  float dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  return {[=](float x, float y) {
            float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0f, 1.0f);
            float u = 2 * t - 1;
            float r = r_mid + (r_end - r_mid) * u * u * u * u;
            return std::hypot(ax + t * dx - x, ay + t * dy - y) - r;
          },
          {std::min(ax, bx) - r_end, std::min(ay, by) - r_end, std::max(ax, bx) + r_end, std::max(ay, by) + r_end}};
}

void strand(Canvas& c, float ax, float ay, float bx, float by, float r_end, float r_mid) {
  c.fill(strand_shape(ax, ay, bx, by, r_end, r_mid), INK);
  // A glint along one side of the strand.
  float len = std::hypot(bx - ax, by - ay);
  float nx = -(by - ay) / len, ny = (bx - ax) / len;
  float off = r_mid * 0.45f;
  c.fill(strand_shape(ax + nx * off, ay + ny * off, bx + nx * off, by + ny * off, r_end * 0.15f, r_mid * 0.15f),
         with_alpha(lighten(INK_SOFT, 0.35f), 0.8f));
}

// A glossy goo ball. As a sprite its shine is a translucent window in the alpha, so it still
// reads as a highlight when the game paints the ball black.
void goo_ball(Canvas& c, float cx, float cy, float r, bool sprite) {
  c.fill(circle(cx, cy, r),
         radial_gradient(cx - r * 0.35f, cy - r * 0.4f, r * 1.5f, {{0, lighten(INK_SOFT, 0.15f)}, {0.7f, INK}, {1, INK}}));
  Shape shine = ellipse(cx - r * 0.36f, cy - r * 0.42f, r * 0.3f, r * 0.2f);
  Shape rim = subtract(circle(cx, cy, r * 0.86f), circle(cx - r * 0.12f, cy - r * 0.14f, r * 0.86f));
  if (sprite) {
    c.erase(shine, 0.7f, r * 0.08f);
    c.erase(rim, 0.3f, r * 0.06f);
  }
  c.fill(shine, with_alpha(WHITE, sprite ? 0.3f : 0.75f), r * 0.08f);
  c.fill(rim, with_alpha(SKY_LOW, sprite ? 0.1f : 0.3f), r * 0.06f);
}

// A goo creature: a dark round body with big eyes looking towards (look_x, look_y) (−1..1).
void goo_creature(Canvas& c, float cx, float cy, float r, float look_x, float look_y, bool smile = true) {
  c.fill(circle(cx, cy, r),
         radial_gradient(cx - r * 0.3f, cy - r * 0.45f, r * 1.6f, {{0, hex(0x4A4368)}, {0.6f, INK}, {1, INK}}));
  // A soft sheen along the upper left of the body.
  c.fill(arc(cx, cy, r * 0.78f, PI * 1.08f, PI * 1.42f, r * 0.1f), with_alpha(WHITE, 0.35f), r * 0.04f);
  float ey = cy - r * 0.12f, ex = r * 0.36f;
  float erx = r * 0.3f, ery = r * 0.36f;
  for (int side = -1; side <= 1; side += 2) {
    float x = cx + side * ex;
    c.fill(ellipse(x, ey, erx, ery), WHITE, std::max(1.0f, r * 0.03f));
    float px = x + look_x * erx * 0.4f, py = ey + look_y * ery * 0.4f;
    c.fill(circle(px, py, erx * 0.55f), INK);
    c.fill(circle(px - erx * 0.2f, py - erx * 0.22f, erx * 0.17f), WHITE);
  }
  if (smile) c.fill(arc(cx, cy + r * 0.2f, r * 0.28f, PI * 0.2f, PI * 0.8f, r * 0.09f), hex(0xFF8FA3));
}

// A fluffy cloud filling the box (x, y, w, h): puffs on a flat base, shaded underneath.
void cloud_in(Canvas& c, float x, float y, float w, float h, float soft) {
  auto px = [&](float u) { return x + u * w; };
  auto py = [&](float v) { return y + v * h; };
  auto r = [&](float k) { return k * h; };
  Shape s = rounded_rect(px(0.01f), py(0.6f), px(0.99f), py(0.97f), r(0.18f));
  const float PUFFS[][3] = {{0.16f, 0.62f, 0.3f}, {0.36f, 0.42f, 0.4f}, {0.58f, 0.38f, 0.37f}, {0.8f, 0.56f, 0.3f},
                            {0.5f, 0.6f, 0.34f}};
  for (const auto& p : PUFFS) s = unite(s, circle(px(p[0]), py(p[1]), r(p[2])));
  c.fill(s, linear_gradient(0, py(0.1f), 0, py(0.97f), {{0, WHITE}, {0.55f, WHITE}, {1, hex(0xD3E8F2)}}), soft);
}

// Sky, sun, far hills and the meadow: the scenery behind the two screens.
void scenery(Canvas& c, float horizon) {
  float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
  c.wash(linear_gradient(0, 0, 0, horizon, {{0, SKY_MID}, {0.7f, SKY_LOW}, {1, HAZE}}));
  c.fill(circle(W * 0.16f, H * 0.2f, W * 0.2f), radial_gradient(W * 0.16f, H * 0.2f, W * 0.2f,
                                                               {{0, with_alpha(SUN, 0.45f)}, {1, with_alpha(SUN, 0)}}));
  c.fill(circle(W * 0.16f, H * 0.2f, W * 0.055f), hex(0xFFF1B8), 2);
  // Far hills, then nearer hills, as gentle sine ridges.
  auto ridge = [&](float base, float amp, float waves, float phase) {
    std::vector<float> pts;
    for (int i = 0; i <= 64; ++i) {
      float x = W * i / 64.0f;
      pts.push_back(x);
      pts.push_back(base - amp * (0.6f + 0.4f * std::sin(waves * 2 * PI * i / 64.0f + phase)));
    }
    pts.insert(pts.end(), {W, H, 0, H});
    return polygon(pts);
  };
  c.fill(ridge(horizon, H * 0.06f, 1.6f, 0.8f), HILL_FAR);
  c.fill(ridge(horizon + H * 0.03f, H * 0.045f, 2.3f, 2.2f), HILL_NEAR);
  // The meadow, with a grass edge of small rounded tufts.
  float top = horizon + H * 0.05f;
  c.fill(rounded_rect(-10, top, W + 10, H + 10, 4), linear_gradient(0, top, 0, H, {{0, GRASS}, {1, GRASS_DARK}}));
  Random rnd(7);
  for (float x = 0; x < W; x += W / 90.0f) {
    float h = rnd.between(0.006f, 0.016f) * H;
    c.fill(tapered(x, top + 3, x + rnd.between(-3, 3), top - h, W * 0.006f, 1.0f), GRASS);
  }
  for (int i = 0; i < 40; ++i) {
    float x = rnd.between(0, W), y = rnd.between(top + 8, H - 4);
    c.fill(circle(x, y, W * 0.0045f), rnd.uniform() < 0.5f ? with_alpha(CREAM, 0.9f) : with_alpha(SUN, 0.9f));
  }
}

// The suite's pill button: cream with an ink rim and ink lettering.
void pill(Canvas& c, const std::string& text, float cx, float cy, float size) {
  float w = display_font().measure(text, size) + size * 1.2f, h = size * 1.5f;
  Shape body = rounded_rect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, h / 2);
  Mask shadow(c.width(), c.height());
  shadow.add_shape(body);
  c.fill(shadow.shifted(0, static_cast<int>(size * 0.12f)).blurred(size * 0.15f), solid(INK), 0.35f);
  c.fill(grow(body, size * 0.08f), INK);
  c.fill(body, linear_gradient(0, cy - h / 2, 0, cy + h / 2, {{0, WHITE}, {1, CREAM}}));
  letter(c, text, cx, cy + size * 0.32f, size, Align::Centre, {solid(INK), INK, 0, 0});
}

}  // namespace

// ---- sprites ----

Canvas shiny_ball(int) {
  const int S = 128;
  Canvas c(S, S);
  goo_ball(c, S / 2.0f, S / 2.0f, S / 2.0f - 1.5f, true);
  return c;
}

Canvas goo_dude(int) {
  const int S = 128;
  Canvas c(S, S);
  goo_creature(c, S / 2.0f, S / 2.0f, S / 2.0f - 1.5f, 0.15f, 0.25f);
  return c;
}

Canvas spring(int) {
  // Stretched along the spring: the vertical axis runs from one ball to the other and the width
  // is a ball's diameter. Both ends stay opaque to the edge so they disappear under the balls.
  const int W = 64, H = 256;
  Canvas c(W, H);
  float cx = W / 2.0f, r_end = W / 2.0f - 1.5f, r_mid = W * 0.22f;
  c.fill(strand_shape(cx, 0, cx, H, r_end, r_mid), INK);
  Shape glint = strand_shape(cx - r_mid * 0.45f, H * 0.06f, cx - r_mid * 0.45f, H * 0.94f, 1.0f, r_mid * 0.16f);
  c.erase(glint, 0.45f, 2);
  c.fill(glint, with_alpha(lighten(INK_SOFT, 0.4f), 0.3f), 2);
  return c;
}

Canvas selector(int) {
  // Drawn 5 ball radii wide around the hovered ball and turned by the game, so the ring is
  // broken into dashes that make the turning visible.
  const int S = 128;
  Canvas c(S, S);
  float m = S / 2.0f, r = S * 0.4f;
  const int DASHES = 6;
  for (int i = 0; i < DASHES; ++i) {
    float a = 2 * PI * i / DASHES;
    c.fill(arc(m, m, r, a, a + 2 * PI / DASHES * 0.62f, S * 0.1f), INK);
  }
  for (int i = 0; i < DASHES; ++i) {
    float a = 2 * PI * i / DASHES;
    c.fill(arc(m, m, r, a, a + 2 * PI / DASHES * 0.62f, S * 0.055f), linear_gradient(0, 0, 0, S, {{0, SUN}, {1, ORANGE}}));
  }
  return c;
}

Canvas arrow(int) {
  // Points up; the game turns it towards the top of the tower.
  const int S = 128;
  Canvas c(S, S);
  float m = S / 2.0f;
  Shape head = polygon({m, 12, S - 12.0f, 60, m + 17, 60, m + 17, S - 14.0f, m - 17, S - 14.0f, m - 17, 60, 12, 60});
  c.fill(grow(head, 8), INK);
  c.fill(grow(head, 3), linear_gradient(0, 10, 0, S - 10.0f, {{0, SUN}, {1, ORANGE}}));
  c.fill(polygon({m, 22, m + 30, 52, m, 47}), with_alpha(WHITE, 0.35f), 1.5f);
  return c;
}

Canvas cloud(int) {
  const int W = 256, H = 128;
  Canvas c(W, H);
  cloud_in(c, 2, 4, W - 4.0f, H - 6.0f, 2.5f);
  return c;
}

// ---- the world backdrop ----

Canvas background(int) {
  // The world is 16 × 30 units (x −8..8, y 0..30), 48 pixels a unit. Ground at the bottom.
  const float UNIT = 48;
  const int W = static_cast<int>(16 * UNIT), H = static_cast<int>(30 * UNIT);
  auto px = [&](float x) { return (x + 8) * UNIT; };
  auto py = [&](float y) { return (30 - y) * UNIT; };
  Canvas c(W, H);
  // Sky from the clear colour at the top of the world down to a hazy horizon.
  c.wash(linear_gradient(0, py(30), 0, py(0.6f), {{0, SKY_DEEP}, {0.5f, SKY_MID}, {0.88f, SKY_LOW}, {1, HAZE}}));
  // Sun low on the right, where the tower grows in front of it.
  c.fill(circle(px(4.6f), py(7.5f), 3.2f * UNIT), radial_gradient(px(4.6f), py(7.5f), 3.2f * UNIT,
                                                                   {{0, with_alpha(SUN, 0.5f)}, {1, with_alpha(SUN, 0)}}));
  c.fill(circle(px(4.6f), py(7.5f), 0.8f * UNIT), hex(0xFFF1B8), 2);
  // Hills in two layers of haze.
  auto ridge = [&](float base, float amp, float waves, float phase) {
    std::vector<float> pts;
    for (int i = 0; i <= 96; ++i) {
      float x = W * i / 96.0f;
      pts.push_back(x);
      pts.push_back(py(base + amp * (0.5f + 0.5f * std::sin(waves * 2 * PI * i / 96.0f + phase)) *
                               (0.75f + 0.25f * std::sin(5.3f * i / 96.0f + phase))));
    }
    pts.insert(pts.end(), {static_cast<float>(W), static_cast<float>(H) + 2, 0, static_cast<float>(H) + 2});
    return polygon(pts);
  };
  c.fill(ridge(1.2f, 2.0f, 1.4f, 0.5f), HILL_FAR, 1.5f);
  c.fill(ridge(0.8f, 1.2f, 2.2f, 2.0f), HILL_NEAR, 1.5f);
  // The meadow: a grass band about one unit high with a tufted edge, on a thin strip of soil.
  float top = py(0.85f);
  c.fill(rounded_rect(-20, top, W + 20.0f, H + 20.0f, 8), linear_gradient(0, top, 0, H, {{0, GRASS}, {1, GRASS_DARK}}));
  Random rnd(11);
  for (float x = -4; x < W + 4; x += UNIT / 9) {
    float h = rnd.between(0.12f, 0.32f) * UNIT;
    c.fill(tapered(x, top + 4, x + rnd.between(-5, 5), top - h, UNIT * 0.06f, 1.2f), rnd.uniform() < 0.3f ? GRASS_LIGHT : GRASS);
  }
  for (int i = 0; i < 90; ++i) {
    float x = rnd.between(0, static_cast<float>(W)), y = rnd.between(top + 8, py(0.18f));
    c.fill(capsule(x, y, x + rnd.between(-3, 3), y - rnd.between(6, 12), 1.6f), with_alpha(GRASS_DARK, 0.7f));
  }
  for (int i = 0; i < 36; ++i) {
    float x = rnd.between(6, W - 6.0f), y = rnd.between(top + 6, py(0.25f));
    Rgba petal = (i % 3 == 0) ? CREAM : (i % 3 == 1) ? SUN : PINK;
    c.fill(circle(x, y, 3.4f), petal);
    c.fill(circle(x, y, 1.4f), ORANGE);
  }
  c.fill(rounded_rect(-20, py(0.12f), W + 20.0f, H + 20.0f, 6), linear_gradient(0, py(0.12f), 0, H, {{0, SOIL}, {1, SOIL_DARK}}));
  // Towards the sides of the world the scene fades into the clear colour around it.
  c.wash([&](float x, float) {
    float edge = std::min(x, W - x) / UNIT;
    return with_alpha(SKY_DEEP, 0.8f * (1 - smoothstep(0, 1.6f, edge)));
  });
  return c;
}

// ---- the two screens ----

Canvas title_screen(int) {
  const int S = 800;
  Canvas c(S, S);
  scenery(c, 560);
  cloud_in(c, 470, 150, 260, 110, 2);
  cloud_in(c, 40, 330, 180, 76, 2);
  cloud_in(c, 600, 400, 150, 60, 2);
  // A goo tower: a leaning truss of balls and strands, creatures climbing it, and one being
  // carried to the top with its two half-seen strands, as the game shows it.
  struct P {
    float x, y;
  };
  const P BALLS[] = {{330, 690}, {450, 690}, {392, 602}, {498, 612}, {440, 518},
                     {532, 526}, {482, 436}, {560, 440}};
  const int LINKS[][2] = {{0, 1}, {0, 2}, {1, 2}, {1, 3}, {2, 3}, {2, 4}, {3, 4},
                          {3, 5}, {4, 5}, {4, 6}, {5, 6}, {5, 7}, {6, 7}};
  const float R = 21;
  const P CARRIED = {548, 352};
  for (const P& end : {BALLS[6], BALLS[7]})
    c.fill(strand_shape(end.x, end.y, CARRIED.x, CARRIED.y, R * 0.8f, R * 0.42f), with_alpha(INK, 0.45f));
  for (const auto& l : LINKS) strand(c, BALLS[l[0]].x, BALLS[l[0]].y, BALLS[l[1]].x, BALLS[l[1]].y, R * 0.8f, R * 0.42f);
  for (const P& b : BALLS) goo_ball(c, b.x, b.y, R, false);
  goo_creature(c, CARRIED.x, CARRIED.y, 20, -0.4f, 0.6f);
  for (int k = 0; k < 6; ++k) {
    float a = 2 * PI * k / 6 + 0.3f;
    c.fill(arc(CARRIED.x, CARRIED.y, 44, a, a + 0.65f, 10), INK);
    c.fill(arc(CARRIED.x, CARRIED.y, 44, a, a + 0.65f, 5.5f), SUN);
  }
  goo_creature(c, 416, 560, 16, 0.5f, -0.7f);
  goo_creature(c, 515, 480, 15, -0.2f, -0.8f);
  goo_creature(c, 200, 700, 22, 0.8f, -0.2f);
  goo_creature(c, 612, 706, 19, -0.8f, -0.3f);
  goo_creature(c, 665, 712, 16, -0.7f, 0.1f);
  // Name and call to action.
  const std::string NAME = "Gloopspire!";
  float size = fit_size(NAME, 170, 700);
  letter(c, NAME, 400, 205, size, Align::Centre, {linear_gradient(0, 90, 0, 210, {{0, SUN}, {1, ORANGE}}), INK, 9, 10});
  const std::string TAG = "Build the tallest goo tower!";
  letter(c, TAG, 400, 275, fit_size(TAG, 46, 640), Align::Centre, {solid(CREAM), INK, 5, 5});
  pill(c, "Click to start", 400, 760, 40);
  return c;
}

Canvas instructions(int) {
  const int S = 800;
  Canvas c(S, S);
  scenery(c, 600);
  // A cream card holding the rules.
  Shape card = rounded_rect(48, 36, 752, 690, 36);
  Mask shadow(S, S);
  shadow.add_shape(card);
  c.fill(shadow.shifted(0, 8).blurred(10), solid(INK), 0.3f);
  c.fill(grow(card, 5), INK);
  c.fill(card, linear_gradient(0, 36, 0, 690, {{0, WHITE}, {1, CREAM}}), 1);
  letter(c, "How to play", 400, 116, 68, Align::Centre, {linear_gradient(0, 60, 0, 120, {{0, SUN}, {1, ORANGE}}), INK, 6, 5});

  const char* LINES[] = {
      "Point at a goo ball.",
      "Hold the left button to carry it.",
      "Let go near the tower to stick it on.",
      "Move the pointer to an edge to scroll.",
      "Key \"w\" zooms out, key \"s\" zooms in.",
  };
  const float ROW0 = 200, STEP = 98, ICON_X = 128, TEXT_X = 200;
  for (int i = 0; i < 5; ++i) {
    float y = ROW0 + STEP * i;
    // Icon bubble.
    c.fill(circle(ICON_X, y, 40), with_alpha(SKY_LOW, 0.9f));
    switch (i) {
      case 0:
        goo_creature(c, ICON_X, y, 18, 0.5f, -0.4f, true);
        for (int k = 0; k < 6; ++k) {
          float a = 2 * PI * k / 6;
          c.fill(arc(ICON_X, y, 31, a, a + 0.65f, 6), ORANGE);
        }
        break;
      case 1: {
        // A mouse with its left button lit.
        Shape body = rounded_rect(ICON_X - 20, y - 30, ICON_X + 20, y + 30, 19);
        c.fill(grow(body, 3), INK);
        c.fill(body, WHITE);
        c.fill(intersect(body, rounded_rect(ICON_X - 22, y - 32, ICON_X - 1.5f, y - 4, 2)), ORANGE);
        c.fill(capsule(ICON_X, y - 30, ICON_X, y - 4, 1.5f), INK);
        c.fill(capsule(ICON_X - 20, y - 4, ICON_X + 20, y - 4, 1.5f), INK);
        break;
      }
      case 2: {
        strand(c, ICON_X - 18, y + 20, ICON_X + 18, y + 20, 7, 4);
        strand(c, ICON_X - 18, y + 20, ICON_X, y - 10, 7, 4);
        strand(c, ICON_X + 18, y + 20, ICON_X, y - 10, 7, 4);
        Rgba ghost = with_alpha(INK, 0.35f);
        c.fill(strand_shape(ICON_X, y - 10, ICON_X + 24, y - 30, 6, 3.5f), ghost);
        c.fill(strand_shape(ICON_X + 18, y + 20, ICON_X + 24, y - 30, 6, 3.5f), ghost);
        goo_ball(c, ICON_X - 18, y + 20, 9, false);
        goo_ball(c, ICON_X + 18, y + 20, 9, false);
        goo_ball(c, ICON_X, y - 10, 9, false);
        goo_creature(c, ICON_X + 24, y - 30, 11, -0.5f, 0.5f, false);
        break;
      }
      case 3: {
        Shape frame = rounded_rect(ICON_X - 22, y - 18, ICON_X + 22, y + 18, 5);
        c.fill(grow(frame, 3), INK);
        c.fill(frame, WHITE);
        const float DIRS[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : DIRS) {
          float bx = ICON_X + d[0] * 30, by = y + d[1] * 26;
          float tx = d[1], ty = -d[0];
          c.fill(polygon({bx + d[0] * 9, by + d[1] * 9, bx + tx * 8, by + ty * 8, bx - tx * 8, by - ty * 8}), ORANGE);
        }
        break;
      }
      case 4: {
        const char* KEYS[] = {"w", "s"};
        for (int k = 0; k < 2; ++k) {
          float kx = ICON_X - 17 + 34 * k;
          Shape cap = rounded_rect(kx - 14, y - 15, kx + 14, y + 15, 6);
          c.fill(grow(cap, 3), INK);
          c.fill(cap, WHITE);
          letter(c, KEYS[k], kx, y + 8, 28, Align::Centre, {solid(INK), INK, 0, 0});
        }
        break;
      }
    }
    std::string line = LINES[i];
    letter(c, line, TEXT_X, y + 12, fit_size(line, 36, 520), Align::Left, {solid(INK), INK, 0, 0});
  }
  letter(c, "Build as high as you can!", 400, 668, 40, Align::Centre,
         {linear_gradient(0, 630, 0, 672, {{0, ORANGE}, {1, CORAL}}), INK, 0, 0});
  pill(c, "Click to play", 400, 752, 36);
  return c;
}

}  // namespace artgen::tower
