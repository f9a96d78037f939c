// Files for the tests and benchmarks: PNG pictures written with libpng in every layout the loader
// must read, a sine as a WAV file, and whole-file reads and writes.
#pragma once

#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace petal_test {

struct PngLayout {
  int color_type = PNG_COLOR_TYPE_RGBA;
  int bit_depth = 8;
  bool interlaced = false;
};

// Writes a w x h picture whose pixel (x, y) (y = 0 the top row) is rgba(x, y) in the given
// layout: grey takes the red channel, a palette holds every distinct colour (at most 256),
// colour types without alpha drop it, 16-bit channels repeat each byte.
template <typename Pixel>
bool write_png(const std::string& path, int w, int h, PngLayout layout, Pixel rgba) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, layout.bit_depth, layout.color_type,
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  auto palette_index = [&](std::uint32_t c) {
    for (size_t i = 0; i < palette.size(); ++i)
      if (palette[i].red == (c >> 24) && palette[i].green == ((c >> 16) & 255) && palette[i].blue == ((c >> 8) & 255))
        return static_cast<int>(i);
    palette.push_back({static_cast<png_byte>(c >> 24), static_cast<png_byte>((c >> 16) & 255),
                       static_cast<png_byte>((c >> 8) & 255)});
    return static_cast<int>(palette.size() - 1);
  };
  const int channels = layout.color_type == PNG_COLOR_TYPE_RGBA         ? 4
                       : layout.color_type == PNG_COLOR_TYPE_RGB        ? 3
                       : layout.color_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
  const int bytes = layout.bit_depth / 8;
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(static_cast<size_t>(w) * channels * bytes));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t c = rgba(x, y);
      const png_byte r = c >> 24, g = (c >> 16) & 255, b = (c >> 8) & 255, a = c & 255;
      png_byte values[4];
      int n = 0;
      switch (layout.color_type) {
        case PNG_COLOR_TYPE_PALETTE: values[n++] = static_cast<png_byte>(palette_index(c)); break;
        case PNG_COLOR_TYPE_GRAY: values[n++] = r; break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: values[n++] = r; values[n++] = a; break;
        case PNG_COLOR_TYPE_RGB: values[n++] = r; values[n++] = g; values[n++] = b; break;
        default: values[n++] = r; values[n++] = g; values[n++] = b; values[n++] = a; break;
      }
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < bytes; ++k) rows[y][(static_cast<size_t>(x) * channels + i) * bytes + k] = values[i];
    }
  }
  if (layout.color_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

inline std::vector<char> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A mono 16-bit WAV of a sine, `seconds` long (440 Hz at half scale unless given).
inline void write_sine_wav(const std::string& path, double seconds, double hz = 440.0, double amplitude = 0.5) {
  const int rate = 44100, frames = static_cast<int>(rate * seconds);
  std::vector<char> out(44 + frames * 2);
  auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&out[at], &v, 4); };
  auto put16 = [&](int at, std::uint16_t v) { std::memcpy(&out[at], &v, 2); };
  std::memcpy(&out[0], "RIFF", 4);
  put32(4, 36 + frames * 2);
  std::memcpy(&out[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);                // PCM
  put16(22, 1);                // mono
  put32(24, rate);
  put32(28, rate * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&out[36], "data", 4);
  put32(40, frames * 2);
  for (int i = 0; i < frames; ++i)
    put16(44 + 2 * i, static_cast<std::uint16_t>(static_cast<std::int16_t>(32767 * amplitude * std::sin(2 * M_PI * hz * i / rate))));
  write_bytes(path, out);
}

}  // namespace petal_test
