// The crowd's rules: creation, the per-person step (walls, burning push, walk, free motion, cell
// moves, the fire and sing checks, the singing mouth), the shove and the walk home.
#include "people.h"

#include <algorithm>
#include <cstdio>

#include "utility.h"

namespace {

constexpr float NO_CHOICE_DISTANCE = 100000.0f;
constexpr float MIN_MASS = 1e-6f;
constexpr float MIN_DIST_SQ = 1e-6f;  // coincident neighbours count as very close, not infinite

// The mouth opens with the music: N = min(3 x level, 0.5).
constexpr float MOUTH_LEVEL_GAIN = 3.0f;
constexpr float MOUTH_MAX_OPEN = 0.5f;
constexpr float MOUTH_MAX_WIDTH = 0.55f;
constexpr float MOUTH_DEPTH = 0.35f;

Vec3 clamp_to_floor(Vec3 v) {
  v.x = std::clamp(v.x, HALL_X_MIN, HALL_X_MAX);
  v.z = std::clamp(v.z, HALL_Z_MIN, HALL_Z_MAX);
  return v;
}

// Sums of 1/d² over the singing and the burning people near `p` among `others`.
struct Presence {
  float singing = 0;
  float burning = 0;
  void add(const Person& p, const std::vector<Person*>& others) {
    for (const Person* q : others) {
      if (q == &p) continue;
      const float d2 = length_sq(q->position - p.position);
      if (d2 >= NEIGHBOUR_DIST_SQ) continue;
      const float w = 1.0f / std::max(d2, MIN_DIST_SQ);
      if (q->state == SINGING) singing += w;
      if (q->state == BURNING) burning += w;
    }
  }
};

}  // namespace

void Person::create(int face, int body) {
  face_tone = face;
  body_tone = body;
  position.x = (random_int(20000) - 10000) * 0.01f;
  position.z = random_int(10000) * 0.01f;
  bob_rate = random_int(1000) * 0.001f;
  bob_phase = random_int(10000) * 0.1f;
  gun_side = random_int(1000) % 2;
  fire_timer = random_int(10000) * 0.1f;
  sing_timer = random_int(10000) * 0.1f;
  fire_animation = random_int(10);
  fire_size = random_int(10000) % 2 == 0 ? Vec3{4, 7.5f, 1} : Vec3{4, 6.5f, -1};
  body_position = {position.x, -10, position.z};
  home = position;
  target = position;

  // Faces of tones 1 and 2 are drawn taller and sit lower; the mouth follows each face.
  switch (face_tone) {
    case 1:
      face_size = {3, 4, 3};
      position.y = -1.5f;
      mouth_offset = {0, 2, 0};
      break;
    case 2:
      face_size = {3, 4, 3};
      position.y = -2.5f;
      mouth_offset = {0, 0.5f, 0};
      break;
    case 3:
    case 4:
    case 5:
      mouth_offset = {0, 2, 0};
      break;
    default:
      break;
  }
}

void FireAnimator::update(float dt) {
  timer += dt;
  if (timer > frame_duration) {
    frame = (frame + 1) % 5;
    timer = 0;
  }
}

int cell_column(float x) {
  if (x == HALL_X_MAX) x -= 0.1f;
  return std::clamp(static_cast<int>((x + 100) * 1000 * 0.00005f), 0, GRID_SIDE - 1);
}

int cell_row(float z) {
  if (z == HALL_Z_MAX) z -= 0.1f;
  return std::clamp(static_cast<int>(z * 1000 * 0.0001f), 0, GRID_SIDE - 1);
}

void Crowd::create(int count) {
  std::printf("PUSHING PEOPLE\n");
  for (FireAnimator& a : animators) a = FireAnimator{random_int(60) + 40};
  for (auto& c : cells_) c.clear();
  people_.assign(count, Person{});
  chosen = nullptr;
  flying_in = false;
  flying_home = false;
  for (Person& p : people_) {
    // Neighbouring tones: a dark base gives darker or equal tones, a light one lighter.
    const int base = random_int(6);
    int body, face;
    if (base < 3) {
      body = std::max(base - random_int(3), 0);
      face = std::max(base - random_int(3), 0);
    } else {
      body = std::min(base + random_int(3), 5);
      face = std::min(base + random_int(3), 5);
    }
    p.create(face, body);
    p.column = cell_column(p.position.x);
    p.row = cell_row(p.position.z);
    cell(p.column, p.row).push_back(&p);
  }
  std::printf("PUSHED PEOPLE\n");
  std::fflush(stdout);
}

