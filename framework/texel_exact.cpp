// Pictures drawn texel for pixel: the check against the current matrices and viewport, and the
// nearest-texel draw.
#include "texel_exact.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace {

// A texel's worth of pixel position the linear filter cannot tell from none.
constexpr double PIXEL_SLACK = 1.0 / 1024;

bool near_whole(double v) { return std::fabs(v - std::round(v)) <= PIXEL_SLACK; }

}  // namespace

void call_unit_quad_list(unsigned list, unsigned texture, int width, int height) {
  glBindTexture(GL_TEXTURE_2D, texture);
  if (!unit_quad_on_pixels(width, height)) {
    glCallList(list);
    return;
  }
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

bool unit_quad_on_pixels(int width, int height) {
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
  const double x0 = corner[0][0], y0 = corner[0][1];
  const bool upright = std::fabs(corner[1][1] - y0) <= PIXEL_SLACK && std::fabs(corner[2][0] - x0) <= PIXEL_SLACK;
  const bool sized = std::fabs(corner[1][0] - x0 - width) <= PIXEL_SLACK && std::fabs(corner[2][1] - y0 - height) <= PIXEL_SLACK;
  return width > 0 && height > 0 && upright && sized && near_whole(x0) && near_whole(y0);
}

