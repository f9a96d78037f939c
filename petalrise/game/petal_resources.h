// Every file petalrise reads, written once: the game's loaders, the art generator's rows and the
// art tests all take their paths from here. The title slide and the font are the engine's own
// names; the rest belong to the game. A numbered series ("%02d") stands for files 01..count.
#pragma once

#include "engine/app_state.h"
#include "engine/glyph_font.h"
#include "resource_list.h"

namespace petal_files {

using K = ResourceKind;

// The engine's title slide and text face.
inline constexpr ResourceFile TITLE_SLIDE{petal::TitleSlides::TITLE_SLIDE, K::PICTURE};
inline constexpr ResourceFile FONT{petal::FONT_PATH, K::FONT};

// Sky and scenery.
inline constexpr ResourceFile BACKGROUND{"./res/images/bg.png", K::PICTURE};
inline constexpr ResourceFile BACKGROUND_END{"./res/images/bgEnd.png", K::PICTURE};
inline constexpr ResourceFile GROUND{"./res/images/ground.png", K::PICTURE};
inline constexpr ResourceFile TUTORIAL_1{"./res/images/tutorial1.png", K::PICTURE};
inline constexpr ResourceFile TUTORIAL_2{"./res/images/tutorial2.png", K::PICTURE};
inline constexpr ResourceFile TUTORIAL_3{"./res/images/tutorial3.png", K::PICTURE};
inline constexpr ResourceFile CLOUD{"./res/images/cloud1.png", K::PICTURE};

// The HUD's energy bar.
inline constexpr ResourceFile BAR_BACK{"./res/images/pbar_back.png", K::PICTURE};
inline constexpr ResourceFile BAR_FRONT{"./res/images/pbar_front.png", K::PICTURE};

// The plant and its flowers.
inline constexpr ResourceFile LEAF{"./res/images/leaf1.png", K::PICTURE};
inline constexpr ResourceFile FLOWER_HEAD{"./res/images/flowerMain.png", K::PICTURE};
inline constexpr ResourceFile FLOWER_HEAD_SMILE{"./res/images/flowerMainSmile.png", K::PICTURE};
inline constexpr ResourceFile FLOWER_HEAD_THE_END{"./res/images/flowerMainTheEnd.png", K::PICTURE};
inline constexpr ResourceFile FLOWER_PETAL{"./res/images/flowerPetal.png", K::PICTURE};
inline constexpr ResourceFile FLOWER_PETAL_THE_END{"./res/images/flowerPetalTheEnd.png", K::PICTURE};
inline constexpr ResourceFile FLOWER_STEM{"./res/images/flowerStem.png", K::PICTURE};

// Falling kids and rocks, two animation frames each, and the bubble.
inline constexpr ResourceFile BOY_0{"./res/images/boy00.png", K::PICTURE};
inline constexpr ResourceFile BOY_1{"./res/images/boy01.png", K::PICTURE};
inline constexpr ResourceFile GIRL_0{"./res/images/girl00.png", K::PICTURE};
inline constexpr ResourceFile GIRL_1{"./res/images/girl01.png", K::PICTURE};
inline constexpr ResourceFile ROCK_0{"./res/images/rock00.png", K::PICTURE};
inline constexpr ResourceFile ROCK_1{"./res/images/rock01.png", K::PICTURE};
inline constexpr ResourceFile BUBBLE{"./res/images/bubble.png", K::PICTURE};

// Seamless loops.
inline constexpr ResourceFile LOOP_PLANT_GROW{"./res/audio/loop_plantgrow.wav", K::SOUND};
inline constexpr ResourceFile LOOP_RAIN{"./res/audio/loop_rain.wav", K::SOUND};
inline constexpr ResourceFile LOOP_SUNNY{"./res/audio/loop_sunny.wav", K::SOUND};

// Effects, each set played as random variants.
inline constexpr ResourceFile PLANT_HURT{"./res/audio/planthurt_%02d.wav", K::SOUND, 0, 2};
inline constexpr ResourceFile FLOWER_SPAWN{"./res/audio/flowerspawn_%02d.wav", K::SOUND, 0, 6};
inline constexpr ResourceFile FLOWER_POOF{"./res/audio/flowerspawnpoof_%02d.wav", K::SOUND, 0, 3};
inline constexpr ResourceFile KID_SURPRISE{"./res/audio/kidsurprise_%02d.wav", K::SOUND, 0, 7};
inline constexpr ResourceFile BUBBLE_SPAWN{"./res/audio/bubblespawn_%02d.wav", K::SOUND, 0, 3};
inline constexpr ResourceFile CLAP{"./res/audio/clap01.wav", K::SOUND};

inline constexpr ResourceFile MUSIC{"./res/audio/EL_GIRADOR_SOLAR_loop.ogg", K::MUSIC};

inline constexpr ResourceFile LOOPS[] = {LOOP_PLANT_GROW, LOOP_RAIN, LOOP_SUNNY};
inline constexpr ResourceFile ALL[] = {
    TITLE_SLIDE, FONT, BACKGROUND, BACKGROUND_END, GROUND, TUTORIAL_1, TUTORIAL_2, TUTORIAL_3,
    CLOUD, BAR_BACK, BAR_FRONT, LEAF, FLOWER_HEAD, FLOWER_HEAD_SMILE, FLOWER_HEAD_THE_END,
    FLOWER_PETAL, FLOWER_PETAL_THE_END, FLOWER_STEM, BOY_0, BOY_1, GIRL_0, GIRL_1, ROCK_0,
    ROCK_1, BUBBLE, LOOP_PLANT_GROW, LOOP_RAIN, LOOP_SUNNY, PLANT_HURT, FLOWER_SPAWN,
    FLOWER_POOF, KID_SURPRISE, BUBBLE_SPAWN, CLAP, MUSIC};

}  // namespace petal_files
