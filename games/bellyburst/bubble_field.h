// The belly's bubbles: spawning, fixed steps at 2.75 times real time, the contact pass (same
// kinds merge, different kinds push apart), the walls, bursts by growth and by kind, the
// selection and the paid click.
#pragma once

#include "frame_cues.h"
#include "bubble.h"
#include "bursts.h"
#include "chain_score.h"
#include "masses.h"

constexpr float SIM_SPEED = 2.75f;
constexpr float SIM_STEP = 1.0f / 45.0f;
constexpr int MAX_BUBBLES = 135;
constexpr float BURST_MASS = 4.5f;

// The inside of the body; there is no ceiling.
constexpr float BELLY_FLOOR = 0.406f;
constexpr float BELLY_LEFT = -3.4297f;
constexpr float BELLY_RIGHT = 1.118f;
constexpr float WALL_BOUNCE = -0.45f;

// Bubbles of different kinds push apart as a spring of rest length r1 + r2.
constexpr float PUSH_STIFFNESS = 2.7f * 300.0f;  // 810 per unit of overlap
constexpr float PUSH_DAMPING = 16.0f;

constexpr float CLICK_COST_PER_MASS = 100.0f;

class BubbleField {
 public:
  BubbleField(ChainScore& score, BurstList& bursts, FrameCues& cues)
      : score(score), bursts(bursts), cues(cues) {}

  void step_field(float dt);
  void fixed_step();
  void spawn_bubble();
  void resolve_contacts();
  void burst_bubble(BellyBubble* bubble);
  void burst_kind(int kind);
  // The bubble nearest to (x, y); the earlier one wins a tie; null when the belly is empty.
  BellyBubble* pick_nearest_bubble(float x, float y) const;
  void click_pop(float x, float y);
  void remove(BellyBubble* bubble);  // destroys it and forgets it as the selection

  int count() const { return bubbles.count(); }
  BellyBubble* at(int i) const { return bubbles.at(i); }

  OwningList<BellyBubble> bubbles;  // creation order; the list's sprite is the bubble picture
  BellyBubble* selected = nullptr;
  double clock = 0.0;  // real seconds of play: the glow pulse and the ring's turning
  float accumulator = 0.0f;

 private:
  void push_apart(BellyBubble& p, BellyBubble& q, float dx, float dy, float d, float s);
  void merge(int p, int q);
  // Steps, walls and bursts every bubble once, in list order, whatever the bursts remove.
  void step_all();

  ChainScore& score;
  BurstList& bursts;
  FrameCues& cues;
};

// Keeps a stepped bubble inside the belly, bouncing off the floor and the side walls.
void apply_walls(BellyBubble& bubble);
