// Texture cache, PNG textures with their mipmap levels, the shared unit quad and the plain quad.
#include "sprite.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "file_bytes.h"
#include "png_image.h"
#include "texel_exact.h"

namespace petal {

namespace {

unsigned g_quad_list = 0;

std::uint32_t big_endian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Decodes a PNG file to RGBA, refusing sides above max_side (read from the header) before any
// pixel memory is taken.
bool decode_png_file(const std::string& path, int max_side, PngImage& out) {
  static const std::uint8_t SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  std::vector<std::uint8_t> bytes;
  if (!read_file_bytes(path.c_str(), bytes)) return false;
  if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 || std::memcmp(&bytes[12], "IHDR", 4) != 0)
    return false;
  const std::uint32_t width = big_endian32(&bytes[16]), height = big_endian32(&bytes[20]);
  if (width > static_cast<std::uint32_t>(max_side) || height > static_cast<std::uint32_t>(max_side)) return false;
  out = ::decode_png(bytes.data(), bytes.size());
  return !out.empty();
}

// The next smaller mipmap level: each texel the mean of up to 2 x 2 texels of `level`.
PngImage half_level(const PngImage& level) {
  PngImage next;
  next.width = std::max(1, level.width / 2);
  next.height = std::max(1, level.height / 2);
  next.pixels.resize(static_cast<size_t>(next.width) * next.height * 4);
  for (int y = 0; y < next.height; ++y) {
    const int y0 = std::min(2 * y, level.height - 1), y1 = std::min(2 * y + 1, level.height - 1);
    for (int x = 0; x < next.width; ++x) {
      const int x0 = std::min(2 * x, level.width - 1), x1 = std::min(2 * x + 1, level.width - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) {
          return level.pixels[(static_cast<size_t>(py) * level.width + px) * 4 + c];
        };
        const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
        next.pixels[(static_cast<size_t>(y) * next.width + x) * 4 + c] =
            static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return next;
}

}  // namespace

TextureCache* TextureCache::instance() {
  static TextureCache* cache = new TextureCache();
  return cache;
}

bool TextureCache::find(const std::string& name, unsigned* texture) const {
  for (const Entry& e : entries_) {
    if (e.name == name) {
      *texture = e.texture;
      return true;
    }
  }
  return false;
}

void TextureCache::store(const std::string& name, unsigned texture) {
  entries_.push_back({name, texture});
}

bool has_png_extension(const std::string& file_name) {
  if (file_name.size() < 4) return false;
  std::string ext = file_name.substr(file_name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

unsigned load_png_texture(const std::string& file_name) {
  GLint max_side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
  PngImage level;
  if (max_side <= 0 || !decode_png_file(file_name, max_side, level)) return 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  for (int mip = 0;; ++mip) {
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.pixels.data());
    if (level.width == 1 && level.height == 1) break;
    level = half_level(level);
  }
  return texture;
}

unsigned get_texture(const std::string& file_name) {
  TextureCache* cache = TextureCache::instance();
  unsigned texture = 0;
  if (cache->find(file_name, &texture)) return texture;
  texture = has_png_extension(file_name) ? load_png_texture(file_name) : 0;
  cache->store(file_name, texture);
  return texture;
}

unsigned shared_quad_list() {
  if (g_quad_list == 0) {
    g_quad_list = glGenLists(1);
    glNewList(g_quad_list, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1); glVertex2f(-0.5f, -0.5f);
    glTexCoord2f(1, 1); glVertex2f(0.5f, -0.5f);
    glTexCoord2f(1, 0); glVertex2f(0.5f, 0.5f);
    glTexCoord2f(0, 0); glVertex2f(-0.5f, 0.5f);
    glEnd();
    glEndList();
  }
  return g_quad_list;
}

SpriteRef load_sprite(const std::string& file_name) {
  SpriteRef sprite;
  sprite.list = shared_quad_list();
  sprite.texture = get_texture(file_name);
  return sprite;
}

void SpriteRef::draw() const {
  if (texture != 0) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glCallList(list);
    return;
  }
  // A missing picture: the quad in the current colour.
  const GLboolean textured = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_2D);
  glCallList(list);
  if (textured) glEnable(GL_TEXTURE_2D);
}

void SpriteRef::draw_filling_window() const {
  if (texture == 0) {
    draw();
    return;
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  call_unit_quad_list(list, texture, width, height);
}

void draw_quad(float w, float h) {
  glBegin(GL_QUADS);
  glVertex2f(-w / 2, -h / 2);
  glVertex2f(w / 2, -h / 2);
  glVertex2f(w / 2, h / 2);
  glVertex2f(-w / 2, h / 2);
  glEnd();
}

}  // namespace petal
