// The creature meadow's pictures: a sunset meadow with a smoking hut, the title and
// instructions screens, the overhanging tree, the creature parts (light grey, for the game
// tints them), the god finger, splatter, heart, ring, smoke and the tool panel's buttons.
#include <algorithm>
#include <cmath>
#include <string>

#include "primordia_art.h"
#include "style.h"
#include "text.h"

namespace artgen::meadow {

namespace {

using namespace style;

constexpr float PI = 3.14159265f;

const Rgba DUSK_TOP = hex(0x2B1E4A);
const Rgba DUSK_MID = hex(0x8E3B76);
const Rgba DUSK_LOW = hex(0xFF8A3C);
const Rgba DUSK_HORIZON = hex(0xFFC860);
const Rgba HILL_DUSK = hex(0x5B3A6B);
const Rgba HILL_DUSK_NEAR = hex(0x45385A);
const Rgba MEADOW_FAR = hex(0x7C8A3E);
const Rgba MEADOW_NEAR = hex(0x3F7F3A);
const Rgba BARK = hex(0x3A2631);
const Rgba LEAF_DARK = hex(0x2A3B2E);
const Rgba LEAF_WARM = hex(0x4F5A2E);
const Rgba LIMB_GREY = hex(0xE6E6E6);
const Rgba LIMB_SHADE = hex(0xB8B8B8);
const Rgba SKIN = hex(0xF2C5A0);
const Rgba SKIN_SHADE = hex(0xD99A78);
const Rgba HEART_RED = hex(0xE8344E);
const Rgba GOO = hex(0xC2185B);  // berry-red goo: clear against grass and blue-grey creatures
const Rgba BUTTON_FACE = hex(0xF4E3C1);
const Rgba BUTTON_DOWN = hex(0xFFB347);
const Rgba RING_CYAN = hex(0x35E0FF);  // unlike anything else on the meadow

// Picture rows of world heights: the view shows y 0 (bottom) to 7 (top) over 512 rows, x -7..7
// over 1024 columns.
constexpr float ROW_PER_UNIT = 512 / 7.0f;
float row_of(float world_y) { return (7 - world_y) * ROW_PER_UNIT; }
float col_of(float world_x) { return (world_x + 7) * ROW_PER_UNIT; }

// The sky, the sun going down, dusky hills and the meadow band between world y 0.5 and 3.2.
void meadow_scene(Canvas& c) {
  const float W = 1024, H = 512;
  const float horizon = row_of(3.2f);
  c.wash(linear_gradient(0, 0, 0, horizon, {{0, DUSK_TOP}, {0.45f, DUSK_MID}, {0.85f, DUSK_LOW}, {1, DUSK_HORIZON}}));
  c.fill(circle(W * 0.62f, horizon - 6, 150), radial_gradient(W * 0.62f, horizon - 6, 150,
                                                               {{0, with_alpha(DUSK_HORIZON, 0.7f)}, {1, with_alpha(DUSK_LOW, 0)}}));
  c.fill(circle(W * 0.62f, horizon - 6, 46), hex(0xFFE6A0), 2);
  Random rnd(31);
  for (int i = 0; i < 40; ++i) {  // the first stars
    c.fill(circle(rnd.between(0, W), rnd.between(4, horizon * 0.35f), rnd.between(0.6f, 1.4f)), with_alpha(CREAM, 0.8f));
  }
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
  c.fill(ridge(horizon + 2, 34, 1.4f, 0.5f), HILL_DUSK);
  c.fill(ridge(horizon + 6, 18, 2.7f, 2.0f), HILL_DUSK_NEAR);
  // The meadow, warm at the back where the low sun touches it, green in front.
  c.fill(rounded_rect(-10, horizon, W + 10, H + 10, 2),
         linear_gradient(0, horizon, 0, H, {{0, MEADOW_FAR}, {0.75f, MEADOW_NEAR}, {1, darken(MEADOW_NEAR, 0.25f)}}));
  for (int i = 0; i < 420; ++i) {  // tufts, larger towards the front
    float y = rnd.between(horizon + 4, H);
    float depth = (y - horizon) / (H - horizon);
    float x = rnd.between(0, W), h = 3 + 9 * depth;
    Rgba tuft = mix(darken(MEADOW_FAR, 0.2f), darken(MEADOW_NEAR, 0.3f), depth);
    c.fill(tapered(x, y, x + rnd.between(-3, 3), y - h, 1 + 1.5f * depth, 0.4f), tuft);
  }
  for (int i = 0; i < 60; ++i) {
    float y = rnd.between(horizon + 8, H - 4);
    float depth = (y - horizon) / (H - horizon);
    c.fill(circle(rnd.between(0, W), y, 1.2f + 2.5f * depth), rnd.uniform() < 0.5f ? with_alpha(CREAM, 0.85f) : with_alpha(PINK, 0.85f));
  }
}

// A stone hut at the right with two chimney tops at the smoke vents (6.0, 3.855) and (6.59, 3.719).
void hut(Canvas& c) {
  const float x0 = col_of(5.55f), x1 = col_of(7.1f);
  const float roof = row_of(3.55f), base = row_of(3.05f);
  c.fill(rounded_rect(x0, roof, x1, base, 3), linear_gradient(x0, 0, x1, 0, {{0, hex(0x6B5A6E)}, {1, hex(0x4A3D52)}}));
  c.fill(polygon({x0 - 8, roof + 2, (x0 + x1) / 2, roof - 26, x1 + 8, roof + 2}), hex(0x3B2A3A));
  c.fill(rounded_rect(col_of(6.2f), row_of(3.35f), col_of(6.4f), base, 2), hex(0xFFB347));  // lit window
  for (auto [vx, vy] : {std::pair{6.0f, 3.855f}, std::pair{6.59f, 3.719f}}) {
    const float cx = col_of(vx), top = row_of(vy);
    c.fill(rounded_rect(cx - 7, top, cx + 7, roof + 10, 1.5f), hex(0x2E2433));
    c.fill(rounded_rect(cx - 9, top - 2, cx + 9, top + 4, 1.5f), hex(0x221A28));
  }
}

void card(Canvas& c, float x0, float y0, float x1, float y1) {
  Shape s = rounded_rect(x0, y0, x1, y1, 28);
  Mask shadow(c.width(), c.height());
  shadow.add_shape(s);
  c.fill(shadow.shifted(0, 8).blurred(10), solid(INK), 0.35f);
  c.fill(grow(s, 4), INK);
  c.fill(s, linear_gradient(0, y0, 0, y1, {{0, WHITE}, {1, CREAM}}));
}

// A little creature for the screens, in the game's blue-grey family.
void critter(Canvas& c, float x, float feet, float s, float look) {
  const Rgba body = hex(0x8C8CC8), dark = darken(body, 0.35f);
  for (int k = -1; k <= 1; k += 2) {
    c.fill(capsule(x + k * 0.18f * s, feet - 0.7f * s, x + k * 0.25f * s, feet, 0.07f * s), dark);
    c.fill(capsule(x + k * 0.3f * s, feet - 1.2f * s, x + k * 0.65f * s, feet - 1.45f * s, 0.06f * s), dark);
  }
  c.fill(ellipse(x, feet - 1.1f * s, 0.34f * s, 0.45f * s), body);
  c.fill(ellipse(x + 0.05f * s, feet - 1.75f * s, 0.5f * s, 0.42f * s), lighten(body, 0.1f));
  for (int k = -1; k <= 1; k += 2) {
    const float ex = x + 0.05f * s + k * 0.2f * s, ey = feet - 1.8f * s;
    c.fill(ellipse(ex, ey, 0.14f * s, 0.18f * s), WHITE);
    c.fill(circle(ex + look * 0.05f * s, ey + 0.03f * s, 0.07f * s), INK);
  }
}

// A simple heart shape centred on (cx, cy), r wide.
Shape heart_shape(float cx, float cy, float r) {
  Shape lobes = unite(circle(cx - r * 0.45f, cy - r * 0.2f, r * 0.52f), circle(cx + r * 0.45f, cy - r * 0.2f, r * 0.52f));
  return unite(lobes, polygon({cx - r * 0.93f, cy - r * 0.05f, cx + r * 0.93f, cy - r * 0.05f, cx, cy + r * 0.95f}));
}

// A slice picture: a soft rounded block filling its square, light grey with shading and marks.
Canvas slice(bool head) {
  const int S = 256;
  Canvas c(S, S);
  Shape block = rounded_rect(0, 0, S, S, head ? 70 : 50);  // to the edges: the quarters are warped from them
  c.fill(block, radial_gradient(S * 0.38f, S * 0.32f, S * 0.85f, {{0, WHITE}, {0.6f, LIMB_GREY}, {1, LIMB_SHADE}}), 2);
  Random rnd(head ? 5 : 6);
  if (head) {
    for (int i = 0; i < 9; ++i) {  // freckles on the crown
      c.fill(circle(rnd.between(50, 206), rnd.between(30, 110), rnd.between(5, 11)), with_alpha(LIMB_SHADE, 0.7f));
    }
    c.fill(arc(S / 2, 150, 40, PI * 0.2f, PI * 0.8f, 9), with_alpha(INK_SOFT, 0.8f));  // a small mouth
  } else {
    c.fill(ellipse(S / 2, S * 0.58f, S * 0.26f, S * 0.32f), with_alpha(WHITE, 0.85f), 3);  // belly
    for (int i = 0; i < 3; ++i) {
      float y = 60 + 55 * i;
      c.fill(arc(S / 2, y - 200, 230, PI * 0.38f, PI * 0.62f, 6), with_alpha(LIMB_SHADE, 0.6f));
    }
  }
  c.fill(subtract(block, rounded_rect(8, 8, S - 8, S - 8, head ? 62 : 44)), with_alpha(LIMB_SHADE, 0.8f), 3);
  return c;
}

// One limb along the picture's height: thick at `base_row`, tapering towards the other end, with a
// round end knob (hand or foot).
Canvas limb(bool tip_at_top) {
  const int W = 64, H = 256;
  Canvas c(W, H);
  const float top = 14, bottom = H - 6;
  const float wide = 22, narrow = 11;
  const float ra = tip_at_top ? narrow : wide, rb = tip_at_top ? wide : narrow;
  c.fill(tapered(W / 2.0f, top, W / 2.0f, bottom, ra, rb), linear_gradient(6, 0, W - 6, 0, {{0, WHITE}, {0.5f, LIMB_GREY}, {1, LIMB_SHADE}}), 1.5f);
  if (tip_at_top) {
    c.fill(circle(W / 2.0f, top + 2, 14), LIMB_GREY, 1.5f);  // a round little hand
  } else {
    c.fill(ellipse(W / 2.0f + 6, bottom - 8, 22, 11), LIMB_GREY, 1.5f);  // a foot
  }
  return c;
}

// The game's finger: a big index finger from the top right down to its tip at the bottom left.
Canvas finger_picture(bool flicked) {
  const int S = 256;
  Canvas c(S, S);
  const float bend = flicked ? 18 : 0;
  const float tx = 26 + bend * 0.3f, ty = S - 26 - bend;
  c.fill(capsule(tx, ty, S + 40, -40, 34), linear_gradient(0, S, S, 0, {{0, SKIN}, {1, SKIN_SHADE}}), 1.5f);
  c.fill(capsule(tx + 14, ty - 20, S + 40, -60, 8), with_alpha(WHITE, 0.25f), 4);
  // Knuckle creases and the nail at the tip.
  for (float k : {0.42f, 0.7f}) {
    const float x = tx + (S + 40 - tx) * k, y = ty + (-40 - ty) * k;
    c.fill(arc(x, y, 26, PI * 0.1f, PI * 0.6f, 3), with_alpha(SKIN_SHADE, 0.9f));
  }
  c.fill(ellipse(tx + 22, ty - 20, 17, 13), hex(0xFBE3D4), 1.5f);
  c.erase(subtract(rounded_rect(0, 0, S, S, 0), circle(tx, ty, 1000)), 1);
  return c;
}

// Button icons drawn into a 128-pixel square.
void icon(Canvas& c, int tool, const Rgba& ink) {
  switch (tool) {
    case 0:  // move: four arrows
      for (int k = 0; k < 4; ++k) {
        const float a = k * PI / 2, ca = std::cos(a), sa = std::sin(a);
        c.fill(capsule(64, 64, 64 + ca * 36, 64 + sa * 36, 6), ink);
        c.fill(polygon({64 + ca * 46, 64 + sa * 46, 64 + ca * 28 - sa * 14, 64 + sa * 28 + ca * 14,
                        64 + ca * 28 + sa * 14, 64 + sa * 28 - ca * 14}),
               ink);
      }
      break;
    case 1:  // kill: a finger pressing down on a splat
      c.fill(ellipse(64, 94, 34, 10), with_alpha(GOO, 0.9f));
      c.fill(capsule(64, 30, 64, 80, 13), SKIN);
      c.fill(ellipse(64, 76, 8, 6), hex(0xFBE3D4));
      c.fill(subtract(grow(capsule(64, 30, 64, 80, 13), 3), capsule(64, 30, 64, 80, 13)), ink);
      break;
    case 2:  // mate: a heart
      c.fill(grow(heart_shape(64, 64, 36), 4), ink);
      c.fill(heart_shape(64, 64, 36), HEART_RED);
      break;
    default:  // autolife: a sprout in a circle of arrows
      c.fill(arc(64, 64, 38, PI * 0.15f, PI * 1.85f, 7), ink);
      c.fill(polygon({96, 40, 108, 62, 84, 60}), ink);
      c.fill(capsule(64, 90, 64, 56, 4), hex(0x3F7F3A));
      c.fill(ellipse(52, 56, 12, 7), hex(0x58B947));
      c.fill(ellipse(76, 50, 12, 7), hex(0x58B947));
      break;
  }
}

}  // namespace

Canvas backdrop(int) {
  Canvas c(1024, 512);
  meadow_scene(c);
  hut(c);
  return c;
}

Canvas title_screen(int) {
  Canvas c(1024, 512);
  meadow_scene(c);
  hut(c);
  critter(c, 250, 440, 60, 0.6f);
  critter(c, 760, 420, 44, -0.6f);
  critter(c, 560, 340, 26, 0.2f);
  const std::string NAME = "Primordia";
  letter(c, NAME, 512, 170, fit_size(NAME, 150, 760), Align::Centre,
         {linear_gradient(0, 60, 0, 170, {{0, DUSK_HORIZON}, {1, DUSK_LOW}}), INK, 9, 10});
  const std::string TAG = "Breed, move and crush the creatures of the meadow";
  letter(c, TAG, 512, 232, fit_size(TAG, 36, 800), Align::Centre, {solid(CREAM), INK, 5, 5});
  const std::string GO = "Click to start";
  letter(c, GO, 512, 480, 38, Align::Centre, {solid(WHITE), INK, 5, 4});
  return c;
}

Canvas instructions(int) {
  Canvas c(1024, 512);
  meadow_scene(c);
  card(c, 92, 28, 932, 484);
  letter(c, "How to play", 512, 96, 56, Align::Centre, {linear_gradient(0, 50, 0, 100, {{0, DUSK_LOW}, {1, DUSK_MID}}), INK, 5, 4});
  const char* LINES[] = {
      "Creatures wander, grow up, breed and die of old age.",
      "Pick a tool on the panel at the bottom right:",
      "Move: point at a creature, hold the button and drag it.",
      "Kill: point at a creature and click to crush it.",
      "Mate: point at one, hold the button, move to another, let go.",
      "Autolife on: the herd breeds by itself.",
      "W and S zoom.   Click to begin.",
  };
  float y = 150;
  for (const char* line : LINES) {
    letter(c, line, 512, y, fit_size(line, 30, 780), Align::Centre, {solid(INK), INK, 0, 0});
    y += 48;
  }
  return c;
}

Canvas tree(int) {
  const int W = 512, H = 256;
  Canvas c(W, H);
  const float bx = W / 4.0f;  // trunk base, a quarter in from the left on the bottom edge
  Shape trunk = tapered(bx, H, bx - 6, 70, 16, 8);
  trunk = unite(trunk, tapered(bx - 6, 80, bx + 150, 30, 8, 3));   // the long branch to the right
  trunk = unite(trunk, tapered(bx + 90, 48, bx + 300, 22, 4, 2));
  trunk = unite(trunk, tapered(bx - 6, 90, bx - 90, 40, 6, 2));
  trunk = unite(trunk, tapered(bx, 150, bx + 60, 110, 5, 2));
  c.fill(trunk, BARK, 1.2f);
  Random rnd(12);
  // Leaf clouds along the branches, dark against the sunset with a warm rim.
  const float CLUSTERS[][3] = {{bx - 90, 40, 40}, {bx - 30, 50, 56}, {bx + 40, 30, 52}, {bx + 120, 28, 46},
                               {bx + 200, 24, 42}, {bx + 280, 22, 36}, {bx + 340, 28, 26}, {bx + 60, 104, 30},
                               {bx - 50, 80, 32}, {bx + 160, 52, 30}};
  for (const auto& k : CLUSTERS) {
    for (int i = 0; i < 7; ++i) {
      const float x = k[0] + rnd.between(-k[2], k[2]) * 0.7f, y = k[1] + rnd.between(-k[2], k[2]) * 0.4f;
      const float r = k[2] * rnd.between(0.35f, 0.6f);
      c.fill(circle(x, y - 2, r), with_alpha(LEAF_WARM, 0.9f), 1.5f);
      c.fill(circle(x + 2, y + 2, r * 0.92f), LEAF_DARK, 1.5f);
    }
  }
  return c;
}

Canvas selection(int) {
  const int S = 128;
  Canvas c(S, S);
  for (int k = 0; k < 8; ++k) {  // a dashed ring that reads as turning
    const float a = 2 * PI * k / 8;
    c.fill(arc(64, 64, 54, a, a + 0.5f, 9), INK);
    c.fill(arc(64, 64, 54, a, a + 0.5f, 5), RING_CYAN);
  }
  return c;
}

Canvas eye_bag(int) {
  const int S = 128;
  Canvas c(S, S);
  c.fill(ellipse(64, 64, 61, 61), INK, 1.5f);
  c.fill(ellipse(64, 64, 56, 56), WHITE, 1.5f);
  return c;
}

Canvas pupil(int) {
  const int S = 64;
  Canvas c(S, S);
  c.fill(circle(32, 32, 30), INK, 1.2f);
  c.fill(circle(24, 22, 7), with_alpha(WHITE, 0.9f), 1.2f);
  return c;
}

Canvas arm(int) { return limb(true); }
Canvas leg(int) { return limb(false); }

Canvas shadow(int) {
  const int S = 128;
  Canvas c(S, S);
  c.fill(ellipse(64, 64, 62, 62), radial_gradient(64, 64, 62, {{0, with_alpha(INK, 0.55f)}, {1, with_alpha(INK, 0)}}));
  return c;
}

Canvas heart(int) {
  const int S = 128;
  Canvas c(S, S);
  c.fill(grow(heart_shape(64, 60, 52), 5), INK, 1.5f);
  c.fill(heart_shape(64, 60, 52), radial_gradient(48, 40, 80, {{0, lighten(HEART_RED, 0.35f)}, {1, HEART_RED}}), 1.5f);
  c.fill(ellipse(42, 38, 12, 8), with_alpha(WHITE, 0.6f), 2);
  return c;
}

Canvas splatter(int) {
  const int W = 256, H = 128;
  Canvas c(W, H);
  Random rnd(21);
  Shape s = ellipse(W / 2.0f, H / 2.0f, 80, 34);
  for (int i = 0; i < 14; ++i) {  // lobes and flung drops
    const float a = rnd.between(0, 2 * PI), d = rnd.between(0.7f, 1.25f);
    const float x = W / 2.0f + std::cos(a) * 95 * d, y = H / 2.0f + std::sin(a) * 44 * d;
    s = unite(s, circle(x, y, rnd.between(5, 16)));
    s = unite(s, capsule(W / 2.0f, H / 2.0f, x, y, rnd.between(4, 9)));
  }
  c.fill(s, radial_gradient(W / 2.0f, H / 2.0f, 120, {{0, darken(GOO, 0.2f)}, {1, GOO}}), 1.5f);
  c.fill(ellipse(W / 2.0f - 30, H / 2.0f - 12, 26, 8), with_alpha(WHITE, 0.35f), 3);
  return c;
}

Canvas finger(int n) { return finger_picture(n == 2); }
Canvas head_slice(int) { return slice(true); }
Canvas body_slice(int) { return slice(false); }

Canvas smoke(int) {
  // A soft, lumpy puff: a few overlapping blurred blobs, thin at the edges.
  const int S = 64;
  Canvas c(S, S);
  Random rnd(44);
  for (int i = 0; i < 5; ++i) {
    const float x = 32 + rnd.between(-8, 8), y = 32 + rnd.between(-8, 8), r = rnd.between(14, 22);
    c.fill(circle(x, y, r), radial_gradient(x, y, r, {{0, with_alpha(WHITE, 0.45f)}, {1, with_alpha(WHITE, 0)}}));
  }
  return c;
}

Canvas grid(int) {
  const int S = 64;
  Canvas c(S, S, with_alpha(CREAM, 0.15f));
  for (int k = 0; k <= 4; ++k) {
    const float p = 2 + 15 * k;
    c.fill(rounded_rect(p - 0.75f, 0, p + 0.75f, S, 0), with_alpha(CREAM, 0.4f));
    c.fill(rounded_rect(0, p - 0.75f, S, p + 0.75f, 0), with_alpha(CREAM, 0.4f));
  }
  return c;
}

Canvas focus(int) {
  const int S = 128;
  Canvas c(S, S);
  Shape frame = subtract(rounded_rect(2, 2, S - 2, S - 2, 24), rounded_rect(12, 12, S - 12, S - 12, 16));
  c.fill(frame, with_alpha(WHITE, 0.85f), 2);
  c.fill(rounded_rect(12, 12, S - 12, S - 12, 16), with_alpha(WHITE, 0.18f));
  return c;
}

Canvas button(int n) {
  const int S = 128;
  const int tool = (n - 1) / 2;
  const bool down = (n - 1) % 2 == 1;
  Canvas c(S, S);
  const float sink = down ? 4 : 0;
  c.fill(rounded_rect(6, 10, S - 6, S - 4, 22), with_alpha(INK, 0.5f), 3);  // drop shadow
  Shape face = rounded_rect(6, 6 + sink, S - 6, S - 10 + sink, 22);
  c.fill(grow(face, 3), INK);
  c.fill(face, linear_gradient(0, 6, 0, S - 10, {{0, down ? lighten(BUTTON_DOWN, 0.3f) : WHITE},
                                                 {1, down ? BUTTON_DOWN : BUTTON_FACE}}));
  Canvas glyph(S, S);
  icon(glyph, tool, INK);
  c.draw(glyph, 0, static_cast<int>(sink) - 2);
  return c;
}

}  // namespace artgen::meadow
