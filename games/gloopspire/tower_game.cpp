// The tower game's start state and frame step: the start tower, the goo-ball supply, the tower
// step with its ground rule and height measure, and coilspire's detaching.
#include "tower_game.h"

#include <algorithm>
#include <cmath>

#include "camera_motion.h"
#include "state_hash.h"
#include "text.h"
#include "utility.h"

namespace {

// The start tower: a square of four balls (B0..B3) with its sides and both diagonals.
struct StartBall {
  float x, y;
};
constexpr StartBall START_BALLS[] = {{-2, 3}, {-1, 5}, {1, 5}, {2, 3}};
constexpr int START_SPRINGS[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};

// Where new goo balls appear: x in [-5, 5); gloopspire 15 to 45 above the tower's top,
// coilspire's whole supply from 15 to 115.
constexpr float SPAWN_X_RANGE = 10.0f;
constexpr float SPAWN_X_LEFT = -5.0f;
constexpr float SPAWN_HEIGHT_ABOVE_TOP = 15.0f;
constexpr float SPAWN_HEIGHT_RANGE = 30.0f;
constexpr float SUPPLY_HEIGHT_RANGE = 100.0f;
constexpr float GOO_MASS_MIN = 0.15f;
constexpr float GOO_MASS_RANGE = 0.2f;

constexpr float MAX_SUBSTEP = 1.0f / 50.0f;  // seconds; above a 60 Hz frame, so it stays one step
constexpr int MAX_SUBSTEPS = 3000;           // a stall still ends in bounded work
// The longest sub-step a stall may take with the tower still standing (sub-steps of a third of a
// second throw it down), and so the longest frame played: a longer stall plays as 100 s.
constexpr float MAX_STALL_SUBSTEP = 1.0f / 30.0f;
constexpr float MAX_FRAME = MAX_SUBSTEPS * MAX_STALL_SUBSTEP;

// Pins a tower ball that touches the ground (resting exactly on it counts).
void apply_ground_rule(PointMass& ball) {
  if (ball.y - ball.radius <= static_cast<float>(WORLD_BOTTOM)) {
    ball.set_y(ball.radius);
    ball.grounded = true;
    ball.velocity_x = ball.velocity_y = 0.0f;
  }
}

}  // namespace

TowerGame& tower_game() {
  static TowerGame* game = new TowerGame();
  return *game;
}

void TowerGame::start(const TowerRules& rules, const TowerSprites& sprites) {
  held = nullptr;
  preview_a = preview_b = nullptr;
  goo_balls = GooBallList();
  tower = Tower();
  tower.rules = &rules;
  arrow = TopArrow();
  arrow.sprite_list = sprites.arrow;
  FloatingTextList::instance()->items.clear();

  tower.balls.sprite_list = sprites.tower_ball;
  tower.springs.sprite_list = sprites.spring;
  build_start_tower();
  goo_balls.sprite_list = sprites.goo_ball;
  goo_balls.selector_list = sprites.selector;
  // gloopspire's first step fills the list; coilspire gets its whole supply now.
  if (!rules.endless_supply) {
    for (int i = 0; i < GOO_BALL_SUPPLY; ++i) {
      spawn_goo_ball(SPAWN_X_LEFT, SPAWN_HEIGHT_ABOVE_TOP, SUPPLY_HEIGHT_RANGE);
    }
  }
}

void TowerGame::build_start_tower() {
  PointMass* balls[4];
  int i = 0;
  for (const StartBall& b : START_BALLS) {
    auto* ball = new PointMass();
    ball->set_x(b.x);
    ball->set_y(b.y);
    tower.balls.add(ball);
    balls[i++] = ball;
  }
  for (const auto& ends : START_SPRINGS) {
    auto* spring = new Spring();
    spring->attach(balls[ends[0]], balls[ends[1]]);
    spring->rest_length = spring->length();
    tower.springs.add(spring);
  }
}

void TowerGame::spawn_goo_ball(float x_left, float y_low, float y_range) {
  auto* goo = new GooBall(&tower);
  goo->set_x(random_float(SPAWN_X_RANGE) + x_left);
  goo->set_y(y_low + random_float(y_range));
  goo->mass = GOO_MASS_MIN + random_float(GOO_MASS_RANGE);
  goo->radius = goo_radius(goo->mass);
  goo_balls.add(goo);
}

