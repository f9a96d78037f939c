// The BASS-style operations over the audio engine: handle tables, per-sample playback limits,
// streams, levels and the recording.
#include "bass_audio.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio_device.h"
#include "audio_engine.h"
#include "audio_record.h"
#include "spectrum.h"

namespace {

// Rate used when BASS_Init or BASS_RecordStart is given a freq of 0.
constexpr std::uint32_t DEFAULT_RATE = 44100;
// Upper bound on a sample's `max` playbacks, the largest value that fits the 16-bit handle index.
constexpr std::uint32_t MAX_PLAYBACKS = 65535;
// Value returned on failure by the calls that return a level or a byte count.
constexpr std::uint32_t FAILED = 0xFFFFFFFFu;

// Handle layout: kind in bits 28-31, generation in bits 16-27, table index in bits 0-15.
enum class Kind : std::uint32_t { SAMPLE = 1, CHANNEL = 2, STREAM = 3, RECORD = 4 };
// Handles keep only 12 bits of a generation, so counters that grow past 4095 are masked before
// they are compared. After 4096 reuses of one voice, an old handle matches again.
constexpr std::uint32_t GENERATION_MASK = 0xFFF;

// For example, CHANNEL (2), generation 5 and index 3 give 0x20050003. A generation of 4097 is
// stored as 1.
std::uint32_t make_handle(Kind kind, std::uint32_t generation, std::uint32_t index) {
  return (static_cast<std::uint32_t>(kind) << 28) | ((generation & GENERATION_MASK) << 16) | (index & 0xFFFF);
}
Kind kind_of(std::uint32_t handle) { return static_cast<Kind>(handle >> 28); }
std::uint32_t generation_of(std::uint32_t handle) { return (handle >> 16) & GENERATION_MASK; }
std::uint32_t index_of(std::uint32_t handle) { return handle & 0xFFFF; }

// Each thread sees the result of its own last call. Every public call sets it through fail or
// succeed.
thread_local int last_error = BASS_OK;

template <typename T>
T fail(int error, T result) {
  last_error = error;
  return result;
}

template <typename T>
T succeed(T result) {
  last_error = BASS_OK;
  return result;
}

// One loaded sample. `voices` lists the mixer voices its playbacks have used; it grows only up to
// `max` and its entries are reused.
struct Sample {
  BackgroundDecode pcm;  // decoded in the background from the load on
  std::uint32_t max = 1;
  std::uint32_t flags = 0;
  std::vector<int> voices;  // the mixer voices this sample's playbacks use
};

// What a mixer voice is used for, from this layer's side.
struct VoiceUse {
  Kind kind = Kind::SAMPLE;  // CHANNEL or STREAM while in use
  bool in_use = false;
  bool prepared = false;     // handed out by BASS_SampleGetChannel, not played yet
  std::uint32_t generation = 0;
  // Compared by the take-over in BASS_SampleGetChannel and by reclaim_idle_stream. Both pick the
  // smallest value.
  std::uint64_t started = 0;  // order of the latest start (streams: of creation); smaller is older
};

struct Recording {
  std::unique_ptr<RecordBuffer> buffer;
  CaptureDevice device;
  RECORDPROC* proc = nullptr;
  void* user = nullptr;
  std::vector<std::int16_t> converted;  // the callback's 16-bit copy of a block
  // Read by on_recorded on the recording thread and reset by close_recording and BASS_RecordStart
  // on the calling thread, so it is atomic.
  std::atomic<bool> stopped{false};     // set by the recording thread when proc says stop
  std::uint32_t generation = 0;
  HRECORD handle = 0;
};

// All of this layer's tables. Voice slots match mixer voice indices one to one.
struct BassState {
  std::uint32_t session = 0;
  std::vector<Sample> samples;
  VoiceUse voices[AudioEngine::VOICES];
  std::uint64_t start_order = 0;

