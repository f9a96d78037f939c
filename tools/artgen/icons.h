// The programs' menu icons: each a rounded tile with one of the game's own sprites on it, written
// at the sizes of the desktop's hicolor icon theme.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "canvas.h"

namespace artgen {

inline constexpr int ICON_SIZES[] = {48, 128, 256};
// The icon's name in the theme (also the desktop entry's Icon= key): "arcade-suite-<program>".
std::string icon_name(const std::string& program);

// One program's icon at size x size pixels (a size of ICON_SIZES); false for an unknown program.
bool draw_icon(const std::string& program, int size, Canvas* out);

// Writes <dir>/hicolor/<size>x<size>/apps/<icon name>.png for every program and size; returns
// false (after a one-line message) when a file could not be written.
bool write_icons(const std::filesystem::path& dir, const std::vector<std::string>& programs, bool quiet);

}  // namespace artgen
