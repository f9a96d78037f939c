// Decoding WAV, OGG Vorbis and MP3 to float frames at the mixer's rate, and surviving
// missing, corrupt and truncated files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include <cstdio>
#include <cstring>

#include "audio_decode.h"
#include "audio_fixtures.h"

using namespace audio_fixtures;

namespace {

constexpr int RATE = 44100;

struct FormatCase {
  const char* name;
  const char* extension;
  int format;
  int file_rate;
  int channels;
  float tolerance;  // how far a lossy codec may move a sample
};

class DecodeFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DecodeFormats, DecodesLengthPitchAndLevelAtTheMixerRate) {
  const FormatCase& c = GetParam();
  const auto dir = scratch_dir(std::string("decode_") + c.name);
  const auto path = dir / (std::string("tone.") + c.extension);
  const int frames = c.file_rate;  // one second
  ASSERT_TRUE(write_sound(path, c.format, c.file_rate, c.channels, frames, sine(440.0, c.file_rate, 0.5f)));

  const DecodedAudio stereo = decode_audio_file(path.string(), RATE);
  ASSERT_FALSE(stereo.empty());
  EXPECT_EQ(stereo.rate, RATE);
  EXPECT_EQ(stereo.channels, 2);
  // One second of sound stays one second, whatever the file's rate.
  EXPECT_NEAR(static_cast<double>(stereo.frames()), RATE, RATE * 0.01);
  EXPECT_NEAR(zero_crossing_hz(stereo.samples, 2, RATE), 440.0, 2.0);
  EXPECT_NEAR(peak(stereo.samples), 0.5f, c.tolerance);
  // Mono sources are doubled onto both channels.
  if (c.channels == 1) {
    for (std::size_t i = 0; i < stereo.frames(); i += 997)
      ASSERT_FLOAT_EQ(stereo.samples[2 * i], stereo.samples[2 * i + 1]);
  }

  const DecodedAudio mono = decode_audio_file(path.string(), RATE, 1);
  EXPECT_EQ(mono.channels, 1);
  EXPECT_EQ(mono.frames(), stereo.frames());
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeFormats,
    ::testing::Values(FormatCase{"wav_float", "wav", WAV_FLOAT, RATE, 1, 1e-6f},
                      FormatCase{"wav_pcm16_22k_stereo", "wav", WAV_PCM16, 22050, 2, 0.01f},
                      FormatCase{"ogg", "ogg", OGG_VORBIS, RATE, 1, 0.05f},
                      FormatCase{"ogg_48k", "ogg", OGG_VORBIS, 48000, 2, 0.05f},
                      FormatCase{"mp3", "mp3", MP3, RATE, 1, 0.05f},
                      FormatCase{"mp3_22k", "mp3", MP3, 22050, 1, 0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decode, SameRateWavIsCopiedSampleForSample) {
  const auto dir = scratch_dir("exact");
  const auto path = dir / "ramp.wav";
  ASSERT_TRUE(write_sound(path, WAV_FLOAT, RATE, 2, 3000, [](int i, int c) { return (c ? -1.0f : 1.0f) * i / 3000.0f; }));
  const DecodedAudio audio = decode_audio_file(path.string(), RATE);
  ASSERT_EQ(audio.frames(), 3000u);
  for (int i : {0, 1, 1023, 1024, 2999}) {
    EXPECT_FLOAT_EQ(audio.samples[2 * i], i / 3000.0f);
    EXPECT_FLOAT_EQ(audio.samples[2 * i + 1], -i / 3000.0f);
  }
}

TEST(Decode, MemoryDecodingMatchesFileDecoding) {
  const auto dir = scratch_dir("memory");
  const auto path = dir / "tone.ogg";
  ASSERT_TRUE(write_sound(path, OGG_VORBIS, RATE, 1, 8000, sine(1000.0, RATE, 0.3f)));
  const auto bytes = read_bytes(path);
  const DecodedAudio from_memory = decode_audio_memory(bytes.data(), bytes.size(), RATE);
  const DecodedAudio from_file = decode_audio_file(path.string(), RATE);
  ASSERT_FALSE(from_file.empty());
  EXPECT_EQ(from_memory.samples, from_file.samples);
}

TEST(Decode, StreamRewindsToTheFirstFrame) {
  const auto dir = scratch_dir("rewind");
  const auto path = dir / "tone.mp3";
  ASSERT_TRUE(write_sound(path, MP3, 22050, 1, 22050, sine(300.0, 22050, 0.4f)));
  auto decoder = AudioDecoder::open_file(path.string(), RATE);
  ASSERT_TRUE(decoder);
  std::vector<float> first(2 * 500), again(2 * 500), rest(2 * 100000);
  ASSERT_EQ(decoder->read(first.data(), 500), 500);
  const int remaining = decoder->read(rest.data(), 100000);
  EXPECT_NEAR(500 + remaining, RATE, RATE * 0.01);
  EXPECT_EQ(decoder->read(rest.data(), 10), 0);  // stays at the end
  ASSERT_TRUE(decoder->rewind());
  ASSERT_EQ(decoder->read(again.data(), 500), 500);
  for (std::size_t i = 0; i < first.size(); ++i) ASSERT_NEAR(first[i], again[i], 1e-4f) << i;
}

TEST(Decode, MaxSecondsCapsTheLength) {
  const auto dir = scratch_dir("cap");
  const auto path = dir / "long.wav";
  ASSERT_TRUE(write_sound(path, WAV_PCM16, RATE, 1, 3 * RATE, sine(100.0, RATE, 0.1f)));
  EXPECT_EQ(decode_audio_file(path.string(), RATE, 2, 1.0).frames(), static_cast<std::size_t>(RATE));
}

// Broken input of every kind: the decoder never crashes and never returns non-finite samples.
TEST(Decode, MissingCorruptAndTruncatedFilesAreHarmless) {
  const auto dir = scratch_dir("broken");
  EXPECT_TRUE(decode_audio_file((dir / "missing.wav").string(), RATE).empty());
  EXPECT_FALSE(AudioDecoder::open_file((dir / "missing.ogg").string(), RATE));
  EXPECT_TRUE(decode_audio_memory(nullptr, 0, RATE).empty());

  write_bytes(dir / "empty.wav", {});
  EXPECT_TRUE(decode_audio_file((dir / "empty.wav").string(), RATE).empty());

  std::vector<char> garbage(4096);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919u) >> 3);
  write_bytes(dir / "garbage.mp3", garbage);
  (void)decode_audio_file((dir / "garbage.mp3").string(), RATE);

