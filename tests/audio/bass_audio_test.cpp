// The BASS and FSOUND operations and the sound bank on an engine without a device, pulled
// frame by frame: playback limits and take-over, channel restart, loops, volume, stop,
// streams, levels, failure values and broken files.
#include <gtest/gtest.h>

#include <vector>

#include "audio_engine.h"
#include "audio_fixtures.h"
#include "bass_audio.h"
#include "fsound_audio.h"
#include "sound_bank.h"

using namespace audio_fixtures;

namespace {

// Test sounds are written at this rate and the engine runs at it, so expected values need no rate
// conversion.
constexpr int RATE = 44100;
// The all-ones 32-bit value that level and data queries return here for handles that are invalid
// or calls made before start-up.
constexpr std::uint32_t FAILED = 0xFFFFFFFFu;

// Pulls frames straight from the engine singleton. The -7 fill exposes any sample left unwritten.
std::vector<float> pull(int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, -7.0f);
  AudioEngine::instance().render(out.data(), frames);
  return out;
}

// Renders one frame and returns its left sample, which advances every playing sound by one frame.
float next_value() { return pull(1)[0]; }

// The test files are mono and expected on both sides, so both halves of the packed level carry the
// same value.
std::uint32_t mono_level(float v) { return pack_peak_level(v, v); }

class AudioOperations : public ::testing::Test {
 protected:
  // Writes mono float WAVs: 44100-frame (one-second) constants of 0.1, 0.2 and 0.05, a 100-frame
  // constant of 0.3, and a one-second ramp of i / 44100.
  void SetUp() override {
    dir_ = scratch_dir("ops");
    write("dc10.wav", RATE, constant(0.1f));
    write("dc20.wav", RATE, constant(0.2f));
    write("dc05.wav", RATE, constant(0.05f));
    write("short.wav", 100, constant(0.3f));
    write("ramp.wav", RATE, [](int i, int) { return i / static_cast<float>(RATE); });
  }
  // Shutting the engine down after each test means the next test starts without it.
  // EveryCallFailsQuietlyBeforeStartUp depends on that.
  void TearDown() override { AudioEngine::instance().shutdown(); }

  void write(const std::string& name, int frames, const std::function<float(int, int)>& value) {
    // A fatal assertion here returns only from this helper, so SetUp goes on to write the
    // remaining files.
    ASSERT_TRUE(write_sound(dir_ / name, WAV_FLOAT, RATE, 1, frames, value));
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // Defaults to at most 4 simultaneous playbacks with take-over (BASS_SAMPLE_OVER_POS) enabled.
  HSAMPLE load(const std::string& name, std::uint32_t max = 4, std::uint32_t flags = BASS_SAMPLE_OVER_POS) {
    return BASS_SampleLoad(false, path(name).c_str(), 0, 0, max, flags);
  }
  HCHANNEL start(HSAMPLE sample) {
    // Passing false allows take-over. If no channel is given, the handle is 0 and playing it
    // fails, so start returns 0.
    const HCHANNEL channel = BASS_SampleGetChannel(sample, false);
    BASS_ChannelPlay(channel, true);
    return channel;
  }

  std::filesystem::path dir_;
};

TEST_F(AudioOperations, EveryCallFailsQuietlyBeforeStartUp) {
  EXPECT_EQ(BASS_SampleLoad(false, path("dc10.wav").c_str(), 0, 0, 4, BASS_SAMPLE_OVER_POS), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  EXPECT_EQ(BASS_SampleGetChannel(0, false), 0u);
  EXPECT_FALSE(BASS_ChannelPlay(0, true));
  EXPECT_FALSE(BASS_ChannelStop(0));
  EXPECT_FALSE(BASS_ChannelSetAttribute(0, BASS_ATTRIB_VOL, 1.0f));
  EXPECT_EQ(BASS_StreamCreateFile(false, path("dc10.wav").c_str(), 0, 0, BASS_SAMPLE_LOOP), 0u);
  EXPECT_FALSE(BASS_StreamFree(0));
  EXPECT_EQ(BASS_ChannelGetLevel(0), FAILED);
  // Only the first element is 42 and the rest are zero. Only element 0 is checked to show nothing
  // was written.
  float spectrum[512] = {42.0f};
  EXPECT_EQ(BASS_ChannelGetData(0, spectrum, BASS_DATA_FFT1024), FAILED);
  EXPECT_EQ(spectrum[0], 42.0f) << "nothing written on failure";
  EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, path("dc10.wav").c_str(), FSOUND_NORMAL, 0, 0), nullptr);
  EXPECT_EQ(FSOUND_PlaySound(0, nullptr), -1);
  EXPECT_EQ(FSOUND_Stream_Open(path("dc10.wav").c_str(), FSOUND_LOOP_NORMAL, 0, 0), nullptr);
}

