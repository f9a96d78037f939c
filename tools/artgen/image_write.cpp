// TGA and PNG encoders for the art pack.
#include "image_write.h"

#include <png.h>

namespace artgen {

// Writes the 18-byte header (width and height as little-endian 16-bit fields), then each pixel as
// BGRA. With top_left false, source rows are read bottom-up: for height 3, output rows come from
// source rows 2, 1, 0.
std::vector<uint8_t> encode_tga(const std::vector<uint8_t>& rgba, int width, int height, bool top_left) {
  const uint8_t ALPHA_BITS = 8, TOP_LEFT = 0x20;
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true-colour
  out[12] = width & 0xFF;
  out[13] = (width >> 8) & 0xFF;
  out[14] = height & 0xFF;
  out[15] = (height >> 8) & 0xFF;
  out[16] = 32;
  out[17] = ALPHA_BITS | (top_left ? TOP_LEFT : 0);
  out.reserve(18 + rgba.size());
  for (int row = 0; row < height; ++row) {
    int src_row = top_left ? row : height - 1 - row;
    const uint8_t* p = &rgba[static_cast<size_t>(src_row) * width * 4];
    for (int x = 0; x < width; ++x, p += 4) {
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
      out.push_back(p[3]);
    }
  }
  return out;
}

// libpng's simplified API runs twice: given a null buffer it only reports the size needed, then it
// writes into a buffer of that size, which the final resize trims to the bytes actually written.
std::vector<uint8_t> encode_png(const std::vector<uint8_t>& rgba, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace artgen