  bool record_ready = false;  // BASS_RecordInit succeeded and holds SDL's audio subsystem
  Recording recording;
  SpectrumAnalyzer spectrum;
  float window[SpectrumAnalyzer::SIZE] = {};
};

// Created on first use and never deleted.
BassState& state() {
  static BassState* s = new BassState();
  return *s;
}

// True when playback is started; forgets the tables of an earlier run of the engine.
bool playback_ready() {
  AudioEngine& engine = AudioEngine::instance();
  if (!engine.running()) return false;
  BassState& s = state();
  // A new engine run has a new session. Sample handles carry the session as their generation, and
  // every voice generation is bumped, so all handles from the earlier run fail sample_of and
  // voice_of.
  if (s.session != engine.session()) {
    s.session = engine.session();
    s.samples.clear();
    for (auto& v : s.voices) {
      v.in_use = false;
      v.prepared = false;
      ++v.generation;
    }
  }
  return true;
}

// The mixer voice of a channel or stream handle, or -1.
int voice_of(std::uint32_t handle, bool streams_only = false) {
  const Kind kind = kind_of(handle);
  if (kind != Kind::STREAM && (streams_only || kind != Kind::CHANNEL)) return -1;
  const std::uint32_t index = index_of(handle);
  if (index >= static_cast<std::uint32_t>(AudioEngine::VOICES)) return -1;
  const VoiceUse& use = state().voices[index];
  // The handle must match the slot's current kind and generation. A handle to an earlier playback
  // of this voice is rejected.
  if (!use.in_use || use.kind != kind || (use.generation & GENERATION_MASK) != generation_of(handle)) return -1;
  return static_cast<int>(index);
}

Sample* sample_of(HSAMPLE handle) {
  BassState& s = state();
  // A handle from an earlier session is rejected even when its index is still in range.
  if (kind_of(handle) != Kind::SAMPLE || generation_of(handle) != (s.session & GENERATION_MASK)) return nullptr;
  const std::uint32_t index = index_of(handle);
  return index < s.samples.size() ? &s.samples[index] : nullptr;
}

bool is_recording(std::uint32_t handle) {
  const Recording& r = state().recording;
  // A cleared recording has handle 0, so 0 never counts as a recording.
  return handle != 0 && kind_of(handle) == Kind::RECORD && r.handle == handle && r.device.is_open();
}

bool file_exists(const char* path) { return std::ifstream(path, std::ios::binary).good(); }

// In memory mode a length of 0 is refused here. In file mode the offset and length are passed on
// to select a byte range.
std::unique_ptr<AudioDecoder> open_decoder(bool mem, const void* file, std::uint64_t offset, std::uint64_t length,
                                           int rate) {
  if (mem) {
    if (length == 0) return nullptr;
    return AudioDecoder::open_memory(static_cast<const unsigned char*>(file) + offset, length, rate);
  }
  return AudioDecoder::open_file_range(static_cast<const char*>(file), offset, length, rate);
}

// Tells a missing file (FILEOPEN) apart from one that exists but cannot be decoded (FILEFORM).
// Memory data always gets FILEFORM.
int open_error(bool mem, const void* file) {
  return !mem && !file_exists(static_cast<const char*>(file)) ? BASS_ERROR_FILEOPEN : BASS_ERROR_FILEFORM;
}

// Marks voice `v` as taken by a new playback, the newest so far; a new generation makes handles
// to its earlier playbacks stale.
VoiceUse& claim_voice(int v, Kind kind, bool prepared) {
  BassState& s = state();
  VoiceUse& use = s.voices[v];
  use.in_use = true;
  use.kind = kind;
  use.prepared = prepared;
  use.started = ++s.start_order;
  // Bumping the generation makes every handle to an earlier playback on this voice stale.
  ++use.generation;
  return use;
}

// Hands voice `v` to a new playback of `sample` and returns its channel handle.
HCHANNEL assign_voice(Sample& sample, int v) {
  // Marked as prepared, the voice counts as busy until it is played or stopped. A second
  // BASS_SampleGetChannel then cannot hand out the same voice before the first one starts.
  const VoiceUse& use = claim_voice(v, Kind::CHANNEL, true);
  // The mixer leaves the voice stopped at volume 1, so the caller must call BASS_ChannelPlay.
  AudioEngine::instance().mixer().load_sample(v, &sample.pcm.get(), (sample.flags & BASS_SAMPLE_LOOP) != 0);
  return succeed(make_handle(Kind::CHANNEL, use.generation, v));
}

// With every voice taken, the oldest stream that is not playing gives up its voice: a program
// that starts a new music stream after stopping the old one without freeing it keeps working.
int reclaim_idle_stream() {
  BassState& s = state();
  AudioEngine& engine = AudioEngine::instance();
  int oldest = -1;
  for (int v = 0; v < AudioEngine::VOICES; ++v) {
    const VoiceUse& use = s.voices[v];
    // Only streams in use that the mixer reports as not playing can be taken. Sample playbacks are
    // never reclaimed.
    if (!use.in_use || use.kind != Kind::STREAM || engine.mixer().is_playing(v)) continue;
    if (oldest < 0 || use.started < s.voices[oldest].started) oldest = v;
  }
  if (oldest < 0) return -1;
  // The old stream handle is made stale before its voice goes back to the engine, and a voice is
  // then asked for again.
  s.voices[oldest].in_use = false;
  ++s.voices[oldest].generation;
  engine.free_voice(oldest);
  return engine.allocate_voice();
}

bool voice_busy(int v) {
  // A voice handed out but not yet played counts as busy, as does one the mixer is playing.
  return state().voices[v].prepared || AudioEngine::instance().mixer().is_playing(v);
}

void close_recording() {
  BassState& s = state();
  // The device is closed before the buffer is dropped, because on_recorded uses the buffer on the
  // recording thread.
  s.recording.device.close();
  s.recording.buffer.reset();
  s.recording.handle = 0;
  s.recording.stopped = false;
}

// Runs on the recording thread.
void on_recorded(const float* frames, int count) {
  Recording& r = state().recording;
  // Once the callback has asked to stop, later blocks are dropped and neither buffered nor passed
  // on.
  if (r.stopped.load()) return;
  // Runs before the proc check, so levels and spectrum work even without a callback.
  r.buffer->push(frames, count);
  if (!r.proc) return;
  const int channels = r.device.channels();
  const std::size_t values = static_cast<std::size_t>(count) * channels;
  // Converts in pieces no larger than `converted`, making one proc call per piece. A block bigger
  // than the buffer therefore reaches proc in several calls.
  for (std::size_t done = 0; done < values;) {
    const std::size_t n = std::min(values - done, r.converted.size());
    for (std::size_t i = 0; i < n; ++i)
      r.converted[i] = static_cast<std::int16_t>(std::lround(std::clamp(frames[done + i], -1.0f, 1.0f) * 32767.0f));
    // The length is in bytes: n values times 2.
    if (!r.proc(r.handle, r.converted.data(), static_cast<std::uint32_t>(n * sizeof(std::int16_t)), r.user)) {
      r.stopped = true;
      return;
    }
    done += n;
  }
}

}  // namespace

