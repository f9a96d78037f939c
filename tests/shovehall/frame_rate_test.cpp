// The hall a player sees does not depend on the frame rate: a shove at 60, 30 or 15 frames a
// second, with uneven frames, or with one frame of seconds in the middle (a hidden or stalled
// window) ends the same: no one walks further than 25 from home, no one moves faster than the
// walk or the burning push can make them, nothing turns NaN, and after "back" everyone gets home,
// also those the fire has pushed far away.
#include <algorithm>
#include <cmath>
#include <vector>

#include "shove_fixture.h"

namespace {

enum Phase { NONE, WALK_OUT, FIRE, WALK_HOME };

struct Case {
  const char* name;
  float out_ms, fire_ms, home_ms;  // frame times while the shove walks out, people burn, walk home
  float long_ms = 0;               // one frame this long early in `long_in`
  Phase long_in = NONE;
};

constexpr float FIRE_PHASE_MS = 12000;
constexpr float HOME_PHASE_MS = 30000;
constexpr int BURNER_EVERY = 4;             // a quarter of the crowd is set burning
constexpr float CELL_DIAGONAL = 22.3607f;   // hypot(20, 10): the furthest apart two cell mates are
constexpr float LONGEST_LEG_MS = 50;        // no rule advances more than this at once
constexpr float LONG_FRAME_AT_MS = 500;     // into its phase, while people still walk

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int fullest_cell(const Crowd& crowd) {
  size_t most = 0;
  for (int i = 0; i < CELL_COUNT; ++i) most = std::max(most, crowd.cell_at(i).size());
  return static_cast<int>(most);
}

class FrameRateTest : public ShoveFixture {
 protected:
  // Runs `total` ms of frames of `dt`, with the case's long frame early on when it belongs to
  // `phase`, checking every frame that everyone is finite and no faster than the rules allow.
  void run(const Case& c, Phase phase, float dt, float total) {
    bool long_done = c.long_in != phase;
    for (float t = 0; t < total;) {
      const float frame = !long_done && t >= LONG_FRAME_AT_MS ? c.long_ms : dt;
      long_done |= frame == c.long_ms;
      std::vector<Vec3> before;
      std::vector<bool> walked;
      for (const Person& p : crowd().people()) {
        before.push_back(p.position);
        walked.push_back(p.walking);
      }
      frames(1, frame);
      t += frame;
      check_frame(c, before, frame);
      if (HasFatalFailure()) return;
      note_arrivals(walked, frame);
    }
  }

  // A walk home that ended this frame ended at home; in a long frame the push may have moved
  // the person on since.
  void note_arrivals(const std::vector<bool>& walked, float frame) {
    for (size_t i = 0; i < walked.size(); ++i) {
      const Person& p = crowd().people()[i];
      if (!walked[i] || p.walking || !(p.target == p.home)) continue;
      arrived_[i] = floor_distance(p.position, p.home) < WALK_ARRIVAL + fastest_ * frame;
    }
  }

  // The fastest a person can go: the walk, or the burning push from every cell mate at the far
  // side of the cell held against the damping (terminal speed, force / damping).
  void check_frame(const Case& c, const std::vector<Vec3>& before, float frame) {
    fullest_ = std::max(fullest_, fullest_cell(crowd()));
    const float push_speed = BURN_PUSH * (fullest_ - 1) * CELL_DIAGONAL / DAMPING;
    fastest_ = std::max(WALK_SPEED, push_speed) * 1.1f;  // 1.1: the ½ a dt² term in a leg
    for (size_t i = 0; i < before.size(); ++i) {
      const Person& p = crowd().people()[i];
      ASSERT_TRUE(finite(p.position) && finite(p.velocity) && finite(p.body_position)) << c.name << " person " << i;
      ASSERT_LE(length(p.velocity), fastest_) << c.name << " person " << i << " after a frame of " << frame;
      ASSERT_LE(floor_distance(p.position, before[i]), fastest_ * frame + 1e-3f)
          << c.name << " person " << i << " after a frame of " << frame;
    }
  }

  void play(const Case& c) {
    start(3);
    begin_play();
    arrived_.assign(crowd().people().size(), false);
    fullest_ = 0;

    // The shove: everyone walks away from the chosen person while the camera flies in.
    click_person(crowd().people()[250]);
    ASSERT_NE(crowd().chosen, nullptr);
    run(c, WALK_OUT, c.out_ms, 6000);
    if (HasFatalFailure()) return;
    ASSERT_EQ(game().mode, ZOOMED) << c.name;
    for (const Person& p : crowd().people()) {
      ASSERT_LE(length(p.position - p.home), WALK_MAX_FROM_HOME + WALK_SPEED * LONGEST_LEG_MS) << c.name;
    }

    // Fire: the chosen person and a quarter of the crowd burn and push off their cell mates once
    // the camera is home (the push acts only in the free view).
    key('3');
    for (size_t i = 0; i < crowd().people().size(); i += BURNER_EVERY) crowd().people()[i].state = BURNING;
    for (int i = 0; i < 2000 && game().mode != FREE; ++i) frames(1, c.fire_ms);
    ASSERT_EQ(game().mode, FREE) << c.name;
    run(c, FIRE, c.fire_ms, FIRE_PHASE_MS);
    if (HasFatalFailure()) return;

    // Back: everyone walks home and arrives.
    key('4');
    run(c, WALK_HOME, c.home_ms, HOME_PHASE_MS);
    const int home = static_cast<int>(std::count(arrived_.begin(), arrived_.end(), true));
    EXPECT_EQ(home, CROWD_SIZE) << c.name;
  }

  std::vector<bool> arrived_;
  int fullest_ = 0;
  float fastest_ = 0;
};

TEST_F(FrameRateTest, TheHallEndsTheSameAtAnyFrameRateAndAfterALongFrame) {
  const Case cases[] = {
      {"60 fps", 16, 16, 16},
      {"30 fps", 33, 33, 33},
      {"15 fps", 66, 66, 66},
      {"17 ms out, 16 ms back", 17, 16, 16},
      {"2 s frame while burning", 16, 16, 16, 2000, FIRE},
      {"10 s frame while burning", 16, 16, 16, 10000, FIRE},
      {"100 s frame while burning", 16, 16, 16, 100000, FIRE},
      {"10 s frame while walking out", 16, 16, 16, 10000, WALK_OUT},
      {"10 s frame while walking home", 66, 66, 66, 10000, WALK_HOME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(c);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
