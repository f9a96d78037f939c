// puffquake's pictures. The scene draws its sprites tinted white, so their colours show; the ink
// drop and the string are tinted black and carry their shape in the alpha alone. The backdrop is
// shown at a quarter of its strength over black, so it is painted bright.
#include "puff_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "style.h"
#include "puff_resources.h"
#include "text.h"

namespace artgen::puff {

namespace {

using namespace style;

constexpr float PI = 3.14159265f;

const Rgba DUSK_TOP = hex(0x2B2D6E);
const Rgba DUSK_MID = hex(0x7E5AA6);
const Rgba DUSK_LOW = hex(0xF5A66B);
const Rgba SKIN = hex(0xF6C9A0);
const Rgba SKIN_SHADE = hex(0xE2A77D);
const Rgba HAIR_BOY = hex(0x7A4A25);
const Rgba HAIR_GIRL = hex(0x2E2440);
const Rgba BALLOON_RED = hex(0xE8404A);
const Rgba WALL = hex(0xF3E6CC);
const Rgba ROOF = hex(0xB5523B);
const Rgba WOOD = hex(0x8A5A33);

// A cream button with ink lettering, centred on (400, cy) of an 800-pixel screen.
void button(Canvas& c, const std::string& text, float cy) {
  const float w = display_font().measure(text, 40) + 48;
  const Shape pill = rounded_rect(400 - w / 2, cy - 30, 400 + w / 2, cy + 30, 30);
  outlined(c, pill, linear_gradient(0, cy - 30, 0, cy + 30, {{0, WHITE}, {1, CREAM}}), 4);
  letter(c, text, 400, cy + 13, 40, Align::Centre, {solid(INK), INK, 0, 0});
}

// A quad given by its four corners (x, y pairs), rotated about (cx, cy) by `a` radians.
Shape turned_quad(float cx, float cy, float a, std::vector<float> xy) {
  const float ca = std::cos(a), sa = std::sin(a);
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    const float x = xy[i], y = xy[i + 1];
    xy[i] = cx + x * ca - y * sa;
    xy[i + 1] = cy + x * sa + y * ca;
  }
  return polygon(xy);
}

// Evening sky, two ridges of hills and a meadow under `horizon`.
void dusk_scenery(Canvas& c, float horizon) {
  const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
  c.wash(linear_gradient(0, 0, 0, horizon, {{0, DUSK_TOP}, {0.55f, DUSK_MID}, {1, DUSK_LOW}}));
  Random rnd(21);
  for (int i = 0; i < 40; ++i) {  // the first stars
    const float x = rnd.between(0, W), y = rnd.between(0, horizon * 0.45f);
    c.fill(circle(x, y, W * rnd.between(0.0012f, 0.0025f)), with_alpha(CREAM, rnd.between(0.5f, 0.9f)));
  }
  c.fill(circle(W * 0.78f, horizon * 0.78f, W * 0.09f),
         radial_gradient(W * 0.78f, horizon * 0.78f, W * 0.09f, {{0, with_alpha(SUN, 0.9f)}, {1, with_alpha(ORANGE, 0)}}));
  auto ridge = [&](float base, float amp, float waves, float phase) {
    std::vector<float> pts;
    for (int i = 0; i <= 64; ++i) {
      pts.push_back(W * i / 64.0f);
      pts.push_back(base - amp * (0.6f + 0.4f * std::sin(waves * 2 * PI * i / 64.0f + phase)));
    }
    pts.insert(pts.end(), {W, H, 0, H});
    return polygon(pts);
  };
  c.fill(ridge(horizon, H * 0.05f, 1.3f, 0.4f), hex(0x5E7FA3));
  c.fill(ridge(horizon + H * 0.03f, H * 0.04f, 2.1f, 1.9f), hex(0x4F8F6E));
  const float top = horizon + H * 0.05f;
  c.fill(rounded_rect(-10, top, W + 10, H + 10, 4), linear_gradient(0, top, 0, H, {{0, GRASS}, {1, GRASS_DARK}}));
  for (float x = 0; x < W; x += W / 80.0f) {
    const float h = rnd.between(0.006f, 0.015f) * H;
    c.fill(tapered(x, top + 3, x + rnd.between(-3, 3), top - h, W * 0.006f, 1.0f), GRASS);
  }
}

// A windmill for the screens: tower from `bottom` up `height`, sails turned by `turn`.
void screen_windmill(Canvas& c, float cx, float bottom, float height, float turn) {
  const float w = height * 0.32f, top = bottom - height;
  outlined(c, polygon({cx - w / 2, bottom, cx + w / 2, bottom, cx + w / 4, top, cx - w / 4, top}),
           linear_gradient(cx - w / 2, 0, cx + w / 2, 0, {{0, WALL}, {1, darken(WALL, 0.2f)}}), 2);
  outlined(c, polygon({cx - w * 0.36f, top + 2, cx + w * 0.36f, top + 2, cx, top - w * 0.3f}), solid(ROOF), 2);
  const float r = height * 0.55f;
  for (int k = 0; k < 4; ++k) {
    const float a = turn + k * PI / 2;
    outlined(c, turned_quad(cx, top, a, {r * 0.18f, 0, r, 0, r, r * 0.2f, r * 0.18f, r * 0.2f}), solid(CREAM), 1.5f);
    c.fill(capsule(cx, top, cx + r * std::cos(a), top + r * std::sin(a), 2.5f), WOOD);
  }
  outlined(c, circle(cx, top, height * 0.05f), solid(WOOD), 2);
}

// The boy's face; `look` is the pupils' shift (-1 down .. 1 up).
Canvas boy_head(float look) {
  const int S = 256;
  Canvas c(S, S);
  outlined(c, circle(40, 140, 20), solid(SKIN_SHADE), 3);  // ears
  outlined(c, circle(216, 140, 20), solid(SKIN_SHADE), 3);
  outlined(c, circle(128, 140, 94), radial_gradient(100, 110, 150, {{0, SKIN}, {1, SKIN_SHADE}}), 4);
  // Hair: a cap with a tuft.
  const Shape hair = unite(intersect(circle(128, 130, 100), rounded_rect(20, 20, 236, 92, 30)),
                           ellipse(150, 44, 34, 22));
  outlined(c, hair, solid(HAIR_BOY), 3);
  const float py = -look * 12;
  for (float ex : {94.0f, 162.0f}) {
    outlined(c, ellipse(ex, 136, 20, 24), solid(WHITE), 3);
    c.fill(circle(ex + 2, 136 + py, 10), INK);
    c.fill(circle(ex + 5, 131 + py, 3.5f), WHITE);
  }
  c.fill(circle(72, 178, 14), with_alpha(CORAL, 0.35f), 6);
  c.fill(circle(184, 178, 14), with_alpha(CORAL, 0.35f), 6);
  if (look > 0) {
    c.fill(arc(128, 168, 30, 0.25f * PI, 0.75f * PI, 6), INK);  // a grin at the sky
  } else {
    outlined(c, ellipse(128, 196, 12, 15), solid(hex(0x8C2F39)), 3);  // an "oh" at the ground
  }
  return c;
}


}  // namespace

