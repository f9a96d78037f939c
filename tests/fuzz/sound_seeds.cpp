// Writes the sound decoder fuzzer's seed corpus: the small sounds of sound_seed_list.h as they are.
#include <cstdio>

#include "seed_folder.h"
#include "sound_seed_list.h"

int main(int argc, char** argv) {
  const std::filesystem::path dir = seed_folder(argc, argv);
  if (dir.empty()) return 2;
  const auto seeds = sound_seeds::make(dir / "scratch");
  bool ok = !seeds.empty();
  for (const auto& [name, bytes] : seeds) ok = sound_seeds::save(dir / name, bytes) && ok;
  std::filesystem::remove_all(dir / "scratch");
  return ok ? 0 : 1;
}
