// TGA decoding from memory and the texture loader's checks.
#include "tga.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "file_bytes.h"

namespace {

constexpr size_t HEADER_SIZE = 18;
constexpr uint8_t TOP_LEFT_ORIGIN = 0x20;
constexpr int RLE_MAX_RUN = 128;  // pixels one packet can produce

// Bounds-checked little-endian reader over the file bytes.
struct ByteReader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;

  bool has(size_t n) const { return size - pos >= n; }
  uint8_t u8() { return data[pos++]; }
  uint16_t u16() {
    const uint16_t v = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return v;
  }
  size_t remaining() const { return size - pos; }
};

// Reads one true-colour pixel (blue, green, red[, alpha]) and stores it as RGBA.
void read_pixel(ByteReader& in, int bytes, uint8_t* out) {
  const uint8_t b = in.u8(), g = in.u8(), r = in.u8();
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = bytes == 4 ? in.u8() : 255;
}

// Uncompressed true-colour rows, each straight to where it belongs in the top-first RGBA result
// (no second pass to turn a bottom-first file over). The caller has checked that the file holds
// every pixel.
void decode_raw_rows(const uint8_t* in, int in_bytes, size_t width, size_t height, bool top_first, uint8_t* out) {
  const size_t in_row = width * static_cast<size_t>(in_bytes);
  for (size_t file_row = 0; file_row < height; ++file_row) {
    const uint8_t* s = in + file_row * in_row;
    uint8_t* d = out + (top_first ? file_row : height - 1 - file_row) * width * 4;
    for (size_t x = 0; x < width; ++x, s += in_bytes, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = in_bytes == 4 ? s[3] : 255;
    }
  }
}

bool has_tga_extension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  if (!dot) return false;
  static const char kExt[] = ".tga";
  for (size_t i = 0; i < sizeof(kExt); ++i) {
    if (std::tolower(static_cast<unsigned char>(dot[i])) != kExt[i]) return false;
  }
  return true;
}

}  // namespace

bool TgaImage::read(const char* path) {
  if (!pixels.empty()) return true;  // a decoded image is never read again
  const MappedFile file(path);
  return file.ok() && decode(file.data(), file.size());
}

bool TgaImage::decode(const uint8_t* data, size_t size) {
  if (!pixels.empty()) return true;
  ByteReader in{data, size};
  if (!in.has(HEADER_SIZE)) return false;
  id_length = in.u8();
  color_map_type = in.u8();
  image_type = in.u8();
  color_map_origin = in.u16();
  color_map_length = in.u16();
  color_map_entry_size = in.u8();
  x_origin = in.u16();
  y_origin = in.u16();
  header_width = static_cast<int16_t>(in.u16());
  header_height = static_cast<int16_t>(in.u16());
  header_bits = in.u8();
  descriptor = in.u8();

  const bool raw = image_type == 2 || image_type == 3;
  const bool rle = image_type == 10;
  if (!raw && !rle) return false;
  if (header_bits != 8 && header_bits != 24 && header_bits != 32) return false;
  if (rle && header_bits == 8) return false;  // run-length packets carry true-colour pixels only
  if (header_width <= 0 || header_height <= 0) return false;

  // Skip an ID field and a colour map when a file has them.
  const size_t map_bytes = color_map_type == 1 ? size_t{color_map_length} * ((color_map_entry_size + 7) / 8) : 0;
  if (!in.has(id_length + map_bytes)) return false;
  in.pos += id_length + map_bytes;

  const size_t w = static_cast<size_t>(header_width);
  const size_t h = static_cast<size_t>(header_height);
  const size_t count = w * h;
  const int in_bytes = header_bits / 8;
  const int out_bytes = header_bits == 8 ? 1 : 4;

  // Refuse files too short for the pixels they announce before allocating anything.
  if (raw && in.remaining() / static_cast<size_t>(in_bytes) < count) return false;
  if (rle && in.remaining() * RLE_MAX_RUN < count) return false;

  std::vector<uint8_t> buffer(count * static_cast<size_t>(out_bytes));
  const bool top_first = (descriptor & TOP_LEFT_ORIGIN) != 0;
  if (raw && out_bytes == 4) {
    decode_raw_rows(in.data + in.pos, in_bytes, w, h, top_first, buffer.data());
  } else if (raw) {
    std::memcpy(buffer.data(), in.data + in.pos, count);
  } else {
    size_t stored = 0;
    while (stored < count) {
      if (!in.has(1)) return false;
      const uint8_t c = in.u8();
      size_t n = static_cast<size_t>(c & 0x7F) + 1;
      n = std::min(n, count - stored);  // a packet running past the last pixel is cut
      if (c & 0x80) {
        if (!in.has(static_cast<size_t>(in_bytes))) return false;
        uint8_t px[4];
        read_pixel(in, in_bytes, px);
        for (size_t k = 0; k < n; ++k) std::memcpy(&buffer[(stored + k) * 4], px, 4);
      } else {
        if (!in.has(n * static_cast<size_t>(in_bytes))) return false;
        for (size_t k = 0; k < n; ++k) read_pixel(in, in_bytes, &buffer[(stored + k) * 4]);
      }
      stored += n;
    }
  }

  width = header_width;
  height = header_height;
  bits_per_pixel = header_bits == 24 ? 32 : header_bits;
  if (!top_first && !(raw && out_bytes == 4)) {
    // The file stored the bottom row first: turn the rows over in place.
    const auto row = static_cast<ptrdiff_t>(w) * out_bytes;
    for (ptrdiff_t top = 0, bottom = static_cast<ptrdiff_t>(h) - 1; top < bottom; ++top, --bottom) {
      std::swap_ranges(buffer.begin() + top * row, buffer.begin() + (top + 1) * row, buffer.begin() + bottom * row);
    }
  }
  pixels = std::move(buffer);
  return true;
}

TgaLoadStatus prepare_tga_texture(const char* path, TgaImage& image, bool console) {
  if (console) std::printf("\nLoading texture %s...", path);
  TgaLoadStatus status = TgaLoadStatus::OK;
  if (!has_tga_extension(path)) {
    status = TgaLoadStatus::NOT_TGA;
  } else if (!image.read(path)) {
    status = TgaLoadStatus::CANNOT_READ;
  } else if (image.bits_per_pixel != 32) {
    status = TgaLoadStatus::BAD_DEPTH;
  }
  if (console) {
    switch (status) {
      case TgaLoadStatus::NOT_TGA: std::printf("Error: not a .tga image."); break;
      case TgaLoadStatus::CANNOT_READ: std::printf("Error: Cannot read file."); break;
      case TgaLoadStatus::BAD_DEPTH: std::printf("Error: Incorrect bit depth."); break;
      case TgaLoadStatus::OK: std::printf("%dx%d:%d", image.width, image.height, 4); break;
    }
    std::fflush(stdout);  // the lines show as they happen, also when the output is a pipe or file
  }
  return status;
}
