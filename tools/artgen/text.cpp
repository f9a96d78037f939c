// FreeType text layout and rendering into masks, and the suite's lettering style.
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <mutex>

#include "style.h"

namespace artgen {

// The pack is made on several threads and the shared faces are used from all of them, but a
// FreeType face is not safe to use from two threads at once (its one glyph slot is loaded and
// rendered into): each use holds the face's lock.
struct Font::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  std::mutex lock;
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->lib) != 0) {
    impl_->lib = nullptr;
    return;
  }
  if (FT_New_Face(impl_->lib, path.c_str(), 0, &impl_->face) != 0) impl_->face = nullptr;
}

Font::~Font() {
  if (impl_->face) FT_Done_Face(impl_->face);
  if (impl_->lib) FT_Done_FreeType(impl_->lib);
}

bool Font::ok() const { return impl_->face != nullptr; }

namespace {

// Walks a line glyph by glyph, calling visit(glyph index, pen x in pixels) and returning the width.
template <typename Visit>
float walk_line(FT_Face face, const std::string& text, float size_px, Visit visit) {
  if (!face) return 0;
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size_px * 64)), 72, 72);
  float pen = 0;
  FT_UInt previous = 0;
  for (unsigned char ch : text) {
    FT_UInt index = FT_Get_Char_Index(face, ch);
    if (previous && index && FT_HAS_KERNING(face)) {
      FT_Vector k;
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k) == 0) pen += k.x / 64.0f;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    visit(face->glyph, pen);
    pen += face->glyph->linearHoriAdvance / 65536.0f;
    previous = index;
  }
  return pen;
}

}  // namespace

float Font::measure(const std::string& text, float size_px) const {
  std::lock_guard<std::mutex> hold(impl_->lock);
  return walk_line(impl_->face, text, size_px, [](FT_GlyphSlot, float) {});
}

void Font::add_line(Mask& m, const std::string& text, float x, float baseline, float size_px, Align align) const {
  if (!ok()) return;
  std::lock_guard<std::mutex> hold(impl_->lock);
  float width = walk_line(impl_->face, text, size_px, [](FT_GlyphSlot, float) {});
  float start = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
  walk_line(impl_->face, text, size_px, [&](FT_GlyphSlot slot, float pen) {
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    // Render at the exact sub-pixel position: shift the outline by the fractions first.
    float gx = start + pen, gy = baseline;
    float ix = std::floor(gx), iy = std::floor(gy);
    FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround((gx - ix) * 64)),
                         -static_cast<FT_Pos>(std::lround((gy - iy) * 64)));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    int left = static_cast<int>(ix) + slot->bitmap_left;
    int top = static_cast<int>(iy) - slot->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
        if (px < 0 || py < 0 || px >= m.width() || py >= m.height()) continue;
        float c = bm.buffer[row * bm.pitch + col] / 255.0f;
        float& v = m.at(px, py);
        v = v + c - v * c;
      }
  });
}

const Font& display_font() {
  static Font* font = [] {
    auto* f = new Font(style::DISPLAY_FONT);
    if (!f->ok()) {
      std::fprintf(stderr, "artgen: %s not found, lettering with %s\n", style::DISPLAY_FONT, style::FALLBACK_FONT);
      delete f;
      f = new Font(style::FALLBACK_FONT);
    }
    return f;
  }();
  return *font;
}

float fit_size(const std::string& text, float size, float max_width, const Font& font) {
  const float w = font.measure(text, size);
  return w > max_width ? size * max_width / w : size;
}

void letter(Canvas& c, const std::string& text, float x, float baseline, float size_px, Align align,
            const Lettering& style, const Font& font) {
  Mask glyphs(c.width(), c.height());
  font.add_line(glyphs, text, x, baseline, size_px, align);
  Mask outlined = style.outline_px > 0 ? glyphs.dilated(style.outline_px) : glyphs;
  if (style.shadow_px > 0) {
    int d = static_cast<int>(std::lround(style.shadow_px));
    c.fill(outlined.shifted(d / 2, d).blurred(style.shadow_px * 0.6f), solid(style::INK), style.shadow_alpha);
  }
  if (style.outline_px > 0) c.fill(outlined, solid(style.outline));
  c.fill(glyphs, style.fill);
}

}  // namespace artgen