bool BASS_Init(int device, std::uint32_t freq, std::uint32_t, void*, const void*) {
  AudioEngine& engine = AudioEngine::instance();
  if (engine.running()) return fail(BASS_ERROR_ALREADY, false);
  AudioEngine::Output output;
  // Devices 1 and -1 open the default output. Device 0 mixes without any output.
  if (device == 1 || device == -1) {
    output = AudioEngine::Output::DEVICE;
  } else if (device == 0) {
    output = AudioEngine::Output::NONE;
  } else {
    return fail(BASS_ERROR_DEVICE, false);
  }
  if (!engine.start(freq == 0 ? DEFAULT_RATE : static_cast<int>(freq), output)) return fail(BASS_ERROR_DEVICE, false);
  // Records the new session, so tables left from an earlier run are cleared now.
  playback_ready();
  return succeed(true);
}

bool BASS_Free() {
  if (!playback_ready()) return fail(BASS_ERROR_INIT, false);
  AudioEngine::instance().shutdown();
  state().samples.clear();
  return succeed(true);
}

HSAMPLE BASS_SampleLoad(bool mem, const void* file, std::uint32_t offset, std::uint32_t length, std::uint32_t max,
                        std::uint32_t flags) {
  if (!playback_ready()) return fail(BASS_ERROR_INIT, 0u);
  // `max` must be in 1..65535. A null file is refused before anything is opened.
  if (!file || max < 1 || max > MAX_PLAYBACKS) return fail(BASS_ERROR_ILLPARAM, 0u);
  BassState& s = state();
  // Indices must fit 16 bits, so at most 0xFFFF samples are loaded per session, with indices 0 to
  // 0xFFFE.
  if (s.samples.size() >= 0xFFFF) return fail(BASS_ERROR_NOCHAN, 0u);
  const int rate = AudioEngine::instance().rate();
  auto decoder = open_decoder(mem, file, offset, length, rate);
  if (!decoder) return fail(open_error(mem, file), 0u);
  // A source with no frames is refused while the load is still synchronous.
  if (decoder->source_frames() == 0) return fail(BASS_ERROR_FILEFORM, 0u);
  Sample sample;
  // The header is read and checked here; the frames are decoded before the first playback.
  sample.pcm = BackgroundDecode::start(std::move(decoder), AudioMixer::CHANNELS, MAX_DECODED_SECONDS);
  sample.max = max;
  sample.flags = flags;
  s.samples.push_back(std::move(sample));
  return succeed(make_handle(Kind::SAMPLE, s.session, static_cast<std::uint32_t>(s.samples.size() - 1)));
}

