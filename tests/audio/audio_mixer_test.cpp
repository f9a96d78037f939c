// The mixer core driven frame by frame: loops, volume, stop, streams and peak levels.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "audio_fixtures.h"
#include "audio_mixer.h"

using namespace audio_fixtures;

namespace {

// The sample rate for both the mixer and the test sounds, so no rate conversion enters the
// expected values.
constexpr int RATE = 44100;

// Builds a stereo sound of `frames` frames in which every sample is `value`, so each mixer output
// frame is easy to predict.
DecodedAudio constant_sample(float value, int frames) {
  DecodedAudio a;
  a.rate = RATE;
  a.channels = 2;
  a.samples.assign(static_cast<std::size_t>(frames) * 2, value);
  return a;
}

std::vector<float> render(AudioMixer& mixer, int frames) {
  // Every value starts at -7, so any sample that render leaves unwritten fails the checks for 0 or
  // for an exact level.
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, -7.0f);
  mixer.render(out.data(), frames);
  return out;
}

std::uint32_t level_of(float left, float right) { return pack_peak_level(left, right); }

TEST(PeakLevel, PacksLeftLowRightHighAndClampsToFullScale) {
  EXPECT_EQ(pack_peak_level(0.0f, 0.0f), 0u);
  // 0.5 maps to 16384, so full scale is 32768. Left goes in the low 16 bits and right in the high
  // 16 bits, as the 0.25 → 8192 << 16 case shows.
  EXPECT_EQ(pack_peak_level(0.5f, 0.0f), 16384u);
  EXPECT_EQ(pack_peak_level(0.0f, 0.25f), 8192u << 16);
  EXPECT_EQ(pack_peak_level(1.0f, 1.0f), 32768u | (32768u << 16));
  // 3.0 on the left clamps to 32768. The -1.0 on the right is expected to pack as 0, which leaves
  // only the left half set.
  EXPECT_EQ(pack_peak_level(3.0f, -1.0f), 32768u);  // over full scale clamps, negative peaks read 0
  // Even a full-scale level on both sides must differ from the failure value.
  EXPECT_NE(pack_peak_level(1.0f, 1.0f), LEVEL_FAILED);
}

TEST(PeakLevel, MeterForgetsPeaksOlderThanAbout20Ms) {
  LevelMeter meter(RATE);
  std::vector<float> loud(2 * 100);
  for (int i = 0; i < 100; ++i) {
    // Frame 50 is negative on the left, so reading 0.8 rather than 0.1 shows the meter takes
    // absolute values.
    loud[2 * i] = i == 50 ? -0.8f : 0.1f;
    loud[2 * i + 1] = 0.4f;
  }
  // RATE / 1000 truncates 44.1 to 44 frames, so each chunk of quiet is 44 stereo frames.
  std::vector<float> quiet(2 * RATE / 1000, 0.0f);  // 1 ms of silence
  meter.add(loud.data(), 100, 1.0f);
  EXPECT_EQ(meter.level(), level_of(0.8f, 0.4f));
  // 15 chunks × 44 frames = 660 frames, about 15 ms, which is still short of the window.
  for (int ms = 0; ms < 15; ++ms) meter.add(quiet.data(), RATE / 1000, 1.0f);
  EXPECT_EQ(meter.level(), level_of(0.8f, 0.4f)) << "still inside the window";
  // 25 chunks × 44 = 1100 frames, about 24.9 ms, so the loud block has aged out and only silence
  // remains.
  for (int ms = 0; ms < 10; ++ms) meter.add(quiet.data(), RATE / 1000, 1.0f);
  EXPECT_EQ(meter.level(), 0u) << "25 ms later the peak is gone";
  // With gain 0.5, the peaks 0.8 and 0.4 become 0.4 and 0.2.
  meter.add(loud.data(), 100, 0.5f);
  EXPECT_EQ(meter.level(), level_of(0.4f, 0.2f)) << "the gain scales the level";
}

TEST(Mixer, SilenceWithNothingPlaying) {
  // The second constructor argument is the voice count. With 2 voices, voice 2 is out of range in
  // InvalidVoicesAndEmptyVoicesAreIgnored.
  AudioMixer mixer(RATE, 8);
  for (float v : render(mixer, 300)) ASSERT_EQ(v, 0.0f);
}

TEST(Mixer, SampleEndsUnlessLooping) {
  const DecodedAudio sample = constant_sample(0.25f, 100);
  AudioMixer mixer(RATE, 4);
  // The sample is passed by address, and the test keeps it alive for as long as the mixer renders.
  mixer.load_sample(0, &sample, false);
  mixer.load_sample(1, &sample, true);
  mixer.set_volume(1, 0.5f);
  mixer.play(0, true);
  mixer.play(1, true);
  EXPECT_TRUE(mixer.is_playing(0));

  const auto out = render(mixer, 250);
  for (int i = 0; i < 250; ++i) {
    // Voice 0 adds 0.25 for its 100 frames and then stops. Voice 1 adds 0.25 × 0.5 = 0.125 and
    // loops. So frames 0–99 read 0.375 and later frames read 0.125.
    const float expected = (i < 100 ? 0.25f : 0.0f) + 0.125f;  // the looping one never stops
    ASSERT_FLOAT_EQ(out[2 * i], expected) << i;
    ASSERT_FLOAT_EQ(out[2 * i + 1], expected) << i;
  }
  EXPECT_FALSE(mixer.is_playing(0));
  EXPECT_TRUE(mixer.is_playing(1));
  // A voice that has ended reports level 0.
  EXPECT_EQ(mixer.level(0), 0u);

  // Play without restart on an ended sound starts it again.
  mixer.play(0, false);
  // Voice 0 starts again from frame 0 on top of the looping voice: 0.25 + 0.125 = 0.375.
  EXPECT_FLOAT_EQ(render(mixer, 1)[0], 0.375f);
}

