// artgen: draws and synthesises every picture, sound and music file of the suite and installs
// its fonts.   artgen [--force] [--quiet] [--timing] <run folder> [program ...]
// Also the programs' menu icons:   artgen [--quiet] --icons <icon folder> [program ...]
#include <cstdio>
#include <cstring>

#include "icons.h"
#include "pack.h"

namespace {

const char USAGE[] =
    "usage: artgen [--force] [--quiet] [--timing] <run folder> [program ...]\n"
    "       artgen [--quiet] --icons <icon folder> [program ...]\n"
    "Writes every program's pictures, sounds and font into <run folder>/<program>/.\n"
    "  --icons   write the menu icons instead, as <icon folder>/hicolor/<size>/apps/*.png\n"
    "  --force   overwrite files that were replaced by hand\n"
    "  --quiet   print nothing but errors\n"
    "  --timing  print the processor time each file took to make\n"
    "  --help    print this text\n";

}  // namespace

int main(int argc, char** argv) {
  artgen::RunOptions options;
  bool have_root = false;
  bool icons = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--force") == 0) options.force = true;
    else if (std::strcmp(argv[i], "--quiet") == 0) options.quiet = true;
    else if (std::strcmp(argv[i], "--timing") == 0) options.timing = true;
    else if (std::strcmp(argv[i], "--icons") == 0) icons = true;
    else if (argv[i][0] == '-') {
      // An unknown option is never taken for the run folder.
      std::fprintf(stderr, "artgen: unknown option %s\n%s", argv[i], USAGE);
      return 2;
    } else if (!have_root) options.out_root = argv[i], have_root = true;
    else options.programs.push_back(argv[i]);
  }
  if (!have_root) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  if (icons) return artgen::write_icons(options.out_root, options.programs, options.quiet) ? 0 : 1;
  return artgen::generate(artgen::all_programs(), options) ? 0 : 1;
}
