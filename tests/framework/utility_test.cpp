// The random helpers and the small numeric functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "utility.h"

TEST(Random, NonPositiveRangeReturnsZeroWithoutDrawing) {
  random_int(1);  // the first use seeds; later seeding would disturb the sequence below
  std::srand(7);
  const int expected = std::rand();
  std::srand(7);
  EXPECT_EQ(random_int(0), 0);
  EXPECT_EQ(random_int(-3), 0);
  EXPECT_EQ(std::rand(), expected);
}

// In a fresh process, so that nothing has seeded yet: random_int(0) draws nothing but still
// seeds, and the next number differs from the unseeded generator's first.
TEST(Random, FirstCallSeedsEvenWhenItDrawsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        random_int(0);
        const int after = std::rand();
        std::srand(1);  // the generator's state before any seeding
        std::exit(after != std::rand() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(Random, StaysInsideItsHalfOpenRanges) {
  for (int i = 0; i < 20000; ++i) {
    const int n = random_int(7);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 7);
    const float f = random_float(6.28f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 6.28f);
    const float b = random_between(-2.0f, 3.0f);
    ASSERT_GE(b, -2.0f);
    ASSERT_LT(b, 3.0f);
    const float c = random_near(10.0f, 0.5f);
    ASSERT_GE(c, 9.5f);
    ASSERT_LT(c, 10.5f);
  }
}

TEST(Random, FloatTakesTenThousandEqualSteps) {
  // Every value is a whole multiple of x / 10000.
  for (int i = 0; i < 1000; ++i) {
    const double steps = random_float(1.0f) * 10000.0;
    ASSERT_NEAR(steps, std::round(steps), 1e-3);
  }
}

TEST(Geometry, DistancesAndAngles) {
  EXPECT_DOUBLE_EQ(dist_sq(1, 2, 4, 6), 25.0);
  EXPECT_DOUBLE_EQ(rad_to_deg(SUITE_PI), 180.0);
  EXPECT_DOUBLE_EQ(deg_to_rad(90.0), SUITE_PI / 2);
}

TEST(Geometry, WrappedDegreesKeepTheirFractionAfterADay) {
  EXPECT_FLOAT_EQ(wrap_degrees(720.5), 0.5f);
  EXPECT_FLOAT_EQ(wrap_degrees(-90.0), 270.0f);
  // A ring turning 216 degrees a second for a day, one 60 Hz frame further: 3.6 degrees past a
  // whole turn (as a float the angle itself would be off by up to a degree).
  EXPECT_NEAR(wrap_degrees(216.0 * 86400 + 3.6), 3.6f, 1e-4f);
  EXPECT_NEAR(wrap_degrees(-270.0 * 86400 - 4.5), 355.5f, 1e-4f);
}

TEST(Random, SeedRandomGivesTheSameSequenceAndIsNotReseeded) {
  // The first random use of this process: without seed_random it would seed with the time.
  seed_random(42);
  int drawn[5];
  for (int& d : drawn) d = random_int(1000);
  std::srand(42);
  for (int d : drawn) EXPECT_EQ(d, std::rand() % 1000);
  seed_random(42);
  for (int d : drawn) EXPECT_EQ(random_int(1000), d);
}
