// Particle ring emission counts, slot reuse and motion.
#include <gtest/gtest.h>

#include <algorithm>

#include "particle_ring.h"

TEST(ParticleRing, EmitsAtItsRateRoundingTheCount) {
  const struct {
    float rate, dt;
    int emitted;
  } cases[] = {{40, 0.12f, 5}, {100, 0.12f, 12}, {40, 0.02f, 0}};
  for (const auto& c : cases) {
    ParticleRing ring(100);
    ring.rate = c.rate;
    ring.update(c.dt);
    int active = 0;
    for (const RingParticle& p : ring.slots) active += p.active;
    EXPECT_EQ(active, c.emitted) << c.rate << " per s, dt " << c.dt;
    EXPECT_EQ(ring.next_slot, c.emitted);
    EXPECT_NEAR(ring.accumulator, c.emitted ? 0.0f : c.dt, 1e-7);  // a short frame keeps its time
  }
}

TEST(ParticleRing, ReusesTheOldestSlotAfterNOverRateSeconds) {
  ParticleRing ring(100);
  ring.rate = 40;
  const float dt = 0.025f;  // exactly one particle a step
  for (int i = 0; i < 100; ++i) ring.update(dt);
  EXPECT_EQ(ring.next_slot, 0);  // 100 particles in 2.5 s: the ring is full and wraps
  ring.update(dt);
  EXPECT_EQ(ring.next_slot, 1);
  EXPECT_NEAR(ring.slots[0].y, ring.origin_y, 0.01f);  // slot 0 was launched again just now
  EXPECT_LT(ring.slots[1].y, ring.origin_y - 20.0f);   // slot 1 has been falling for 2.5 s
}

TEST(ParticleRing, ParticlesLeaveTheOriginAndFaceTheirFlight) {
  ParticleRing ring(4);
  ring.rate = 1;
  ring.jitter = 0.0f;
  ring.start_velocity_x = 2.0f;
  ring.update(1.0f);
  ring.update(0.5f);
  const RingParticle& p = ring.slots[0];
  ASSERT_TRUE(p.active);
  EXPECT_NEAR(p.x, ring.origin_x + 2.0f * 1.5f, 1e-4);
  EXPECT_NEAR(p.y, ring.origin_y - 0.5f * 9.81f * 1.5f * 1.5f, 1e-3);
  EXPECT_NEAR(p.rotation, -82.26f, 0.05f);  // atan(-14.715 / 2) in degrees
}

TEST(ParticleRing, OneJitterDrawMovesBothAxesAlike) {
  ParticleRing ring(200);
  ring.rate = 100;
  ring.jitter = 0.5f;
  ring.start_velocity_x = 1.0f;
  ring.start_velocity_y = -10.0f;
  ring.acceleration_y = 0.0f;
  ring.update(2.0f);  // 200 launches; the particles then move one step without acceleration
  float lowest = 1.0f, highest = -1.0f;
  for (const RingParticle& p : ring.slots) {
    ASSERT_TRUE(p.active);
    const float jx = p.velocity_x - ring.start_velocity_x;
    const float jy = p.velocity_y - ring.start_velocity_y;
    EXPECT_NEAR(jx, jy, 1e-5f);
    lowest = std::min(lowest, jx);
    highest = std::max(highest, jx);
  }
  EXPECT_GE(lowest, -0.5f);
  EXPECT_LT(highest, 0.5f);
  EXPECT_GT(highest - lowest, 0.5f) << "the offsets vary";
}

namespace {

// A ring varied the way a game varies it: its own launch, a per-step value and a per-particle
// steer that runs after emission and before motion.
class WindyRing : public ParticleRing {
 public:
  WindyRing() : ParticleRing(8) {
    rate = 1;
    acceleration_y = 0.0f;
  }
  int launches = 0;
  int steps = 0;
  float wind = 0.0f;

 protected:
  void launch(RingParticle& p) override {
    p.x = static_cast<float>(10 * ++launches);
    p.y = 0.0f;
    p.velocity_x = 0.0f;
    p.velocity_y = -1.0f;
  }
  void before_motion(float) override {
    ++steps;
    wind += 1.0f;
  }
  void steer(RingParticle& p, float) override { p.velocity_x = wind; }
};

}  // namespace

TEST(ParticleRing, AGameVariesLaunchAndMotion) {
  WindyRing ring;
  ring.update(1.0f);  // one launch, then wind 1 steers it before it moves
  ring.update(2.0f);  // two launches, wind 2
  EXPECT_EQ(ring.launches, 3);
  EXPECT_EQ(ring.steps, 2);
  EXPECT_EQ(ring.next_slot, 3);
  EXPECT_FLOAT_EQ(ring.slots[0].x, 10.0f + 1.0f + 2.0f * 2.0f);
  EXPECT_FLOAT_EQ(ring.slots[0].y, -3.0f);
  EXPECT_FLOAT_EQ(ring.slots[2].x, 30.0f + 2.0f * 2.0f);
  EXPECT_TRUE(ring.slots[2].active) << "the ring marks a launched slot active";
  EXPECT_FALSE(ring.slots[3].active);
  EXPECT_NEAR(ring.slots[2].rotation, -26.565f, 0.01f);  // atan(-1 / 2): still faces its flight
}