// ---- screens ------------------------------------------------------------------------------------

Canvas backdrop(int) {
  const int S = 512;
  Canvas c(S, S);
  dusk_scenery(c, S * 0.8f);
  return c;
}

Canvas title_screen(int) {
  const int S = 800;
  Canvas c(S, S);
  dusk_scenery(c, 600);
  screen_windmill(c, 640, 640, 300, 0.3f);
  screen_windmill(c, 520, 630, 140, 1.1f);
  // Slanted ink rain.
  Random rnd(5);
  for (int i = 0; i < 70; ++i) {
    const float x = rnd.between(-100, 800), y = rnd.between(0, 620);
    c.fill(capsule(x, y, x + 14, y + 42, 1.6f), with_alpha(INK, rnd.between(0.3f, 0.6f)));
  }
  // The boy under his balloon, the string from his raised hand to the knot.
  c.fill(capsule(306, 600, 340, 506, 2), INK);
  c.draw(balloon(1), 340 - 128, 506 - 255);
  c.draw(boy_body(1), 70, 600);
  c.draw(boy_head_up(1), 60, 440);
  const std::string NAME = "Puffquake.";
  letter(c, NAME, 400, 150, fit_size(NAME, 140, 700), Align::Centre,
         {linear_gradient(0, 50, 0, 160, {{0, SUN}, {1, ORANGE}}), INK, 9, 10});
  const std::string TAG = "Blow, and the balloon lifts the boy!";
  letter(c, TAG, 400, 222, fit_size(TAG, 44, 660), Align::Centre, {solid(CREAM), INK, 5, 5});
  button(c, "Click to start", 760);
  return c;
}

