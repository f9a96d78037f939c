// The frame step without drawing: the normal load (start tower, 100 goo balls) beside a large
// tower of 500 balls and their springs, stepped at 60 frames a second in the same run.
#include <benchmark/benchmark.h>

#include <cmath>

#include "tower_app.h"
#include "tower_game.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A triangular lattice of `count` balls, rows of ROW balls 1.2 apart standing on the ground,
// each ball joined to its left neighbour and to the two balls below it.
void build_lattice(TowerGame& game, int count) {
  constexpr int ROW = 25;
  constexpr float GAP = 1.2f;
  const float rise = GAP * std::sqrt(3.0f) / 2;
  MassList& balls = game.tower.balls;
  const int first = balls.count();
  for (int i = 0; i < count; ++i) {
    const int row = i / ROW, col = i % ROW;
    auto* ball = new PointMass();
    ball->set_x(-ROW * GAP / 2 + col * GAP + (row % 2) * GAP / 2);
    ball->set_y(ball->radius + row * rise);
    balls.add(ball);
    auto join = [&](int other) {
      auto* spring = new Spring();
      spring->stiffness = PLAYER_SPRING_STIFFNESS;
      spring->attach(balls.at(first + other), ball);
      spring->rest_length = spring->length();
      game.tower.springs.add(spring);
    };
    if (col > 0) join(i - 1);
    if (row > 0) {
      join(i - ROW);
      const int diagonal = row % 2 ? i - ROW + 1 : i - ROW - 1;
      if (diagonal >= (row - 1) * ROW && diagonal < row * ROW) join(diagonal);
    }
  }
}

void run_steps(benchmark::State& state) {
  for (auto _ : state) tower_game().step(FRAME);
  state.counters["tower balls"] = tower_game().tower.balls.count();
  state.counters["springs"] = tower_game().tower.springs.count();
  state.counters["goo balls"] = tower_game().goo_ball_count();
}

void BM_StepNormalLoad(benchmark::State& state) {
  start_tower_game(GLOOPSPIRE_RULES);
  for (int i = 0; i < 600; ++i) tower_game().step(FRAME);  // goo balls spread over the tower
  run_steps(state);
}
BENCHMARK(BM_StepNormalLoad);

void BM_StepLargeTower(benchmark::State& state) {
  start_tower_game(GLOOPSPIRE_RULES);
  build_lattice(tower_game(), 500 - 4);
  for (int i = 0; i < 600; ++i) tower_game().step(FRAME);
  run_steps(state);
}
BENCHMARK(BM_StepLargeTower);

}  // namespace
