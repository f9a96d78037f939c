// The herd's step: autolife, creature updates, removal of the dead, the depth sort; the tools'
// pointer handling; mating with crossover and mutation.
#include "population.h"

#include <algorithm>

#include "utility.h"

namespace {

constexpr float CHILD_SPREAD = 1.5f;   // later children stand within this of the base point
constexpr float CHILD_FRONT = 0.25f;   // children stand this far in front of the first parent

bool coin() { return random_int(2) != 0; }  // false: the first parent, true: the second

// Adds random_near(0, d) to a gene.
void drift(float& gene, float d) { gene += random_near(0, d); }

}  // namespace

void crossover(const Creature& a, const Creature& b, Creature& child) {
  const Genome& ga = a.genome;
  const Genome& gb = b.genome;
  Genome& g = child.genome;
  const Genome* p = coin() ? &gb : &ga;
  g.tint_r = p->tint_r;
  g.tint_g = p->tint_g;
  g.tint_b = p->tint_b;
  p = coin() ? &gb : &ga;
  g.arm_count = p->arm_count;
  std::copy(p->arms, p->arms + MAX_ARMS, g.arms);
  p = coin() ? &gb : &ga;
  g.leg_count = p->leg_count;
  std::copy(p->legs, p->legs + MAX_LEGS, g.legs);
  g.leg_length = (coin() ? gb : ga).leg_length;
  p = coin() ? &gb : &ga;
  std::copy(p->body_outline, p->body_outline + OUTLINE_POINTS, g.body_outline);
  g.bob_rate = (coin() ? gb : ga).bob_rate;
  p = coin() ? &gb : &ga;
  g.head_offset_x = p->head_offset_x;
  g.head_offset_y = p->head_offset_y;
  p = coin() ? &gb : &ga;
  std::copy(p->head_outline, p->head_outline + OUTLINE_POINTS, g.head_outline);
  g.eye_count = (coin() ? gb : ga).eye_count;
  for (int i = 0; i < g.eye_count && i < MAX_EYES; ++i) {
    EyeShape& e = g.eyes[i];
    const EyeShape* s = &(coin() ? gb : ga).eyes[i];
    e.x = s->x;
    e.y = s->y;
    s = &(coin() ? gb : ga).eyes[i];
    e.width = s->width;
    e.height = s->height;
    e.angle = (coin() ? gb : ga).eyes[i].angle;
    s = &(coin() ? gb : ga).eyes[i];
    e.pupil_offset_x = s->pupil_offset_x;
    e.pupil_offset_y = s->pupil_offset_y;
    s = &(coin() ? gb : ga).eyes[i];
    e.pupil_width = s->pupil_width;
    e.pupil_height = s->pupil_height;
  }
  child.mesh_dirty = true;
}

void mutate(Creature& child) {
  Genome& g = child.genome;
  for (float* tint : {&g.tint_r, &g.tint_g, &g.tint_b}) {
    drift(*tint, 0.1f);
    *tint = std::max(std::min(*tint, 1.0f), 0.0f);
  }
  for (int i = 0; i < g.arm_count && i < MAX_ARMS; ++i) {
    drift(g.arms[i].length, 0.1f);
    g.arms[i].length = std::clamp(g.arms[i].length, 0.05f, 0.75f);
  }
  // The leg length also has a ceiling: with (leg length + head offset y) x growth above 5.4 a
  // creature carried by its head would sink without end, as its depth scale grows with each step
  // towards the front. Head offset y is at most 2, so 3 keeps that sum at 5 or less.
  drift(g.leg_length, 0.5f);
  g.leg_length = std::clamp(g.leg_length, 0.15f, LEG_LENGTH_MAX);
  drift(g.bob_rate, 0.1f);
  g.bob_rate = std::max(g.bob_rate, 1.0f);
  drift(g.head_offset_x, 0.1f);
  g.head_offset_x = std::clamp(g.head_offset_x, -1.0f, 1.0f);
  drift(g.head_offset_y, 0.1f);
  g.head_offset_y = std::clamp(g.head_offset_y, 0.15f, 2.0f);
  for (int i = 0; i < g.eye_count && i < MAX_EYES; ++i) {
    EyeShape& e = g.eyes[i];
    drift(e.x, 0.05f);
    drift(e.y, 0.05f);
    drift(e.width, 0.05f);
    drift(e.height, 0.05f);
    e.width = std::max(e.width, 0.1f);
    e.height = std::max(e.height, 0.1f);
    drift(e.angle, 2);
    drift(e.pupil_width, 0.1f);
    e.pupil_width = std::max(e.pupil_width, 0.1f);
    e.pupil_height = e.pupil_width;
  }
  child.mesh_dirty = true;
}

