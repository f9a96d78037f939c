// Glyph textures and lists, the font registry and text output.
#include "glyph_font.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "glyph.h"  // the framework's GL-free rasteriser
#include "text.h"   // for_each_line

namespace petal {

namespace {

constexpr int WHITE = 255;  // glyphs are white; the current colour tints them

// Uploads glyph `c` into `texture` and compiles list `list`: the quad at the glyph's bearings,
// then the pen advance. Throws with FreeType's message when the glyph cannot be rendered.
void make_glyph(FT_Face face, unsigned char c, GLuint texture, GLuint list) {
  const GlyphImage glyph = rasterise_glyph(face, c);
  const std::vector<std::uint8_t> texels = glyph.luminance_alpha(WHITE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Rows of two-byte texels need not be a multiple of four bytes long, so unpacking is
  // byte-aligned for this upload only and set back to GL's default of 4 at once.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, glyph.texture_width, glyph.texture_height, 0,
               GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  const float w = static_cast<float>(glyph.width), h = static_cast<float>(glyph.rows);
  // The texture can be larger than the glyph, so only this fraction of it is sampled; a glyph 10
  // texels wide in a 16-wide texture gives tx = 0.625.
  const float tx = w / glyph.texture_width, ty = h / glyph.texture_height;
  glNewList(list, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPushMatrix();
  glTranslatef(static_cast<float>(glyph.left), 0, 0);
  // Puts the bitmap's bottom edge relative to the baseline; with top 12 and rows 15 it sits at -3,
  // below the line.
  glTranslatef(0, static_cast<float>(glyph.top - glyph.rows), 0);
  glBegin(GL_QUADS);
  // Texture row 0 is the bitmap's top row, so t = 0 goes on the quad's top edge at y = h.
  glTexCoord2f(0, 0); glVertex2f(0, h);
  glTexCoord2f(0, ty); glVertex2f(0, 0);
  glTexCoord2f(tx, ty); glVertex2f(w, 0);
  glTexCoord2f(tx, 0); glVertex2f(w, h);
  glEnd();
  glPopMatrix();
  // Outside the push and pop, so only the advance remains after the list runs; this moves the pen
  // for the next glyph in a glCallLists run.
  glTranslatef(glyph.advance, 0, 0);
  glEndList();
}

}  // namespace

bool GlyphFont::load(float pixel_height, const char* path) {
  *this = GlyphFont();
  FontFace face;  // closes FreeType on every way out
  // A non-empty result is the open error, and no GL objects have been made yet.
  if (!face.open_file(path, pixel_height).empty()) return false;
  // The lists are consecutive, so list_base + c is the list for character code c, matching
  // glListBase in print_lines.
  list_base = glGenLists(GLYPHS);
  glGenTextures(GLYPHS, textures);
  try {
    for (int c = 0; c < GLYPHS; ++c) make_glyph(face.face(), static_cast<unsigned char>(c), textures[c], list_base + c);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    // Deletes every list and texture, including the glyphs made before the failing one.
    glDeleteLists(list_base, GLYPHS);
    glDeleteTextures(GLYPHS, textures);
    *this = GlyphFont();
    return false;
  }
  // Set only on success; print_text divides by it.
  height = pixel_height;
  loaded = true;
  return true;
}

FontRegistry* FontRegistry::instance() {
  static FontRegistry* registry = new FontRegistry();
  return registry;
}

const GlyphFont* FontRegistry::at(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return &fonts_[index];
}

int FontRegistry::add(const GlyphFont& font) {
  // Copies the GL names, so the registry entry and the caller's font refer to the same lists and
  // textures.
  fonts_.push_back(font);
  return size() - 1;
}

int load_font(float pixel_height, const char* path) {
  GlyphFont font;
  if (!font.load(pixel_height, path)) return -1;
  return FontRegistry::instance()->add(font);
}

void print_text(int index, const char* format, ...) {
  const GlyphFont* font = FontRegistry::instance()->at(index);
  if (!font || !format) return;
  char text[256];
  va_list args;
  va_start(args, format);
  // Longer output is cut to 255 characters plus the terminator.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  glPushMatrix();
  // A 24-pixel font gives k = 1/24, so one font height becomes one unit.
  const float k = font->loaded ? 1.0f / font->height : 0.0f;
  glScalef(k, k, 0.0f);
  print_lines(*font, text);
  glPopMatrix();
}

void print_lines(const GlyphFont& font, const char* text) {
  if (!font.loaded || !text) return;
  // For a 24-pixel font this is about 38.1 pixels.
  const float spacing = font.height * LINE_SPACING_FACTOR;
  glListBase(font.list_base);
  for_each_line(text, [&](int line, std::string_view part) {
    glPushMatrix();
    glTranslatef(0.0f, -spacing * line, 0.0f);
    // Codes above 127 have no glyph here; calling them would reach other fonts' lists.
    unsigned char chunk[256];
    // Each glCallLists leaves the pen advanced, so the next chunk continues on the same line.
    while (!part.empty()) {
      const size_t n = std::min(part.size(), sizeof chunk);
      for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(part[i]);
        chunk[i] = c < GlyphFont::GLYPHS ? c : '?';
      }
      glCallLists(static_cast<GLsizei>(n), GL_UNSIGNED_BYTE, chunk);
      part.remove_prefix(n);
    }
    // Drops the accumulated advances, so the next line starts again at x = 0.
    glPopMatrix();
  });
}

}  // namespace petal
