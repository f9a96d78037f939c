// Pictures on the GPU: TGA files to textures once per process, quad display lists, the sprite
// pass and the opaque picture pass.
#include "sprite.h"

#include <GL/gl.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "game_config.h"
#include "texel_exact.h"
#include "tga.h"

namespace {

struct LoadedTexture {
  unsigned texture = 0;
  bool opaque = false;
  int width = 0, height = 0;
  bool parts_known = false;      // worked out when the first load asked for a trimmed quad
  std::vector<TexelRect> parts;  // what can show through the sprite pass
  std::vector<TexelRect> opaque_parts;  // what is opaque through the filter, when asked for
};

// Every picture loaded so far, by path and upload options, failures (texture 0) included.
std::map<std::tuple<std::string, TextureWrap, bool>, LoadedTexture>& texture_cache() {
  static auto* cache = new std::map<std::tuple<std::string, TextureWrap, bool>, LoadedTexture>();
  return *cache;
}

// The picture loaded here as `texture` (nullptr for 0 or a name not loaded here).
const LoadedTexture* find_loaded(unsigned texture) {
  if (texture == 0) return nullptr;
  for (const auto& [key, loaded] : texture_cache()) {
    if (loaded.texture == texture) return &loaded;
  }
  return nullptr;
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
    loaded.width = image.width;
    loaded.height = image.height;
    if (options.trim_transparent && !loaded.opaque) {  // an opaque picture shows everywhere
      loaded.parts = visible_parts(image.pixels.data(), image.width, image.height, options.wrap);
      loaded.parts_known = true;
      if (options.split_opaque) {
        loaded.opaque_parts = opaque_parts(image.pixels.data(), image.width, image.height, options.wrap);
      }
    }
  }
  texture_cache().emplace(key, loaded);
  return loaded;
}

}  // namespace

void set_texture_sampling(int filter, int wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

unsigned upload_texture(const uint8_t* rgba, int width, int height, const TextureOptions& options) {
  if (rgba == nullptr || width <= 0 || height <= 0) return 0;
  const GlStateGuard keep_binding(GL_TEXTURE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GLint wrap = options.wrap == TextureWrap::CLAMP_TO_EDGE ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  set_texture_sampling(GL_LINEAR, wrap);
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

namespace {

// A neighbour's index one outside the picture: the opposite edge's where it repeats, the edge's
// own where it is clamped.
int wrap_index(int i, int size, TextureWrap wrap) {
  if (i >= 0 && i < size) return i;
  if (wrap == TextureWrap::REPEAT) return (i + size) % size;
  return i < 0 ? 0 : size - 1;
}

// A mask of the picture's texels, `mark` wherever a texel whose alpha `picked` takes is or lies
// beside (the filter at a point of a texel reads it and the texels beside it), `!mark` elsewhere.
template <typename Pick>
std::vector<bool> texels_beside(const uint8_t* rgba, int width, int height, TextureWrap wrap, bool mark,
                                Pick picked) {
  std::vector<bool> mask(static_cast<size_t>(width) * static_cast<size_t>(height), !mark);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!picked(rgba[(static_cast<size_t>(y) * width + x) * 4 + 3])) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          mask[static_cast<size_t>(wrap_index(y + dy, height, wrap)) * width + wrap_index(x + dx, width, wrap)] = mark;
    }
  }
  return mask;
}

// Which texels can show through the filter: those with alpha above 0 and their eight
// neighbours (the filter at a point of a texel reads it and the texels beside it), a mask of
// width x height, row 0 at the top.
std::vector<bool> showing_texels(const uint8_t* rgba, int width, int height, TextureWrap wrap) {
  return texels_beside(rgba, width, height, wrap, true, [](uint8_t alpha) { return alpha != 0; });
}

// The cells of one side: as many as fit VISIBLE_CELL texels, at most VISIBLE_GRID.
int cells_along(int size) { return std::clamp(size / VISIBLE_CELL, 1, VISIBLE_GRID); }
int cell_start(int cell, int cells, int size) { return cell * size / cells; }

}  // namespace

