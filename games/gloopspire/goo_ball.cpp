// The goo balls' state machine, their walk and crawl, the coilspire pop, and their drawing.
#include "goo_ball.h"

#include <GL/gl.h>

#include <cmath>

#include "utility.h"

namespace {
constexpr float WOBBLE_PHASE_RANGE = 6.28f;
constexpr float WOBBLE_BASE_FREQUENCY = 5.0f;
constexpr float WOBBLE_FREQUENCY_RANGE = 5.0f;
constexpr float STRETCH_MEAN = 1.2f;
constexpr float STRETCH_SWING = 0.25f;
constexpr float WALK_ARRIVAL_FRACTION = 0.25f;  // of the target's radius
constexpr float CRAWL_ARRIVAL = 0.99f;
constexpr float POP_FROZEN_PHASE = 90.0f;
constexpr float POP_GROWTH = 5.0f;       // the ball swells to 1 + 5 = 6 times its size
constexpr float POP_START_ALPHA = 0.5f;
}  // namespace

float goo_radius(float mass) { return std::sqrt(mass) * GOO_RADIUS_PER_ROOT_MASS; }

void copy_body(const PointMass& from, PointMass& to) {
  to.mass = from.mass;
  to.radius = goo_radius(from.mass);
  to.set_x(from.x);
  to.set_y(from.y);
  to.velocity_x = from.velocity_x;
  to.velocity_y = from.velocity_y;
}

GooBall::GooBall(Tower* tower_) : tower(tower_) {
  phase = random_float(WOBBLE_PHASE_RANGE);
  frequency = WOBBLE_BASE_FREQUENCY + random_float(WOBBLE_FREQUENCY_RANGE);
}

void GooBall::update(float dt) {
  phase += dt;
  stretch = STRETCH_MEAN + STRETCH_SWING * std::sin(phase * frequency);
  switch (state) {
    case GOO_FALLING: {
      // The same constant-acceleration step as the point masses, vertical only.
      const float g = GOO_GRAVITY * dt;
      set_y(y + velocity_y * dt + 0.5f * g * dt);
      velocity_y += g;
      if (y - radius < 0.0f) {  // strictly below: a ball resting on the line has landed already
        set_y(radius);
        velocity_y = 0.0f;
        state = GOO_LANDED;
      }
      break;
    }
    case GOO_LANDED:
      land();
      break;
    case GOO_WALKING:
      if (!target) {
        state = GOO_FALLING;  // no tower left to walk to: stay on the ground
      } else if (walk(dt)) {
        state = GOO_AT_TOWER_BALL;
      }
      break;
    case GOO_AT_TOWER_BALL:
      choose_next_leg();
      break;
    case GOO_CRAWLING:
      if (crawl(dt)) state = GOO_AT_TOWER_BALL;
      if (tower->rules->pop_above_cloud_line && y > CLOUD_LINE) {
        state = GOO_POPPING;
        tower->cues.sound(WIN_FIRST_SLOT + random_int(WIN_COUNT));
      }
      break;
    case GOO_HELD:
      phase += dt;  // the wobble runs at double speed while carried
      break;
    case GOO_POPPING:
      pop(dt);
      break;
    case GOO_GONE:
      alpha = 0.0f;
      scale = 1.0f;
      break;
    default:
      break;
  }
}

// Head for the lower of the two tower balls nearest to the landing point.
void GooBall::land() {
  const NearestPair pair = tower->balls.two_nearest_active(x, y);
  progress = 0.0f;
  from = target;
  if (pair.nearest && pair.second) {
    target = pair.nearest->y < pair.second->y ? pair.nearest : pair.second;
  } else {
    target = pair.nearest;  // fewer than two tower balls (coilspire): none, or the only one
  }
  state = GOO_WALKING;
}

// Mostly climb to the highest neighbour; now and then take any neighbour.
void GooBall::choose_next_leg() {
  PointMass* neighbours[NEIGHBOUR_LIMIT];
  const int n = target ? tower->springs.neighbours(target, neighbours, NEIGHBOUR_LIMIT) : 0;
  progress = 0.0f;
  state = GOO_CRAWLING;
  if (n == 0) {  // the tower ball has no spring left: nowhere to go, the crawl lets it fall
    target = from = nullptr;
    return;
  }
  PointMass* choice = neighbours[0];
  if (random_int(100) > CLIMB_CHANCE_ABOVE) {
    for (int i = 1; i < n; ++i) {
      if (neighbours[i]->y > choice->y) choice = neighbours[i];  // ties keep the earlier spring
    }
  } else {
    choice = neighbours[random_int(n)];
  }
  from = target;
  target = choice;
}

bool GooBall::walk(float dt) {
  const float dx = target->x - x;
  const float distance = std::fabs(dx);
  if (distance < target->radius * WALK_ARRIVAL_FRACTION) {  // also covers a zero distance
    snap_to_target();
    return true;
  }
  set_x(x + dx * dt * GOO_SPEED / distance);
  return false;
}

// The position is rebuilt from the crawled fraction each step, so the ball follows the spring
// while the tower sways: new = from + u * (progress * L + speed * dt).
bool GooBall::crawl(float dt) {
  if (!target || !from) {
    lose_leg();
    state = GOO_FALLING;
    return false;
  }
  const float lx = target->x - from->x;
  const float ly = target->y - from->y;
  const float length = std::sqrt(lx * lx + ly * ly);
  if (length <= 0.0f) {
    snap_to_target();
    progress = 1.0f;
    return true;
  }
  const float ux = lx / length;
  const float uy = ly / length;
  const float along = progress * length + GOO_SPEED * dt;
  set_x(from->x + ux * along);
  set_y(from->y + uy * along);
  const float ox = x - from->x;
  const float oy = y - from->y;
  progress = std::sqrt(ox * ox + oy * oy) / length;
  if (progress > CRAWL_ARRIVAL) {
    snap_to_target();
    progress = 1.0f;
    return true;
  }
  return false;
}

// Swell to six times the size while fading from half to no opacity, then be gone.
void GooBall::pop(float dt) {
  phase = POP_FROZEN_PHASE;
  pop_timer += dt;
  const float t = pop_timer / pop_duration;
  scale = POP_GROWTH * t + 1.0f;
  alpha = (1.0f - t) * POP_START_ALPHA;
  if (pop_timer >= pop_duration) {
    pop_timer = 0.0f;
    state = GOO_GONE;
  }
}

void GooBall::lose_leg() {
  target = from = nullptr;
  progress = 0.0f;
}

void GooBall::snap_to_target() {
  set_x(target->x);
  set_y(target->y);
}

void GooBall::draw() {
  if (hidden) return;
  glColor4f(brightness, brightness, brightness, alpha);
  glPushMatrix();
  glTranslatef(x, y, 0);
  const float size = 2 * radius * scale;
  glScalef(size / stretch, size * stretch, 1);
  glCallList(sprite_list);
  glPopMatrix();
}

void GooBallList::remove_ball(GooBall* goo) {
  if (hovered == goo) hovered = nullptr;
  remove(goo);
}
