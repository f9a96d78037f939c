// The FSOUND-style operations over the audio engine: one mixer voice per numbered channel.
#include "fsound_audio.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio_engine.h"

// The decoded sound is shared by every play of the sample: FSOUND_PlaySound hands the mixer a
// pointer into pcm, so the sample has to stay in the state's samples list while a voice can still
// read it.
struct FSOUND_SAMPLE {
  BackgroundDecode pcm;  // decoded in the background from the load on
  bool loop = false;
};

// The path and byte range are kept so that every play after the first can open a fresh decoder;
// the first play takes the one in `ready` and leaves it null.
struct FSOUND_STREAM {
  std::string path;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  bool loop = false;
  std::unique_ptr<AudioDecoder> ready;  // opened by Stream_Open, handed to the first play
};

namespace {

constexpr int MAX_CHANNELS = 64;

// Channel c plays on mixer voice channel_voices[c]. The samples and streams lists own every object
// handed out, and session records the engine run that FSOUND_Init joined.
struct FsoundState {
  std::uint32_t session = 0;
  bool ready = false;
  std::vector<int> channel_voices;  // mixer voice of each channel
  std::vector<std::unique_ptr<FSOUND_SAMPLE>> samples;
  std::vector<std::unique_ptr<FSOUND_STREAM>> streams;
};

FsoundState& state() {
  // Allocated once and never deleted, so the state remains usable while other statics are being
  // destroyed.
  static FsoundState* s = new FsoundState();
  return *s;
}

// True after FSOUND_Init in the engine's current run.
bool ready() {
  FsoundState& s = state();
  const AudioEngine& engine = AudioEngine::instance();
  if (s.ready && (!engine.running() || s.session != engine.session())) {
    // Resetting frees every sample and stream and empties the channel table, so old pointers are
    // no longer listed and old channel numbers fall out of range.
    s = FsoundState{};  // the engine was stopped or restarted under us
  }
  return s.ready;
}

template <typename T>
bool owned(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  // A linear search by address; null is rejected before the search.
  return item && std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
}

// The channel to use: the one asked for, or the first one with nothing playing.
int pick_channel(int channel) {
  FsoundState& s = state();
  const int count = static_cast<int>(s.channel_voices.size());
  // An explicit channel outside 0..count-1 gives -1 and is never clamped: with 30 channels,
  // channel 40 gives -1. FSOUND_FREE takes the lowest idle channel, or -1 when every channel is
  // busy.
  if (channel != FSOUND_FREE) return channel >= 0 && channel < count ? channel : -1;
  AudioMixer& mixer = AudioEngine::instance().mixer();
  for (int c = 0; c < count; ++c)
    if (!mixer.is_playing(s.channel_voices[c])) return c;
  return -1;
}

// Zero or negative values become 0, which the header gives as "whole file" for a (0, 0) range.
std::uint64_t byte_count(int value) { return value > 0 ? static_cast<std::uint64_t>(value) : 0; }

}  // namespace

bool FSOUND_Init(int mixrate, int maxchannels, unsigned) {
  // Calling it again while ready keeps the channels and loads as they are. An engine that is
  // already running is joined rather than restarted, and `flags` is not used.
  if (ready()) return true;
  AudioEngine& engine = AudioEngine::instance();
  if (!engine.running() && !engine.start(mixrate, AudioEngine::Output::DEVICE)) return false;
  FsoundState& s = state();
  s = FsoundState{};
  // Clamped to 1..64 (0 gives 1, 100 gives 64). The loop stops at the first failed voice
  // allocation, so fewer channels than asked can result.
  const int count = std::clamp(maxchannels, 1, MAX_CHANNELS);
  for (int c = 0; c < count; ++c) {
    const int voice = engine.allocate_voice();
    if (voice < 0) break;
    s.channel_voices.push_back(voice);
  }
  s.session = engine.session();
  s.ready = true;
  return true;
}

void FSOUND_Close() {
  if (!ready()) return;
  // This shuts down the whole engine, not only this module's voices.
  AudioEngine::instance().shutdown();
  state() = FsoundState{};
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* name, unsigned mode, int offset, int length) {
  if (!ready() || !name) return nullptr;
  auto decoder = AudioDecoder::open_file_range(name, byte_count(offset), byte_count(length),
                                               AudioEngine::instance().rate());
  // A file that opens but has no frames is refused here, so a play never receives an empty sample.
  if (!decoder || decoder->source_frames() == 0) return nullptr;
  auto sample = std::make_unique<FSOUND_SAMPLE>();
  sample->pcm = BackgroundDecode::start(std::move(decoder), AudioMixer::CHANNELS, MAX_DECODED_SECONDS);
  sample->loop = (mode & FSOUND_LOOP_NORMAL) != 0;
  (void)index;  // every sample gets its own entry, so "any free index" and a given index behave alike
  FsoundState& s = state();
  s.samples.push_back(std::move(sample));
  return s.samples.back().get();
}

int FSOUND_PlaySound(int channel, FSOUND_SAMPLE* sample) {
  // Loading onto the channel's voice replaces whatever that voice held. The return value is the
  // channel number, not the voice.
  if (!ready() || !owned(state().samples, sample)) return -1;
  const int c = pick_channel(channel);
  if (c < 0) return -1;
  const int voice = state().channel_voices[c];
  AudioMixer& mixer = AudioEngine::instance().mixer();
  mixer.load_sample(voice, &sample->pcm.get(), sample->loop);
  mixer.play(voice, true);
  return c;
}

bool FSOUND_IsPlaying(int channel) {
  if (!ready()) return false;
  const FsoundState& s = state();
  if (channel < 0 || channel >= static_cast<int>(s.channel_voices.size())) return false;
  return AudioEngine::instance().mixer().is_playing(s.channel_voices[channel]);
}

FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned mode, int offset, int length) {
  if (!ready() || !name) return nullptr;
  auto stream = std::make_unique<FSOUND_STREAM>();
  stream->path = name;
  stream->offset = byte_count(offset);
  stream->length = byte_count(length);
  stream->loop = (mode & FSOUND_LOOP_NORMAL) != 0;
  // The decoder is opened right away so that a missing or unreadable file fails at open time and
  // no stream object is kept for it.
  stream->ready = AudioDecoder::open_file_range(name, stream->offset, stream->length, AudioEngine::instance().rate());
  if (!stream->ready) return nullptr;
  FsoundState& s = state();
  s.streams.push_back(std::move(stream));
  return s.streams.back().get();
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
  if (!ready() || !owned(state().streams, stream)) return -1;
  const int c = pick_channel(channel);
  if (c < 0) return -1;
  // The first play uses the decoder from Stream_Open. Later plays reopen the file, so each play
  // starts at the beginning, and two channels playing one stream each get their own decoder.
  auto decoder = std::move(stream->ready);
  if (!decoder)
    decoder = AudioDecoder::open_file_range(stream->path, stream->offset, stream->length, AudioEngine::instance().rate());
  // When the reopen fails, nothing has been loaded and the channel keeps what it was playing.
  if (!decoder) return -1;
  const int voice = state().channel_voices[c];
  AudioMixer& mixer = AudioEngine::instance().mixer();
  mixer.load_stream(voice, std::move(decoder), stream->loop);
  mixer.play(voice, true);
  return c;
}
