// Pictures: PNG files as textures (each file loaded once and cached by its exact name, a failed
// one cached as texture 0), the one shared unit quad or a quad trimmed to what can show, sprite
// references, and the untextured quad.
#pragma once

#include <string>
#include <vector>

#include "sprite_atlas.h"  // the framework's QuadPlace

namespace petal {

// A sprite: a unit-quad display list (the shared one or the picture's trimmed one) and a texture
// (0 when the picture is missing).
struct SpriteRef {
  unsigned list = 0;
  unsigned texture = 0;
  bool opaque = false;  // every texel has alpha 255
  void draw() const;  // binds the texture (or unbinds) and calls the quad list
  // The same for a picture that may fill the window: where its texels land one to one on the
  // pixels it is sampled at the nearest texel (the linear filter's pixels there, for a quarter of
  // the texel reads); an opaque one stretched over the whole window is drawn from a copy at the
  // window's size, texel for pixel.
  void draw_filling_window() const;
  // Many whole quads of this picture in one draw, which costs the renderer far less than a quad
  // list and a matrix for each: binds the texture (or turns texturing off for a missing picture,
  // and back on after), then calls `put_quads` between glBegin (GL_QUADS) and glEnd, where it
  // calls put_unit_quad for each quad in the order they are to be drawn (and glColor4f between
  // them as it needs).
  template <typename PutQuads>
  void draw_quads(PutQuads put_quads) const {
    const bool untextured = begin_quads();
    put_quads();
    end_quads(untextured);
  }

 private:
  bool begin_quads() const;
  static void end_quads(bool untextured);
};

// Inside SpriteRef::draw_quads: the shared unit quad, corners and texture coordinates, where
// `place` puts it in the current modelview's units (as the matrix calls of the same names and then
// the shared quad list would).
void put_unit_quad(const QuadPlace& place);

class TextureCache {
 public:
  static TextureCache* instance();
  struct Entry {
    std::string name;
    unsigned texture = 0;
    bool opaque = false;
    unsigned trimmed_list = 0;  // the quad trimmed as its first load asked; 0 when not asked
  };
  // The cached texture of `name`; false when the name was never loaded.
  bool find(const std::string& name, unsigned* texture) const;
  const Entry* find(const std::string& name) const;
  void store(const std::string& name, unsigned texture);
  void store(const Entry& entry);
  const std::vector<Entry>& entries() const { return entries_; }

  TextureCache() = default;

 private:
  std::vector<Entry> entries_;
};

// How a sprite's quad covers its picture. The trimmed quads leave out the parts where the linear
// filter reads only texels of alpha 0, which the alpha test (alpha > 0) would discard anyway, so
// the renderer does not fill them: TRIMMED as the parts that can show (framework visible_parts),
// BOUNDED as one rectangle round them, for pictures whose parts would cost more triangles than
// the pixels they save. Only for pictures drawn under that alpha test.
enum class SpriteShape { WHOLE, TRIMMED, BOUNDED };

// Compiles the shared quad on first use, then the texture of `file_name` and, for a trimmed
// shape, its quad (on the picture's first load only: a picture loaded whole before stays whole).
SpriteRef load_sprite(const std::string& file_name, SpriteShape shape = SpriteShape::WHOLE);
// The cached texture, or a new load of a ".png" name (any case); other names give 0.
unsigned get_texture(const std::string& file_name);
// Decodes and uploads a PNG file with its mipmap levels; 0 when it cannot be read or used.
unsigned load_png_texture(const std::string& file_name);
// True when the name ends in ".png", ignoring case.
bool has_png_extension(const std::string& file_name);

// The shared unit quad (corners +-0.5, picture row 0 at the top); compiled on first call.
unsigned shared_quad_list();
// One untextured quad of w x h centred on the origin in the current colour.
void draw_quad(float w, float h);

}  // namespace petal
