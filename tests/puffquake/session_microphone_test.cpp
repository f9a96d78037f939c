// puffquake's microphone in a session: the first play frame hears only its own time, and a
// recording carries its sensitivity, so it replays to its state whatever --sensitivity is given.
// The sessions run headless in child processes (a session ends its process).
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mic_fixture.h"
#include "recording.h"
#include "replay_session.h"
#include "session_microphone.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int RECORDED_FRAMES = 70;  // past the first stored hash
constexpr float HISS_RMS = 0.01f;   // a soft breath: its level, and so the game, follows the sensitivity

PuffGame* g_game = nullptr;

// Plays a session without a window: the frame protocol of the shell around the game's step, with
// a steady hiss at the made-up microphone. A recording ends after RECORDED_FRAMES; a replay ends
// when its frames run out (status 0 at the recorded hash, 3 where it diverges).
[[noreturn]] void play_session(std::vector<std::string> args, float given_sensitivity) {
  args.insert(args.begin(), "puffquake_tests");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  ReplaySession& session = ReplaySession::instance();
  session.take_options(argc, argv.data());
  uint32_t seed = 0;
  session.start("puffquake", [] { return g_game->state_hash(); }, seed);
  auto game = started_game(seed);
  g_game = game.get();
  FakeMic mic;
  SessionMicrophone microphone(mic);
  game->breath.sensitivity = microphone.start(given_sensitivity);
  for (int frame = 1;; ++frame) {
    session.begin_frame([](const recording::Event&) {});
    const double dt = session.step(DT);
    mic.record_hiss(DT, HISS_RMS);
    game->step(static_cast<float>(dt), microphone.read());
    session.end_frame();
    if (session.recording() && frame == RECORDED_FRAMES) std::exit(0);
  }
}

void save(const recording::Recording& r, const std::string& path) {
  const std::vector<uint8_t> bytes = recording::encode(r);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

// A clap on the instructions screen is held by the level until the next reading; play's first
// reading must not see it, while a clap in play still bangs (it is dropped only once).
TEST(SessionMicrophoneTest, TheFirstPlayFrameHearsOnlyItsOwnTime) {
  FakeMic mic;
  SessionMicrophone microphone(mic);
  microphone.start(1.0f);
  auto game = started_game(3);
  for (int frame = 0; frame < 2; ++frame) {
    mic.record_clap(0.99f);
    mic.record_silence(0.1f);  // longer than the level's own 20 ms window
    game->step(DT, microphone.read());
    EXPECT_EQ(game->breath.bang, frame == 1) << "frame " << frame;
  }
}

TEST(SessionMicrophoneTest, ARecordingReplaysAtItsOwnSensitivity) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string dir = testing::TempDir();
  const std::string rec = dir + "puff_sensitivity.rec";
  EXPECT_EXIT(play_session({"--record", rec}, 4.0f), testing::ExitedWithCode(0), "");

  recording::Recording recorded;
  std::string error;
  ASSERT_TRUE(recording::load(rec.c_str(), recorded, error)) << error;
  ASSERT_EQ(recorded.frames.size(), static_cast<size_t>(RECORDED_FRAMES));
  ASSERT_EQ(recorded.frames[0].reading_count, 2u);
  const recording::Reading& held = recorded.readings[0];
  ASSERT_EQ(held.channel, 1);
  float sensitivity = 0.0f;
  std::memcpy(&sensitivity, recorded.reading_bytes.data() + held.offset, sizeof sensitivity);
  EXPECT_EQ(sensitivity, 4.0f);

  // As recorded before the sensitivity was written down: the first reading is the microphone's.
  recording::Recording older = recorded;
  older.frames[0].first_reading = 1;
  older.frames[0].reading_count = 1;
  const std::string older_rec = dir + "puff_sensitivity_older.rec";
  save(older, older_rec);
  recording::Recording damaged = recorded;
  const float nan = std::nanf("");
  std::memcpy(damaged.reading_bytes.data() + held.offset, &nan, sizeof nan);
  const std::string damaged_rec = dir + "puff_sensitivity_damaged.rec";
  save(damaged, damaged_rec);

  using testing::HasSubstr;
  using testing::Not;
  struct Case {
    std::string file;
    float given;
    int code;
    testing::Matcher<const std::string&> err;
  };
  const Case cases[] = {
      {rec, 1.0f, 0, HasSubstr("replaying " + rec + " at its recorded sensitivity 4, not 1.\n")},
      {rec, 0.5f, 0, HasSubstr("at its recorded sensitivity 4, not 0.5.\n")},
      {rec, 4.0f, 0, Not(HasSubstr("sensitivity"))},
      {older_rec, 4.0f, 0, Not(HasSubstr("sensitivity"))},
      {older_rec, 1.0f, 3, HasSubstr("replay diverged at frame 60\n")},
      {damaged_rec, 4.0f, 2, HasSubstr("puffquake: cannot replay " + damaged_rec + ": its sensitivity is damaged\n")},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(play_session({"--replay", c.file}, c.given), testing::ExitedWithCode(c.code), c.err)
        << c.file << " at " << c.given;
  }
}
