// The shell: frame clock, the frame in each screen state, frame pacing and main's steps.
#include "game_app.h"

#include <GL/freeglut.h>

#include "camera.h"
#include "frame_shot.h"
#include "freed_memory.h"
#include "input_state.h"
#include "replay_session.h"
#include "state_hash.h"
#include "utility.h"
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

// Input callbacks record state, forward the event and ask for a redraw of a still screen. A
// recorded session writes each event down as GLUT delivered it; a replay ignores live input and
// feeds the recorded events instead (feed_event), just before the frame they preceded. The game
// is whole before it hears of an event: one that comes before the first frame (a pointer already
// over the new window) finishes the loading first, so the game meets events in the order it
// always did. The reshape only sizes the view, which the first frame needs.
GameApp* ready_app() {
  GameApp* app = GameApp::instance();
  app->finish_loading();
  return app;
}
void reshape_input(int w, int h) {
  g_reshape(w, h);
  GameApp::instance()->request_redraw();
}
void motion_input(int x, int y) {
  GameApp* app = ready_app();
  g_motion(x, y);
  app->request_redraw();
}
void passive_input(int x, int y) {
  GameApp* app = ready_app();
  g_passive(x, y);
  app->request_redraw();
}
void mouse_input(int b, int s, int x, int y) {
  GameApp* app = ready_app();
  g_mouse(b, s, x, y);
  app->request_redraw();
}
void key_input(unsigned char k, int x, int y) {
  GameApp* app = ready_app();
  g_key(k, x, y);
  app->request_redraw();
}

void feed_event(const recording::Event& e) {
  const int32_t* v = e.v;
  switch (e.kind) {
    case recording::MOTION: motion_input(v[0], v[1]); break;
    case recording::PASSIVE_MOTION: passive_input(v[0], v[1]); break;
    case recording::MOUSE: mouse_input(v[0], v[1], v[2], v[3]); break;
    case recording::KEY_DOWN: key_input(static_cast<unsigned char>(v[0]), v[1], v[2]); break;
    case recording::RESHAPE: reshape_input(v[0], v[1]); break;
    default: break;  // key releases and special keys: the shell ignores them
  }
}

// Live events: recorded when recording, dropped when replaying, handled otherwise.
bool take_live(recording::EventKind kind, int a, int b, int c = 0, int d = 0) {
  return ReplaySession::instance().take_live({kind, {a, b, c, d, 0}});
}
void reshape_callback(int w, int h) {
  if (take_live(recording::RESHAPE, w, h)) reshape_input(w, h);
}
void motion_callback(int x, int y) {
  if (take_live(recording::MOTION, x, y)) motion_input(x, y);
}
void passive_callback(int x, int y) {
  if (take_live(recording::PASSIVE_MOTION, x, y)) passive_input(x, y);
}
void mouse_callback(int b, int s, int x, int y) {
  if (take_live(recording::MOUSE, b, s, x, y)) mouse_input(b, s, x, y);
}
void key_callback(unsigned char k, int x, int y) {
  if (take_live(recording::KEY_DOWN, k, x, y)) key_input(k, x, y);
}
void key_up_callback(unsigned char k, int x, int y) { take_live(recording::KEY_UP, k, x, y); }
void special_callback(int k, int x, int y) { take_live(recording::SPECIAL_DOWN, k, x, y); }
void special_up_callback(int k, int x, int y) { take_live(recording::SPECIAL_UP, k, x, y); }

void (*g_display)() = nullptr;
void default_display() { GameApp::instance()->display(); }

// One display callback inside the session's frame protocol. The first one shows the title; the
// rest of the loading follows at once, before the next event or frame. A replay's frame nobody
// looks at (--shots-only) runs the display as usual (its draw code may draw random numbers or
// advance what it shows) with every pixel cut away, and swap_frame does not show it: this holds
// for a game's own display callback as well as the shell's.
void display_callback() {
  ReplaySession& session = ReplaySession::instance();
  session.begin_frame(feed_event);
  const bool cut = !session.draws_frame();
  if (cut) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
  }
  g_display();
  if (cut) glDisable(GL_SCISSOR_TEST);
  session.end_frame();
  GameApp::instance()->finish_loading();
  release_kept_memory_now_and_then();  // resident memory stays flat, whoever draws the frame
}
void idle_callback() {
  ReplaySession::instance().poll_stop();
  GameApp::instance()->idle();
}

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

  const GameHooks& hooks = game_config().hooks;
  if (hooks.init_title) {
    hooks.init_title();
    loading_left = true;
  } else if (hooks.init) {
    hooks.init();
  }
  set_screen(SCREEN_TITLE);
  initialised = true;
}

void GameApp::finish_loading() {
  if (!loading_left) return;
  loading_left = false;
  if (game_config().hooks.init) game_config().hooks.init();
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
  swap_frame();
  glPopMatrix();
}

void GameApp::display() {
  redraw_requested = false;
  tick();
  frame(ReplaySession::instance().step(clock.frame_time));
}

void GameApp::idle() {
  const GameConfig& config = game_config();
  if (config.paced) pacer.wait();
  const bool animated = (config.animated_screens & screen_bit(current_screen())) != 0;
  // A replay plays every recorded frame, still screens too.
  const bool replaying = ReplaySession::instance().replaying();
  if (animated || redraw_requested || !config.paced || replaying) glutPostRedisplay();
}

void run_session_frame() { display_callback(); }

uint64_t shell_state_hash() {
  StateHash h;
  h.add(current_screen());
  const Camera* camera = Camera::instance();
  h.add(camera->x).add(camera->y).add(camera->z);
  h.add(camera->velocity_x).add(camera->velocity_y).add(camera->velocity_z);
  const InputState* input = InputState::instance();
  h.add(input->world_x).add(input->world_y);
  for (short b : input->button_state) h.add(b);
  if (game_config().hooks.state_hash) h.add(game_config().hooks.state_hash());
  return h.value();
}

void start_session(const GameConfig& config) {
  ReplaySession& session = ReplaySession::instance();
  uint32_t seed = 0;
  if (session.start(config.program, shell_state_hash, seed)) seed_random(seed);
  if (session.fast()) {
    GameConfig unpaced = game_config();
    unpaced.paced = false;
    set_game_config(unpaced);
  }
}

int open_window(int argc, char** argv, const GameConfig& config) {
  set_game_config(config);
  start_session(config);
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
  g_display = replace.display ? replace.display : default_display;
  glutDisplayFunc(display_callback);
  glutIdleFunc(idle_callback);
  glutMotionFunc(motion_callback);
  glutPassiveMotionFunc(passive_callback);
  glutMouseFunc(mouse_callback);
  glutKeyboardFunc(key_callback);
  glutKeyboardUpFunc(key_up_callback);
  glutSpecialFunc(special_callback);
  glutSpecialUpFunc(special_up_callback);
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