Canvas instructions(int) {
  const int S = 800;
  Canvas c(S, S);
  dusk_scenery(c, 640);
  const Shape card = rounded_rect(50, 40, 750, 700, 36);
  Mask shadow(S, S);
  shadow.add_shape(card);
  c.fill(shadow.shifted(0, 8).blurred(10), solid(INK), 0.35f);
  outlined(c, card, linear_gradient(0, 40, 0, 700, {{0, WHITE}, {1, CREAM}}), 5);
  letter(c, "How to play", 400, 124, 70, Align::Centre, {linear_gradient(0, 60, 0, 130, {{0, SUN}, {1, ORANGE}}), INK, 6, 5});
  const char* LINES[] = {
      "Blow into the microphone:",
      "the balloon swells and lifts the boy,",
      "the windmills spin, the rain slants.",
      "",
      "A sudden loud noise - a clap! -",
      "makes the girl shoot the balloon.",
      "Blow it up again to fly once more.",
      "",
      "W and S zoom in and out.",
  };
  float y = 205;
  for (const char* line : LINES) {
    if (*line) letter(c, line, 400, y, fit_size(line, 38, 620), Align::Centre, {solid(INK), INK, 0, 0});
    y += *line ? 52 : 26;
  }
  button(c, "Click to play", 756);
  return c;
}

Canvas spectrum_backing(int) {
  // Only the corner texels are ever sampled, and only their alpha counts: opaque everywhere.
  const int S = 32;
  Canvas c(S, S, WHITE);
  c.wash(linear_gradient(0, 0, 0, S, {{0, WHITE}, {1, CREAM}}));
  return c;
}

// ---- sprites ------------------------------------------------------------------------------------

Canvas ink_glop(int) {
  const int S = 64;
  Canvas c(S, S);
  c.fill(circle(32, 32, 28), radial_gradient(32, 32, 30, {{0, INK}, {0.7f, INK}, {1, with_alpha(INK, 0)}}), 2);
  return c;
}

Canvas windmill_base(int) {
  const int W = 128, H = 256;
  Canvas c(W, H);
  const float cx = W / 2.0f;
  const Shape tower = polygon({cx - 30, H - 3.0f, cx + 30, H - 3.0f, cx + 13, 26, cx - 13, 26});
  outlined(c, tower, linear_gradient(cx - 30, 0, cx + 30, 0, {{0, WALL}, {0.6f, WALL}, {1, darken(WALL, 0.22f)}}), 3);
  for (float y : {90.0f, 160.0f, 220.0f}) {  // courses of stone
    const float half = 13 + 17 * (y - 26) / (H - 29);
    c.fill(capsule(cx - half + 3, y, cx + half - 3, y, 1.2f), with_alpha(darken(WALL, 0.35f), 0.6f));
  }
  outlined(c, rounded_rect(cx - 9, H - 42.0f, cx + 9, H - 3.0f, 8), solid(WOOD), 2);
  outlined(c, circle(cx, 128, 7), solid(hex(0xFFD98A)), 2);
  outlined(c, polygon({cx - 20, 30, cx + 20, 30, cx, 4}), solid(ROOF), 2.5f);  // the cap under the hub
  return c;
}

Canvas windmill_wheel(int) {
  const int S = 256;
  Canvas c(S, S);
  const float m = S / 2.0f, r = 122;
  for (int k = 0; k < 4; ++k) {
    const float a = PI / 4 + k * PI / 2;
    const Shape sail = turned_quad(m, m, a, {r * 0.22f, 4, r, 4, r, 36, r * 0.22f, 36});
    outlined(c, sail, solid(CREAM), 2.5f);
    for (int j = 1; j < 4; ++j) {  // the lattice of the sail
      const float d = r * (0.22f + 0.78f * j / 4);
      const float ca = std::cos(a), sa = std::sin(a);
      c.fill(capsule(m + d * ca - 4 * sa, m + d * sa + 4 * ca, m + d * ca - 36 * sa, m + d * sa + 36 * ca, 1.2f),
             with_alpha(WOOD, 0.8f));
    }
    c.fill(capsule(m, m, m + r * std::cos(a), m + r * std::sin(a), 4), WOOD);
  }
  outlined(c, circle(m, m, 14), solid(WOOD), 2.5f);
  return c;
}

