// Ring of the latest recorded frames.
#include "audio_record.h"

#include <algorithm>
#include <cmath>

#include "audio_mixer.h"

RecordBuffer::RecordBuffer(int rate, int channels)
    : rate_(rate), channels_(std::clamp(channels, 1, 2)), ring_(static_cast<std::size_t>(WINDOW) * channels_, 0.0f) {}

void RecordBuffer::push(const float* frames, int count) {
  if (!frames || count <= 0) return;
  // Only the last WINDOW frames can matter.
  if (count > WINDOW) {
    frames += static_cast<std::size_t>(count - WINDOW) * channels_;
    count = WINDOW;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < channels_; ++c) ring_[head_ * channels_ + c] = frames[i * channels_ + c];
    head_ = (head_ + 1) % WINDOW;
  }
}

void RecordBuffer::latest_mono(float* out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < WINDOW; ++i) {
    const float* frame = &ring_[((head_ + i) % WINDOW) * channels_];
    out[i] = channels_ == 1 ? frame[0] : 0.5f * (frame[0] + frame[1]);
  }
}

std::uint32_t RecordBuffer::level() const {
  const int span = std::min(WINDOW, std::max(1, rate_ / LevelMeter::WINDOW_HZ));
  float peak[2] = {0.0f, 0.0f};
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 1; i <= span; ++i) {
    const float* frame = &ring_[((head_ - i + WINDOW) % WINDOW) * channels_];
    for (int c = 0; c < channels_; ++c) {
      const float v = std::fabs(frame[c]);
      peak[c] = std::isfinite(v) ? std::max(peak[c], v) : peak[c];
    }
  }
  if (channels_ == 1) peak[1] = peak[0];
  return pack_peak_level(peak[0], peak[1]);
}
