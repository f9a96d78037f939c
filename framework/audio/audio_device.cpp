// SDL2 playback and capture devices.
#include "audio_device.h"

#include <SDL.h>

#include <cstring>

#include "shared_library.h"

namespace {

// The SDL functions the devices call, from the library opened on the first use of a device.
struct SdlCalls {
  decltype(&SDL_SetHint) SetHint;
  decltype(&SDL_InitSubSystem) InitSubSystem;
  decltype(&SDL_QuitSubSystem) QuitSubSystem;
  decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
  decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
  decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
  decltype(&SDL_GetDefaultAudioInfo) GetDefaultAudioInfo;
  decltype(&SDL_free) free;
  decltype(&SDL_GetNumAudioDevices) GetNumAudioDevices;
  decltype(&SDL_GetAudioDeviceName) GetAudioDeviceName;
  decltype(&SDL_GetCurrentAudioDriver) GetCurrentAudioDriver;
};

// Null when the library or one of the functions is missing: then there is no audio device.
const SdlCalls* sdl() {
  static const SdlCalls* const calls = []() -> const SdlCalls* {
    static const SharedLibrary library("libSDL2-2.0.so.0");
    static SdlCalls c{};
    const bool found = library.ok() && library.get("SDL_SetHint", c.SetHint) &&
                       library.get("SDL_InitSubSystem", c.InitSubSystem) &&
                       library.get("SDL_QuitSubSystem", c.QuitSubSystem) &&
                       library.get("SDL_OpenAudioDevice", c.OpenAudioDevice) &&
                       library.get("SDL_PauseAudioDevice", c.PauseAudioDevice) &&
                       library.get("SDL_CloseAudioDevice", c.CloseAudioDevice) &&
                       library.get("SDL_GetDefaultAudioInfo", c.GetDefaultAudioInfo) &&
                       library.get("SDL_free", c.free) &&
                       library.get("SDL_GetNumAudioDevices", c.GetNumAudioDevices) &&
                       library.get("SDL_GetAudioDeviceName", c.GetAudioDeviceName) &&
                       library.get("SDL_GetCurrentAudioDriver", c.GetCurrentAudioDriver);
    return found ? &c : nullptr;
  }();
  return calls;
}

}  // namespace

bool acquire_sdl_audio() {
  if (!sdl()) return false;
  // SDL would otherwise turn SIGINT and SIGTERM into quit events that nobody reads here, and
  // the program could no longer be stopped by a signal.
  sdl()->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return sdl()->InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void release_sdl_audio() {
  if (sdl()) sdl()->QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Opens the default device of one direction with float samples; SDL converts to whatever
// the hardware wants, so the callback always sees exactly this format.
SDL_AudioDeviceID open_device(bool capture, int rate, int channels, int frames, SDL_AudioCallback callback,
                              void* user) {
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = static_cast<Uint16>(frames);
  want.callback = callback;
  want.userdata = user;
  SDL_AudioSpec have{};
  return sdl()->OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
}

// Takes SDL's audio subsystem, opens the device and starts it; 0 (with the subsystem given back)
// when there is no device.
std::uint32_t start_device(bool capture, int rate, int channels, int frames, SDL_AudioCallback callback,
                           void* user) {
  if (!acquire_sdl_audio()) return 0;
  const SDL_AudioDeviceID device = open_device(capture, rate, channels, frames, callback, user);
  if (device == 0) {
    release_sdl_audio();
    return 0;
  }
  sdl()->PauseAudioDevice(device, 0);
  return device;
}

void stop_device(std::uint32_t& device) {
  if (device == 0) return;
  sdl()->CloseAudioDevice(device);  // waits for a running callback to return
  device = 0;
  release_sdl_audio();
}

}  // namespace

bool PlaybackDevice::open(int rate, Render render) {
  close();
  render_ = std::move(render);
  device_ = start_device(false, rate, 2, BUFFER_FRAMES, &PlaybackDevice::callback, this);
  return device_ != 0;
}

void PlaybackDevice::close() { stop_device(device_); }

void PlaybackDevice::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<PlaybackDevice*>(self);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  if (device->render_) {
    device->render_(reinterpret_cast<float*>(stream), frames);
  } else {
    std::memset(stream, 0, bytes);
  }
}

bool CaptureDevice::open(int rate, int channels, Sink sink) {
  close();
  sink_ = std::move(sink);
  channels_ = channels == 2 ? 2 : 1;
  device_ = start_device(true, rate, channels_, BUFFER_FRAMES, &CaptureDevice::callback, this);
  return device_ != 0;
}

std::string default_capture_name() {
  if (!acquire_sdl_audio()) return {};
  std::string name;
  char* default_name = nullptr;
  SDL_AudioSpec spec{};
  if (sdl()->GetDefaultAudioInfo(&default_name, &spec, 1) == 0 && default_name) {
    name = default_name;
    sdl()->free(default_name);
  } else if (sdl()->GetNumAudioDevices(1) > 0 && sdl()->GetAudioDeviceName(0, 1)) {
    name = sdl()->GetAudioDeviceName(0, 1);  // the first input stands in for the default one
  }
  const char* driver = sdl()->GetCurrentAudioDriver();
  const std::string via = driver ? std::string(" (") + driver + ")" : std::string();
  release_sdl_audio();
  return (name.empty() ? std::string("the default input") : name) + via;
}

void CaptureDevice::close() { stop_device(device_); }

void CaptureDevice::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<CaptureDevice*>(self);
  const int frames = bytes / static_cast<int>(device->channels_ * sizeof(float));
  if (device->sink_) device->sink_(reinterpret_cast<const float*>(stream), frames);
}
