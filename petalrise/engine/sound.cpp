// Sample cache, effect and loop slots, the music stream and the cue queue.
#include "sound.h"

#include <algorithm>

#include "bass_audio.h"
#include "cue_log.h"
#include "maths.h"

namespace petal {

namespace {

// Built on first call with room for 64 cues; a frame that queues more simply grows the vector.
std::vector<SoundCue>& cues() {
  static std::vector<SoundCue>* queue = [] {
    auto* q = new std::vector<SoundCue>();
    q->reserve(64);
    return q;
  }();
  return *queue;
}

// Cues keep the order they were pushed in, and play_sound_cues carries them out in that order.
void push(SoundCue cue) { cues().push_back(cue); }

}  // namespace

SampleCache* SampleCache::instance() {
  static SampleCache* cache = new SampleCache();
  return cache;
}

// A linear search by exact name. A repeated name returns the first handle without calling BASS
// again, even when that handle is 0, so a file that failed to load is tried only once.
std::uint32_t SampleCache::load(const std::string& name, std::uint32_t flags) {
  for (const Entry& e : entries_)
    if (e.name == name) return e.handle;
  const std::uint32_t handle =
      BASS_SampleLoad(false, name.c_str(), 0, 0, SAMPLE_PLAYBACKS, flags);
  entries_.push_back({name, handle});
  return handle;
}

float clamp_volume(float v) { return std::clamp(v, 0.0f, 1.0f); }

void SoundSlot::add_variant(const std::string& file_name) {
  const std::uint32_t handle = SampleCache::instance()->load(file_name, BASS_SAMPLE_OVER_POS);
  // The first file named gives the slot its name even if it failed to load. For example, after
  // add_variant("a") fails and add_variant("b") loads, name is "a", variant_files is 2 and
  // variants holds only b's handle.
  if (variant_files++ == 0) name = file_name;
  if (handle != 0) variants.push_back(handle);
}

void SoundSlot::load_loop(const std::string& file_name) {
  sample = SampleCache::instance()->load(file_name, BASS_SAMPLE_LOOP | BASS_SAMPLE_OVER_POS);
  name = file_name;
}

void SoundSlot::play_random(float volume) {
  // With no file ever named, return before drawing, so the random sequence does not move.
  if (variants.empty() && variant_files == 0) return;
  const int draw = random_bits15();
  // The draw is already taken, so an unloaded set costs the same random number as a loaded one.
  if (variants.empty()) return;
  // For example, a draw of 10 over 3 variants gives index 1.
  const size_t index = static_cast<size_t>(draw) % variants.size();
  cue_log::sound("play", name.c_str(), clamp_volume(volume));  // the set's first file names it
  const std::uint32_t variant = variants[index];
  // The variant is fixed now and carried in the cue, so carrying the cue out later needs no
  // further draw.
  push({SoundCue::PLAY_VARIANT, this, nullptr, variant, clamp_volume(volume)});
}

void SoundSlot::play(float volume) {
  cue_log::sound("play", name.c_str(), clamp_volume(volume));
  // The cue holds no sample. play_sound_cues reads slot->sample when it runs, so the slot must
  // still exist then.
  push({SoundCue::PLAY, this, nullptr, 0, clamp_volume(volume)});
}

void SoundSlot::set_volume(float v) {
  cue_log::sound("volume", name.c_str(), clamp_volume(v));
  push({SoundCue::SET_VOLUME, this, nullptr, 0, clamp_volume(v)});
}

void SoundSlot::stop() {
  cue_log::sound("stop", name.c_str(), 0.0f);
  push({SoundCue::STOP, this, nullptr, 0, 0.0f});
}

void MusicSlot::start(float volume) {
  cue_log::sound("music", path.c_str(), clamp_volume(volume));
  push({SoundCue::MUSIC_START, nullptr, this, 0, clamp_volume(volume)});
}

void MusicSlot::stop() {
  cue_log::sound("stop", path.c_str(), 0.0f);
  push({SoundCue::MUSIC_STOP, nullptr, this, 0, 0.0f});
}

const std::vector<SoundCue>& pending_sound_cues() { return cues(); }

void drop_sound_cues() { cues().clear(); }

void play_sound_cues() {
  for (const SoundCue& cue : cues()) {
    switch (cue.kind) {
      case SoundCue::PLAY_VARIANT: {
        // Each variant gets a fresh channel that is not remembered, so SET_VOLUME and STOP on the
        // slot do not reach it.
        const std::uint32_t channel = BASS_SampleGetChannel(cue.sample, false);
        BASS_ChannelSetAttribute(channel, BASS_ATTRIB_VOL, cue.volume);
        BASS_ChannelPlay(channel, true);
        break;
      }
      case SoundCue::PLAY: {
        const std::uint32_t sample =
            cue.slot->sample > 0 ? static_cast<std::uint32_t>(cue.slot->sample) : 0;
        // Remembered so that later SET_VOLUME and STOP cues act on this playback. Because cues
        // keep their order, a SET_VOLUME queued after a PLAY in the same batch reaches the new
        // channel.
        cue.slot->channel = BASS_SampleGetChannel(sample, false);
        BASS_ChannelSetAttribute(cue.slot->channel, BASS_ATTRIB_VOL, cue.volume);
        BASS_ChannelPlay(cue.slot->channel, true);
        break;
      }
      case SoundCue::SET_VOLUME:
        BASS_ChannelSetAttribute(cue.slot->channel, BASS_ATTRIB_VOL, cue.volume);
        break;
      case SoundCue::STOP:
        BASS_ChannelStop(cue.slot->channel);
        break;
      case SoundCue::MUSIC_START: {
        MusicSlot* m = cue.music;
        // Each new game makes a new stream: free the old one so its decoder and file go too.
        if (m->channel != 0) BASS_StreamFree(m->channel);
        m->channel = BASS_StreamCreateFile(false, m->path.c_str(), 0, 0, BASS_SAMPLE_LOOP);
        BASS_ChannelSetAttribute(m->channel, BASS_ATTRIB_VOL, cue.volume);
        BASS_ChannelPlay(m->channel, true);
        break;
      }
      case SoundCue::MUSIC_STOP:
        // The stream is only stopped here; it is freed when the next MUSIC_START replaces it.
        BASS_ChannelStop(cue.music->channel);
        break;
    }
  }
  // Cleared only after the whole loop, so every cue runs exactly once.
  cues().clear();
}

}  // namespace petal
