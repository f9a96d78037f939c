// Ring of the latest recorded frames.
#include "audio_record.h"

#include <algorithm>
#include <cmath>

#include "audio_mixer.h"

RecordBuffer::RecordBuffer(int rate, int channels)
    : rate_(rate), channels_(std::clamp(channels, 1, 2)), ring_(static_cast<std::size_t>(WINDOW) * channels_, 0.0f) {}

namespace {

// A value that is not a number is kept as silence: one would turn a whole window's spectrum into
// NaN.
float clean_sample(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

void RecordBuffer::push(const float* frames, int count) {
  if (!frames || count <= 0) return;
  // The ring keeps only the last WINDOW frames; the held peak sees them all.
  const int skipped = std::max(count - WINDOW, 0);
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < channels_; ++c) {
      const float v = clean_sample(frames[i * channels_ + c]);
      held_peak_[c] = std::max(held_peak_[c], std::fabs(v));
      if (i >= skipped) ring_[head_ * channels_ + c] = v;
    }
    if (i >= skipped) head_ = (head_ + 1) % WINDOW;
  }
}

void RecordBuffer::latest_mono(float* out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < WINDOW; ++i) {
    const float* frame = &ring_[((head_ + i) % WINDOW) * channels_];
    out[i] = channels_ == 1 ? frame[0] : 0.5f * (frame[0] + frame[1]);
  }
}

std::uint32_t RecordBuffer::level() {
  const int span = std::min(WINDOW, std::max(1, rate_ / LevelMeter::WINDOW_HZ));
  std::lock_guard<std::mutex> lock(mutex_);
  float peak[2] = {held_peak_[0], held_peak_[1]};
  held_peak_[0] = held_peak_[1] = 0.0f;
  for (int i = 1; i <= span; ++i) {
    const float* frame = &ring_[((head_ - i + WINDOW) % WINDOW) * channels_];
    for (int c = 0; c < channels_; ++c) peak[c] = std::max(peak[c], std::fabs(frame[c]));
  }
  if (channels_ == 1) peak[1] = peak[0];
  return pack_peak_level(peak[0], peak[1]);
}
