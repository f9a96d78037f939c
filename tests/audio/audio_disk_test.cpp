// End-to-end runs through SDL's real audio path with its disk driver: a played sample reaches
// the output file, a capture file fed in as the microphone shows in level and spectrum, and a
// missing driver leaves every call failing silently. ctest gives each case its environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "audio_engine.h"
#include "audio_fixtures.h"
#include "bass_audio.h"
#include "sound_bank.h"

using namespace audio_fixtures;
using namespace std::chrono_literals;

namespace {

constexpr int RATE = 44100;
constexpr std::uint32_t FAILED = 0xFFFFFFFFu;

std::filesystem::path env_path(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Follows the output file as it grows: the largest magnitude among the floats written so far.
class OutputFollower {
 public:
  explicit OutputFollower(std::filesystem::path file) : file_(std::move(file)) {}
  float peak() {
    std::ifstream in(file_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(read_));
    float value = 0.0f;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value)) {
      peak_ = std::max(peak_, std::fabs(value));
      read_ += sizeof value;
    }
    return peak_;
  }
  std::uint64_t bytes() const { return read_; }

 private:
  std::filesystem::path file_;
  std::uint64_t read_ = 0;
  float peak_ = 0.0f;
};

TEST(DiskPlayback, PlayedSampleReachesTheOutputFile) {
  const auto out = env_path("SDL_DISKAUDIOFILE");
  ASSERT_FALSE(out.empty()) << "run through ctest";
  std::filesystem::remove(out);
  const auto dir = scratch_dir("disk_play");
  ASSERT_TRUE(write_sound(dir / "tone.wav", WAV_PCM16, RATE, 1, RATE / 5, sine(441.0, RATE, 0.5f)));

  ASSERT_TRUE(BASS_Init(1, RATE, 0, nullptr, nullptr));
  const HSAMPLE sample = BASS_SampleLoad(false, (dir / "tone.wav").c_str(), 0, 0, 4, BASS_SAMPLE_OVER_POS);
  ASSERT_NE(sample, 0u);
  OutputFollower follower(out);
  std::this_thread::sleep_for(50ms);
  EXPECT_LT(follower.peak(), 0.01f) << "silence before anything plays";
  ASSERT_TRUE(BASS_ChannelPlay(BASS_SampleGetChannel(sample, false), true));

  // The driver paces itself in real time, so the file grows by about 350 KB a second.
  float peak = 0.0f;
  for (auto until = std::chrono::steady_clock::now() + 10s; peak < 0.45f && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(20ms);
    peak = follower.peak();
  }
  BASS_Free();
  EXPECT_NEAR(peak, 0.5f, 0.02f);
  EXPECT_GT(follower.bytes(), 0u);
  std::filesystem::remove(out);
}

TEST(DiskPlayback, BanksOpenTheOutputAt44100) {
  const auto dir = scratch_dir("disk_rate");
  ASSERT_TRUE(write_sound(dir / "tone.wav", WAV_PCM16, 22050, 1, 100, sine(441.0, 22050, 0.5f)));
  const std::string tone = (dir / "tone.wav").string();
  const char* const effects[] = {tone.c_str()};
  for (SoundBackend backend : {SoundBackend::BASS, SoundBackend::FMOD}) {
    SoundBank bank;
    bank.init({backend, effects, 1, tone.c_str()});
    EXPECT_TRUE(AudioEngine::instance().running());
    EXPECT_EQ(AudioEngine::instance().rate(), 44100);
    AudioEngine::instance().shutdown();
  }
}

// Audio start-up must leave the default signal handling alone: tests and users stop the
// programs with SIGTERM or Ctrl-C.
TEST(DiskPlayback, TerminationSignalStillEndsTheProgram) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool started = BASS_Init(1, RATE, 0, nullptr, nullptr) && BASS_RecordInit(0);
    raise(started ? SIGTERM : SIGUSR1);
    _exit(0);  // reached only when the signal was swallowed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child ignored the signal";
  EXPECT_EQ(WTERMSIG(status), SIGTERM) << "audio did not start in the child";
}

std::atomic<int> recorded_bytes{0};

