// Every file bellyburst reads, written once: the game's loader, the art generator's rows and the
// art tests all take their paths from here.
#pragma once

namespace belly_files {

inline constexpr const char* BACKGROUND = "./res/images/background.tga";
inline constexpr const char* TITLE = "./res/images/titlescreen.tga";
inline constexpr const char* INSTRUCTIONS = "./res/images/instructions.tga";

// The disease figures drawn under the bubbles of kinds 0 to 6 (kind 7, plain, has none).
inline constexpr const char* OVERLAYS[7] = {
    "./res/images/disease_mite.tga",  "./res/images/disease_spore.tga", "./res/images/disease_squid.tga",
    "./res/images/disease_worm.tga",  "./res/images/disease_ecoli.tga", "./res/images/disease_fetus.tga",
    "./res/images/disease_worm2.tga",
};
inline constexpr const char* BUBBLE = "./res/images/diseaseBubble.tga";
inline constexpr const char* MOUSE_GOO = "./res/images/mouseGoo.tga";  // loaded, never drawn
inline constexpr const char* SELECTION = "./res/images/selection.tga";
inline constexpr const char* SPECIAL_GLOW = "./res/images/specialGlow.tga";

inline constexpr const char* HEAD = "./res/images/character_head.tga";
inline constexpr const char* ARM_RIGHT = "./res/images/character_armright.tga";
inline constexpr const char* ARM_LEFT = "./res/images/character_armleft.tga";  // the smoking hand
inline constexpr const char* LEG_RIGHT = "./res/images/character_legright.tga";
inline constexpr const char* LEG_LEFT = "./res/images/character_legleft.tga";
inline constexpr const char* SMOKE = "./res/images/smokeParticle.tga";
inline constexpr const char* BURST = "./res/images/popBubble2.tga";

// The sound bank's slots, in load order.
inline constexpr int MERGE_SLOT = 0;   // 14 merge sounds
inline constexpr int MERGE_COUNT = 14;
inline constexpr int POP_SLOT = 14;    // 6 burst sounds
inline constexpr int POP_COUNT = 6;
inline constexpr int CLICK_SLOT = 20;  // 6 click sounds
inline constexpr int CLICK_COUNT = 6;
inline constexpr int CHAIN_SLOT = 26;  // chain01 .. chain12: a chain of 2 .. 13 and longer
inline constexpr int CHAIN_COUNT = 12;
inline constexpr int SAMPLE_COUNT = 38;

inline constexpr const char* SAMPLES[SAMPLE_COUNT] = {
    "./res/audio/bubble_merge_01.wav", "./res/audio/bubble_merge_02.wav", "./res/audio/bubble_merge_03.wav",
    "./res/audio/bubble_merge_04.wav", "./res/audio/bubble_merge_05.wav", "./res/audio/bubble_merge_06.wav",
    "./res/audio/bubble_merge_07.wav", "./res/audio/bubble_merge_08.wav", "./res/audio/bubble_merge_09.wav",
    "./res/audio/bubble_merge_10.wav", "./res/audio/bubble_merge_11.wav", "./res/audio/bubble_merge_12.wav",
    "./res/audio/bubble_merge_13.wav", "./res/audio/bubble_merge_14.wav",
    "./res/audio/bubble_pop_01.wav",   "./res/audio/bubble_pop_02.wav",   "./res/audio/bubble_pop_03.wav",
    "./res/audio/bubble_pop_04.wav",   "./res/audio/bubble_pop_05.wav",   "./res/audio/bubble_pop_06.wav",
    // There is no click04: the fourth click slot holds click07.
    "./res/audio/click01.wav", "./res/audio/click02.wav", "./res/audio/click03.wav",
    "./res/audio/click07.wav", "./res/audio/click05.wav", "./res/audio/click06.wav",
    "./res/audio/chain01.wav", "./res/audio/chain02.wav", "./res/audio/chain03.wav",
    "./res/audio/chain04.wav", "./res/audio/chain05.wav", "./res/audio/chain06.wav",
    "./res/audio/chain07.wav", "./res/audio/chain08.wav", "./res/audio/chain09.wav",
    "./res/audio/chain10.wav", "./res/audio/chain11.wav", "./res/audio/chain12.wav",
};
inline constexpr const char* MUSIC = "./res/audio/Velmar_ExoticSwirl2.mp3";

inline constexpr const char* FONT = "./res/fonts/Cookies.ttf";
inline constexpr float FONT_HEIGHT = 36.0f;

}  // namespace belly_files