  // A WAV header claiming a far larger data chunk than the file holds.
  std::vector<char> header(44, 0);
  auto put32 = [&](int at, std::uint32_t v) { for (int b = 0; b < 4; ++b) header[at + b] = static_cast<char>(v >> (8 * b)); };
  auto put16 = [&](int at, std::uint16_t v) { header[at] = static_cast<char>(v); header[at + 1] = static_cast<char>(v >> 8); };
  std::memcpy(header.data(), "RIFF", 4);
  put32(4, 0xFFFFFFF0u);
  std::memcpy(header.data() + 8, "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, RATE);
  put32(28, RATE * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(header.data() + 36, "data", 4);
  put32(40, 0x7FFFFFF0u);
  header.resize(44 + 200, 0x11);
  write_bytes(dir / "liar.wav", header);
  const DecodedAudio liar = decode_audio_file((dir / "liar.wav").string(), RATE);
  EXPECT_LE(liar.frames(), 200u);

  // Float samples that are not numbers become silence.
  ASSERT_TRUE(write_sound(dir / "nan.wav", WAV_FLOAT, RATE, 1, 100,
                          [](int i, int) { return i % 2 ? std::nanf("") : INFINITY; }));
  const DecodedAudio nan = decode_audio_file((dir / "nan.wav").string(), RATE);
  for (float v : nan.samples) ASSERT_TRUE(std::isfinite(v));

  // Every format cut short at several points.
  for (auto [name, format] : {std::pair{"cut.wav", WAV_PCM16}, {"cut.ogg", OGG_VORBIS}, {"cut.mp3", MP3}}) {
    const auto whole = dir / (std::string("whole_") + name);
    ASSERT_TRUE(write_sound(whole, format, RATE, 2, RATE / 2, sine(500.0, RATE, 0.5f)));
    const auto bytes = read_bytes(whole);
    for (double fraction : {0.01, 0.1, 0.5, 0.9}) {
      std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * fraction));
      write_bytes(dir / name, cut);
      const DecodedAudio part = decode_audio_file((dir / name).string(), RATE);
      EXPECT_LE(part.frames(), static_cast<std::size_t>(RATE / 2 + 2048)) << name << " " << fraction;
      for (float v : part.samples) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << name;
    }
  }
}

// Damaged float data holds huge finite values; full-scale square waves make a resampler
// overshoot. Whatever the path (same rate or resampled, stereo or mixed to mono), every decoded
// sample stays in [-1, 1].
TEST(Decode, EveryStageKeepsSamplesInRange) {
  const auto dir = scratch_dir("range");
  const auto huge = [](int i, int channel) {
    const float values[] = {1e38f, -1e38f, 3.0f, -1.5f, 1.0f, -1.0f};
    return values[(i / 3 + 2 * channel) % 6];
  };
  const auto square = [](int i, int) { return (i / 7) % 2 ? 1.0f : -1.0f; };
  struct Case {
    const char* name;
    int rate;
    std::function<float(int, int)> value;
  };
  const Case cases[] = {{"huge_same_rate.wav", RATE, huge}, {"huge_22k.wav", 22050, huge},
                        {"square_22k.wav", 22050, square}, {"square_48k.wav", 48000, square}};
  for (const Case& c : cases) {
    ASSERT_TRUE(write_sound(dir / c.name, WAV_FLOAT, c.rate, 2, 3000, c.value));
    for (int channels : {1, 2}) {
      const DecodedAudio audio = decode_audio_file((dir / c.name).string(), RATE, channels);
      ASSERT_FALSE(audio.empty()) << c.name;
      float largest = 0.0f;
      for (float v : audio.samples) {
        ASSERT_TRUE(std::isfinite(v)) << c.name << " " << channels;
        largest = std::max(largest, std::fabs(v));
      }
      EXPECT_LE(largest, 1.0f) << c.name << " " << channels;
      EXPECT_GT(largest, 0.9f) << c.name << " " << channels;
    }
  }
}

