// Truevision TGA pictures without OpenGL: the decoder (types 2, 3 and 10; 8, 24 and 32 bits) and
// the texture loader's checks with their optional console lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TgaImage {
  // Header fields in file order.
  uint8_t id_length = 0;
  uint8_t color_map_type = 0;
  uint8_t image_type = 0;
  uint16_t color_map_origin = 0;
  uint16_t color_map_length = 0;
  uint8_t color_map_entry_size = 0;
  uint16_t x_origin = 0;
  uint16_t y_origin = 0;
  int16_t header_width = 0;
  int16_t header_height = 0;
  uint8_t header_bits = 0;
  uint8_t descriptor = 0;

  // Decoded result: rows top-first; RGBA for 24/32-bit input (reported as 32 bits), one byte per
  // pixel for 8-bit input.
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;
  std::vector<uint8_t> pixels;

  bool read(const char* path);  // false when the file is missing, unsupported or damaged
  bool decode(const uint8_t* data, size_t size);
};

// Why a picture did not become a texture.
enum class TgaLoadStatus { OK, NOT_TGA, CANNOT_READ, BAD_DEPTH };

// The checks of the texture loader without OpenGL: extension, decoding, 32 bits per pixel.
// Writes the console lines when `console` is set.
TgaLoadStatus prepare_tga_texture(const char* path, TgaImage& image, bool console);

// The GL half (textures, sprite lists, the sprite pass) is declared in sprite.h, which names no
// OpenGL type; it comes along for the games that include only this header.
#include "sprite.h"  // IWYU pragma: export
