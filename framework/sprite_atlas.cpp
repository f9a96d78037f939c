// The sprite atlas: packing pictures with their wrapped borders, the upload, and the batch of
// quads drawn from it.
#include "sprite_atlas.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "game_config.h"
#include "tga.h"

namespace {

constexpr int BORDER = 1;  // texels around each picture: the linear filter reads one beyond a texel

bool usable(const TgaImage* picture) {
  return picture != nullptr && picture->width > 0 && picture->height > 0 &&
         picture->pixels.size() == static_cast<size_t>(picture->width) * picture->height * 4;
}

// What a picture that failed to load is packed as: one opaque white texel, so that its quads draw
// as untextured squares in their colour, as a sprite with texture 0 does.
const TgaImage& white_texel() {
  static const TgaImage image = [] {
    TgaImage white;
    white.width = 1;
    white.height = 1;
    white.bits_per_pixel = 32;
    white.pixels = {255, 255, 255, 255};
    return white;
  }();
  return image;
}

const TgaImage& or_white(const TgaImage* picture) { return usable(picture) ? *picture : white_texel(); }

// Where each picture's own texels go, inside its border: left to right on shelves `shelf_width`
// wide (none: one column), each shelf below the tallest picture of the one before; and the
// atlas's size.
std::vector<TexelRect> lay_out(const std::vector<const TgaImage*>& pictures, int shelf_width, int& width, int& height) {
  std::vector<TexelRect> places;
  int x = 0, y = 0, shelf = 0;
  width = shelf_width;
  for (const TgaImage* given : pictures) {
    const TgaImage& picture = or_white(given);
    const int w = picture.width + 2 * BORDER, h = picture.height + 2 * BORDER;
    if (shelf_width <= 0 || x + w > shelf_width) x = 0, y += shelf, shelf = 0;
    places.push_back({x + BORDER, y + BORDER, x + BORDER + picture.width, y + BORDER + picture.height});
    x += w;
    shelf = std::max(shelf, h);
    width = std::max(width, w);
  }
  height = y + shelf;
  return places;
}

// Copies `picture` to `place` of the atlas with the wrapped texels around it.
void copy_framed(const TgaImage& picture, const TexelRect& place, AtlasPixels& atlas) {
  const int w = picture.width, h = picture.height;
  // Row y and column x of the picture, from -1 to its size, with the wrapped texel outside it.
  for (int y = -BORDER; y < h + BORDER; ++y) {
    const int from_y = (y + h) % h;
    for (int x = -BORDER; x < w + BORDER; ++x) {
      const int from_x = (x + w) % w;
      const uint8_t* texel = &picture.pixels[(static_cast<size_t>(from_y) * w + from_x) * 4];
      uint8_t* to = &atlas.rgba[(static_cast<size_t>(place.y0 + y) * atlas.width + place.x0 + x) * 4];
      std::memcpy(to, texel, 4);
    }
  }
}

}  // namespace

AtlasPixels pack_atlas(const std::vector<const TgaImage*>& pictures, int shelf_width) {
  AtlasPixels atlas;
  atlas.places = lay_out(pictures, shelf_width, atlas.width, atlas.height);
  atlas.rgba.assign(static_cast<size_t>(atlas.width) * atlas.height * 4, 0);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const TgaImage& picture = or_white(pictures[i]);
    copy_framed(picture, atlas.places[i], atlas);
    // The rectangle that BOUNDED_SPRITE draws.
    const std::vector<TexelRect> bounds =
        bounds_of(visible_parts(picture.pixels.data(), picture.width, picture.height, TextureWrap::REPEAT));
    atlas.pictures.push_back(bounds.empty() ? AtlasPicture{} : atlas_part(atlas, i, bounds[0]));
  }
  return atlas;
}

