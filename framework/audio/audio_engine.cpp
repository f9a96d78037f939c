// The process-wide audio engine.
#include "audio_engine.h"

// Holds one mixer, the playback device that pulls from it and a stack of free voice indices. start
// builds the mixer and opens the device before touching any member, so a failed open leaves the
// engine stopped; shutdown closes the device before dropping the mixer that its callback reads.
AudioEngine& AudioEngine::instance() {
  static AudioEngine* engine = new AudioEngine();  // lives until the process ends
  return *engine;
}

bool AudioEngine::start(int rate, Output output) {
  if (running() || rate < 1000 || rate > 384000) return false;
  auto mixer = std::make_unique<AudioMixer>(rate, VOICES);
  if (output == Output::DEVICE) {
    AudioMixer* pulled = mixer.get();
    if (!device_.open(rate, [pulled](float* out, int frames) { pulled->render(out, frames); })) return false;
  }
  mixer_ = std::move(mixer);
  has_device_ = output == Output::DEVICE;
  rate_ = rate;
  ++session_;
  free_voices_.clear();
  // Pushed from the top down, so allocate_voice pops voice 0 first, then 1, and free_voice puts a
  // voice back on top for the next caller.
  for (int v = VOICES - 1; v >= 0; --v) free_voices_.push_back(v);
  return true;
}

void AudioEngine::shutdown() {
  device_.close();  // the callback has returned once this is done
  mixer_.reset();
  has_device_ = false;
  free_voices_.clear();
}

int AudioEngine::allocate_voice() {
  if (!running() || free_voices_.empty()) return -1;
  const int voice = free_voices_.back();
  free_voices_.pop_back();
  return voice;
}

void AudioEngine::free_voice(int voice) {
  if (!running() || voice < 0 || voice >= VOICES) return;
  mixer_->release(voice);
  free_voices_.push_back(voice);
}

void AudioEngine::render(float* stereo, int frames) {
  if (running() && !has_device_) mixer_->render(stereo, frames);
}
