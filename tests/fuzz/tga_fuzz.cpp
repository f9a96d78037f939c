// libFuzzer entry for the TGA decoder. Besides the sanitizers' checks it asserts what a decoded
// picture promises: a buffer of exactly width x height pixels, and the same pixels again when
// they are written back uncompressed and run-length encoded and decoded once more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tga.h"
#include "tga_writer.h"

namespace {

constexpr size_t ROUND_TRIP_MAX_PIXELS = 1 << 16;  // keeps each input fast

void check(bool ok) {
  if (!ok) std::abort();
}

// Re-encodes a decoded picture in `format`, decodes it and compares the pixels.
void check_round_trip(const TgaImage& image, tga_writer::Format format) {
  tga_writer::Picture pic(image.width, image.height);
  const size_t count = static_cast<size_t>(image.width) * image.height;
  if (image.bits_per_pixel == 8) {
    for (size_t i = 0; i < count; ++i) pic.rgba[i * 4] = image.pixels[i];
  } else {
    std::memcpy(pic.rgba.data(), image.pixels.data(), count * 4);
  }
  const std::vector<uint8_t> bytes = tga_writer::encode(pic, format);
  TgaImage again;
  check(again.decode(bytes.data(), bytes.size()));
  check(again.width == image.width && again.height == image.height);
  check(again.bits_per_pixel == image.bits_per_pixel);
  check(again.pixels == image.pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TgaImage image;
  if (!image.decode(data, size)) return 0;

  check(image.width > 0 && image.height > 0);
  check(image.width == image.header_width && image.height == image.header_height);
  check(image.bits_per_pixel == 8 || image.bits_per_pixel == 32);
  const size_t count = static_cast<size_t>(image.width) * image.height;
  check(image.pixels.size() == count * (image.bits_per_pixel == 8 ? 1 : 4));

  // A decoded image is never decoded again: a second call keeps the pixels.
  const std::vector<uint8_t> first = image.pixels;
  check(image.decode(data, size) && image.pixels == first);

  if (count > ROUND_TRIP_MAX_PIXELS) return 0;
  if (image.bits_per_pixel == 8) {
    check_round_trip(image, {3, 8, false});
  } else {
    check_round_trip(image, {2, 32, true});
    check_round_trip(image, {10, 32, false});
  }
  return 0;
}
