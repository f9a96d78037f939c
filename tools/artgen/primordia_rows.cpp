// primordia's files, named by the game's own resource list, and what makes each.
#include "primordia_rows.h"

#include <string>

#include "../../games/primordia/resources.h"
#include "primordia_art.h"

namespace artgen {

namespace {

// The game names its files from its working folder ("./res/..."); the pack from the run folder.
std::string run_path(const char* game_path) {
  // Strips a leading "./" only when it sits at position 0, so "./res/a.png" becomes "res/a.png"
  // and any other path passes through unchanged.
  std::string p = game_path;
  return p.rfind("./", 0) == 0 ? p.substr(2) : p;
}

// Each instantiation fixes its number at compile time, so it fits the one-int maker type while
// ignoring the argument it is given.
template <int N>
Canvas button_picture(int) {
  return meadow::button(N);
}
template <int N>
Canvas finger_picture(int) {
  return meadow::finger(N);
}

}  // namespace

std::vector<Row> primordia_rows() {
  using namespace primordia_files;
  std::vector<Row> rows = {
      sound(run_path(MUSIC), meadow::ember_loop),
      picture(run_path(BACKGROUND), meadow::backdrop),
      picture(run_path(TITLE), meadow::title_screen),
      picture(run_path(INSTRUCTIONS), meadow::instructions),
      picture(run_path(TREE), meadow::tree),
      picture(run_path(SELECTION), meadow::selection),
      picture(run_path(EYE_BAG), meadow::eye_bag),
      picture(run_path(PUPIL), meadow::pupil),
      picture(run_path(ARM), meadow::arm),
      picture(run_path(LEG), meadow::leg),
      picture(run_path(SHADOW), meadow::shadow),
      picture(run_path(HEART), meadow::heart),
      picture(run_path(SPLATTER), meadow::splatter),
      picture(run_path(FINGER_1), finger_picture<1>),
      picture(run_path(FINGER_2), finger_picture<2>),
      picture(run_path(HEAD_SLICE), meadow::head_slice),
      picture(run_path(BODY_SLICE), meadow::body_slice),
      picture(run_path(SMOKE), meadow::smoke),
      picture(run_path(GRID), meadow::grid),
      picture(run_path(FOCUS), meadow::focus),
  };
  const PictureMaker BUTTON_MAKERS[8] = {button_picture<1>, button_picture<2>, button_picture<3>, button_picture<4>,
                                        button_picture<5>, button_picture<6>, button_picture<7>, button_picture<8>};
  // i / 2 picks the button and i % 2 picks up or down, so i = 3 gives BUTTONS[1][1] drawn by
  // button_picture<4>, matching the header's numbering of 1..8.
  for (int i = 0; i < 8; ++i) rows.push_back(picture(run_path(BUTTONS[i / 2][i % 2]), BUTTON_MAKERS[i]));
  // Numbered series: the first file of each names the series ("01" stands for the number).
  auto series = [](const char* first, int count, SoundMaker make) {
    std::string p = run_path(first);
    // The last "01" becomes "%02d"; a first path without "01" makes rfind return npos, and replace
    // then throws std::out_of_range.
    return sounds(p.replace(p.rfind("01"), 2, "%02d"), count, make);
  };
  // SAMPLES is read as one run: 0–4 shuffle, 5–13 squirm, 14–18 squish and 19 heartbeat, so each
  // start index is the previous start plus its count.
  rows.push_back(series(SAMPLES[0], 5, meadow::shuffle));
  rows.push_back(series(SAMPLES[5], 9, meadow::squirm));
  rows.push_back(series(SAMPLES[14], 5, meadow::squish));
  rows.push_back(sound(run_path(SAMPLES[19]), meadow::heartbeat));
  return rows;
}

}  // namespace artgen
