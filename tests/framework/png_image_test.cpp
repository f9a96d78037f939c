// The PNG decoder: every colour type and depth expanded to 8-bit RGBA top row first, interlaced
// files equal to plain ones, and damaged or oversized files refused.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "png_image.h"
#include "png_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using png_writer::Picture;

Picture picture(int w, int h, int color_type, int depth, std::vector<uint16_t> samples) {
  Picture p;
  p.width = w;
  p.height = h;
  p.color_type = color_type;
  p.bit_depth = depth;
  p.samples = std::move(samples);
  return p;
}

// Rewrites the CRC of the chunk whose data starts at `data_pos` after its bytes were changed.
void fix_crc(Bytes& file, size_t data_pos, size_t length) {
  const uLong crc = crc32(0, file.data() + data_pos - 4, static_cast<uInt>(length + 4));
  for (int i = 0; i < 4; ++i) file[data_pos + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

// Offset of the first chunk of `type`'s data, or 0.
size_t chunk_data(const Bytes& file, const char* type) {
  for (size_t pos = 8; pos + 8 <= file.size();) {
    const size_t length = (size_t{file[pos]} << 24) | (file[pos + 1] << 16) | (file[pos + 2] << 8) | file[pos + 3];
    if (std::equal(type, type + 4, file.begin() + static_cast<long>(pos) + 4)) return pos + 8;
    pos += 12 + length;
  }
  return 0;
}

}  // namespace

TEST(PngDecode, EveryColourTypeBecomesRgbaTopRowFirst) {
  Picture palette = picture(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {2, 0, 1});
  palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  palette.palette_alpha = {255, 40};  // entry 2 has no alpha: opaque
  Picture grey_key = picture(2, 1, PNG_COLOR_TYPE_GRAY, 8, {9, 200});
  grey_key.has_transparent_colour = true;
  grey_key.transparent_colour.gray = 9;
  Picture rgb_key = picture(2, 1, PNG_COLOR_TYPE_RGB, 16, {0x0101, 0x0202, 0x0303, 0xFFFF, 0, 0x8080});
  rgb_key.has_transparent_colour = true;
  rgb_key.transparent_colour.red = 0x0101;
  rgb_key.transparent_colour.green = 0x0202;
  rgb_key.transparent_colour.blue = 0x0303;

  const struct {
    const char* name;
    Picture pic;
    Bytes rgba;
  } cases[] = {
      // Two rows so a flipped picture shows: red, green above blue, half-transparent white.
      {"rgba 8", picture(2, 2, PNG_COLOR_TYPE_RGBA, 8, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}),
       {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128}},
      {"rgb 8 gets opaque alpha", picture(1, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), {1, 2, 3, 255, 4, 5, 6, 255}},
      {"palette with tRNS", palette, {0, 0, 255, 255, 255, 0, 0, 255, 0, 255, 0, 40}},
      {"grey 1 bit", picture(3, 1, PNG_COLOR_TYPE_GRAY, 1, {1, 0, 1}),
       {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
      {"grey 4 bits", picture(2, 1, PNG_COLOR_TYPE_GRAY, 4, {0, 5}), {0, 0, 0, 255, 85, 85, 85, 255}},
      {"grey with a transparent value", grey_key, {9, 9, 9, 0, 200, 200, 200, 255}},
      {"grey alpha 8", picture(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {70, 30}), {70, 70, 70, 30}},
      {"grey alpha 16", picture(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {0xFFFF, 0x8080}), {255, 255, 255, 128}},
      {"rgba 16", picture(1, 1, PNG_COLOR_TYPE_RGBA, 16, {0xFFFF, 0, 0x8080, 0x0101}), {255, 0, 128, 1}},
      {"rgb 16 with a transparent colour", rgb_key, {1, 2, 3, 0, 255, 0, 128, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes file = png_writer::encode(c.pic);
    ASSERT_FALSE(file.empty());
    const PngImage image = decode_png(file.data(), file.size());
    EXPECT_EQ(image.width, c.pic.width);
    EXPECT_EQ(image.height, c.pic.height);
    EXPECT_EQ(image.pixels, c.rgba);
  }
}

TEST(PngDecode, InterlacedEqualsPlain) {
  // 11 x 9 leaves every Adam7 pass a part of the picture, some of them ragged.
  Picture plain = picture(11, 9, PNG_COLOR_TYPE_RGBA, 8, {});
  for (int i = 0; i < 11 * 9 * 4; ++i) plain.samples.push_back(static_cast<uint16_t>((i * 37) % 256));
  Picture interlaced = plain;
  interlaced.interlaced = true;
  const Bytes a = png_writer::encode(plain), b = png_writer::encode(interlaced);
  ASSERT_NE(a, b);
  const PngImage from_plain = decode_png(a.data(), a.size());
  const PngImage from_interlaced = decode_png(b.data(), b.size());
  ASSERT_EQ(from_plain.pixels.size(), 11u * 9 * 4);
  EXPECT_EQ(from_plain.pixels, Bytes(plain.samples.begin(), plain.samples.end()));
  EXPECT_EQ(from_interlaced.pixels, from_plain.pixels);
  EXPECT_EQ(from_interlaced.width, 11);
}

TEST(PngDecode, DamagedOrOversizedFilesGiveAnEmptyImage) {
  const Bytes good = png_writer::encode(picture(4, 4, PNG_COLOR_TYPE_RGB, 8, std::vector<uint16_t>(48, 77)));
  ASSERT_FALSE(decode_png(good.data(), good.size()).empty());
  const size_t idat = chunk_data(good, "IDAT");
  const size_t ihdr = chunk_data(good, "IHDR");
  ASSERT_GT(idat, 0u);

  Bytes bad_crc = good;
  bad_crc[idat] ^= 0x01;
  Bytes cut = good;
  cut.resize(idat + 3);
  Bytes no_end = good;
  no_end.resize(no_end.size() - 12);  // IEND gone
  Bytes bad_signature = good;
  bad_signature[1] = 'Q';
  // Pixel data that inflates wrongly, with a valid checksum, so only zlib can tell.
  Bytes bad_stream = good;
  bad_stream[idat + 2] ^= 0xFF;
  fix_crc(bad_stream, idat, (size_t{good[idat - 6]} << 8) | good[idat - 5]);
  // A grey 1-bit picture one pixel wider than the largest side accepted: small, and valid.
  const Bytes too_wide = png_writer::encode(picture(PNG_MAX_SIDE + 1, 1, PNG_COLOR_TYPE_GRAY, 1, {}));
  // Colour type 2 with bit depth 3 is not a PNG.
  Bytes bad_depth = good;
  bad_depth[ihdr + 8] = 3;
  fix_crc(bad_depth, ihdr, 13);

  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"nothing", {}},
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"wrong signature", bad_signature},
      {"checksum mismatch", bad_crc},
      {"cut inside the pixel data", cut},
      {"no end chunk", no_end},
      {"damaged compressed stream", bad_stream},
      {"wider than the limit", too_wide},
      {"invalid bit depth", bad_depth},
  };
  for (const auto& c : cases) {
    ASSERT_FALSE(c.bytes.empty() && std::string(c.name) != "nothing");
    const PngImage image = decode_png(c.bytes.data(), c.bytes.size());
    EXPECT_TRUE(image.empty()) << c.name;
    EXPECT_EQ(image.width, 0) << c.name;
  }
  EXPECT_TRUE(decode_png(nullptr, 0).empty());
}

TEST(PngDecode, ASizeTheDataCannotHoldIsRefusedBeforeAllocating) {
  // A one-pixel file whose header is rewritten to announce 8192 x 8192 pixels (256 MB of RGBA).
  Bytes file = png_writer::encode(picture(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3}));
  const size_t ihdr = chunk_data(file, "IHDR");
  for (size_t side : {ihdr, ihdr + 4}) {
    file[side + 2] = PNG_MAX_SIDE >> 8;
    file[side + 3] = PNG_MAX_SIDE & 0xFF;
  }
  fix_crc(file, ihdr, 13);
  // The peak resident size would grow by the zero-filled buffer had it been allocated.
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  EXPECT_TRUE(decode_png(file.data(), file.size()).empty());
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes";
}

TEST(PngDecode, ReadsWholeFiles) {
  const Bytes file = png_writer::encode(picture(1, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30}));
  const std::string path = testing::TempDir() + "one_pixel.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
  EXPECT_EQ(read_png_file(path.c_str()).pixels, (Bytes{10, 20, 30, 255}));
  EXPECT_TRUE(read_png_file((testing::TempDir() + "missing.png").c_str()).empty());
  EXPECT_TRUE(read_png_file(testing::TempDir().c_str()).empty());  // a folder is not a file
}
