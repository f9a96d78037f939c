// The mixer core: command queue, voices, mixing and level metering.
#include "audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Lets a control thread drive voices through a mutex-guarded command queue that the audio thread
// applies at the start of each render, then sums playing voices block by block, clamps the mix and
// publishes per-voice peaks through atomics. Decoders a voice drops pass from retiring_ to
// retired_ on the audio side and into closing_ on the control side, where push deletes them, so
// the audio thread never frees one. Peaks are packed as left in the low 16 bits, right above, each
// clamped to [0, 1] and scaled to LEVEL_FULL_SCALE.
std::uint32_t pack_peak_level(float left, float right) {
  auto scale = [](float peak) {
    const float v = std::round(std::clamp(peak, 0.0f, 1.0f) * LEVEL_FULL_SCALE);
    return static_cast<std::uint32_t>(v);
  };
  return scale(left) | (scale(right) << 16);
}

// CHUNKS - 1 full chunks span about 1/WINDOW_HZ of a second; the max keeps a chunk at least one
// frame long at very low rates.
LevelMeter::LevelMeter(int rate) : chunk_frames_(std::max(1, rate / (WINDOW_HZ * (CHUNKS - 1)))) {}

void LevelMeter::add(const float* stereo, int frames, float gain) {
  while (frames > 0) {
    // Limited to the room left in the head chunk, so no peak is counted in two chunks.
    const int n = std::min(frames, chunk_frames_ - fill_);
    float left = 0.0f;
    float right = 0.0f;
    for (int i = 0; i < n; ++i) {
      left = std::max(left, std::fabs(stereo[2 * i]));
      right = std::max(right, std::fabs(stereo[2 * i + 1]));
    }
    // Gain is applied after taking the absolute peak, so the meter shows the level the voice adds
    // to the mix.
    peaks_[head_][0] = std::max(peaks_[head_][0], left * gain);
    peaks_[head_][1] = std::max(peaks_[head_][1], right * gain);
    stereo += 2 * n;
    frames -= n;
    fill_ += n;
    if (fill_ == chunk_frames_) {
      // The window slides by one chunk: the oldest chunk's peak is forgotten.
      head_ = (head_ + 1) % CHUNKS;
      peaks_[head_][0] = peaks_[head_][1] = 0.0f;
      fill_ = 0;
    }
  }
}

void LevelMeter::clear() {
  fill_ = 0;
  head_ = 0;
  for (auto& p : peaks_) p[0] = p[1] = 0.0f;
}

// Maximum over every slot, the full chunks and the partly filled head alike.
std::uint32_t LevelMeter::level() const {
  float left = 0.0f;
  float right = 0.0f;
  for (const auto& p : peaks_) {
    left = std::max(left, p[0]);
    right = std::max(right, p[1]);
  }
  return pack_peak_level(left, right);
}

struct AudioMixer::Voice {
  const DecodedAudio* sample = nullptr;
  AudioDecoder* decoder = nullptr;
  std::size_t position = 0;  // frames into the sample
  bool loop = false;
  bool playing = false;
  bool at_end = false;  // a sound that does not loop has played to its end
  float volume = 1.0f;
  std::uint32_t token = 0;
  LevelMeter meter;
};

namespace {
constexpr std::size_t RESERVED_COMMANDS = 256;
}

// ended_token_ and published_level_ are written by the audio thread and read by the control side,
// hence atomic; the loop below stores 0 in each.
AudioMixer::AudioMixer(int rate, int voice_count)
    : rate_(rate),
      voice_count_(std::max(0, voice_count)),
      ended_token_(new std::atomic<std::uint32_t>[voice_count_]),
      published_level_(new std::atomic<std::uint32_t>[voice_count_]),
      started_token_(voice_count_, 0),
      voices_(new Voice[voice_count_]),
      scratch_(BLOCK_FRAMES * CHANNELS) {
  for (int i = 0; i < voice_count_; ++i) {
    ended_token_[i].store(0);
    published_level_[i].store(0);
    voices_[i].meter = LevelMeter(rate);
  }
  pending_.reserve(RESERVED_COMMANDS);
  applying_.reserve(RESERVED_COMMANDS);
  // Reserved up front so the audio thread's appends usually fit without growing a vector.
  retired_.reserve(voice_count_ + RESERVED_COMMANDS);
  retiring_.reserve(voice_count_ + RESERVED_COMMANDS);
  closing_.reserve(voice_count_ + RESERVED_COMMANDS);
}

