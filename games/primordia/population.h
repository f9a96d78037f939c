// The herd: its creatures kept back to front, the hover ring, the move, kill and mate tools,
// mating with crossover and mutation, autolife and the removal of the dead. Free of GL: the
// draw code (population_draw.cpp) builds and frees the creatures' display lists.
#pragma once

#include <memory>
#include <vector>

#include "creature.h"
#include "frame_cues.h"

enum ToolMode : int { TOOL_MOVE = 0, TOOL_KILL = 1, TOOL_MATE = 2 };

constexpr float PICK_RADIUS_SQ = 1.0f;  // to the head centre
constexpr float AUTOLIFE_PERIOD = 3.0f;
constexpr int AUTOLIFE_CAP = 18;        // autolife waits while the herd is this large
constexpr float ADULT_AGE = 15.0f;
constexpr int STARTING_HERD = 18;
constexpr float RING_SPIN = 216.0f;     // degrees per second
constexpr float LEG_LENGTH_MAX = 3.0f;  // mutation ceiling (see mutate)

// Genes passed from two parents to a child, then drifted.
void crossover(const Creature& a, const Creature& b, Creature& child);
void mutate(Creature& child);

class CreaturePopulation {
 public:
  void populate();  // the starting herd
  void update(float dt);
  void draw();      // population_draw.cpp

  void on_motion(float x, float y, bool left_held, bool right_held);
  void on_button(float x, float y, bool left_press, bool right_press, bool press, ToolMode panel_tool);

  void set_hover(Creature* c);
  Creature* pick_nearest(float x, float y) const;
  bool under_pointer(const Creature* c, float x, float y) const;
  void mate_pair(Creature& a, Creature& b);
  Creature* add(std::unique_ptr<Creature> c);  // appends at the end of the live list

  int count() const { return static_cast<int>(live.size()); }
  int adult_count() const;

  std::vector<std::unique_ptr<Creature>> live;  // back to front
  Creature* hovered = nullptr;
  double ring_angle = 0;  // degrees, growing for the whole session
  float autolife_timer = 0;

  // Tool state.
  ToolMode tool = TOOL_MOVE;
  Creature* dragged = nullptr;
  Creature* first_partner = nullptr;
  Creature* second_partner = nullptr;
  bool autolife_on = true;

  unsigned ring_list = 0;               // selection ring sprite (set by the app)
  std::vector<unsigned> lists_to_free;  // meshes of removed creatures, freed by the next draw
  FrameCues cues;                        // sounds asked for since the app last played them

 private:
  void step_autolife(float dt);
  void remove_dead();
  void forget(const Creature* c);
  void sort_back_to_front();
  void take_up_tool(ToolMode panel_tool);
  void move_tool_motion(float x, float y, bool left_held, bool right_held);
  void kill_tool_motion(float x, float y, bool any_held);
  void mate_tool_motion(float x, float y, bool left_held, bool right_held);
  void release_partner_heart(Creature*& partner, bool idle);
  Creature* adult_from(int start, const Creature* other) const;
};
