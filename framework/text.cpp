// FreeType glyph textures and lists, the two print operations and the floating texts.
#include "text.h"

#include "glyph.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "audio/cue_log.h"

namespace {

// Character codes 0 to 127 each get the list at list_base + c and the texture glyph_textures[c],
// an array that holds exactly this many.
constexpr int GLYPH_COUNT = 128;

// Uploads character c's image into its texture and compiles the list that draws it and moves
// the pen.
void make_glyph(FT_Face face, unsigned char c, GLuint list_base, const GLuint* textures) {
  const GlyphImage glyph = rasterise_glyph(face, c);
  const int width = glyph.width, rows = glyph.rows;
  const int w = glyph.texture_width, h = glyph.texture_height;

  // Two channels, luminance and alpha, both the glyph's coverage; zero outside the bitmap.
  const std::vector<std::uint8_t> image = glyph.luminance_alpha();
  glBindTexture(GL_TEXTURE_2D, textures[c]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, image.data());

  // The bitmap fills only the lower-coordinate corner of its texture, so the quad samples just
  // that part; a glyph 10 wide in a 16-wide texture gives tx = 0.625.
  const float tx = static_cast<float>(width) / static_cast<float>(w);
  const float ty = static_cast<float>(rows) / static_cast<float>(h);
  // Texture row 0 goes on the top vertex (y = rows), so the bitmap's first row is drawn uppermost.
  glNewList(list_base + c, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, textures[c]);
  glPushMatrix();
  glTranslatef(static_cast<float>(glyph.left), 0, 0);
  // After both shifts the bitmap's top sits `top` units above the pen's baseline at y 0, and its
  // left edge `left` units to the right of the pen.
  glTranslatef(0, static_cast<float>(glyph.top - rows), 0);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(0, static_cast<float>(rows));
  glTexCoord2f(0, ty); glVertex2f(0, 0);
  glTexCoord2f(tx, ty); glVertex2f(static_cast<float>(width), 0);
  glTexCoord2f(tx, 0); glVertex2f(static_cast<float>(width), static_cast<float>(rows));
  glEnd();
  glPopMatrix();
  // This translation comes after glPopMatrix, so it stays in effect when the list returns; each
  // glyph called in sequence starts where the previous one advanced the pen.
  glTranslatef(glyph.advance, 0, 0);
  glEndList();
}

}  // namespace

void format_text(char (&out)[TEXT_BUFFER_SIZE], const char* format, va_list args) {
  out[0] = '\0';
  // An empty or null format never reaches vsnprintf, and `out` stays "".
  if (format == nullptr || *format == '\0') return;
  std::vsnprintf(out, TEXT_BUFFER_SIZE, format, args);  // cuts at 255 characters
}

// Created on first use and never deleted.
TextRenderer* TextRenderer::instance() {
  static TextRenderer* renderer = new TextRenderer();
  return renderer;
}

void TextRenderer::init(const char* font_path, float pixel_height) {
  height = pixel_height;
  FontFace font;
  const std::string error = font.open_file(font_path, pixel_height);
  if (!error.empty()) throw std::runtime_error(error);
  list_base = glGenLists(GLYPH_COUNT);
  glGenTextures(GLYPH_COUNT, glyph_textures);
  // Glyph images have odd widths: rows are byte-aligned.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The catch pops the pixel-store state before rethrowing, so a failed glyph leaves the unpack
  // alignment as the caller had it.
  try {
    for (int c = 0; c < GLYPH_COUNT; ++c) make_glyph(font.face(), static_cast<unsigned char>(c), list_base, glyph_textures);
  } catch (...) {
    glPopClientAttrib();
    throw;
  }
  glPopClientAttrib();
}

void TextRenderer::init_or_exit(const char* font_path, float pixel_height) {
  try {
    init(font_path, pixel_height);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::exit(1);
  }
}

void TextRenderer::draw_lines(const char* text, bool pixel_projection, float x, float y) {
  if (pixel_projection) {
    glPushAttrib(GL_TRANSFORM_BIT);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // With a viewport at 0,0 of 800 x 600 this maps one unit to one window pixel, with y counting
    // up from the bottom.
    gluOrtho2D(viewport[0], viewport[2], viewport[1], viewport[3]);
    // Only the matrix mode is restored here; the pushed projection stays current until the pop
    // after the text is drawn.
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
    // Each byte c calls list list_base + c, and every list advances the pen for the next.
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

// Skipping formatting lets a '%' inside an already formatted floating text print as it is.
void TextRenderer::print_literal_here(const char* text) { draw_lines(text, false, 0, 0); }

// Grow (scale and spin up), hold (pulse), fade; the timer counts seconds in the current phase.
void FloatingText::update(float dt, const FloatingTextStyle& style) {
  // Each phase works from the time before this step. A phase change resets the timer to 0, and the
  // line at the end then adds dt, so the next phase begins at dt.
  const float t = timer;
  rise += style.rise_speed * dt;
  switch (phase) {
    case 0: {
      // With grow_time 0.15 and t = 0.075, d = 0.5, which gives size 0.5, half of peak alpha, and
      // 180 degrees at the default spin.
      const float d = t / grow_time;
      size = d;
      angle = style.spin_degrees * d;
      alpha = style.peak_alpha * d;
      if (t >= grow_time) {
        phase = 1;
        timer = 0.0f;
      }
      break;
    }
    case 1:
      alpha = style.peak_alpha;
      // The size pulses between 0.875 and 1.125 around 1.
      size = (std::sin(10.0f * t) * 0.25f + 2.0f) * 0.5f;
      if (t >= hold_time) {
        phase = 2;
        timer = 0.0f;
      }
      break;
    case 2: {
      const float d = t / fade_time;
      size = style.fade_start_size + (style.fade_end_size - style.fade_start_size) * d;
      alpha = style.peak_alpha * (1.0f - d);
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

// Phase times are copied here, so a later change to the style's times affects only texts added
// after it; colour, alpha and sizes are still read from the style on every update.
void FloatingTextList::add(float x, float y, const char* format, ...) {
  FloatingText text;
  va_list args;
  va_start(args, format);
  format_text(text.text, format, args);
  va_end(args);
  text.x = x;
  text.y = y;
  text.grow_time = style.grow_time;
  text.hold_time = style.hold_time;
  text.fade_time = style.fade_time;
  cue_log::text(text.text);
  items.push_back(text);
}

void FloatingTextList::update_all(float dt) {
  for (size_t i = 0; i < items.size();) {
    items[i].update(dt, style);
    if (items[i].phase == 3) {
      // i stays put after an erase, so the item that slides into slot i is updated in the same
      // pass and the list keeps its oldest-first order.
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
    glTranslatef(t.x, t.y + t.rise, 0);
    // draw_lines saves GL_CURRENT_BIT, so this colour lasts only for this text.
    glColor4f(style.color[0], style.color[1], style.color[2], t.alpha);
    const float s = t.size * style.draw_scale;
    glScalef(s, s, s);
    // Rotating after scaling spins the text about its own origin, where its first line starts; at
    // size 1 and draw_scale 0.01, a 16-pixel font stands 0.16 world units tall.
    if (style.spin_degrees != 0.0f) glRotatef(t.angle, 0, 0, 1);
    renderer->print_literal_here(t.text);
    glPopMatrix();
  }
}
