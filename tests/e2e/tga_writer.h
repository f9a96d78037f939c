// A small TGA encoder for test pictures: uncompressed true-colour or grey (types 2 and 3) and
// run-length true-colour (type 10), either row order. Pixels are given RGBA, rows top-first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tga_writer {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top-first

  Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 255) {}
  void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
  }
  void fill_rect(int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) set(x, y, r, g, b, a);
  }
};

struct Format {
  int image_type = 2;      // 2 true-colour, 3 grey, 10 run-length true-colour
  int bits = 32;           // 8 (type 3), 24 or 32
  bool top_left = false;   // descriptor bit 5; otherwise the bottom row comes first
};

// Encodes one pixel (grey takes the red channel) in file order: blue, green, red, alpha.
inline void put_pixel(std::vector<uint8_t>& out, const uint8_t* p, int bits) {
  if (bits == 8) {
    out.push_back(p[0]);
    return;
  }
  out.push_back(p[2]);
  out.push_back(p[1]);
  out.push_back(p[0]);
  if (bits == 32) out.push_back(p[3]);
}

inline std::vector<uint8_t> encode(const Picture& pic, Format f) {
  std::vector<uint8_t> out(18, 0);
  out[2] = static_cast<uint8_t>(f.image_type);
  out[12] = static_cast<uint8_t>(pic.width & 0xFF);
  out[13] = static_cast<uint8_t>(pic.width >> 8);
  out[14] = static_cast<uint8_t>(pic.height & 0xFF);
  out[15] = static_cast<uint8_t>(pic.height >> 8);
  out[16] = static_cast<uint8_t>(f.bits);
  out[17] = static_cast<uint8_t>((f.top_left ? 0x20 : 0x00) | (f.bits == 32 ? 8 : 0));

  // Pixels in file order.
  std::vector<const uint8_t*> order;
  for (int j = 0; j < pic.height; ++j) {
    const int row = f.top_left ? j : pic.height - 1 - j;
    for (int x = 0; x < pic.width; ++x) order.push_back(&pic.rgba[(static_cast<size_t>(row) * pic.width + x) * 4]);
  }
  if (f.image_type != 10) {
    for (const uint8_t* p : order) put_pixel(out, p, f.bits);
    return out;
  }
  // Run-length packets: runs of equal pixels as repeat packets, the rest as raw packets, at most
  // 128 pixels each.
  const size_t bytes = static_cast<size_t>(f.bits / 8);
  auto same = [&](size_t a, size_t b) {
    for (size_t k = 0; k < bytes; ++k) {
      const int ch = k < 3 ? 2 - static_cast<int>(k) : 3;
      if (order[a][ch] != order[b][ch]) return false;
    }
    return true;
  };
  size_t i = 0;
  while (i < order.size()) {
    size_t run = 1;
    while (i + run < order.size() && run < 128 && same(i, i + run)) ++run;
    if (run > 1) {
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      put_pixel(out, order[i], f.bits);
      i += run;
      continue;
    }
    size_t raw = 1;
    while (i + raw < order.size() && raw < 128 && !(i + raw + 1 < order.size() && same(i + raw, i + raw + 1))) ++raw;
    out.push_back(static_cast<uint8_t>(raw - 1));
    for (size_t k = 0; k < raw; ++k) put_pixel(out, order[i + k], f.bits);
    i += raw;
  }
  return out;
}

inline bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace tga_writer
