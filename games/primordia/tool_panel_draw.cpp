// The widget kit's pictures and drawing: tiles draw their children; buttons draw their up or
// down picture and, while pressed, the focus overlay over it.
#include <GL/gl.h>

#include "resources.h"
#include "sprite_box.h"
#include "tga.h"
#include "tool_panel.h"

void Tile::load_default_pictures() {
  load_picture(primordia_files::GRID);
  focus_texture = load_tga_texture(primordia_files::FOCUS);
  focus_list = make_box_list(UNIT_BOX, focus_texture, true);
}

void Tile::load_picture(const char* path) {
  picture_texture = load_tga_texture(path);
  picture_list = make_box_list(UNIT_BOX, picture_texture, true);
}

void Tile::draw() const {
  begin_sprite_pass();
  glPushMatrix();
  glTranslatef(x, y, 0);
  for (const auto& c : children) c->draw();
  glPopMatrix();
  end_sprite_pass();
}

void TileButton::load_button_pictures(const char* up_path, const char* down_path) {
  focus_texture = load_tga_texture(primordia_files::FOCUS);
  focus_list = make_box_list(UNIT_BOX, focus_texture, true);
  up_texture = load_tga_texture(up_path);
  down_texture = load_tga_texture(down_path);
  quad_list = make_box_list(UNIT_BOX, 0, false);
}

void TileButton::draw() const {
  glColor4f(color[0], color[1], color[2], color[3]);
  glBindTexture(GL_TEXTURE_2D, on ? down_texture : up_texture);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glScalef(width, height, 1);
  glCallList(quad_list);
  if (state == 1) glCallList(focus_list);
  glPopMatrix();
}

void ToolPanel::load_pictures() {
  load_default_pictures();
  for (int i = 0; i < BUTTON_COUNT; ++i) {
    buttons_[i]->load_button_pictures(primordia_files::BUTTONS[i][0], primordia_files::BUTTONS[i][1]);
  }
}
