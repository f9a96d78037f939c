// artgen: draws and synthesises every picture, sound and music file of the suite and installs
// its fonts.   artgen [--force] [--quiet] [--timing] <run folder> [program ...]
#include <cstdio>
#include <cstring>

#include "pack.h"

int main(int argc, char** argv) {
  artgen::RunOptions options;
  bool have_root = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--force") == 0) options.force = true;
    else if (std::strcmp(argv[i], "--quiet") == 0) options.quiet = true;
    else if (std::strcmp(argv[i], "--timing") == 0) options.timing = true;
    else if (!have_root) options.out_root = argv[i], have_root = true;
    else options.programs.push_back(argv[i]);
  }
  if (!have_root) {
    std::fprintf(stderr, "usage: artgen [--force] [--quiet] [--timing] <run folder> [program ...]\n");
    return 2;
  }
  return artgen::generate(artgen::all_programs(), options) ? 0 : 1;
}
