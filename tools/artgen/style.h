// The suite's one palette and one hand: the colours every picture draws with, and the font files.
#pragma once

#include "canvas.h"

namespace artgen::style {

// Ink: outlines, goo, lettering edges.
inline const Rgba INK = hex(0x1E1B2E);
inline const Rgba INK_SOFT = hex(0x3A3552);
inline const Rgba CREAM = hex(0xFFF6E0);
inline const Rgba WHITE = hex(0xFFFFFF);

// Sky, from the zenith to the horizon. SKY_DEEP is the clear colour of the tower games (0, 118, 163).
inline const Rgba SKY_DEEP = hex(0x0076A3);
inline const Rgba SKY_MID = hex(0x3FA7CF);
inline const Rgba SKY_LOW = hex(0xA9E0EE);
inline const Rgba HAZE = hex(0xDDF3F1);

// Land.
inline const Rgba HILL_FAR = hex(0x8ACFC0);
inline const Rgba HILL_NEAR = hex(0x6DBE8A);
inline const Rgba GRASS = hex(0x58B947);
inline const Rgba GRASS_DARK = hex(0x2F8A3A);
inline const Rgba GRASS_LIGHT = hex(0x9BDD5C);
inline const Rgba SOIL = hex(0x7A5233);
inline const Rgba SOIL_DARK = hex(0x563821);

// Accents.
inline const Rgba SUN = hex(0xFFD23F);
inline const Rgba ORANGE = hex(0xFF9F1C);
inline const Rgba CORAL = hex(0xFF6B6B);
inline const Rgba PINK = hex(0xF78FB3);
inline const Rgba LILAC = hex(0xA78BFA);
inline const Rgba MINT = hex(0x6EE7B7);

// The display face installed as "Cookies.ttf" and used for every lettering the pack draws.
inline constexpr const char* DISPLAY_FONT = "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf";
inline constexpr const char* DISPLAY_FONT_LICENCE = "/usr/share/doc/fonts-leckerli-one/copyright";
inline constexpr const char* DISPLAY_FONT_PACKAGE = "fonts-leckerli-one";
// A plain face for small print, should the display face be missing.
inline constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The cartoon outline: a shape painted over an ink rim `rim` pixels wide.
inline void outlined(Canvas& c, const Shape& s, const Paint& p, float rim) {
  c.fill(grow(s, rim), INK);
  c.fill(s, p);
}

}  // namespace artgen::style
