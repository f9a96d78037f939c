// Sound file decoding through libsndfile with libsamplerate for rate conversion.
#include "audio_decode.h"

#include <dlfcn.h>
#include <mpg123.h>
#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "shared_library.h"

namespace {

constexpr int CHUNK_FRAMES = 1024;       // frames read from the file at a time
constexpr int MIN_SOURCE_RATE = 1000;    // anything outside this range is a damaged header
constexpr int MAX_SOURCE_RATE = 768000;
constexpr int MAX_SOURCE_CHANNELS = 64;

// In-memory file for libsndfile's virtual I/O.
struct MemoryFile {
  std::vector<unsigned char> bytes;
  sf_count_t pos = 0;
};

sf_count_t mem_length(void* user) { return static_cast<MemoryFile*>(user)->bytes.size(); }

sf_count_t mem_seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t size = f->bytes.size();
  sf_count_t base = whence == SEEK_CUR ? f->pos : whence == SEEK_END ? size : 0;
  f->pos = std::clamp<sf_count_t>(base + offset, 0, size);
  return f->pos;
}

sf_count_t mem_read(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, f->bytes.size() - f->pos);
  if (n > 0) std::memcpy(out, f->bytes.data() + f->pos, n);
  f->pos += n;
  return n;
}

sf_count_t mem_write(const void*, sf_count_t, void*) { return 0; }
sf_count_t mem_tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

SF_VIRTUAL_IO memory_io{mem_length, mem_seek, mem_read, mem_write, mem_tell};

// The libsndfile functions the decoder calls, from the library opened on the first decode.
struct SndfileCalls {
  decltype(&sf_open) open;
  decltype(&sf_open_virtual) open_virtual;
  decltype(&sf_readf_float) readf_float;
  decltype(&sf_seek) seek;
  decltype(&sf_close) close;
};

// Null when the library or one of the functions is missing: then nothing decodes.
const SndfileCalls* sndfile() {
  static const SndfileCalls* const calls = []() -> const SndfileCalls* {
    static const SharedLibrary library("libsndfile.so.1");
    static SndfileCalls c{};
    const bool found = library.ok() && library.get("sf_open", c.open) &&
                       library.get("sf_open_virtual", c.open_virtual) &&
                       library.get("sf_readf_float", c.readf_float) && library.get("sf_seek", c.seek) &&
                       library.get("sf_close", c.close);
    return found ? &c : nullptr;
  }();
  return calls;
}

// Every stage hands on values in [-1, 1]: a value that is not a number (damaged float data)
// becomes silence, and a huge finite one (also damaged float data, or a resampler's overshoot
// next to a full-scale edge) is held at full scale, so no later sum or filter can reach inf.
float sanitize(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

void sanitize_all(float* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) values[i] = sanitize(values[i]);
}

}  // namespace

struct AudioDecoder::Source {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  std::unique_ptr<MemoryFile> memory;  // only for decoding from bytes

  ~Source() {
    if (file) sndfile()->close(file);  // a file was opened: the library is there
  }
};

std::unique_ptr<AudioDecoder> AudioDecoder::open_file(const std::string& path, int rate) {
  if (!sndfile()) return nullptr;
  auto source = std::make_unique<Source>();
  source->file = sndfile()->open(path.c_str(), SFM_READ, &source->info);
  if (!source->file) return nullptr;
  return open_source(std::move(source), rate);
}

std::unique_ptr<AudioDecoder> AudioDecoder::open_memory(const void* data, std::size_t size, int rate) {
  if (!data || size == 0 || !sndfile()) return nullptr;
  auto source = std::make_unique<Source>();
  source->memory = std::make_unique<MemoryFile>();
  const auto* bytes = static_cast<const unsigned char*>(data);
  source->memory->bytes.assign(bytes, bytes + size);
  source->file = sndfile()->open_virtual(&memory_io, SFM_READ, &source->info, source->memory.get());
  if (!source->file) return nullptr;
  return open_source(std::move(source), rate);
}

std::unique_ptr<AudioDecoder> AudioDecoder::open_file_range(const std::string& path, std::uint64_t offset,
                                                            std::uint64_t length, int rate) {
  if (offset == 0 && length == 0) return open_file(path, rate);
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  const std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  if (offset >= size) return nullptr;
  const std::uint64_t count = length == 0 ? size - offset : std::min(length, size - offset);
  std::vector<char> bytes(count);
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in.read(bytes.data(), static_cast<std::streamsize>(count))) return nullptr;
  return open_memory(bytes.data(), bytes.size(), rate);
}