// Frees every decoder wherever it sits: in a voice, in an unapplied command or in any of the three
// retire lists.
AudioMixer::~AudioMixer() {
  for (int i = 0; i < voice_count_; ++i) delete voices_[i].decoder;
  for (auto* list : {&pending_, &applying_})
    for (auto& c : *list) delete c.decoder;
  for (auto* list : {&retired_, &retiring_, &closing_})
    for (auto* d : *list) delete d;
}

// ---- Control side

void AudioMixer::push(Command command) {
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    pending_.push_back(command);
    // closing_ is empty here, since collect_retired cleared it, so retired_ starts over empty for
    // the audio side to fill.
    closing_.swap(retired_);
  }
  collect_retired();
}

// Decoders the audio side has let go of are closed here, off the audio thread.
void AudioMixer::collect_retired() {
  for (auto* d : closing_) delete d;
  closing_.clear();
}

void AudioMixer::load_sample(int voice, const DecodedAudio* sample, bool loop) {
  if (!valid(voice)) return;
  // A sample with another channel count is loaded as nothing, so a later play finishes at once.
  if (sample && sample->channels != CHANNELS) sample = nullptr;
  // Zeroed on the control side so is_playing turns false at once, before the audio thread applies
  // the command.
  started_token_[voice] = 0;
  push({Op::LOAD_SAMPLE, voice, sample, nullptr, loop});
}

void AudioMixer::load_stream(int voice, std::unique_ptr<AudioDecoder> decoder, bool loop) {
  if (!valid(voice)) return;
  started_token_[voice] = 0;
  push({Op::LOAD_STREAM, voice, nullptr, decoder.release(), loop});
}

void AudioMixer::play(int voice, bool restart) {
  if (!valid(voice)) return;
  // Without restart, a voice still playing keeps its position and token.
  if (!restart && is_playing(voice)) return;
  if (++next_token_ == 0) ++next_token_;  // 0 means "nothing started"
  started_token_[voice] = next_token_;
  Command c{Op::PLAY, voice};
  c.flag = restart;
  c.token = next_token_;
  push(c);
}

void AudioMixer::stop(int voice) {
  if (!valid(voice)) return;
  started_token_[voice] = 0;
  push({Op::STOP, voice});
}

void AudioMixer::set_volume(int voice, float volume) {
  if (!valid(voice)) return;
  Command c{Op::VOLUME, voice};
  c.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  push(c);
}

void AudioMixer::release(int voice) {
  if (!valid(voice)) return;
  started_token_[voice] = 0;
  push({Op::RELEASE, voice});
}

bool AudioMixer::is_playing(int voice) const {
  if (!valid(voice)) return false;
  const std::uint32_t token = started_token_[voice];
  // Playing while a start token is set and the audio side has not stored that same token as ended;
  // play sets 5, finish stores 5, and this turns false.
  return token != 0 && ended_token_[voice].load(std::memory_order_acquire) != token;
}

std::uint32_t AudioMixer::level(int voice) const {
  return is_playing(voice) ? published_level_[voice].load(std::memory_order_acquire) : 0;
}

// ---- Audio side

void AudioMixer::apply_commands() {
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    applying_.swap(pending_);
    // Appended under the lock so the next push can swap them into closing_ and delete them.
    retired_.insert(retired_.end(), retiring_.begin(), retiring_.end());
  }
  retiring_.clear();
  for (auto& c : applying_) apply(c);
  applying_.clear();
}

void AudioMixer::retire(Voice& voice) {
  if (voice.decoder) retiring_.push_back(voice.decoder);
  voice.decoder = nullptr;
  voice.sample = nullptr;
}

