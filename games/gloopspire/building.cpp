// The building rules: hovering, picking a goo ball up, aiming the two preview springs while it
// is carried, and the three ways a drop ends (a new tower ball, a bridge spring, a fall).
#include <algorithm>
#include <cmath>

#include "game_sounds.h"
#include "text.h"
#include "tower_game.h"
#include "utility.h"

// gloopspire only keeps the pointer above the ground; coilspire keeps it inside the world.
void TowerGame::clamp_pointer(float& x, float& y) const {
  if (rules().pointer_held_in_world) {
    x = std::clamp(x, static_cast<float>(WORLD_LEFT), static_cast<float>(WORLD_RIGHT));
    y = std::clamp(y, static_cast<float>(WORLD_BOTTOM), static_cast<float>(WORLD_TOP));
  } else {
    y = std::max(y, static_cast<float>(WORLD_BOTTOM));
  }
}

void TowerGame::on_drag(float x, float y, bool left_held, bool) {
  clamp_pointer(x, y);
  if (!held) {
    GooBall* nearest = goo_balls.nearest(x, y);
    // Compared in float so a ball exactly at the pick radius stays selectable.
    if (nearest && static_cast<float>(std::sqrt(dist_sq(x, y, nearest->x, nearest->y))) > PICK_RADIUS) {
      nearest = nullptr;
    }
    goo_balls.hovered = nearest;
  }
  if (!left_held || !held) return;
  held->set_x(x);
  held->set_y(y);
  aim_previews(x, y);
}

// Chooses the drop mode for a ball carried at (x, y) from the two tower balls nearest to it:
// joined by a spring -> a new ball hung on both (each spring at most 3 long);
// not joined -> a bridge between them (at most 6 long); beyond a limit -> the ball would fall.
void TowerGame::aim_previews(float x, float y) {
  const NearestPair pair = tower.balls.two_nearest_active(x, y);
  PointMass* p = pair.nearest;
  PointMass* q = pair.second;
  if (!p || !q) {
    // Fewer than two tower balls (coilspire): nothing to stick to. The previews hang on the
    // carried ball itself so they never point at a ball that might go away.
    preview_a->attach(held, held);
    preview_b->attach(held, held);
    preview_a->hidden = preview_b->hidden = true;
    held->hidden = false;
    return;
  }
  if (tower.springs.connected(p, q)) {
    preview_a->attach(p, held);
    preview_b->attach(q, held);
    held->hidden = false;
    const bool in_reach = preview_a->length() <= BALL_SPRING_LIMIT && preview_b->length() <= BALL_SPRING_LIMIT;
    preview_a->hidden = preview_b->hidden = !in_reach;
    return;
  }
  preview_a->attach(p, q);
  preview_b->attach(q, held);  // unused in bridge mode; kept on live balls
  held->hidden = true;
  preview_a->hidden = false;
  preview_b->hidden = true;
  if (preview_a->length() > BRIDGE_LIMIT) {
    preview_a->hidden = true;
    held->hidden = false;
  }
}

void TowerGame::on_click(float x, float y, bool left_pressed, bool right_pressed, bool pressed) {
  clamp_pointer(x, y);
  if (pressed) {
    if (left_pressed && goo_balls.hovered && !held) pick_up(x, y, left_pressed, right_pressed);
    return;
  }
  if (held) drop();
}

void TowerGame::pick_up(float x, float y, bool left_pressed, bool right_pressed) {
  GooBall* goo = goo_balls.hovered;
  goo->state = GOO_HELD;
  play_game_sample(SQUEAK_FIRST_SLOT + random_int(SQUEAK_COUNT));
  held = goo;
  held->set_x(x);
  held->set_y(y);
  held->active = false;
  for (Spring** preview : {&preview_a, &preview_b}) {
    auto* spring = new Spring();
    spring->stiffness = PLAYER_SPRING_STIFFNESS;
    spring->active = false;
    spring->attach(held, held);  // aimed at the tower by the drag rule below
    tower.springs.add(spring);
    *preview = spring;
  }
  on_drag(x, y, left_pressed, right_pressed);
}

void TowerGame::drop() {
  GooBall* goo = held;
  held = nullptr;
  if (goo->hidden) {
    // Bridge: preview A, which already joins the two tower balls, takes the goo ball's place.
    settle_previews();
    goo_balls.remove_ball(goo);
    return;
  }
  if (preview_a->hidden && preview_b->hidden) {
    // Out of reach: let go, it falls from here.
    goo->active = true;
    goo->state = GOO_FALLING;
    settle_previews();
    return;
  }
  // A new tower ball where the goo ball was, hung on both previews.
  auto* ball = new PointMass();
  copy_body(*goo, *ball);
  ball->active = true;
  tower.balls.add(ball);
  preview_a->attach(preview_a->end_a, ball);
  preview_b->attach(preview_b->end_a, ball);
  settle_previews();
  goo_balls.remove_ball(goo);  // nothing points at it any more
  if (ball->y > tower.max_height) {
    FloatingTextList::instance()->add(ball->x, ball->y, "%.1f meters!", ball->y);
    play_game_sample(WIN_FIRST_SLOT + random_int(WIN_COUNT));
  }
}

// A hidden preview is discarded; a shown one becomes a permanent spring at its current length.
void TowerGame::settle_previews() {
  for (Spring** preview : {&preview_a, &preview_b}) {
    Spring* spring = *preview;
    *preview = nullptr;
    if (spring->hidden) {
      tower.springs.remove(spring);
    } else {
      spring->rest_length = spring->length();
      spring->active = true;
    }
  }
}
