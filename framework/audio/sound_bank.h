// The game's sound bank: numbered effect slots and one looping music track, over the FSOUND
// operations (the FMOD games) or the BASS operations (the BASS games). A bank that was never
// initialised, or whose files or device are missing, accepts every call and stays silent.
#pragma once

#include <cstdint>

enum class SoundBackend { FMOD, BASS };

struct SoundTable {
  SoundBackend backend;
  const char* const* effects;  // effect file paths in slot order
  int effect_count;
  const char* music;           // FMOD: opened into slot 29 by init; BASS: unused (games call play_music)
  // BASS: per-slot load flags (e.g. BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP for a looping
  // effect); null means BASS_SAMPLE_OVER_POS for every slot.
  const std::uint32_t* effect_flags = nullptr;
};

class SoundBank {
 public:
  static constexpr int FMOD_SLOTS = 30;        // 0..28 effects, 29 the music stream
  static constexpr int FMOD_MUSIC_SLOT = 29;
  static constexpr int FMOD_RATE = 44100;
  static constexpr int BASS_RATE = 44100;
  static constexpr int BASS_PLAYBACKS = 4;     // simultaneous playbacks of one effect

  static SoundBank* instance();
  SoundBank() = default;  // tests build their own banks

  void init(const SoundTable& table);   // starts the library, loads every effect (and FMOD's stream)
  // Starts one playback of the slot's effect. BASS: returns its channel (for volume or stop),
  // 0 when nothing started; FMOD: returns 0 (fmod_channel tells the channel). An out-of-range
  // slot or a never-initialised bank does nothing.
  std::uint32_t play_sample(int slot);
  void play_stream(int index);          // FMOD: starts stream slot 29 + index
  void play_music(const char* path);    // BASS: replaces the current looping music

  // BASS: the current music stream, 0 before play_music or when it failed (for level metering).
  std::uint32_t music_stream() const { return music_; }
  // BASS: the sample handle of a slot, 0 when empty or out of range.
  std::uint32_t sample_handle(int slot) const;
  // FMOD: the channel started last for a slot, -1 when none.
  int fmod_channel(int slot) const;

 private:
  static constexpr int MAX_BASS_SLOTS = 64;

  bool initialised_ = false;
  SoundBackend backend_ = SoundBackend::BASS;
  void* fmod_handles_[FMOD_SLOTS] = {};   // FSOUND_SAMPLE* for 0..28, FSOUND_STREAM* for 29
  int fmod_channels_[FMOD_SLOTS] = {};
  std::uint32_t bass_samples_[MAX_BASS_SLOTS] = {};
  int bass_count_ = 0;
  std::uint32_t music_ = 0;
  SoundTable table_{};  // the slots' file names, for the cue log
};
