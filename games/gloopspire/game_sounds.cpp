// Sound slots of the tower game and the calls into the sound bank.
#include "game_sounds.h"

#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "tower_resources.h"

namespace {

SampleListener g_listener = nullptr;

}  // namespace

// Slot k holds squeak k + 1, slot 16 + k win sound k + 1; the music stream follows slot 28.
void init_game_sounds() {
  static const std::vector<std::string> effects = slot_paths(tower_files::ALL, ResourceKind::SOUND);
  static std::vector<const char*> names;
  names.clear();
  for (const std::string& path : effects) names.push_back(path.c_str());
  const SoundTable table{SoundBackend::FMOD, names.data(), static_cast<int>(names.size()),
                         tower_files::MUSIC.path};
  SoundBank::instance()->init(table);
}

void start_music() { SoundBank::instance()->play_stream(0); }

void play_game_sample(int slot) {
  if (g_listener) g_listener(slot);
  SoundBank::instance()->play_sample(slot);
}

void set_sample_listener(SampleListener listener) { g_listener = listener; }
