// The mixer core: a fixed pool of voices, each playing a decoded sample or a streamed file,
// summed into a caller's stereo float buffer. It opens no device: the device callback (or a
// test) calls render, and the control side (the game thread) sends commands that render picks
// up at the start of its next call. The two sides share only a short-held command queue and
// a few atomics, so the game thread never waits for mixing or decoding.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio_decode.h"

// Peak levels: 0 to 32768 per channel, left in the low 16 bits and right in the high 16 bits.
constexpr std::uint32_t LEVEL_FULL_SCALE = 32768;
constexpr std::uint32_t LEVEL_FAILED = 0xFFFFFFFFu;
std::uint32_t pack_peak_level(float left, float right);

// Peak of the last ~20 ms of a stereo signal, kept as a ring of short chunk peaks.
class LevelMeter {
 public:
  static constexpr int CHUNKS = 6;       // chunks in the 20 ms window
  static constexpr int WINDOW_HZ = 50;   // 1 / 20 ms

  explicit LevelMeter(int rate = 44100);
  void add(const float* stereo, int frames, float gain);
  void clear();
  std::uint32_t level() const;

 private:
  int chunk_frames_;
  int fill_ = 0;           // frames in the current chunk
  int head_ = 0;           // index of the current chunk
  float peaks_[CHUNKS][2] = {};
};

class AudioMixer {
 public:
  static constexpr int CHANNELS = 2;
  static constexpr int BLOCK_FRAMES = 1024;  // render works in blocks of at most this size

  AudioMixer(int rate, int voice_count);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int rate() const { return rate_; }
  int voice_count() const { return voice_count_; }

  // ---- Control side (one thread). Voice indices outside the pool are ignored.
  // Puts a decoded stereo sample at the mixer's rate on a voice, stopped, at volume 1.
  // The sample must outlive its use by the mixer.
  void load_sample(int voice, const DecodedAudio* sample, bool loop);
  // Puts a stream on a voice, stopped, at volume 1; the mixer owns the decoder from now on.
  void load_stream(int voice, std::unique_ptr<AudioDecoder> decoder, bool loop);
  // Starts the voice: from the beginning when restart is set or it was not playing.
  void play(int voice, bool restart);
  void stop(int voice);
  void set_volume(int voice, float volume);
  // Stops the voice and drops what it held (a stream's decoder is closed on this side).
  void release(int voice);
  // True from play until stop, release or the end of a sound that does not loop.
  bool is_playing(int voice) const;
  // Peak level of what the voice played in the last ~20 ms (0 when it is not playing).
  std::uint32_t level(int voice) const;

  // ---- Audio side. Writes `frames` interleaved stereo frames, clipped to [-1, 1].
  void render(float* out, int frames);

 private:
  enum class Op { LOAD_SAMPLE, LOAD_STREAM, PLAY, STOP, VOLUME, RELEASE };
  struct Command {
    Op op;
    int voice;
    const DecodedAudio* sample = nullptr;
    AudioDecoder* decoder = nullptr;  // owned by the command until applied
    bool flag = false;                // loop for loads, restart for play
    float volume = 1.0f;
    std::uint32_t token = 0;
  };
  struct Voice;  // audio-side state

  bool valid(int voice) const { return voice >= 0 && voice < voice_count_; }
  void push(Command command);
  void collect_retired();
  void apply_commands();
  void apply(Command& command);
  void retire(Voice& voice);
  void mix_voice(Voice& voice, float* out, int frames, int voice_index);
  void finish(Voice& voice, int voice_index);

  const int rate_;
  const int voice_count_;

  // Shared between the sides, each touched only under queue_mutex_.
  std::mutex queue_mutex_;
  std::vector<Command> pending_;
  std::vector<AudioDecoder*> retired_;

  // Published by the audio side, read by the control side.
  std::unique_ptr<std::atomic<std::uint32_t>[]> ended_token_;
  std::unique_ptr<std::atomic<std::uint32_t>[]> published_level_;

  // Control side only.
  std::vector<std::uint32_t> started_token_;  // playback started last on each voice, 0 none
  std::uint32_t next_token_ = 0;
  std::vector<AudioDecoder*> closing_;        // decoders to delete, gathered under the lock

  // Audio side only.
  std::vector<Command> applying_;
  std::vector<AudioDecoder*> retiring_;
  std::unique_ptr<Voice[]> voices_;
  std::vector<float> scratch_;  // one block of stream frames
};
