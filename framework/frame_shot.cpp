// The frame's picture: glReadPixels of the back buffer, rows flipped to top-first, libpng.
#include "frame_shot.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "png_image.h"
#include "replay_session.h"

bool write_frame_shot(const char* path) {
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int width = viewport[2], height = viewport[3];
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "cannot write the picture %s: the window has no size\n", path);
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 3;
  std::vector<uint8_t> pixels(row * height);
  GLint read_buffer = 0, pack_alignment = 0;
  glGetIntegerv(GL_READ_BUFFER, &read_buffer);
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack_alignment);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport[0], viewport[1], width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, pack_alignment);
  glReadBuffer(static_cast<GLenum>(read_buffer));

  // GL's rows run bottom-up: a negative stride writes them top-first.
  std::string error;
  if (!write_png_rgb(path, width, height, pixels.data(), -static_cast<int>(row), error)) {
    std::fprintf(stderr, "cannot write the picture %s: %s\n", path, error.c_str());
    return false;
  }
  return true;
}

void swap_frame() {
  const ReplaySession& session = ReplaySession::instance();
  if (!session.draws_frame()) return;  // a replay's frame cut away (--shots-only) is not shown
  // A picture asked for and not written ends the session with its own status, so that no check
  // takes the missing picture for a pass.
  if (const char* path = session.shot_path()) {
    if (!write_frame_shot(path)) std::exit(EXIT_SHOT_FAILED);
  }
  glutSwapBuffers();
}
