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

namespace artgen {

namespace {

const FontFile DISPLAY_FACE{style::DISPLAY_FONT, style::DISPLAY_FONT_LICENCE, style::DISPLAY_FONT_PACKAGE};

// gloopspire and coilspire read the same files. (The music comes first: it takes longest to
// make, and rows are made in parallel in table order.)
std::vector<Row> tower_rows() {
  return {
      sound("res/audio/loop_Orvaldi_Tangolino.mp3", tower::tango_loop),
      picture("res/images/background.tga", tower::background),
      picture("res/images/titlescreen.tga", tower::title_screen),
      picture("res/images/instructions.tga", tower::instructions),
      picture("res/images/cloud01.tga", tower::cloud),
      picture("res/images/mass_shinyball.tga", tower::shiny_ball),
      picture("res/images/mass_massdude.tga", tower::goo_dude),
      picture("res/images/spring_goo.tga", tower::spring),
      picture("res/images/selector.tga", tower::selector),
      picture("res/images/arrow.tga", tower::arrow),
      sounds("res/audio/batsqueak%02d.mp3", 16, tower::squeak),
      sounds("res/audio/win%02d.mp3", 13, tower::win_jingle),
      font("res/fonts/Cookies.ttf", DISPLAY_FACE),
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