void Crowd::place(Person& p, Vec3 position) {
  auto& old_cell = cell(p.column, p.row);
  old_cell.erase(std::find(old_cell.begin(), old_cell.end(), &p));
  p.body_position = p.body_position + (position - p.position);
  p.position = position;
  p.column = cell_column(position.x);
  p.row = cell_row(position.z);
  cell(p.column, p.row).push_back(&p);
}

void Crowd::move_to_cell(Person& p, int k) {
  const int column = cell_column(p.position.x);
  const int row = cell_row(p.position.z);
  if (column == p.column && row == p.row) return;
  auto& old_cell = cell(p.column, p.row);
  old_cell.erase(old_cell.begin() + k);
  count(p, p.column * GRID_SIDE + p.row, -1);
  p.column = column;
  p.row = row;
  cell(column, row).push_back(&p);
  count(p, column * GRID_SIDE + row, 1);
}

void Crowd::count_spreaders() {
  singing_in_cell_.fill(0);
  burning_in_cell_.fill(0);
  for (const Person& p : people_) count(p, p.column * GRID_SIDE + p.row, 1);
}

void Crowd::count(const Person& p, int cell_index, int change) {
  if (p.state == SINGING) singing_in_cell_[cell_index] += change;
  if (p.state == BURNING) burning_in_cell_[cell_index] += change;
}

void Crowd::become(Person& p, PersonState state) {
  const int index = p.column * GRID_SIDE + p.row;
  count(p, index, -1);
  p.state = state;
  count(p, index, 1);
}

void Crowd::update_person(Person& p, int k, float dt, ViewMode mode, float music_level) {
  p.force = {};
  bool has_candidate = false;
  bool moved = false;
  Vec3 candidate, candidate_body;

  // Walls: a person on the border bounces its velocity back into the hall.
  const Vec3 pos = p.position;
  if (pos.x <= HALL_X_MIN || pos.x >= HALL_X_MAX || pos.z <= HALL_Z_MIN || pos.z >= HALL_Z_MAX) {
    moved = true;
    Vec3 n{0, 0, -1};
    if (pos.x <= HALL_X_MIN) n = {-1, 0, 0};
    else if (pos.x >= HALL_X_MAX) n = {1, 0, 0};
    else if (pos.z >= HALL_Z_MAX) n = {0, 0, 1};
    p.velocity -= n * (2 * dot(p.velocity, n));
    candidate = p.position + p.velocity * dt;
    candidate_body = p.body_position + p.velocity * dt;
    has_candidate = true;
  }

  // A burning person is pushed off every cell mate.
  if (p.state == BURNING && mode == FREE) {
    const auto& mates = cell(p.column, p.row);
    for (int i = 0; i < static_cast<int>(mates.size()); ++i) {
      if (i != k) p.force += (p.position - mates[i]->position) * BURN_PUSH;
    }
  }

  // Walking: straight over the floor at a fixed speed. Arrival is judged on the floor (x and z):
  // faces sit below the reference height while homes stay at y = 0.
  if (p.walking) {
    moved = true;
    const float d = floor_distance(p.target, p.position);
    if (d < WALK_ARRIVAL) {
      p.walking = false;
    } else {
      const Vec3 u{(p.target.x - p.position.x) / d, 0, (p.target.z - p.position.z) / d};
      const float step = std::min(WALK_SPEED * dt, d);  // a long frame ends on the target
      candidate = p.position + u * step;
      candidate_body = p.body_position + u * step;
      has_candidate = true;
      // A shove ends 25 from home; the walk home always arrives, from wherever the fire has
      // pushed the person.
      const bool going_home = p.target == p.home;
      if (!going_home && length(candidate - p.home) > WALK_MAX_FROM_HOME) p.walking = false;
    }
  }

  p.force -= p.velocity * DAMPING;

  // Free motion, on the floor only.
  if (!moved) {
    p.force.y = 0;
    const Vec3 a = p.force / std::max(p.mass, MIN_MASS);
    const Vec3 shift = p.velocity * dt + a * (0.5f * dt * dt);
    candidate = p.position + shift;
    candidate_body = p.body_position + shift;
    p.velocity += a * dt;
    has_candidate = true;
  }

  if (has_candidate && !(candidate == p.position)) {
    p.position = clamp_to_floor(candidate);
    p.body_position = clamp_to_floor(candidate_body);
    move_to_cell(p, k);
  }

  p.sing_timer -= dt * SING_TIMER_RATE;
  p.fire_timer -= dt * FIRE_TIMER_RATE;
  if (p.fire_timer < 0 && mode == FREE) fire_check(p);
  if (p.sing_timer < 0 && mode == FREE) sing_check(p);

  if (p.state == SINGING) {
    const float n = std::min(MOUTH_LEVEL_GAIN * music_level, MOUTH_MAX_OPEN);
    p.mouth_size = {std::min(1 - n, MOUTH_MAX_WIDTH), n, MOUTH_DEPTH};
  }
}

