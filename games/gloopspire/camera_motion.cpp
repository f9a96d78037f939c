// Edge scrolling, the per-frame camera motion of both builds, and the top arrow's angle.
#include "camera_motion.h"

#include <algorithm>
#include <cmath>

#include "camera.h"
#include "utility.h"
#include "world.h"

namespace {

// 0 at the margin's inner edge growing to 1 at the window edge (and beyond, outside the window).
float margin_depth(float distance_to_edge, float margin) { return 1.0f - distance_to_edge / margin; }

}  // namespace

void scroll_at_edges(float px, float py, bool, bool right_only) {
  Camera* camera = Camera::instance();
  camera->velocity_x = camera->velocity_y = camera->velocity_z = 0.0f;
  if (right_only) return;  // no scrolling while dragging with the right button alone
  const float width = static_cast<float>(camera->window_width);
  const float height = static_cast<float>(camera->window_height);
  const float gx = width * EDGE_MARGIN;
  const float gy = height * EDGE_MARGIN;

  // Horizontal: the right margin scrolls with a negative factor (the view moves right).
  float m = 0.0f;
  if (px >= width - gx) {
    m = -margin_depth(width - px, gx);
  } else if (px <= gx) {
    m = margin_depth(px, gx);
  }
  // Vertical, with the pixel y growing downwards: the bottom margin moves the view down.
  float t = 0.0f;
  if (py >= height - gy) {
    t = margin_depth(height - py, gy);
  } else if (py <= gy) {
    t = -margin_depth(py, gy);
  }
  // Cubic: slow near the margin's inner edge, full speed at the window edge.
  camera->velocity_x = m * m * m * EDGE_SCROLL_SPEED;
  camera->velocity_y = t * t * t * EDGE_SCROLL_SPEED;
}

// Works in camera positions (the negated translation): a positive velocity x moves the view to
// the left, a positive velocity y moves it down.
void move_camera(const TowerRules& rules, float dt, TopArrow& arrow) {
  Camera* camera = Camera::instance();
  const World* world = World::instance();
  camera->z += camera->velocity_z * dt;
  double px = -(camera->x + camera->velocity_x * dt);
  double py = -(camera->y + camera->velocity_y * dt);
  const double h = camera->half_extent();

  if (rules.camera_held_in_world) {
    const float hf = static_cast<float>(h);
    if (world->right - world->left < 2 * hf) {
      px = (world->left + world->right) / 2;  // the view is wider than the world: centre it
    } else {
      px = std::clamp(px, world->left + hf, world->right - hf);
    }
    if (py > world->top - hf) {
      py = world->top - hf;
    } else if (py < world->bottom + hf) {
      py = world->bottom + hf;
    }
  } else if (py < world->bottom + h) {
    py = world->bottom + h;  // never show anything below the ground line
  }

  arrow.reference_x = static_cast<float>(px + h);
  arrow.reference_y = static_cast<float>(py - h);
  camera->x = -px;
  camera->y = -py;
}

void TopArrow::update() {
  angle = static_cast<float>(rad_to_deg(std::atan2(target_y - reference_y, target_x - reference_x)) - 90.0);
}
