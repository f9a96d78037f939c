// The scene's rules through the step: balloon inflation and states, the boy's lift and limits,
// the girl's shot, windmill spin, the rain's wind, the spectrum graph and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "mic_fixture.h"
#include "puff_resources.h"
#include "utility.h"

namespace {

constexpr float DT = 1 / 60.0f;

// A reading whose spectrum is flat at `b` (breath level b) and whose peak level is `level`.
struct Reading {
  float spectrum[512];
  MicReading at(float b, float level = 0.0f) {
    for (float& v : spectrum) v = b;
    const auto packed = static_cast<std::uint32_t>(std::lround(level * 32768));
    return {spectrum, packed | (packed << 16)};
  }
};

// Blows with breath `b` until the boy's balloon is popped and has landed (no breath).
void pop_and_land(PuffGame& game, Reading& r) {
  game.step(DT, r.at(0.0f, 0.0f));
  game.step(DT, r.at(0.0f, 0.95f));  // a bang
  ASSERT_EQ(game.boy.state(), BALLOON_POPPED);
  for (int i = 0; i < 600 && game.boy.state() == BALLOON_POPPED; ++i) game.step(DT, r.at(0.0f, 0.95f));
  ASSERT_EQ(game.boy.state(), BALLOON_LANDED);
}

TEST(SceneTest, BlowingInflatesFromHalfToFullInOneAndAHalfSeconds) {
  Boy boy;
  EXPECT_FLOAT_EQ(boy.balloon.mass, 0.5f);
  for (int i = 0; i < 60; ++i) boy.step(DT, 0.0005f);  // exactly the threshold: nothing
  EXPECT_FLOAT_EQ(boy.balloon.mass, 0.5f);
  float seconds = 0;
  while (boy.balloon.mass < Boy::FULL_MASS && seconds < 5) {
    boy.step(DT, 0.00051f);
    seconds += DT;
  }
  EXPECT_NEAR(seconds, 1.5f, 1.5f * DT);
  EXPECT_FLOAT_EQ(boy.balloon.radius, std::sqrt(6.5f) * 0.43f);
  EXPECT_FLOAT_EQ(boy.string->stiffness, 65.0f);
  for (int i = 0; i < 30; ++i) boy.step(DT, 0.001f);
  EXPECT_FLOAT_EQ(boy.balloon.mass, Boy::FULL_MASS) << "never above full";
}

TEST(SceneTest, AFullBalloonLiftsTheBoyWhoStaysBetweenHisLimits) {
  Boy boy;
  float highest = 0, lowest = 100;
  for (int i = 0; i < 60 * 20; ++i) {
    boy.step(DT, 0.001f);
    highest = std::max(highest, boy.y);
    lowest = std::min(lowest, boy.y);
  }
  EXPECT_EQ(lowest, Boy::LOWEST_Y);
  EXPECT_EQ(highest, Boy::HIGHEST_Y);
  EXPECT_EQ(boy.y, Boy::HIGHEST_Y);
  EXPECT_EQ(boy.vertical_velocity, 0.0f) << "the ceiling stops him";
  // Popped, he falls back and stops at the floor.
  boy.pop_balloon();
  for (int i = 0; i < 60 * 10; ++i) boy.step(DT, 0.0f);
  EXPECT_EQ(boy.y, Boy::LOWEST_Y);
  EXPECT_EQ(boy.vertical_velocity, 0.0f);
  EXPECT_EQ(boy.state(), BALLOON_LANDED);
  EXPECT_FLOAT_EQ(boy.balloon.y, Boy::GROUND_Y);
  EXPECT_FLOAT_EQ(boy.balloon.x, boy.x + 1.0f) << "a flat balloon lies beside him";
}

TEST(SceneTest, LongFramesKeepAFullBalloonFlyingAsAtSixtyHertz) {
  // The string's explicit step is unstable at long frames: without sub-steps a full balloon
  // bounces down to the ground at 30 frames a second and below, and the boy falls unshot.
  for (float fps : {60.0f, 30.0f, 20.0f, 10.0f}) {
    Boy boy;
    const float dt = 1.0f / fps;
    for (float t = 0; t < 40; t += dt) {
      boy.step(dt, t < 6 ? 0.002f : 0.0f);
      if (boy.state() != BALLOON_FLYING) break;
    }
    EXPECT_EQ(boy.state(), BALLOON_FLYING) << fps << " frames a second";
    EXPECT_GT(boy.y, 10.9f) << fps << " frames a second";
  }
}

// One damaged spectrum frame (a value that is not a number, or infinite, among the breath bins)
// counts that bin as silence: the balloon stays where breath put it and can still lift the boy.
TEST(SceneTest, ASpectrumValueThatIsNotANumberCannotLoseTheBalloon) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    auto game = started_game(3);
    Reading r;
    MicReading damaged = r.at(0.002f);
    r.spectrum[300] = bad;
    game->step(DT, damaged);
    EXPECT_TRUE(std::isfinite(game->breath.breath_level)) << bad;
    EXPECT_TRUE(std::isfinite(game->breath.spectrum[300])) << bad;
    for (int i = 0; i < 60 * 10; ++i) game->step(DT, r.at(0.002f));
    EXPECT_TRUE(std::isfinite(game->boy.balloon.x) && std::isfinite(game->boy.balloon.y)) << bad;
    EXPECT_EQ(game->boy.state(), BALLOON_FLYING) << bad;
    EXPECT_GT(game->boy.y, 10.9f) << bad << ": the boy is lifted out of view";
  }
}

