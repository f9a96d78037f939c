// shovehall's table: every file of its resource list and what makes it.
#include <string>

#include "pack.h"
#include "shove_art.h"
#include "shove_resources.h"

namespace artgen::shove {

namespace {

// The game's paths start with "./"; rows are relative to the run folder.
std::string rel(const char* path) {
  const std::string p = path;
  // Only a "./" at the very start is cut, since rfind from position 0 tests just the prefix:
  // "./art/a.png" becomes "art/a.png", and a path without the prefix is returned unchanged.
  return p.rfind("./", 0) == 0 ? p.substr(2) : p;
}

// Picture rows take the table entry's path made relative, paired with the maker that draws it.
Row pic(const shove_files::Picture& p, PictureMaker make) { return picture(rel(p.path), make); }

// Member n of a family of makers, as a single file's maker.
template <PictureMaker MAKE, int N>
Canvas nth(int) {
  // N is fixed at compile time and the runtime argument is ignored, so nth<fire, 3> always calls
  // fire(3).
  return MAKE(N);
}
// Same binding for sound makers; it is told apart from the picture version by the type of its MAKE
// parameter.
template <SoundMaker MAKE, int N>
Sound nth(int) {
  return MAKE(N);
}

}  // namespace

std::vector<Row> rows() {
  using namespace shove_files;
  // Table slots count from 0 but the families count from 1, so FIRES[i] gets nth<fire, i + 1>, and
  // each sample family likewise starts at 1.
  return {
      sound(rel(MUSIC), adagio),  // slowest first
      pic(FACES[0], face<0, 0>), pic(FACES[1], face<0, 1>), pic(FACES[2], face<1, 0>),
      pic(FACES[3], face<1, 1>), pic(FACES[4], face<2, 0>), pic(FACES[5], face<2, 1>),
      pic(FACES[6], face<3, 0>), pic(FACES[7], face<3, 1>), pic(FACES[8], face<4, 0>),
      pic(FACES[9], face<4, 1>), pic(FACES[10], face<5, 0>), pic(FACES[11], face<5, 1>),
      pic(BODIES[0], body<0>), pic(BODIES[1], body<1>), pic(BODIES[2], body<2>),
      pic(BODIES[3], body<3>), pic(BODIES[4], body<4>), pic(BODIES[5], body<5>),
      pic(MOUTHS[0], mouth<0>), pic(MOUTHS[1], mouth<1>), pic(MOUTHS[2], mouth<2>),
      pic(GUN_LEFT, gunhand_left), pic(GUN_RIGHT, gunhand_right),
      pic(FIRES[0], nth<fire, 1>), pic(FIRES[1], nth<fire, 2>), pic(FIRES[2], nth<fire, 3>),
      pic(FIRES[3], nth<fire, 4>), pic(FIRES[4], nth<fire, 5>),
      pic(SELECTOR, light_shaft), pic(SELECTED, selected), pic(BACKER, the_hall),
      pic(GROUNDPLANE, floor_plane), pic(TITLE, title_screen),
      picture(rel(OPTION_CARD), option_card),
      sound(rel(SAMPLES[0]), nth<fire_start, 1>), sound(rel(SAMPLES[1]), nth<fire_start, 2>),
      sound(rel(SAMPLES[2]), nth<fire_start, 3>), sound(rel(SAMPLES[3]), nth<fire_start, 4>),
      sound(rel(SAMPLES[4]), fire_loop),
      sound(rel(SAMPLES[5]), nth<distant_explosion, 1>), sound(rel(SAMPLES[6]), nth<distant_explosion, 2>),
      sound(rel(SAMPLES[7]), nth<distant_explosion, 3>),
      sound(rel(SAMPLES[8]), nth<crowd_ooo, 1>), sound(rel(SAMPLES[9]), nth<crowd_ooo, 2>),
  };
}

}  // namespace artgen::shove
