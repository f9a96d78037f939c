// Menu icons: a tile in the game's colours with the game's sprites scaled onto it, drawn once
// large and shrunk by whole factors to each size, so every size is cleanly anti-aliased.
#include "icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "belly_art.h"
#include "image_write.h"
#include "pack.h"
#include "petal_art.h"
#include "primordia_art.h"
#include "puff_art.h"
#include "shove_art.h"
#include "style.h"
#include "tower_art.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

constexpr int MASTER = 768;  // 16 x 48, 6 x 128, 3 x 256
constexpr float TILE_MARGIN = 0.04f;
constexpr float TILE_RADIUS = 0.18f;
constexpr float ALPHA_SEEN = 0.02f;  // sprite pixels below this opacity do not count for its bounds

// A sprite placed on the tile: its visible part is fitted, keeping its shape, into the box
// (fractions of the icon) and centred there.
struct Layer {
  PictureMaker make;
  int number;
  Box box;
};

struct IconArt {
  const char* program;
  Rgba top, bottom;  // the tile's gradient
  std::vector<Layer> layers;
};

const std::vector<IconArt>& icon_table() {
  static const std::vector<IconArt> TABLE = {
      {"gloopspire", style::SKY_MID, style::SKY_DEEP, {{tower::goo_dude, 1, {0.12f, 0.14f, 0.88f, 0.90f}}}},
      {"coilspire", style::SUN, style::ORANGE, {{tower::shiny_ball, 1, {0.14f, 0.14f, 0.86f, 0.86f}}}},
      {"primordia", style::ORANGE, style::CORAL,
       {{meadow::eye_bag, 1, {0.12f, 0.12f, 0.88f, 0.88f}}, {meadow::pupil, 1, {0.36f, 0.36f, 0.64f, 0.64f}}}},
      {"bellyburst", style::PINK, style::CORAL,
       {{belly::bubble, 1, {0.10f, 0.10f, 0.90f, 0.90f}}, {belly::disease, 1, {0.30f, 0.30f, 0.70f, 0.70f}}}},
      {"shovehall", style::LILAC, style::INK_SOFT, {{shove::face<0, 0>, 1, {0.16f, 0.10f, 0.84f, 0.90f}}}},
      {"puffquake", style::SKY_LOW, style::SKY_MID, {{puff::balloon, 1, {0.16f, 0.08f, 0.84f, 0.92f}}}},
      {"petalrise", style::GRASS_LIGHT, style::GRASS_DARK,
       {{petal::flower_head_smile, 1, {0.10f, 0.10f, 0.90f, 0.90f}}}},
  };
  return TABLE;
}

// The smallest box holding every pixel of the sprite that can be seen.
Box visible_bounds(const Canvas& c) {
  Box b{static_cast<float>(c.width()), static_cast<float>(c.height()), 0, 0};
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.pixel(x, y).a > ALPHA_SEEN) {
        b.x0 = std::min(b.x0, static_cast<float>(x));
        b.y0 = std::min(b.y0, static_cast<float>(y));
        b.x1 = std::max(b.x1, x + 1.0f);
        b.y1 = std::max(b.y1, y + 1.0f);
      }
  if (b.x1 <= b.x0) return {0, 0, static_cast<float>(c.width()), static_cast<float>(c.height())};
  return b;
}

// Bilinear sample of the sprite's straight colour at a point in its pixels; transparent outside.
// Colours are weighted by their alpha so transparent neighbours do not darken the edges.
Rgba sample(const Canvas& c, float x, float y) {
  const float fx = x - 0.5f, fy = y - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - x0, ty = fy - y0;
  Rgba sum;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int px = x0 + i, py = y0 + j;
      if (px < 0 || py < 0 || px >= c.width() || py >= c.height()) continue;
      const float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
      const Rgba p = c.pixel(px, py);
      sum.r += p.r * p.a * w, sum.g += p.g * p.a * w, sum.b += p.b * p.a * w, sum.a += p.a * w;
    }
  if (sum.a <= 0) return {};
  return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a};
}

// Scales the sprite's visible part into the layer's box of the master canvas and paints it.
void place(Canvas& icon, const Layer& layer) {
  const Canvas sprite = layer.make(layer.number);
  const Box src = visible_bounds(sprite);
  const float bw = (layer.box.x1 - layer.box.x0) * MASTER, bh = (layer.box.y1 - layer.box.y0) * MASTER;
  const float scale = std::min(bw / (src.x1 - src.x0), bh / (src.y1 - src.y0));
  const float ox = layer.box.x0 * MASTER + (bw - (src.x1 - src.x0) * scale) * 0.5f;
  const float oy = layer.box.y0 * MASTER + (bh - (src.y1 - src.y0) * scale) * 0.5f;
  const auto source_x = [&](float x) { return src.x0 + (x - ox) / scale; };
  const auto source_y = [&](float y) { return src.y0 + (y - oy) / scale; };
  Mask coverage(MASTER, MASTER);
  for (int y = 0; y < MASTER; ++y)
    for (int x = 0; x < MASTER; ++x) coverage.at(x, y) = sample(sprite, source_x(x + 0.5f), source_y(y + 0.5f)).a;
  icon.fill(coverage, [&](float x, float y) { return with_alpha(sample(sprite, source_x(x), source_y(y)), 1.0f); });
}

const IconArt* find_art(const std::string& program) {
  for (const IconArt& art : icon_table())
    if (program == art.program) return &art;
  return nullptr;
}

Canvas master_icon(const IconArt& art) {
  Canvas icon(MASTER, MASTER);
  const float m = TILE_MARGIN * MASTER;
  const Shape tile = rounded_rect(m, m, MASTER - m, MASTER - m, TILE_RADIUS * MASTER);
  icon.fill(tile, linear_gradient(0, m, 0, MASTER - m, {{0, art.top}, {1, art.bottom}}));
  for (const Layer& layer : art.layers) place(icon, layer);
  return icon;
}

}  // namespace

std::string icon_name(const std::string& program) { return "arcade-suite-" + program; }

bool draw_icon(const std::string& program, int size, Canvas* out) {
  const IconArt* art = find_art(program);
  if (!art || size <= 0 || MASTER % size != 0) return false;
  *out = master_icon(*art).downscaled(MASTER / size);
  return true;
}

bool write_icons(const fs::path& dir, const std::vector<std::string>& programs, bool quiet) {
  for (const IconArt& art : icon_table()) {
    if (!programs.empty() && std::find(programs.begin(), programs.end(), art.program) == programs.end()) continue;
    const Canvas master = master_icon(art);
    for (int size : ICON_SIZES) {
      const Canvas icon = master.downscaled(MASTER / size);
      const std::string sized = std::to_string(size) + "x" + std::to_string(size);
      const fs::path file = dir / "hicolor" / sized / "apps" / (icon_name(art.program) + ".png");
      std::error_code ec;
      fs::create_directories(file.parent_path(), ec);
      const std::vector<uint8_t> png = encode_png(icon.to_rgba8(), icon.width(), icon.height());
      std::ofstream stream(file, std::ios::binary);
      stream.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
      if (png.empty() || !stream) {
        std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
        return false;
      }
      if (!quiet) std::printf("artgen: %s\n", file.c_str());
    }
  }
  return true;
}

}  // namespace artgen
