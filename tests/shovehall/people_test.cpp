// The crowd's rules: cells, the shove, walking, walls, and how fire and song spread.
#include <algorithm>
#include <cmath>
#include <vector>

#include "shove_fixture.h"

namespace {

class PeopleTest : public ShoveFixture {
 protected:
  // Parks every person far from the test area with nothing to do, then returns person i placed
  // at (x, 0, z): a small stage whose every actor the test sets up itself.
  Person& actor(int i, float x, float z, PersonState state = IDLE) {
    if (!staged_) {
      for (Person& p : crowd().people()) {
        crowd().place(p, {-99, 0, 5});
        p.home = p.target = p.position;
        p.fire_timer = p.sing_timer = 1e9f;
        p.walking = false;
      }
      staged_ = true;
    }
    Person& p = crowd().people()[i];
    crowd().place(p, {x, 0, z});
    p.home = p.target = p.position;
    p.state = state;
    return p;
  }
  void update(float dt = 1) { crowd().update_people(dt, FREE, 0); }
  // Walks everyone until no one walks (or the time runs out).
  void walk_until_still(float max_ms = 20000) {
    for (float t = 0; t < max_ms; t += FRAME_MS) {
      bool any = false;
      for (const Person& p : crowd().people()) any |= p.walking;
      if (!any) return;
      update(FRAME_MS);
    }
  }
  bool staged_ = false;
};

TEST_F(PeopleTest, CellsOfPositionsIncludingTheFarEdges) {
  struct Case { float v; int column; int row; } cases[] = {
      {-100, 0, 0}, {-80.01f, 0, 0}, {0, 5, 0}, {99.99f, 9, 9}, {100, 9, 9}, {10, 5, 1}, {9.99f, 5, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(cell_column(c.v), c.column) << c.v;
    if (c.v >= 0) {
      EXPECT_EQ(cell_row(c.v), c.row) << c.v;
    }
  }
}

TEST_F(PeopleTest, ANewCrowdStandsAtHomeInTheCellsOfItsPositions) {
  int listed = 0;
  for (int i = 0; i < CELL_COUNT; ++i) {
    for (const Person* p : crowd().cell_at(i)) {
      EXPECT_EQ(p->column * GRID_SIDE + p->row, i);
      EXPECT_EQ(cell_column(p->position.x), p->column);
      ++listed;
    }
  }
  EXPECT_EQ(listed, CROWD_SIZE);
  for (const Person& p : crowd().people()) {
    EXPECT_EQ(p.state, IDLE);
    EXPECT_FALSE(p.walking);
    EXPECT_GE(p.position.x, -100);
    EXPECT_LT(p.position.x, 100);
    EXPECT_LE(std::abs(p.face_tone - p.body_tone), 2);  // tones stay near one base
    const float face_y[] = {0, -1.5f, -2.5f, 0, 0, 0};
    EXPECT_EQ(p.position.y, face_y[p.face_tone]);
    EXPECT_EQ(p.home.y, 0);
  }
}

// A person at distance d from the chosen one is sent 200 / d further away, but walks no more
// than 25 from home (the step that crosses 25 is still taken).
TEST_F(PeopleTest, TheShoveSendsPeople200OverTheirDistanceAwayUpTo25FromHome) {
  struct Case { float distance; float expected_walk; } cases[] = {{10, 20}, {20, 10}, {40, 5}};
  for (const Case& c : cases) {
    start();
    staged_ = false;
    actor(0, 0, 50);
    Person& other = actor(1, c.distance, 50);
    ASSERT_TRUE(crowd().choose_person({0, 0, 50}));
    EXPECT_EQ(crowd().chosen, &crowd().people()[0]);
    EXPECT_TRUE(crowd().flying_in);
    EXPECT_FALSE(crowd().people()[0].walking);
    walk_until_still();
    EXPECT_NEAR(other.position.x - c.distance, c.expected_walk, WALK_ARRIVAL) << c.distance;
    EXPECT_LE(other.position.x - c.distance, c.expected_walk) << "walked past its target";
    EXPECT_FLOAT_EQ(other.position.z, 50);
  }
  start();
  staged_ = false;
  actor(0, 0, 50);
  Person& close = actor(1, 1, 50);
  crowd().choose_person({0, 0, 50});
  EXPECT_FLOAT_EQ(close.target.x, 201);
  walk_until_still();
  const float from_home = close.position.x - close.home.x;
  EXPECT_GT(from_home, WALK_MAX_FROM_HOME);
  EXPECT_LE(from_home, WALK_MAX_FROM_HOME + WALK_SPEED * FRAME_MS);
}

TEST_F(PeopleTest, APersonOnTheChosenSpotIsNotShovedAndTheFirstOfATieIsChosen) {
  Person& first = actor(0, 0, 50);
  Person& twin = actor(1, 0, 50);
  crowd().choose_person({0, 0, 50});
  EXPECT_EQ(crowd().chosen, &first);
  EXPECT_EQ(twin.target, twin.home);
  walk_until_still();
  EXPECT_EQ(twin.position, twin.home);
}

TEST_F(PeopleTest, AClickOnAnEmptyCellChoosesNoOne) {
  actor(0, 0, 50);
  EXPECT_FALSE(crowd().choose_person({50, 0, 50}));
  EXPECT_EQ(crowd().chosen, nullptr);
  EXPECT_FALSE(crowd().flying_in);
  EXPECT_FALSE(crowd().people()[0].walking);
}

TEST_F(PeopleTest, SendHomeWalksEveryoneBackAtTenUnitsPerSecond) {
  start();
  crowd().choose_person(crowd().people()[0].position);
  walk_until_still();
  crowd().send_home();
  std::vector<float> before;
  for (const Person& p : crowd().people()) before.push_back(floor_distance(p.position, p.home));
  update(1000);  // one long frame: 10 units, never past home
  // Each visit takes 10 units or ends at home. A person is visited once, or not at all when the
  // one before it left their cell, or again in each cell still to come that it walks into.
  for (size_t i = 0; i < before.size(); ++i) {
    const float after = floor_distance(crowd().people()[i].position, crowd().people()[i].home);
    bool whole_visits = false;
    for (int visits = 0; visits <= 4; ++visits) {
      whole_visits |= std::fabs(after - std::max(before[i] - 10 * visits, 0.0f)) < 1e-3;
    }
    EXPECT_TRUE(whole_visits) << i << ": " << before[i] << " -> " << after;
  }
  walk_until_still(5000);
  for (const Person& p : crowd().people()) {
    EXPECT_FALSE(p.walking);
    EXPECT_LT(floor_distance(p.position, p.home), WALK_ARRIVAL);
  }
}

TEST_F(PeopleTest, ALongFrameEndsAWalkOnItsTarget) {
  Person& p = actor(0, 0, 50);
  p.target = {3, 0, 54};
  p.walking = true;
  update(100000);
  EXPECT_FLOAT_EQ(p.position.x, 3);
  EXPECT_FLOAT_EQ(p.position.z, 54);
  update(1);
  EXPECT_FALSE(p.walking);
}

// A face drawn lower (tone 2) walks home on the floor and still arrives.
TEST_F(PeopleTest, ALowFaceArrivesHome) {
  Person& p = actor(0, 0, 50);
  p.position.y = -2.5f;
  p.target = {10, 0, 50};
  p.walking = true;
  walk_until_still(5000);
  EXPECT_FALSE(p.walking);
  EXPECT_NEAR(p.position.x, 10, WALK_ARRIVAL);
}

TEST_F(PeopleTest, TheWallsTurnAPersonBackIntoTheHall) {
  Person& p = actor(0, 100, 50);
  p.velocity = {0.01f, 0, 0};
  update(10);
  EXPECT_LT(p.velocity.x, 0);
  EXPECT_LT(p.position.x, 100);
  EXPECT_EQ(p.column, 9);
  Person& q = actor(1, -20, 0);
  q.velocity = {0, 0, -0.02f};
  update(10);
  EXPECT_GT(q.velocity.z, 0);
  EXPECT_GT(q.position.z, 0);
}

TEST_F(PeopleTest, ABurningPersonIsPushedAwayFromItsCellMates) {
  Person& burning = actor(0, 5, 55, BURNING);
  actor(1, 8, 55);
  crowd().update_people(1000, FREE, 0);
  EXPECT_LT(burning.position.x, 5);
  EXPECT_FLOAT_EQ(crowd().people()[1].position.x, 8);
  Person& calm = actor(2, -50, 55, BURNING);
  actor(3, -47, 55);
  crowd().update_people(1000, ZOOMED, 0);  // no burning push outside the free view
  EXPECT_FLOAT_EQ(calm.position.x, -50);
}

// Fire looks at the person's own cell, song at the 3 x 3 cells around it; both only at
// squared distances below 80, and only once the person's check timer has run out.
TEST_F(PeopleTest, FireSpreadsInTheCellAndSongInTheNineCellsAround) {
  struct Case {
    const char* name;
    float x, z, other_x, other_z;
    PersonState other;
    PersonState expected;
  } cases[] = {
      {"fire in the cell", 10, 52, 15, 52, BURNING, BURNING},
      {"fire just inside sqrt 80", 10, 52, 18.9f, 52, BURNING, BURNING},
      {"fire at sqrt 81", 10, 52, 19, 52, BURNING, IDLE},
      {"fire across a column edge", 18, 52, 22, 52, BURNING, IDLE},
      {"song in the cell", 10, 52, 15, 52, SINGING, SINGING},
      {"song across a column edge", 18, 52, 22, 52, SINGING, SINGING},
      {"song across a corner", 18, 58, 22, 62, SINGING, SINGING},
      {"song at sqrt 81", 10, 52, 19, 52, SINGING, IDLE},
      {"an armed neighbour spreads nothing", 10, 52, 15, 52, ARMED, IDLE},
  };
  for (const Case& c : cases) {
    start();
    staged_ = false;
    Person& p = actor(0, c.x, c.z);
    Person& other = actor(1, c.other_x, c.other_z, c.other);
    p.fire_timer = p.sing_timer = -1;
    update(0);
    EXPECT_EQ(p.state, c.expected) << c.name;
    EXPECT_EQ(other.state, c.other) << c.name;
  }
}

// Cells are visited in order, so a person who takes on a state, or walks into a cell, spreads it
// to those visited after it within the same update.
TEST_F(PeopleTest, ASpreaderNewToACellSpreadsThereInTheSameUpdate) {
  // Song down a column of cells: the second singer's nine cells no longer reach the first's.
  Person& first = actor(0, 10, 9, SINGING);
  Person& caught = actor(1, 10, 15);
  Person& next = actor(2, 10, 21);
  caught.sing_timer = next.sing_timer = -1;
  update(0);
  EXPECT_EQ(caught.state, SINGING);
  EXPECT_EQ(next.state, SINGING);
  EXPECT_EQ(first.state, SINGING);

  // Fire carried over a column edge by a walker, to a cell mate visited after it.
  start();
  staged_ = false;
  Person& walker = actor(0, 19.95f, 55, BURNING);
  walker.target = {30, 0, 55};
  walker.walking = true;
  Person& mate = actor(1, 23, 55);
  mate.fire_timer = -1;
  update(FRAME_MS);
  EXPECT_EQ(walker.column, 6);
  EXPECT_EQ(mate.state, BURNING);
}

TEST_F(PeopleTest, TheChecksWaitForTheirTimersAndTheFreeView) {
  Person& p = actor(0, 10, 55);
  actor(1, 12, 55, BURNING);
  p.fire_timer = 1;  // runs out after 100 ms
  update(50);
  EXPECT_EQ(p.state, IDLE);
  crowd().update_people(100, ZOOMED, 0);
  EXPECT_EQ(p.state, IDLE);
  update(1);
  EXPECT_EQ(p.state, BURNING);
  EXPECT_GE(p.fire_timer, FIRE_RECHECK_BASE);
}

// Equal burning and singing presence: the fire check makes the person burn, and when the sing
// check runs in the same update it ends up singing.
TEST_F(PeopleTest, AnEqualTieBurnsButEndsSingingWhenBothChecksRun) {
  Person& p = actor(0, 10, 55);
  actor(1, 14, 55, BURNING);
  actor(2, 6, 55, SINGING);
  p.fire_timer = -1;
  update(0);
  EXPECT_EQ(p.state, BURNING);
  p.state = IDLE;
  p.fire_timer = -1;
  p.sing_timer = -1;
  update(0);
  EXPECT_EQ(p.state, SINGING);
}

TEST_F(PeopleTest, ASingerOpensItsMouthWithTheMusic) {
  Person& p = actor(0, 10, 55, SINGING);
  struct Case { float level; Vec3 mouth; } cases[] = {
      {0, {0.55f, 0, 0.35f}}, {0.1f, {0.55f, 0.3f, 0.35f}}, {1.0f / 6, {0.5f, 0.5f, 0.35f}}, {1, {0.5f, 0.5f, 0.35f}}};
  for (const Case& c : cases) {
    crowd().update_people(1, FREE, c.level);
    EXPECT_NEAR(p.mouth_size.x, c.mouth.x, 1e-6) << c.level;
    EXPECT_NEAR(p.mouth_size.y, c.mouth.y, 1e-6) << c.level;
    EXPECT_FLOAT_EQ(p.mouth_size.z, c.mouth.z);
  }
}

// Through a whole shove and walk home, every person is listed once, in the cell of its position.
TEST_F(PeopleTest, CellListsFollowEveryMove) {
  crowd().choose_person(crowd().people()[250].position);
  for (int frame = 0; frame < 400; ++frame) {
    if (frame == 200) crowd().send_home();
    update(FRAME_MS);
    int listed = 0;
    for (int i = 0; i < CELL_COUNT; ++i) {
      for (const Person* p : crowd().cell_at(i)) {
        ASSERT_EQ(p->column * GRID_SIDE + p->row, i);
        ASSERT_EQ(cell_column(p->position.x), p->column);
        ASSERT_EQ(cell_row(p->position.z), p->row);
        ++listed;
      }
    }
    ASSERT_EQ(listed, CROWD_SIZE);
  }
}

TEST_F(PeopleTest, FireAnimatorsCycleFiveFramesAtTheirOwnRhythm) {
  FireAnimator a{50};
  std::vector<int> seen;
  for (int i = 0; i < 12; ++i) {
    a.update(30);
    seen.push_back(a.frame);
  }
  // 30, 60 > 50 → frame 1 and the timer restarts; so one frame every two updates.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 0, 0, 1}));
  for (const FireAnimator& f : crowd().animators) {
    EXPECT_GE(f.frame_duration, 40);
    EXPECT_LT(f.frame_duration, 100);
  }
}

}  // namespace