TEST(Mixer, RestartRewindsAndPlayWithoutRestartKeepsGoing) {
  DecodedAudio ramp = constant_sample(0.0f, 1000);
  // Each frame holds its own index / 1000, so one output value shows where playback is.
  for (int i = 0; i < 1000; ++i) ramp.samples[2 * i] = ramp.samples[2 * i + 1] = i / 1000.0f;
  AudioMixer mixer(RATE, 2);
  mixer.load_sample(0, &ramp, false);
  mixer.play(0, true);
  render(mixer, 300);
  mixer.play(0, false);  // already playing: nothing changes
  // After 300 frames the next value is frame 300, 0.3, which proves play without restart did not
  // rewind.
  EXPECT_FLOAT_EQ(render(mixer, 1)[0], 0.3f);
  mixer.play(0, true);
  // A restart plays frame 0, which leaves the position at frame 1 for the next render.
  EXPECT_FLOAT_EQ(render(mixer, 1)[0], 0.0f);
  // Stopped sounds resume where they stopped.
  mixer.stop(0);
  EXPECT_FALSE(mixer.is_playing(0));
  // While stopped the voice outputs silence and its position does not move through these 10
  // frames.
  EXPECT_FLOAT_EQ(render(mixer, 10)[0], 0.0f);
  mixer.play(0, false);
  // Playback resumes at frame 1, so it reads 0.001 rather than 0.011.
  EXPECT_FLOAT_EQ(render(mixer, 1)[0], 0.001f);
}

TEST(Mixer, VolumeScalesAndIsClampedAndSumIsClipped) {
  const DecodedAudio sample = constant_sample(0.6f, 1000);
  AudioMixer mixer(RATE, 4);
  for (int v = 0; v < 3; ++v) mixer.load_sample(v, &sample, true);
  mixer.play(0, true);
  mixer.set_volume(0, 0.5f);
  // 0.6 × 0.5 = 0.3. Next, a volume of 7.0 clamps to 1 (0.6) and -1.0 clamps to 0 (0.0).
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 0.3f);
  mixer.set_volume(0, 7.0f);
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 0.6f);
  mixer.set_volume(0, -1.0f);
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 0.0f);
  mixer.set_volume(0, 1.0f);
  mixer.play(1, true);
  mixer.play(2, true);
  // Three voices at volume 1 sum to 1.8, and the mixed output is clipped to 1.0.
  EXPECT_FLOAT_EQ(render(mixer, 4)[0], 1.0f) << "0.6 x 3 is clipped to full scale";
}

TEST(Mixer, LevelFollowsWhatTheVoicePlayed) {
  const DecodedAudio sample = constant_sample(0.5f, RATE);
  AudioMixer mixer(RATE, 2);
  mixer.load_sample(0, &sample, false);
  // A voice that is loaded but not yet played reports level 0.
  EXPECT_EQ(mixer.level(0), 0u);
  mixer.play(0, true);
  mixer.set_volume(0, 0.5f);
  render(mixer, 512);
  // The level includes the voice volume: 0.5 × 0.5 = 0.25 on both sides.
  EXPECT_EQ(mixer.level(0), level_of(0.25f, 0.25f));
  mixer.stop(0);
  // Stopping a voice clears its level at once, without waiting for the meter window to pass.
  EXPECT_EQ(mixer.level(0), 0u);
}

TEST(Mixer, InvalidVoicesAndEmptyVoicesAreIgnored) {
  const DecodedAudio sample = constant_sample(0.5f, 10);
  AudioMixer mixer(RATE, 2);
  // With 2 voices, indices -1 and 2 are out of range. Loading them, and playing voice 5, must
  // leave the output silent.
  mixer.load_sample(-1, &sample, false);
  mixer.load_sample(2, &sample, false);
  mixer.play(5, true);
  mixer.play(1, true);  // nothing loaded on voice 1
  for (float v : render(mixer, 64)) ASSERT_EQ(v, 0.0f);
  EXPECT_FALSE(mixer.is_playing(1));
  // Queries on invalid voices return false or 0.
  EXPECT_FALSE(mixer.is_playing(-3));
  EXPECT_EQ(mixer.level(99), 0u);
}

