// The scene objects, lists, tweens, camera, dust and the random and vector helpers, stepped
// without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/camera.h"
#include "engine/dust.h"
#include "engine/maths.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace petal {
namespace {

constexpr float DT = 1.0f / 60.0f;

// Gives the abstract physics object empty update and draw so a test can build one and move it only
// through integrate.
struct Body : GpSimplePhysicsObject {
  void update(float) override {}
  void draw() override {}
};

TEST(Physics, TerminalSpeedAndCoastingFollowTheDragLaw) {
  // GRAVITY is a global, so each test that relies on it sets it first instead of trusting whatever
  // an earlier test left.
  GRAVITY = {0.0f, -5.0f};
  Body rising;
  rising.gravity_scale = -1.0f;
  for (int i = 0; i < 60 * 10; ++i) rising.integrate(DT);
  EXPECT_NEAR(rising.velocity.y, 5.0f, 0.01f);
  // With gravity reversed, speed rises toward 5 and most of the 10 s is spent near it, so the
  // climb is about 5 × (10 − 1) = 45 m, well past 30.
  EXPECT_GT(rising.position()->y, 30.0f);

  Body coasting;
  coasting.gravity_scale = 0.0f;
  coasting.velocity = {4.0f, 0.0f};
  int frames = 0;
  while (coasting.velocity.x > 2.0f) {
    coasting.integrate(DT);
    ++frames;
  }
  // Drag alone takes 4 down to 2 in ln 2 ≈ 0.69 s, about 42 frames of DT; the 0.03 s tolerance
  // allows for two frames of stepping error.
  EXPECT_NEAR(frames * DT, std::log(2.0f), 0.03f);  // speed halves in ln 2 s
  EXPECT_EQ(coasting.velocity.y, 0.0f);
}

TEST(Physics, ForceIsCutToFortyPerUnitMassBeforeItActs) {
  GRAVITY = {0.0f, -5.0f};
  Body b;
  b.gravity_scale = 0.0f;
  b.force = {300.0f, 400.0f};
  b.integrate(0.1f);
  // The force {300, 400} has length 500 and is cut to 40 along (0.6, 0.8), giving 24 and 32; over
  // 0.1 s these add 2.4 and 3.2 to the velocity.
  EXPECT_NEAR(b.velocity.x, 0.6f * 40.0f * 0.1f, 1e-4f);
  EXPECT_NEAR(b.velocity.y, 0.8f * 40.0f * 0.1f, 1e-4f);
  EXPECT_EQ(b.force.x, 0.0f);  // cleared by the step
  // A zero force must come out of the cut as zero, so a body at rest with no gravity stays where
  // it is.
  Body still;
  still.gravity_scale = 0.0f;
  still.integrate(0.1f);
  EXPECT_EQ(still.velocity.x, 0.0f);
  EXPECT_EQ(still.velocity.y, 0.0f);
  EXPECT_EQ(still.position()->x, 0.0f);
}

TEST(Maths, RandomDrawsStayInRangeAndRepeatWithTheSeed) {
  seed_random(7);
  std::set<float> signs;
  std::vector<float> first;
  for (int i = 0; i < 2000; ++i) {
    signs.insert(random_sign(0.5f));
    const float r = random01(3.0f);
    ASSERT_GE(r, 0.0f);
    ASSERT_LE(r, 3.0f);
    if (i < 10) first.push_back(r);
  }
  EXPECT_EQ(signs, (std::set<float>{-1.0f, 1.0f}));
  // At the ends of its argument the sign is fixed: 1 always gives +1 and 0 always gives −1.
  EXPECT_EQ(random_sign(1.0f), 1.0f);
  EXPECT_EQ(random_sign(0.0f), -1.0f);
  seed_random(7);
  for (int i = 0; i < 10; ++i) {
    // The first loop drew a sign before each value, so the replay draws one too; leaving it out
    // would shift every value against the recorded list.
    random_sign(0.5f);
    EXPECT_EQ(random01(3.0f), first[i]);
  }
}

TEST(Maths, VectorHelpersLeaveZeroVectorsAlone) {
  Vec2 zero;
  float length = -1.0f;
  normalize(zero, &length);
  EXPECT_EQ(length, 0.0f);
  EXPECT_EQ(zero.x, 0.0f);
  clamp_length(zero, 1.0f);
  EXPECT_EQ(zero.y, 0.0f);
  Vec2 v{3.0f, 4.0f};
  normalize(v, &length);
  EXPECT_FLOAT_EQ(length, 5.0f);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  Vec2 long_one{30.0f, 40.0f};
  clamp_length(long_one, 10.0f);
  EXPECT_FLOAT_EQ(long_one.x, 6.0f);
  // Halves round upward, as floor(x + 0.5) would: −0.5 becomes 0 and 2.5 becomes 3.
  EXPECT_EQ(round_to_int(-0.5f), 0.0f);
  EXPECT_EQ(round_to_int(2.5f), 3.0f);
}

// Counts the members alive so a test sees every deletion.
struct Counted : GpObject {
  // Each member adds one to the shared counter when built and takes one away when destroyed, so
  // alive always equals the number of members not yet deleted.
  explicit Counted(int* alive, int id = 0) : alive(alive), id(id) { ++*alive; }
  ~Counted() override { --*alive; }
  void update(float) override {}
  void draw() override {}
  int* alive;
  int id;
};

TEST(ObjectList, RemovalAndAdditionDuringAWalk) {
  int alive = 0;
  ObjectList<Counted> list;
  std::vector<Counted*> members;
  for (int i = 0; i < 6; ++i) members.push_back(list.spawn(&alive, i));
  std::vector<int> visited;
  list.for_each([&](Counted& c) {
    visited.push_back(c.id);
    if (c.id == 1) {
      list.remove(members[2]);  // the next one
      list.remove(members[0]);  // one already visited
      list.spawn(&alive, 9);    // added during the walk: visited too
    }
  });
  // Six spawned plus one added makes seven, less the two removed leaves five; id 2 was removed
  // before it was reached, so it is skipped.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 3, 4, 5, 9}));
  EXPECT_EQ(alive, 5);
  EXPECT_EQ(list.size(), 5u);

  // The update's removal test deletes at once and the walk goes on.
  std::vector<int> stepped;
  list.update([&](Counted& c) { stepped.push_back(c.id); }, [](const Counted& c) { return c.id % 2 == 1; });
  // Each member is stepped first and only then offered to the removal test, so the odd ids 1, 3, 5
  // and 9 are stepped once and then deleted, leaving id 4.
  EXPECT_EQ(stepped, (std::vector<int>{1, 3, 4, 5, 9}));
  EXPECT_EQ(alive, 1);
  EXPECT_FALSE(list.remove(members[1]));  // not a member any more

  // A step may delete its own object; the removal test is not asked about it.
  Counted* self_removing = list.spawn(&alive, 7);
  // The step deletes id 7 itself; since the removal test is not asked about it, nothing deletes it
  // twice and alive stays 1.
  list.update([&](Counted& c) { if (&c == self_removing) list.remove(&c); },
              [](const Counted& c) { return c.id == 7; });
  EXPECT_EQ(alive, 1);

  // Taking a member removes it from the list without deleting it; it is deleted only when the
  // returned owner is reset.
  auto taken = list.take(list.front());
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(alive, 1);
  taken.reset();
  list.spawn(&alive);
  list.spawn(&alive);
  list.reset();
  EXPECT_EQ(alive, 0);
}

TEST(Tween, ApproachSnapsUnlessPersistent) {
  float x = 0.0f;
  FloatTween once = *make_approach_tween(&x, 0.95f, 1.0f, 4.0f, false);
  once.step(DT);
  EXPECT_EQ(once.state, TWEEN_DONE);
  EXPECT_EQ(x, 1.0f);

  float y = 0.0f;
  FloatTween kept = *make_approach_tween(&y, 0.95f, 1.0f, 4.0f, true);
  for (int i = 0; i < 600; ++i) {
    const float before = kept.current;
    kept.step(DT);
    // Each step closes DT × 4 of the remaining gap; starting 0.05 short, 600 frames leave a gap
    // that is tiny but above zero, so the persistent tween never snaps.
    ASSERT_NEAR(kept.current - before, DT * 4.0f * (1.0f - before), 1e-6f);
  }
  EXPECT_EQ(kept.state, TWEEN_ACTIVE);
  EXPECT_LT(y, 1.0f);
  EXPECT_EQ(y, kept.current);
}

TEST(Tween, LinearArrivesAndSpringOvershoots) {
  float x = 0.0f;
  FloatTween line = *make_linear_tween(&x, 0.0f, 1.0f, 2.0f);
  int steps = 0;
  while (line.state == TWEEN_ACTIVE && steps < 1000) {
    line.step(0.1f);
    ++steps;
  }
  EXPECT_EQ(x, 1.0f);
  // At 2 units a second, the distance of 1 takes 0.5 s, which is exactly five steps of 0.1.
  EXPECT_EQ(steps, 5);

  float s = 0.0f;
  FloatTween spring = *make_spring_tween(&s, 0.0f, 1.0f, 1.0f, 50.0f, 7.0f);
  float peak = 0.0f;
  for (int i = 0; i < 600; ++i) {
    spring.step(DT);
    peak = std::max(peak, s);
  }
  EXPECT_GT(peak, 1.05f);            // a springy pop
  EXPECT_NEAR(s, 1.0f, 1e-3f);       // settled
  EXPECT_EQ(spring.state, TWEEN_ACTIVE);  // a spring never finishes by itself
}

TEST(TweenList, OneTweenPerVariableAndFinishedOnesDeleted) {
  TweenList list;
  float a = 0.0f, b = 0.0f;
  list.add(make_linear_tween(&a, 0.0f, 10.0f, 1.0f));
  // A second tween on the same variable replaces the first; at 10 a second, 0.5 is reached in 0.05
  // s, so a single update of 0.1 finishes it.
  list.add(make_linear_tween(&a, 0.0f, 0.5f, 10.0f));  // replaces the first
  list.add(make_spring_tween(&b, 0.0f, 1.0f, 1.0f, 50.0f, 7.0f));
  EXPECT_EQ(list.size(), 2u);
  list.update(0.1f);
  EXPECT_EQ(a, 0.5f);
  EXPECT_EQ(list.size(), 1u);  // the linear one finished
  list.remove_for(&b);
  EXPECT_EQ(list.size(), 0u);
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    camera.set_up();
    camera.reset();
  }
  void TearDown() override {
    // The tween list is shared and outlives this fixture's camera, so the three follow tweens that
    // drive the camera's values are removed here.
    for (int i = 0; i < 3; ++i) TweenList::instance()->remove_for(camera.follow(i)->driven);
  }
  GpCamera camera;
};

