// Pictures: PNG files as textures (each file loaded once and cached by its exact name, a failed
// one cached as texture 0), the one shared unit quad, sprite references, and the untextured quad.
#pragma once

#include <string>
#include <vector>

namespace petal {

// A sprite: the shared unit-quad display list and a texture (0 when the picture is missing).
struct SpriteRef {
  unsigned list = 0;
  unsigned texture = 0;
  void draw() const;  // binds the texture (or unbinds) and calls the quad list
  // The same for a picture that may fill the window: where its texels land one to one on the
  // pixels it is sampled at the nearest texel (the linear filter's pixels there, for a quarter of
  // the texel reads).
  void draw_filling_window() const;
};

class TextureCache {
 public:
  static TextureCache* instance();
  struct Entry {
    std::string name;
    unsigned texture = 0;
  };
  // The cached texture of `name`; false when the name was never loaded.
  bool find(const std::string& name, unsigned* texture) const;
  void store(const std::string& name, unsigned texture);
  const std::vector<Entry>& entries() const { return entries_; }

  TextureCache() = default;

 private:
  std::vector<Entry> entries_;
};

// Compiles the shared quad on first use, then the texture of `file_name`.
SpriteRef load_sprite(const std::string& file_name);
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
