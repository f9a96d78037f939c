// The per-program tables: every file each program reads, and what makes it.
// A later program adds its table here; its pictures and sounds live in their own files.
#include "belly_art.h"
#include "pack.h"
#include "primordia_rows.h"
#include "shove_art.h"
#include "style.h"
#include "petal_art.h"
#include "puff_art.h"
#include "tower_art.h"
#include "tower_resources.h"

namespace artgen {

namespace {

const FontFile DISPLAY_FACE{style::DISPLAY_FONT, style::DISPLAY_FONT_LICENCE, style::DISPLAY_FONT_PACKAGE};

// gloopspire and coilspire read the same files, named by their resource list. (The music comes
// first: it takes longest to make, and rows are made in parallel in table order.)
std::vector<Row> tower_rows() {
  using namespace tower_files;
  return {
      sound(MUSIC, tower::tango_loop),
      picture(BACKGROUND, tower::background),
      picture(TITLE, tower::title_screen),
      picture(INSTRUCTIONS, tower::instructions),
      picture(CLOUD, tower::cloud),
      picture(TOWER_BALL, tower::shiny_ball),
      picture(GOO_BALL, tower::goo_dude),
      picture(SPRING, tower::spring),
      picture(SELECTOR, tower::selector),
      picture(ARROW, tower::arrow),
      sound(SQUEAKS, tower::squeak),
      sound(WINS, tower::win_jingle),
      font(FONT, DISPLAY_FACE),
  };
}

}  // namespace

const std::vector<ProgramPack>& all_programs() {
  static const std::vector<ProgramPack> PACKS = {
      {"gloopspire", tower_rows()},
      {"coilspire", tower_rows()},
      {"bellyburst", belly::rows()},
      {"primordia", primordia_rows()},
      {"shovehall", shove::rows()},
      {"petalrise", petal::rows()},
      {"puffquake", puff::rows()},
  };
  return PACKS;
}

}  // namespace artgen