// Fire spreads within the cell: the person burns when burning neighbours weigh at least as much
// as singing ones. Otherwise the timer stays run out and the check repeats every update.
void Crowd::fire_check(Person& p) {
  const int others_burning = burning_in_cell_[p.column * GRID_SIDE + p.row] - (p.state == BURNING);
  if (others_burning == 0) return;  // the burning sum would be 0
  Presence near;
  near.add(p, cell(p.column, p.row));
  if (near.burning != 0 && near.burning >= near.singing) {
    become(p, BURNING);
    p.fire_timer = random_int(100000) * 0.1f + FIRE_RECHECK_BASE;
  }
}

// Song spreads over the 3 x 3 cells around the person's cell.
void Crowd::sing_check(Person& p) {
  const int first_column = std::max(p.column - 1, 0), last_column = std::min(p.column + 1, GRID_SIDE - 1);
  const int first_row = std::max(p.row - 1, 0), last_row = std::min(p.row + 1, GRID_SIDE - 1);
  int others_singing = -(p.state == SINGING);
  for (int c = first_column; c <= last_column; ++c) {
    for (int r = first_row; r <= last_row; ++r) others_singing += singing_in_cell_[c * GRID_SIDE + r];
  }
  if (others_singing == 0) return;  // the singing sum would be 0
  Presence near;
  for (int c = first_column; c <= last_column; ++c) {
    for (int r = first_row; r <= last_row; ++r) near.add(p, cell(c, r));
  }
  if (near.singing != 0 && near.singing >= near.burning) {
    become(p, SINGING);
    p.sing_timer = random_int(100000) * 0.1f + SING_RECHECK_BASE;
  }
}

// Cells in index order; within a cell, index k while it is below the list's current length. A
// person that leaves the cell closes the gap, so the one moving into k waits for the next frame.
// The checks are linear in the crowd: one without a spreader near skips its scan.
void Crowd::update_people(float dt, ViewMode mode, float music_level) {
  count_spreaders();  // states may have been given since the last update (keys)
  for (auto& c : cells_) {
    for (int k = 0; k < static_cast<int>(c.size()); ++k) update_person(*c[k], k, dt, mode, music_level);
  }
}

void Crowd::update_animators(float dt) {
  for (FireAnimator& a : animators) a.update(dt);
}

bool Crowd::choose_person(Vec3 point) {
  flying_home = false;  // an earlier "back" with no one chosen must not turn this flight round
  const int column = std::clamp(static_cast<int>((point.x + 100) * 1000 * 0.00005f), 0, GRID_SIDE - 1);
  const int row = std::clamp(static_cast<int>(point.z * 1000 * 0.0001f), 0, GRID_SIDE - 1);
  Person* nearest = nullptr;
  float best = NO_CHOICE_DISTANCE;
  for (Person* p : cell(column, row)) {
    const float d = length(p->position - point);
    if (d < best) {
      best = d;
      nearest = p;
    }
  }
  chosen = nearest;
  if (!nearest) return false;
  flying_in = true;

  const Vec3 centre = nearest->position;
  for (Person& p : people_) {
    if (&p == nearest) continue;
    p.walking = true;
    const Vec3 v = p.position - centre;
    const float d2 = length_sq(v);
    if (d2 > 0) p.target = p.position + v * (SHOVE_LENGTH / d2);
  }
  nearest->mouth_image = 1;
  return true;
}

void Crowd::send_home() {
  for (Person& p : people_) {
    p.target = p.home;
    p.walking = true;
  }
}