Creature* CreaturePopulation::add(std::unique_ptr<Creature> c) {
  live.push_back(std::move(c));
  return live.back().get();
}

void CreaturePopulation::populate() {
  for (int i = 0; i < STARTING_HERD; ++i) {
    auto c = std::make_unique<Creature>();
    c->randomize_shape();
    c->set_x(random_between(MEADOW_LEFT, MEADOW_RIGHT));
    c->set_y(random_between(MEADOW_FRONT, MEADOW_BACK));
    c->age = random_float(30);
    add(std::move(c));
  }
}

int CreaturePopulation::adult_count() const {
  return static_cast<int>(std::count_if(live.begin(), live.end(), [](const auto& c) {
    return is_pickable(c->state) && c->age > ADULT_AGE;
  }));
}

void CreaturePopulation::update(float dt) {
  if (autolife_on) step_autolife(dt);
  for (auto& c : live) c->update(dt, cues);
  remove_dead();
  sort_back_to_front();
  ring_angle += RING_SPIN * dt;
}

// A dead creature is freed at once: its meshes go to the next draw to be deleted, and every tool
// reference that names it is cleared, so none outlives it.
void CreaturePopulation::remove_dead() {
  auto dead = [](const std::unique_ptr<Creature>& c) { return c->state == CREATURE_DEAD; };
  for (auto& c : live) {
    if (!dead(c)) continue;
    for (unsigned list : {c->head_list, c->body_list}) {
      if (list != 0) lists_to_free.push_back(list);
    }
    forget(c.get());
  }
  live.erase(std::remove_if(live.begin(), live.end(), dead), live.end());  // keeps the order
}

void CreaturePopulation::forget(const Creature* c) {
  for (Creature** ref : {&hovered, &dragged, &first_partner, &second_partner}) {
    if (*ref == c) *ref = nullptr;
  }
}

// Bubble sort, farthest (largest y) first: only a strictly larger y moves forward, so equal
// depths keep their order. The list is nearly sorted from the previous frame.
void CreaturePopulation::sort_back_to_front() {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (size_t i = 1; i < live.size(); ++i) {
      if (live[i]->y > live[i - 1]->y) {
        std::swap(live[i], live[i - 1]);
        swapped = true;
      }
    }
  }
}

Creature* CreaturePopulation::adult_from(int start, const Creature* other) const {
  const int n = count();
  for (int k = 0; k < n; ++k) {
    Creature* c = live[static_cast<size_t>((start + k) % n)].get();
    if (c != other && is_pickable(c->state) && c->age > ADULT_AGE) return c;
  }
  return nullptr;
}

void CreaturePopulation::step_autolife(float dt) {
  autolife_timer += dt;
  if (autolife_timer < AUTOLIFE_PERIOD) return;
  if (count() >= AUTOLIFE_CAP) return;  // the timer runs on: the next frame with room mates
  if (adult_count() < 2) return;
  Creature* first = adult_from(random_int(count()), nullptr);
  Creature* second = adult_from(random_int(count()), first);
  mate_pair(*first, *second);
  autolife_timer = 0;
}

void CreaturePopulation::mate_pair(Creature& a, Creature& b) {
  const float base_x = a.x;
  const float base_y = a.y - CHILD_FRONT;
  const int n = random_int(3) + 2;
  for (int i = 0; i < n; ++i) {
    auto child = std::make_unique<Creature>();
    child->randomize_shape();  // replaced below, gene group by gene group
    if (i == 0) {
      child->set_x(base_x);
    } else {
      child->set_x(random_near(base_x, CHILD_SPREAD));
    }
    child->set_y(base_y);
    crossover(a, b, *child);
    mutate(*child);
    child->age = 0;
    add(std::move(child));
  }
}

Creature* CreaturePopulation::pick_nearest(float x, float y) const {
  Creature* best = nullptr;
  double best_d = 0;
  for (const auto& c : live) {
    if (!is_pickable(c->state)) continue;
    const double d = dist_sq(c->head_x(), c->head_y(), x, y);
    if (!best || d < best_d) {
      best = c.get();
      best_d = d;
    }
  }
  return best;
}

