// Sounds over the BASS operations: the sample cache (one handle per file name), effect slots
// with random variants, looping slots with a remembered channel, and the music stream.
//
// Playback requests made during the simulation step are queued as cues and carried out in order
// by play_sound_cues() after the step, so the step itself never calls the audio layer (tests read
// the queue instead).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace petal {

constexpr std::uint32_t SAMPLE_PLAYBACKS = 4;  // simultaneous playbacks of one sample

class SampleCache {
 public:
  static SampleCache* instance();
  // The cached handle of `name`, or a new BASS_SampleLoad with `flags` (0 handles are cached too).
  std::uint32_t load(const std::string& name, std::uint32_t flags);
  size_t size() const { return entries_.size(); }

  SampleCache() = default;

 private:
  struct Entry {
    std::string name;
    std::uint32_t handle = 0;
  };
  std::vector<Entry> entries_;
};

float clamp_volume(float v);

class SoundSlot {
 public:
  // Loads a variant (BASS_SAMPLE_OVER_POS); only non-zero handles are kept, but every file named
  // counts in `variant_files`.
  void add_variant(const std::string& file_name);
  // Loads the single looping sample (BASS_SAMPLE_LOOP | BASS_SAMPLE_OVER_POS).
  void load_loop(const std::string& file_name);

  // A random variant; nothing when there are none. The random number is drawn whenever variants
  // were named, loaded or not, so the game's sequence does not depend on the sound device: a
  // session recorded with sound replays the same without it.
  void play_random(float volume);
  void play(float volume);         // the single sample; its channel is remembered
  void set_volume(float v);        // on the remembered channel
  void stop();

  std::vector<std::uint32_t> variants;
  int variant_files = 0;      // variants named by add_variant, loaded or not
  std::string name;           // the first file named, for the cue log
  std::int64_t sample = -1;   // -1 when unset
  std::uint32_t channel = 0;  // of the last play
};

class MusicSlot {
 public:
  // A new looping stream of `path` (the previous stream is freed first) played at `volume`.
  void start(float volume);
  void stop();

  std::string path;
  std::uint32_t channel = 0;
};

// A queued playback request.
struct SoundCue {
  enum Kind { PLAY_VARIANT, PLAY, SET_VOLUME, STOP, MUSIC_START, MUSIC_STOP } kind;
  SoundSlot* slot = nullptr;
  MusicSlot* music = nullptr;
  std::uint32_t sample = 0;  // PLAY_VARIANT: the variant chosen when it was asked for
  float volume = 0.0f;       // already clamped
};

const std::vector<SoundCue>& pending_sound_cues();
// Carries out the queued cues in order and empties the queue.
void play_sound_cues();
// Empties the queue without playing (tests).
void drop_sound_cues();

}  // namespace petal
