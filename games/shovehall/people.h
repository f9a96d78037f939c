// The crowd of the hall: people in a 10 x 10 grid of floor cells, their walls, walk and burning
// push, the shove away from a chosen person, the walk home, and how singing and fire spread.
// Free of GL and audio: times are milliseconds, randomness comes from rand() through random_int.
#pragma once

#include <array>
#include <vector>

#include "vec3.h"

enum PersonState : int { IDLE = 0, ARMED = 1, SINGING = 2, BURNING = 3 };
enum ViewMode : int { FREE = 0, ZOOMED = 1, FLYING = 2 };

constexpr int CROWD_SIZE = 500;

// The floor the people stand on, and its grid.
constexpr float HALL_X_MIN = -100.0f;
constexpr float HALL_X_MAX = 100.0f;
constexpr float HALL_Z_MIN = 0.0f;
constexpr float HALL_Z_MAX = 100.0f;
constexpr int GRID_SIDE = 10;
constexpr int CELL_COUNT = GRID_SIDE * GRID_SIDE;

// Movement (units per ms and per ms²).
constexpr float WALK_SPEED = 0.01f;
constexpr float WALK_ARRIVAL = 0.5f;       // a walker this close to its target (on the floor) stops
constexpr float WALK_MAX_FROM_HOME = 25.0f;
constexpr float BURN_PUSH = 1e-6f;         // force per unit of separation from each cell mate
constexpr float DAMPING = 0.001f;
constexpr float SHOVE_LENGTH = 200.0f;     // a person at distance d is shoved 200 / d away

// Spreading: timers in ms, their rates per ms, and the neighbourhood.
constexpr float SING_TIMER_RATE = 0.07f;
constexpr float FIRE_TIMER_RATE = 0.01f;
constexpr float NEIGHBOUR_DIST_SQ = 80.0f;
constexpr float FIRE_RECHECK_BASE = 5000.0f;
constexpr float SING_RECHECK_BASE = 500.0f;

struct Person {
  PersonState state = IDLE;
  int column = 0, row = 0;
  int gun_side = 0;
  int face_tone = 0, body_tone = 0;
  int mouth_image = 1;
  Vec3 body_size{2, 9, 3};
  Vec3 face_size{3, 3, 3};
  float bob_phase = 0, bob_rate = 0;
  Vec3 position, body_position, mouth_offset{0, 1, 0}, home;
  Vec3 force, velocity, target;
  Vec3 fire_size{4, 7.5f, 1};
  Vec3 mouth_size;
  float fire_timer = 0, sing_timer = 0;
  int fire_animation = 0;
  bool walking = false;
  float mass = 1;

  // The draws of a new person, in their fixed order, then the tone's face adjustment.
  void create(int face_tone, int body_tone);
};

// Flames in ten rhythms: a person draws the current frame of its animator.
struct FireAnimator {
  int frame_duration = 40;  // ms
  float timer = 0;
  int frame = 0;
  void update(float dt);
};

// Cell (column, row) of a floor position, always inside the grid.
int cell_column(float x);
int cell_row(float z);

class Crowd {
 public:
  // Draws the animators' rhythms, then creates `count` people with their tones (prints the
  // two start-up lines). Drops any earlier crowd.
  void create(int count = CROWD_SIZE);

  // Every person, cells in index order (see update_people in people.cpp for the visiting rule).
  void update_people(float dt, ViewMode mode, float music_level);
  void update_animators(float dt);

  // Picks the person nearest to a floor point and shoves every other one away. Returns false
  // (no one chosen) when the point's cell is empty.
  bool choose_person(Vec3 point);
  void send_home();

  std::vector<Person*>& cell(int column, int row) { return cells_[column * GRID_SIDE + row]; }
  const std::vector<Person*>& cell_at(int index) const { return cells_[index]; }
  std::vector<Person>& people() { return people_; }
  const std::vector<Person>& people() const { return people_; }
  // Moves a person to a new position (body follows) and into the cell of that position (tests).
  void place(Person& p, Vec3 position);

  Person* chosen = nullptr;
  bool flying_in = false;
  bool flying_home = false;
  float flight_speed = 0.03f;  // units per ms
  float home_speed = 0.003f;   // fraction per ms
  std::array<FireAnimator, 10> animators;

 private:
  void update_person(Person& p, int k, float dt, ViewMode mode, float music_level);
  void fire_check(Person& p);
  void sing_check(Person& p);
  void move_to_cell(Person& p, int k);
  // The spreaders of each cell, counted afresh for every update of the crowd and kept up to date
  // through it: a check with no one of the spreading state near skips its scan.
  void count_spreaders();
  void count(const Person& p, int cell_index, int change);
  void become(Person& p, PersonState state);

  std::vector<Person> people_;  // fixed once created: the cells point into it
  std::array<std::vector<Person*>, CELL_COUNT> cells_;
  std::array<int, CELL_COUNT> singing_in_cell_{};
  std::array<int, CELL_COUNT> burning_in_cell_{};
};
