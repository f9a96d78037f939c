// The shell: game table, frame clock, screen state, display and idle bodies, and main's sequence.
#include "game_app.h"

#include <GL/freeglut.h>

#include "camera.h"
#include "input_state.h"
#include "world.h"

namespace {

GameConfig g_config;
ScreenState g_screen = SCREEN_TITLE;

void display_callback() { GameApp::instance()->display(); }
void idle_callback() { GameApp::instance()->idle(); }
void reshape_callback(int w, int h) { Camera::instance()->reshape(w, h); }
void motion_callback(int x, int y) { InputState::instance()->on_motion(x, y); }
void passive_callback(int x, int y) { InputState::instance()->on_passive_motion(x, y); }
void mouse_callback(int b, int s, int x, int y) { InputState::instance()->on_mouse(b, s, x, y); }
void key_callback(unsigned char k, int x, int y) { InputState::instance()->on_key(k, x, y); }
void ignore_key(unsigned char, int, int) {}
void ignore_special(int, int, int) {}

}  // namespace

ScreenState current_screen() { return g_screen; }
void set_screen(ScreenState state) { g_screen = state; }

const GameConfig& game_config() { return g_config; }
void set_game_config(const GameConfig& config) { g_config = config; }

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
  const float* c = g_config.clear_color;
  glClearColor(c[0], c[1], c[2], c[3]);

  if (g_config.hooks.init) g_config.hooks.init();
  set_screen(SCREEN_TITLE);
  initialised = true;
}

void GameApp::tick() {
  const uint32_t now = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
  if (clock.tick(now, g_config.frame_time_limit)) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void GameApp::update(float dt) {
  if (g_config.hooks.update) g_config.hooks.update(dt);
}

void GameApp::display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  tick();
  switch (current_screen()) {
    case SCREEN_TITLE:
      World::instance()->draw_title();
      break;
    case SCREEN_INSTRUCTIONS:
      World::instance()->draw_instructions();
      break;
    case SCREEN_PLAY:
      if (initialised) update(static_cast<float>(clock.frame_time));
      if (g_config.hooks.draw_play) g_config.hooks.draw_play();
      break;
  }
  glutSwapBuffers();
  glPopMatrix();
}

void GameApp::idle() { glutPostRedisplay(); }

int run_game(int argc, char** argv, const GameConfig& config) {
  set_game_config(config);
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(config.window_width, config.window_height);
  glutCreateWindow(config.title);
  glutPositionWindow(100, 100);

  GameApp* app = GameApp::instance();
  app->init();

  glutReshapeFunc(reshape_callback);
  glutDisplayFunc(display_callback);
  glutIdleFunc(idle_callback);
  glutMotionFunc(motion_callback);
  glutPassiveMotionFunc(passive_callback);
  glutMouseFunc(mouse_callback);
  glutKeyboardFunc(key_callback);
  glutKeyboardUpFunc(ignore_key);
  glutSpecialFunc(ignore_special);
  glutSpecialUpFunc(ignore_special);
  if (config.ignore_key_repeat >= 0) glutIgnoreKeyRepeat(config.ignore_key_repeat);

  glutMainLoop();
  return 0;
}
