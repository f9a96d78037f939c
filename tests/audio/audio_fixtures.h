// Sound files for the audio tests, written in code with libsndfile into a scratch folder.
#pragma once

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace audio_fixtures {

// Each constant ORs a libsndfile container flag with an encoding flag, and write_sound passes it
// unchanged as SF_INFO.format.
inline const int WAV_FLOAT = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
inline const int WAV_PCM16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
inline const int OGG_VORBIS = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
inline const int MP3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// Folders made by scratch_dir, removed when the test process ends.
inline std::vector<std::filesystem::path>& scratch_dirs() {
  // A function-local static gives every caller of this inline header one shared list, and the
  // atexit handler reads that same list.
  static std::vector<std::filesystem::path> dirs;
  return dirs;
}

// A folder of its own per test process, emptied on creation.
inline std::filesystem::path scratch_dir(const std::string& name) {
  // The process id keeps parallel test processes apart. Within one process the same name gives the
  // same folder, which remove_all wipes before reuse.
  auto dir = std::filesystem::temp_directory_path() / ("suite_audio_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Paths are never taken out of the list, so it is empty only on the first call, and the cleanup
  // handler is registered exactly once.
  if (scratch_dirs().empty()) {
    std::atexit([] {
      // The error_code overload of remove_all reports failure without throwing, so cleanup at exit
      // cannot throw.
      std::error_code ignored;
      for (const auto& d : scratch_dirs()) std::filesystem::remove_all(d, ignored);
    });
  }
  scratch_dirs().push_back(dir);
  return dir;
}

// Writes `frames` frames of `channels` channels; value(frame, channel) gives each sample.
inline bool write_sound(const std::filesystem::path& path, int format, int rate, int channels, int frames,
                        const std::function<float(int, int)>& value) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  // Samples are interleaved: frame i, channel c sits at i * channels + c. For example, the right
  // channel of stereo frame 3 is index 7.
  std::vector<float> data(static_cast<std::size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) data[i * channels + c] = value(i, c);
  const sf_count_t written = sf_writef_float(file, data.data(), frames);
  sf_close(file);
  // A short write counts as failure. With zero frames, 0 written equals 0 requested, so an empty
  // file still returns true.
  return written == frames;
}

inline std::function<float(int, int)> sine(double hz, double rate, float amplitude) {
  // Sample i has phase 2π·hz·i/rate. The channel argument is ignored, so every channel gets the
  // same tone.
  return [=](int i, int) { return amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate)); };
}

inline std::function<float(int, int)> constant(float value) {
  return [=](int, int) { return value; };
}

inline std::vector<char> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The whole file is read through stream-buffer iterators. A file that cannot be opened yields an
  // empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline float peak(const std::vector<float>& samples) {
  float p = 0.0f;
  // Takes the largest absolute value, so negative peaks count too. An empty vector gives 0.
  for (float v : samples) p = std::max(p, std::fabs(v));
  return p;
}

// Frequency estimated from the rising zero crossings of channel 0 of interleaved samples.
inline double zero_crossing_hz(const std::vector<float>& samples, int channels, int rate) {
  int first = -1, last = -1, count = 0;
  const int frames = static_cast<int>(samples.size()) / channels;
  for (int i = 1; i < frames; ++i) {
    if (samples[(i - 1) * channels] < 0.0f && samples[i * channels] >= 0.0f) {
      if (first < 0) first = i;
      last = i;
      ++count;
    }
  }
  // The crossings from first to last span count - 1 periods over last - first frames. For example,
  // crossings at frames 100, 200 and 300 at 44100 Hz give 2 × 44100 / 200 = 441 Hz. Fewer than two
  // crossings give 0.
  return count > 1 ? (count - 1) * static_cast<double>(rate) / (last - first) : 0.0;
}

}  // namespace audio_fixtures
