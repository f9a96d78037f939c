// The latest recorded frames of a capture: a ring of the last 1024 frames that the capture
// thread fills and the game thread copies out for the spectrum and the peak level, and the peak
// held since the level was last read, so a short sound between two slow readings is not lost.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class RecordBuffer {
 public:
  static constexpr int WINDOW = 1024;

  RecordBuffer(int rate, int channels);
  // Capture thread: appends interleaved frames; a value that is not a number is stored as 0.
  void push(const float* frames, int count);
  // The latest WINDOW frames as mono (the channels averaged), oldest first; zeros before any.
  void latest_mono(float* out) const;
  // Peak since the previous call, and at least of the last ~20 ms, packed as for AudioMixer
  // levels (mono: both halves the same). Readings 20 ms apart or closer see exactly the last
  // 20 ms; slower ones also see what came between, however short.
  std::uint32_t level();

  int rate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  const int rate_;
  const int channels_;
  mutable std::mutex mutex_;
  std::vector<float> ring_;  // WINDOW frames, interleaved
  int head_ = 0;             // next frame to write
  float held_peak_[2] = {};  // per channel, since the last level()
};
