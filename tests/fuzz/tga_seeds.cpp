// Writes the TGA fuzzer's seed corpus: one small valid picture per variant the decoder accepts
// (types 2, 3 and 10; 8, 24 and 32 bits; both row orders) and one with an ID field.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "seed_folder.h"
#include "tga_writer.h"

int main(int argc, char** argv) {
  const std::string dir = seed_folder(argc, argv);
  if (dir.empty()) return 2;

  // 5 x 3 pixels: a run of equal pixels for the repeat packets, distinct ones for raw packets,
  // and varying alpha.
  tga_writer::Picture pic(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      pic.set(x, y, static_cast<uint8_t>(40 * x), static_cast<uint8_t>(80 * y), x < 3 ? 200 : 10,
              static_cast<uint8_t>(255 - 50 * x));

  struct Seed {
    const char* name;
    tga_writer::Format format;
  };
  const Seed seeds[] = {
      {"rgb24_bottom.tga", {2, 24, false}}, {"rgba32_top.tga", {2, 32, true}},
      {"grey8_bottom.tga", {3, 8, false}},  {"grey8_top.tga", {3, 8, true}},
      {"rle24_top.tga", {10, 24, true}},    {"rle32_bottom.tga", {10, 32, false}},
  };
  bool ok = true;
  for (const Seed& s : seeds) {
    ok = tga_writer::write_file(dir + "/" + s.name, tga_writer::encode(pic, s.format)) && ok;
  }
  // An ID field of four bytes right after the header.
  std::vector<uint8_t> with_id = tga_writer::encode(pic, {2, 32, false});
  with_id[0] = 4;
  with_id.insert(with_id.begin() + 18, {'s', 'e', 'e', 'd'});
  ok = tga_writer::write_file(dir + "/rgba32_with_id.tga", with_id) && ok;
  if (!ok) std::fprintf(stderr, "cannot write the seeds into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
