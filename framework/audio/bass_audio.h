// The BASS-style audio operations the BASS programs call: sample loading and playback with a
// per-sample playback limit, looping file streams, channel volume and stop, peak levels, and
// microphone recording with a 1024-point magnitude spectrum. Handles are 32-bit values, 0 on
// failure; BASS_ErrorGetCode tells why the last call on this thread failed. Call from one thread.
#pragma once

#include <cstdint>

using HSAMPLE = std::uint32_t;   // a loaded sample
using HCHANNEL = std::uint32_t;  // one playback of a sample
using HSTREAM = std::uint32_t;   // a file stream (also a channel)
using HRECORD = std::uint32_t;   // a recording (also a channel for levels and data)

// Flags of BASS_SampleLoad and BASS_StreamCreateFile.
constexpr std::uint32_t BASS_SAMPLE_LOOP = 4;           // the sound repeats from its start
constexpr std::uint32_t BASS_SAMPLE_FX = 0x80;          // effects may be applied (accepted, no effect here)
constexpr std::uint32_t BASS_SAMPLE_OVER_POS = 0x20000; // all playbacks busy: take over the longest-playing

// Channel attributes.
constexpr std::uint32_t BASS_ATTRIB_VOL = 1;  // volume 0 to 1

// BASS_ChannelGetData request: 512 float magnitudes of a 1024-point FFT.
constexpr std::uint32_t BASS_DATA_FFT1024 = 0x40000400u;

// Error codes of BASS_ErrorGetCode.
enum BassError : int {
  BASS_OK = 0,
  BASS_ERROR_INIT = 1,      // the library is not started
  BASS_ERROR_ALREADY = 2,   // already started
  BASS_ERROR_DEVICE = 3,    // no such device, or it cannot be opened
  BASS_ERROR_FILEOPEN = 4,  // the file cannot be opened
  BASS_ERROR_FILEFORM = 5,  // not a sound file that can be decoded
  BASS_ERROR_HANDLE = 6,    // not a valid handle
  BASS_ERROR_NOCHAN = 7,    // no free playback
  BASS_ERROR_ILLTYPE = 8,   // attribute or request not available for this handle
  BASS_ERROR_ILLPARAM = 9,  // a parameter is out of range
};

// Receives recorded 16-bit frames on the recording thread; returning false stops recording.
using RECORDPROC = bool(HRECORD handle, const void* buffer, std::uint32_t length, void* user);

// device 1 (or -1): the default output; device 0: no output, nothing is heard (mixing still
// runs when pulled through AudioEngine::render). freq 0 means 44100. window and clsid unused.
bool BASS_Init(int device, std::uint32_t freq, std::uint32_t flags, void* window, const void* clsid);
// Stops all playback and frees every sample, channel and stream.
bool BASS_Free();

// From a file path (mem false) or from `length` bytes at file + offset (mem true). With mem
// false, offset and length pick a byte range of the file (0, 0: the whole file).
// max: simultaneous playbacks, 1 to 65535.
HSAMPLE BASS_SampleLoad(bool mem, const void* file, std::uint32_t offset, std::uint32_t length,
                        std::uint32_t max, std::uint32_t flags);
// A channel for one playback; a fresh one when fewer than max are busy, else (without onlynew,
// with BASS_SAMPLE_OVER_POS) the longest-playing one is taken over.
HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, bool onlynew);

bool BASS_ChannelPlay(std::uint32_t handle, bool restart);
bool BASS_ChannelStop(std::uint32_t handle);
bool BASS_ChannelSetAttribute(std::uint32_t handle, std::uint32_t attrib, float value);
// Peak of the last ~20 ms: left 0..32768 in the low 16 bits, right in the high 16 bits;
// 0xFFFFFFFF on failure.
std::uint32_t BASS_ChannelGetLevel(std::uint32_t handle);
// With BASS_DATA_FFT1024 on a recording: writes 512 floats, returns the bytes written;
// 0xFFFFFFFF (nothing written) on failure.
std::uint32_t BASS_ChannelGetData(std::uint32_t handle, void* buffer, std::uint32_t length);

HSTREAM BASS_StreamCreateFile(bool mem, const void* file, std::uint64_t offset, std::uint64_t length,
                              std::uint32_t flags);
bool BASS_StreamFree(HSTREAM handle);

// device 0 (or -1): the default input.
bool BASS_RecordInit(int device);
// Stops recording.
bool BASS_RecordFree();
// chans 1 or 2; flags 0 (16-bit frames to the callback). proc may be null.
HRECORD BASS_RecordStart(std::uint32_t freq, std::uint32_t chans, std::uint32_t flags, RECORDPROC* proc,
                         void* user);

// A recording device's description (device 0 or -1: the default input): its name and, in
// brackets, the driver that reaches it. The name stays valid until the next call. False when
// there is no such device or the audio system cannot start.
struct BASS_DEVICEINFO {
  const char* name = nullptr;
};
bool BASS_RecordGetDeviceInfo(int device, BASS_DEVICEINFO* info);

int BASS_ErrorGetCode();
