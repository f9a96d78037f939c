// The art gallery: a contact sheet per program of every picture (read back through the project's
// TGA decoder, or libpng for PNG files) and every sound's waveform, plus, for the goo tower
// games, a mock-up of the first play frame drawn the way the game draws its sprites.
//   art_gallery <run folder> <output folder>   writes <output folder>/<program>.png
#include <png.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"
#include "image_write.h"
#include "style.h"
#include "tga.h"
#include "text.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top-first
  bool ok() const { return width > 0 && height > 0; }
};

// Picks the decoder by file extension. Any other extension, a TGA that fails or is not 32 bits per
// pixel, or a failed PNG read gives an empty Picture, so ok() is false.
Picture read_picture(const fs::path& path) {
  Picture p;
  if (path.extension() == ".tga") {
    TgaImage im;
    // Only 32-bit TGAs are taken, because sample() and the PNG branch both assume 4 bytes per
    // pixel.
    if (!im.read(path.string().c_str()) || im.bits_per_pixel != 32) return p;
    p.width = im.width;
    p.height = im.height;
    p.rgba = im.pixels;
  } else if (path.extension() == ".png") {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) return p;
    // Setting the format after begin_read makes libpng convert the file to 8-bit RGBA.
    // PNG_IMAGE_SIZE then gives width × height × 4 bytes, the same layout as the TGA branch. A
    // stride of 0 means packed rows.
    image.format = PNG_FORMAT_RGBA;
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) return {};
    p.width = image.width;
    p.height = image.height;
  }
  return p;
}

// Bilinear, straight-alpha texel lookup with clamped edges; u, v in 0..1.
Rgba sample(const Picture& p, float u, float v) {
  // Shifts u, v by half a texel so texel i's centre sits at (i + 0.5) / width. For width 4 and u =
  // 0.5, x = 1.5, x0 = 1 and fx = 0.5, which blends columns 1 and 2 equally.
  float x = u * p.width - 0.5f, y = v * p.height - 0.5f;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  float acc[4] = {0, 0, 0, 0};
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx) {
      // Clamping repeats the edge texels. At u = 0, x = -0.5, so column 0 is blended with itself
      // instead of being read out of range.
      int sx = std::clamp(x0 + dx, 0, p.width - 1), sy = std::clamp(y0 + dy, 0, p.height - 1);
      // The four bilinear weights always sum to 1, so the result keeps the 0..1 range of the
      // normalised texels.
      float w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      const uint8_t* t = &p.rgba[(static_cast<size_t>(sy) * p.width + sx) * 4];
      for (int k = 0; k < 4; ++k) acc[k] += w * t[k] / 255.0f;
    }
  return {acc[0], acc[1], acc[2], acc[3]};
}

