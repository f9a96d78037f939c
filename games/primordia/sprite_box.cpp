/*
 * Compiles one quad over the box at z = 0 into a new GL display list, texture rows flipped so the
 * picture's top row lands on the upper edge; the caller owns the list.
 */
#include "sprite_box.h"

#include <GL/gl.h>

unsigned make_box_list(SpriteBox b, unsigned texture, bool bind_texture) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  if (bind_texture) glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  glTexCoord2f(0, 1); glVertex3f(b.x0, b.y0, 0);
  glTexCoord2f(1, 1); glVertex3f(b.x1, b.y0, 0);
  glTexCoord2f(1, 0); glVertex3f(b.x1, b.y1, 0);
  glTexCoord2f(0, 0); glVertex3f(b.x0, b.y1, 0);
  glEnd();
  glEndList();
  return list;
}
