// A scripted player over ten seeds: it picks a person and sets them on fire (or singing), and the
// state spreads through the crowd; "back" with no one burning brings everyone home.
#include "shove_fixture.h"

namespace {

constexpr float PLAY_FRAME_MS = 33.0f;
constexpr float FIVE_MINUTES_MS = 5 * 60 * 1000;
constexpr int SEEDS = 10;

class PlayabilityTest : public ShoveFixture {
 protected:
  // Gives a person the key's state; picks again whenever the state has died out. Returns the
  // simulated ms until half the crowd has it, or -1.
  float spread(unsigned seed, unsigned char k, PersonState state) {
    start(seed);
    begin_play();
    float t = 0;
    int next = 0;
    while (t < FIVE_MINUTES_MS) {
      if (count_state(state) == 0 && game().mode == FREE) {
        Person& p = crowd().people()[(next++ * 97) % CROWD_SIZE];
        if (!zoom_on(p)) return -1;
        key(k);
      }
      frames(1, PLAY_FRAME_MS);
      t += PLAY_FRAME_MS;
      if (count_state(state) >= CROWD_SIZE / 2) return t;
    }
    return -1;
  }
};

// Fire ("3") and song ("1") each reach half the crowd within five minutes, for every seed; the
// times are recorded as test properties.
TEST_F(PlayabilityTest, FireAndSongReachHalfTheCrowdWithinFiveMinutes) {
  struct Case { const char* name; unsigned char key; PersonState state; } cases[] = {
      {"fire", '3', BURNING}, {"song", '1', SINGING}};
  for (const Case& c : cases) {
    int reached = 0;
    for (unsigned seed = 1; seed <= SEEDS; ++seed) {
      const float t = spread(seed, c.key, c.state);
      reached += t >= 0;
      RecordProperty(std::string(c.name) + "_seed_" + std::to_string(seed) + "_ms", static_cast<int>(t));
    }
    EXPECT_EQ(reached, SEEDS) << c.name;
  }
}

TEST_F(PlayabilityTest, BackBringsEveryoneHomeWithinFiveSeconds) {
  for (unsigned seed = 1; seed <= SEEDS; ++seed) {
    start(seed);
    begin_play();
    ASSERT_TRUE(zoom_on(crowd().people()[seed * 31]));
    key('4');
    frames(5000 / 16, 16);
    int away = 0;
    for (const Person& p : crowd().people()) away += p.walking || floor_distance(p.position, p.home) >= 0.5f;
    EXPECT_EQ(away, 0) << "seed " << seed;
  }
}

// Same seed, same input, same hall.
TEST_F(PlayabilityTest, TheSameSeedAndInputGiveTheSameHall) {
  auto run = [&]() {
    start(42);
    begin_play();
    zoom_on(crowd().people()[5]);
    key('3');
    frames(3000, 20);
    return game().state_hash();
  };
  const uint64_t first = run();
  EXPECT_EQ(run(), first);
}

}  // namespace
