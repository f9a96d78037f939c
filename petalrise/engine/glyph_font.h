// Text: a GlyphFont is the 128 ASCII glyphs of the game's TrueType face at one pixel height, as
// white textures and display lists in font units (pixels); the FontRegistry holds the loaded fonts
// by index. A font that cannot be loaded is left out and its text is simply not drawn.
#pragma once

#include <vector>

namespace petal {

constexpr const char* FONT_PATH = "./res/fonts/TCCEB.TTF";
constexpr float LINE_SPACING_FACTOR = 1.0f / 0.63f;  // line spacing in font heights

struct GlyphFont {
  static constexpr int GLYPHS = 128;

  // Rasterises every glyph of `path` at `pixel_height`; false (font left unloaded, its lists and
  // textures deleted) when the face cannot be opened or a glyph cannot be rendered.
  bool load(float pixel_height, const char* path = FONT_PATH);

  float height = 0.0f;  // pixels, 0 when not loaded
  unsigned textures[GLYPHS] = {};
  unsigned list_base = 0;
  bool loaded = false;
};

class FontRegistry {
 public:
  static FontRegistry* instance();
  const GlyphFont* at(int index) const;  // null outside the registry
  int add(const GlyphFont& font);        // returns its index
  int size() const { return static_cast<int>(fonts_.size()); }

  FontRegistry() = default;

 private:
  std::vector<GlyphFont> fonts_;
};

// Loads the game's font at `pixel_height` into the registry: its index, or -1.
int load_font(float pixel_height, const char* path = FONT_PATH);

// Formats (at most 255 characters) and prints with registry font `index`, scaled so one font
// height is one unit. Nothing for an index outside the registry or a null format.
void print_text(int index, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Draws `text` in font units from the current origin, baseline at y = 0, each line
// LINE_SPACING_FACTOR font heights below the one before. Nothing unless the font is loaded.
void print_lines(const GlyphFont& font, const char* text);

}  // namespace petal
