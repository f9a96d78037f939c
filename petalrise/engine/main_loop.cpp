// Window, callbacks, start-up and the paced frame loop.
#include "main_loop.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bass_audio.h"
#include "camera.h"
#include "frame_clock.h"
#include "frame_pacer.h"
#include "frame_shot.h"
#include "freed_memory.h"
#include "glyph_font.h"
#include "input_latch.h"
#include "maths.h"
#include "replay_session.h"
#include "sound.h"
#include "state_hash.h"
#include "tween.h"

namespace petal {

namespace {

constexpr float SMALL_FONT_PIXELS = 24.0f;
constexpr float LARGE_FONT_PIXELS = 56.0f;

int g_window = 0;
bool g_fill_screen_pending = false;
// start_up left the loading for finish_start_up; the blank first frame was shown meanwhile.
bool g_loading_left = false;
bool g_blank_shown = false;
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
  if (g_blank_shown) finish_start_up();
  if (g_paced) {
    g_pacer.period = std::chrono::duration_cast<FramePacer::Clock::duration>(
        std::chrono::duration<double>(frame_period(AppState::instance()->state)));
    g_pacer.wait();
  }
  glutPostRedisplay();
}

void latch_motion(int x, int y) { InputLatch::instance()->on_motion(x, y); }
void latch_mouse(int button, int state, int x, int y, int modifiers) {
  InputLatch::instance()->on_mouse(button, state == GLUT_DOWN, x, y, modifiers);
}

// The input callbacks of a recorded or replayed session: GLUT's events, modifiers included, are
// written down as they come; a replay drops them and feeds the recorded ones before their frame.
void feed_event(const recording::Event& e) {
  const int32_t* v = e.v;
  InputLatch* latch = InputLatch::instance();
  switch (e.kind) {
    case recording::MOTION:
    case recording::PASSIVE_MOTION: latch_motion(v[0], v[1]); break;
    case recording::MOUSE: latch_mouse(v[0], v[1], v[2], v[3], v[4]); break;
    case recording::KEY_DOWN: latch->on_key(static_cast<unsigned char>(v[0]), v[3]); break;
    case recording::KEY_UP: latch->on_key_up(static_cast<unsigned char>(v[0])); break;
    case recording::SPECIAL_DOWN: latch->on_special(v[0], v[3]); break;
    case recording::SPECIAL_UP: latch->on_special_up(v[0]); break;
    case recording::RESHAPE: reshape_window(v[0], v[1]); break;
    default: break;
  }
}

// Live events: recorded when recording, dropped when replaying, handled otherwise.
bool take_live(recording::EventKind kind, int a, int b, int c = 0, int d = 0, int modifiers = 0) {
  return ReplaySession::instance().take_live({kind, {a, b, c, d, modifiers}});
}

void reshape(int w, int h) {
  if (take_live(recording::RESHAPE, w, h)) reshape_window(w, h);
}
void motion(int x, int y) {
  if (take_live(recording::MOTION, x, y)) latch_motion(x, y);
}
void mouse(int button, int state, int x, int y) {
  const int modifiers = glutGetModifiers();
  if (take_live(recording::MOUSE, button, state, x, y, modifiers)) latch_mouse(button, state, x, y, modifiers);
}
void keyboard(unsigned char key, int x, int y) {
  const int modifiers = glutGetModifiers();
  if (take_live(recording::KEY_DOWN, key, x, y, modifiers)) InputLatch::instance()->on_key(key, modifiers);
}
void keyboard_up(unsigned char key, int x, int y) {
  if (take_live(recording::KEY_UP, key, x, y)) InputLatch::instance()->on_key_up(key);
}
void special(int key, int x, int y) {
  const int modifiers = glutGetModifiers();
  if (take_live(recording::SPECIAL_DOWN, key, x, y, modifiers)) InputLatch::instance()->on_special(key, modifiers);
}
void special_up(int key, int x, int y) {
  if (take_live(recording::SPECIAL_UP, key, x, y)) InputLatch::instance()->on_special_up(key);
}

// The engine's state (screen state, clocks, camera) and the game's hook, in one hash.
uint64_t engine_state_hash() {
  StateHash h;
  const AppState* app = AppState::instance();
  h.add(app->state).add(app->state_time).add(app->rain_accumulator).add(app->rain_rate);
  const FrameClock* clock = FrameClock::instance();
  h.add(clock->now).add(clock->game_time).add(clock->time_scale);
  const Vec3* camera = GpCamera::instance()->position();
  h.add(camera->x).add(camera->y).add(camera->z);
  if (app->hooks().state_hash) h.add(app->hooks().state_hash());
  return h.value();
}

// The frame's clock: the measured time, or in a session the recorded step (see FrameClock::advance).
void tick_clock(FrameClock& clock) {
  ReplaySession& session = ReplaySession::instance();
  if (!session.recording() && !session.replaying()) {
    clock.tick();
    return;
  }
  clock.advance(session.step((glut_seconds() - clock.start) - clock.now));
}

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

double frame_period(int state) { return state == STATE_TITLE ? TITLE_FRAME_PERIOD : FRAME_PERIOD; }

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
  InputLatch::instance();
  GpCamera::instance()->set_up();
  g_loading_left = true;
}

void finish_start_up() {
  if (!g_loading_left) return;
  g_loading_left = false;
  AppState* app = AppState::instance();
  SampleCache::instance();
  BASS_Init(1, 44100, 0, nullptr, nullptr);
  load_font(SMALL_FONT_PIXELS);
  load_font(LARGE_FONT_PIXELS);
  app->title.slides.push_back(load_sprite(TitleSlides::TITLE_SLIDE));
  if (app->hooks().load) app->hooks().load();
  app->set_state(STATE_RESET);
  play_sound_cues();
}

// The first call shows the blank screen a new game opens on, outside the session's frames (a
// recording counts the same frames as before); the loading follows at once (idle), or at the
// latest before the session's first frame.
void run_frame() {
  fill_screen_once();
  if (g_loading_left && !g_blank_shown) {
    g_blank_shown = true;
    AppState::instance()->draw_blank();
    return;
  }
  finish_start_up();
  ReplaySession& session = ReplaySession::instance();
  session.begin_frame(feed_event);
  FrameClock* clock = FrameClock::instance();
  tick_clock(*clock);
  AppState* app = AppState::instance();
  app->update(clock->step, clock->game_step);
  play_sound_cues();
  app->draw();
  session.end_frame();
  if (app->state == STATE_QUIT) {
    if (session.replaying()) session.end_replay();
    glutDestroyWindow(g_window);
  }
}

void register_callbacks() {
  glutIgnoreKeyRepeat(1);
  glutReshapeFunc(reshape);
  glutDisplayFunc(run_frame);
  glutIdleFunc(idle);
  glutMotionFunc(motion);
  glutPassiveMotionFunc(motion);
  glutMouseFunc(mouse);
  glutKeyboardFunc(keyboard);
  glutKeyboardUpFunc(keyboard_up);
  glutSpecialFunc(special);
  glutSpecialUpFunc(special_up);
  set_swap_buffers(swap_frame);
}

void start_session() {
  ReplaySession& session = ReplaySession::instance();
  uint32_t seed = 0;
  if (session.start(PROGRAM_NAME, engine_state_hash, seed)) seed_random(seed);
  if (session.fast()) g_paced = false;
}

void run_program(const GameHooks& hooks) {
  start_session();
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
