// The integrator, spring forces and the owning lists' searches.
#include <gtest/gtest.h>

#include "masses.h"

namespace {

// Returns a heap-allocated mass placed through set_x and set_y; callers hand it to a MassList, and
// no test deletes it.
PointMass* mass_at(float x, float y) {
  auto* m = new PointMass();
  m->set_x(x);
  m->set_y(y);
  return m;
}

}  // namespace

// From rest with dt 0.01, velocity becomes -9.81 · 0.01 = -0.0981 and y becomes -0.5 · 9.81 ·
// 0.01² ≈ -0.00049, so the step adds the half a·dt² term; moving by the new velocity times dt
// would give twice that.
TEST(PointMass, FallsFromRestUnderGravity) {
  PointMass m;
  m.update(0.01f);
  EXPECT_NEAR(m.velocity_y, -0.0981f, 1e-6);
  EXPECT_NEAR(m.y, -0.5f * 9.81f * 0.0001f, 1e-8);
  EXPECT_EQ(m.x, 0.0f);
}

// By the cases' arithmetic a mass weighs 0.25, drag is 0.05 times velocity, and DAMPED_AND_LIMITED
// holds acceleration within ±45; PLAIN applies neither, so a force of 100 adds its full 400 · 0.1.
TEST(PointMass, StepDragsAndLimitsUnlessItIsPlain) {
  // Weightless masses moving at 2 along x with a force on them, one step of 0.1 s.
  struct Case {
    PointMass::Step step;
    float force_x;
    float velocity_after;
  };
  const Case cases[] = {
      // drag -0.05 * 2 = -0.1, a = -0.1 / 0.25 = -0.4
      {PointMass::Step::DAMPED_AND_LIMITED, 0.0f, 2.0f - 0.04f},
      // (100 - 0.1) / 0.25 = 399.6, held to +45
      {PointMass::Step::DAMPED_AND_LIMITED, 100.0f, 2.0f + 4.5f},
      // (-100 - 0.1) / 0.25, held to -45
      {PointMass::Step::DAMPED_AND_LIMITED, -100.0f, 2.0f - 4.5f},
      {PointMass::Step::PLAIN, 0.0f, 2.0f},                 // no drag
      {PointMass::Step::PLAIN, 100.0f, 2.0f + 40.0f},       // no limit: 400 * 0.1
  };
  for (const Case& c : cases) {
    PointMass m;
    m.step = c.step;
    // Gravity is zeroed so only force_x and drag act, and velocity_y has to stay exactly 0.
    m.gravity_y = 0.0f;
    m.velocity_x = 2.0f;
    m.force_x = c.force_x;
    m.update(0.1f);
    EXPECT_NEAR(m.velocity_x, c.velocity_after, 1e-4) << static_cast<int>(c.step) << " " << c.force_x;
    EXPECT_EQ(m.velocity_y, 0.0f);
  }
}

// Each pass sets one stop condition: grounded for 0, hidden for 1, inactive for 2; half a second
// of gravity would otherwise move y.
TEST(PointMass, PinnedHiddenOrInactiveMassesDoNotMove) {
  for (int which = 0; which < 3; ++which) {
    PointMass m;
    m.grounded = which == 0;
    m.hidden = which == 1;
    m.active = which != 2;
    m.update(0.5f);
    EXPECT_EQ(m.y, 0.0f) << which;
    EXPECT_EQ(m.velocity_y, 0.0f) << which;
  }
}

// With stiffness 100 and rest length 1, a length of 2 gives 100 · (2 - 1) = 100, equal and
// opposite on the two ends and nothing on y.
TEST(Spring, StretchedSpringPullsAndTheClampHolds) {
  PointMass a, b;
  a.set_x(2.0f);
  Spring s;
  s.attach(&a, &b);
  s.update(0.0f);
  EXPECT_FLOAT_EQ(a.force_x, -100.0f);  // twice its rest length 1 with stiffness 100
  EXPECT_FLOAT_EQ(b.force_x, 100.0f);
  EXPECT_FLOAT_EQ(a.force_y, 0.0f);
  a.gravity_y = 0.0f;
  a.integrate(0.1f);  // 100 / 0.25 = 400, clamped to 45
  EXPECT_NEAR(a.velocity_x, -4.5f, 1e-5);
}

// The stretch comes from the cached length, not the positions at update time: after a reaches rest
// length the first update still pulls with -100, and only once length() refreshes the cache does
// the force drop to 0.
TEST(Spring, ForcesUseTheLengthCachedAtTheLastAttachLengthOrDraw) {
  PointMass a, b;
  a.set_x(2.0f);
  Spring s;
  s.attach(&a, &b);  // caches length 2
  a.set_x(1.0f);     // now at rest length, but the cache still says 2
  s.update(0.0f);
  EXPECT_FLOAT_EQ(a.force_x, -100.0f);
  a.force_x = 0.0f;
  EXPECT_FLOAT_EQ(s.length(), 1.0f);
  s.update(0.0f);
  EXPECT_FLOAT_EQ(a.force_x, 0.0f);
}

