// Writes the PNG fuzzer's seed corpus: one small valid picture per colour type and bit depth,
// with and without a transparent colour, plain and interlaced.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "seed_folder.h"
#include "png_writer.h"

namespace {

// An empty encoding also counts as a failure, so a picture the writer refuses is reported.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return !bytes.empty() && static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = seed_folder(argc, argv);
  if (dir.empty()) return 2;

  const struct {
    const char* name;
    int color_type;
    int depth;
  } kinds[] = {
      {"grey1", PNG_COLOR_TYPE_GRAY, 1},       {"grey4", PNG_COLOR_TYPE_GRAY, 4},
      {"grey8", PNG_COLOR_TYPE_GRAY, 8},       {"grey16", PNG_COLOR_TYPE_GRAY, 16},
      {"greyalpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8}, {"greyalpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8},         {"rgb16", PNG_COLOR_TYPE_RGB, 16},
      {"rgba8", PNG_COLOR_TYPE_RGBA, 8},       {"rgba16", PNG_COLOR_TYPE_RGBA, 16},
      {"palette2", PNG_COLOR_TYPE_PALETTE, 2}, {"palette8", PNG_COLOR_TYPE_PALETTE, 8},
  };
  bool ok = true;
  for (const auto& kind : kinds) {
    for (bool interlaced : {false, true}) {
      png_writer::Picture pic;
      pic.width = 7;  // odd sizes leave the interlace passes ragged
      pic.height = 5;
      pic.color_type = kind.color_type;
      pic.bit_depth = kind.depth;
      pic.interlaced = interlaced;
      // Palette samples stop at index 2 because the palette has three entries; the other kinds use
      // the full range, e.g. 15 at depth 4 and 65535 at depth 16.
      const int max = kind.color_type == PNG_COLOR_TYPE_PALETTE ? 2 : (1 << kind.depth) - 1;
      const int samples = pic.width * pic.height * png_writer::channels(kind.color_type);
      // Multiplying by 7919 scatters values across the range. For grey1, 7919 is odd, so samples
      // alternate 0, 1.
      for (int i = 0; i < samples; ++i) pic.samples.push_back(static_cast<uint16_t>((i * 7919) % (max + 1)));
      if (kind.color_type == PNG_COLOR_TYPE_PALETTE) {
        pic.palette = {{255, 0, 0}, {0, 200, 0}, {10, 20, 250}};
        // Only the first two palette entries get alpha values given here.
        pic.palette_alpha = {255, 90};
      } else if (!(kind.color_type & PNG_COLOR_MASK_ALPHA) && interlaced) {
        pic.has_transparent_colour = true;  // a transparent colour on the alpha-less kinds
        pic.transparent_colour.gray = pic.samples[0];
        pic.transparent_colour.red = pic.samples[0];
      }
      const std::string name = std::string(kind.name) + (interlaced ? "_interlaced" : "") + ".png";
      // The write comes before && ok so that later seeds are still written after a failure.
      ok = write_file(dir + "/" + name, png_writer::encode(pic)) && ok;
    }
  }
  if (!ok) std::fprintf(stderr, "cannot write the seeds into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
