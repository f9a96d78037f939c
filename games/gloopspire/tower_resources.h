// Every file gloopspire and coilspire read, once: the loader, the art generator and the art tests
// all take their paths from here.
#pragma once

#include "resource_list.h"

// Sound slots of the bank: sixteen squeaks, thirteen win sounds, the music stream after them.
constexpr int SQUEAK_FIRST_SLOT = 0;
constexpr int SQUEAK_COUNT = 16;
constexpr int WIN_FIRST_SLOT = 16;
constexpr int WIN_COUNT = 13;

namespace tower_files {

using K = ResourceKind;

inline constexpr ResourceFile BACKGROUND{"./res/images/background.tga", K::PICTURE};
inline constexpr ResourceFile TITLE{"./res/images/titlescreen.tga", K::PICTURE};
inline constexpr ResourceFile INSTRUCTIONS{"./res/images/instructions.tga", K::PICTURE};
inline constexpr ResourceFile CLOUD{"./res/images/cloud01.tga", K::PICTURE};
inline constexpr ResourceFile TOWER_BALL{"./res/images/mass_shinyball.tga", K::PICTURE};
inline constexpr ResourceFile GOO_BALL{"./res/images/mass_massdude.tga", K::PICTURE};
inline constexpr ResourceFile SPRING{"./res/images/spring_goo.tga", K::PICTURE};
inline constexpr ResourceFile SELECTOR{"./res/images/selector.tga", K::PICTURE};
inline constexpr ResourceFile ARROW{"./res/images/arrow.tga", K::PICTURE};
inline constexpr ResourceFile SQUEAKS{"./res/audio/batsqueak%02d.mp3", K::SOUND, SQUEAK_FIRST_SLOT, SQUEAK_COUNT};
inline constexpr ResourceFile WINS{"./res/audio/win%02d.mp3", K::SOUND, WIN_FIRST_SLOT, WIN_COUNT};
inline constexpr ResourceFile MUSIC{"./res/audio/loop_Orvaldi_Tangolino.mp3", K::MUSIC};
inline constexpr ResourceFile FONT{"./res/fonts/Cookies.ttf", K::FONT};

inline constexpr ResourceFile ALL[] = {BACKGROUND, TITLE, INSTRUCTIONS, CLOUD, TOWER_BALL, GOO_BALL,
                                       SPRING, SELECTOR, ARROW, SQUEAKS, WINS, MUSIC, FONT};

}  // namespace tower_files
