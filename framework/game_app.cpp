// The shell: frame clock, the frame in each screen state, frame pacing and main's steps.
#include "game_app.h"

#include <GL/freeglut.h>

#include "camera.h"
#include "freed_memory.h"
#include "input_state.h"
#include "world.h"

namespace {

void default_reshape(int w, int h) { Camera::instance()->reshape(w, h); }
void default_key(unsigned char k, int x, int y) { InputState::instance()->on_key(k, x, y); }
void default_motion(int x, int y) { InputState::instance()->on_motion(x, y); }
void default_passive(int x, int y) { InputState::instance()->on_passive_motion(x, y); }
void default_mouse(int b, int s, int x, int y) { InputState::instance()->on_mouse(b, s, x, y); }
void (*g_reshape)(int, int) = default_reshape;
void (*g_key)(unsigned char, int, int) = default_key;
void (*g_motion)(int, int) = default_motion;
void (*g_passive)(int, int) = default_passive;
void (*g_mouse)(int, int, int, int) = default_mouse;

// Input callbacks record state, forward the event and ask for a redraw of a still screen.
void display_callback() { GameApp::instance()->display(); }
void idle_callback() { GameApp::instance()->idle(); }
void reshape_callback(int w, int h) {
  g_reshape(w, h);
  GameApp::instance()->request_redraw();
}
void motion_callback(int x, int y) {
  g_motion(x, y);
  GameApp::instance()->request_redraw();
}
void passive_callback(int x, int y) {
  g_passive(x, y);
  GameApp::instance()->request_redraw();
}
void mouse_callback(int b, int s, int x, int y) {
  g_mouse(b, s, x, y);
  GameApp::instance()->request_redraw();
}
void key_callback(unsigned char k, int x, int y) {
  g_key(k, x, y);
  GameApp::instance()->request_redraw();
}
void ignore_key(unsigned char, int, int) {}
void ignore_special(int, int, int) {}

}  // namespace

bool FrameClock::tick(uint32_t now, double limit) {
  const uint32_t elapsed = now - last_tick;  // unsigned: a wrapped counter still gives the step
  frame_time = elapsed * 0.001;
  current_tick = now;
  last_tick = now;
  if (limit > 0.0 && frame_time > limit) {
    frame_time = limit;
    return true;
  }
  return false;
}

GameApp::GameApp() {
  clock.last_tick = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
  clock.current_tick = clock.last_tick;
}

GameApp* GameApp::instance() {
  static GameApp* app = new GameApp();
  return app;
}

void GameApp::init() {
  glShadeModel(GL_FLAT);
  glPolygonMode(GL_FRONT, GL_FILL);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  const float* c = game_config().clear_color;
  glClearColor(c[0], c[1], c[2], c[3]);

  if (game_config().hooks.init) game_config().hooks.init();
  set_screen(SCREEN_TITLE);
  initialised = true;
}

void GameApp::tick() {
  const uint32_t now = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
  if (clock.tick(now, game_config().frame_time_limit)) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void GameApp::update(float dt) {
  if (game_config().hooks.update) game_config().hooks.update(dt);
}

void GameApp::frame(double dt) {
  clock.frame_time = dt;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  const ScreenState screen = current_screen();
  if (screen == SCREEN_PLAY && initialised) update(static_cast<float>(dt));
  if (game_config().camera.apply_every_frame & screen_bit(screen)) Camera::instance()->apply();
  switch (screen) {
    case SCREEN_TITLE:
      World::instance()->draw_title();
      break;
    case SCREEN_INSTRUCTIONS:
      World::instance()->draw_instructions();
      break;
    case SCREEN_PLAY:
      if (game_config().hooks.draw_play) game_config().hooks.draw_play();
      break;
  }
  glutSwapBuffers();
  glPopMatrix();
}

void GameApp::display() {
  redraw_requested = false;
  tick();
  frame(clock.frame_time);
}

void GameApp::idle() {
  const GameConfig& config = game_config();
  if (config.paced) pacer.wait();
  const bool animated = (config.animated_screens & screen_bit(current_screen())) != 0;
  if (animated || redraw_requested || !config.paced) glutPostRedisplay();
}

int open_window(int argc, char** argv, const GameConfig& config) {
  set_game_config(config);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(config.window_width, config.window_height);
  const int window = glutCreateWindow(config.title);
  if (config.position_window) glutPositionWindow(100, 100);
  return window;
}

void start_up() {
  keep_freed_memory();  // before the first frame
  GameApp::instance()->init();
}

void register_callbacks(const ShellCallbacks& replace) {
  g_reshape = replace.reshape ? replace.reshape : default_reshape;
  g_key = replace.keyboard ? replace.keyboard : default_key;
  g_mouse = replace.mouse ? replace.mouse : default_mouse;
  g_motion = replace.motion ? replace.motion : default_motion;
  g_passive = replace.passive_motion ? replace.passive_motion : default_passive;
  glutReshapeFunc(reshape_callback);
  glutDisplayFunc(replace.display ? replace.display : display_callback);
  glutIdleFunc(idle_callback);
  glutMotionFunc(motion_callback);
  glutPassiveMotionFunc(passive_callback);
  glutMouseFunc(mouse_callback);
  glutKeyboardFunc(key_callback);
  glutKeyboardUpFunc(ignore_key);
  glutSpecialFunc(ignore_special);
  glutSpecialUpFunc(ignore_special);
  const int repeat = game_config().ignore_key_repeat;
  if (repeat >= 0) glutIgnoreKeyRepeat(repeat);
}

void start_headless(const GameConfig& config, ScreenState screen) {
  set_game_config(config);
  set_screen(screen);
  Camera* camera = Camera::instance();
  camera->reset();
  camera->window_width = config.window_width;
  camera->window_height = config.window_height;
  InputState::instance()->reset();
}

int run_game(int argc, char** argv, const GameConfig& config) {
  open_window(argc, argv, config);
  start_up();
  register_callbacks();
  glutMainLoop();
  return 0;
}
