// The backdrop of a game: the world rectangle and its background, title and instructions sprites,
// and the pictures a game stands on its backdrop.
#pragma once

#include <vector>

// A picture drawn right over the background (primordia's tree): its list's own quad placed at
// (x, y) and scaled to width x height, the width swinging by the fraction `sway` with the sine of
// the world's sway clock.
struct BackdropSprite {
  unsigned list = 0;
  float x = 0.0f, y = 0.0f;
  float width = 1.0f, height = 1.0f;
  float sway = 0.0f;
};

class World {
 public:
  static World* instance();

  void set_bounds(double top_, double right_, double bottom_, double left_);
  // The title alone, for the first frame; load_pictures then keeps it.
  void load_title(const char* title);
  void load_pictures(const char* background, const char* title, const char* instructions);
  void draw_background() const;  // the background, then the backdrop sprites over it
  void draw_title() const;
  void draw_instructions() const;

  double top = 0.0, right = 0.0, bottom = 0.0, left = 0.0;
  unsigned background_texture = 0;
  unsigned background_list = 0;
  unsigned background_opaque_list = 0;  // a translucent picture's opaque parts (background_list the rest)
  bool background_opaque = false;  // every texel of the picture has alpha 255
  unsigned title_list = 0;
  bool title_loaded = false;
  unsigned instructions_list = 0;
  float background_z = 0.0f;      // gloopspire and coilspire: -0.002
  float background_alpha = 1.0f;  // puffquake: 0.25
  std::vector<BackdropSprite> backdrop_sprites;
  double sway_clock = 0.0;  // seconds; the game advances it in its step

 private:
  World() = default;
  void draw_screen_picture(unsigned list) const;
  void draw_backdrop_sprites() const;
};
