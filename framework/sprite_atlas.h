// Several pictures in one texture, and quads of them drawn in one batch: for many small sprites of
// a few pictures drawn in an order that mixes them, where a display list per quad would switch
// texture and matrix for every one. Each picture is drawn as its BOUNDED_SPRITE list draws it, with
// the same texels under the same filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sprite.h"

struct TgaImage;

// One picture of an atlas: the rectangle of it that a quad covers (around the texels that can
// show through the sprite pass, as BOUNDED_SPRITE cuts it), in the unit quad's units and in the
// atlas's texture coordinates (s0, t0 at the extent's left and top). All zero, so that nothing is
// drawn, for a picture that cannot show at all.
struct AtlasPicture {
  QuadExtent extent{0, 0, 0, 0};
  float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
};

// The atlas's pixels (rows top-first): the pictures laid out in one column top to bottom, or in
// shelves (rows left to right up to a width), each inside a border one texel wide that holds the
// texels across its opposite edge, which is what the linear filter reads there from a picture of
// its own that repeats; so a quad inside one picture reads exactly the texels it read from that
// picture's own texture.
struct AtlasPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::vector<AtlasPicture> pictures;  // in the order given, cut as BOUNDED_SPRITE cuts them
  std::vector<TexelRect> places;       // where each picture's own texels lie (inside its border)
};

// Packs RGBA pictures (nullptr or an empty picture for one that failed to load: it is packed as one
// opaque white texel, so its quads draw as untextured squares in their colour). With no
// `shelf_width` they go in one column as wide as the widest; with one, left to right in shelves
// that wide (a picture that does not fit on a shelf starts the next, below the tallest on this
// one), and the atlas is that wide, or as wide as a wider picture, which then has a shelf alone.
AtlasPixels pack_atlas(const std::vector<const TgaImage*>& pictures, int shelf_width = 0);

// The rectangle `part` of picture `index`'s texels as a quad draws it from the atlas: in the unit
// quad's units and in atlas coordinates (all zero for an empty part).
AtlasPicture atlas_part(const AtlasPixels& atlas, std::size_t index, const TexelRect& part);

struct SpriteAtlas {
  unsigned texture = 0;  // 0 when no picture loaded
  std::vector<AtlasPicture> pictures;
};

// The TGA pictures at `paths` in one atlas texture; a picture that fails to load is reported as
// load_sprite reports it and draws as an untextured square in the quad's colour.
SpriteAtlas load_sprite_atlas(const std::vector<const char*>& paths);

// Where a quad's unit square goes: (u, v) lands on (a u + c v + e, b u + d v + f), in the units of
// the current modelview matrix. The steps compose as the matrix calls of the same names do.
struct QuadPlace {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  QuadPlace translated(float x, float y) const;  // glTranslatef(x, y, 0)
  QuadPlace rotated(float degrees) const;        // glRotatef(degrees, 0, 0, 1)
  QuadPlace scaled(float x, float y) const;      // glScalef(x, y, 1)
};

// Quads of one atlas, drawn in the order added with one draw call per batchful. The caller sets
// the pass (the sprite pass, say); each quad carries its own colour, which the texels are
// multiplied by as by glColor. Room for `quads` quads is made once: a full batch is drawn before
// the next quad is added, so the frame allocates nothing.
class AtlasBatch {
 public:
  explicit AtlasBatch(int quads);

  void add(const SpriteAtlas& atlas, int picture, const QuadPlace& place, const float colour[4]);
  // Draws what the batch holds (binding the atlas) and empties it.
  void flush();

 private:
  struct Vertex {
    float x, y, s, t;
    float colour[4];
  };
  std::vector<Vertex> vertices_;
  std::size_t used_ = 0;
  unsigned texture_ = 0;
};
