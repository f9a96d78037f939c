// petalrise's title slide and skies. All three fill the screen and are opaque; the game blends
// them at low opacity every frame, so soft shapes and moderate contrast read best.
#include "petal_art.h"

#include <cmath>
#include <vector>

#include "game/petal_resources.h"
#include "style.h"
#include "text.h"

namespace artgen::petal {

namespace {

using namespace style;

constexpr float PI = 3.14159265f;
constexpr const char* BEBAS_BOLD = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";

const Rgba LEAF = hex(0x3FAE4A);
const Rgba LEAF_DARK = hex(0x23773A);
const Rgba PETAL_PINK = hex(0xF78FB3);
const Rgba PETAL_SUN = hex(0xFFD23F);

// Loaded once, on the first call, and kept for the run. If bebas.ok() is false the title lettering
// uses display_font() instead, so the slide is still made.
const Font& title_font() {
  static const Font bebas(BEBAS_BOLD);
  return bebas.ok() ? bebas : display_font();
}

// Soft cloud puffs along a line.
void cloud_bank(Canvas& c, Random& rnd, float x, float y, float width, const Rgba& colour) {
  // All nine puffs go into one mask, which is blurred and filled once, so the bank is drawn as a
  // single soft shape.
  Mask m(c.width(), c.height());
  for (int i = 0; i < 9; ++i) {
    const float t = i / 8.0f;
    // The factor is 1 at the middle puff (t = 0.5) and 0.75 at the ends. With width 300, the
    // middle radius is 24–48 and the end radii are 18–36.
    const float r = width * rnd.between(0.08f, 0.16f) * (1.0f - 0.5f * std::fabs(t - 0.5f));
    // Each puff draws two values from rnd, so every caller's later draws depend on how many banks
    // came before. Reordering calls changes the picture for the same seed.
    m.add_shape(circle(x + t * width, y - rnd.between(0.0f, r * 0.6f), r));
  }
  c.fill(m.blurred(6), solid(colour));
}

// A vine from the bottom up, swaying, with leaves on alternate sides.
void vine(Canvas& c, float x0, float y0, float height, float sway, float width) {
  // There are 61 points and 60 segments. The sideways sway is multiplied by t, so the base stays
  // at x0 and the top swings furthest.
  const int N = 60;
  std::vector<float> xs, ys;
  for (int i = 0; i <= N; ++i) {
    const float t = i / static_cast<float>(N);
    xs.push_back(x0 + sway * std::sin(t * 2.4f * PI) * t);
    ys.push_back(y0 - height * t);
  }
  for (int i = 0; i < N; ++i) {
    const float t = i / static_cast<float>(N);
    // The radius runs from width at the base to 0.2·width at the top. Each segment's r1 equals the
    // next one's r0, so the segments join without steps.
    const float r0 = width * (1.0f - 0.8f * t), r1 = width * (1.0f - 0.8f * (t + 1.0f / N));
    c.fill(tapered(xs[i], ys[i], xs[i + 1], ys[i + 1], r0, r1), LEAF_DARK);
  }
  // Leaves sit at i = 6, 13, …, 55, eight in all. (i/7)%2 alternates the side, starting on the
  // left (-1) at i = 6.
  for (int i = 6; i < N; i += 7) {
    const float side = (i / 7) % 2 ? 1.0f : -1.0f;
    // Leaves shrink up the vine. With width 11, the leaf at i = 6 gets len = 55·0.95 ≈ 52.
    const float len = width * 5.0f * (1.0f - 0.5f * i / N);
    // The centre is offset by 0.55·len, the same as the ellipse's horizontal radius, so the leaf's
    // inner end lies on the stem.
    const float lx = xs[i] + side * len * 0.55f, ly = ys[i] - len * 0.25f;
    c.fill(ellipse(lx, ly, len * 0.55f, len * 0.24f), LEAF, 1.5f);
  }
}

// Eight petals sit in a ring at 0.9r around a yellow disc of 0.6r. A faint white highlight is set
// up and to the left.
void flower(Canvas& c, float x, float y, float r, const Rgba& petal) {
  for (int i = 0; i < 8; ++i) {
    const float a = i * 2 * PI / 8;
    c.fill(ellipse(x + std::cos(a) * r * 0.9f, y + std::sin(a) * r * 0.9f, r * 0.55f, r * 0.55f), petal, 1.5f);
  }
  c.fill(circle(x, y, r * 0.6f), PETAL_SUN, 1.5f);
  c.fill(circle(x - r * 0.2f, y - r * 0.2f, r * 0.15f), with_alpha(WHITE, 0.6f));
}

// Cloud y is kept between 80 and SCREEN_H-120. x may start at -150, so banks can run off the left
// edge.
Canvas sky(const Rgba& top, const Rgba& middle, const Rgba& low, uint64_t seed, float cloud_alpha) {
  Canvas c(SCREEN_W, SCREEN_H);
  c.wash(linear_gradient(0, 0, 0, SCREEN_H, {{0, top}, {0.55f, middle}, {1, low}}));
  Random rnd(seed);
  for (int i = 0; i < 5; ++i) {
    const float y = rnd.between(80.0f, SCREEN_H - 120.0f);
    const float x = rnd.between(-150.0f, SCREEN_W - 200.0f);
    cloud_bank(c, rnd, x, y, rnd.between(260.0f, 420.0f), with_alpha(WHITE, cloud_alpha));
  }
  return c;
}

}  // namespace

// This is the same font file title_font() loads, so the game prints with the face the title slide
// was lettered in.
const FontFile TEXT_FACE{BEBAS_BOLD, "/usr/share/doc/fonts-bebas-neue/copyright", "fonts-bebas-neue"};

// Overcast: a grey-blue sky for the rain.
Canvas sky_day(int) { return sky(hex(0x8AA6BE), hex(0xB3C3D0), hex(0xD5DDE2), 71, 0.45f); }

Canvas sky_end(int) {
  // Clear above, golden towards the horizon, with a large warm glow around the sun.
  Canvas c = sky(hex(0x5DB6E6), hex(0xBFE2E8), hex(0xFFD98A), 72, 0.55f);
  // With a 1024×768 screen, the sun sits at about (799, 184), the upper right.
  const float sx = SCREEN_W * 0.78f, sy = SCREEN_H * 0.24f;
  // The glow fades from 0.75 alpha at the centre to none at radius 420.
  c.fill(circle(sx, sy, 420), radial_gradient(sx, sy, 420, {{0, with_alpha(SUN, 0.75f)}, {1, with_alpha(SUN, 0)}}));
  c.fill(circle(sx, sy, 70), hex(0xFFF3B0), 2);
  return c;
}

// The darker bank is drawn first, low. The two white banks drawn over it leave its tint showing
// only along the underside.
Canvas cloud(int) {
  // The sprite: two rows of puffs, blurred soft, a faint blue-grey underside; clear margins.
  const int W = 512, H = 256;
  Canvas c(W, H);
  Random rnd(75);
  cloud_bank(c, rnd, 110, 178, 290, hex(0xDCE4EE));
  cloud_bank(c, rnd, 70, 160, 370, WHITE);
  cloud_bank(c, rnd, 150, 125, 200, WHITE);
  return c;
}

Canvas title_slide(int) {
  Canvas c = sky(hex(0x9CC6E2), hex(0xC6DFEC), hex(0xE8F1EE), 73, 0.5f);
  // Rain streaks.
  Random rnd(74);
  // Streak tops can fall anywhere, so streaks near the bottom run off the canvas.
  for (int i = 0; i < 140; ++i) {
    const float x = rnd.between(0.0f, static_cast<float>(SCREEN_W)), y = rnd.between(0.0f, static_cast<float>(SCREEN_H));
    c.fill(capsule(x, y, x, y + rnd.between(30.0f, 60.0f), 1.2f), with_alpha(INK, 0.12f));
  }
  // Ground and the vine with its flowers.
  c.fill(rounded_rect(-20, SCREEN_H - 70.0f, SCREEN_W + 20.0f, SCREEN_H + 20.0f, 30),
         linear_gradient(0, SCREEN_H - 70.0f, 0, SCREEN_H, {{0, SOIL}, {1, SOIL_DARK}}));
  // Vines rise from y = 708, 10 px inside the 70-px ground band whose top is at 698. The two vines
  // sway in opposite directions.
  vine(c, 170, SCREEN_H - 60.0f, 560, 90, 11);
  vine(c, 860, SCREEN_H - 60.0f, 420, -70, 9);
  flower(c, 250, 230, 34, PETAL_PINK);
  flower(c, 130, 420, 26, hex(0xA78BFA));
  flower(c, 800, 360, 30, CORAL);
  flower(c, 900, 520, 22, PETAL_PINK);
  // The name and the prompt.
  Lettering big{linear_gradient(0, 220, 0, 380, {{0, hex(0xFF8FB8)}, {1, hex(0xE8457A)}}), INK, 6, 8};
  letter(c, "PETALRISE", SCREEN_W / 2.0f, 370, 200, Align::Centre, big, title_font());
  Lettering small{solid(WHITE), INK, 3, 4};
  letter(c, "CLICK TO START", SCREEN_W / 2.0f, 520, 64, Align::Centre, small, title_font());
  return c;
}

}  // namespace artgen::petal

