// The art pack's sound encoders: every format reads back through libsndfile with the frames and
// rate it was given, and encoding the same sound twice gives the same bytes (Ogg included, whose
// stream serial number libsndfile would otherwise pick at random).
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sound_write.h"
#include "synth.h"

namespace {

artgen::Sound tone(int channels, size_t frames) {
  artgen::Sound s;
  s.channels = channels;
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) s.samples.push_back(0.5f * std::sin(0.05f * i + c));
  return s;
}

struct Case {
  artgen::SoundFormat format;
  const char* extension;
};
const Case CASES[] = {{artgen::SoundFormat::Wav, ".wav"}, {artgen::SoundFormat::Ogg, ".ogg"}, {artgen::SoundFormat::Mp3, ".mp3"}};

}  // namespace

TEST(SoundWrite, EveryFormatReadsBackWithItsFramesAndRate) {
  for (const Case& c : CASES)
    for (int channels : {1, 2}) {
      artgen::Sound s = tone(channels, 12345);
      std::vector<uint8_t> bytes = artgen::encode_sound(s, c.format);
      ASSERT_FALSE(bytes.empty()) << c.extension;
      std::filesystem::path file = std::filesystem::path(ARTGEN_SCRATCH) / (std::string("tone") + std::to_string(channels) + c.extension);
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      SF_INFO info{};
      SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
      ASSERT_NE(f, nullptr) << c.extension << ": " << sf_strerror(nullptr);
      EXPECT_EQ(info.samplerate, 44100) << c.extension;
      EXPECT_EQ(info.channels, channels) << c.extension;
      EXPECT_EQ(info.frames, 12345) << c.extension;
      std::vector<float> back(static_cast<size_t>(info.frames) * channels);
      sf_readf_float(f, back.data(), info.frames);
      sf_close(f);
      std::filesystem::remove(file);
      // Lossy formats keep the waveform closely enough in the middle of the sound.
      size_t mid = back.size() / 2;
      EXPECT_NEAR(back[mid], s.samples[mid], 0.05f) << c.extension;
    }
}

TEST(SoundWrite, SameSoundGivesTheSameBytes) {
  for (const Case& c : CASES) {
    artgen::Sound s = tone(2, 20000);
    EXPECT_EQ(artgen::encode_sound(s, c.format), artgen::encode_sound(s, c.format)) << c.extension;
  }
}

TEST(SoundWrite, FormatFollowsTheExtension) {
  artgen::SoundFormat f;
  ASSERT_TRUE(artgen::sound_format_for("res/audio/a.ogg", &f));
  EXPECT_EQ(f, artgen::SoundFormat::Ogg);
  ASSERT_TRUE(artgen::sound_format_for("res/audio/a.mp3", &f));
  EXPECT_EQ(f, artgen::SoundFormat::Mp3);
  ASSERT_TRUE(artgen::sound_format_for("res/audio/a.wav", &f));
  EXPECT_EQ(f, artgen::SoundFormat::Wav);
  EXPECT_FALSE(artgen::sound_format_for("res/audio/a.flac", &f));
  EXPECT_FALSE(artgen::sound_format_for("wav", &f));
}
