// Writes the sample program's pictures into <run folder>/res/images/, one TGA variant each.
#include <cstdio>
#include <filesystem>
#include <string>

#include "sample_look.h"
#include "tga_writer.h"

namespace {

using sample_look::Colour;
using tga_writer::Format;
using tga_writer::Picture;

// Side of each full picture; the sample tests' filtering margin assumes a 64-pixel picture
// stretched over the 800-pixel window.
constexpr int SIZE = 64;

// Casts each int channel of a sample_look colour to the byte fill_rect takes.
void fill(Picture& p, int x, int y, int w, int h, Colour c) {
  p.fill_rect(x, y, w, h, static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b));
}

bool write(const std::string& dir, const char* name, const Picture& p, Format f) {
  const std::string path = dir + "/" + name;
  // Prints the failing path on stderr and returns false, so main can report status 1.
  if (!tga_writer::write_file(path, tga_writer::encode(p, f))) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <run folder>\n", argv[0]);
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/res/images";
  // Creates res/images and any missing parent folders.
  std::filesystem::create_directories(dir);

  Picture title(SIZE, SIZE);
  fill(title, 0, 0, SIZE, SIZE / 2, sample_look::TITLE_TOP);
  // Red top half and white bottom half let the tests catch a title drawn upside down.
  fill(title, 0, SIZE / 2, SIZE, SIZE / 2, sample_look::TITLE_BOTTOM);

  Picture instructions(SIZE, SIZE);
  fill(instructions, 0, 0, SIZE / 2, SIZE, sample_look::INSTRUCTIONS_LEFT);
  fill(instructions, SIZE / 2, 0, SIZE / 2, SIZE, sample_look::INSTRUCTIONS_RIGHT);

  Picture background(SIZE, SIZE);
  fill(background, 0, 0, SIZE, SIZE, sample_look::BACKGROUND);

  // White, so the tint set when drawing alone decides the marker's colour.
  Picture marker(8, 8);
  marker.fill_rect(0, 0, 8, 8, 255, 255, 255);

  // Each file uses a different TGA variant (type 2 uncompressed or 10 run-length, 24 or 32 bits,
  // row order), so the loader meets each; && stops at the first failed write.
  const bool ok = write(dir, "titlescreen.tga", title, {2, 24, false}) &&
                  write(dir, "instructions.tga", instructions, {10, 32, true}) &&
                  write(dir, "background.tga", background, {2, 32, true}) &&
                  write(dir, "marker.tga", marker, {10, 24, false});
  return ok ? 0 : 1;
}
