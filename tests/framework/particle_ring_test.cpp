// Particle ring emission counts, slot reuse and motion.
#include <gtest/gtest.h>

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
