// The backdrop: world rectangle, background, title and instructions pictures.
#include "world.h"

#include <GL/gl.h>

#include <cmath>

#include "camera.h"
#include "game_config.h"
#include "tga.h"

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

void World::load_pictures(const char* background, const char* title, const char* instructions) {
  background_texture = load_tga_texture(background);
  background_list = make_sprite_quad(background);
  title_list = make_sprite_quad(title);
  instructions_list = make_sprite_quad(instructions);
}

void World::draw_background() const {
  begin_sprite_pass();
  glColor4f(1, 1, 1, background_alpha);
  glPushMatrix();
  glTranslatef(static_cast<float>((left + right) / 2), static_cast<float>((bottom + top) / 2), background_z);
  glScalef(static_cast<float>(std::fabs(right - left)), static_cast<float>(std::fabs(top - bottom)), 1);
  glCallList(background_list);
  glPopMatrix();
  end_sprite_pass();
}

void World::draw_screen_picture(unsigned list) const {
  glEnable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  if (game_config().title_layout == TitleLayout::FILL_VIEW) {
    const float h = static_cast<float>(Camera::instance()->half_extent());
    glTranslatef(0, h, 0);
    glScalef(2 * h, 2 * h, 1);
  } else {
    glTranslatef(static_cast<float>((left + right) / 2), static_cast<float>((bottom + top) / 2), 0);
    glScalef(static_cast<float>(std::fabs(right - left)), static_cast<float>(std::fabs(top - bottom)), 1);
  }
  glCallList(list);
  glPopMatrix();
  glDisable(GL_TEXTURE_2D);
}

void World::draw_title() const { draw_screen_picture(title_list); }

void World::draw_instructions() const { draw_screen_picture(instructions_list); }