TEST(Mixer, StreamLoopsSeamlesslyAndReleaseStopsIt) {
  const auto dir = scratch_dir("mixer_stream");
  const auto path = dir / "steps.wav";
  // A mono ramp of (i + 1) / 2000 contains no zero, so a missing frame at the loop seam would
  // show. Frame 699 reads 0.35.
  ASSERT_TRUE(write_sound(path, WAV_FLOAT, RATE, 1, 700, [](int i, int) { return (i + 1) / 2000.0f; }));
  AudioMixer mixer(RATE, 2);
  mixer.load_stream(0, AudioDecoder::open_file(path.string(), RATE), true);
  mixer.load_stream(1, AudioDecoder::open_file(path.string(), RATE), false);
  mixer.play(0, true);
  mixer.play(1, true);
  // 2500 frames cover more than three passes of the 700-frame file.
  const auto out = render(mixer, 2500);  // several loops, across block boundaries
  for (int i = 0; i < 2500; ++i) {
    // Frame 700 of the looping stream reads 1/2000 again, right after 0.35, with no gap. The
    // non-looping stream adds its ramp only for frames 0–699.
    const float looping = ((i % 700) + 1) / 2000.0f;
    const float once = i < 700 ? (i + 1) / 2000.0f : 0.0f;
    ASSERT_NEAR(out[2 * i], looping + once, 1e-6f) << i;
  }
  EXPECT_TRUE(mixer.is_playing(0));
  EXPECT_FALSE(mixer.is_playing(1));
  // After release the voice no longer plays, and the next 100 frames must be fully silent.
  mixer.release(0);
  EXPECT_FALSE(mixer.is_playing(0));
  for (float v : render(mixer, 100)) ASSERT_EQ(v, 0.0f);
}

TEST(Mixer, LoopingStreamOfAnEmptyFileEndsInsteadOfSpinning) {
  const auto dir = scratch_dir("mixer_empty");
  const auto path = dir / "empty.wav";
  // A zero-frame file is valid for write_sound, since 0 written equals 0 requested. The decoder
  // must still open it.
  ASSERT_TRUE(write_sound(path, WAV_FLOAT, RATE, 1, 0, constant(0.0f)));
  auto decoder = AudioDecoder::open_file(path.string(), RATE);
  ASSERT_TRUE(decoder);
  AudioMixer mixer(RATE, 1);
  mixer.load_stream(0, std::move(decoder), true);
  mixer.play(0, true);
  // Looping a source with no frames yields nothing on each pass. The test requires render to
  // return and the voice to end.
  render(mixer, 100);
  EXPECT_FALSE(mixer.is_playing(0));
}

// The game thread loads, plays, stops and frees while the device thread renders: nothing is
// lost or torn, and once everything is stopped the output is silent again.
TEST(Mixer, CommandsFromTheGameThreadWhileTheDeviceRenders) {
  const auto dir = scratch_dir("mixer_threads");
  const auto path = dir / "tone.ogg";
  // A 300 Hz Ogg Vorbis tone, 4000 frames at 22050 Hz, decoded through the mixer at RATE.
  ASSERT_TRUE(write_sound(path, OGG_VORBIS, 22050, 1, 4000, sine(300.0, 22050, 0.2f)));
  const DecodedAudio sample = constant_sample(0.01f, 3000);
  AudioMixer mixer(RATE, 16);
  // `running` ends the device loop, and `rendered` counts frames the device thread has mixed so
  // the main thread can wait for progress.
  std::atomic<bool> running{true};
  std::atomic<long> rendered{0};
  std::thread device([&] {
    std::vector<float> block(2 * 256);
    while (running) {
      mixer.render(block.data(), 256);
      rendered += 256;
    }
  });
  for (int round = 0; round < 2000; ++round) {
    // Voices cycle 0–15. Voices 0, 4, 8 and 12 get streams and the rest get samples, while loop,
    // volume and restart vary with the round number.
    const int voice = round % 16;
    if (voice % 4 == 0) {
      mixer.load_stream(voice, AudioDecoder::open_file(path.string(), RATE), round % 3 == 0);
    } else {
      mixer.load_sample(voice, &sample, round % 2 == 0);
    }
    mixer.set_volume(voice, (round % 10) / 10.0f);
    mixer.play(voice, round % 5 != 0);
    // Stop and release target voices other than the one just played, so commands for different
    // voices interleave with each other.
    if (round % 7 == 0) mixer.stop((voice + 3) % 16);
    if (round % 11 == 0) mixer.release((voice + 5) % 16);
    (void)mixer.level(voice);
    if (round % 50 == 0) std::this_thread::yield();
  }
  for (int v = 0; v < 16; ++v) mixer.release(v);
  // The count is taken after all releases are issued. Waiting for 1024 more frames, four device
  // blocks of 256, means mixing has continued past those commands.
  const long before = rendered;
  while (rendered < before + 1024) std::this_thread::yield();  // the releases have been applied
  running = false;
  device.join();
  for (int v = 0; v < 16; ++v) EXPECT_FALSE(mixer.is_playing(v)) << v;
  // With the device thread joined, the main thread renders directly and the output must be fully
  // silent.
  for (float v : render(mixer, 512)) ASSERT_EQ(v, 0.0f);
}

}  // namespace
