// The backdrop: world rectangle, background, title and instructions pictures.
#include "world.h"

#include <GL/gl.h>

#include <cmath>

#include "camera.h"
#include "game_config.h"
#include "sprite.h"

World* World::instance() {
  static World* world = new World();
  return world;
}

void World::set_bounds(double top_, double right_, double bottom_, double left_) {
  top = top_;
  right = right_;
  bottom = bottom_;
  left = left_;
}

void World::load_title(const char* title) {
  title_list = load_sprite(title, FULL_WINDOW_PICTURE).list;
  title_loaded = true;
}

// All three cover the world or the window: clamped edges, and one texture each. The background's
// quad leaves out what cannot show, and a translucent one's opaque parts are a list of their own
// (drawn unblended). A title loaded before the first frame is kept as it is.
void World::load_pictures(const char* background, const char* title, const char* instructions) {
  const Sprite backdrop = load_sprite(background, TRIMMED_FULL_WINDOW_PICTURE);
  background_texture = backdrop.texture;
  background_list = backdrop.list;
  background_opaque_list = backdrop.opaque_list;
  background_opaque = backdrop.opaque;
  if (!title_loaded) load_title(title);
  instructions_list = load_sprite(instructions, FULL_WINDOW_PICTURE).list;
}

// The backdrop is the first thing drawn over the cleared window. An opaque picture at full alpha
// is drawn without blending, alpha or depth test: the same pixels for a fraction of the work. At a
// lower alpha over a black clear colour, blending gives texel x alpha + black x (1 - alpha): the
// same picture drawn opaque at that brightness. Anything else goes through the sprite pass, but for
// a translucent picture's opaque parts at full alpha. Wherever the picture's texels land one to one
// on the pixels, every part of it is sampled at the nearest texel.
void World::draw_background() const {
  const float cx = static_cast<float>((left + right) / 2), cy = static_cast<float>((bottom + top) / 2);
  const float w = static_cast<float>(std::fabs(right - left)), h = static_cast<float>(std::fabs(top - bottom));
  const float* clear = game_config().clear_color;
  const bool over_black = clear[0] == 0 && clear[1] == 0 && clear[2] == 0;
  if (background_opaque && (background_alpha >= 1.0f || (over_black && background_alpha > 0.0f))) {
    draw_opaque_quad(background_list, cx, cy, background_z, w, h, std::round(background_alpha * 255) / 255,
                     background_texture);
  } else {
    // A translucent picture's opaque parts at full alpha blend as they replace.
    const bool opaque_apart = background_opaque_list != 0 && background_alpha >= 1.0f;
    if (opaque_apart) draw_opaque_quad(background_opaque_list, cx, cy, background_z, w, h, 1.0f, background_texture);
    const SpritePass pass;
    glColor4f(1, 1, 1, background_alpha);
    glPushMatrix();
    glTranslatef(cx, cy, background_z);
    glScalef(w, h, 1);
    call_picture_list(background_list, background_texture);
    if (!opaque_apart && background_opaque_list != 0) call_picture_list(background_opaque_list, background_texture);
    glPopMatrix();
  }
  draw_backdrop_sprites();
}

void World::draw_backdrop_sprites() const {
  if (backdrop_sprites.empty()) return;
  const SpritePass pass;
  glColor4f(1, 1, 1, 1);
  const float swing = static_cast<float>(std::sin(sway_clock));
  for (const BackdropSprite& s : backdrop_sprites) {
    glPushMatrix();
    glTranslatef(s.x, s.y, 0);
    glScalef((1 + s.sway * swing) * s.width, s.height, 1);
    glCallList(s.list);
    glPopMatrix();
  }
}

// Drawn first on a cleared screen without blending, so it is an opaque picture whatever its alpha.
void World::draw_screen_picture(unsigned list) const {
  if (game_config().title_layout == TitleLayout::FILL_VIEW) {
    const float h = static_cast<float>(Camera::instance()->half_extent());
    draw_opaque_quad(list, 0, h, 0, 2 * h, 2 * h);
  } else {
    draw_opaque_quad(list, static_cast<float>((left + right) / 2), static_cast<float>((bottom + top) / 2), 0,
                     static_cast<float>(std::fabs(right - left)), static_cast<float>(std::fabs(top - bottom)));
  }
}

void World::draw_title() const { draw_screen_picture(title_list); }

void World::draw_instructions() const { draw_screen_picture(instructions_list); }
