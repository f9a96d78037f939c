// The TGA decoder and the texture loader's checks, on pictures written by the test itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tga.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 2 x 2 picture, top row first: red, green / blue, white with alpha 0x80 on white.
const uint8_t kTopRows[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 0x80}};

// Builds the 18-byte TGA header: image type at byte 2, width and height little-endian at bytes 12
// to 15, bits per pixel at 16 and the descriptor at 17, with the ID length and colour map left at
// zero; a width of 2 gives the bytes 2, 0.
Bytes header(uint8_t type, int16_t w, int16_t h, uint8_t bits, uint8_t descriptor) {
  return {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
          static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>((w >> 8) & 0xFF),
          static_cast<uint8_t>(h & 0xFF), static_cast<uint8_t>((h >> 8) & 0xFF), bits, descriptor};
}

void put_pixel(Bytes& out, const uint8_t* rgba, uint8_t bits) {
  // TGA stores blue, green, red and then alpha, so the RGBA bytes are reordered; at 24 bits the
  // alpha is dropped.
  out.insert(out.end(), {rgba[2], rgba[1], rgba[0]});
  if (bits == 32) out.push_back(rgba[3]);
}

// The 2 x 2 picture, uncompressed, stored top-first or bottom-first.
Bytes raw_picture(uint8_t bits, bool top_left) {
  // Descriptor bit 0x20 marks a top-left origin; without it, rows are stored bottom row first.
  Bytes out = header(2, 2, 2, bits, top_left ? 0x20 : 0x00);
  // Bottom-first order writes pixels 2 and 3 and then 0 and 1: the rows swap, but each row stays
  // left to right.
  const int order[4] = {top_left ? 0 : 2, top_left ? 1 : 3, top_left ? 2 : 0, top_left ? 3 : 1};
  for (int i : order) put_pixel(out, kTopRows[i], bits);
  return out;
}

std::string write_file(const std::string& name, const Bytes& bytes) {
  const std::string path = testing::TempDir() + name;
  // Binary mode keeps the bytes exact, and the temporary stream closes at the end of the
  // statement, so the file is complete before anything reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Whatever the input, the decoder must give top-row-first RGBA at 32 bits; 24-bit sources get
// alpha 255.
void expect_picture(const TgaImage& image, uint8_t bits) {
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.bits_per_pixel, 32);
  ASSERT_EQ(image.pixels.size(), 16u);
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(image.pixels[i * 4 + k], kTopRows[i][k]) << i;
    EXPECT_EQ(image.pixels[i * 4 + 3], bits == 24 ? 255 : kTopRows[i][3]) << i;
  }
}

}  // namespace

TEST(TgaDecode, TrueColourVariantsGiveTopRowsFirstInRgba) {
  for (uint8_t bits : {uint8_t{24}, uint8_t{32}}) {
    for (bool top_left : {false, true}) {
      SCOPED_TRACE(testing::Message() << int(bits) << " bits, top-left " << top_left);
      const Bytes file = raw_picture(bits, top_left);
      TgaImage image;
      ASSERT_TRUE(image.decode(file.data(), file.size()));
      expect_picture(image, bits);
    }
  }
}

TEST(TgaDecode, RunLengthEqualsRaw) {
  // Bottom-left origin: the file's first row is the picture's bottom row (blue, white).
  Bytes file = header(10, 2, 2, 32, 0x00);
  // A packet byte's top bit selects a run or a raw packet, and its low seven bits hold the count
  // minus one, so 0x00 is one raw pixel.
  file.push_back(0x00);  // raw packet of 1
  put_pixel(file, kTopRows[2], 32);
  file.push_back(0x00);
  put_pixel(file, kTopRows[3], 32);
  file.push_back(0x01);  // raw packet of 2
  put_pixel(file, kTopRows[0], 32);
  put_pixel(file, kTopRows[1], 32);
  TgaImage image;
  ASSERT_TRUE(image.decode(file.data(), file.size()));
  expect_picture(image, 32);

  // A run packet repeats one pixel; one running past the end is cut at the last pixel.
  Bytes runs = header(10, 3, 1, 24, 0x20);
  // 0x80 | 126 announces a run of 127, but the 3 x 1 picture takes only 3 pixels.
  runs.push_back(0x80 | 126);  // 127 copies announced, 3 fit
  put_pixel(runs, kTopRows[1], 24);
  TgaImage green;
  ASSERT_TRUE(green.decode(runs.data(), runs.size()));
  ASSERT_EQ(green.pixels.size(), 12u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(green.pixels[i * 4 + 1], 255);
}

TEST(TgaDecode, GreyPicturesKeepOneBytePerPixel) {
  // Type 3 is uncompressed grey, kept at one byte per pixel rather than expanded.
  Bytes file = header(3, 2, 1, 8, 0x20);
  file.insert(file.end(), {10, 200});
  TgaImage image;
  ASSERT_TRUE(image.decode(file.data(), file.size()));
  EXPECT_EQ(image.bits_per_pixel, 8);
  EXPECT_EQ(image.pixels, (Bytes{10, 200}));
}

TEST(TgaDecode, DamagedOrUnsupportedFilesAreRefused) {
  Bytes truncated = raw_picture(32, true);
  truncated.resize(truncated.size() - 1);
  // A 4 x 4 picture needs 16 pixels, but the packet supplies only one.
  Bytes rle_cut = header(10, 4, 4, 32, 0);
  rle_cut.push_back(0x03);  // raw packet of 4 with one pixel present
  put_pixel(rle_cut, kTopRows[0], 32);
  // 32767 x 32767 x 4 bytes is about 4.3 billion, against one run packet of at most 128 pixels.
  Bytes huge = header(10, 32767, 32767, 32, 0);  // 4 GB announced by a 23-byte file
  huge.push_back(0xFF);
  put_pixel(huge, kTopRows[0], 32);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"short header", Bytes(10, 0)},
      {"colour-mapped type", header(1, 2, 2, 8, 0)},
      {"16 bits", header(2, 2, 2, 16, 0)},
      {"run-length grey", header(10, 2, 2, 8, 0)},
      {"zero width", header(2, 0, 2, 32, 0)},
      {"negative height", header(2, 2, -2, 32, 0)},
      {"pixels cut short", truncated},
      {"run-length cut short", rle_cut},
      {"size beyond the data", huge},
  };
  for (const auto& c : cases) {
    TgaImage image;
    EXPECT_FALSE(image.decode(c.bytes.data(), c.bytes.size())) << c.name;
    // A refused file leaves no pixels behind.
    EXPECT_TRUE(image.pixels.empty()) << c.name;
  }
}