// Relative velocity of a to b is (1, -2); damping of 1.55 per unit on each axis gives a (-1.55,
// 3.1) and b the opposite, with no spring term at rest length.
TEST(Spring, DampsTheFullRelativeVelocity) {
  PointMass a, b;
  a.set_x(1.0f);
  a.velocity_x = 0.5f;
  b.velocity_x = -0.5f;  // moving apart at 1 unit per second, at rest length
  b.velocity_y = 2.0f;   // a sideways motion is damped too, not only the part along the spring
  Spring s;
  s.attach(&a, &b);
  s.update(0.0f);
  EXPECT_FLOAT_EQ(a.force_x, -1.55f);
  EXPECT_FLOAT_EQ(b.force_x, 1.55f);
  EXPECT_FLOAT_EQ(a.force_y, 3.1f);
}

// With both ends at one point the length is 0, so a's velocity of 1 yields only -1.55 of damping;
// an inactive spring adds nothing even when stretched to 3.
TEST(Spring, CoincidingEndsApplyOnlyDampingAndInactiveOnesNothing) {
  PointMass a, b;
  a.velocity_x = 1.0f;
  Spring s;
  s.attach(&a, &b);
  EXPECT_EQ(s.length(), 0.0f);
  s.update(0.0f);
  EXPECT_FLOAT_EQ(a.force_x, -1.55f);
  EXPECT_FLOAT_EQ(a.force_y, 0.0f);

  PointMass c, d;
  d.set_x(3.0f);
  Spring idle;
  idle.active = false;
  idle.attach(&c, &d);
  idle.update(0.0f);
  EXPECT_EQ(c.force_x, 0.0f);
}

TEST(Spring, GroundedEndKeepsItsPlaceButGetsTheForce) {
  MassList masses;
  PointMass* pinned = mass_at(0, 0);
  pinned->grounded = true;
  PointMass* free = mass_at(0, 3);
  masses.add(pinned);
  masses.add(free);
  Spring s;
  s.attach(pinned, free);
  // Forces are cleared before the spring adds its pull so the readings come from this step alone.
  masses.clear_forces();
  s.update(0.0f);
  masses.update_all(0.1f);
  EXPECT_EQ(pinned->y, 0.0f);
  EXPECT_GT(pinned->force_y, 0.0f);
  EXPECT_LT(free->velocity_y, 0.0f);
}

// Ties go to the mass added first, since first and third are both at distance 1.
// two_nearest_active returns no nearest when the list holds one element, yet with three elements
// and one active it returns that one with a null second.
TEST(MassList, NearestSearchesKeepTheFirstOfEqualDistances) {
  MassList list;
  EXPECT_EQ(list.nearest_active(0, 0), nullptr);
  PointMass* first = mass_at(1, 0);
  PointMass* far = mass_at(0, 2);
  PointMass* third = mass_at(-1, 0);
  list.add(first);
  EXPECT_EQ(list.two_nearest_active(0, 0).nearest, nullptr);  // fewer than two elements
  list.add(far);
  list.add(third);
  EXPECT_EQ(list.nearest_active(0, 0), first);
  NearestPair pair = list.two_nearest_active(0, 0);
  EXPECT_EQ(pair.nearest, first);
  EXPECT_EQ(pair.second, third);

  first->active = false;
  third->active = false;
  pair = list.two_nearest_active(0, 0);
  EXPECT_EQ(pair.nearest, far);
  EXPECT_EQ(pair.second, nullptr);  // only one active element
  far->active = false;
  EXPECT_EQ(list.nearest_active(0, 0), nullptr);
}

TEST(MassList, AddSharesTheSpriteAndRemoveDestroys) {
  MassList list;
  list.sprite_list = 42;
  PointMass* a = mass_at(0, 0);
  PointMass* b = mass_at(1, 0);
  list.add(a);
  list.add(b);
  EXPECT_EQ(a->sprite_list, 42u);
  PointMass stranger;
  EXPECT_FALSE(list.remove(&stranger));
  EXPECT_EQ(list.count(), 2);
  EXPECT_TRUE(list.remove(a));
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list.at(0), b);
  b->force_x = 3.0f;
  list.clear_forces();
  EXPECT_EQ(b->force_x, 0.0f);
}

// connected and neighbours skip inactive springs and treat both ends alike; neighbours writes in
// the order springs were added and returns how many it wrote, at most the buffer size.
TEST(SpringList, ConnectionsAndNeighbours) {
  PointMass hub, a, b, c;
  SpringList springs;
  PointMass* ends[3] = {&a, &b, &c};
  for (PointMass* e : ends) {
    auto* s = new Spring();
    s->attach(e, &hub);
    springs.add(s);
  }
  auto* idle = new Spring();
  idle->active = false;
  idle->attach(&a, &b);
  springs.add(idle);

  EXPECT_TRUE(springs.connected(&hub, &b));
  EXPECT_TRUE(springs.connected(&b, &hub));
  EXPECT_FALSE(springs.connected(&a, &b));  // only an inactive preview joins them

  PointMass* out[10];
  ASSERT_EQ(springs.neighbours(&hub, out, 10), 3);
  EXPECT_EQ(out[0], &a);
  EXPECT_EQ(out[2], &c);
  EXPECT_EQ(springs.neighbours(&hub, out, 2), 2);  // stops at the buffer size
  ASSERT_EQ(springs.neighbours(&a, out, 10), 1);
  EXPECT_EQ(out[0], &hub);
}
