// Pictures on the GPU: decoded pictures to textures (edge clamping and mipmaps on request), quads
// of any extent and anchor compiled into display lists, and the sprite pass. Each picture file is
// decoded and uploaded once per process; later loads of the same file share its texture.
#pragma once

#include <cstdint>
#include <vector>

#include "gl_state.h"

enum class TextureWrap { REPEAT, CLAMP_TO_EDGE };

struct TextureOptions {
  TextureWrap wrap = TextureWrap::REPEAT;
  bool mipmaps = false;  // also build the smaller levels (the filters stay GL_LINEAR)
  // The sprite's quad leaves out the parts of the picture that cannot show a texel (see
  // visible_parts), so the renderer does not fill them only to discard every pixel: for pictures
  // drawn only through the sprite pass, whose alpha test drops texels of alpha 0. Not with mipmaps,
  // nor for a picture that an earlier load took untrimmed (its pixels are not kept).
  bool trim_transparent = false;
  // With trim_transparent: one rectangle around all that can show instead of the parts, so the
  // quad has no more triangles than the whole one. For small pictures drawn many times, where each
  // extra triangle costs the renderer more than the pixels it would save.
  bool one_rectangle = false;
  // With trim_transparent: the parts opaque through the filter (opaque_parts) are cut out of the
  // quad into a list of their own (Sprite::opaque_list), to be drawn without blending: the same
  // pixels for less work.
  bool split_opaque = false;
};

// Pictures that cover the whole window or world (backdrop, title, instructions): clamped, so the
// linear filter does not pull one edge's texels onto the opposite edge.
constexpr TextureOptions FULL_WINDOW_PICTURE{TextureWrap::CLAMP_TO_EDGE, false};
// Pictures drawn only through the sprite pass, whose quads leave out what cannot show.
constexpr TextureOptions TRIMMED_SPRITE{TextureWrap::REPEAT, false, true};
// Small pictures drawn many times through the sprite pass: the quad cut to one rectangle.
constexpr TextureOptions BOUNDED_SPRITE{TextureWrap::REPEAT, false, true, true};
// A backdrop over the whole world: clamped like FULL_WINDOW_PICTURE, its quad trimmed like
// TRIMMED_SPRITE (drawn through the sprite pass unless every texel is opaque, when it is whole),
// its opaque parts in a list of their own.
constexpr TextureOptions TRIMMED_FULL_WINDOW_PICTURE{TextureWrap::CLAMP_TO_EDGE, false, true, false, true};

// A texture of `width` x `height` RGBA pixels, rows top-first; 0 when there are no pixels.
unsigned upload_texture(const uint8_t* rgba, int width, int height, const TextureOptions& options = {});

// The bound texture read with `filter` (GL_LINEAR or GL_NEAREST) both magnified and minified, and
// with `wrap` (GL_REPEAT, GL_CLAMP, GL_CLAMP_TO_EDGE) across both edges.
void set_texture_sampling(int filter, int wrap);

// The rectangle a quad covers in its own units. Texture row 0 (the picture's top) lands on `top`.
struct QuadExtent {
  float left = -0.5f, right = 0.5f, bottom = -0.5f, top = 0.5f;
};
constexpr QuadExtent UNIT_QUAD{};  // one unit wide and high, centred on the origin

// A display list that binds `texture` (0: none, an untextured quad) and draws the quad.
unsigned make_quad_list(unsigned texture, const QuadExtent& extent = UNIT_QUAD);

// A rectangle of texels [x0, x1) x [y0, y1) of a picture, row 0 at its top.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const TexelRect&) const = default;
};

// The parts of a picture that can show: the rectangles outside which the linear filter, sampling
// anywhere, reads only texels of alpha 0 (the texel's neighbours count, across the edge where the
// picture repeats). The picture is cut into bands of rows and each band into runs of cells of at
// least VISIBLE_CELL texels (at most VISIBLE_GRID a side); each run that can show becomes one
// rectangle shrunk to the texels that can show in it. A picture that can show everywhere is one
// rectangle; one that cannot show at all has none.
constexpr int VISIBLE_GRID = 8;
constexpr int VISIBLE_CELL = 32;
std::vector<TexelRect> visible_parts(const uint8_t* rgba, int width, int height, TextureWrap wrap);

// The parts of a picture that are opaque through the filter: in each band of rows of
// visible_parts, the runs of at least VISIBLE_CELL columns where every texel of the band and the
// texels beside it have alpha 255, so that the filter reads alpha 255 anywhere inside.
std::vector<TexelRect> opaque_parts(const uint8_t* rgba, int width, int height, TextureWrap wrap);

// One rectangle around all the parts (none when there are none): BOUNDED_SPRITE's quad.
std::vector<TexelRect> bounds_of(const std::vector<TexelRect>& parts);

// `parts` with `holes` cut out, each hole spanning the rows of the parts it lies in (as
// opaque_parts' runs span their band): the pieces of each part left and right of its holes.
std::vector<TexelRect> cut_out(const std::vector<TexelRect>& parts, const std::vector<TexelRect>& holes);

// make_quad_list's quad with only the given parts of a `width` x `height` picture drawn: the same
// pixels as the whole quad wherever the alpha test passes. Parts that touch share their seam
// exactly (a part with a neighbour's corner on its edge is drawn as a fan around its centre, that
// edge cut there), so no pixel along a seam is left out or drawn twice however the quad turns;
// `beside` are the parts of another list of the same picture, whose seams with these are cut
// alike.
unsigned make_parts_quad_list(unsigned texture, const QuadExtent& extent, int width, int height,
                              const std::vector<TexelRect>& parts, const std::vector<TexelRect>& beside = {});

struct Sprite {
  unsigned texture = 0;  // 0 when the picture failed to load
  unsigned list = 0;
  bool opaque = false;   // every texel has alpha 255
  // With split_opaque: the parts opaque through the filter, to be drawn without blending (and
  // `list` the rest); 0 when there are none.
  unsigned opaque_list = 0;
};

// The TGA picture at `path` as a texture (decoded and uploaded on its first load only) and a new
// quad list. A failed picture gives texture 0 and is not tried again.
Sprite load_sprite(const char* path, const TextureOptions& options = {}, const QuadExtent& extent = UNIT_QUAD);

// Texture name of the TGA picture at `path`, 0 on any failure.
unsigned load_tga_texture(const char* path);

// Whether `texture`, loaded here, has alpha 255 in every texel (false for 0 or an unknown name).
// Such a picture blends as it replaces: drawing it without blending gives the same pixels for
// less work.
bool texture_opaque(unsigned texture);

// Calls `list`, a quad of the picture loaded here as `texture` over the unit quad (whole or in
// parts): where its texels land one to one on the window's pixels it is sampled at the nearest
// texel, which there gives the linear filter's pixels for a quarter of the texel reads; as it is
// anywhere else, or for a texture not loaded here.
void call_picture_list(unsigned list, unsigned texture);

// Display list drawing the picture as a unit square centred on the origin (texture 0 if it failed).
unsigned make_sprite_quad(const char* path);
// The same, cut to one rectangle (BOUNDED_SPRITE): for pictures drawn only through the sprite pass.
unsigned make_bounded_sprite_quad(const char* path);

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
// Below 1, `brightness` scales the texels' colour (what the picture blended at that alpha over
// black gives). `texture`, when given, is the picture `list` draws: where its texels land one to
// one on the window's pixels it is sampled at the nearest texel, which there gives the linear
// filter's pixels for a quarter of the texel reads.
void draw_opaque_quad(unsigned list, float center_x, float center_y, float z, float width, float height,
                      float brightness = 1.0f, unsigned texture = 0);
