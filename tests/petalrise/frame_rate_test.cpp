// petalrise seen by a player at any frame rate: the game driven through its frame clock at 60,
// 30 and 15 frames a second, and at 60 with one stalled frame of 2, 10 or 100 s in the middle.
// Kids and rocks falling at the speed they reach late in a game still meet the stem (boys
// bounce, a rock cuts it at the same node), and a whole game never gives a NaN or anything
// faster than its rules allow.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

#include "engine/frame_clock.h"
#include "game_fixture.h"

namespace petal_test {
namespace {

struct Pace {
  const char* name;
  float fps;
  double stall_s;  // one frame of this many seconds halfway through, 0 for none
};

constexpr Pace PACES[] = {
    {"60 frames/s", 60, 0}, {"30 frames/s", 30, 0},       {"15 frames/s", 15, 0},
    {"a 2 s frame", 60, 2}, {"a 10 s frame", 60, 10}, {"a 100 s frame", 60, 100},
};

// The schedule's gravity scale at 150 s of play: boys fall at 9.5 m/s, rocks at 7.6 m/s.
constexpr float LATE_GRAVITY = 0.4f + 0.01f * 150.0f;
constexpr float ROCK_SHARE = 0.8f;
constexpr int BOYS = 40;
// A level stem 3 m below the view's centre, from x = -12 to its head at x = -2, a node every
// 0.4 m; the head wanders off up and to the right, away from where things fall.
constexpr float STEM_BELOW = 3.0f, STEM_LEFT = -12.0f, STEM_STEP = 0.4f;
constexpr int STEM_NODES = 26;

class FrameRates : public GameFixture {
 protected:
  void SetUp() override {}

  // One frame as the program runs it: the clock reads the time source, the app steps by the
  // clock's (capped) step.
  void frame(double seconds) {
    source_ += seconds;
    clock_.tick(source_);
    app->update(clock_.step, clock_.game_step);
    drop_sound_cues();
  }
  // `seconds` of the time source at the pace's rate, the stall (if any) at the halfway frame.
  template <typename AfterFrame>
  void play(const Pace& pace, float seconds, AfterFrame after) {
    const int frames = static_cast<int>(seconds * pace.fps + 0.5f);
    for (int i = 0; i < frames; ++i) {
      frame(pace.stall_s > 0 && i == frames / 2 ? pace.stall_s : 1.0 / pace.fps);
      after();
    }
  }
  // A new game in play, before any kid is due (none spawns in its first 3 s), with the level stem.
  float start_with_stem(unsigned seed) {
    start(seed);
    enter_play();
    clock_ = FrameClock(0.0);
    source_ = 0.0;
    const float y = GpCamera::instance()->position()->y - STEM_BELOW;
    std::vector<Vec2> stem;
    for (int i = 0; i < STEM_NODES; ++i) stem.push_back({STEM_LEFT + STEM_STEP * static_cast<float>(i), y});
    s().plant.set_stem(stem);
    return y;
  }
  Kid* drop(int type, Vec2 at) {
    Kid* kid = s().kids.spawn_kid(at, type);
    kid->gravity_scale = type == KID_ROCK ? ROCK_SHARE * LATE_GRAVITY : LATE_GRAVITY;
    kid->velocity = {0.0f, -kid->gravity_scale * std::fabs(GRAVITY.y)};  // already at full speed
    return kid;
  }

