// Pictures on the GPU: decoded pictures to textures (edge clamping and mipmaps on request), quads
// of any extent and anchor compiled into display lists, and the sprite pass. Each picture file is
// decoded and uploaded once per process; later loads of the same file share its texture.
#pragma once

#include <cstdint>

#include "gl_state.h"

enum class TextureWrap { REPEAT, CLAMP_TO_EDGE };

struct TextureOptions {
  TextureWrap wrap = TextureWrap::REPEAT;
  bool mipmaps = false;  // also build the smaller levels (the filters stay GL_LINEAR)
};

// Pictures that cover the whole window or world (backdrop, title, instructions): clamped, so the
// linear filter does not pull one edge's texels onto the opposite edge.
constexpr TextureOptions FULL_WINDOW_PICTURE{TextureWrap::CLAMP_TO_EDGE, false};

// A texture of `width` x `height` RGBA pixels, rows top-first; 0 when there are no pixels.
unsigned upload_texture(const uint8_t* rgba, int width, int height, const TextureOptions& options = {});

// The rectangle a quad covers in its own units. Texture row 0 (the picture's top) lands on `top`.
struct QuadExtent {
  float left = -0.5f, right = 0.5f, bottom = -0.5f, top = 0.5f;
};
constexpr QuadExtent UNIT_QUAD{};  // one unit wide and high, centred on the origin

// A display list that binds `texture` (0: none, an untextured quad) and draws the quad.
unsigned make_quad_list(unsigned texture, const QuadExtent& extent = UNIT_QUAD);

struct Sprite {
  unsigned texture = 0;  // 0 when the picture failed to load
  unsigned list = 0;
  bool opaque = false;   // every texel has alpha 255
};

// The TGA picture at `path` as a texture (decoded and uploaded on its first load only) and a new
// quad list. A failed picture gives texture 0 and is not tried again.
Sprite load_sprite(const char* path, const TextureOptions& options = {}, const QuadExtent& extent = UNIT_QUAD);

// Texture name of the TGA picture at `path`, 0 on any failure.
unsigned load_tga_texture(const char* path);

// Display list drawing the picture as a unit square centred on the origin (texture 0 if it failed).
unsigned make_sprite_quad(const char* path);

// Sprite pass: texturing, source-alpha blending and an alpha test that discards transparent texels.
void begin_sprite_pass();
void end_sprite_pass();  // switches the three off again and resets the colour to opaque white

// The sprite pass as a scope: sets what begin_sprite_pass sets, and restores the state it found.
class SpritePass {
 public:
  SpritePass();

 private:
  GlStateGuard guard_;
};

// One opaque picture over a rectangle: no blending, alpha test or depth test, and the texels
// replace the colour instead of being multiplied by it. The cheapest way to fill the screen.
void draw_opaque_quad(unsigned list, float center_x, float center_y, float z, float width, float height);