TEST(TgaLoader, ChecksAndConsoleLines) {
  // The upper-case .TGA extension is accepted.
  const std::string rgb = write_file("pic.TGA", raw_picture(24, false));
  Bytes grey_bytes = header(3, 1, 1, 8, 0);
  grey_bytes.push_back(7);
  const std::string grey = write_file("grey.tga", grey_bytes);
  const std::string other = write_file("pic.png", raw_picture(24, false));
  const std::string no_dot = testing::TempDir() + "picture";
  // The renamed file has no dot at all, and the pic.png case below writes the file again because
  // this one was renamed away.
  std::rename(other.c_str(), no_dot.c_str());
  const std::string missing = testing::TempDir() + "missing.tga";

  const struct {
    std::string path;
    TgaLoadStatus status;
    std::string tail;
  } cases[] = {
      {rgb, TgaLoadStatus::OK, "2x2:4"},  // upper-case extension loads
      {grey, TgaLoadStatus::BAD_DEPTH, "Error: Incorrect bit depth."},
      {write_file("pic.png", raw_picture(24, false)), TgaLoadStatus::NOT_TGA, "Error: not a .tga image."},
      {no_dot, TgaLoadStatus::NOT_TGA, "Error: not a .tga image."},
      {missing, TgaLoadStatus::CANNOT_READ, "Error: Cannot read file."},
  };
  for (const auto& c : cases) {
    TgaImage image;
    testing::internal::CaptureStdout();
    EXPECT_EQ(prepare_tga_texture(c.path.c_str(), image, true), c.status) << c.path;
    // Verbose output is a leading newline, "Loading texture" with the path and "...", then the
    // result with no trailing newline.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nLoading texture " + c.path + "..." + c.tail);

    TgaImage quiet;
    testing::internal::CaptureStdout();
    // With verbose off, nothing is printed, even on failure.
    prepare_tga_texture(c.path.c_str(), quiet, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.path;
  }
}

TEST(TgaLoader, ConsoleLinesAreFlushedAsPrinted) {
  // A child whose standard output is a pipe prints the lines and ends without flushing its
  // buffers: only lines already flushed reach the pipe.
  const std::string missing = testing::TempDir() + "missing.tga";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The child sends standard output into the pipe and leaves through _exit, which skips flushing
  // stdio buffers, so only what prepare_tga_texture flushed itself reaches the parent.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    TgaImage image;
    prepare_tga_texture(missing.c_str(), image, true);
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  // read returns 0 only once every write end is closed, which is why the parent closed its own
  // copy first.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(out, "\nLoading texture " + missing + "...Error: Cannot read file.");
}

TEST(TgaDecode, SkipsTheIdentificationField) {
  for (uint8_t id_length : {uint8_t{1}, uint8_t{7}, uint8_t{255}}) {
    Bytes file = raw_picture(32, true);
    // Byte 0 holds the ID length, and that many bytes are inserted after the 18-byte header,
    // before the pixels; 255 is the largest length one byte allows.
    file[0] = id_length;
    file.insert(file.begin() + 18, id_length, uint8_t{0x5A});
    TgaImage image;
    ASSERT_TRUE(image.decode(file.data(), file.size())) << int(id_length);
    expect_picture(image, 32);
  }
}