bool CreaturePopulation::under_pointer(const Creature* c, float x, float y) const {
  return c && dist_sq(c->head_x(), c->head_y(), x, y) < PICK_RADIUS_SQ;
}

void CreaturePopulation::set_hover(Creature* c) {
  if (hovered && is_pickable(hovered->state)) hovered->enter(CREATURE_IDLE);
  hovered = c;
}

void CreaturePopulation::release_partner_heart(Creature*& partner, bool idle) {
  if (!partner) return;
  partner->heart_shown = false;
  if (idle) partner->enter(CREATURE_IDLE);
}

void CreaturePopulation::take_up_tool(ToolMode panel_tool) {
  if (tool == panel_tool) return;
  tool = panel_tool;
  release_partner_heart(first_partner, true);  // the references themselves stay set
  release_partner_heart(second_partner, true);
}

void CreaturePopulation::on_motion(float x, float y, bool left_held, bool right_held) {
  switch (tool) {
    case TOOL_MOVE:
      move_tool_motion(x, y, left_held, right_held);
      break;
    case TOOL_KILL:
      kill_tool_motion(x, y, left_held || right_held);
      break;
    case TOOL_MATE:
      mate_tool_motion(x, y, left_held, right_held);
      break;
  }
}

void CreaturePopulation::move_tool_motion(float x, float y, bool left_held, bool right_held) {
  if (left_held) {
    if (dragged) dragged->set_head_position(x, y);
    return;
  }
  if (right_held) return;
  Creature* c = pick_nearest(x, y);
  if (!c) return;
  set_hover(under_pointer(c, x, y) ? c : nullptr);
}

void CreaturePopulation::kill_tool_motion(float x, float y, bool any_held) {
  if (any_held) return;
  Creature* c = pick_nearest(x, y);
  if (!c) return;
  if (!under_pointer(c, x, y)) {
    set_hover(nullptr);
  } else if (c != hovered) {
    set_hover(c);
    c->enter(CREATURE_HELD);  // it squirms under the finger
    cues.sound(SLOT_SQUIRM + random_int(SQUIRM_COUNT));
  }
}

void CreaturePopulation::mate_tool_motion(float x, float y, bool left_held, bool right_held) {
  if (left_held) {
    release_partner_heart(second_partner, true);
    second_partner = nullptr;
    Creature* c = pick_nearest(x, y);  // no radius: the nearest one is the partner
    if (c && c != first_partner) {
      second_partner = c;
      c->enter(CREATURE_HELD);
      c->heart_shown = true;
    }
    return;
  }
  if (right_held) return;
  if (first_partner) first_partner->heart_shown = false;
  first_partner = second_partner = nullptr;
  Creature* c = pick_nearest(x, y);
  if (!c) return;
  if (under_pointer(c, x, y)) {
    first_partner = c;
    set_hover(c);
    c->enter(CREATURE_HELD);
    c->heart_shown = true;
  } else {
    set_hover(nullptr);
  }
}

void CreaturePopulation::on_button(float, float, bool left_press, bool, bool press,
                                   ToolMode panel_tool) {
  take_up_tool(panel_tool);
  switch (tool) {
    case TOOL_MOVE:
      if (!press) {
        if (dragged) dragged->enter(CREATURE_IDLE);
        dragged = nullptr;
      } else if (left_press) {
        dragged = hovered;
        if (dragged) {
          set_hover(dragged);
          dragged->enter(CREATURE_HELD);
          cues.sound(SLOT_SQUIRM + random_int(SQUIRM_COUNT));
        }
      }
      break;
    case TOOL_KILL:
      if (press && left_press && hovered) {
        Creature* victim = hovered;
        victim->enter(CREATURE_SQUASHED);
        set_hover(nullptr);  // leaves the crushed creature alone
        cues.sound(SLOT_SQUISH + random_int(SQUISH_COUNT));
      }
      break;
    case TOOL_MATE:
      if (!press) {
        if (first_partner && second_partner) mate_pair(*first_partner, *second_partner);
        release_partner_heart(first_partner, false);
        release_partner_heart(second_partner, false);
        first_partner = second_partner = nullptr;
      }
      break;
  }
}