// Draws a picture as the games draw a sprite: a w × h square centred on (cx, cy), turned by
// angle (degrees, counter-clockwise as on screen), its colour multiplied by a tint.
void draw_sprite(Canvas& c, const Picture& p, float cx, float cy, float w, float h, float angle, Rgba tint) {
  // Canvas y grows downward, so the angle is negated to make a positive angle turn
  // counter-clockwise on screen.
  float a = -angle * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
  std::vector<float> quad;
  const float CORNERS[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (const auto& k : CORNERS) {
    float x = k[0] * w, y = k[1] * h;
    quad.push_back(cx + x * cs - y * sn);
    quad.push_back(cy + x * sn + y * cs);
  }
  // The shader applies the opposite rotation to each pixel's offset. This gives local coordinates
  // lx, ly in -w/2..w/2, which map to u, v in 0..1. The tint scales all four channels, so {0, 0,
  // 0, 1} draws a black silhouette that keeps only the picture's alpha.
  c.fill(polygon(quad), [&](float x, float y) {
    float dx = x - cx, dy = y - cy;
    float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
    Rgba t = sample(p, lx / w + 0.5f, ly / h + 0.5f);
    return Rgba{t.r * tint.r, t.g * tint.g, t.b * tint.b, t.a * tint.a};
  }, 0.7f);
}

void checkerboard(Canvas& c, float x0, float y0, float x1, float y1) {
  const float CELL = 10;
  c.fill(rounded_rect(x0, y0, x1, y1, 0), [&](float x, float y) {
    // The cell colour follows the parity of column index plus row index of the 10-pixel cells,
    // counted from the tile's corner.
    int k = static_cast<int>(std::floor((x - x0) / CELL) + std::floor((y - y0) / CELL));
    return (k & 1) ? hex(0xC8C8C8) : hex(0xF0F0F0);
  }, 0.5f);
}

const Font& label_font() {
  // A function-local static, so the fallback font is loaded on the first call and shared by every
  // label after that.
  static Font f(style::FALLBACK_FONT);
  return f;
}

void label(Canvas& c, const std::string& text, float x, float y, float size = 13) {
  // Each label gets a fresh canvas-sized mask, so the text is drawn centred on (x, y) and nothing
  // else is inked.
  Mask m(c.width(), c.height());
  label_font().add_line(m, text, x, y, size, Align::Centre);
  c.fill(m, solid(style::INK));
}

// One picture on a checkerboard, fitted into a tile.
void picture_tile(Canvas& c, const Picture& p, const std::string& name, float x, float y, float size) {
  checkerboard(c, x, y, x + size, y + size);
  // The longer side is fitted to the tile, and small pictures are enlarged too. A 64×128 picture
  // in a 220 tile gets scale min(3.4375, 1.71875) and is drawn 110×220.
  float scale = std::min(size / p.width, size / p.height);
  float w = p.width * scale, h = p.height * scale;
  draw_sprite(c, p, x + size / 2, y + size / 2, w, h, 0, {1, 1, 1, 1});
  char dims[64];
  std::snprintf(dims, sizeof dims, "%s  %dx%d", name.c_str(), p.width, p.height);
  // The caption sits 16 px below the tile. main adds 20 px to each picture row's pitch to leave
  // room for it.
  label(c, dims, x + size / 2, y + size + 16);
}

struct Wave {
  std::string name;
  double seconds = 0;
  float peak = 0;
  std::vector<float> samples;  // first channel
};

Wave read_wave(const fs::path& path) {
  Wave w;
  w.name = path.filename().string();
  SF_INFO info{};
  SNDFILE* f = sf_open(path.string().c_str(), SFM_READ, &info);
  // If the file cannot be opened, the Wave keeps only its name. The tile then shows an empty box,
  // 0.00 s and a -120 dBFS peak.
  if (!f) return w;
  std::vector<float> all(static_cast<size_t>(info.frames) * info.channels);
  sf_count_t got = sf_readf_float(f, all.data(), info.frames);
  sf_close(f);
  // Keeps channel 0 of each frame that was actually read; got may be fewer than info.frames.
  for (sf_count_t i = 0; i < got; ++i) w.samples.push_back(all[i * info.channels]);
  w.seconds = static_cast<double>(got) / info.samplerate;
  for (float v : w.samples) w.peak = std::max(w.peak, std::fabs(v));
  return w;
}

void wave_tile(Canvas& c, const Wave& w, float x, float y, float width, float height) {
  c.fill(rounded_rect(x, y, x + width, y + height, 6), hex(0x24213A));
  float mid = y + height / 2;
  size_t n = w.samples.size();
  // Draws one capsule per pixel column inside a 4-px margin on each side. Column col covers
  // samples n·col/(width−8) up to the next column's start. With n = 10000 and width 260, column 0
  // covers samples 0–38. b is at least a+1, so short sounds still give every column a sample.
  for (int col = 0; col < static_cast<int>(width) - 8 && n > 0; ++col) {
    size_t a = n * col / static_cast<size_t>(width - 8), b = std::max(a + 1, n * (col + 1) / static_cast<size_t>(width - 8));
    // lo and hi start at 0, so every bar reaches the midline even when all its samples share one
    // sign.
    float lo = 0, hi = 0;
    for (size_t i = a; i < b && i < n; ++i) lo = std::min(lo, w.samples[i]), hi = std::max(hi, w.samples[i]);
    float px = x + 4 + col + 0.5f;
    // Full scale reaches 0.45 of the tile height from the middle, leaving a 5% margin. Positive
    // samples are drawn upward.
    c.fill(capsule(px, mid - hi * height * 0.45f, px, mid - lo * height * 0.45f, 0.5f), style::MINT, 0.8f);
  }
  char text[128];
  std::snprintf(text, sizeof text, "%s  %.2f s  peak %.1f dBFS", w.name.c_str(), w.seconds,
                20 * std::log10(std::max(w.peak, 1e-6f)));
  label(c, text, x + width / 2, y + height + 15, 11);
}

// The first play frame of the goo tower games: the camera shows x −5..5, y 0..10.
void tower_preview(Canvas& c, const fs::path& images, float x, float y, float size) {
  auto pic = [&](const char* name) { return read_picture(images / name); };
  Picture bg = pic("background.tga"), ball = pic("mass_shinyball.tga"), spring = pic("spring_goo.tga"),
          dude = pic("mass_massdude.tga"), sel = pic("selector.tga"), cloud = pic("cloud01.tga"), arrow = pic("arrow.tga");
  // Only a missing backdrop stops the preview; the other sprites are drawn as loaded.
  if (!bg.ok()) return;
  // unit is pixels per world unit. sx maps world x −5..5 onto the square, and sy flips y so world
  // 0 is the bottom edge. With size 470, unit is 47 and ball (−2, 3) lands at (x + 141, y + 329).
  float unit = size / 10;
  auto sx = [&](float wx) { return x + (wx + 5) * unit; };
  auto sy = [&](float wy) { return y + (10 - wy) * unit; };
  c.fill(rounded_rect(x, y, x + size, y + size, 0), hex(0x0076A3));
  // The 16 × 30 backdrop is centred at world (0, 15), so its bottom edge lies on world y 0.
  draw_sprite(c, bg, sx(0), sy(15), 16 * unit, 30 * unit, 0, {1, 1, 1, 1});
  const float BALLS[4][2] = {{-2, 3}, {-1, 5}, {1, 5}, {2, 3}};
  // The four sides of the tower square plus its two diagonals.
  const int LINKS[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
  const float R = 0.215f;
  for (const auto& l : LINKS) {
    float ax = BALLS[l[0]][0], ay = BALLS[l[0]][1], bx = BALLS[l[1]][0], by = BALLS[l[1]][1];
    float len = std::hypot(bx - ax, by - ay);
    // The spring picture runs vertically, so the link's direction minus 90° lays it along the
    // link. From (−2, 3) to (−1, 5), atan2 gives 63.4°, so the angle is −26.6°.
    float angle = std::atan2(by - ay, bx - ax) * 180 / 3.14159265f - 90;
    draw_sprite(c, spring, sx((ax + bx) / 2), sy((ay + by) / 2), 2 * R * unit, len * unit, angle, {0, 0, 0, 1});
  }
  for (const auto& b : BALLS) draw_sprite(c, ball, sx(b[0]), sy(b[1]), 2 * R * unit, 2 * R * unit, 0, {0, 0, 0, 1});
  // Goo balls (x, y, radius, stretch): walking on the ground and crawling up a spring.
  const float DUDES[][4] = {{-3.6f, 0.2f, 0.2f, 1.1f}, {3.1f, 0.19f, 0.19f, 1.3f}, {-0.4f, 0.22f, 0.22f, 1.0f},
                            {1.5f, 4.0f, 0.21f, 1.2f}};
  for (const auto& d : DUDES) {
    float r = d[2];
    // Stretch narrows the sprite and makes it taller by the same factor, keeping its area. r = 0.2
    // with stretch 1.1 gives 0.364 × 0.44 world units.
    draw_sprite(c, dude, sx(d[0]), sy(d[1]), 2 * r / d[3] * unit, 2 * r * d[3] * unit, 0, {1, 1, 1, 1});
  }
  // The selector ring is centred on the third goo ball, five of its radii across and turned 20°.
  draw_sprite(c, sel, sx(-0.4f), sy(0.22f), 5 * 0.22f * unit, 5 * 0.22f * unit, 20, {1, 1, 1, 1});
  draw_sprite(c, cloud, sx(-2.5f), sy(3), 2 * unit, 0.5f * unit, 0, {1, 1, 1, 0.15f});
  draw_sprite(c, cloud, sx(3.5f), sy(6.5f), 5 * unit, 1 * unit, 0, {1, 1, 1, 0.16f});
  draw_sprite(c, cloud, sx(-4.5f), sy(8), 8 * unit * 1.25f, 2 * unit * 1.25f, 0, {1, 1, 1, 0.36f});
  // The arrow near the lower-right corner, turned towards the top ball.
  draw_sprite(c, arrow, x + size * 0.9375f, y + size * 0.9375f, size * 0.09375f, size * 0.09375f, 30, {1, 1, 1, 1});
  label(c, "first play frame, drawn as the game draws it", x + size / 2, y + size + 16);
}

bool write_png(const fs::path& path, const Canvas& c) {
  std::vector<uint8_t> bytes = encode_png(c.to_rgba8(), c.width(), c.height());
  // An empty encoding counts as failure. Once the file is open, fclose always runs, and a short
  // write or a failed close both return false.
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

std::vector<fs::path> files_in(const fs::path& dir, std::initializer_list<const char*> extensions) {
  std::vector<fs::path> out;
  std::error_code ec;
  // A missing folder gives an empty list. Extensions match exactly, and the list is sorted so tile
  // order does not depend on directory order.
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    for (const char* ext : extensions)
      if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: art_gallery <run folder> <output folder>\n");
    return 2;
  }
  fs::path run = argv[1], out = argv[2];
  fs::create_directories(out);
  int sheets = 0;
  // Each program folder gets its own sheet file, so the order of this walk does not change any
  // output.
  for (const auto& entry : fs::directory_iterator(run)) {
    if (!entry.is_directory()) continue;
    fs::path dir = entry.path();
    std::string program = dir.filename().string();
    std::vector<fs::path> pictures = files_in(dir / "res", {".tga", ".png"});
    for (const fs::path& p : files_in(dir / "image_data", {".tga", ".png"})) pictures.push_back(p);
    std::vector<fs::path> sounds = files_in(dir / "res", {".mp3", ".ogg", ".wav"});
    for (const fs::path& p : files_in(dir / "audio", {".mp3", ".ogg", ".wav"})) sounds.push_back(p);
    // A folder with neither pictures nor sounds writes no sheet and does not count towards sheets.
    if (pictures.empty() && sounds.empty()) continue;

    const float TILE = 220, GAP = 30, COLS = 5, WAVE_W = 260, WAVE_H = 54;
    // A folder counts as a goo tower game when this ball picture exists; only then is the preview
    // drawn.
    bool tower = fs::exists(dir / "res/images/mass_shinyball.tga");
    float preview = tower ? 2 * TILE + GAP : 0;
    // Ceiling division, so 11 pictures give (11 + 4) / 5 = 3 rows.
    int picture_rows = static_cast<int>((pictures.size() + COLS - 1) / COLS);
    int wave_cols = 4, wave_rows = static_cast<int>((sounds.size() + wave_cols - 1) / wave_cols);
    int width = static_cast<int>(GAP + COLS * (TILE + GAP));
    // Adds up a 90-px title band, the preview with a gap above and below, picture rows of 270 px,
    // wave rows of 86 px and a bottom gap. A tower folder with 9 pictures and 6 sounds gives 90 +
    // 470 + 60 + 540 + 172 + 30 = 1362.
    int height = static_cast<int>(90 + preview + (preview > 0 ? 2 * GAP : 0) + picture_rows * (TILE + GAP + 20) +
                                  wave_rows * (WAVE_H + 32) + GAP);
    Canvas sheet(width, height, hex(0xFBF7EE));
    letter(sheet, program, width / 2.0f, 60, 48, Align::Centre, {solid(style::SUN), style::INK, 4, 0});
    float y = 90;
    if (tower) {
      tower_preview(sheet, dir / "res/images", (width - preview) / 2, y, preview);
      y += preview + 2 * GAP;
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
      Picture p = read_picture(pictures[i]);
      float x = GAP + (i % static_cast<size_t>(COLS)) * (TILE + GAP);
      float ty = y + (i / static_cast<size_t>(COLS)) * (TILE + GAP + 20);
      if (p.ok()) picture_tile(sheet, p, pictures[i].filename().string(), x, ty, TILE);
      else label(sheet, pictures[i].filename().string() + " does not load", x + TILE / 2, ty + TILE / 2);
    }
    y += picture_rows * (TILE + GAP + 20);
    // Spreads the four 260-px wave tiles evenly: (1280 − 1040) / 5 = 48 px between them and at
    // both edges.
    float wave_gap = (width - wave_cols * WAVE_W) / (wave_cols + 1.0f);
    for (size_t i = 0; i < sounds.size(); ++i) {
      float x = wave_gap + (i % wave_cols) * (WAVE_W + wave_gap);
      float wy = y + (i / wave_cols) * (WAVE_H + 32);
      wave_tile(sheet, read_wave(sounds[i]), x, wy, WAVE_W, WAVE_H);
    }
    fs::path file = out / (program + ".png");
    if (!write_png(file, sheet)) {
      std::fprintf(stderr, "art_gallery: cannot write %s\n", file.string().c_str());
      return 1;
    }
    std::printf("art_gallery: %s\n", file.string().c_str());
    ++sheets;
  }
  if (sheets == 0) std::fprintf(stderr, "art_gallery: no program folders with pictures or sounds in %s\n", argv[1]);
  // Exit status is 2 for bad usage and 1 for a failed write or when no sheet was written.
  return sheets > 0 ? 0 : 1;
}
