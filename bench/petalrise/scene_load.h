// The game's load for the benchmarks: a play scene holding a given number of kids, rocks,
// bubbles, flowers, stem nodes and dust particles, laid out in view so that for a second of play
// nothing leaves it, falls into a bubble or reaches the stem. The same seed gives the same scene,
// so every timed batch does the same work.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/app_state.h"
#include "engine/camera.h"
#include "engine/dust.h"
#include "engine/input_latch.h"
#include "engine/maths.h"
#include "engine/sound.h"
#include "game/play_state.h"

namespace petal_bench {

constexpr float FRAME = 1.0f / 60.0f;
// The window: 1024 x 768, or the size PETALRISE_BENCH_WINDOW gives ("1280x1024", the whole
// screen under Xvfb, where the game runs full-screen).
struct WindowSize {
  int width = 1024, height = 768;
};
inline WindowSize window_size() {
  static const WindowSize size = [] {
    WindowSize s;
    const char* asked = std::getenv("PETALRISE_BENCH_WINDOW");
    int w = 0, h = 0;
    if (asked && std::sscanf(asked, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) s = {w, h};
    return s;
  }();
  return size;
}
constexpr float PLAY_TIME = 130.0f;  // past the kid and rock ramps, with the HUD shown
constexpr float PLAY_HEIGHT = 270.0f;  // where the view has climbed by then, above the ground and signs

struct Load {
  int kids = 10, rocks = 4, bubbles = 5, flowers = 30, stem_nodes = 300, dust = 100;

  Load times(int k) const { return {kids * k, rocks * k, bubbles * k, flowers * k, stem_nodes * k, dust * k}; }
};

// The camera's window as the program's reshape leaves it, so the pointer maps onto the plane.
inline void set_window_size() {
  petal::GpCamera* camera = petal::GpCamera::instance();
  camera->window_width = window_size().width;
  camera->window_height = window_size().height;
  camera->aspect = static_cast<float>(window_size().width) / window_size().height;
}

// The camera at rest at height y, its follow tweens there too.
inline void place_camera(float y) {
  petal::GpCamera* camera = petal::GpCamera::instance();
  camera->set_position({0.0f, y, petal::GpCamera::DISTANCE});
  camera->set_follow_target(0.0f, y, petal::GpCamera::DISTANCE);
  camera->follow(1)->current = y;
}

// The view climbs the last 20 m to PLAY_HEIGHT, so the clouds it passed are in view.
inline void climb_to_play_height() {
  for (float y = PLAY_HEIGHT - 20.0f; y <= PLAY_HEIGHT; y += 1.0f) {
    place_camera(y);
    petal::scene().scenery.update(0.0f);
  }
}

// The stem: a meander of rows 28 m wide from the bottom of the view up to 1 m below its middle,
// one node every 0.4 m (a segment is 0.35 m). Each update brings the head onto its target
// (dt = 1 / 1.7 closes the whole gap), so each lays one node.
inline void grow_meander(petal::Plant& plant, int nodes, float centre_y) {
  constexpr float STEP = 0.4f, WIDTH = 28.0f, BOTTOM = -9.0f, TOP = -1.0f;
  constexpr int PER_ROW = static_cast<int>(WIDTH / STEP);
  const int rows = std::max(1, (nodes + PER_ROW - 1) / PER_ROW);
  const float spacing = std::min(0.7f, (TOP - BOTTOM) / static_cast<float>(rows));
  for (int j = 0; plant.node_count() < nodes && j < 4 * nodes; ++j) {
    const int row = j / PER_ROW, column = j % PER_ROW;
    const float along = static_cast<float>(column) * STEP - WIDTH / 2;
    plant.target = {row % 2 == 0 ? along : -along, centre_y + BOTTOM + static_cast<float>(row) * spacing};
    plant.update(1.0f / petal::Plant::HEAD_PULL);
  }
}

// Adds `load` to the game in play, the pointer held just above the stem's head.
inline void populate(const Load& load) {
  using namespace petal;
  Scene& s = scene();
  const float y = GpCamera::instance()->position()->y;
  grow_meander(s.plant, load.stem_nodes, y);
  s.play.energy.set_value(s.play.energy.maximum);  // the meander's growth paid back

  // Kids and rocks high in the view fall about 3 m in a second; the bubbles rise about 2 m.
  s.kids.gravity_scale = 0.4f + 0.01f * PLAY_TIME;
  for (int i = 0; i < load.kids + load.rocks; ++i) {
    const int type = i < load.kids ? (i % 2 == 0 ? KID_BOY : KID_GIRL) : KID_ROCK;
    s.kids.spawn_kid({random_range(-13.0f, 13.0f), y + random_range(4.0f, 9.0f)}, type);
  }
  for (int i = 0; i < load.bubbles; ++i)
    s.bubbles.add_bubble({random_range(-13.0f, 13.0f), y + random_range(-6.0f, -3.0f)}, random_range(1.0f, 1.5f));
  for (int i = 0; i < load.flowers; ++i) {
    const Vec2 at{random_range(-13.0f, 13.0f), y + random_range(-8.0f, 8.0f)};
    s.flowers.spawn_flower(at, random_range(0.7f, 1.3f), 1.0f, 0.0f, i % 2, {at.x, at.y - 1.0f});
  }
  for (int i = 0; i < load.dust; i += 10) {
    DustEmitterSpec spec = kid_burst_spec(random_range(-13.0f, 13.0f), y + random_range(-8.0f, 8.0f), 0.6f, 1.0f, false);
    spec.lifetime = {10.0f, 0.0f};  // outlives the batch
    DustList::instance()->emit(std::min(10, load.dust - i), spec);
  }

  // The pointer 1 m above the head, held.
  GpCamera& camera = *GpCamera::instance();
  const Vec3 c = *camera.position();
  const Vec2 head = s.plant.head_position();
  const float px = ((head.x - c.x) / (2 * c.z * camera.aspect) + 0.5f) * window_size().width;
  const float py = (0.5f - (head.y + 1.0f - c.y) / (2 * c.z)) * window_size().height;
  InputLatch* latch = InputLatch::instance();
  latch->on_motion(static_cast<int>(px), static_cast<int>(py));
  latch->on_mouse(0, true, static_cast<int>(px), static_cast<int>(py), 0);
}

// The game in play moved on to PLAY_TIME and PLAY_HEIGHT, with `load` added.
inline void load_play_scene(const Load& load) {
  petal::AppState::instance()->state_time = PLAY_TIME;
  climb_to_play_height();
  populate(load);
}

// A new game in play at PLAY_TIME and PLAY_HEIGHT with `load`, from `seed`.
inline void build_play_scene(const Load& load, unsigned seed) {
  using namespace petal;
  seed_random(seed);
  set_window_size();
  AppState* app = AppState::instance();
  InputLatch::instance()->on_mouse(0, false, 0, 0, 0);
  app->set_state(STATE_RESET);
  app->update(FRAME, FRAME);  // reset -> title
  app->set_state(STATE_PLAY);
  load_play_scene(load);
}

}  // namespace petal_bench