TEST(SceneTest, TheBreathPushesTheBalloonToTheRight) {
  Boy calm, blown;
  for (int i = 0; i < 30; ++i) {
    calm.step(DT, 0.0f);
    blown.step(DT, 0.0004f);  // below inflation, still a push of 0.8
  }
  EXPECT_GT(blown.balloon.x, calm.balloon.x + 0.05f);
  EXPECT_FLOAT_EQ(blown.balloon.mass, calm.balloon.mass);
}

TEST(SceneTest, ABangShootsOnlyAFlyingBalloon) {
  auto game = started_game(1);
  Reading r;
  game->step(DT, r.at(0, 0.1f));
  game->step(DT, r.at(0, 0.95f));
  EXPECT_EQ(game->boy.state(), BALLOON_POPPED);
  ASSERT_EQ(game->cues.sounds.size(), 1u);
  EXPECT_GE(game->cues.sounds[0], puff_files::GUNSHOT_SLOT);
  EXPECT_LT(game->cues.sounds[0], puff_files::GUNSHOT_SLOT + puff_files::GUNSHOT_COUNT);
  EXPECT_TRUE(game->girl.shot_shown);
  EXPECT_FLOAT_EQ(game->boy.balloon.radius, 0.215f);
  EXPECT_FLOAT_EQ(game->boy.balloon.angle, -90.0f);
  // The shot runs from the arm pivot to the top of the balloon as it was when hit.
  const Girl& g = game->girl;
  EXPECT_NEAR(g.shot_length, 2 * std::hypot(g.shot_mid_x - g.arm_pivot_x, g.shot_mid_y - g.arm_pivot_y), 1e-4);
  game->cues.clear();

  // Popped: a second bang fires nothing.
  game->step(DT, r.at(0, 0.0f));
  game->step(DT, r.at(0, 0.95f));
  EXPECT_TRUE(game->cues.sounds.empty());
  EXPECT_EQ(game->boy.state(), BALLOON_POPPED);

  // Landed: neither.
  for (int i = 0; i < 600 && game->boy.state() != BALLOON_LANDED; ++i) game->step(DT, r.at(0, 0.0f));
  ASSERT_EQ(game->boy.state(), BALLOON_LANDED);
  game->step(DT, r.at(0, 0.95f));
  EXPECT_TRUE(game->cues.sounds.empty());
  EXPECT_EQ(game->boy.state(), BALLOON_LANDED);
}

TEST(SceneTest, TheShotShowsForAQuarterOfASecond) {
  auto game = started_game(2);
  Reading r;
  game->step(DT, r.at(0, 0.0f));
  game->step(DT, r.at(0, 0.95f));
  int frames_shown = 0;
  while (game->girl.shot_shown && frames_shown < 100) {
    game->step(DT, r.at(0, 0.95f));
    ++frames_shown;
  }
  // Shown from the bang's frame until the timer passes 0.25 s: 15 more frames of 1/60 s.
  EXPECT_EQ(frames_shown, 15);
  EXPECT_EQ(game->girl.shot_timer, 0.0f);
}

