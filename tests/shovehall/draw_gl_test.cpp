// The hall's drawing on a real context (Mesa under a private Xvfb), with the program's pictures:
// what the renderer holds for a frame does not grow with the people who sing or burn.
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "harness.h"
#include "shove_draw.h"
#include "shove_game.h"
#include "utility.h"

namespace {

constexpr int WIDTH = 1024, HEIGHT = 512;  // the program's window
constexpr int ROUNDS = 3;                  // frames drawn before the one measured

class HallDrawing : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Kept loaded to the end so the leak checker's suppression of Mesa's blocks matches.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    server_ = std::make_unique<e2e::Xvfb>(WIDTH, HEIGHT);
    ASSERT_TRUE(server_->running()) << server_->error();
    setenv("DISPLAY", server_->display_name().c_str(), 1);
    ASSERT_EQ(chdir(SHOVEHALL_RUN_DIR), 0) << "no run folder " << SHOVEHALL_RUN_DIR;
    int argc = 1;
    char name[] = "shovehall_gl_test";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(WIDTH, HEIGHT);
    glutCreateWindow("shovehall gl test");
    // The shell's state for the hall: depth test, back faces culled.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    seed_random(7);
    init_hall_title(shove_game());
    init_hall_graphics();
    shove_game().reshape(WIDTH, HEIGHT);
    shove_game().started = true;
  }

  static void everyone(PersonState state) {
    for (Person& p : shove_game().crowd.people()) p.state = state;
  }

  // The heap in use once a few frames of the hall have been drawn and finished.
  static long held_bytes() {
    for (int i = 0; i < ROUNDS; ++i) {
      draw_frame(shove_game(), 1000.0f * i);
      glFinish();
    }
    return static_cast<long>(mallinfo2().uordblks);
  }

  static std::unique_ptr<e2e::Xvfb> server_;
};

std::unique_ptr<e2e::Xvfb> HallDrawing::server_;

// Each flame or mouth drawn on its own cost the renderer a copy of its draw state (some 45 KB),
// and it kept that memory from frame to frame: a whole crowd on fire held 23 MB more than an idle one.
TEST_F(HallDrawing, SingingOrBurningCrowdHoldsAboutAsMuchAsAnIdleOne) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer's allocator replaces the C library's, whose figures this reads";
#endif
  constexpr long MORE_AT_MOST = 2L << 20;
  everyone(IDLE);
  const long idle = held_bytes();
  for (PersonState state : {SINGING, BURNING}) {
    everyone(state);
    for (Person& p : shove_game().crowd.people()) p.mouth_size = {0.5f, 0.3f, 0.35f};  // open
    EXPECT_LT(held_bytes() - idle, MORE_AT_MOST) << "state " << state << ", idle crowd " << idle << " bytes";
  }
  // Half and half, mixed in every cell.
  int i = 0;
  for (Person& p : shove_game().crowd.people()) p.state = (i++ % 2) ? SINGING : BURNING;
  EXPECT_LT(held_bytes() - idle, MORE_AT_MOST) << "mixed crowd";
  everyone(IDLE);
}

}  // namespace
