// Writes the byte-range loading fuzzer's seed corpus: each small sound of sound_seed_list.h behind
// the 8-byte (offset, length) prefix that range_fuzz reads, for the whole file, a range inside
// it and a range that runs past its end.
#include <cstdio>

#include "seed_folder.h"
#include "sound_seed_list.h"

namespace {

void put32(sound_seeds::Bytes& out, uint32_t v) {
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = seed_folder(argc, argv);
  if (dir.empty()) return 2;
  const auto seeds = sound_seeds::make(dir / "scratch");
  bool ok = !seeds.empty();
  for (const auto& [name, bytes] : seeds) {
    // The sound sits after 16 bytes of padding, as a sound packed inside a larger file.
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    const uint32_t ranges[][2] = {{0, 0}, {16, 0}, {16, size}, {16, size / 2}, {16, size + 100}};
    int n = 0;
    for (const auto& r : ranges) {
      sound_seeds::Bytes input;
      put32(input, r[0]);
      put32(input, r[1]);
      input.insert(input.end(), 16, 0xA5);
      input.insert(input.end(), bytes.begin(), bytes.end());
      ok = sound_seeds::save(dir / (name + "." + std::to_string(n++)), input) && ok;
    }
  }
  std::filesystem::remove_all(dir / "scratch");
  return ok ? 0 : 1;
}