bool count_recorded(HRECORD, const void* buffer, std::uint32_t length, void*) {
  if (buffer) recorded_bytes += static_cast<int>(length);
  return true;
}

TEST(DiskCapture, MicrophoneFileShowsInLevelAndSpectrum) {
  const auto in = env_path("SDL_DISKAUDIOFILEIN");
  ASSERT_FALSE(in.empty()) << "run through ctest";
  // Ten seconds of a sine centred on bin 64 (64 * 44100 / 1024 Hz) at half scale, as raw floats.
  constexpr int BIN = 64;
  {
    std::ofstream file(in, std::ios::binary);
    const auto wave = sine(BIN * RATE / 1024.0, RATE, 0.5f);
    for (int i = 0; i < 10 * RATE; ++i) {
      const float v = wave(i, 0);
      file.write(reinterpret_cast<const char*>(&v), sizeof v);
    }
  }

  ASSERT_TRUE(BASS_RecordInit(0));
  const HRECORD record = BASS_RecordStart(RATE, 1, 0, count_recorded, nullptr);
  ASSERT_NE(record, 0u);

  std::uint32_t level = 0;
  for (auto until = std::chrono::steady_clock::now() + 10s;
       std::chrono::steady_clock::now() < until && (recorded_bytes < 4096 || (level & 0xFFFF) < 15000);) {
    std::this_thread::sleep_for(20ms);
    level = BASS_ChannelGetLevel(record);
  }
  std::this_thread::sleep_for(50ms);  // a full 1024-frame window of the tone
  level = BASS_ChannelGetLevel(record);
  float spectrum[1024] = {};
  spectrum[600] = 42.0f;
  EXPECT_EQ(BASS_ChannelGetData(record, spectrum, BASS_DATA_FFT1024), 512 * sizeof(float));
  BASS_RecordFree();

  EXPECT_GT(recorded_bytes.load(), 0) << "the callback got 16-bit frames";
  EXPECT_NEAR(level & 0xFFFF, 16384.0, 400.0);
  EXPECT_EQ(level & 0xFFFF, level >> 16) << "mono: both halves the same";
  EXPECT_EQ(std::max_element(spectrum, spectrum + 512) - spectrum, BIN);
  EXPECT_NEAR(spectrum[BIN], 0.5f, 0.03f);
  EXPECT_EQ(spectrum[600], 42.0f) << "only the first 512 entries are written";
  EXPECT_EQ(BASS_ChannelGetLevel(record), FAILED) << "recording freed";
}

TEST(NoDevice, StartUpFailsAndEverythingStaysSilent) {
  EXPECT_FALSE(BASS_Init(1, RATE, 0, nullptr, nullptr));
  const auto dir = scratch_dir("disk_none");
  ASSERT_TRUE(write_sound(dir / "tone.wav", WAV_PCM16, RATE, 1, 1000, sine(441.0, RATE, 0.5f)));
  EXPECT_EQ(BASS_SampleLoad(false, (dir / "tone.wav").c_str(), 0, 0, 4, BASS_SAMPLE_OVER_POS), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  EXPECT_FALSE(BASS_RecordInit(0) && BASS_RecordStart(RATE, 1, 0, nullptr, nullptr) != 0);
  float spectrum[512] = {42.0f};
  EXPECT_EQ(BASS_ChannelGetData(0, spectrum, BASS_DATA_FFT1024), FAILED);
  EXPECT_EQ(spectrum[0], 42.0f);

  const std::string tone = (dir / "tone.wav").string();
  const char* const effects[] = {tone.c_str()};
  SoundBank bass_bank;
  bass_bank.init({SoundBackend::BASS, effects, 1, nullptr});
  bass_bank.play_sample(0);
  bass_bank.play_music(tone.c_str());
  EXPECT_EQ(bass_bank.sample_handle(0), 0u);
  EXPECT_EQ(bass_bank.music_stream(), 0u);
  SoundBank fmod_bank;
  fmod_bank.init({SoundBackend::FMOD, effects, 1, tone.c_str()});
  fmod_bank.play_sample(0);
  fmod_bank.play_stream(0);
  EXPECT_EQ(fmod_bank.fmod_channel(0), -1);
  EXPECT_EQ(fmod_bank.fmod_channel(29), -1);
}

}  // namespace
