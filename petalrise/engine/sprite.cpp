// Texture cache, PNG textures with their mipmap levels, the shared unit quad, trimmed quads, quads
// put in one draw and the plain quad.
#include "engine/sprite.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "file_bytes.h"
#include "png_image.h"
#include "texel_exact.h"
// The framework's picture code (visible parts, quads of parts): <> passes over this folder's own
// sprite.h.
#include <sprite.h>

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
  const Entry* e = find(name);
  if (e) *texture = e->texture;
  return e != nullptr;
}

const TextureCache::Entry* TextureCache::find(const std::string& name) const {
  for (const Entry& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

void TextureCache::store(const std::string& name, unsigned texture) { store(Entry{name, texture}); }

void TextureCache::store(const Entry& entry) { entries_.push_back(entry); }

bool has_png_extension(const std::string& file_name) {
  if (file_name.size() < 4) return false;
  std::string ext = file_name.substr(file_name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".png";
}

namespace {

// load_png_texture, the picture's top level left in `top` (empty when it failed).
unsigned upload_png(const std::string& file_name, PngImage& top) {
  GLint max_side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_side);
  if (max_side <= 0 || !decode_png_file(file_name, max_side, top)) {
    top = PngImage();
    return 0;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  set_texture_sampling(GL_LINEAR, GL_CLAMP);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, top.width, top.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, top.pixels.data());
  PngImage level;
  for (int mip = 1; top.width > 1 || top.height > 1; ++mip) {
    level = half_level(mip == 1 ? top : level);
    glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.pixels.data());
    if (level.width == 1 && level.height == 1) break;
  }
  return texture;
}

bool every_texel_opaque(const PngImage& picture) {
  for (size_t i = 3; i < picture.pixels.size(); i += 4) {
    if (picture.pixels[i] != 255) return false;
  }
  return !picture.pixels.empty();
}

// The quad of `picture` (uploaded as `texture`) trimmed to `shape`; 0 for a whole quad. The
// textures clamp to their transparent border (GL_CLAMP), so the filter reads at most what it
// reads clamping to the edge: the parts worked out for that can show all that shows.
unsigned trimmed_quad_list(const PngImage& picture, unsigned texture, SpriteShape shape) {
  if (shape == SpriteShape::WHOLE || texture == 0 || every_texel_opaque(picture)) return 0;
  std::vector<TexelRect> parts =
      visible_parts(picture.pixels.data(), picture.width, picture.height, TextureWrap::CLAMP_TO_EDGE);
  if (shape == SpriteShape::BOUNDED) parts = bounds_of(parts);
  return make_parts_quad_list(texture, UNIT_QUAD, picture.width, picture.height, parts);
}

// The cache's entry of `file_name`, loaded now (with a quad trimmed to `shape`) when it is new.
const TextureCache::Entry& load_entry(const std::string& file_name, SpriteShape shape) {
  TextureCache* cache = TextureCache::instance();
  if (const TextureCache::Entry* e = cache->find(file_name)) return *e;
  TextureCache::Entry entry{file_name};
  if (has_png_extension(file_name)) {
    PngImage top;
    entry.texture = upload_png(file_name, top);
    entry.opaque = every_texel_opaque(top);
    entry.trimmed_list = trimmed_quad_list(top, entry.texture, shape);
  }
  cache->store(entry);
  return cache->entries().back();
}

}  // namespace

unsigned load_png_texture(const std::string& file_name) {
  PngImage top;
  return upload_png(file_name, top);
}

unsigned get_texture(const std::string& file_name) { return load_entry(file_name, SpriteShape::WHOLE).texture; }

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

SpriteRef load_sprite(const std::string& file_name, SpriteShape shape) {
  SpriteRef sprite;
  sprite.list = shared_quad_list();
  const TextureCache::Entry& entry = load_entry(file_name, shape);
  sprite.texture = entry.texture;
  sprite.opaque = entry.opaque;
  if (shape != SpriteShape::WHOLE && entry.trimmed_list != 0) sprite.list = entry.trimmed_list;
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
  if (opaque) {
    call_window_quad_list(list, texture, width, height);
  } else {
    call_unit_quad_list(list, texture, width, height);
  }
}

bool SpriteRef::begin_quads() const {
  const bool untextured = texture == 0 && glIsEnabled(GL_TEXTURE_2D);
  if (texture != 0) {
    glBindTexture(GL_TEXTURE_2D, texture);
  } else if (untextured) {
    glDisable(GL_TEXTURE_2D);
  }
  glBegin(GL_QUADS);
  return untextured;
}

void SpriteRef::end_quads(bool untextured) {
  glEnd();
  if (untextured) glEnable(GL_TEXTURE_2D);
}

void put_unit_quad(const QuadPlace& place) {
  // The shared quad's corners in its order, with its texture coordinates.
  constexpr float U[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, V[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
  constexpr float S[4] = {0, 1, 1, 0}, T[4] = {1, 1, 0, 0};
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(S[i], T[i]);
    glVertex2f(place.a * U[i] + place.c * V[i] + place.e, place.b * U[i] + place.d * V[i] + place.f);
  }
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
