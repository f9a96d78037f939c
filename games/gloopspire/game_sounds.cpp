// Sound slots of the tower game and the calls into the sound bank.
#include "game_sounds.h"

#include "audio/sound_bank.h"
#include "tower_rules.h"

namespace {

// Slot k holds squeak k + 1, slot 16 + k win sound k + 1; the music stream follows slot 28.
const char* const EFFECT_FILES[] = {
    "./res/audio/batsqueak01.mp3", "./res/audio/batsqueak02.mp3", "./res/audio/batsqueak03.mp3",
    "./res/audio/batsqueak04.mp3", "./res/audio/batsqueak05.mp3", "./res/audio/batsqueak06.mp3",
    "./res/audio/batsqueak07.mp3", "./res/audio/batsqueak08.mp3", "./res/audio/batsqueak09.mp3",
    "./res/audio/batsqueak10.mp3", "./res/audio/batsqueak11.mp3", "./res/audio/batsqueak12.mp3",
    "./res/audio/batsqueak13.mp3", "./res/audio/batsqueak14.mp3", "./res/audio/batsqueak15.mp3",
    "./res/audio/batsqueak16.mp3",
    "./res/audio/win01.mp3", "./res/audio/win02.mp3", "./res/audio/win03.mp3",
    "./res/audio/win04.mp3", "./res/audio/win05.mp3", "./res/audio/win06.mp3",
    "./res/audio/win07.mp3", "./res/audio/win08.mp3", "./res/audio/win09.mp3",
    "./res/audio/win10.mp3", "./res/audio/win11.mp3", "./res/audio/win12.mp3",
    "./res/audio/win13.mp3",
};
constexpr int EFFECT_COUNT = static_cast<int>(sizeof(EFFECT_FILES) / sizeof(EFFECT_FILES[0]));
static_assert(EFFECT_COUNT == SQUEAK_COUNT + WIN_COUNT);
const char* const MUSIC_FILE = "./res/audio/loop_Orvaldi_Tangolino.mp3";

SampleListener g_listener = nullptr;

}  // namespace

void init_game_sounds() {
  const SoundTable table{SoundBackend::FMOD, EFFECT_FILES, EFFECT_COUNT, MUSIC_FILE};
  SoundBank::instance()->init(table);
}

void start_music() { SoundBank::instance()->play_stream(0); }

void play_game_sample(int slot) {
  if (g_listener) g_listener(slot);
  SoundBank::instance()->play_sample(slot);
}

void set_sample_listener(SampleListener listener) { g_listener = listener; }
