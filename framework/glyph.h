// FreeType glyph rasterising without OpenGL: a font face opened at a pixel height, and one
// character turned into a coverage image padded to power-of-two sides with its pen metrics.
// The framework's text renderer and petalrise's own font both upload these images; the fuzz
// target drives the same code on damaged fonts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// Largest glyph side in pixels. A damaged font can describe an outline of any size; anything
// beyond this is refused before it is rendered, so no glyph can make a huge allocation.
constexpr int MAX_GLYPH_SIDE = 1024;

// One rasterised character. `coverage` holds texture_width x texture_height bytes, top row
// first, the glyph's coverage in the top-left width x rows corner and 0 elsewhere.
struct GlyphImage {
  int width = 0, rows = 0;                     // the bitmap itself
  int texture_width = 1, texture_height = 1;   // smallest powers of two holding it (at least 1)
  int left = 0, top = 0;                       // bearings: bitmap origin relative to the pen
  float advance = 0.0f;                        // pen step in whole pixels
  std::vector<std::uint8_t> coverage;

  // Two bytes per texel for a GL_LUMINANCE_ALPHA upload: (luminance, coverage). A negative
  // luminance repeats the coverage in the first byte too.
  std::vector<std::uint8_t> luminance_alpha(int luminance = -1) const;
};

// A FreeType library with one face, closed when it goes out of scope.
class FontFace {
 public:
  FontFace() = default;
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Each returns "" on success, else the fixed message of the step that failed:
  // "FT_Init_FreeType failed" or "FT_New_Face failed (there is probably a problem with your
  // font file)", or "FT_Set_Char_Size failed" when the face takes no size of pixel_height
  // (which must lie in (0, MAX_GLYPH_SIDE]) at 96 dots per inch.
  std::string open_file(const char* path, float pixel_height);
  std::string open_memory(const void* data, std::size_t size, float pixel_height);

  FT_Face face() const { return face_; }

 private:
  std::string start_library();
  std::string finish_open(FT_Error error, float pixel_height);
  void close();

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  std::vector<std::uint8_t> memory_;  // the font bytes of open_memory, read by FreeType lazily
};

// The smallest power of two >= v, at least 1 (v is at most MAX_GLYPH_SIDE).
int glyph_texture_side(int v);

// Renders character `code` of the face. Throws std::runtime_error with a one-line message when
// FreeType cannot load or render the glyph ("FT_Load_Glyph failed", "FT_Get_Glyph failed",
// "FT_Glyph_To_Bitmap failed") or when the glyph is larger than MAX_GLYPH_SIDE ("glyph too large").
GlyphImage rasterise_glyph(FT_Face face, unsigned code);
