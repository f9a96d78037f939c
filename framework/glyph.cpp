// Glyph rasterising through FreeType, checked at every step so that a damaged font ends in a
// clear message instead of reading an outline as a bitmap.
#include "glyph.h"

#include FT_GLYPH_H
#include FT_BITMAP_H

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int DOTS_PER_INCH = 96;

// Owns an FT_Glyph for the length of one rasterising.
struct GlyphHolder {
  FT_Glyph glyph = nullptr;
  ~GlyphHolder() {
    if (glyph) FT_Done_Glyph(glyph);
  }
};

// Owns an FT_Bitmap made by FT_Bitmap_Convert.
struct ConvertedBitmap {
  FT_Library library;
  FT_Bitmap bitmap;
  explicit ConvertedBitmap(FT_Library lib) : library(lib) { FT_Bitmap_Init(&bitmap); }
  ~ConvertedBitmap() { FT_Bitmap_Done(library, &bitmap); }
};

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

// Refuses an outline whose pixel box exceeds the limit before FreeType renders it.
void check_outline_box(FT_Glyph glyph) {
  if (glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
  FT_BBox box;
  FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
  const double w = static_cast<double>(box.xMax) - static_cast<double>(box.xMin);
  const double h = static_cast<double>(box.yMax) - static_cast<double>(box.yMin);
  if (w > MAX_GLYPH_SIDE || h > MAX_GLYPH_SIDE) fail("glyph too large");
}

// Copies the bitmap's coverage into the padded image, one byte per pixel, 0 to 255.
// Gray bitmaps are read as they are; any other pixel mode (a font's embedded 1-bit strikes)
// is converted to 8 bits first and its levels stretched to 0..255.
void copy_coverage(FT_Library library, const FT_Bitmap& source, GlyphImage& out) {
  ConvertedBitmap converted(library);
  const FT_Bitmap* bitmap = &source;
  int levels = source.num_grays;
  if (source.pixel_mode != FT_PIXEL_MODE_GRAY || source.num_grays != 256) {
    if (FT_Bitmap_Convert(library, &source, &converted.bitmap, 1)) fail("FT_Glyph_To_Bitmap failed");
    bitmap = &converted.bitmap;
    levels = converted.bitmap.num_grays;
  }
  if (bitmap->width != source.width || bitmap->rows != source.rows) fail("FT_Glyph_To_Bitmap failed");
  if (out.width == 0 || out.rows == 0) return;
  if (bitmap->buffer == nullptr) fail("FT_Glyph_To_Bitmap failed");
  const std::size_t stride = static_cast<std::size_t>(std::abs(bitmap->pitch));
  if (stride < static_cast<std::size_t>(out.width)) fail("FT_Glyph_To_Bitmap failed");
  const int top_level = levels > 1 ? levels - 1 : 1;
  for (int j = 0; j < out.rows; ++j) {
    // A negative pitch stores the bottom row first.
    const std::size_t memory_row = bitmap->pitch < 0 ? static_cast<std::size_t>(out.rows - 1 - j) : static_cast<std::size_t>(j);
    const std::uint8_t* src = bitmap->buffer + memory_row * stride;
    std::uint8_t* dst = out.coverage.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(out.texture_width);
    for (int i = 0; i < out.width; ++i) {
      const int v = src[i] * 255 / top_level;
      dst[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> GlyphImage::luminance_alpha(int luminance) const {
  std::vector<std::uint8_t> texels(coverage.size() * 2);
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    texels[2 * i] = luminance < 0 ? coverage[i] : static_cast<std::uint8_t>(luminance);
    texels[2 * i + 1] = coverage[i];
  }
  return texels;
}

FontFace::~FontFace() { close(); }

void FontFace::close() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
  face_ = nullptr;
  library_ = nullptr;
}

std::string FontFace::start_library() {
  close();
  if (FT_Init_FreeType(&library_)) {
    library_ = nullptr;
    return "FT_Init_FreeType failed";
  }
  return "";
}

std::string FontFace::open_file(const char* path, float pixel_height) {
  std::string error = start_library();
  if (!error.empty()) return error;
  return finish_open(path ? FT_New_Face(library_, path, 0, &face_) : FT_Err_Invalid_Argument, pixel_height);
}

std::string FontFace::open_memory(const void* data, std::size_t size, float pixel_height) {
  std::string error = start_library();
  if (!error.empty()) return error;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  memory_.assign(bytes, bytes + (data ? size : 0));
  return finish_open(FT_New_Memory_Face(library_, memory_.data(), static_cast<FT_Long>(memory_.size()), 0, &face_),
                     pixel_height);
}

std::string FontFace::finish_open(FT_Error error, float pixel_height) {
  if (error) {
    face_ = nullptr;
    close();
    return "FT_New_Face failed (there is probably a problem with your font file)";
  }
  // The nominal size in 26.6 fixed point at 96 dots per inch both ways.
  const bool height_ok = pixel_height > 0.0f && pixel_height <= static_cast<float>(MAX_GLYPH_SIDE);
  const auto size = static_cast<FT_F26Dot6>(height_ok ? pixel_height * 64 : 0);
  if (!height_ok || FT_Set_Char_Size(face_, size, size, DOTS_PER_INCH, DOTS_PER_INCH)) {
    close();
    return "FT_Set_Char_Size failed";
  }
  return "";
}

int glyph_texture_side(int v) {
  int p = 1;
  while (p < v && p < MAX_GLYPH_SIDE) p <<= 1;
  return p;
}

GlyphImage rasterise_glyph(FT_Face face, unsigned code) {
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_DEFAULT)) fail("FT_Load_Glyph failed");
  GlyphHolder holder;
  if (FT_Get_Glyph(face->glyph, &holder.glyph)) fail("FT_Get_Glyph failed");
  check_outline_box(holder.glyph);
  if (FT_Glyph_To_Bitmap(&holder.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) ||
      holder.glyph->format != FT_GLYPH_FORMAT_BITMAP) {
    fail("FT_Glyph_To_Bitmap failed");
  }
  const auto* bitmap_glyph = reinterpret_cast<const FT_BitmapGlyphRec*>(holder.glyph);
  const FT_Bitmap& bitmap = bitmap_glyph->bitmap;
  if (bitmap.width > static_cast<unsigned>(MAX_GLYPH_SIDE) || bitmap.rows > static_cast<unsigned>(MAX_GLYPH_SIDE)) {
    fail("glyph too large");
  }

  GlyphImage out;
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.texture_width = glyph_texture_side(out.width);
  out.texture_height = glyph_texture_side(out.rows);
  out.left = bitmap_glyph->left;
  out.top = bitmap_glyph->top;
  out.advance = static_cast<float>(face->glyph->advance.x >> 6);
  out.coverage.assign(static_cast<std::size_t>(out.texture_width) * static_cast<std::size_t>(out.texture_height), 0);
  copy_coverage(face->glyph->library, bitmap, out);
  return out;
}