AtlasPicture atlas_part(const AtlasPixels& atlas, std::size_t index, const TexelRect& part) {
  if (index >= atlas.places.size() || part.x0 >= part.x1 || part.y0 >= part.y1) return {};
  const TexelRect& place = atlas.places[index];
  const auto w = static_cast<float>(place.x1 - place.x0), h = static_cast<float>(place.y1 - place.y0);
  const auto width = static_cast<float>(atlas.width), height = static_cast<float>(atlas.height);
  AtlasPicture placed;
  placed.extent = {static_cast<float>(part.x0) / w - 0.5f, static_cast<float>(part.x1) / w - 0.5f,
                   0.5f - static_cast<float>(part.y1) / h, 0.5f - static_cast<float>(part.y0) / h};
  placed.s0 = static_cast<float>(place.x0 + part.x0) / width;
  placed.s1 = static_cast<float>(place.x0 + part.x1) / width;
  placed.t0 = static_cast<float>(place.y0 + part.y0) / height;
  placed.t1 = static_cast<float>(place.y0 + part.y1) / height;
  return placed;
}

SpriteAtlas load_sprite_atlas(const std::vector<const char*>& paths) {
  std::vector<TgaImage> images(paths.size());
  std::vector<const TgaImage*> loaded;
  for (size_t i = 0; i < paths.size(); ++i) {
    const bool ok = prepare_tga_texture(paths[i], images[i], game_config().tga_console_messages) == TgaLoadStatus::OK;
    loaded.push_back(ok ? &images[i] : nullptr);
  }
  const AtlasPixels pixels = pack_atlas(loaded);
  // Clamped: the atlas's own edges are borders, which the quads never reach past.
  return {upload_texture(pixels.rgba.data(), pixels.width, pixels.height, {TextureWrap::CLAMP_TO_EDGE}),
          pixels.pictures};
}

QuadPlace QuadPlace::translated(float x, float y) const {
  QuadPlace p = *this;
  p.e = a * x + c * y + e;
  p.f = b * x + d * y + f;
  return p;
}

// The sine and cosine as glRotatef takes them: worked out in double, then rounded to float.
QuadPlace QuadPlace::rotated(float degrees) const {
  const double radians = degrees * std::numbers::pi / 180.0;
  const auto s = static_cast<float>(std::sin(radians)), co = static_cast<float>(std::cos(radians));
  QuadPlace p = *this;
  p.a = a * co + c * s;
  p.b = b * co + d * s;
  p.c = c * co - a * s;
  p.d = d * co - b * s;
  return p;
}

QuadPlace QuadPlace::scaled(float x, float y) const {
  QuadPlace p = *this;
  p.a = a * x;
  p.b = b * x;
  p.c = c * y;
  p.d = d * y;
  return p;
}

AtlasBatch::AtlasBatch(int quads) : vertices_(static_cast<size_t>(std::max(quads, 1)) * 6) {}

void AtlasBatch::add(const SpriteAtlas& atlas, int picture, const QuadPlace& place, const float colour[4]) {
  if (picture < 0 || static_cast<size_t>(picture) >= atlas.pictures.size()) return;
  const AtlasPicture& pic = atlas.pictures[static_cast<size_t>(picture)];
  if (pic.extent.left == pic.extent.right) return;
  if (used_ + 6 > vertices_.size() || (used_ > 0 && texture_ != atlas.texture)) flush();
  texture_ = atlas.texture;
  const QuadExtent& e = pic.extent;
  // The corners as the bounded list draws them: two triangles split as a quad is, counter-clockwise
  // from the lower left.
  const auto corner = [&](float u, float v, float s, float t) {
    Vertex& out = vertices_[used_++];
    out.x = place.a * u + place.c * v + place.e;
    out.y = place.b * u + place.d * v + place.f;
    out.s = s;
    out.t = t;
    std::memcpy(out.colour, colour, sizeof out.colour);
  };
  corner(e.left, e.bottom, pic.s0, pic.t1);
  corner(e.right, e.bottom, pic.s1, pic.t1);
  corner(e.right, e.top, pic.s1, pic.t0);
  corner(e.left, e.bottom, pic.s0, pic.t1);
  corner(e.right, e.top, pic.s1, pic.t0);
  corner(e.left, e.top, pic.s0, pic.t0);
}

void AtlasBatch::flush() {
  if (used_ == 0) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].s);
  glColorPointer(4, GL_FLOAT, sizeof(Vertex), vertices_[0].colour);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(used_));
  glPopClientAttrib();
  used_ = 0;
}
