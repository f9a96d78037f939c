// libFuzzer entry for the PNG decoder. Chunk checksums are recomputed before decoding, so the
// fuzzer's changes reach the header and pixel data instead of stopping at a CRC mismatch.
// Besides the sanitizers' checks (and the run's malloc limit, which catches a buffer allocated
// for a size the data cannot hold) it asserts what a decoded picture promises: width x height
// RGBA pixels within the side limit, and the same pixels again after a plain re-encode.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "png_image.h"
#include "png_writer.h"

namespace {

constexpr size_t ROUND_TRIP_MAX_PIXELS = 1 << 16;  // keeps each input fast

void check(bool ok) {
  if (!ok) std::abort();
}

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Rewrites every complete chunk's CRC to match its type and data.
void fix_checksums(std::vector<uint8_t>& file) {
  size_t pos = 8;
  while (file.size() - pos >= 12) {
    const size_t length = be32(&file[pos]);
    if (length > file.size() - pos - 12) break;
    const uLong crc = crc32(0, &file[pos + 4], static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) file[pos + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    pos += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input as it stands, then with its checksums repaired.
  const PngImage raw = decode_png(data, size);
  check(raw.empty() == (raw.width == 0));
  std::vector<uint8_t> file(data, data + size);
  if (size >= 8) fix_checksums(file);
  const PngImage image = decode_png(file.data(), file.size());
  if (image.empty()) return 0;

  check(image.width > 0 && image.height > 0);
  check(image.width <= PNG_MAX_SIDE && image.height <= PNG_MAX_SIDE);
  const size_t count = static_cast<size_t>(image.width) * image.height;
  check(image.pixels.size() == count * 4);

  if (count > ROUND_TRIP_MAX_PIXELS) return 0;
  png_writer::Picture pic;
  pic.width = image.width;
  pic.height = image.height;
  pic.samples.assign(image.pixels.begin(), image.pixels.end());
  const std::vector<uint8_t> again_bytes = png_writer::encode(pic);
  const PngImage again = decode_png(again_bytes.data(), again_bytes.size());
  check(again.width == image.width && again.height == image.height && again.pixels == image.pixels);
  return 0;
}