TEST_F(CameraTest, FollowClosesFourDtOfTheGapAndNeverSnaps) {
  camera.set_follow_target(0.0f, 0.05f, 10.0f);
  for (int i = 0; i < 120; ++i) {
    const float gap = 0.05f - camera.position()->y;
    TweenList::instance()->update(DT);
    // Each frame the gap shrinks by 1 − 4 × DT ≈ 0.933; after 120 frames it is about 0.05 × e^−8.3
    // ≈ 1.3e−5, still open, so the tween remains.
    ASSERT_NEAR(0.05f - camera.position()->y, gap * (1 - 4 * DT), 1e-7f);
  }
  EXPECT_LT(camera.position()->y, 0.05f);
  EXPECT_NE(TweenList::instance()->find(&camera.position()->y), nullptr);
}

TEST_F(CameraTest, RockShakeIsBoundedAndFades) {
  camera.shake({1, 0, 0}, {0, 0, 2}, 0.6f, 4.0f);
  float max_roll = 0.0f, max_side = 0.0f;
  for (float t = 0.0f; t < 0.6f; t += DT) {
    camera.update(DT);
    max_roll = std::max(max_roll, std::fabs(camera.offset_rotation.z));
    max_side = std::max(max_side, std::fabs(camera.offset_position.x));
    // The position direction {1, 0, 0} has no y part, so the shake never moves the camera
    // vertically.
    EXPECT_EQ(camera.offset_position.y, 0.0f);
  }
  EXPECT_LE(max_roll, 1.2f);
  EXPECT_LE(max_side, 0.6f);
  EXPECT_GT(max_roll, 0.9f);  // it does shake
  for (int i = 0; i < 3; ++i) camera.update(DT);
  // Three frames past the 0.6 s shake, the offsets and shake_time are all back at zero.
  EXPECT_EQ(camera.offset_position.x, 0.0f);
  EXPECT_EQ(camera.offset_rotation.z, 0.0f);
  EXPECT_EQ(camera.shake_time, 0.0f);
}

