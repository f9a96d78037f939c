// The frame step and the routing of pointer events: the panel sees every event first; a press it
// takes never reaches the herd, every release does.
#include "primordia_game.h"

#include <memory>

#include "state_hash.h"
#include "world.h"

namespace {

// World positions of the two smoke plumes' origins; entry i becomes smoke[i]'s origin in
// start_herd.
struct SmokeVent {
  float x, y;
};
const SmokeVent SMOKE_VENTS[2] = {{6.0f, 3.855f}, {6.59f, 3.719f}};

// Created on the first call to primordia_game(); reset_primordia_game() destroys the old game, so
// a reference taken before a reset refers to a destroyed object.
std::unique_ptr<PrimordiaGame> g_game;

}  // namespace

// Both plumes get SMOKE_SLOTS slots here; their origin, motion and look are set later in
// start_herd.
PrimordiaGame::PrimordiaGame() : smoke{ParticleRing(SMOKE_SLOTS), ParticleRing(SMOKE_SLOTS)} {}

void PrimordiaGame::setup_panel() { panel.setup(); }

// The herd is populated first, then each plume is set to rise: upward start velocity 1 and upward
// acceleration 0.5, black at a quarter alpha.
void PrimordiaGame::start_herd() {
  population.populate();
  for (int i = 0; i < 2; ++i) {
    ParticleRing& r = smoke[i];
    r.origin_x = SMOKE_VENTS[i].x;
    r.origin_y = SMOKE_VENTS[i].y;
    r.start_velocity_x = 0;
    r.start_velocity_y = 1;
    r.acceleration_x = 0;
    r.acceleration_y = 0.5f;
    r.jitter = 0.1f;
    r.rate = 40;
    r.color[0] = r.color[1] = r.color[2] = 0;
    r.color[3] = 0.25f;
    r.size = 1.25f;
    r.orient_along_velocity = false;
  }
}

// The sway clock only advances here, so the tree sways with play time; the panel runs before the
// herd and the plumes after it.
void PrimordiaGame::step(float dt) {
  World::instance()->sway_clock += dt;
  panel.update(dt);
  population.update(dt);
  smoke[0].update(dt);
  smoke[1].update(dt);
}

// Motion goes to the herd and then the panel; unlike a press, the panel never keeps it from the
// herd.
void PrimordiaGame::on_drag(float x, float y, bool left_held, bool right_only) {
  population.on_motion(x, y, left_held, right_only);
  panel.on_pointer_move(x, y, left_held, right_only);
}

// The panel goes first so the herd sees this click's tool and autolife state. A press the panel
// handled ends here; a release always reaches the herd, even over the panel.
void PrimordiaGame::on_click(float x, float y, bool left_pressed, bool right_pressed, bool pressed) {
  const bool handled = panel.click(x, y, left_pressed, right_pressed, pressed, population.cues);
  // Copied on every click, including clicks off the panel, where it is unchanged.
  population.autolife_on = panel.autolife_on;
  if (pressed && handled) return;
  population.on_button(x, y, left_pressed, right_pressed, pressed, panel.selected);
}

PrimordiaGame& primordia_game() {
  if (!g_game) g_game = std::make_unique<PrimordiaGame>();
  return *g_game;
}

void reset_primordia_game() { g_game = std::make_unique<PrimordiaGame>(); }

// The order of adds is part of the hash: creatures in live order, then the tools. The two pointers
// count only as set or unset, since addresses differ between runs. Every smoke slot follows, used
// or not.
uint64_t PrimordiaGame::state_hash() const {
  StateHash h;
  for (const std::unique_ptr<Creature>& c : population.live) {
    h.add(c->x).add(c->y).add(c->target_x).add(c->target_y).add(c->state).add(c->state_timer);
    h.add(c->age).add(c->growth).add(c->phase).add(c->blink_timer).add(c->wave_timer);
    h.add(c->genome.tint_r).add(c->genome.tint_g).add(c->genome.tint_b).add(c->genome.leg_length);
    h.add(c->genome.eye_count).add(c->genome.arm_count).add(c->genome.leg_count);
  }
  h.add(population.tool).add(population.autolife_on).add(population.autolife_timer);
  h.add(population.dragged != nullptr).add(population.first_partner != nullptr);
  h.add(panel.selected).add(panel.autolife_on);
  for (const ParticleRing& ring : smoke) {
    for (const RingParticle& p : ring.slots) h.add(p.x).add(p.y).add(p.size);
  }
  return h.value();
}