Canvas windmill_wheel_blur(int) {
  const int S = 256;
  Canvas c(S, S);
  const float m = S / 2.0f;
  c.fill(circle(m, m, 122), radial_gradient(m, m, 122, {{0, with_alpha(CREAM, 0.3f)}, {0.3f, with_alpha(CREAM, 0.55f)},
                                                         {0.95f, with_alpha(CREAM, 0.4f)}, {1, with_alpha(CREAM, 0)}}), 3);
  for (float rr : {50.0f, 80.0f, 110.0f}) c.fill(ring(m, m, rr, 2.5f), with_alpha(WOOD, 0.35f), 2);
  outlined(c, circle(m, m, 14), solid(WOOD), 2.5f);
  return c;
}

Canvas balloon(int) {
  const int S = 256;
  Canvas c(S, S);
  const Shape body = unite(ellipse(128, 108, 94, 104), polygon({108, 196, 148, 196, 128, 236}));
  outlined(c, body, radial_gradient(96, 70, 190, {{0, lighten(BALLOON_RED, 0.25f)}, {0.6f, BALLOON_RED}, {1, darken(BALLOON_RED, 0.3f)}}), 4);
  c.fill(ellipse(88, 62, 20, 32), with_alpha(WHITE, 0.6f), 6);
  outlined(c, polygon({116, 254, 140, 254, 128, 232}), solid(darken(BALLOON_RED, 0.15f)), 2);  // the knot
  return c;
}

Canvas string_strand(int) {
  Canvas c(8, 64, WHITE);  // drawn tinted black at a fixed width: a plain opaque strip
  return c;
}

Canvas boy_body(int) {
  const int S = 256;
  Canvas c(S, S);
  outlined(c, capsule(108, 190, 100, 244, 13), solid(SKIN), 3);  // legs
  outlined(c, capsule(148, 190, 156, 244, 13), solid(SKIN), 3);
  outlined(c, ellipse(96, 246, 22, 9), solid(INK_SOFT), 2);      // shoes
  outlined(c, ellipse(160, 246, 22, 9), solid(INK_SOFT), 2);
  outlined(c, rounded_rect(84, 150, 172, 200, 14), solid(hex(0x3B5BA5)), 3);  // shorts
  outlined(c, capsule(92, 40, 58, 150, 12), solid(SKIN), 3);     // the free arm hangs down
  outlined(c, capsule(164, 40, 236, 6, 12), solid(SKIN), 3);     // the string hand up to the right
  outlined(c, rounded_rect(76, 20, 180, 168, 30), linear_gradient(0, 20, 0, 168, {{0, MINT}, {1, darken(MINT, 0.25f)}}), 3);
  c.fill(capsule(84, 96, 172, 96, 7), with_alpha(WHITE, 0.7f));  // a stripe on the shirt
  return c;
}

Canvas boy_head_up(int) { return boy_head(1); }
Canvas boy_head_down(int) { return boy_head(-1); }

Canvas girl_head(int) {
  const int S = 256;
  Canvas c(S, S);
  for (float side : {-1.0f, 1.0f}) {  // pigtails with bows
    outlined(c, ellipse(128 + side * 104, 150, 26, 44), solid(HAIR_GIRL), 3);
    outlined(c, polygon({128 + side * 86, 96, 128 + side * 122, 84, 128 + side * 112, 114}), solid(PINK), 2);
  }
  outlined(c, circle(128, 140, 90), radial_gradient(104, 112, 150, {{0, SKIN}, {1, SKIN_SHADE}}), 4);
  const Shape fringe = intersect(circle(128, 128, 96), polygon({20, 20, 236, 20, 236, 92, 180, 70, 128, 96, 76, 70, 20, 96}));
  outlined(c, fringe, solid(HAIR_GIRL), 3);
  for (float ex : {96.0f, 160.0f}) {  // eyes on the boy, to her left
    outlined(c, ellipse(ex, 136, 18, 22), solid(WHITE), 3);
    c.fill(circle(ex - 7, 138, 9), INK);
    c.fill(circle(ex - 4, 133, 3), WHITE);
    c.fill(capsule(ex - 16, 106, ex + 14, 112, 3), INK);  // a determined brow
  }
  c.fill(capsule(110, 186, 146, 182, 4), INK);
  return c;
}