void AudioMixer::apply(Command& c) {
  Voice& v = voices_[c.voice];
  switch (c.op) {
    case Op::LOAD_SAMPLE:
    case Op::LOAD_STREAM:
      retire(v);
      v.sample = c.sample;
      v.decoder = c.decoder;
      // Nulled so the command no longer owns the decoder and the destructor cannot delete it
      // twice.
      c.decoder = nullptr;
      v.loop = c.flag;
      v.position = 0;
      v.playing = false;
      v.at_end = false;
      v.volume = 1.0f;
      v.meter.clear();
      published_level_[c.voice].store(0, std::memory_order_release);
      break;
    case Op::PLAY:
      v.token = c.token;
      // Nothing loaded: finish stores the token at once, so is_playing does not stay true forever.
      if (!v.sample && !v.decoder) {
        finish(v, c.voice);
        break;
      }
      // A restart, or a play after the end, begins at frame 0; a stream that cannot rewind ends
      // instead.
      if (c.flag || v.at_end) {
        v.position = 0;
        if (v.decoder && !v.decoder->rewind()) {
          finish(v, c.voice);
          break;
        }
      }
      v.playing = true;
      v.at_end = false;
      break;
    case Op::STOP:
      v.playing = false;
      v.meter.clear();
      published_level_[c.voice].store(0, std::memory_order_release);
      break;
    case Op::VOLUME:
      v.volume = c.volume;
      break;
    case Op::RELEASE:
      retire(v);
      v.playing = false;
      v.meter.clear();
      published_level_[c.voice].store(0, std::memory_order_release);
      break;
  }
}

void AudioMixer::finish(Voice& v, int index) {
  v.playing = false;
  v.at_end = true;
  v.meter.clear();
  published_level_[index].store(0, std::memory_order_release);
  ended_token_[index].store(v.token, std::memory_order_release);
}

void AudioMixer::mix_voice(Voice& v, float* out, int frames, int index) {
  int done = 0;
  bool rewound = false;  // guards against a looping stream that yields nothing at all
  while (done < frames) {
    const float* src = nullptr;
    int n = 0;
    const int want = frames - done;
    if (v.sample) {
      const std::size_t total = v.sample->frames();
      if (v.position >= total) {
        // An empty looping sample also ends, or the loop would never advance.
        if (!v.loop || total == 0) return finish(v, index);
        v.position = 0;
      }
      n = static_cast<int>(std::min<std::size_t>(want, total - v.position));
      src = v.sample->samples.data() + v.position * CHANNELS;
    } else {
      n = v.decoder->read(scratch_.data(), want);
      src = scratch_.data();
    }
    const float gain = v.volume;
    float* dst = out + static_cast<std::size_t>(done) * CHANNELS;
    for (int i = 0; i < n * CHANNELS; ++i) dst[i] += src[i] * gain;
    v.meter.add(src, n, gain);
    v.position += n;
    done += n;

    // A short stream read means the end; a looping stream rewinds, and a second empty read
    // straight after a rewind ends it.
    if (v.decoder && n < want) {
      if (!v.loop || (rewound && n == 0) || !v.decoder->rewind()) return finish(v, index);
      rewound = true;
    } else if (n > 0) {
      rewound = false;
    }
  }
  // A sample that lands exactly on its last frame ends in this block rather than the next.
  if (v.sample && !v.loop && v.position >= v.sample->frames()) finish(v, index);
}

void AudioMixer::render(float* out, int frames) {
  if (!out || frames <= 0) return;
  // Applied first, so loads, plays and stops pushed since the last callback take effect in this
  // one.
  apply_commands();
  std::memset(out, 0, sizeof(float) * frames * CHANNELS);
  // Mixed in BLOCK_FRAMES pieces because scratch_ holds only one block of stream frames.
  for (int offset = 0; offset < frames; offset += BLOCK_FRAMES) {
    const int n = std::min(BLOCK_FRAMES, frames - offset);
    float* block = out + static_cast<std::size_t>(offset) * CHANNELS;
    for (int i = 0; i < voice_count_; ++i)
      if (voices_[i].playing) mix_voice(voices_[i], block, n, i);
  }
  // Clamped after summing, so overlapping voices can exceed full scale only inside the sum.
  for (int i = 0; i < frames * CHANNELS; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  // Only voices still playing publish; stopped and finished ones already stored 0.
  for (int i = 0; i < voice_count_; ++i)
    if (voices_[i].playing) published_level_[i].store(voices_[i].meter.level(), std::memory_order_release);
}
