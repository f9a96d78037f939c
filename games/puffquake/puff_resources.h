// Every file puffquake reads, written once: the game's loader, the art generator's rows and the
// art tests all take their paths from here.
#pragma once

namespace puff_files {

inline constexpr const char* BACKGROUND = "./res/images/backdrop.tga";
inline constexpr const char* TITLE = "./res/images/titlescreen.tga";
inline constexpr const char* INSTRUCTIONS = "./res/images/instructions.tga";
inline constexpr const char* SPECTRUM_BG = "./res/images/spectrumBG.tga";
inline constexpr const char* INK_GLOP = "./res/images/inkGlop.tga";
inline constexpr const char* WINDMILL_BASE = "./res/images/windmill_base.tga";
inline constexpr const char* WINDMILL_WHEEL = "./res/images/windmill_wheel.tga";
inline constexpr const char* WINDMILL_WHEEL_BLUR = "./res/images/windmill_wheel_blur.tga";
inline constexpr const char* BALLOON = "./res/images/balloon.tga";
inline constexpr const char* STRING = "./res/images/string.tga";
inline constexpr const char* BOY_BODY = "./res/images/boy_body.tga";
inline constexpr const char* BOY_HEAD = "./res/images/boy_head.tga";
inline constexpr const char* BOY_HEAD_DOWN = "./res/images/boy_head_down.tga";
inline constexpr const char* GIRL_HEAD = "./res/images/gurl_head.tga";
inline constexpr const char* GIRL_BODY = "./res/images/gurl_body.tga";
inline constexpr const char* GIRL_ARM = "./res/images/gurl_arm.tga";

// The sound bank's slots, in load order: six windmill whooshes, then three gunshots.
inline constexpr int WINDMILL_SLOT = 0;
inline constexpr int WINDMILL_COUNT = 6;
inline constexpr int GUNSHOT_SLOT = 6;
inline constexpr int GUNSHOT_COUNT = 3;
inline constexpr int SAMPLE_COUNT = 9;

inline constexpr const char* SAMPLES[SAMPLE_COUNT] = {
    "./res/audio/windmill01.mp3", "./res/audio/windmill02.mp3", "./res/audio/windmill03.mp3",
    "./res/audio/windmill04.mp3", "./res/audio/windmill05.mp3", "./res/audio/windmill06.mp3",
    "./res/audio/gunshot01.mp3",  "./res/audio/gunshot02.mp3",  "./res/audio/gunshot03.mp3",
};
inline constexpr const char* MUSIC = "./res/audio/TheReedwhistle.mp3";

}  // namespace puff_files
