// The one guard every draw pass uses for its OpenGL state: made at the start of the pass, it saves
// the attribute groups the pass is about to change; going out of scope, it puts them back, so a
// pass leaves the state exactly as it found it, whatever it enables or sets in between.
#pragma once

// Attribute groups (glPushAttrib bits) of the usual pass: enables (texturing, blending, alpha
// and depth test), blend and alpha functions, the current colour, and the texture binding and
// environment that sprite lists and glyphs change.
constexpr unsigned GL_PASS_STATE = 0x00002000u /* GL_ENABLE_BIT */ | 0x00004000u /* GL_COLOR_BUFFER_BIT */ |
                                   0x00000001u /* GL_CURRENT_BIT */ | 0x00040000u /* GL_TEXTURE_BIT */;

class GlStateGuard {
 public:
  explicit GlStateGuard(unsigned attribute_groups = GL_PASS_STATE);
  ~GlStateGuard();
  GlStateGuard(const GlStateGuard&) = delete;
  GlStateGuard& operator=(const GlStateGuard&) = delete;
};