std::vector<TexelRect> visible_parts(const uint8_t* rgba, int width, int height, TextureWrap wrap) {
  if (rgba == nullptr || width <= 0 || height <= 0) return {};
  const std::vector<bool> shows = showing_texels(rgba, width, height, wrap);
  if (std::all_of(shows.begin(), shows.end(), [](bool v) { return v; })) return {{0, 0, width, height}};
  // The texels that can show within a rectangle, shrunk to their bounds (empty when none).
  const auto shrink = [&](TexelRect r) {
    TexelRect b{r.x1, r.y1, r.x0, r.y0};
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        if (shows[static_cast<size_t>(y) * width + x]) b = {std::min(b.x0, x), std::min(b.y0, y),
                                                             std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    return b;
  };
  const int columns = cells_along(width), rows = cells_along(height);
  std::vector<TexelRect> parts;
  for (int row = 0; row < rows; ++row) {
    const int y0 = cell_start(row, rows, height), y1 = cell_start(row + 1, rows, height);
    for (int column = 0; column < columns;) {
      const auto cell = [&](int c) {
        return shrink({cell_start(c, columns, width), y0, cell_start(c + 1, columns, width), y1});
      };
      const auto shows_in = [&](int c) {
        const TexelRect r = cell(c);
        return r.x0 < r.x1;
      };
      if (!shows_in(column)) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < columns && shows_in(column)) ++column;
      parts.push_back(shrink({cell_start(first, columns, width), y0, cell_start(column, columns, width), y1}));
    }
  }
  return parts;
}

std::vector<TexelRect> opaque_parts(const uint8_t* rgba, int width, int height, TextureWrap wrap) {
  if (rgba == nullptr || width <= 0 || height <= 0) return {};
  // Which texels are opaque through the filter: none beside them, nor they, below alpha 255.
  const std::vector<bool> solid =
      texels_beside(rgba, width, height, wrap, false, [](uint8_t alpha) { return alpha != 255; });
  std::vector<TexelRect> parts;
  const int rows = cells_along(height);
  for (int row = 0; row < rows; ++row) {
    const int y0 = cell_start(row, rows, height), y1 = cell_start(row + 1, rows, height);
    const auto solid_column = [&](int x) {
      for (int y = y0; y < y1; ++y)
        if (!solid[static_cast<size_t>(y) * width + x]) return false;
      return true;
    };
    for (int x = 0; x < width;) {
      if (!solid_column(x)) {
        ++x;
        continue;
      }
      const int first = x;
      while (x < width && solid_column(x)) ++x;
      if (x - first >= VISIBLE_CELL) parts.push_back({first, y0, x, y1});
    }
  }
  return parts;
}

std::vector<TexelRect> cut_out(const std::vector<TexelRect>& parts, const std::vector<TexelRect>& holes) {
  std::vector<TexelRect> pieces;
  for (const TexelRect& part : parts) {
    std::vector<TexelRect> inside;
    for (const TexelRect& h : holes) {
      if (h.y0 <= part.y0 && h.y1 >= part.y1 && h.x0 < part.x1 && h.x1 > part.x0) inside.push_back(h);
    }
    std::sort(inside.begin(), inside.end(), [](const TexelRect& a, const TexelRect& b) { return a.x0 < b.x0; });
    int x = part.x0;
    for (const TexelRect& h : inside) {
      if (h.x0 > x) pieces.push_back({x, part.y0, h.x0, part.y1});
      x = std::max(x, h.x1);
    }
    if (x < part.x1) pieces.push_back({x, part.y0, part.x1, part.y1});
  }
  return pieces;
}

