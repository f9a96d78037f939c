// Writes small PNG files in memory for tests and fuzz seeds: any colour type, bit depth,
// palette, transparent colour and interlacing that libpng's writer offers.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <vector>

namespace png_writer {

struct Picture {
  int width = 1;
  int height = 1;
  int color_type = PNG_COLOR_TYPE_RGBA;
  int bit_depth = 8;
  bool interlaced = false;
  std::vector<uint16_t> samples;    // row by row, the colour type's channels per pixel
  std::vector<png_color> palette;   // PNG_COLOR_TYPE_PALETTE
  std::vector<uint8_t> palette_alpha;  // tRNS for a palette
  bool has_transparent_colour = false;  // tRNS for grey or RGB
  png_color_16 transparent_colour{};
};

inline int channels(int color_type) {
  switch (color_type) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGBA: return 4;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    default: return 1;
  }
}

namespace detail {

inline void append(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
inline void flush(png_structp) {}

// Trivially destructible locals only: libpng may longjmp back here.
inline bool write(png_structp png, png_infop info, const Picture& pic, std::vector<png_bytep>* row_pointers,
                  std::vector<uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, append, flush);
  png_set_IHDR(png, info, pic.width, pic.height, pic.bit_depth, pic.color_type,
               pic.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!pic.palette.empty()) png_set_PLTE(png, info, pic.palette.data(), static_cast<int>(pic.palette.size()));
  if (!pic.palette_alpha.empty()) {
    png_set_tRNS(png, info, pic.palette_alpha.data(), static_cast<int>(pic.palette_alpha.size()), nullptr);
  }
  if (pic.has_transparent_colour) png_set_tRNS(png, info, nullptr, 0, &pic.transparent_colour);
  png_write_info(png, info);
  if (pic.bit_depth < 8) png_set_packing(png);  // rows below hold one sample per byte
  png_set_interlace_handling(png);
  png_write_image(png, row_pointers->data());
  png_write_end(png, nullptr);
  return true;
}

}  // namespace detail

// The file's bytes; empty if libpng refused the picture.
inline std::vector<uint8_t> encode(const Picture& pic) {
  const int per_pixel = channels(pic.color_type);
  const size_t sample_bytes = pic.bit_depth == 16 ? 2 : 1;
  const size_t row_bytes = static_cast<size_t>(pic.width) * per_pixel * sample_bytes;
  std::vector<uint8_t> rows(row_bytes * pic.height);
  for (size_t i = 0; i < pic.samples.size() && i * sample_bytes < rows.size(); ++i) {
    if (sample_bytes == 2) {
      rows[i * 2] = static_cast<uint8_t>(pic.samples[i] >> 8);
      rows[i * 2 + 1] = static_cast<uint8_t>(pic.samples[i] & 0xFF);
    } else {
      rows[i] = static_cast<uint8_t>(pic.samples[i]);
    }
  }
  std::vector<png_bytep> row_pointers(pic.height);
  for (int y = 0; y < pic.height; ++y) row_pointers[y] = rows.data() + y * row_bytes;

  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!detail::write(png, info, pic, &row_pointers, &out)) out.clear();
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace png_writer
