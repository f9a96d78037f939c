// Glyph textures and lists, the font registry and text output.
#include "glyph_font.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "text.h"  // for_each_line

namespace petal {

namespace {

constexpr int MAX_GLYPH_SIDE = 4096;  // a glyph bitmap beyond this is a damaged font

int power_of_two_at_least(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

// Renders glyph `c` into texture `texture` and list `list`; the FreeType message on failure.
const char* make_glyph(FT_Face face, unsigned char c, GLuint texture, GLuint list) {
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT)) return "FT_Load_Glyph failed";
  FT_Glyph glyph;
  if (FT_Get_Glyph(face->glyph, &glyph)) return "FT_Get_Glyph failed";
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) ||
      glyph->format != FT_GLYPH_FORMAT_BITMAP) {
    FT_Done_Glyph(glyph);
    return "FT_Get_Glyph failed";
  }
  const FT_BitmapGlyph bitmap_glyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
  const FT_Bitmap& bitmap = bitmap_glyph->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  if (width > MAX_GLYPH_SIDE || rows > MAX_GLYPH_SIDE) {
    FT_Done_Glyph(glyph);
    return "FT_Get_Glyph failed";
  }
  const int tex_w = width < 2 ? 1 : power_of_two_at_least(width);
  const int tex_h = rows < 2 ? 1 : power_of_two_at_least(rows);
  std::vector<std::uint8_t> texels(static_cast<size_t>(tex_w) * tex_h * 2, 0);
  for (int y = 0; y < tex_h; ++y) {
    for (int x = 0; x < tex_w; ++x) {
      std::uint8_t* t = &texels[(static_cast<size_t>(y) * tex_w + x) * 2];
      t[0] = 255;
      if (x < width && y < rows && bitmap.buffer) t[1] = bitmap.buffer[y * bitmap.pitch + x];
    }
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex_w, tex_h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
               texels.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

  const float tx = static_cast<float>(width) / tex_w;
  const float ty = static_cast<float>(rows) / tex_h;
  glNewList(list, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPushMatrix();
  glTranslatef(static_cast<float>(bitmap_glyph->left), 0, 0);
  glTranslatef(0, static_cast<float>(bitmap_glyph->top - rows), 0);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(0, static_cast<float>(rows));
  glTexCoord2f(0, ty); glVertex2f(0, 0);
  glTexCoord2f(tx, ty); glVertex2f(static_cast<float>(width), 0);
  glTexCoord2f(tx, 0); glVertex2f(static_cast<float>(width), static_cast<float>(rows));
  glEnd();
  glPopMatrix();
  glTranslatef(static_cast<float>(face->glyph->advance.x) / 64.0f, 0, 0);
  glEndList();
  FT_Done_Glyph(glyph);
  return nullptr;
}

}  // namespace

bool GlyphFont::load(float pixel_height, const char* path) {
  *this = GlyphFont();
  FT_Library library;
  if (FT_Init_FreeType(&library)) return false;
  FT_Face face;
  if (FT_New_Face(library, path, 0, &face)) {
    FT_Done_FreeType(library);
    return false;
  }
  const FT_F26Dot6 size = static_cast<FT_F26Dot6>(64 * pixel_height);
  FT_Set_Char_Size(face, size, size, 96, 96);
  list_base = glGenLists(GLYPHS);
  glGenTextures(GLYPHS, textures);
  for (int c = 0; c < GLYPHS; ++c) {
    if (const char* error = make_glyph(face, static_cast<unsigned char>(c), textures[c], list_base + c)) {
      std::fprintf(stderr, "%s\n", error);
      FT_Done_Face(face);
      FT_Done_FreeType(library);
      glDeleteLists(list_base, GLYPHS);
      glDeleteTextures(GLYPHS, textures);
      *this = GlyphFont();
      return false;
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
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
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  glPushMatrix();
  const float k = font->loaded ? 1.0f / font->height : 0.0f;
  glScalef(k, k, 0.0f);
  print_lines(*font, text);
  glPopMatrix();
}

void print_lines(const GlyphFont& font, const char* text) {
  if (!font.loaded || !text) return;
  const float spacing = font.height * LINE_SPACING_FACTOR;
  glListBase(font.list_base);
  for_each_line(text, [&](int line, std::string_view part) {
    glPushMatrix();
    glTranslatef(0.0f, -spacing * line, 0.0f);
    // Codes above 127 have no glyph here; calling them would reach other fonts' lists.
    unsigned char chunk[256];
    while (!part.empty()) {
      const size_t n = std::min(part.size(), sizeof chunk);
      for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(part[i]);
        chunk[i] = c < GlyphFont::GLYPHS ? c : '?';
      }
      glCallLists(static_cast<GLsizei>(n), GL_UNSIGNED_BYTE, chunk);
      part.remove_prefix(n);
    }
    glPopMatrix();
  });
}

}  // namespace petal
