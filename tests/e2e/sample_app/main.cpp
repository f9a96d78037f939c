// A small program on the framework's shell for the end-to-end tests: title and instructions
// pictures, a background filling the start view, and a marker where the last button press landed.
// Clicks and zoom changes are also written to standard output, one line each.
#include <GL/gl.h>

#include <cstdio>

#include "camera.h"
#include "data_dir.h"
#include "game_app.h"
#include "replay_session.h"
#include "tga.h"
#include "world.h"
#include "sample_look.h"

namespace {

struct Marker {
  bool shown = false;
  float x = 0.0f, y = 0.0f;
  sample_look::Colour tint = sample_look::MARKER_LEFT;
};

unsigned g_marker_list = 0;
Marker g_marker;
double g_reported_z = 0.0;

// The title alone, before the first frame; the rest follows once that frame is shown.
void init_title() {
  World::instance()->load_title("./res/images/titlescreen.tga");
  std::printf("title ready\n");
}

void init() {
  World* world = World::instance();
  world->set_bounds(sample_look::WORLD_TOP, sample_look::WORLD_RIGHT, sample_look::WORLD_BOTTOM,
                    sample_look::WORLD_LEFT);
  world->load_pictures("./res/images/background.tga", "./res/images/titlescreen.tga",
                       "./res/images/instructions.tga");
  g_marker_list = make_sprite_quad("./res/images/marker.tga");
  g_reported_z = Camera::instance()->z;
  std::printf("ready after frame %u\n", ReplaySession::instance().frame_number());
  std::fflush(stdout);
}

void on_click(float x, float y, bool left_pressed, bool right_pressed, bool pressed) {
  std::printf("click %.3f %.3f %d %d %d\n", x, y, left_pressed, right_pressed, pressed);
  std::fflush(stdout);
  if (!left_pressed && !right_pressed) return;
  g_marker = {true, x, y, left_pressed ? sample_look::MARKER_LEFT : sample_look::MARKER_RIGHT};
}

void report_zoom() {
  const double z = Camera::instance()->z;
  if (z == g_reported_z) return;
  g_reported_z = z;
  std::printf("zoom %.4f\n", z);
  std::fflush(stdout);
}

void draw_marker() {
  if (!g_marker.shown) return;
  begin_sprite_pass();
  glColor4f(g_marker.tint.r / 255.0f, g_marker.tint.g / 255.0f, g_marker.tint.b / 255.0f, 1.0f);
  glPushMatrix();
  glTranslatef(g_marker.x, g_marker.y, 0.01f);  // just in front of the background
  glScalef(sample_look::MARKER_SIZE, sample_look::MARKER_SIZE, 1.0f);
  glCallList(g_marker_list);
  glPopMatrix();
  end_sprite_pass();
}

// The shell loads the camera before this (the table's per-screen switch).
void draw_play() {
  report_zoom();
  World::instance()->draw_background();
  draw_marker();
}

}  // namespace

int main(int argc, char** argv) {
  enter_program(argc, argv);  // --cues for the tests that wait on its frames
  GameConfig config;
  config.title = sample_look::TITLE;
  config.window_width = sample_look::WINDOW_SIZE;
  config.window_height = sample_look::WINDOW_SIZE;
  config.clear_color[0] = sample_look::CLEAR.r / 255.0f;
  config.clear_color[1] = sample_look::CLEAR.g / 255.0f;
  config.clear_color[2] = sample_look::CLEAR.b / 255.0f;
  config.clear_color[3] = 1.0f;
  config.title_layout = TitleLayout::FILL_VIEW;
  config.camera.start_y = sample_look::START_Y;
  config.camera.start_z = sample_look::START_Z;
  config.camera.z_far = 200.0;
  config.camera.zoom_step = sample_look::ZOOM_STEP;
  config.camera.zoom_only_in_play = true;
  config.camera.apply_every_frame = screen_bit(SCREEN_PLAY);
  config.hooks.init_title = init_title;
  config.hooks.init = init;
  config.hooks.draw_play = draw_play;
  config.hooks.on_click = on_click;
  return run_game(argc, argv, config);
}