TEST_F(AudioOperations, StartUpOnceOnAKnownDevice) {
  // Device 7 is rejected with BASS_ERROR_DEVICE and device 0 is accepted. A second init gives
  // BASS_ERROR_ALREADY, and a second free returns false.
  EXPECT_FALSE(BASS_Init(7, RATE, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  ASSERT_TRUE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
  EXPECT_FALSE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
  EXPECT_TRUE(BASS_Free());
  EXPECT_FALSE(BASS_Free());
}

TEST_F(AudioOperations, FiveQuickStartsLeaveFourAndTheLongestPlayingIsTakenOver) {
  ASSERT_TRUE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  const HSAMPLE sample = load("dc10.wav");
  ASSERT_NE(sample, 0u);
  std::vector<HCHANNEL> channels;
  for (int i = 0; i < 5; ++i) {
    channels.push_back(start(sample));
    ASSERT_NE(channels.back(), 0u);
    // 100 frames between starts give each playback a different age, so the take-over order is
    // fixed.
    pull(100);
  }
  // At most four playbacks remain: 4 × 0.1 = 0.4.
  EXPECT_FLOAT_EQ(next_value(), 0.4f) << "four playbacks of 0.1";
  // A playback that was taken over loses its handle, so its level query returns FAILED instead of
  // 0.
  EXPECT_EQ(BASS_ChannelGetLevel(channels[0]), FAILED) << "the first playback was taken over";
  for (int i = 1; i < 5; ++i) EXPECT_EQ(BASS_ChannelGetLevel(channels[i]), mono_level(0.1f)) << i;

  // Restarting playback 1 makes it the youngest: the next start takes over playback 2.
  BASS_ChannelPlay(channels[1], true);
  const HCHANNEL sixth = start(sample);
  EXPECT_NE(BASS_ChannelGetLevel(channels[1]), FAILED);
  EXPECT_EQ(BASS_ChannelGetLevel(channels[2]), FAILED);
  EXPECT_NE(BASS_ChannelGetLevel(channels[3]), FAILED);
  EXPECT_NE(BASS_ChannelGetLevel(sixth), FAILED);
  EXPECT_FLOAT_EQ(next_value(), 0.4f);
}

TEST_F(AudioOperations, WithoutTakeOverAFullSampleGivesNoChannel) {
  ASSERT_TRUE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  // Flags 0 means no take-over. Each sample allows two playbacks.
  const HSAMPLE plain = load("dc10.wav", 2, 0);
  const HSAMPLE over = load("dc10.wav", 2, BASS_SAMPLE_OVER_POS);
  start(plain);
  start(plain);
  start(over);
  start(over);
  EXPECT_EQ(BASS_SampleGetChannel(plain, false), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOCHAN);
  // Passing true requests only a new channel, so a full sample gives 0 even when take-over is
  // enabled.
  EXPECT_EQ(BASS_SampleGetChannel(over, true), 0u) << "only-new never takes over";
  EXPECT_NE(BASS_SampleGetChannel(over, false), 0u);
}

TEST_F(AudioOperations, FinishedPlaybacksFreeTheirPlace) {
  ASSERT_TRUE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  // One playback slot for the 100-frame sound, so the sample is full while `first` plays.
  const HSAMPLE sample = load("short.wav", 1, 0);
  const HCHANNEL first = start(sample);
  EXPECT_EQ(BASS_SampleGetChannel(sample, false), 0u);
  EXPECT_FLOAT_EQ(next_value(), 0.3f);
  // 200 more frames take playback past the 100-frame end. The finished playback frees its slot but
  // keeps a valid handle.
  pull(200);
  EXPECT_EQ(BASS_ChannelGetLevel(first), 0u) << "ended: silent, still a valid handle";
  const HCHANNEL second = start(sample);
  EXPECT_NE(second, 0u);
  EXPECT_FLOAT_EQ(next_value(), 0.3f);
}

TEST_F(AudioOperations, LoopVolumeAndStop) {
  ASSERT_TRUE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  // Looping at volume 0.5 gives 0.3 × 0.5 = 0.15 for all 1000 frames, through ten passes of the
  // 100-frame file.
  const HSAMPLE looping = load("short.wav", 4, BASS_SAMPLE_LOOP | BASS_SAMPLE_OVER_POS);
  const HCHANNEL channel = BASS_SampleGetChannel(looping, false);
  ASSERT_TRUE(BASS_ChannelSetAttribute(channel, BASS_ATTRIB_VOL, 0.5f));
  ASSERT_TRUE(BASS_ChannelPlay(channel, true));
  const auto out = pull(1000);
  for (int i = 0; i < 1000; ++i) ASSERT_FLOAT_EQ(out[2 * i], 0.15f) << i;
  EXPECT_EQ(BASS_ChannelGetLevel(channel), mono_level(0.15f));

  // Attribute 99 is unknown and gives BASS_ERROR_ILLTYPE.
  EXPECT_FALSE(BASS_ChannelSetAttribute(channel, 99, 0.5f));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLTYPE);
  ASSERT_TRUE(BASS_ChannelStop(channel));
  EXPECT_FLOAT_EQ(next_value(), 0.0f);
  EXPECT_EQ(BASS_ChannelGetLevel(channel), 0u);
  EXPECT_FALSE(BASS_ChannelPlay(0, true)) << "a 0 handle plays nothing";
  // A nonzero handle that was never issued fails with BASS_ERROR_HANDLE.
  EXPECT_FALSE(BASS_ChannelPlay(0x23456789u, true));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(AudioOperations, StreamsLoopReportLevelsAndAreFreed) {
  ASSERT_TRUE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  const HSTREAM stream = BASS_StreamCreateFile(false, path("short.wav").c_str(), 0, 0, BASS_SAMPLE_LOOP | BASS_SAMPLE_FX);
  ASSERT_NE(stream, 0u);
  // A stream that has not started reads 0, which separates it from a freed one reading FAILED.
  EXPECT_EQ(BASS_ChannelGetLevel(stream), 0u) << "not started yet";
  // Playing without restart still starts a new stream from its beginning.
  ASSERT_TRUE(BASS_ChannelPlay(stream, false));
  const auto out = pull(1000);
  for (int i = 0; i < 1000; ++i) ASSERT_FLOAT_EQ(out[2 * i], 0.3f) << i;
  EXPECT_EQ(BASS_ChannelGetLevel(stream), mono_level(0.3f));
  float spectrum[512] = {42.0f};
  // The FFT request fails on this stream and leaves the buffer as it was.
  EXPECT_EQ(BASS_ChannelGetData(stream, spectrum, BASS_DATA_FFT1024), FAILED);
  EXPECT_EQ(spectrum[0], 42.0f);

  ASSERT_TRUE(BASS_StreamFree(stream));
  EXPECT_EQ(BASS_ChannelGetLevel(stream), FAILED);
  EXPECT_FALSE(BASS_StreamFree(stream));
  EXPECT_FLOAT_EQ(next_value(), 0.0f);

  // With flags 0 the 100-frame stream plays once, so it is silent after 150 frames.
  const HSTREAM once = BASS_StreamCreateFile(false, path("short.wav").c_str(), 0, 0, 0);
  BASS_ChannelPlay(once, true);
  pull(150);
  EXPECT_FLOAT_EQ(next_value(), 0.0f) << "without the loop flag the stream ends";
}

TEST_F(AudioOperations, StoppedStreamsThatAreNeverFreedDoNotRunOutOfVoices) {
  ASSERT_TRUE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  const HSTREAM music = BASS_StreamCreateFile(false, path("dc10.wav").c_str(), 0, 0, BASS_SAMPLE_LOOP);
  BASS_ChannelPlay(music, true);
  HSTREAM last = 0;
  // VOICES + 100 streams are played and stopped but never freed, and every creation must still
  // succeed. Stopped streams must give up their voices, while the playing music keeps its own.
  for (int i = 0; i < AudioEngine::VOICES + 100; ++i) {
    last = BASS_StreamCreateFile(false, path("short.wav").c_str(), 0, 0, BASS_SAMPLE_LOOP);
    ASSERT_NE(last, 0u) << i;
    BASS_ChannelPlay(last, true);
    BASS_ChannelStop(last);
  }
  // The last stream adds 0.3 to the music's 0.1.
  BASS_ChannelPlay(last, true);
  EXPECT_FLOAT_EQ(next_value(), 0.4f) << "the playing music was never taken";
  EXPECT_EQ(BASS_ChannelGetLevel(music), mono_level(0.1f));
}

TEST_F(AudioOperations, MissingCorruptAndTruncatedFilesGiveZeroOrPlaySafely) {
  ASSERT_TRUE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  EXPECT_EQ(load("missing.wav"), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
  // 3000 'x' bytes are not a recognised sound format, so loading fails with BASS_ERROR_FILEFORM
  // rather than BASS_ERROR_FILEOPEN.
  write_bytes(dir_ / "junk.ogg", std::vector<char>(3000, 'x'));
  EXPECT_EQ(load("junk.ogg"), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM);
  EXPECT_EQ(BASS_StreamCreateFile(false, path("junk.ogg").c_str(), 0, 0, BASS_SAMPLE_LOOP), 0u);
  // A maximum of 0 simultaneous playbacks is rejected.
  EXPECT_EQ(BASS_SampleLoad(false, path("dc10.wav").c_str(), 0, 0, 0, 0), 0u) << "max 0 is refused";

  const HSAMPLE missing = load("missing.wav");
  EXPECT_EQ(start(missing), 0u);  // playing a 0 handle does nothing
  EXPECT_FLOAT_EQ(next_value(), 0.0f);

  for (auto [name, format] : {std::pair{"cut.wav", WAV_PCM16}, {"cut.ogg", OGG_VORBIS}, {"cut.mp3", MP3}}) {
    // A quarter second (11025 frames) of a 440 Hz sine at 0.5, written in the format of this
    // round.
    ASSERT_TRUE(write_sound(dir_ / "whole", format, RATE, 1, RATE / 4, sine(440.0, RATE, 0.5f)));
    auto bytes = read_bytes(dir_ / "whole");
    // Integer arithmetic keeps the first two thirds of the bytes. For example, 3000 bytes become
    // 2000.
    bytes.resize(bytes.size() * 2 / 3);
    write_bytes(dir_ / name, bytes);
    const HSAMPLE sample = load(name);
    start(sample);
    const HSTREAM stream = BASS_StreamCreateFile(false, path(name).c_str(), 0, 0, BASS_SAMPLE_LOOP);
    BASS_ChannelPlay(stream, true);
    // Half a second is pulled whether or not the cut file decodes at all. Every output must be
    // finite and within ±1.
    for (float v : pull(RATE / 2)) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << name;
    // Each round's looping stream is freed before the next format is tried.
    BASS_StreamFree(stream);
  }
}

TEST_F(AudioOperations, SamplesLoadFromMemory) {
  ASSERT_TRUE(BASS_Init(0, RATE, 0, nullptr, nullptr));
  const auto bytes = read_bytes(dir_ / "short.wav");
  // 16 zero bytes come before the file, so the load must honour the offset of 16 and the length of
  // the file itself.
  std::vector<char> padded(16, 0);
  padded.insert(padded.end(), bytes.begin(), bytes.end());
  const HSAMPLE sample = BASS_SampleLoad(true, padded.data(), 16, static_cast<std::uint32_t>(bytes.size()), 1, 0);
  ASSERT_NE(sample, 0u);
  start(sample);
  EXPECT_FLOAT_EQ(next_value(), 0.3f);
}

TEST_F(AudioOperations, FsoundChannelsRestartAndLoopedStreamsRepeat) {
  // The engine runs without a device so the test can pull its frames. The FSOUND calls are made
  // after it is running.
  ASSERT_TRUE(AudioEngine::instance().start(RATE, AudioEngine::Output::NONE));
  // 30 channels means valid channel numbers are 0–29, so channel 30 is rejected below.
  ASSERT_TRUE(FSOUND_Init(RATE, 30, 0));
  FSOUND_SAMPLE* ramp = FSOUND_Sample_Load(FSOUND_FREE, path("ramp.wav").c_str(), FSOUND_NORMAL, 0, 0);
  FSOUND_SAMPLE* dc = FSOUND_Sample_Load(FSOUND_FREE, path("dc10.wav").c_str(), FSOUND_NORMAL, 0, 0);
  ASSERT_TRUE(ramp && dc);
  EXPECT_EQ(FSOUND_Sample_Load(FSOUND_FREE, path("missing.wav").c_str(), FSOUND_NORMAL, 0, 0), nullptr);

  EXPECT_EQ(FSOUND_PlaySound(3, ramp), 3);
  // After 4410 frames the ramp reads about 0.1. Replaying on the same channel restarts it, so the
  // next value is about 0.
  pull(4410);
  EXPECT_EQ(FSOUND_PlaySound(3, ramp), 3);  // cuts the first playback short
  EXPECT_NEAR(next_value(), 0.0f, 1e-6f);
  EXPECT_EQ(FSOUND_PlaySound(30, dc), -1);
  EXPECT_EQ(FSOUND_PlaySound(4, nullptr), -1);

  FSOUND_STREAM* music = FSOUND_Stream_Open(path("short.wav").c_str(), FSOUND_LOOP_NORMAL, 0, 0);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(FSOUND_Stream_Open(path("missing.wav").c_str(), FSOUND_LOOP_NORMAL, 0, 0), nullptr);
  // The 0.1 constant replaces the ramp on channel 3, and the looping 0.3 music on channel 29 adds
  // to it: 0.4 over ten passes.
  FSOUND_PlaySound(3, dc);
  EXPECT_EQ(FSOUND_Stream_Play(29, music), 29);
  const auto out = pull(1000);
  for (int i = 0; i < 1000; ++i) ASSERT_NEAR(out[2 * i], 0.4f, 1e-6f) << i;
  EXPECT_TRUE(FSOUND_IsPlaying(29));
  // FSOUND_FREE picks the lowest idle channel. Channel 0 was never used, so it is chosen.
  EXPECT_EQ(FSOUND_PlaySound(FSOUND_FREE, dc), 0) << "the first idle channel";
}

TEST_F(AudioOperations, NeverInitialisedBankAcceptsEveryCall) {
  // The bank was never initialised. Every call must do nothing, queries give 0 or -1, and the
  // engine is never started.
  SoundBank bank;
  bank.play_sample(0);
  bank.play_sample(-1);
  bank.play_stream(0);
  bank.play_music(path("dc10.wav").c_str());
  EXPECT_EQ(bank.music_stream(), 0u);
  EXPECT_EQ(bank.sample_handle(0), 0u);
  EXPECT_EQ(bank.fmod_channel(0), -1);
  EXPECT_FALSE(AudioEngine::instance().running());
}

TEST_F(AudioOperations, BassBankOverlapsFourAndReplacesItsMusic) {
  ASSERT_TRUE(AudioEngine::instance().start(RATE, AudioEngine::Output::NONE));
  const std::string dc10 = path("dc10.wav"), missing = path("missing.wav"), shorty = path("short.wav");
  // Slot 1 names a file that does not exist, so it loads to 0. Slot 2's flags make it loop.
  const char* const effects[] = {dc10.c_str(), missing.c_str(), shorty.c_str()};
  const std::uint32_t flags[] = {BASS_SAMPLE_OVER_POS, BASS_SAMPLE_OVER_POS, BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP};
  SoundBank bank;
  // The fourth field is the music path (none here), and the fifth holds the per-slot BASS flags.
  bank.init({SoundBackend::BASS, effects, 3, nullptr, flags});
  EXPECT_NE(bank.sample_handle(0), 0u);
  EXPECT_EQ(bank.sample_handle(1), 0u);

  // Five plays with take-over leave four: 0.4.
  for (int i = 0; i < 5; ++i) bank.play_sample(0);
  bank.play_sample(1);   // missing file: silent
  bank.play_sample(3);   // out of range
  bank.play_sample(-1);
  EXPECT_FLOAT_EQ(next_value(), 0.4f);

  // Looping slot 2 adds 0.3 to the four 0.1 playbacks, which are still inside their one second:
  // 0.7.
  bank.play_sample(2);  // the looping slot keeps going past its 100 frames
  pull(500);
  EXPECT_FLOAT_EQ(next_value(), 0.7f);

  bank.play_music(path("dc20.wav").c_str());
  const std::uint32_t first = bank.music_stream();
  ASSERT_NE(first, 0u);
  // The 0.2 music adds to the 0.7 of effects.
  EXPECT_FLOAT_EQ(next_value(), 0.9f);
  bank.play_music(path("dc05.wav").c_str());
  EXPECT_NE(bank.music_stream(), first);
  EXPECT_EQ(BASS_ChannelGetLevel(first), FAILED) << "the first music is freed";
  // The new music is 0.05 on top of 0.7. The old 0.2 music contributes nothing.
  EXPECT_FLOAT_EQ(next_value(), 0.75f) << "only the second music plays";
  // A missing file still frees the previous music and leaves the bank with stream 0.
  bank.play_music(missing.c_str());
  EXPECT_EQ(bank.music_stream(), 0u);
  EXPECT_FLOAT_EQ(next_value(), 0.7f);
}

TEST_F(AudioOperations, FmodBankRestartsASlotAndOverlapsTwoSlots) {
  ASSERT_TRUE(AudioEngine::instance().start(RATE, AudioEngine::Output::NONE));
  const std::string dc10 = path("dc10.wav"), dc20 = path("dc20.wav"), music = path("short.wav");
  std::vector<const char*> effects(5, nullptr);
  effects[3] = dc10.c_str();
  effects[4] = dc20.c_str();
  SoundBank bank;
  // Five FMOD slots, of which 0–2 are empty. The music is the looping 100-frame file.
  bank.init({SoundBackend::FMOD, effects.data(), 5, music.c_str()});

  bank.play_sample(3);
  bank.play_sample(3);
  // Playing slot 3 twice restarts its channel, so the value is 0.1, not 0.2.
  EXPECT_FLOAT_EQ(next_value(), 0.1f) << "slot 3 restarted, not layered";
  EXPECT_EQ(bank.fmod_channel(3), 3);
  bank.play_sample(4);
  EXPECT_FLOAT_EQ(next_value(), 0.3f) << "slots 3 and 4 overlap";
  bank.play_sample(0);  // empty slot
  // 29 is out of range for a five-slot bank, and -2 is negative. Neither changes the output.
  bank.play_sample(29);
  bank.play_sample(-2);
  EXPECT_FLOAT_EQ(next_value(), 0.3f);

  // Stream 0 plays the music on channel 29. After 1000 frames it still loops: 0.3 + 0.1 + 0.2.
  bank.play_stream(0);
  EXPECT_EQ(bank.fmod_channel(29), 29);
  pull(1000);
  EXPECT_FLOAT_EQ(next_value(), 0.6f) << "the music loops on channel 29";
  bank.play_stream(1);  // no slot 30
  EXPECT_FLOAT_EQ(next_value(), 0.6f);
}

TEST_F(AudioOperations, BankEffectsPlayOnceAndTakeOverByDefault) {
  ASSERT_TRUE(AudioEngine::instance().start(RATE, AudioEngine::Output::NONE));
  const std::string shorty = path("short.wav"), dc10 = path("dc10.wav");

  // FMOD: a 100-frame effect ends; only the music stream loops.
  const char* const fmod_effects[] = {shorty.c_str()};
  SoundBank fmod_bank;
  // With no per-slot flags, the FMOD bank plays each effect once.
  fmod_bank.init({SoundBackend::FMOD, fmod_effects, 1, nullptr});
  fmod_bank.play_sample(0);
  EXPECT_FLOAT_EQ(next_value(), 0.3f);
  pull(300);
  EXPECT_FLOAT_EQ(next_value(), 0.0f) << "the effect played once";
  EXPECT_FALSE(FSOUND_IsPlaying(0));
  // The engine is stopped here, so it is started again before the BASS half.
  FSOUND_Close();  // stops the engine too
  ASSERT_TRUE(AudioEngine::instance().start(RATE, AudioEngine::Output::NONE));

  // BASS without per-slot flags: a fifth start still gets a channel, taking over the oldest.
  const char* const bass_effects[] = {dc10.c_str()};
  SoundBank bass_bank;
  bass_bank.init({SoundBackend::BASS, bass_effects, 1, nullptr});
  std::vector<std::uint32_t> channels;
  // play_sample returns the channel handle of the playback it started.
  for (int i = 0; i < 5; ++i) channels.push_back(bass_bank.play_sample(0));
  for (std::uint32_t c : channels) EXPECT_NE(c, 0u);
  EXPECT_EQ(BASS_ChannelGetLevel(channels[0]), FAILED) << "the oldest playback was taken over";
  EXPECT_FLOAT_EQ(next_value(), 0.4f);
  EXPECT_TRUE(BASS_ChannelStop(channels[4])) << "the returned channel is the playback";
  // Stopping the fifth playback leaves three at 0.1 each.
  EXPECT_NEAR(next_value(), 0.3f, 1e-6f);
}

}  // namespace
