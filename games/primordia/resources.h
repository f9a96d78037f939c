// Every file primordia reads, written once: the loader, the art generator and the art tests use
// these names.
#pragma once

namespace primordia_files {

// The backdrop has no tree: the tree is its own swaying backdrop sprite. Every path is relative,
// so the program must be started in the directory that holds res.
inline constexpr const char* BACKGROUND = "./res/images/backdrop_notree_sunset.tga";
// Read twice: by the title hook on the first frame and again by load_pictures at start-up.
inline constexpr const char* TITLE = "./res/images/titlescreen.tga";
inline constexpr const char* INSTRUCTIONS = "./res/images/instructions.tga";
// Loaded as a trimmed sprite and drawn as the world's only backdrop sprite, with its own sway.
inline constexpr const char* TREE = "./res/images/tree.tga";
// The ring drawn under the hovered creature; its display list is kept in the population's
// ring_list.
inline constexpr const char* SELECTION = "./res/images/selection.tga";
inline constexpr const char* EYE_BAG = "./res/images/eye_bag.tga";
inline constexpr const char* PUPIL = "./res/images/pupil.tga";
inline constexpr const char* ARM = "./res/images/arm_shaded.tga";
inline constexpr const char* LEG = "./res/images/leg.tga";
inline constexpr const char* SHADOW = "./res/images/shadow.tga";
inline constexpr const char* HEART = "./res/images/heart.tga";
inline constexpr const char* SPLATTER = "./res/images/splatter.tga";
inline constexpr const char* FINGER_1 = "./res/images/GodFinger01.tga";
inline constexpr const char* FINGER_2 = "./res/images/GodFinger02.tga";
inline constexpr const char* HEAD_SLICE = "./res/images/headslice_whole.tga";
inline constexpr const char* BODY_SLICE = "./res/images/bodyslice_whole.tga";
// Set as the sprite of both smoke plumes.
inline constexpr const char* SMOKE = "./res/images/smokeParticle.tga";
// The default picture of a plain tile; FOCUS is the overlay drawn over a button while its state is
// 1.
inline constexpr const char* GRID = "./res/VrelTiles/grid.tga";
inline constexpr const char* FOCUS = "./res/VrelTiles/Focus.tga";
// Tool panel buttons, up and down pictures: move, kill, mate, autolife.
inline constexpr const char* BUTTONS[4][2] = {
    {"./res/images/gui/button_move_up.tga", "./res/images/gui/button_move_down.tga"},
    {"./res/images/gui/button_kill_up.tga", "./res/images/gui/button_kill_down.tga"},
    {"./res/images/gui/button_mate_up.tga", "./res/images/gui/button_mate_down.tga"},
    {"./res/images/gui/button_autolife_up.tga", "./res/images/gui/button_autolife_down.tga"},
};

// Sound bank slots 0-19 in order: shuffles, squirms, squishes, heartbeat.
inline constexpr const char* SAMPLES[20] = {
    "./res/audio/shuffle_01.wav", "./res/audio/shuffle_02.wav", "./res/audio/shuffle_03.wav",
    "./res/audio/shuffle_04.wav", "./res/audio/shuffle_05.wav",
    "./res/audio/squirm_01.wav",  "./res/audio/squirm_02.wav",  "./res/audio/squirm_03.wav",
    "./res/audio/squirm_04.wav",  "./res/audio/squirm_05.wav",  "./res/audio/squirm_06.wav",
    "./res/audio/squirm_07.wav",  "./res/audio/squirm_08.wav",  "./res/audio/squirm_09.wav",
    "./res/audio/squish01.wav",   "./res/audio/squish02.wav",   "./res/audio/squish03.wav",
    "./res/audio/squish04.wav",   "./res/audio/squish05.wav",
    "./res/audio/heartbeat.wav",
};
// The same file is named in the sound table and passed to play_music, so the two must agree.
inline constexpr const char* MUSIC = "./res/audio/EmberInstrumental_cut.mp3";

}  // namespace primordia_files