// Bytes overwritten across the whole file, including the headers: whatever libsndfile makes
// of it, decoding ends with finite samples of a bounded length.
TEST(Decode, DamagedBytesAnywhereAreHarmless) {
  const auto dir = scratch_dir("damaged");
  for (auto [name, format] : {std::pair{"wav", WAV_PCM16}, {"ogg", OGG_VORBIS}, {"mp3", MP3}}) {
    const auto whole = dir / (std::string("whole.") + name);
    ASSERT_TRUE(write_sound(whole, format, 22050, 1, 4000, sine(700.0, 22050, 0.5f)));
    const auto bytes = read_bytes(whole);
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 40; ++round) {
      auto damaged = bytes;
      // The first rounds hit the header area, later ones anywhere.
      const std::size_t span = round < 20 ? std::min<std::size_t>(64, damaged.size()) : damaged.size();
      for (int k = 0; k < 1 + round % 4; ++k) damaged[next() % span] = static_cast<char>(next() >> 24);
      const auto path = dir / (std::string("damaged.") + name);
      write_bytes(path, damaged);
      const DecodedAudio audio = decode_audio_file(path.string(), RATE, 2, 2.0);
      EXPECT_LE(audio.frames(), static_cast<std::size_t>(2 * RATE)) << name << " " << round;
      for (float v : audio.samples) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << name << " " << round;
    }
  }
}

}  // namespace

// Effects decode on the background worker in the order asked; each result is the same as a
// decode on the spot, and waiting for it twice gives the same sound.
TEST(Decode, BackgroundDecodesMatchDecodesOnTheSpot) {
  const auto dir = scratch_dir("background");
  std::vector<BackgroundDecode> pending;
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) {
    const auto path = dir / ("tone" + std::to_string(i) + (i % 2 ? ".ogg" : ".wav"));
    ASSERT_TRUE(write_sound(path, i % 2 ? OGG_VORBIS : WAV_PCM16, i % 3 ? 22050 : RATE, 1 + i % 2, 3000 + 500 * i,
                            sine(300.0 + 100 * i, RATE, 0.5f)));
    paths.push_back(path.string());
    pending.push_back(BackgroundDecode::start(AudioDecoder::open_file(path.string(), RATE), 2, MAX_DECODED_SECONDS));
  }
  for (std::size_t i = pending.size(); i-- > 0;) {  // waited for in the reverse order
    const DecodedAudio& audio = pending[i].get();
    EXPECT_EQ(audio.samples, decode_audio_file(paths[i], RATE).samples) << paths[i];
    EXPECT_EQ(&pending[i].get(), &audio);
  }
  EXPECT_TRUE(BackgroundDecode().get().empty());
  EXPECT_TRUE(BackgroundDecode::start(nullptr, 2, 1.0).get().empty());
}

namespace {

// Decodes an MP3 whose frames are damaged in the middle and returns what went to stderr.
std::string stderr_of_damaged_mp3() {
  const auto dir = scratch_dir("quiet_mp3");
  const auto path = dir / "damaged.mp3";
  EXPECT_TRUE(write_sound(path, MP3, RATE, 1, RATE / 2, sine(440.0, RATE, 0.5f)));
  auto bytes = read_bytes(path);
  for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 600 && i < bytes.size(); i += 3) bytes[i] = 0x55;
  write_bytes(path, bytes);
  testing::internal::CaptureStderr();
  std::fprintf(stderr, "our own line\n");
  const DecodedAudio audio = decode_audio_file(path.string(), RATE);
  auto decoder = AudioDecoder::open_file(path.string(), RATE);
  float chunk[2048];
  while (decoder && decoder->read(chunk, 1024) == 1024) {
  }
  std::fflush(stderr);
  return testing::internal::GetCapturedStderr();
}

}  // namespace

// A damaged MP3 decodes without the MP3 decoder's notes on stderr; our own lines still show.
TEST(Decode, DamagedMp3IsQuiet) {
  EXPECT_EQ(stderr_of_damaged_mp3(), "our own line\n");
}
