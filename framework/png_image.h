// PNG pictures decoded without OpenGL (and RGB pictures written): every colour type, bit depth and interlacing that libpng
// reads comes out as 8-bit RGBA, top row first. Damaged or oversized files give an empty image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Largest width or height accepted; bigger pictures are refused before any pixel is allocated.
constexpr int PNG_MAX_SIDE = 8192;

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width x height x 4 bytes: red, green, blue, alpha; rows top-first

  bool empty() const { return pixels.empty(); }
};

// Decodes a PNG file held in memory. Palette and grey pictures are expanded to RGBA, 16-bit
// channels scaled to 8 bits, a transparent colour (tRNS) becomes alpha 0, pictures without alpha
// get 255, and interlaced files are de-interlaced. No gamma correction is applied.
PngImage decode_png(const uint8_t* data, size_t size);

// Reads the whole file at `path` and decodes it; empty when it is missing or damaged.
PngImage read_png_file(const char* path);

// Writes 8-bit RGB rows (`row_stride` bytes apart; negative: the rows run bottom-up in memory) to
// a PNG file. False with libpng's reason in `error` when it cannot be written.
bool write_png_rgb(const char* path, int width, int height, const uint8_t* rgb, int row_stride,
                   std::string& error);
