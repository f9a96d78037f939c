// The draw passes' state guard, on OpenGL's attribute stack.
#include "gl_state.h"

#include <GL/gl.h>

static_assert(GL_PASS_STATE == (GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT));

GlStateGuard::GlStateGuard(unsigned attribute_groups) { glPushAttrib(attribute_groups); }

GlStateGuard::~GlStateGuard() { glPopAttrib(); }