HCHANNEL BASS_SampleGetChannel(HSAMPLE handle, bool onlynew) {
  if (!playback_ready()) return fail(BASS_ERROR_INIT, 0u);
  Sample* sample = sample_of(handle);
  if (!sample) return fail(BASS_ERROR_HANDLE, 0u);

  // A voice this sample used before and that is now idle is reused first, with no new allocation.
  for (int v : sample->voices)
    if (!voice_busy(v)) return assign_voice(*sample, v);
  // A fresh voice is taken only while fewer than `max` have been used. If the engine has none, the
  // code falls through to the take-over rules.
  if (sample->voices.size() < sample->max) {
    const int v = AudioEngine::instance().allocate_voice();
    if (v >= 0) {
      sample->voices.push_back(v);
      return assign_voice(*sample, v);
    }
  }
  // A take-over needs onlynew false, BASS_SAMPLE_OVER_POS set, and at least one voice already
  // held.
  if (onlynew || !(sample->flags & BASS_SAMPLE_OVER_POS) || sample->voices.empty())
    return fail(BASS_ERROR_NOCHAN, 0u);
  // Every playback is busy: the one started first has played longest and is taken over.
  const auto& voices = state().voices;
  const int oldest = *std::min_element(sample->voices.begin(), sample->voices.end(),
                                       [&](int a, int b) { return voices[a].started < voices[b].started; });
  return assign_voice(*sample, oldest);
}

bool BASS_ChannelPlay(std::uint32_t handle, bool restart) {
  // Recording starts with BASS_RecordStart, so playing a recording handle does nothing and
  // succeeds.
  if (is_recording(handle)) return succeed(true);
  if (!playback_ready()) return fail(BASS_ERROR_INIT, false);
  const int v = voice_of(handle);
  if (v < 0) return fail(BASS_ERROR_HANDLE, false);
  BassState& s = state();
  AudioMixer& mixer = AudioEngine::instance().mixer();
  // The start order is renewed only when playback really starts over. A play on a running voice
  // without restart keeps its age for take-over.
  if (restart || !mixer.is_playing(v)) s.voices[v].started = ++s.start_order;
  s.voices[v].prepared = false;
  mixer.play(v, restart);
  return succeed(true);
}

bool BASS_ChannelStop(std::uint32_t handle) {
  if (is_recording(handle)) {
    close_recording();
    return succeed(true);
  }
  if (!playback_ready()) return fail(BASS_ERROR_INIT, false);
  const int v = voice_of(handle);
  if (v < 0) return fail(BASS_ERROR_HANDLE, false);
  state().voices[v].prepared = false;
  AudioEngine::instance().mixer().stop(v);
  return succeed(true);
}

bool BASS_ChannelSetAttribute(std::uint32_t handle, std::uint32_t attrib, float value) {
  if (!playback_ready()) return fail(BASS_ERROR_INIT, false);
  const int v = voice_of(handle);
  if (v < 0) return fail(BASS_ERROR_HANDLE, false);
  // Volume is the only attribute. Other attributes fail after the handle has been checked.
  if (attrib != BASS_ATTRIB_VOL) return fail(BASS_ERROR_ILLTYPE, false);
  AudioEngine::instance().mixer().set_volume(v, value);
  return succeed(true);
}

std::uint32_t BASS_ChannelGetLevel(std::uint32_t handle) {
  // Reading the level also resets the recording's held peak, so each call sees the peak since the
  // previous one.
  if (is_recording(handle)) return succeed(state().recording.buffer->level());
  if (!playback_ready()) return fail(BASS_ERROR_INIT, FAILED);
  const int v = voice_of(handle);
  if (v < 0) return fail(BASS_ERROR_HANDLE, FAILED);
  return succeed(AudioEngine::instance().mixer().level(v));
}

std::uint32_t BASS_ChannelGetData(std::uint32_t handle, void* buffer, std::uint32_t length) {
  if (!is_recording(handle)) return fail(BASS_ERROR_HANDLE, FAILED);
  // The only request accepted is the 1024-point FFT, and only on a live recording.
  if (!buffer || length != BASS_DATA_FFT1024) return fail(BASS_ERROR_ILLTYPE, FAILED);
  BassState& s = state();
  s.recording.buffer->latest_mono(s.window);
  s.spectrum.analyze(s.window, static_cast<float*>(buffer));
  // Returns bytes, not values: BINS floats at 4 bytes each.
  return succeed(static_cast<std::uint32_t>(SpectrumAnalyzer::BINS * sizeof(float)));
}

