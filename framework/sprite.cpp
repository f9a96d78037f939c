// Pictures on the GPU: TGA files to textures, unit-square sprite lists and the sprite pass.
#include <GL/gl.h>

#include "game_config.h"
#include "tga.h"

unsigned load_tga_texture(const char* path) {
  TgaImage image;
  if (prepare_tga_texture(path, image, game_config().tga_console_messages) != TgaLoadStatus::OK) {
    return 0;
  }
  GLuint texture = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  return texture;
}

void emit_sprite_quad(SpriteExtent e) {
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  // Row 0 of the picture (its top row) lands on the upper edge.
  glTexCoord2f(0, 1); glVertex3f(e.x0, e.y0, 0);
  glTexCoord2f(1, 1); glVertex3f(e.x1, e.y0, 0);
  glTexCoord2f(1, 0); glVertex3f(e.x1, e.y1, 0);
  glTexCoord2f(0, 0); glVertex3f(e.x0, e.y1, 0);
  glEnd();
}

unsigned make_sprite_list(unsigned texture, SpriteExtent e, bool bind) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  if (bind) glBindTexture(GL_TEXTURE_2D, texture);
  emit_sprite_quad(e);
  glEndList();
  return list;
}

unsigned make_sprite_quad(const char* path) {
  return make_sprite_list(load_tga_texture(path), CENTRED_UNIT_SQUARE);
}

void begin_sprite_pass() {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);
}

void end_sprite_pass() {
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
}