std::unique_ptr<AudioDecoder> AudioDecoder::open_source(std::unique_ptr<Source> source, int rate) {
  const SF_INFO& info = source->info;
  if (rate < MIN_SOURCE_RATE || rate > MAX_SOURCE_RATE) return nullptr;
  if (info.samplerate < MIN_SOURCE_RATE || info.samplerate > MAX_SOURCE_RATE) return nullptr;
  if (info.channels < 1 || info.channels > MAX_SOURCE_CHANNELS) return nullptr;

  std::unique_ptr<AudioDecoder> decoder(new AudioDecoder());
  decoder->in_rate_ = info.samplerate;
  decoder->in_channels_ = info.channels;
  decoder->out_rate_ = rate;
  decoder->raw_.resize(static_cast<std::size_t>(CHUNK_FRAMES) * info.channels);
  decoder->stereo_.reserve(CHUNK_FRAMES * 2);
  if (info.samplerate != rate) {
    int error = 0;
    decoder->resampler_ = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error);
    if (!decoder->resampler_) return nullptr;
  }
  decoder->source_ = std::move(source);
  return decoder;
}

std::int64_t AudioDecoder::source_frames() const { return source_->info.frames; }

AudioDecoder::~AudioDecoder() {
  if (resampler_) src_delete(static_cast<SRC_STATE*>(resampler_));
}

void AudioDecoder::append_stereo(const float* raw, int frames) {
  stereo_.clear();
  for (int i = 0; i < frames; ++i) {
    const float* frame = raw + static_cast<std::size_t>(i) * in_channels_;
    const float left = sanitize(frame[0]);
    const float right = in_channels_ > 1 ? sanitize(frame[1]) : left;
    stereo_.push_back(left);
    stereo_.push_back(right);
  }
}

// Reads the next chunk from the file and converts it into pending_. False at the end.
bool AudioDecoder::refill() {
  pending_.clear();
  pending_pos_ = 0;
  if (finished_) return false;

  int frames = 0;
  if (!input_done_) {
    const sf_count_t got = sndfile()->readf_float(source_->file, raw_.data(), CHUNK_FRAMES);
    frames = got > 0 ? static_cast<int>(got) : 0;
    if (frames < CHUNK_FRAMES) input_done_ = true;
  }
  append_stereo(raw_.data(), frames);

  if (!resampler_) {
    pending_.swap(stereo_);
    if (pending_.empty()) finished_ = true;
    return !pending_.empty();
  }

  // Feed the chunk through the resampler; at the end of input keep calling until it has
  // given out its last buffered frames.
  const double ratio = static_cast<double>(out_rate_) / in_rate_;
  float out[CHUNK_FRAMES * 2];
  SRC_DATA data{};
  data.data_in = stereo_.data();
  data.input_frames = frames;
  data.src_ratio = ratio;
  data.end_of_input = input_done_ ? 1 : 0;
  for (;;) {
    data.data_out = out;
    data.output_frames = CHUNK_FRAMES;
    if (src_process(static_cast<SRC_STATE*>(resampler_), &data) != 0) {
      finished_ = true;
      break;
    }
    sanitize_all(out, static_cast<std::size_t>(data.output_frames_gen) * 2);
    pending_.insert(pending_.end(), out, out + data.output_frames_gen * 2);
    data.data_in += data.input_frames_used * 2;
    data.input_frames -= data.input_frames_used;
    if (data.input_frames > 0) continue;
    if (!input_done_) break;
    if (data.output_frames_gen == 0) {
      finished_ = true;
      break;
    }
  }
  return !pending_.empty();
}

int AudioDecoder::read(float* stereo, int frames) {
  int done = 0;
  while (done < frames) {
    if (pending_pos_ >= pending_.size() && !refill()) break;
    const std::size_t available = (pending_.size() - pending_pos_) / 2;
    const int n = static_cast<int>(std::min<std::size_t>(available, frames - done));
    std::memcpy(stereo + done * 2, pending_.data() + pending_pos_, sizeof(float) * n * 2);
    pending_pos_ += static_cast<std::size_t>(n) * 2;
    done += n;
  }
  return done;
}

bool AudioDecoder::rewind() {
  pending_.clear();
  pending_pos_ = 0;
  input_done_ = false;
  finished_ = false;
  if (resampler_) src_reset(static_cast<SRC_STATE*>(resampler_));
  return sndfile()->seek(source_->file, 0, SEEK_SET) == 0;
}

