// FreeType glyph textures and lists, the two print operations and the floating texts.
#include "text.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

constexpr int GLYPH_COUNT = 128;
constexpr float FLOATING_TEXT_SCALE = 0.01f;  // world units per font pixel at size 1

int next_power_of_two(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rasterises character c into its texture and compiles the list that draws it and moves the pen.
void make_glyph(FT_Face face, unsigned char c, GLuint list_base, const GLuint* textures) {
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT)) {
    throw std::runtime_error("FT_Load_Glyph failed");
  }
  FT_Glyph glyph;
  if (FT_Get_Glyph(face->glyph, &glyph)) throw std::runtime_error("FT_Get_Glyph failed");
  FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1);
  const FT_BitmapGlyph bitmap_glyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
  const FT_Bitmap& bitmap = bitmap_glyph->bitmap;
  const int width = static_cast<int>(bitmap.width);
  const int rows = static_cast<int>(bitmap.rows);
  const int w = next_power_of_two(width);
  const int h = next_power_of_two(rows);

  // Two channels, luminance and alpha, both the glyph's coverage; zero outside the bitmap.
  std::vector<GLubyte> image(static_cast<size_t>(2 * w * h), 0);
  for (int j = 0; j < rows; ++j) {
    const unsigned char* src = bitmap.buffer + j * bitmap.pitch;
    for (int i = 0; i < width; ++i) {
      image[static_cast<size_t>(2 * (i + j * w))] = src[i];
      image[static_cast<size_t>(2 * (i + j * w) + 1)] = src[i];
    }
  }
  glBindTexture(GL_TEXTURE_2D, textures[c]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, image.data());

  const float tx = static_cast<float>(width) / static_cast<float>(w);
  const float ty = static_cast<float>(rows) / static_cast<float>(h);
  glNewList(list_base + c, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, textures[c]);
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
  glTranslatef(static_cast<float>(face->glyph->advance.x >> 6), 0, 0);
  glEndList();
  FT_Done_Glyph(glyph);
}

}  // namespace

void format_text(char (&out)[TEXT_BUFFER_SIZE], const char* format, va_list args) {
  out[0] = '\0';
  if (format == nullptr || *format == '\0') return;
  std::vsnprintf(out, TEXT_BUFFER_SIZE, format, args);  // cuts at 255 characters
}

TextRenderer* TextRenderer::instance() {
  static TextRenderer* renderer = new TextRenderer();
  return renderer;
}

void TextRenderer::init(const char* font_path, float pixel_height) {
  height = pixel_height;
  FT_Library library;
  if (FT_Init_FreeType(&library)) throw std::runtime_error("FT_Init_FreeType failed");
  FT_Face face;
  if (FT_New_Face(library, font_path, 0, &face)) {
    FT_Done_FreeType(library);
    throw std::runtime_error("FT_New_Face failed (there is probably a problem with your font file)");
  }
  const FT_F26Dot6 size = static_cast<FT_F26Dot6>(pixel_height * 64);
  FT_Set_Char_Size(face, size, size, 96, 96);
  list_base = glGenLists(GLYPH_COUNT);
  glGenTextures(GLYPH_COUNT, glyph_textures);
  try {
    for (int c = 0; c < GLYPH_COUNT; ++c) make_glyph(face, static_cast<unsigned char>(c), list_base, glyph_textures);
  } catch (...) {
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    throw;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

void TextRenderer::draw_lines(const char* text, bool pixel_projection, float x, float y) {
  if (pixel_projection) {
    glPushAttrib(GL_TRANSFORM_BIT);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(viewport[0], viewport[2], viewport[1], viewport[3]);
    glPopAttrib();
  }
  glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT | GL_TRANSFORM_BIT);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glListBase(list_base);
  float modelview[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  const float spacing = line_spacing();
  // Positions and line steps are unscaled; the caller's matrix scales and places the glyphs.
  for_each_line(text, [&](int i, std::string_view line) {
    glPushMatrix();
    glLoadIdentity();
    if (pixel_projection) {
      glTranslatef(x, y - static_cast<float>(i) * spacing, 0);
    } else {
      glTranslatef(0, -static_cast<float>(i) * spacing, 0);
    }
    glMultMatrixf(modelview);
    glCallLists(static_cast<GLsizei>(line.size()), GL_UNSIGNED_BYTE, line.data());
    glPopMatrix();
  });
  glPopAttrib();
  if (pixel_projection) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
}

void TextRenderer::print_text(float x, float y, const char* format, ...) {
  char text[TEXT_BUFFER_SIZE];
  va_list args;
  va_start(args, format);
  format_text(text, format, args);
  va_end(args);
  draw_lines(text, true, x, y);
}

void TextRenderer::print_here(const char* format, ...) {
  char text[TEXT_BUFFER_SIZE];
  va_list args;
  va_start(args, format);
  format_text(text, format, args);
  va_end(args);
  draw_lines(text, false, 0, 0);
}

void TextRenderer::print_literal_here(const char* text) { draw_lines(text, false, 0, 0); }

// Grow (scale and spin up), hold (pulse), fade; the timer counts seconds in the current phase.
void FloatingText::update(float dt) {
  const float t = timer;
  switch (phase) {
    case 0:
      size = t / grow_time;
      angle = 360.0f * t / grow_time;
      alpha = t / grow_time;
      if (t >= grow_time) {
        phase = 1;
        timer = 0.0f;
      }
      break;
    case 1:
      alpha = 1.0f;
      size = (std::sin(10.0f * t) * 0.25f + 2.0f) * 0.5f;
      if (t >= hold_time) {
        phase = 2;
        timer = 0.0f;
      }
      break;
    case 2: {
      const float d = 1.0f - t / fade_time;
      size = d;
      alpha = d;
      if (t >= fade_time) {
        phase = 3;
        timer = 0.0f;
      }
      break;
    }
    default:
      break;
  }
  timer += dt;
}

FloatingTextList* FloatingTextList::instance() {
  static FloatingTextList* list = new FloatingTextList();
  return list;
}

void FloatingTextList::add(float x, float y, const char* format, ...) {
  FloatingText text;
  va_list args;
  va_start(args, format);
  format_text(text.text, format, args);
  va_end(args);
  text.x = x;
  text.y = y;
  items.push_back(text);
}

void FloatingTextList::update_all(float dt) {
  for (size_t i = 0; i < items.size();) {
    items[i].update(dt);
    if (items[i].phase == 3) {
      items.erase(items.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

void FloatingTextList::draw_all() const {
  TextRenderer* renderer = TextRenderer::instance();
  for (const FloatingText& t : items) {
    glPushMatrix();
    glTranslatef(t.x, t.y, 0);
    glColor4f(0, 0, 0, t.alpha);
    const float s = t.size * FLOATING_TEXT_SCALE;
    glScalef(s, s, s);
    glRotatef(t.angle, 0, 0, 1);
    renderer->print_literal_here(t.text);
    glPopMatrix();
  }
}
