// The widget kit's pictures and drawing: tiles draw their children; buttons draw their up or
// down picture and, while pressed, the focus overlay over it.
#include <GL/gl.h>

#include "resources.h"
#include "sprite.h"
#include "tool_panel.h"

namespace {

constexpr QuadExtent TILE_QUAD{0, 1, 0, 1};  // from the tile's lower left corner

unsigned tile_picture(const char* path) { return load_sprite(path, {}, TILE_QUAD).list; }

}  // namespace

void Tile::load_default_pictures() {
  load_picture(primordia_files::GRID);
  focus_list = tile_picture(primordia_files::FOCUS);
}

void Tile::load_picture(const char* path) { picture_list = tile_picture(path); }

void Tile::draw() const {
  const SpritePass pass;
  glPushMatrix();
  glTranslatef(x, y, 0);
  for (const auto& c : children) c->draw();
  glPopMatrix();
}

void TileButton::load_button_pictures(const char* up_path, const char* down_path) {
  focus_list = tile_picture(primordia_files::FOCUS);
  up_list = tile_picture(up_path);
  down_list = tile_picture(down_path);
}

void TileButton::draw() const {
  glColor4f(color[0], color[1], color[2], color[3]);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glScalef(width, height, 1);
  glCallList(on ? down_list : up_list);
  if (state == 1) glCallList(focus_list);
  glPopMatrix();
}

void ToolPanel::load_pictures() {
  load_default_pictures();
  for (int i = 0; i < BUTTON_COUNT; ++i) {
    buttons_[i]->load_button_pictures(primordia_files::BUTTONS[i][0], primordia_files::BUTTONS[i][1]);
  }
}