namespace artgen::petal {

// Single-file rows call their maker with 1. Captureless lambdas convert to the maker pointers and
// pin a later frame or sign, such as boy(2) or tutorial_sign(3).
std::vector<Row> rows() {
  // The music and the loops first: they take longest, and rows are made in parallel in order.
  return {
      sound(petal_files::MUSIC, sunny_music),
      sound(petal_files::LOOP_SUNNY, sunny_loop),
      sound(petal_files::LOOP_RAIN, rain_loop),
      sound(petal_files::LOOP_PLANT_GROW, grow_loop),
      sound(petal_files::CLAP, applause),
      picture(petal_files::TITLE_SLIDE, title_slide),
      picture(petal_files::BACKGROUND, sky_day),
      picture(petal_files::BACKGROUND_END, sky_end),
      font(petal_files::FONT, TEXT_FACE),
      picture(petal_files::GROUND, ground),
      picture(petal_files::TUTORIAL_1, tutorial_sign),
      picture(petal_files::TUTORIAL_2, [](int) { return tutorial_sign(2); }),
      picture(petal_files::TUTORIAL_3, [](int) { return tutorial_sign(3); }),
      picture(petal_files::CLOUD, cloud),
      picture(petal_files::BAR_BACK, bar_back),
      picture(petal_files::BAR_FRONT, bar_front),
      picture(petal_files::LEAF, leaf),
      picture(petal_files::FLOWER_HEAD, flower_head),
      picture(petal_files::FLOWER_HEAD_SMILE, flower_head_smile),
      picture(petal_files::FLOWER_HEAD_THE_END, flower_head_the_end),
      picture(petal_files::FLOWER_PETAL, flower_petal),
      picture(petal_files::FLOWER_PETAL_THE_END, flower_petal_the_end),
      picture(petal_files::FLOWER_STEM, flower_stem),
      picture(petal_files::BOY_0, boy),
      picture(petal_files::BOY_1, [](int) { return boy(2); }),
      picture(petal_files::GIRL_0, girl),
      picture(petal_files::GIRL_1, [](int) { return girl(2); }),
      picture(petal_files::ROCK_0, rock),
      picture(petal_files::ROCK_1, [](int) { return rock(2); }),
      picture(petal_files::BUBBLE, bubble),
      sound(petal_files::PLANT_HURT, plant_hurt),
      sound(petal_files::FLOWER_SPAWN, flower_spawn),
      sound(petal_files::FLOWER_POOF, flower_poof),
      sound(petal_files::KID_SURPRISE, kid_surprise),
      sound(petal_files::BUBBLE_SPAWN, bubble_spawn),
  };
}

}  // namespace artgen::petal