namespace {

// The corners of the parts that touch `r`'s top (`top` true) or bottom edge from the other side
// and lie inside it: where that edge is cut so that both sides share every vertex of the seam.
std::vector<int> seam_cuts(const TexelRect& r, const std::vector<TexelRect>& parts, bool top) {
  std::vector<int> cuts;
  for (const TexelRect& q : parts) {
    if ((top ? q.y1 != r.y0 : q.y0 != r.y1)) continue;
    for (const int x : {q.x0, q.x1})
      if (x > r.x0 && x < r.x1) cuts.push_back(x);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

}  // namespace

std::vector<TexelRect> bounds_of(const std::vector<TexelRect>& parts) {
  if (parts.empty()) return {};
  TexelRect b = parts[0];
  for (const TexelRect& r : parts) {
    b = {std::min(b.x0, r.x0), std::min(b.y0, r.y0), std::max(b.x1, r.x1), std::max(b.y1, r.y1)};
  }
  return {b};
}

unsigned make_parts_quad_list(unsigned texture, const QuadExtent& e, int width, int height,
                              const std::vector<TexelRect>& parts, const std::vector<TexelRect>& beside) {
  std::vector<TexelRect> neighbours = parts;
  neighbours.insert(neighbours.end(), beside.begin(), beside.end());
  // A texel position (x across, y down from the picture's top) as texture and quad coordinates.
  const auto vertex = [&](float x, float y) {
    const float s = x / static_cast<float>(width), t = y / static_cast<float>(height);
    glTexCoord2f(s, t);
    glVertex3f(e.left + s * (e.right - e.left), e.top + t * (e.bottom - e.top), 0);
  };
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_TRIANGLES);
  glNormal3f(0, 0, 1);
  std::vector<std::pair<float, float>> outline;  // counter-clockwise on screen
  for (const TexelRect& r : parts) {
    const auto x0 = static_cast<float>(r.x0), x1 = static_cast<float>(r.x1);
    const auto y0 = static_cast<float>(r.y0), y1 = static_cast<float>(r.y1);
    const std::vector<int> bottom = seam_cuts(r, neighbours, false), top = seam_cuts(r, neighbours, true);
    if (bottom.empty() && top.empty()) {  // two triangles, split as a quad is
      for (const auto& [x, y] : {std::pair{x0, y1}, {x1, y1}, {x1, y0}, {x0, y1}, {x1, y0}, {x0, y0}}) {
        vertex(x, y);
      }
      continue;
    }
    outline.clear();
    outline.emplace_back(x0, y1);  // lower left, then along the bottom
    for (const int x : bottom) outline.emplace_back(static_cast<float>(x), y1);
    outline.emplace_back(x1, y1);
    outline.emplace_back(x1, y0);  // upper right, then back along the top
    for (auto x = top.rbegin(); x != top.rend(); ++x) outline.emplace_back(static_cast<float>(*x), y0);
    outline.emplace_back(x0, y0);
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    for (size_t i = 0; i < outline.size(); ++i) {
      const auto& [ax, ay] = outline[i];
      const auto& [bx, by] = outline[(i + 1) % outline.size()];
      vertex(cx, cy);
      vertex(ax, ay);
      vertex(bx, by);
    }
  }
  glEnd();
  glEndList();
  return list;
}

Sprite load_sprite(const char* path, const TextureOptions& options, const QuadExtent& extent) {
  const LoadedTexture loaded = load_texture(path, options);
  const std::vector<TexelRect> parts = options.one_rectangle ? bounds_of(loaded.parts) : loaded.parts;
  const bool whole = parts.size() == 1 && parts[0] == TexelRect{0, 0, loaded.width, loaded.height};
  const bool trim = options.trim_transparent && !options.mipmaps && loaded.parts_known && !whole;
  if (!trim) return {loaded.texture, make_quad_list(loaded.texture, extent), loaded.opaque};
  const std::vector<TexelRect>& solid = loaded.opaque_parts;
  if (!options.split_opaque || solid.empty()) {
    return {loaded.texture, make_parts_quad_list(loaded.texture, extent, loaded.width, loaded.height, parts),
            loaded.opaque};
  }
  const std::vector<TexelRect> rest = cut_out(parts, solid);
  return {loaded.texture, make_parts_quad_list(loaded.texture, extent, loaded.width, loaded.height, rest, solid),
          loaded.opaque, make_parts_quad_list(loaded.texture, extent, loaded.width, loaded.height, solid, rest)};
}

unsigned load_tga_texture(const char* path) { return load_texture(path, {}).texture; }

bool texture_opaque(unsigned texture) {
  const LoadedTexture* loaded = find_loaded(texture);
  return loaded != nullptr && loaded->opaque;
}

void call_picture_list(unsigned list, unsigned texture) {
  const LoadedTexture* loaded = find_loaded(texture);
  if (loaded != nullptr) {
    call_unit_quad_list(list, texture, loaded->width, loaded->height);
  } else {
    glCallList(list);
  }
}

unsigned make_sprite_quad(const char* path) { return load_sprite(path).list; }
unsigned make_bounded_sprite_quad(const char* path) { return load_sprite(path, BOUNDED_SPRITE).list; }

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

void draw_opaque_quad(unsigned list, float center_x, float center_y, float z, float width, float height,
                      float brightness, unsigned texture) {
  const GlStateGuard guard;
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  if (brightness < 1.0f) {
    glColor4f(brightness, brightness, brightness, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  } else {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  }
  glPushMatrix();
  glTranslatef(center_x, center_y, z);
  glScalef(width, height, 1);
  call_picture_list(list, texture);
  glPopMatrix();
}
