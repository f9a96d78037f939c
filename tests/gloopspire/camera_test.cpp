// Edge scrolling, the camera motion of both builds, the zoom keys and the top arrow.
#include <cmath>

#include "camera.h"
#include "input_state.h"
#include "tower_fixture.h"
#include "utility.h"

namespace {

// The world point at the centre of the view.
float view_x() { return static_cast<float>(-Camera::instance()->x); }
float view_y() { return static_cast<float>(-Camera::instance()->y); }

}  // namespace

class CameraTest : public TowerFixture {
 protected:
  void pointer(float px, float py, bool right_only = false) {
    hooks().on_mouse_pixel(px, py, false, right_only);
  }
  void keys(char key, int presses) {
    for (int i = 0; i < presses; ++i) InputState::instance()->on_key(static_cast<unsigned char>(key), 0, 0);
  }
};

TEST_F(CameraTest, EdgeMarginsSetACubicScrollVelocity) {
  struct Case {
    float px, py;
    bool right_only;
    float vx, vy;
  };
  const Case cases[] = {
      {400, 400, false, 0, 0},     {0, 400, false, 24, 0},      {80, 400, false, 3, 0},
      {160, 400, false, 0, 0},     {800, 400, false, -24, 0},   {720, 400, false, -3, 0},
      {400, 0, false, 0, -24},     {400, 800, false, 0, 24},    {0, 0, false, 24, -24},
      {0, 400, true, 0, 0},        {-80, 400, false, 81, 0},    // outside while dragging: faster
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py << (c.right_only ? " right only" : ""));
    pointer(c.px, c.py, c.right_only);
    EXPECT_NEAR(Camera::instance()->velocity_x, c.vx, 1e-4);
    EXPECT_NEAR(Camera::instance()->velocity_y, c.vy, 1e-4);
    EXPECT_EQ(Camera::instance()->velocity_z, 0.0f);
  }
}

TEST_F(CameraTest, GloopspireScrollsFreelyExceptBelowTheGround) {
  pointer(0, 400);  // left edge: the view moves left at 24 units per second
  frames(30);
  EXPECT_NEAR(view_x(), -12.0f, 1e-3);
  pointer(400, 800);  // bottom edge: the view stays on the ground line
  frames(30);
  EXPECT_NEAR(view_y(), 5.0f, 1e-6);
  pointer(400, 0);  // top edge: no limit
  frames(60);
  EXPECT_NEAR(view_y(), 29.0f, 1e-3);
  pointer(400, 400);  // the centre stops it
  frames(10);
  EXPECT_NEAR(view_y(), 29.0f, 1e-3);
}

TEST_F(CameraTest, GloopspireZoomsOnlyInPlayWithItsOwnStepAndKeepsTheGroundLine) {
  set_screen(SCREEN_TITLE);
  keys('w', 3);
  EXPECT_EQ(Camera::instance()->z, -5.0);
  set_screen(SCREEN_PLAY);
  keys('w', 5);
  const double z = -5.0 - 5 * 0.55273f;
  EXPECT_NEAR(Camera::instance()->z, z, 1e-6);
  frames(1);
  // The view's lower edge sits on the ground for the new half extent.
  EXPECT_NEAR(view_y(), Camera::instance()->half_extent(), 1e-5);
  keys('s', 20);  // no limit either way
  EXPECT_NEAR(Camera::instance()->z, z + 20 * 0.55273f, 1e-5);
}

TEST_F(CameraTest, ArrowPointsFromTheViewsLowerRightCornerToTheTopBall) {
  frames(120);
  const PointMass* top = game().tower.top_ball;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->y, game().tower.max_height);
  const TopArrow& arrow = game().arrow;
  EXPECT_FLOAT_EQ(arrow.reference_x, 5.0f);
  EXPECT_NEAR(arrow.reference_y, 0.0f, 1e-6);
  // The settled start tower's top ball hangs near (-1 or 1, 2.19), up and to the left of the
  // corner (5, 0): the arrow leans 61 to 70 degrees left of straight up.
  EXPECT_GT(arrow.angle, 58.0f);
  EXPECT_LT(arrow.angle, 73.0f);
  // Scrolled far to the right, the arrow turns to point back left (a positive angle).
  pointer(800, 400);
  frames(120);
  EXPECT_GT(arrow.angle, 0.0f);
  EXPECT_NEAR(arrow.reference_x, view_x() + 5.0f, 1e-4);
}

// coilspire holds the camera inside the world and its zoom in [-15, -1], in every screen.
TEST_F(CameraTest, CoilspireZoomStopsAtItsLimitsInEveryScreen) {
  struct Case {
    char key;
    int presses;
    double z;
  };
  for (const Case& c : {Case{'s', 3, -3.5}, Case{'s', 8, -1}, Case{'s', 20, -1}, Case{'w', 3, -6.5},
                        Case{'w', 20, -15}}) {
    SCOPED_TRACE(testing::Message() << c.presses << " x " << c.key);
    start(COILSPIRE_RULES);
    set_screen(SCREEN_TITLE);
    keys(c.key, c.presses);
    EXPECT_DOUBLE_EQ(Camera::instance()->z, c.z);
  }
}

TEST_F(CameraTest, CoilspireViewStaysInsideTheWorld) {
  start(COILSPIRE_RULES);
  struct Case {
    float px, py;
    float x, y;  // where the view's centre ends up
  };
  for (const Case& c : {Case{0, 400, -3, 5}, Case{800, 400, 3, 5}, Case{400, 800, 3, 5}, Case{400, 0, 3, 25}}) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    pointer(c.px, c.py);
    frames(120);
    EXPECT_NEAR(view_x(), c.x, 1e-5);
    EXPECT_NEAR(view_y(), c.y, 1e-5);
  }
  // Zoomed all the way out, the view is wider than the world: centred, showing its whole height.
  keys('w', 20);
  pointer(0, 0);
  frames(10);
  EXPECT_NEAR(view_x(), 0, 1e-5);
  EXPECT_NEAR(view_y(), 15, 1e-5);
}

// The arrow's angle in degrees (0 points up, positive turns left), for fixed directions.
TEST(TopArrowAngle, PointsAlongTheDirectionToItsTarget) {
  struct Case {
    float target_x, target_y;
    float angle;
  };
  const Case cases[] = {
      {5, 5, 0},       // straight up
      {0, 5, 45},      // up and left
      {10, 5, -45},    // up and right
      {0, 0, 90},      // left
      {5 - 1.7320508f, 1, 60},  // 30 degrees above the left
  };
  for (const Case& c : cases) {
    TopArrow arrow;
    arrow.reference_x = 5;
    arrow.reference_y = 0;
    arrow.target_x = c.target_x;
    arrow.target_y = c.target_y;
    arrow.update();
    EXPECT_NEAR(arrow.angle, c.angle, 1e-4) << c.target_x << ", " << c.target_y;
  }
}
