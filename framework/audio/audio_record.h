// The latest recorded frames of a capture: a ring of the last 1024 frames that the capture
// thread fills and the game thread copies out for the spectrum and the peak level.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class RecordBuffer {
 public:
  static constexpr int WINDOW = 1024;

  RecordBuffer(int rate, int channels);
  // Capture thread: appends interleaved frames.
  void push(const float* frames, int count);
  // The latest WINDOW frames as mono (the channels averaged), oldest first; zeros before any.
  void latest_mono(float* out) const;
  // Peak of the last ~20 ms, packed as for AudioMixer levels (mono: both halves the same).
  std::uint32_t level() const;

  int rate() const { return rate_; }
  int channels() const { return channels_; }

 private:
  const int rate_;
  const int channels_;
  mutable std::mutex mutex_;
  std::vector<float> ring_;  // WINDOW frames, interleaved
  int head_ = 0;             // next frame to write
};
