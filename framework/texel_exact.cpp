// Pictures drawn texel for pixel: the check against the current matrices and viewport, the
// nearest-texel draw, and the viewport-sized copies of pictures stretched over the viewport.
#include "texel_exact.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "sprite.h"

namespace {

// A texel's worth of pixel position the linear filter cannot tell from none.
constexpr double PIXEL_SLACK = 1.0 / 1024;

bool near_whole(double v) { return std::fabs(v - std::round(v)) <= PIXEL_SLACK; }

// Whether the unit quad lands a `width` x `height` picture texel for pixel (see
// unit_quad_on_pixels); its lower left corner in window pixels in `x0`, `y0`.
bool quad_on_pixels(int width, int height, double* x0, double* y0) {
  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The corners in window pixels: lower left, lower right, upper left.
  GLdouble corner[3][3];
  const double at[3][2] = {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}};
  for (int i = 0; i < 3; ++i) {
    if (gluProject(at[i][0], at[i][1], 0, model, projection, viewport, &corner[i][0], &corner[i][1],
                   &corner[i][2]) != GL_TRUE) {
      return false;
    }
  }
  *x0 = corner[0][0];
  *y0 = corner[0][1];
  const bool upright = std::fabs(corner[1][1] - *y0) <= PIXEL_SLACK && std::fabs(corner[2][0] - *x0) <= PIXEL_SLACK;
  const bool sized = std::fabs(corner[1][0] - *x0 - width) <= PIXEL_SLACK && std::fabs(corner[2][1] - *y0 - height) <= PIXEL_SLACK;
  return width > 0 && height > 0 && upright && sized && near_whole(*x0) && near_whole(*y0);
}

// Draws `list` (the unit quad with its texture bound) with the nearest texel, the texture's
// filters as they were afterwards.
void call_at_nearest_texel(unsigned list, unsigned texture) {
  GLint min_filter = GL_LINEAR, mag_filter = GL_LINEAR;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_filter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glCallList(list);
  glBindTexture(GL_TEXTURE_2D, texture);  // the list may bind another
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter);
}

// A picture's copy at one viewport size.
struct WindowCopy {
  unsigned source = 0, copy = 0;
  int width = 0, height = 0;
};

std::vector<WindowCopy>& window_copies() {
  static auto* copies = new std::vector<WindowCopy>();
  return *copies;
}

// Draws `list` over the viewport (x, y, w, h) as it is, filtered, with nothing blended or tested,
// and copies the result into a new texture; the back buffer's pixels there are put back after.
unsigned make_window_copy(unsigned list, unsigned texture, int x, int y, int w, int h) {
  std::vector<std::uint8_t> kept(static_cast<size_t>(w) * h * 4);
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_PIXEL_MODE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, kept.data());

  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glCallList(list);
  GLuint copy = 0;
  glGenTextures(1, &copy);
  glBindTexture(GL_TEXTURE_2D, copy);
  set_texture_sampling(GL_NEAREST, GL_CLAMP_TO_EDGE);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, x, y, w, h, 0);

  // The kept pixels back: the raster position at the viewport's lower left corner.
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2f(-1.0f, -1.0f);
  glDrawPixels(w, h, GL_RGBA, GL_UNSIGNED_BYTE, kept.data());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopClientAttrib();
  glPopAttrib();
  return copy;
}

// The copy of `texture` at the viewport's size, made now if there is none at that size yet (a
// copy at another size is replaced).
unsigned window_copy(unsigned list, unsigned texture, int x, int y, int w, int h) {
  for (WindowCopy& c : window_copies()) {
    if (c.source != texture) continue;
    if (c.width == w && c.height == h) return c.copy;
    glDeleteTextures(1, &c.copy);
    c = {texture, make_window_copy(list, texture, x, y, w, h), w, h};
    return c.copy;
  }
  window_copies().push_back({texture, make_window_copy(list, texture, x, y, w, h), w, h});
  return window_copies().back().copy;
}

// The unit quad with the copy's texels one to one on the viewport's pixels (the copy's row 0 at
// the viewport's bottom).
void draw_copy_quad(unsigned copy) {
  glBindTexture(GL_TEXTURE_2D, copy);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(-0.5f, -0.5f);
  glTexCoord2f(1, 0); glVertex2f(0.5f, -0.5f);
  glTexCoord2f(1, 1); glVertex2f(0.5f, 0.5f);
  glTexCoord2f(0, 1); glVertex2f(-0.5f, 0.5f);
  glEnd();
}

}  // namespace

void call_unit_quad_list(unsigned list, unsigned texture, int width, int height) {
  glBindTexture(GL_TEXTURE_2D, texture);
  if (!unit_quad_on_pixels(width, height)) {
    glCallList(list);
    return;
  }
  call_at_nearest_texel(list, texture);
}

bool unit_quad_on_pixels(int width, int height) {
  double x0 = 0, y0 = 0;
  return quad_on_pixels(width, height, &x0, &y0);
}

void call_window_quad_list(unsigned list, unsigned texture, int width, int height) {
  glBindTexture(GL_TEXTURE_2D, texture);
  double x0 = 0, y0 = 0;
  if (texture == 0) {
    glCallList(list);
    return;
  }
  if (quad_on_pixels(width, height, &x0, &y0)) {
    call_at_nearest_texel(list, texture);
    return;
  }
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const bool over_viewport = quad_on_pixels(viewport[2], viewport[3], &x0, &y0) &&
                             std::lround(x0) == viewport[0] && std::lround(y0) == viewport[1];
  if (!over_viewport) {
    glCallList(list);
    return;
  }
  draw_copy_quad(window_copy(list, texture, viewport[0], viewport[1], viewport[2], viewport[3]));
  glBindTexture(GL_TEXTURE_2D, texture);  // as the list leaves it
}
