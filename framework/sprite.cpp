// Pictures on the GPU: TGA files to textures once per process, quad display lists, the sprite
// pass and the opaque picture pass.
#include "sprite.h"

#include <GL/gl.h>

#include <map>
#include <string>
#include <tuple>

#include "game_config.h"
#include "tga.h"

namespace {

struct LoadedTexture {
  unsigned texture = 0;
  bool opaque = false;
};

// Every picture loaded so far, by path and upload options, failures (texture 0) included.
std::map<std::tuple<std::string, TextureWrap, bool>, LoadedTexture>& texture_cache() {
  static auto* cache = new std::map<std::tuple<std::string, TextureWrap, bool>, LoadedTexture>();
  return *cache;
}

bool all_opaque(const std::vector<uint8_t>& rgba) {
  for (size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

LoadedTexture load_texture(const char* path, const TextureOptions& options) {
  const auto key = std::make_tuple(std::string(path), options.wrap, options.mipmaps);
  auto found = texture_cache().find(key);
  if (found != texture_cache().end()) return found->second;
  LoadedTexture loaded;
  TgaImage image;
  if (prepare_tga_texture(path, image, game_config().tga_console_messages) == TgaLoadStatus::OK) {
    loaded.texture = upload_texture(image.pixels.data(), image.width, image.height, options);
    loaded.opaque = all_opaque(image.pixels);
  }
  texture_cache().emplace(key, loaded);
  return loaded;
}

}  // namespace

unsigned upload_texture(const uint8_t* rgba, int width, int height, const TextureOptions& options) {
  if (rgba == nullptr || width <= 0 || height <= 0) return 0;
  const GlStateGuard keep_binding(GL_TEXTURE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint wrap = options.wrap == TextureWrap::CLAMP_TO_EDGE ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // The smaller levels come from the full-size picture as it is, whatever its size.
  if (options.mipmaps) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPopClientAttrib();
  return texture;
}

unsigned make_quad_list(unsigned texture, const QuadExtent& e) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  // Counter-clockwise from the lower left; row 0 of the picture (its top row) on the top edge.
  glTexCoord2f(0, 1); glVertex3f(e.left, e.bottom, 0);
  glTexCoord2f(1, 1); glVertex3f(e.right, e.bottom, 0);
  glTexCoord2f(1, 0); glVertex3f(e.right, e.top, 0);
  glTexCoord2f(0, 0); glVertex3f(e.left, e.top, 0);
  glEnd();
  glEndList();
  return list;
}

Sprite load_sprite(const char* path, const TextureOptions& options, const QuadExtent& extent) {
  const LoadedTexture loaded = load_texture(path, options);
  return {loaded.texture, make_quad_list(loaded.texture, extent), loaded.opaque};
}

unsigned load_tga_texture(const char* path) { return load_texture(path, {}).texture; }

unsigned make_sprite_quad(const char* path) { return load_sprite(path).list; }

void begin_sprite_pass() {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.0f);
}

void end_sprite_pass() {
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
}

SpritePass::SpritePass() { begin_sprite_pass(); }

void draw_opaque_quad(unsigned list, float center_x, float center_y, float z, float width, float height) {
  const GlStateGuard guard;
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glPushMatrix();
  glTranslatef(center_x, center_y, z);
  glScalef(width, height, 1);
  glCallList(list);
  glPopMatrix();
}
