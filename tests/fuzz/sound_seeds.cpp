// Writes the sound decoder fuzzer's seed corpus: the small sounds of sound_seed_list.h as they are.
#include <cstdio>

#include "sound_seed_list.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const auto seeds = sound_seeds::make(dir / "scratch");
  bool ok = !seeds.empty();
  for (const auto& [name, bytes] : seeds) ok = sound_seeds::save(dir / name, bytes) && ok;
  std::filesystem::remove_all(dir / "scratch");
  return ok ? 0 : 1;
}
