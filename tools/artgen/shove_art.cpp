// The crowd hall's pictures: six tones of faces and bodies, mouths, gun hands, flames, the light
// shaft, the hall's back wall and floor, the title screen and the card of keys.
//
// The game draws every picture as a square stretched to the sprite's size, so each picture has the
// sprite's proportions. People are drawn with an alpha test at 0.95: their shapes are fully opaque
// inside and clear outside. The wall and the floor are opaque.
#include <algorithm>
#include <cmath>
#include <string>

#include "shove_art.h"
#include "style.h"
#include "text.h"

namespace artgen::shove {

namespace {

using namespace style;

constexpr float PI = 3.14159265f;

// Skin from light to dark, and each tone's outfit and hair.
const Rgba SKIN[6] = {hex(0xF7DCC8), hex(0xEDC3A0), hex(0xD9A57C), hex(0xB9805A), hex(0x8E5C3D), hex(0x5F3C28)};
const Rgba OUTFIT[6] = {hex(0x3B5BA9), hex(0x9C2F4A), hex(0x2F7D5B), hex(0x6A4C9C), hex(0xC2702A), hex(0x2E4756)};
const Rgba TROUSERS[6] = {hex(0x2A2D3E), hex(0x3E3A36), hex(0x2B3442), hex(0x3A2E2A), hex(0x23303A), hex(0x4A3B2E)};
const Rgba HAIR[2][6] = {
    {hex(0xC9A063), hex(0x5A3A22), hex(0x2E2019), hex(0x1E1612), hex(0x171110), hex(0x0E0A09)},
    {hex(0x8E5A2E), hex(0xB88A4A), hex(0x3B2A20), hex(0x6B6B70), hex(0x2A1E18), hex(0x3A3A3E)},
};

// Where the mouth sits below the face's centre, as a share of its half height (the game places
// a singing mouth there, per tone).
const float MOUTH_AT[6] = {1 / 3.0f, 0.5f, 0.125f, 2 / 3.0f, 2 / 3.0f, 2 / 3.0f};

Rgba shade(const Rgba& c, float t) { return darken(c, t); }

// A face filling a w x h picture: head, ears, hair, eyes, brows, nose and a closed mouth.
Canvas draw_face(int tone, int variant, int w, int h) {
  Canvas c(w, h);
  const float cx = w / 2.0f, cy = h / 2.0f;
  const float rx = w * 0.40f, ry = h * 0.46f;
  const Rgba skin = SKIN[tone];
  const Rgba hair = HAIR[variant][tone];
  const float mouth_y = cy + MOUTH_AT[tone] * (h / 2.0f);
  const float eye_y = std::max(mouth_y - h * 0.24f, cy - ry * 0.5f);
  // Ears, head with soft shading towards the jaw.
  for (int s = -1; s <= 1; s += 2) c.fill(ellipse(cx + s * rx * 0.98f, eye_y + h * 0.05f, w * 0.07f, h * 0.08f), shade(skin, 0.08f));
  c.fill(ellipse(cx, cy, rx, ry), radial_gradient(cx - rx * 0.3f, cy - ry * 0.35f, ry * 1.6f,
                                                     {{0, lighten(skin, 0.12f)}, {0.7f, skin}, {1, shade(skin, 0.18f)}}));
  // Hair: a cap over the top, short (variant 0) or with a fringe and fuller sides (variant 1).
  Shape cap = subtract(ellipse(cx, cy - ry * 0.12f, rx * 1.05f, ry * 0.95f),
                       ellipse(cx, eye_y + ry * 0.42f, rx * 1.3f, ry * 0.9f));
  if (variant == 1) {
    cap = unite(cap, ellipse(cx - rx * 0.35f, eye_y - h * 0.12f, rx * 0.6f, h * 0.08f));
    for (int s = -1; s <= 1; s += 2) cap = unite(cap, ellipse(cx + s * rx * 0.92f, eye_y, w * 0.08f, h * 0.16f));
  }
  c.fill(intersect(cap, ellipse(cx, cy, rx * 1.06f, ry * 1.02f)), hair);
  c.fill(arc(cx, cy - ry * 0.1f, rx * 0.7f, PI * 1.15f, PI * 1.45f, w * 0.03f), with_alpha(lighten(hair, 0.3f), 0.6f));
  // Eyes with a glint, brows.
  const float ex = rx * 0.42f, er = w * 0.07f;
  for (int s = -1; s <= 1; s += 2) {
    const float x = cx + s * ex;
    c.fill(ellipse(x, eye_y, er * 1.25f, er), WHITE);
    c.fill(circle(x, eye_y + er * 0.1f, er * 0.62f), hex(0x3A2A20));
    c.fill(circle(x - er * 0.22f, eye_y - er * 0.2f, er * 0.2f), WHITE);
    c.fill(capsule(x - er * 1.1f, eye_y - er * 1.9f + s * 0.0f, x + er * 1.1f, eye_y - er * 2.1f, w * 0.018f), shade(hair, 0.1f));
  }
  // Nose and a closed mouth where a singing mouth opens.
  c.fill(arc(cx, (eye_y + mouth_y) / 2, w * 0.05f, PI * 0.1f, PI * 0.9f, w * 0.022f), shade(skin, 0.25f));
  c.fill(arc(cx, mouth_y - h * 0.03f, w * 0.1f, PI * 0.2f, PI * 0.8f, w * 0.022f), shade(hex(0xB5485A), 0.15f));
  // Rosy cheeks.
  for (int s = -1; s <= 1; s += 2) {
    c.fill(circle(cx + s * rx * 0.58f, mouth_y - h * 0.08f, w * 0.07f), with_alpha(hex(0xE8707A), 0.22f), w * 0.04f);
  }
  return c;
}

// A standing body from the chin down in a 2:9 picture: jacket, arms, hands, trousers, shoes.
Canvas draw_body(int tone) {
  const int W = 64, H = 288;
  Canvas c(W, H);
  const Rgba cloth = OUTFIT[tone];
  const float cx = W / 2.0f;
  const float shoulder = 26, waist = 150, hem = 268;
  // Neck under the chin, then the torso and the legs.
  c.fill(rounded_rect(cx - 7, 0, cx + 7, shoulder + 6, 4), shade(SKIN[tone], 0.1f));
  c.fill(rounded_rect(cx - 12, waist - 6, cx - 1, hem, 4), TROUSERS[tone]);
  c.fill(rounded_rect(cx + 1, waist - 6, cx + 12, hem, 4), TROUSERS[tone]);
  c.fill(rounded_rect(cx - 14, hem - 4, cx - 0.5f, H - 1.0f, 5), hex(0x1B1616));
  c.fill(rounded_rect(cx + 0.5f, hem - 4, cx + 14, H - 1.0f, 5), hex(0x1B1616));
  Shape torso = polygon({cx - 24, shoulder + 8, cx - 14, shoulder, cx + 14, shoulder, cx + 24, shoulder + 8, cx + 17, waist + 12,
                         cx - 17, waist + 12});
  c.fill(grow(torso, 3), linear_gradient(0, shoulder, W, waist, {{0, lighten(cloth, 0.12f)}, {1, shade(cloth, 0.15f)}}));
  // Collar and buttons.
  c.fill(polygon({cx - 9, shoulder - 1, cx, shoulder + 18, cx + 9, shoulder - 1}), lighten(cloth, 0.6f));
  for (int i = 0; i < 4; ++i) c.fill(circle(cx, shoulder + 32 + i * 24.0f, 2.2f), shade(cloth, 0.45f));
  // Arms hang at the sides, hands at the hips.
  for (int s = -1; s <= 1; s += 2) {
    c.fill(capsule(cx + s * 25, shoulder + 12, cx + s * 27, waist + 10, 6.5f), shade(cloth, 0.08f));
    c.fill(circle(cx + s * 27, waist + 22, 7), SKIN[tone]);
  }
  return c;
}

// An open singing mouth: dark inside, lips around, teeth at the top.
Canvas draw_mouth(int n) {
  const int S = 64;
  Canvas c(S, S);
  const float m = S / 2.0f;
  const float rx = n == 2 ? 28 : n == 1 ? 22 : 26, ry = n == 2 ? 18 : n == 1 ? 26 : 14;
  c.fill(ellipse(m, m, rx + 3, ry + 3), hex(0xB5485A));
  c.fill(ellipse(m, m, rx - 2, ry - 2), hex(0x3A0F18));
  c.fill(intersect(ellipse(m, m, rx - 2, ry - 2), rounded_rect(0, 0, S, m - ry * 0.55f, 0)), hex(0xFFF6EE));
  c.fill(ellipse(m, m + ry * 0.5f, rx * 0.55f, ry * 0.35f), hex(0xD9606E));
  return c;
}

// An arm from the right edge holding a pistol that points left (mirrored for the left hand).
Canvas draw_gun_hand(bool left) {
  const int W = 128, H = 48;
  Canvas c(W, H);
  auto x = [&](float v) { return left ? W - v : v; };
  c.fill(capsule(x(80), 26, x(126), 26, 9), hex(0x3B5BA9));
  c.fill(circle(x(74), 27, 10), SKIN[2]);
  c.fill(polygon({x(6), 12, x(72), 12, x(72), 24, x(6), 24}), hex(0x2A2A30));
  c.fill(polygon({x(56), 20, x(70), 20, x(74), 42, x(60), 42}), hex(0x3A3A42));
  c.fill(capsule(x(10), 14, x(66), 14, 1.2f), with_alpha(WHITE, 0.35f));
  return c;
}

// One flame frame: tongues of fire rising from a hot core, each frame a little different.
Canvas draw_fire(int n) {
  const int W = 64, H = 120;
  Canvas c(W, H);
  Random rnd(500 + n);
  const float base = H - 10.0f;
  auto tongue = [&](float cx, float w, float h, float lean) {
    return unite(circle(cx, base - w * 0.6f, w), polygon({cx - w, base - w * 0.6f, cx + lean, base - h, cx + w, base - w * 0.6f}));
  };
  struct Layer { Rgba colour; float scale; };
  const Layer layers[] = {{hex(0xD8321E), 1.0f}, {hex(0xF77F1C), 0.75f}, {hex(0xFFD34A), 0.5f}, {hex(0xFFF3B0), 0.28f}};
  float lean[3], height[3];
  for (int i = 0; i < 3; ++i) {
    lean[i] = rnd.between(-9, 9);
    height[i] = rnd.between(0.7f, 1.0f);
  }
  for (const Layer& l : layers) {
    Shape s = tongue(W / 2.0f, 22 * l.scale, (H - 14) * l.scale * height[0], lean[0] * l.scale);
    s = unite(s, tongue(W / 2.0f - 12, 13 * l.scale, (H - 30) * l.scale * height[1], lean[1] * l.scale - 4));
    s = unite(s, tongue(W / 2.0f + 12, 13 * l.scale, (H - 34) * l.scale * height[2], lean[2] * l.scale + 4));
    c.fill(s, l.colour, 2.0f);
  }
  for (int i = 0; i < 4; ++i) {
    c.fill(circle(rnd.between(14, 50), rnd.between(8, 50), rnd.between(1.2f, 2.4f)), hex(0xFFC04A));
  }
  return c;
}

// The back wall of a ballroom at night: panelled below, papered above, tall arched windows with
// the moon outside, pilasters and warm wall lamps.
void draw_wall(Canvas& c, float top, float bottom) {
  const float W = static_cast<float>(c.width());
  const float H = bottom - top;
  auto y = [&](float v) { return top + v * H; };
  c.fill(rounded_rect(-2, top, W + 2, bottom, 0),
         linear_gradient(0, top, 0, bottom, {{0, hex(0x5B2333)}, {0.6f, hex(0x7E3344)}, {1, hex(0x5A2230)}}));
  // Wallpaper diamonds.
  for (float py = y(0.04f); py < y(0.62f); py += H * 0.08f) {
    for (float px = 0; px < W; px += W * 0.05f) {
      c.fill(polygon({px, py - 6, px + 5, py, px, py + 6, px - 5, py}), with_alpha(hex(0xE7B45A), 0.18f));
    }
  }
  // Windows with the night outside.
  const int WINDOWS = 5;
  for (int i = 0; i < WINDOWS; ++i) {
    const float cx = W * (i + 0.5f) / WINDOWS, ww = W * 0.07f;
    Shape win = unite(rounded_rect(cx - ww, y(0.18f), cx + ww, y(0.6f), 2), circle(cx, y(0.18f), ww));
    c.fill(grow(win, 6), hex(0xE7B45A));
    c.fill(win, linear_gradient(0, y(0.08f), 0, y(0.6f), {{0, hex(0x0E1A3A)}, {1, hex(0x2A3F74)}}));
    if (i == 1) c.fill(circle(cx + ww * 0.3f, y(0.22f), ww * 0.35f), hex(0xF3EBC8));
    c.fill(rounded_rect(cx - 2, y(0.12f), cx + 2, y(0.6f), 1), hex(0xE7B45A));
    c.fill(rounded_rect(cx - ww, y(0.38f), cx + ww, y(0.38f) + 4, 1), hex(0xE7B45A));
  }
  // Pilasters and lamps between the windows.
  for (int i = 0; i <= WINDOWS; ++i) {
    const float cx = W * i / WINDOWS;
    c.fill(rounded_rect(cx - W * 0.018f, y(0.02f), cx + W * 0.018f, y(0.7f), 2), hex(0xC9955A));
    c.fill(circle(cx, y(0.3f), W * 0.05f), radial_gradient(cx, y(0.3f), W * 0.05f, {{0, with_alpha(hex(0xFFE7A8), 0.8f)}, {1, with_alpha(hex(0xFFE7A8), 0)}}));
    c.fill(circle(cx, y(0.3f), W * 0.008f), hex(0xFFF6D8));
  }
  // Wood panelling and a skirting board.
  c.fill(rounded_rect(-2, y(0.7f), W + 2, bottom, 0), linear_gradient(0, y(0.7f), 0, bottom, {{0, hex(0x6B3F22)}, {1, hex(0x3E2312)}}));
  for (float px = W * 0.01f; px < W; px += W * 0.1f) {
    c.fill(rounded_rect(px + 4, y(0.74f), px + W * 0.1f - 4, y(0.95f), 3), with_alpha(hex(0x8A5530), 0.7f));
  }
  c.fill(rounded_rect(-2, y(0.69f), W + 2, y(0.71f), 0), hex(0xE7B45A));
}

// The hall in the distance with a crowd in silhouette, for the title screen.
void draw_crowd_silhouettes(Canvas& c, float floor_y, int count, uint64_t seed) {
  Random rnd(seed);
  const float W = static_cast<float>(c.width());
  for (int i = 0; i < count; ++i) {
    const float x = rnd.between(0, W), s = rnd.between(0.8f, 1.2f) * c.height() * 0.055f;
    const float by = floor_y + rnd.between(-4, 12);
    const Rgba ink = with_alpha(hex(0x1A0E16), 0.92f);
    c.fill(circle(x, by - s * 3.3f, s * 0.75f), ink);
    c.fill(rounded_rect(x - s * 0.75f, by - s * 2.5f, x + s * 0.75f, by, s * 0.4f), ink);
  }
}

Lettering gold_letters(float size) {
  return {linear_gradient(0, 0, 0, size, {{0, hex(0xFFF1B8)}, {1, hex(0xE7B45A)}}), INK, size * 0.06f, size * 0.06f, 0.45f};
}

}  // namespace

template <int TONE, int VARIANT>
Canvas face(int) {
  const bool tall = TONE == 1 || TONE == 2;
  return draw_face(TONE, VARIANT, tall ? 96 : 128, 128);
}
template <int TONE>
Canvas body(int) {
  return draw_body(TONE);
}
template <int N>
Canvas mouth(int) {
  return draw_mouth(N);
}

#define SHOVE_FACES(T) template Canvas face<T, 0>(int); template Canvas face<T, 1>(int); template Canvas body<T>(int);
SHOVE_FACES(0)
SHOVE_FACES(1)
SHOVE_FACES(2)
SHOVE_FACES(3)
SHOVE_FACES(4)
SHOVE_FACES(5)
#undef SHOVE_FACES
template Canvas mouth<0>(int);
template Canvas mouth<1>(int);
template Canvas mouth<2>(int);

Canvas gunhand_left(int) { return draw_gun_hand(true); }
Canvas gunhand_right(int) { return draw_gun_hand(false); }
Canvas fire(int n) { return draw_fire(n); }

Canvas light_shaft(int) {
  // A soft vertical beam, brightest in the middle and fading out towards its ends.
  const int W = 64, H = 310;
  Canvas c(W, H);
  for (int y = 0; y < H; ++y) {
    const float v = static_cast<float>(y) / (H - 1);
    const float along = std::sin(PI * std::min(1.0f, v * 1.15f)) * (0.55f + 0.45f * v);
    for (int x = 0; x < W; ++x) {
      const float u = (x + 0.5f) / W * 2 - 1;
      const float across = std::exp(-u * u * 5.0f) - std::exp(-5.0f);
      const float a = std::clamp(across * along * 0.75f, 0.0f, 1.0f);
      if (a > 0) c.fill(rounded_rect(x, y, x + 1.0f, y + 1.0f, 0), with_alpha(hex(0xFFF2C4), a), 0.01f);
    }
  }
  return c;
}

Canvas selected(int) {
  const int S = 64;
  Canvas c(S, S);
  c.fill(ring(S / 2.0f, S / 2.0f, S * 0.4f, S * 0.08f), hex(0xFFD34A));
  return c;
}

Canvas the_hall(int) {
  Canvas c(768, 512);
  draw_wall(c, 0, 512);
  return c;
}

Canvas floor_plane(int) {
  // Polished boards in two tones with fine seams: the top row is the far end of the hall.
  const int W = 512, H = 384;
  Canvas c(W, H, hex(0x7A4A28));
  Random rnd(31);
  const int ROWS = 24;
  for (int r = 0; r < ROWS; ++r) {
    const float y0 = H * r / static_cast<float>(ROWS), y1 = H * (r + 1) / static_cast<float>(ROWS);
    float x = -rnd.between(0, 60);
    while (x < W) {
      const float len = rnd.between(60, 140);
      const Rgba wood = mix(hex(0x9A6036), hex(0xC08450), rnd.uniform());
      c.fill(rounded_rect(x + 1, y0 + 1, x + len - 1, y1 - 1, 1.5f), linear_gradient(0, y0, 0, y1, {{0, lighten(wood, 0.08f)}, {1, wood}}));
      x += len;
    }
  }
  // A soft sheen down the middle, where the lamps reflect.
  c.fill(rounded_rect(0, 0, W, H, 0), linear_gradient(0, 0, W, 0, {{0, with_alpha(WHITE, 0)}, {0.5f, with_alpha(WHITE, 0.12f)}, {1, with_alpha(WHITE, 0)}}));
  return c;
}

Canvas title_screen(int) {
  const int W = 1024, H = 512;
  Canvas c(W, H, hex(0x2A1018));
  draw_wall(c, 0, H * 0.78f);
  c.fill(rounded_rect(-2, H * 0.78f, W + 2.0f, H + 2.0f, 0), linear_gradient(0, H * 0.78f, 0, H, {{0, hex(0xA56A3C)}, {1, hex(0x5A341C)}}));
  draw_crowd_silhouettes(c, H * 0.86f, 60, 5);
  // A light shaft on one person in the crowd.
  c.fill(polygon({W * 0.62f, 0, W * 0.7f, 0, W * 0.72f, H * 0.9f, W * 0.6f, H * 0.9f}),
         linear_gradient(0, 0, 0, H, {{0, with_alpha(hex(0xFFF2C4), 0.05f)}, {1, with_alpha(hex(0xFFF2C4), 0.35f)}}));
  // A dark band behind the lettering.
  c.fill(rounded_rect(W * 0.12f, H * 0.12f, W * 0.88f, H * 0.62f, 26), with_alpha(hex(0x12080E), 0.72f));
  letter(c, "Shove Hall", W / 2.0f, H * 0.36f, 118, Align::Centre, gold_letters(118));
  letter(c, "click to enter the hall", W / 2.0f, H * 0.47f, 34, Align::Centre, {solid(CREAM), INK, 2.5f, 2, 0.4f});
  letter(c, "click the floor to pick someone  -  keys: 1 sing  2 gun  3 fire  4 back", W / 2.0f, H * 0.56f, 22,
         Align::Centre, {solid(hex(0xE7B45A)), INK, 2, 0, 0});
  return c;
}

Canvas option_card(int) {
  // A square card that hangs from its lower right corner and shows its upper part on screen.
  const int S = 256;
  Canvas c(S, S);
  const Shape card = rounded_rect(8, 8, S - 8.0f, S - 8.0f, 18);
  Mask shadow(S, S);
  shadow.add_shape(card);
  c.fill(shadow.shifted(4, 5).blurred(4), solid(INK), 0.4f);
  c.fill(grow(card, 3), INK);
  c.fill(card, linear_gradient(0, 0, 0, S, {{0, WHITE}, {1, CREAM}}));
  c.fill(circle(S - 26.0f, S - 26.0f, 7), hex(0xE7B45A));
  const char* const LINES[4][2] = {{"1", "sing"}, {"2", "gun"}, {"3", "fire"}, {"4", "back"}};
  const Rgba DOTS[4] = {hex(0x3FA7CF), hex(0x6A6A72), hex(0xF77F1C), hex(0x6DBE8A)};
  for (int i = 0; i < 4; ++i) {
    const float y = 34 + i * 44.0f;
    c.fill(circle(46, y + 13, 17), DOTS[i]);
    letter(c, LINES[i][0], 46, y + 24, 30, Align::Centre, {solid(WHITE), INK, 0, 0});
    letter(c, LINES[i][1], 78, y + 25, 34, Align::Left, {solid(INK), INK, 0, 0});
  }
  return c;
}

}  // namespace artgen::shove