// A frame advances the game by its whole frame time, in equal sub-steps of at most
// MAX_SUBSTEP: the explicit spring integration is only stable for short steps, and a slow or
// stalled frame would otherwise throw the tower to the ground. At 60 frames a second a frame is
// a single sub-step. A stall of over a minute takes longer sub-steps, up to MAX_FRAME.
void TowerGame::step(float dt) {
  dt = std::min(dt, MAX_FRAME);
  const int substeps = std::clamp(static_cast<int>(std::ceil(dt / MAX_SUBSTEP)), 1, MAX_SUBSTEPS);
  const float sub_dt = dt / static_cast<float>(substeps);
  for (int i = 0; i < substeps; ++i) advance(sub_dt);
}

void TowerGame::advance(float dt) {
  tower.balls.clear_forces();
  // Spring forces read each spring's cached length. Drawing refreshes it after every step;
  // refreshing it here gives the same values without depending on a drawn frame.
  for (int i = 0; i < tower.springs.count(); ++i) tower.springs.at(i)->length();
  tower.springs.update_all(dt);
  update_tower(dt);
  update_goo_balls(dt);
  move_camera(rules(), dt, arrow);
  if (rules().hud_and_arrow) arrow.update();
  FloatingTextList::instance()->update_all(dt);
}

void TowerGame::update_tower(float dt) {
  float best = 0.0f;
  PointMass* top = nullptr;
  for (int i = 0; i < tower.balls.count();) {
    PointMass* ball = tower.balls.at(i);
    ball->update(dt);
    apply_ground_rule(*ball);
    if (rules().detach_off_sides && (ball->x < WORLD_LEFT || ball->x > WORLD_RIGHT)) {
      detach(ball);  // the next ball has moved into place i
      continue;
    }
    if (ball->y > best) {
      best = ball->y;
      top = ball;
    }
    ++i;
  }
  tower.max_height = best;
  if (rules().hud_and_arrow) {
    tower.top_ball = top;
    if (top) {
      arrow.target_x = top->x;
      arrow.target_y = top->y;
    }
  }
}

void TowerGame::update_goo_balls(float dt) {
  for (int i = 0; i < goo_balls.count();) {
    GooBall* goo = goo_balls.ball(i);
    goo->update(dt);
    if (goo->state == GOO_GONE) {
      goo_balls.remove_ball(goo);  // popped: the next ball has moved into place i
      continue;
    }
    ++i;
  }
  if (rules().endless_supply) refill_goo_balls();
}

void TowerGame::refill_goo_balls() {
  while (goo_balls.count() < GOO_BALL_SUPPLY) {
    spawn_goo_ball(SPAWN_X_LEFT, tower.max_height + SPAWN_HEIGHT_ABOVE_TOP, SPAWN_HEIGHT_RANGE);
  }
}

void TowerGame::detach(PointMass* ball) {
  // Its springs go first (the previews are inactive and stay; they are re-aimed below).
  for (int i = 0; i < tower.springs.count();) {
    Spring* s = tower.springs.at(i);
    if (s->active && !s->hidden && (s->end_a == ball || s->end_b == ball)) {
      tower.springs.remove(s);
      continue;
    }
    ++i;
  }
  // Goo balls on their way to or from it lose the leg; walkers and crawlers fall from where
  // they are. A carried or popping ball keeps its state.
  for (int i = 0; i < goo_balls.count(); ++i) {
    GooBall* goo = goo_balls.ball(i);
    if (goo->target != ball && goo->from != ball) continue;
    goo->lose_leg();
    if (goo->state >= GOO_LANDED && goo->state <= GOO_CRAWLING) goo->state = GOO_FALLING;
  }
  // It comes back as a free goo ball of the same mass, falling from where it left.
  auto* goo = new GooBall(&tower);
  copy_body(*ball, *goo);
  goo_balls.add(goo);
  if (tower.top_ball == ball) tower.top_ball = nullptr;
  tower.balls.remove(ball);
  // A carried ball's previews may end at the ball just destroyed: aim them again now.
  if (held) aim_previews(held->x, held->y);
}

uint64_t TowerGame::state_hash() const {
  StateHash h;
  for (int i = 0; i < tower.balls.count(); ++i) {
    const PointMass* b = tower.balls.at(i);
    h.add(b->x).add(b->y).add(b->velocity_x).add(b->velocity_y).add(b->grounded);
  }
  h.add(tower.springs.count()).add(tower.max_height);
  for (int i = 0; i < goo_ball_count(); ++i) {
    const GooBall* g = goo_balls.ball(i);
    h.add(g->x).add(g->y).add(g->state).add(g->mass);
  }
  h.add(held != nullptr);
  return h.value();
}
