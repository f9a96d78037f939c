// Truevision TGA pictures: the decoder (types 2, 3 and 10; 8, 24 and 32 bits), the texture
// loader with its optional console lines, the unit-square sprite list and the sprite pass.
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

// Texture name of the picture at `path`, 0 on any failure.
unsigned load_tga_texture(const char* path);

// Display list drawing the picture as a unit square centred on the origin (texture 0 if it failed).
unsigned make_sprite_quad(const char* path);

// Where a sprite quad lies in its own units: the picture's top row on the upper edge (y1).
struct SpriteExtent {
  float x0, y0, x1, y1;
};
constexpr SpriteExtent CENTRED_UNIT_SQUARE{-0.5f, -0.5f, 0.5f, 0.5f};
// One textured quad over `e` (normal +z), drawn now or compiled into the list being built.
void emit_sprite_quad(SpriteExtent e);
// Display list of one quad over `e` that binds `texture` first; with `bind` false it binds
// nothing, for a caller that binds one of several pictures before calling the list.
unsigned make_sprite_list(unsigned texture, SpriteExtent e, bool bind = true);

// Sprite pass: texturing, source-alpha blending and an alpha test that discards transparent texels.
void begin_sprite_pass();
void end_sprite_pass();  // switches the three off again and resets the colour to opaque white
