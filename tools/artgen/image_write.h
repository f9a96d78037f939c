// Picture files: uncompressed 32-bit TGA and RGBA PNG, written from 8-bit RGBA rows (top row first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// TGA type 2, 32 bits, BGRA, no ID field and no colour map. top_left chooses descriptor 0x28
// (rows stored top-first) or 0x08 (bottom-first); both carry 8 alpha bits.
std::vector<uint8_t> encode_tga(const std::vector<uint8_t>& rgba, int width, int height, bool top_left = true);
// PNG through libpng; empty on failure.
std::vector<uint8_t> encode_png(const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace artgen