TEST(Dust, ParticlesLiveTheirLifetimeAndFollowTheSpec) {
  seed_random(3);
  DustList dust;
  DustEmitterSpec dead = rain_spec(0.0f, 10.0f);
  dead.lifetime = {0.0f, 0.0f};
  // A zero lifetime still spawns five particles, while a count of zero spawns none.
  dust.emit(5, dead);
  dust.emit(0, rain_spec(0.0f, 10.0f));
  EXPECT_EQ(dust.size(), 5u);
  dust.update(DT);
  EXPECT_EQ(dust.size(), 0u);  // lifetime 0: gone on the first update

  // Speed 1 with spread 2: some particles fly the other way.
  DustEmitterSpec burst = kid_burst_spec(1.0f, 2.0f, 2.0f, 3.0f, false);
  dust.emit(200, burst);
  int upward = 0;
  dust.particles().for_each([&](GpDustParticle& p) {
    if (p.velocity.y > 0) ++upward;
    EXPECT_EQ(p.position()->x, 1.0f);
    EXPECT_GE(p.lifetime, 0.4f - 1e-6f);
    EXPECT_LE(p.lifetime, 1.6f + 1e-6f);
  });
  EXPECT_GT(upward, 20);
  EXPECT_LT(upward, 100);
  // A hundred frames of DT make 1.67 s, which is longer than the 1.6 s maximum lifetime seen
  // above.
  for (int i = 0; i < 100; ++i) dust.update(DT);  // 1.67 s: past every lifetime
  EXPECT_EQ(dust.size(), 0u);

  // A rain streak keeps its size, speeds up with its negative drag and moves straight down.
  dust.emit(1, rain_spec(4.0f, 10.0f));
  GpDustParticle* drop = dust.particles().front();
  // The drop starts 2 above the height given to rain_spec, at the given x.
  EXPECT_EQ(drop->position()->y, 12.0f);
  dust.update(0.5f);
  EXPECT_NEAR(drop->size()->y, 4.0f, 0.02f);
  EXPECT_LT(drop->velocity.y, -15.0f);
  EXPECT_NEAR(drop->velocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(drop->position()->x, 4.0f, 1e-5f);
}

}  // namespace
}  // namespace petal
