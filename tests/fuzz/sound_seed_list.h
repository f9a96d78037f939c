// Small valid sounds for the sound fuzzers' seeds: a short tone in each format and layout the
// decoder meets (WAV 8/16-bit and float, mono and stereo, other rates, OGG Vorbis, MP3, FLAC),
// written through libsndfile.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace sound_seeds {

using Bytes = std::vector<uint8_t>;

inline Bytes write_tone(const std::filesystem::path& path, int format, int rate, int channels, int frames) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return {};
  std::vector<float> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      samples[static_cast<size_t>(i * channels + c)] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / static_cast<float>(rate) + static_cast<float>(c));
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// (name, bytes) of every seed; `scratch` is a folder for the files libsndfile writes.
inline std::vector<std::pair<std::string, Bytes>> make(const std::filesystem::path& scratch) {
  std::filesystem::create_directories(scratch);
  const struct {
    const char* name;
    int format, rate, channels, frames;
  } kinds[] = {
      {"pcm16_mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 300},
      {"pcm16_stereo_22k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 200},
      {"u8_mono_8k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 200},
      {"float_stereo_48k.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2, 150},
      {"pcm24_quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 4, 60},
      {"ima_adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 22050, 1, 500},
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, 2000},
      {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 22050, 1, 1152},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 300},
      {"tone.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 1, 200},
  };
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (const auto& k : kinds) {
    Bytes bytes = write_tone(scratch / k.name, k.format, k.rate, k.channels, k.frames);
    if (!bytes.empty()) seeds.emplace_back(k.name, std::move(bytes));
  }
  return seeds;
}

inline bool save(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace sound_seeds
