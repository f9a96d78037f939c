// The tower test fixture.
#include "tower_fixture.h"

#include "game_sounds.h"
#include "tower_app.h"
#include "utility.h"

// Static so the listener given in start can record into it without capturing anything; start
// clears it, so squeaks and wins count only the current game's samples.
std::vector<int> TowerFixture::samples;

void TowerFixture::start(const TowerRules& rules, unsigned seed) {
  // Seeding comes before the game starts, so the game's set-up draws from the same random sequence
  // on every run (seed 7 unless a test passes another).
  seed_random(seed);
  samples.clear();
  set_sample_listener([](int slot) { samples.push_back(slot); });
  start_tower_game(rules);
}

// Removing the listener keeps later code from pushing into samples once the test is over.
void TowerFixture::TearDown() { set_sample_listener(nullptr); }

void TowerFixture::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) hooks().update(dt);
}

PointMass* TowerFixture::add_tower_ball(float x, float y, std::vector<PointMass*> joined) {
  auto* ball = new PointMass();
  ball->set_x(x);
  ball->set_y(y);
  game().tower.balls.add(ball);
  for (PointMass* other : joined) {
    auto* spring = new Spring();
    spring->attach(other, ball);
    // Setting the rest length to the current distance makes each new spring start unstretched, so
    // it pulls only once its balls move apart or together.
    spring->rest_length = spring->length();
    game().tower.springs.add(spring);
  }
  return ball;
}

GooBall* TowerFixture::add_goo_ball(float x, float y, int state) {
  auto* goo = new GooBall(&game().tower);
  goo->set_x(x);
  goo->set_y(y);
  goo->mass = 0.25f;
  goo->radius = goo_radius(goo->mass);
  goo->state = state;
  game().goo_balls.add(goo);
  return goo;
}

void TowerFixture::clear_goo_balls() {
  while (game().goo_balls.count() > 0) game().goo_balls.remove_ball(game().goo_balls.ball(0));
}

int TowerFixture::squeaks() const {
  int n = 0;
  // Counts samples whose slot lies in the half-open range from SQUEAK_FIRST_SLOT to
  // SQUEAK_FIRST_SLOT + SQUEAK_COUNT; wins uses the same test with the win range.
  for (int s : samples) n += (s >= SQUEAK_FIRST_SLOT && s < SQUEAK_FIRST_SLOT + SQUEAK_COUNT);
  return n;
}

int TowerFixture::wins() const {
  int n = 0;
  for (int s : samples) n += (s >= WIN_FIRST_SLOT && s < WIN_FIRST_SLOT + WIN_COUNT);
  return n;
}
