// The process-wide audio engine under the BASS and FSOUND operations: one mixer, the
// playback device that pulls from it, and the pool of mixer voices the two layers hand out.
// Started with Output::NONE it opens no device and is pulled through render (tests, or a
// machine without sound where a caller still wants to mix).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio_device.h"
#include "audio_mixer.h"

class AudioEngine {
 public:
  static constexpr int VOICES = 512;
  enum class Output { DEVICE, NONE };

  static AudioEngine& instance();

  // False when already running or when the device cannot be opened (then nothing runs).
  bool start(int rate, Output output);
  // Stops the device and drops the mixer; every voice and handle becomes invalid.
  void shutdown();
  bool running() const { return mixer_ != nullptr; }
  // Changes with every start, so a layer can tell that its handles belong to an old run.
  std::uint32_t session() const { return session_; }
  int rate() const { return rate_; }

  // Only valid while running.
  AudioMixer& mixer() { return *mixer_; }

  // A free voice from the pool, or -1 when all are taken.
  int allocate_voice();
  void free_voice(int voice);

  // Pulls frames when there is no device (Output::NONE); does nothing otherwise.
  void render(float* stereo, int frames);

 private:
  AudioEngine() = default;
  std::unique_ptr<AudioMixer> mixer_;
  PlaybackDevice device_;
  bool has_device_ = false;
  int rate_ = 0;
  std::uint32_t session_ = 0;
  std::vector<int> free_voices_;
};
