// A scripted player, frame by frame through the made-up microphone and the analysis: blows the boy
// out of view, claps, sees the balloon pop and land and the boy come down, and blows it up again;
// at 60 and at 10 frames a second, over ten seeds.
#include <gtest/gtest.h>

#include <cstdio>

#include "mic_fixture.h"

namespace {

constexpr float BREATH_RMS = 0.03f;  // about -30 dBFS of hiss: blowing at an ordinary microphone
constexpr float OUT_OF_VIEW = 10.9f; // the head's lower edge is above the top of the view

struct Timings {
  float lifted = -1, landed = -1, down = -1, flying_again = -1;
};

Timings play(unsigned seed, float fps) {
  const float dt = 1.0f / fps;
  auto game = started_game(seed);
  FakeMic mic;
  Timings t;
  float clock = 0;
  auto frame = [&](auto record) {
    record();
    game->step(dt, mic.read());
    game->cues.clear();
    clock += dt;
  };
  // Blow until the boy is out of view (10 s at most).
  while (clock < 10 && game->boy.y <= OUT_OF_VIEW) frame([&] { mic.record_hiss(dt, BREATH_RMS); });
  if (game->boy.y > OUT_OF_VIEW) t.lifted = clock;
  // Keep blowing a moment, then stop: he floats while the full balloon holds him.
  for (int i = 0; i < fps; ++i) frame([&] { mic.record_hiss(dt, BREATH_RMS); });
  for (int i = 0; i < fps; ++i) frame([&] { mic.record_silence(dt); });
  EXPECT_GT(game->boy.y, OUT_OF_VIEW) << "seed " << seed << ": a full balloon holds him up";
  EXPECT_EQ(game->boy.state(), BALLOON_FLYING);
  // Clap.
  const float clap_at = clock;
  frame([&] { mic.record_clap(0.99f); });
  EXPECT_EQ(game->boy.state(), BALLOON_POPPED) << "seed " << seed;
  EXPECT_TRUE(game->girl.shot_shown);
  while (clock - clap_at < 20 && (t.landed < 0 || t.down < 0)) {
    frame([&] { mic.record_silence(dt); });
    if (t.landed < 0 && game->boy.state() == BALLOON_LANDED) t.landed = clock - clap_at;
    if (t.down < 0 && game->boy.y == Boy::LOWEST_Y) t.down = clock - clap_at;
  }
  // Blow it up again.
  const float blow_at = clock;
  while (clock - blow_at < 5 && game->boy.state() != BALLOON_FLYING) {
    frame([&] { mic.record_hiss(dt, BREATH_RMS); });
  }
  if (game->boy.state() == BALLOON_FLYING) t.flying_again = clock - blow_at;
  return t;
}

TEST(PlayabilityTest, BlowLiftClapPopLandAndBlowAgainAtSixtyAndTenFramesASecond) {
  for (float fps : {60.0f, 10.0f}) {
    float worst_lift = 0, worst_land = 0, worst_down = 0, worst_again = 0;
    for (unsigned seed = 1; seed <= 10; ++seed) {
      const Timings t = play(seed, fps);
      EXPECT_GT(t.lifted, 0) << fps << " fps, seed " << seed << ": the boy never left the view";
      EXPECT_GT(t.landed, 0) << fps << " fps, seed " << seed;
      EXPECT_GT(t.down, 0) << fps << " fps, seed " << seed;
      EXPECT_GT(t.flying_again, 0) << fps << " fps, seed " << seed;
      worst_lift = std::max(worst_lift, t.lifted);
      worst_land = std::max(worst_land, t.landed);
      worst_down = std::max(worst_down, t.down);
      worst_again = std::max(worst_again, t.flying_again);
    }
    std::printf("%g fps, worst of 10 seeds: out of view after %.2f s of blowing; after the clap the "
                "balloon lands at %.2f s and the boy is down at %.2f s; flying again after %.2f s\n",
                fps, worst_lift, worst_land, worst_down, worst_again);
  }
}

}  // namespace