DecodedAudio decode_all(AudioDecoder& decoder, int channels, double max_seconds) {
  DecodedAudio result;
  if (channels != 1 && channels != 2) return result;
  const std::size_t max_frames = static_cast<std::size_t>(std::max(0.0, max_seconds) * decoder.rate());
  std::vector<float> stereo;
  float chunk[CHUNK_FRAMES * 2];
  std::size_t frames = 0;
  while (frames < max_frames) {
    const int want = static_cast<int>(std::min<std::size_t>(CHUNK_FRAMES, max_frames - frames));
    const int got = decoder.read(chunk, want);
    stereo.insert(stereo.end(), chunk, chunk + got * 2);
    frames += got;
    if (got < want) break;
  }
  if (frames == 0) return result;
  result.rate = decoder.rate();
  result.channels = channels;
  if (channels == 2) {
    result.samples = std::move(stereo);
  } else {
    result.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) result.samples[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);
  }
  return result;
}

DecodedAudio decode_audio_file(const std::string& path, int rate, int channels, double max_seconds) {
  auto decoder = AudioDecoder::open_file(path, rate);
  return decoder ? decode_all(*decoder, channels, max_seconds) : DecodedAudio{};
}

DecodedAudio decode_audio_memory(const void* data, std::size_t size, int rate, int channels,
                                 double max_seconds) {
  auto decoder = AudioDecoder::open_memory(data, size, rate);
  return decoder ? decode_all(*decoder, channels, max_seconds) : DecodedAudio{};
}

namespace {

// The background decoder: one thread that runs queued jobs in order and ends when the queue is
// empty; the next job starts a new one. At exit the jobs not started are dropped and the
// process waits for the running one, so no decode is cut off inside the sound libraries while
// they are being torn down.
class DecodeWorker {
 public:
  static DecodeWorker& instance() {
    static DecodeWorker* worker = new DecodeWorker();  // lives until the process ends
    return *worker;
  }

  void post(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    if (running_) return;
    if (thread_.joinable()) thread_.join();  // the previous thread has finished its queue
    running_ = true;
    thread_ = std::thread([this] { run(); });
  }

 private:
  DecodeWorker() { std::atexit([] { instance().wait_idle(); }); }

  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!jobs_.empty()) {
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
    running_ = false;
    idle_.notify_all();
  }

  void wait_idle() {
    std::unique_lock<std::mutex> lock(mutex_);
    jobs_.clear();
    idle_.wait(lock, [this] { return !running_; });
    if (thread_.joinable()) thread_.join();
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  std::thread thread_;
  bool running_ = false;
};

const DecodedAudio& empty_audio() {
  static const DecodedAudio* empty = new DecodedAudio();
  return *empty;
}

}  // namespace

BackgroundDecode BackgroundDecode::start(std::unique_ptr<AudioDecoder> decoder, int channels, double max_seconds) {
  auto task = std::make_shared<std::packaged_task<std::shared_ptr<const DecodedAudio>()>>(
      [decoder = std::shared_ptr<AudioDecoder>(std::move(decoder)), channels, max_seconds] {
        if (!decoder) return std::make_shared<const DecodedAudio>();
        return std::make_shared<const DecodedAudio>(decode_all(*decoder, channels, max_seconds));
      });
  BackgroundDecode result;
  result.future_ = task->get_future().share();
  DecodeWorker::instance().post([task] { (*task)(); });
  return result;
}

const DecodedAudio& BackgroundDecode::get() const {
  if (!future_.valid()) return empty_audio();
  return *future_.get();
}

// libsndfile opens its MP3 decoder with the decoder library's default settings, under which
// every damaged frame prints "Note: Illegal Audio-MPEG-Header…" and "Trying to resync…" on
// stderr. A program's own definition of mpg123_new is found before the library's, so this one
// creates the handle through the library and sets the decoder's quiet flag on it: only the
// decoder's printouts are off, standard error stays open for everything else.
extern "C" mpg123_handle* mpg123_new(const char* decoder, int* error) {
  using NewHandle = mpg123_handle* (*)(const char*, int*);
  static const auto library_new = reinterpret_cast<NewHandle>(dlsym(RTLD_NEXT, "mpg123_new"));
  if (!library_new) {
    if (error) *error = MPG123_ERR;
    return nullptr;
  }
  mpg123_handle* handle = library_new(decoder, error);
  if (handle) mpg123_param2(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  return handle;
}