Canvas girl_body(int) {
  const int S = 256;
  Canvas c(S, S);  // drawn twice as wide as tall: painted tall to come out right
  outlined(c, capsule(110, 200, 106, 246, 11), solid(SKIN), 3);
  outlined(c, capsule(146, 200, 150, 246, 11), solid(SKIN), 3);
  outlined(c, polygon({98, 8, 158, 8, 206, 214, 50, 214}),
           linear_gradient(0, 8, 0, 214, {{0, LILAC}, {1, darken(LILAC, 0.25f)}}), 3);
  c.fill(capsule(62, 190, 194, 190, 5), with_alpha(WHITE, 0.7f));  // the hem's trim
  outlined(c, capsule(104, 24, 70, 120, 10), solid(SKIN), 3);      // the free arm
  return c;
}

Canvas girl_arm(int) {
  const int S = 256;
  Canvas c(S, S);
  // From the shoulder in the lower right corner, up and to the left at 40 degrees: the game adds
  // 40 degrees to the aim, so the arm then points along the shot.
  const float dx = -std::cos(40 * PI / 180), dy = -std::sin(40 * PI / 180);
  const float sx = 244, sy = 244;
  const float hx = sx + dx * 170, hy = sy + dy * 170;
  const float mx = hx + dx * 80, my = hy + dy * 80;
  outlined(c, capsule(sx, sy, sx + dx * 60, sy + dy * 60, 17), solid(LILAC), 3);  // sleeve
  outlined(c, capsule(sx + dx * 50, sy + dy * 50, hx, hy, 11), solid(SKIN), 3);
  outlined(c, capsule(hx, hy, hx - dy * 22, hy + dx * 22 * -1, 7), solid(INK_SOFT), 2);  // grip
  outlined(c, capsule(hx - dx * 6, hy - dy * 6, mx, my, 10), linear_gradient(hx, hy, mx, my, {{0, INK_SOFT}, {1, INK}}), 2);
  outlined(c, circle(hx, hy, 13), solid(SKIN), 3);  // the hand round the grip
  return c;
}

}  // namespace artgen::puff

namespace artgen::puff {

namespace {
// The pack's paths are relative to the run folder: the game's "./res/..." without the "./".
std::string in_pack(const char* game_path) { return std::string(game_path).substr(2); }
}  // namespace

std::vector<Row> rows() {
  using namespace puff_files;
  return {
      sound(in_pack(MUSIC), reed_whistle_tune),
      picture(in_pack(BACKGROUND), backdrop),
      picture(in_pack(TITLE), title_screen),
      picture(in_pack(INSTRUCTIONS), instructions),
      picture(in_pack(SPECTRUM_BG), spectrum_backing),
      picture(in_pack(INK_GLOP), ink_glop),
      picture(in_pack(WINDMILL_BASE), windmill_base),
      picture(in_pack(WINDMILL_WHEEL), windmill_wheel),
      picture(in_pack(WINDMILL_WHEEL_BLUR), windmill_wheel_blur),
      picture(in_pack(BALLOON), balloon),
      picture(in_pack(STRING), string_strand),
      picture(in_pack(BOY_BODY), boy_body),
      picture(in_pack(BOY_HEAD), boy_head_up),
      picture(in_pack(BOY_HEAD_DOWN), boy_head_down),
      picture(in_pack(GIRL_HEAD), girl_head),
      picture(in_pack(GIRL_BODY), girl_body),
      picture(in_pack(GIRL_ARM), girl_arm),
      sounds("res/audio/windmill%02d.mp3", WINDMILL_COUNT, windmill_whoosh),
      sounds("res/audio/gunshot%02d.mp3", GUNSHOT_COUNT, gunshot),
  };
}

}  // namespace artgen::puff
