// libFuzzer entry for the glyph path: FreeType opens the bytes as a font and every ASCII glyph
// goes through our rasteriser, as the text renderer does at start-up (no GL is needed). A
// damaged font may end in one of the rasteriser's messages; besides the sanitizers' checks it
// asserts what a glyph image promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "glyph.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool power_of_two(int v) { return v > 0 && (v & (v - 1)) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontFace font;
  if (!font.open_memory(data, size, 24).empty()) return 0;
  for (unsigned c = 0; c < 128; ++c) {
    try {
      const GlyphImage g = rasterise_glyph(font.face(), c);
      check(g.width >= 0 && g.rows >= 0 && g.width <= MAX_GLYPH_SIDE && g.rows <= MAX_GLYPH_SIDE);
      check(power_of_two(g.texture_width) && g.texture_width >= g.width);
      check(power_of_two(g.texture_height) && g.texture_height >= g.rows);
      check(g.coverage.size() == static_cast<size_t>(g.texture_width) * static_cast<size_t>(g.texture_height));
    } catch (const std::runtime_error&) {
      return 0;  // the font is refused at this glyph, as start-up would be
    }
  }
  return 0;
}
