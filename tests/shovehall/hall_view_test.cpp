// The hall's view maths: picking, the projection at any window size, the shake and the flights.
#include <cmath>

#include "shove_fixture.h"

namespace {

using HallViewTest = ShoveFixture;

TEST_F(HallViewTest, APixelPicksItsFloorPoint) {
  const auto hit = pick_plane(game().matrices(), 700, 400);
  ASSERT_TRUE(hit);
  // The pick is taken with the camera at home. y is exactly 0 because the floor is the plane y =
  // 0.
  EXPECT_NEAR(hit->x, 24.63f, 0.01f);
  EXPECT_FLOAT_EQ(hit->y, 0);
  EXPECT_NEAR(hit->z, 80.56f, 0.01f);
  // Above the far edge of the floor the ray misses it.
  EXPECT_FALSE(pick_plane(game().matrices(), 512, 5));
}

TEST_F(HallViewTest, ARayOnTheDiagonalHitsTheFirstTriangle) {
  const Vec3 c0{-100, 0, 100}, c1{100, 0, 100}, c2{-100, 0, 0}, c3{100, 0, 0};
  const Vec3 down{0, -1, 0};
  // The diagonal runs from c0 (-100, 100) to c3 (100, 0), so z = 50 - x/2. At x = 20 that gives z
  // = 40, a point on the edge itself.
  const auto on_diagonal = ray_triangle({20, 10, 40}, down, c0, c2, c3);
  ASSERT_TRUE(on_diagonal);
  EXPECT_NEAR(on_diagonal->x, 20, 1e-4);
  EXPECT_NEAR(on_diagonal->z, 40, 1e-4);
  EXPECT_TRUE(ray_triangle({20, 10, 40}, down, c0, c3, c1));  // the shared edge belongs to both
  // At z = 41 the point lies on c1's side of the diagonal, so only the triangle c0, c3, c1 holds
  // it.
  EXPECT_FALSE(ray_triangle({20, 10, 41}, down, c0, c2, c3));  // just past it: second triangle only
  EXPECT_TRUE(ray_triangle({20, 10, 41}, down, c0, c3, c1));
  EXPECT_FALSE(ray_triangle({20, 10, 40}, {1, 0, 0}, c0, c2, c3));  // parallel to the floor
}

TEST_F(HallViewTest, AnyWindowSizeKeepsTheVerticalFieldOfView) {
  const Vec3 high{0, 30, 50};
  int px, py;
  pixel_of(high, px, py);
  // The half pixel measures from the pixel's centre. 512 is the fixture's starting window height.
  const double share = (py + 0.5) / 512;
  for (auto [w, h] : {std::pair{800, 600}, {2048, 512}, {300, 900}}) {
    game().reshape(w, h);
    pixel_of(high, px, py);
    // The point's share of the height stays within two pixels at any aspect ratio. It remains
    // centred horizontally because it lies at x = 0.
    EXPECT_NEAR((py + 0.5) / h, share, 2.0 / h) << w << "x" << h;
    EXPECT_NEAR(px, w / 2.0, 1) << w << "x" << h;
  }
  // A zero width is ignored, and the last accepted size of 300 by 900 stays.
  game().reshape(0, 600);
  EXPECT_EQ(game().view.width, 300);
  EXPECT_EQ(game().view.height, 900);
}

TEST_F(HallViewTest, TheShakeWobblesForOneSecond) {
  game().shake.start();
  game().shake.update(500);
  // Halfway through the second, the vertical offset matches sin(30) × 0.5 × 0.35, with 30 in
  // radians.
  EXPECT_NEAR(game().shake.offset.y, std::sin(30.0f) * 0.5f * 0.35f, 1e-6);
  // A further 501 ms takes the shake past one second in total: it stops, and its offset returns to
  // 0.
  game().shake.update(501);
  EXPECT_FALSE(game().shake.active);
  EXPECT_EQ(game().shake.offset.y, 0);
}

TEST_F(HallViewTest, TheFlightInMovesAtPointOneThreeOnXAndPointZeroThreeOnYAndZ) {
  begin_play();
  Person& p = crowd().people()[123];
  click_person(p);
  ASSERT_EQ(crowd().chosen, &p);
  game().view.refresh_pointer({});
  const Vec3 eye = game().view.eye_point;
  const Vec3 before = game().view.translation;
  const Vec3 u = (p.position - eye) / length(p.position - eye);
  // In one 10 ms step, the translation moves along the unit vector from the eye to the person, at
  // 0.13 per ms on x and 0.03 per ms on y and z.
  game().view.fly(crowd(), game().mode, 10);
  const Vec3 moved = before - game().view.translation;
  EXPECT_NEAR(moved.x, 10 * 0.13f * u.x, 1e-4);
  EXPECT_NEAR(moved.y, 10 * 0.03f * u.y, 1e-4);
  EXPECT_NEAR(moved.z, 10 * 0.03f * u.z, 1e-4);
  EXPECT_EQ(game().mode, FLYING);
  frames(3000);
  EXPECT_EQ(game().mode, ZOOMED);
  EXPECT_FALSE(crowd().flying_in);
  // Arrival stops the eye within one unit of ARRIVAL_DISTANCE from the person.
  EXPECT_LT(length(p.position - game().view.eye_point), HallView::ARRIVAL_DISTANCE + 1);
  EXPECT_GT(length(p.position - game().view.eye_point), HallView::ARRIVAL_DISTANCE - 1);
}

TEST_F(HallViewTest, TheFlightHomeRampsUpOverTwoSecondsAndSnapsWithinOneUnit) {
  begin_play();
  ASSERT_TRUE(zoom_on(crowd().people()[40]));
  key('4');
  const Vec3 home = game().view.home_translation;
  float gap = length(home - game().view.translation);
  // Ramp: the share of the gap closed per frame grows until 2 s, then stays at 16 x 0.003.
  float last_share = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const float next = length(home - game().view.translation);
    const float share = 1 - next / gap;
    // The share closed each frame never shrinks, apart from a small float slack.
    EXPECT_GT(share, last_share - 1e-4f) << i;
    last_share = share;
    gap = next;
    if (game().mode == FREE) break;
  }
  EXPECT_NEAR(last_share, 16 * 0.003f, 2e-3);
  int frames_home = 0;
  while (game().mode != FREE && frames_home < 2000) {
    frames(1);
    ++frames_home;
  }
  EXPECT_EQ(game().mode, FREE);
  EXPECT_FALSE(crowd().flying_home);
  // The snap can leave the translation just past home, but by less than 0.05.
  EXPECT_LT(length(home - game().view.translation), 0.05f);  // one small step past home
}

TEST_F(HallViewTest, ALongFrameNeitherFliesThroughThePersonNorPastHome) {
  begin_play();
  Person& p = crowd().people()[7];
  click_person(p);
  // A single 60 s frame must stop at the arrival distance rather than carry the eye through the
  // person.
  frames(1, 60000);
  frames(1);
  EXPECT_EQ(game().mode, ZOOMED);
  EXPECT_GT(length(p.position - game().view.eye_point), 15);
  key('4');
  frames(1, 3000);
  frames(1, 60000);
  // A 3 s frame and then a 60 s frame on the way home must leave the view within one unit, so the
  // next frame snaps it home.
  EXPECT_LT(length(game().view.home_translation - game().view.translation), 1.01f);
  frames(1);
  EXPECT_EQ(game().mode, FREE);
}

}  // namespace
