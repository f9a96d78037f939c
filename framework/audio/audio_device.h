// SDL2 audio devices: a playback device that pulls float stereo frames from a render
// function, and a capture device that hands recorded float frames to a sink. Both run their
// callbacks on SDL's audio threads. Opening fails quietly (false) when there is no device.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class PlaybackDevice {
 public:
  static constexpr int BUFFER_FRAMES = 512;  // about 12 ms at 44100 Hz
  using Render = std::function<void(float* stereo, int frames)>;

  PlaybackDevice() = default;
  ~PlaybackDevice() { close(); }
  PlaybackDevice(const PlaybackDevice&) = delete;
  PlaybackDevice& operator=(const PlaybackDevice&) = delete;

  bool open(int rate, Render render);
  void close();
  bool is_open() const { return device_ != 0; }

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);
  std::uint32_t device_ = 0;
  Render render_;
};

class CaptureDevice {
 public:
  static constexpr int BUFFER_FRAMES = 512;
  using Sink = std::function<void(const float* frames, int count)>;

  CaptureDevice() = default;
  ~CaptureDevice() { close(); }
  CaptureDevice(const CaptureDevice&) = delete;
  CaptureDevice& operator=(const CaptureDevice&) = delete;

  bool open(int rate, int channels, Sink sink);
  void close();
  bool is_open() const { return device_ != 0; }
  int channels() const { return channels_; }

 private:
  static void callback(void* self, std::uint8_t* stream, int bytes);
  std::uint32_t device_ = 0;
  int channels_ = 1;
  Sink sink_;
};

// What the default capture device is called and which SDL driver reaches it, for example
// "Built-in Audio Analog Stereo (pulseaudio)"; "the default input (disk)" when SDL has no name
// for it, and empty when SDL's audio cannot start.
std::string default_capture_name();

// Starts SDL's audio subsystem (counted, so each successful call needs one release).
bool acquire_sdl_audio();
void release_sdl_audio();