HSTREAM BASS_StreamCreateFile(bool mem, const void* file, std::uint64_t offset, std::uint64_t length,
                              std::uint32_t flags) {
  if (!playback_ready()) return fail(BASS_ERROR_INIT, 0u);
  if (!file) return fail(BASS_ERROR_ILLPARAM, 0u);
  AudioEngine& engine = AudioEngine::instance();
  auto decoder = open_decoder(mem, file, offset, length, engine.rate());
  if (!decoder) return fail(open_error(mem, file), 0u);
  int v = engine.allocate_voice();
  // With no free voice, the oldest stopped stream gives its voice up before the call fails.
  if (v < 0) v = reclaim_idle_stream();
  if (v < 0) return fail(BASS_ERROR_NOCHAN, 0u);
  const VoiceUse& use = claim_voice(v, Kind::STREAM, false);
  engine.mixer().load_stream(v, std::move(decoder), (flags & BASS_SAMPLE_LOOP) != 0);
  return succeed(make_handle(Kind::STREAM, use.generation, v));
}

bool BASS_StreamFree(HSTREAM handle) {
  if (!playback_ready()) return fail(BASS_ERROR_INIT, false);
  // Only stream handles are accepted. Sample channels go back to the pool through their sample.
  const int v = voice_of(handle, true);
  if (v < 0) return fail(BASS_ERROR_HANDLE, false);
  VoiceUse& use = state().voices[v];
  use.in_use = false;
  ++use.generation;
  AudioEngine::instance().free_voice(v);
  return succeed(true);
}

bool BASS_RecordInit(int device) {
  BassState& s = state();
  // Only the default input (0 or -1) is accepted, and SDL's audio subsystem is taken only once.
  if (device != 0 && device != -1) return fail(BASS_ERROR_DEVICE, false);
  if (s.record_ready) return fail(BASS_ERROR_ALREADY, false);
  if (!acquire_sdl_audio()) return fail(BASS_ERROR_DEVICE, false);
  s.record_ready = true;
  return succeed(true);
}

bool BASS_RecordFree() {
  BassState& s = state();
  if (!s.record_ready) return fail(BASS_ERROR_INIT, false);
  close_recording();
  release_sdl_audio();
  s.record_ready = false;
  return succeed(true);
}

HRECORD BASS_RecordStart(std::uint32_t freq, std::uint32_t chans, std::uint32_t, RECORDPROC* proc, void* user) {
  BassState& s = state();
  if (!s.record_ready) return fail(BASS_ERROR_INIT, 0u);
  // Only one recording can run at a time.
  if (s.recording.device.is_open()) return fail(BASS_ERROR_ALREADY, 0u);
  if (freq == 0) freq = DEFAULT_RATE;
  if (freq < 1000 || freq > 384000 || (chans != 1 && chans != 2)) return fail(BASS_ERROR_ILLPARAM, 0u);

  Recording& r = s.recording;
  r.buffer = std::make_unique<RecordBuffer>(static_cast<int>(freq), static_cast<int>(chans));
  r.proc = proc;
  r.user = user;
  // Room for one capture block of stereo values, so a stereo block of BUFFER_FRAMES or fewer
  // frames reaches proc in one call.
  r.converted.assign(CaptureDevice::BUFFER_FRAMES * 2, 0);
  r.stopped = false;
  // A new generation makes the handle of a previous recording stale. The index is always 0.
  r.handle = make_handle(Kind::RECORD, ++r.generation, 0);
  if (!r.device.open(static_cast<int>(freq), static_cast<int>(chans), on_recorded)) {
    // Clears the buffer and the handle, so a failed start leaves no recording to match.
    close_recording();
    return fail(BASS_ERROR_DEVICE, 0u);
  }
  return succeed(r.handle);
}

bool BASS_RecordGetDeviceInfo(int device, BASS_DEVICEINFO* info) {
  if (!info) return fail(BASS_ERROR_ILLPARAM, false);
  if (device != 0 && device != -1) return fail(BASS_ERROR_DEVICE, false);
  // Static, so the returned name pointer stays valid until the next call replaces it.
  static std::string name;
  name = default_capture_name();
  // An empty name counts as no device.
  if (name.empty()) return fail(BASS_ERROR_DEVICE, false);
  info->name = name.c_str();
  return succeed(true);
}

// Reads the calling thread's code, which the last call made on this thread set.
int BASS_ErrorGetCode() { return last_error; }
