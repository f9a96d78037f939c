// Sound file decoding: WAV, OGG Vorbis and MP3 through libsndfile, converted to float frames
// at the mixer's rate. AudioDecoder streams a file piece by piece (music); decode_audio_file
// reads a whole file at once (effects).
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

// Longest sound decoded at once; a damaged length field cannot make a load exhaust memory.
constexpr double MAX_DECODED_SECONDS = 600.0;

// A whole decoded sound: interleaved float samples in [-1, 1].
struct DecodedAudio {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
  bool empty() const { return samples.empty(); }
};

// Reads a sound file as a stream of stereo float frames at a fixed output rate.
// Files with other rates are resampled, mono is doubled, more than two channels keep the
// first two. A broken or truncated file simply ends early.
class AudioDecoder {
 public:
  // nullptr when the file cannot be opened or is not a sound libsndfile understands.
  static std::unique_ptr<AudioDecoder> open_file(const std::string& path, int rate);
  // Decodes from a copy of the given bytes.
  static std::unique_ptr<AudioDecoder> open_memory(const void* data, std::size_t size, int rate);
  // Bytes [offset, offset + length) of a file; length 0 means up to the end of the file.
  static std::unique_ptr<AudioDecoder> open_file_range(const std::string& path, std::uint64_t offset,
                                                       std::uint64_t length, int rate);
  ~AudioDecoder();
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  // Writes up to `frames` stereo frames; returns how many. Fewer than asked means the end.
  int read(float* stereo, int frames);
  // Goes back to the first frame; false when the file cannot seek.
  bool rewind();

  int rate() const { return out_rate_; }
  int source_rate() const { return in_rate_; }
  int source_channels() const { return in_channels_; }
  // Frames the file says it holds (may be an estimate, or wrong in a damaged file).
  std::int64_t source_frames() const;

 private:
  struct Source;
  AudioDecoder() = default;
  static std::unique_ptr<AudioDecoder> open_source(std::unique_ptr<Source> source, int rate);
  bool refill();
  void append_stereo(const float* raw, int frames);

  std::unique_ptr<Source> source_;
  void* resampler_ = nullptr;  // SRC_STATE*, only when the rates differ
  int in_rate_ = 0;
  int in_channels_ = 0;
  int out_rate_ = 0;
  bool input_done_ = false;
  bool finished_ = false;
  std::vector<float> raw_;      // one chunk as the file stores it
  std::vector<float> stereo_;   // the same chunk as stereo
  std::vector<float> pending_;  // output frames not handed out yet
  std::size_t pending_pos_ = 0;  // in samples
};

// Decodes a whole file to `channels` (1 or 2) interleaved float channels at `rate`.
// Returns an empty result when the file is missing, unreadable or holds no frames.
// At most max_seconds of sound are kept.
DecodedAudio decode_audio_file(const std::string& path, int rate, int channels = 2,
                               double max_seconds = MAX_DECODED_SECONDS);
// The same from bytes in memory.
DecodedAudio decode_audio_memory(const void* data, std::size_t size, int rate, int channels = 2,
                                 double max_seconds = MAX_DECODED_SECONDS);
// The same from a decoder that is already open.
DecodedAudio decode_all(AudioDecoder& decoder, int channels, double max_seconds);

// A whole sound decoded on a background worker, so that loading many effects at start-up does
// not hold up the first frame: start() returns at once and get() waits for the decode the first
// time it is needed (usually long done by the first play). One worker decodes in the order
// asked; the process waits for it at exit.
class BackgroundDecode {
 public:
  BackgroundDecode() = default;
  static BackgroundDecode start(std::unique_ptr<AudioDecoder> decoder, int channels, double max_seconds);
  // The decoded sound; empty when never started or when the file held no frames.
  const DecodedAudio& get() const;
  bool valid() const { return future_.valid(); }

 private:
  std::shared_future<std::shared_ptr<const DecodedAudio>> future_;
};
