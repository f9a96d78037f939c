// Every file shovehall reads, written once: the game's loader, the art generator's rows and the
// art tests all take their names and paths from here.
#pragma once

namespace shove_files {

// A picture kept in the texture registry under a name.
struct Picture {
  const char* name;
  const char* path;
  bool blend;
};

// The people, in the registry's order: for each tone its two faces (tones 1 and 2 drawn 3:4)
// and its body, then the mouths, the gun hands and the five fire frames.
inline constexpr int TONES = 6;
inline constexpr Picture FACES[TONES * 2] = {
    {"face00", "./image_data/face00.tga", true}, {"face01", "./image_data/face01.tga", true},
    {"face10", "./image_data/face10.tga", true}, {"face11", "./image_data/face11.tga", true},
    {"face20", "./image_data/face20.tga", true}, {"face21", "./image_data/face21.tga", true},
    {"face30", "./image_data/face30.tga", true}, {"face31", "./image_data/face31.tga", true},
    {"face40", "./image_data/face40.tga", true}, {"face41", "./image_data/face41.tga", true},
    {"face50", "./image_data/face50.tga", true}, {"face51", "./image_data/face51.tga", true},
};
inline constexpr Picture BODIES[TONES] = {
    {"body0", "./image_data/body0.tga", true}, {"body1", "./image_data/body1.tga", true},
    {"body2", "./image_data/body2.tga", true}, {"body3", "./image_data/body3.tga", true},
    {"body4", "./image_data/body4.tga", true}, {"body5", "./image_data/body5.tga", true},
};
inline constexpr Picture MOUTHS[3] = {
    {"mouth0", "./image_data/mouth0.tga", true},
    {"mouth1", "./image_data/mouth1.tga", true},
    {"mouth2", "./image_data/mouth2.tga", true},
};
inline constexpr Picture GUN_LEFT = {"gunhand_left", "./image_data/gunhand_left.tga", true};
inline constexpr Picture GUN_RIGHT = {"gunhand_right", "./image_data/gunhand_right.tga", true};
inline constexpr Picture FIRES[5] = {
    {"fire0", "./image_data/fire0.tga", true}, {"fire1", "./image_data/fire1.tga", true},
    {"fire2", "./image_data/fire2.tga", true}, {"fire3", "./image_data/fire3.tga", true},
    {"fire4", "./image_data/fire4.tga", true},
};

// The hall, registered after the people; the title last.
inline constexpr Picture SELECTOR = {"selector", "./image_data/lightShaft.tga", true};
inline constexpr Picture SELECTED = {"selected", "./image_data/selected.tga", true};  // not drawn
inline constexpr Picture BACKER = {"backer", "./image_data/theHall.tga", false};
inline constexpr Picture GROUNDPLANE = {"groundplane", "./image_data/floorplane.tga", false};
inline constexpr Picture TITLE = {"title", "./image_data/titlescreen.tga", true};

// Loaded straight into a texture, outside the registry.
inline constexpr const char* OPTION_CARD = "./image_data/optionCard.tga";

// The sound bank's slots, in load order (slot 4 loops).
inline constexpr int SAMPLE_COUNT = 10;
inline constexpr const char* SAMPLES[SAMPLE_COUNT] = {
    "./audio/firestart01.mp3",        "./audio/firestart02.mp3",        "./audio/firestart03.mp3",
    "./audio/firestart04.mp3",        "./audio/fireloop.mp3",           "./audio/distantExplosion01.mp3",
    "./audio/distantExplosion02.mp3", "./audio/distantExplosion03.mp3", "./audio/ooo_01.mp3",
    "./audio/ooo_02.mp3",
};
inline constexpr const char* MUSIC = "./audio/adagio_vocal.mp3";

}  // namespace shove_files
