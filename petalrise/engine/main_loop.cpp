// Window, callbacks, start-up and the paced frame loop.
#include "main_loop.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstdlib>

#include "bass_audio.h"
#include "camera.h"
#include "frame_pacer.h"
#include "frame_clock.h"
#include "freed_memory.h"
#include "glyph_font.h"
#include "input_latch.h"
#include "sound.h"
#include "tween.h"

namespace petal {

namespace {

constexpr float SMALL_FONT_PIXELS = 24.0f;
constexpr float LARGE_FONT_PIXELS = 56.0f;

int g_window = 0;
bool g_fill_screen_pending = false;
bool g_paced = true;
FramePacer g_pacer(1.0 / FRAME_PERIOD);

}  // namespace

void reshape_window(int w, int h) {
  if (w <= 0 || h <= 0) return;
  GpCamera* camera = GpCamera::instance();
  camera->window_width = w;
  camera->window_height = h;
  camera->aspect = static_cast<float>(w) / static_cast<float>(h);
  glViewport(0, 0, w, h);
}

namespace {

// Idle asks for the next frame once it is due: the frame clock still measures the true time, so
// pacing never hides a stall.
void idle() {
  if (g_paced) g_pacer.wait();
  glutPostRedisplay();
}

void motion(int x, int y) { InputLatch::instance()->on_motion(x, y); }
void mouse(int button, int state, int x, int y) {
  InputLatch::instance()->on_mouse(button, state == GLUT_DOWN, x, y, glutGetModifiers());
}
void keyboard(unsigned char key, int, int) { InputLatch::instance()->on_key(key, glutGetModifiers()); }
void keyboard_up(unsigned char key, int, int) { InputLatch::instance()->on_key_up(key); }
void special(int key, int, int) { InputLatch::instance()->on_special(key, glutGetModifiers()); }
void special_up(int key, int, int) { InputLatch::instance()->on_special_up(key); }

// With no window manager, GLUT's full-screen window keeps a one-pixel border and sits one pixel
// in, losing its last row and column off the screen. Once GLUT has placed it (by the first
// frame), take the border away and put it at the corner.
void fill_screen_once() {
  if (!g_fill_screen_pending) return;
  g_fill_screen_pending = false;
  Display* display = glXGetCurrentDisplay();
  if (!display) return;
  const ::Window window = glXGetCurrentDrawable();
  XSetWindowBorderWidth(display, window, 0);
  XMoveWindow(display, window, 0, 0);
  XFlush(display);
}

void open_window() {
  char mode[32];
  std::snprintf(mode, sizeof mode, "%dx%d:%d@%d", SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BITS, SCREEN_HZ);
  glutGameModeString(mode);
  g_window = glutEnterGameMode();
  if (g_window == 0) {
    // No mode change on this display (Xvfb has none): a window that fills the screen instead.
    std::fprintf(stderr, "petalrise: full-screen mode %s unavailable; using a full-screen window\n", mode);
    glutInitWindowSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    g_window = glutCreateWindow(WINDOW_TITLE);
    glutFullScreen();
    g_fill_screen_pending = true;
  }
}

}  // namespace

void set_frame_pacing(bool paced) { g_paced = paced; }

void set_gl_state() {
  glShadeModel(GL_FLAT);
  glPolygonMode(GL_FRONT, GL_FILL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_DONT_CARE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glClearDepth(1);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glAlphaFunc(GL_GREATER, 0);
  glClearColor(0, 0, 0, 1);
}

void start_up(const GameHooks& hooks) {
  keep_freed_memory();  // before the first frame
  AppState* app = AppState::instance();
  app->state = STATE_BLANK;
  app->state_time = 0.0f;
  app->rain_accumulator = 0.0f;
  app->rain_rate = 0.0f;
  app->set_hooks(hooks);
  app->set_clock(FrameClock::instance());
  SampleCache::instance();
  BASS_Init(1, 44100, 0, nullptr, nullptr);
  load_font(SMALL_FONT_PIXELS);
  load_font(LARGE_FONT_PIXELS);
  InputLatch::instance();
  GpCamera::instance()->set_up();
  app->title.slides.push_back(load_sprite(TitleSlides::TITLE_SLIDE));
  if (hooks.load) hooks.load();
  app->set_state(STATE_RESET);
  play_sound_cues();
}

void run_frame() {
  fill_screen_once();
  FrameClock* clock = FrameClock::instance();
  clock->tick();
  AppState* app = AppState::instance();
  app->update(clock->step, clock->game_step);
  play_sound_cues();
  app->draw();
  if (app->state == STATE_QUIT) glutDestroyWindow(g_window);
}

void register_callbacks() {
  glutIgnoreKeyRepeat(1);
  glutReshapeFunc(reshape_window);
  glutDisplayFunc(run_frame);
  glutIdleFunc(idle);
  glutMotionFunc(motion);
  glutPassiveMotionFunc(motion);
  glutMouseFunc(mouse);
  glutKeyboardFunc(keyboard);
  glutKeyboardUpFunc(keyboard_up);
  glutSpecialFunc(special);
  glutSpecialUpFunc(special_up);
  set_swap_buffers(glutSwapBuffers);
}

void run_program(const GameHooks& hooks) {
  int argc = 1;
  char dummy[] = "dummy";
  char* argv[] = {dummy, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  open_window();
  set_gl_state();
  register_callbacks();
  start_up(hooks);
  glutMainLoop();
  std::exit(0);
}

}  // namespace petal
