// bellyburst's table: every file the game's resource list names, and what makes each.
#include "../../games/bellyburst/belly_resources.h"
#include "belly_art.h"
#include "pack.h"
#include "style.h"

namespace artgen::belly {

namespace {

// The resource list's paths are relative to the run folder ("./res/...").
std::string in_pack(const char* path) { return path + 2; }

template <int N>
Sound click_number(int) {
  return click(N);
}
template <int N>
Canvas disease_number(int) {
  return disease(N);
}

}  // namespace

std::vector<Row> rows() {
  namespace f = belly_files;
  const FontFile face{style::DISPLAY_FONT, style::DISPLAY_FONT_LICENCE, style::DISPLAY_FONT_PACKAGE};
  // The file numbers of the six click slots (there is no click04).
  constexpr SoundMaker CLICKS[f::CLICK_COUNT] = {click_number<1>, click_number<2>, click_number<3>,
                                                 click_number<7>, click_number<5>, click_number<6>};
  constexpr PictureMaker DISEASES[7] = {disease_number<1>, disease_number<2>, disease_number<3>, disease_number<4>,
                                        disease_number<5>, disease_number<6>, disease_number<7>};
  std::vector<Row> out = {
      sound(in_pack(f::MUSIC), swirl_loop),  // slowest first: rows run in parallel in order
      picture(in_pack(f::BACKGROUND), background),
      picture(in_pack(f::TITLE), title_screen),
      picture(in_pack(f::INSTRUCTIONS), instructions),
      picture(in_pack(f::BUBBLE), bubble),
      picture(in_pack(f::MOUSE_GOO), mouse_goo),
      picture(in_pack(f::SELECTION), selection),
      picture(in_pack(f::SPECIAL_GLOW), special_glow),
      picture(in_pack(f::HEAD), head),
      picture(in_pack(f::ARM_RIGHT), arm_right),
      picture(in_pack(f::ARM_LEFT), arm_left),
      picture(in_pack(f::LEG_RIGHT), leg_right),
      picture(in_pack(f::LEG_LEFT), leg_left),
      picture(in_pack(f::SMOKE), smoke),
      picture(in_pack(f::BURST), burst_streak),
      sounds("res/audio/bubble_merge_%02d.wav", f::MERGE_COUNT, merge),
      sounds("res/audio/bubble_pop_%02d.wav", f::POP_COUNT, pop),
      sounds("res/audio/chain%02d.wav", f::CHAIN_COUNT, chain),
      font(in_pack(f::FONT), face),
  };
  for (int i = 0; i < 7; ++i) out.push_back(picture(in_pack(f::OVERLAYS[i]), DISEASES[i]));
  for (int i = 0; i < f::CLICK_COUNT; ++i) out.push_back(sound(in_pack(f::SAMPLES[f::CLICK_SLOT + i]), CLICKS[i]));
  return out;
}

}  // namespace artgen::belly