TEST(SceneTest, ALandedBalloonStaysFlatUntilItIsBlownToHalfAUnit) {
  auto game = started_game(3);
  Reading r;
  pop_and_land(*game, r);
  EXPECT_FLOAT_EQ(game->boy.balloon.mass, 0.25f);
  // Popped and landed balloons do not inflate below the threshold.
  game->step(DT, r.at(0.0004f));
  EXPECT_FLOAT_EQ(game->boy.balloon.mass, 0.25f);
  int frames = 0;
  while (game->boy.state() == BALLOON_LANDED && frames < 100) {
    EXPECT_LT(game->boy.balloon.mass, 0.5f);
    game->step(DT, r.at(0.001f));
    ++frames;
  }
  EXPECT_EQ(game->boy.state(), BALLOON_FLYING);
  EXPECT_GE(game->boy.balloon.mass, 0.5f);
  EXPECT_LT(game->boy.balloon.mass, 0.5f + 4 * DT);
  EXPECT_EQ(frames, 4);  // 0.25 more mass at 4 a second, 1/60 s a frame
  EXPECT_EQ(game->boy.balloon.gravity_y, PUFF_GRAVITY);
  EXPECT_EQ(game->boy.balloon.angle, 0.0f);
}

TEST(SceneTest, WindmillsSpinUpAtTenAndDownAtTwoAndSettleBelowTheirTarget) {
  Windmill w;
  w.speed = 1.0f;
  for (int i = 0; i < 15; ++i) w.update(DT, 0.0f);
  EXPECT_NEAR(w.speed, 0.5f, 1e-4);  // 2 turns/s per second
  for (int i = 0; i < 60; ++i) w.update(DT, 0.0f);
  EXPECT_EQ(w.speed, 0.0f);
  const float angle = w.angle;
  w.update(DT, 0.0f);
  EXPECT_EQ(w.angle, angle) << "a stopped wheel stays";

  const float b = 0.004f;  // target 20 turns a second
  w.update(DT, b);
  EXPECT_NEAR(w.speed, 10 * DT, 1e-5);
  for (int i = 0; i < 60 * 3; ++i) w.update(DT, b);
  EXPECT_NEAR(w.speed, 20.0f - 2 * DT, 1e-4);
  EXPECT_EQ(w.sharp_alpha, 0.0f) << "from 10 turns a second only the blur shows";
  const float before = w.angle;
  w.update(DT, b);
  EXPECT_NEAR(w.angle - before, -DT * w.speed * 360.0f, 1e-2) << "clockwise";
  w.update(DT, 0.0006f);  // target 3
  EXPECT_NEAR(w.speed, 20.0f - 4 * DT, 1e-4);  // settled at 20 - 2 dt, then down by 2 dt
  for (int i = 0; i < 60 * 10; ++i) w.update(DT, 0.0006f);
  EXPECT_NEAR(w.speed, 3.0f - 2 * DT, 1e-4);
  EXPECT_NEAR(w.sharp_alpha, 1 - 0.1f * w.speed, 1e-5);
}

TEST(SceneTest, TheWindFollowsTheBreathAtTenUnitsPerSecondSquared) {
  InkRain rain;
  const float b = 0.001f;  // target 9
  const float step = 10 * DT;
  int ramp_frames = 0;
  for (int i = 0; i < 180; ++i) {
    const float before = rain.wind;
    rain.update(DT, b);
    if (9.0f - before > step + 1e-4f) {
      EXPECT_NEAR(rain.wind - before, step, 1e-4) << i;
      ++ramp_frames;
    } else {  // arrived: it stays within a step below its target
      EXPECT_GE(rain.wind, 9.0f - step - 1e-4f) << i;
      EXPECT_LE(rain.wind, 9.0f + 1e-4f) << i;
    }
  }
  EXPECT_EQ(ramp_frames, 53);  // 9 units at a sixth of a unit a frame
  for (const RingParticle& p : rain.slots) {
    if (!p.active) continue;
    EXPECT_FLOAT_EQ(p.velocity_x, rain.wind);
  }
}

