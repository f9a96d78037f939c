// The sound bank over the FSOUND or BASS operations.
#include "sound_bank.h"

#include <algorithm>
#include <iterator>

#include "bass_audio.h"
#include "cue_log.h"
#include "fsound_audio.h"

namespace {
// One channel per bank slot: effect slot i plays on channel i, and slot 29 is the music stream's
// channel.
constexpr int FMOD_CHANNELS = 30;
constexpr int BASS_OUTPUT_DEVICE = 1;  // the default output
}  // namespace

SoundBank* SoundBank::instance() {
  static SoundBank* bank = new SoundBank();  // lives until the process ends
  return bank;
}

void SoundBank::init(const SoundTable& table) {
  // The tables are filled with -1, null and 0 so that a slot whose file is missing or failed to
  // load reads as empty. A null effects list or a negative count loads nothing.
  table_ = table;
  backend_ = table.backend;
  initialised_ = true;
  std::fill(std::begin(fmod_channels_), std::end(fmod_channels_), -1);
  std::fill(std::begin(fmod_handles_), std::end(fmod_handles_), nullptr);
  std::fill(std::begin(bass_samples_), std::end(bass_samples_), 0u);
  const int count = table.effects ? std::max(0, table.effect_count) : 0;

  if (backend_ == SoundBackend::FMOD) {
    // A failed start leaves every load below returning null: the game runs silently.
    FSOUND_Init(FMOD_RATE, FMOD_CHANNELS, 0);
    // Effects beyond slot 28 are skipped: an effect_count of 35 loads slots 0..28 only.
    for (int i = 0; i < std::min(count, FMOD_MUSIC_SLOT); ++i)
      if (table.effects[i]) fmod_handles_[i] = FSOUND_Sample_Load(FSOUND_FREE, table.effects[i], FSOUND_NORMAL, 0, 0);
    if (table.music) fmod_handles_[FMOD_MUSIC_SLOT] = FSOUND_Stream_Open(table.music, FSOUND_LOOP_NORMAL, 0, 0);
    return;
  }

  // The result is ignored; after a failed start each load returns 0, and playing a 0 handle starts
  // nothing.
  BASS_Init(BASS_OUTPUT_DEVICE, BASS_RATE, 0, nullptr, nullptr);
  bass_count_ = std::min(count, MAX_BASS_SLOTS);
  for (int i = 0; i < bass_count_; ++i) {
    const std::uint32_t flags = table.effect_flags ? table.effect_flags[i] : BASS_SAMPLE_OVER_POS;
    if (table.effects[i]) bass_samples_[i] = BASS_SampleLoad(false, table.effects[i], 0, 0, BASS_PLAYBACKS, flags);
  }
}

std::uint32_t SoundBank::play_sample(int slot) {
  if (!initialised_) return 0;
  // The entry is written before the backend's checks, so it appears even when the slot is then
  // ignored or its file failed to load.
  if (cue_log::active() && slot >= 0 && slot < table_.effect_count && table_.effects) {
    cue_log::sound("play", table_.effects[slot], 1.0f);
  }
  if (backend_ == SoundBackend::FMOD) {
    // The slot is also the channel: starting an effect again cuts its previous playback.
    if (slot < 0 || slot >= FMOD_MUSIC_SLOT) return 0;
    // FSOUND_PlaySound's -1 on failure is stored, so fmod_channel then reports -1 for the slot.
    fmod_channels_[slot] = FSOUND_PlaySound(slot, static_cast<FSOUND_SAMPLE*>(fmod_handles_[slot]));
    return 0;
  }
  if (slot < 0 || slot >= bass_count_) return 0;
  const HCHANNEL channel = BASS_SampleGetChannel(bass_samples_[slot], false);
  // A channel handle is returned only when the playback started; otherwise 0.
  return BASS_ChannelPlay(channel, true) ? channel : 0;
}

void SoundBank::play_stream(int index) {
  if (!initialised_ || backend_ != SoundBackend::FMOD) return;
  // Index 0 logs the table's music file and any other index logs "stream". Logging comes before
  // the range check, so an out-of-range index is still logged.
  cue_log::sound("music", index == 0 ? table_.music : "stream", 1.0f);
  const int slot = FMOD_MUSIC_SLOT + index;
  if (slot < FMOD_MUSIC_SLOT || slot >= FMOD_SLOTS) return;
  fmod_channels_[slot] = FSOUND_Stream_Play(slot, static_cast<FSOUND_STREAM*>(fmod_handles_[slot]));
}

void SoundBank::play_music(const char* path) {
  if (!initialised_ || backend_ != SoundBackend::BASS || !path) return;
  cue_log::sound("music", path, 1.0f);
  // The old stream is freed before the new one is created. A failed create leaves music_ at 0.
  BASS_StreamFree(music_);
  music_ = BASS_StreamCreateFile(false, path, 0, 0, BASS_SAMPLE_LOOP | BASS_SAMPLE_FX);
  BASS_ChannelPlay(music_, false);
}

std::uint32_t SoundBank::sample_handle(int slot) const {
  return initialised_ && backend_ == SoundBackend::BASS && slot >= 0 && slot < bass_count_ ? bass_samples_[slot] : 0;
}

int SoundBank::fmod_channel(int slot) const {
  return initialised_ && backend_ == SoundBackend::FMOD && slot >= 0 && slot < FMOD_SLOTS ? fmod_channels_[slot] : -1;
}