  FrameClock clock_;
  double source_ = 0.0;
};

TEST_F(FrameRates, BoysBounceAndRocksCutAtFullSpeed) {
  for (const Pace& pace : PACES) {
    SCOPED_TRACE(pace.name);

    // Boys over the whole stem, each reaching it at another moment of its frame.
    const float stem_y = start_with_stem(1);
    for (int i = 0; i < BOYS; ++i)
      drop(KID_BOY, {-11.5f + 8.0f * static_cast<float>(i) / BOYS, stem_y + 2.0f + 0.013f * static_cast<float>(i)});
    std::set<const Kid*> bounced;
    int fell_through = 0;
    play(pace, 1.5f, [&] {
      s().kids.kids.for_each([&](Kid& k) {
        if (k.velocity.y > 0) bounced.insert(&k);
        fell_through += k.position()->y < stem_y - 0.5f;
      });
    });
    EXPECT_EQ(bounced.size(), static_cast<size_t>(BOYS)) << "boys that bounced";
    EXPECT_EQ(fell_through, 0) << "frames x boys below the stem";
    EXPECT_EQ(s().kids.kids.size(), static_cast<size_t>(BOYS));

    // A rock over the segment from x = -7.2 to -6.8 cuts the stem back to -6.8, from heights
    // spread over a slow frame's fall (about 0.5 m).
    for (float above = 2.0f; above < 2.5f; above += 0.1f) {
      SCOPED_TRACE(above);
      ASSERT_EQ(start_with_stem(1), stem_y);
      drop(KID_ROCK, {-7.1f, stem_y + above});
      float energy = s().play.energy.value, paid = 0.0f;
      bool gone = false;
      Vec2 head_after;
      play(pace, 1.0f, [&] {
        const float before = energy;
        energy = s().play.energy.value;
        if (gone || !s().kids.kids.empty()) return;
        gone = true;
        head_after = s().plant.head_position();
        paid = before - energy;
      });
      ASSERT_TRUE(gone);
      EXPECT_NEAR(head_after.x, -6.8f, 1e-4f) << "the stem is not cut where the rock fell";
      EXPECT_NEAR(head_after.y, stem_y, 1e-4f);
      EXPECT_GE(paid, 0.75f * 4.8f) << "the cut's 4.8 m of stem and the head's stretch are paid for";
    }
  }
}

// The fastest a rule moves a free kid: its terminal speed, which a bounce only lowers.
bool too_fast(const Kid& k) {
  const float speed = std::hypot(k.velocity.x, k.velocity.y);
  return speed > k.gravity_scale * std::fabs(GRAVITY.y) * 1.0001f;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(FrameRates, AWholeGameStaysFiniteAndWithinItsSpeeds) {
  int stalled_game[2] = {-1, -1};  // bounces and cuts of the first game with a stall
  for (const Pace& pace : PACES) {
    SCOPED_TRACE(pace.name);
    start(3);
    enter_play();
    clock_ = FrameClock(0.0);
    source_ = 0.0;
    release(0, 0);  // the plant wanders; kids and rocks fall on it
    int bad = 0, too_fast_frames = 0, rocks_seen = 0, stalls = 0, cuts = 0, bounces = 0;
    float play_time = app->state_time, shake = 0.0f;
    play(pace, 140.0f, [&] {
      s().play.energy.set_value(EnergyMeter::START);  // the game goes on to the late schedule
      const float advanced = app->state_time - play_time;
      play_time = app->state_time;
      if (clock_.now - clock_.previous > 1.0) {
        ++stalls;  // the game moves on by the capped step only
        EXPECT_NEAR(advanced, FrameClock::MAX_STEP, 1e-4);
      }
      bad += !finite(*GpCamera::instance()->position()) || !std::isfinite(s().plant.head_position().x) ||
             !std::isfinite(s().plant.head_position().y);
      cuts += GpCamera::instance()->shake_time > shake;  // a rock's cut shakes the view
      shake = GpCamera::instance()->shake_time;
      s().kids.kids.for_each([&](Kid& k) {
        bad += !finite(*k.position());
        rocks_seen += k.type == KID_ROCK;
        too_fast_frames += k.state == KID_FREE && too_fast(k);
        bounces += k.state == KID_FREE && k.velocity.y > 0;  // only the stem sends a kid up
      });
      s().bubbles.bubbles.for_each([&](Bubble& b) {
        bad += !finite(*b.position());
        too_fast_frames += std::hypot(b.velocity.x, b.velocity.y) > std::fabs(GRAVITY.y) * 1.0001f;
      });
    });
    std::printf("%-14s %4d frames x kids rising off the stem, %2d cuts\n", pace.name, bounces, cuts);
    EXPECT_EQ(bad, 0) << "frames with a NaN or infinite position";
    EXPECT_EQ(too_fast_frames, 0);
    EXPECT_GT(rocks_seen, 0);
    EXPECT_GT(bounces, 0);
    // Any stall is cut to the same capped step: a 100 s frame plays the game a 2 s one does.
    if (pace.stall_s > 0 && stalled_game[0] < 0) {
      stalled_game[0] = bounces;
      stalled_game[1] = cuts;
    } else if (pace.stall_s > 0) {
      EXPECT_EQ(bounces, stalled_game[0]);
      EXPECT_EQ(cuts, stalled_game[1]);
    }
    EXPECT_EQ(app->state, STATE_PLAY);
    EXPECT_EQ(stalls, pace.stall_s > 0 ? 1 : 0);
  }
}

}  // namespace
}  // namespace petal_test