TEST(SceneTest, RainFallsFromTheTopUpwind) {
  seed_random(5);
  InkRain rain;
  for (int i = 0; i < 60; ++i) rain.update(DT, 0.002f);  // wind rising to 18
  for (int i = 0; i < 40; ++i) rain.update(DT, 0.002f);  // 2 a frame at 60 Hz: the ring is full
  for (const RingParticle& p : rain.slots) ASSERT_TRUE(p.active);
  const RingParticle& newest = rain.slots[static_cast<size_t>((rain.next_slot + InkRain::SLOTS - 1) % InkRain::SLOTS)];
  EXPECT_NEAR(newest.y, InkRain::TOP - 10 * DT, 0.6f * DT);
  EXPECT_LT(newest.x, InkRain::RIGHT - rain.wind + rain.wind * DT + 0.1f);
  EXPECT_GT(newest.x, InkRain::LEFT - rain.wind - 0.1f);
  EXPECT_GE(newest.size, 0.1f);
  EXPECT_LT(newest.size, 0.2f);
  EXPECT_NEAR(newest.rotation, std::atan(newest.velocity_y / newest.velocity_x) * 180 / 3.14159265, 1e-3);
}

TEST(SceneTest, TheGirlAimsAtTheTopOfTheBalloonAndHerHeadFollowsTheBoy) {
  auto game = started_game(4);
  Reading r;
  game->step(DT, r.at(0));
  const Girl& g = game->girl;
  const Balloon& b = game->boy.balloon;
  const double aim = std::atan((b.y + b.radius - g.arm_pivot_y) / (b.x - g.arm_pivot_x)) * 180 / 3.14159265358979;
  EXPECT_NEAR(g.arm_angle, aim + 40, 1e-3);
  // Boy at (-2.5, 2.6), girl at (2.5, 2.6): level, plus 4 degrees.
  EXPECT_NEAR(g.head_angle, 4.0f, 1e-4);
  game->boy.y = 16.0f;
  game->boy.x = 2.0f;  // right beside her and high up: atan goes steep, the head stops at -35
  game->girl.update(DT, false, game->cues);
  EXPECT_EQ(g.head_angle, -35.0f);
}

TEST(SceneTest, SilenceDrawsTheSpectrumAsAFlatLine) {
  auto game = started_game(6);
  FakeMic mic;
  mic.record_silence(0.1f);
  game->step(DT, mic.read());
  float x = 0, y = 0;
  game->spectrum.point(0, &x, &y);
  EXPECT_FLOAT_EQ(x, -5.0f);
  EXPECT_FLOAT_EQ(y, 1.51f);
  game->spectrum.point(255, &x, &y);
  EXPECT_NEAR(x, 4.9609375f, 1e-5);
  EXPECT_FLOAT_EQ(y, 1.51f);
  for (int i = 0; i < 256; ++i) {
    game->spectrum.point(i, &x, &y);
    EXPECT_FLOAT_EQ(y, 1.51f) << i;
  }
  // A low tone (bin 32) peaks the graph at x -3.75 and moves nothing.
  mic.record_sine(0.05f, 32 * MIC_RATE / 1024.0f, 0.5f);
  game->step(DT, mic.read());
  game->spectrum.point(32, &x, &y);
  EXPECT_FLOAT_EQ(x, -3.75f);
  EXPECT_NEAR(y, 1.5f + std::sqrt(0.5f) * 8.5f + 0.01f, 0.1f);
  float other_y = 0;
  game->spectrum.point(100, &x, &other_y);
  EXPECT_LT(other_y, 1.6f);
  EXPECT_LT(game->breath.breath_level, 0.0002f);
}

TEST(SceneTest, TheSameSeedAndInputGiveTheSameState) {
  auto run = [](unsigned seed) {
    auto game = started_game(seed);
    FakeMic mic;
    for (int frame = 0; frame < 400; ++frame) {
      if (frame < 200) mic.record_hiss(DT, 0.03f);
      else if (frame == 300) mic.record_clap(0.99f);
      else mic.record_silence(DT);
      game->step(DT, mic.read());
    }
    return std::make_pair(game->state_hash(), game->cues.sounds);
  };
  const auto a = run(11), b = run(11), c = run(12);
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.second, b.second);
  EXPECT_NE(a.first, c.first);
}

}  // namespace
