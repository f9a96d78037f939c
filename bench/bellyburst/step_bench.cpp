// The bubble field's frame step without drawing: a full belly of 135 bubbles at 60 frames a
// second and at the 0.12 s frame-time limit, and ten times the bubbles (1,350, a hundred times
// the pairs for the contact pass), in one run.
#include <benchmark/benchmark.h>

#include "belly_app.h"
#include "belly_game.h"
#include "utility.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A settled, full belly: 135 bubbles after ten seconds of play.
void fill_belly() {
  start_bellyburst();
  seed_random(3);
  BellyGame& game = belly_game();
  for (int i = 0; i < 600; ++i) game.step(FRAME);
  game.cues.clear();
}

void BM_StepField(benchmark::State& state) {
  const float dt = static_cast<float>(state.range(0)) / 1000.0f;
  fill_belly();
  BellyGame& game = belly_game();
  for (auto _ : state) {
    game.step(dt);
    game.cues.clear();
  }
  state.counters["bubbles"] = game.field.count();
}
// Argument: the frame time in milliseconds (a 60 Hz frame, and the 0.12 s limit).
BENCHMARK(BM_StepField)->Arg(16)->Arg(120)->Unit(benchmark::kMicrosecond);

// Ten times the bubbles: 1,350 on a loose grid, none touching yet, so one frame's contact pass
// visits every pair (a hundred times the full belly's) and the field stays as it is measured.
void BM_StepTenfold(benchmark::State& state) {
  constexpr int COUNT = 1350, COLUMNS = 13;
  BellyGame& game = belly_game();
  for (auto _ : state) {
    state.PauseTiming();
    start_bellyburst();
    seed_random(3);
    for (int i = 0; i < COUNT; ++i) {
      auto* b = new BellyBubble();
      b->gravity_y = BUBBLE_GRAVITY;
      b->set_mass(0.5f);
      b->set_x(-3.2f + 0.35f * static_cast<float>(i % COLUMNS));
      b->set_y(0.6f + 0.35f * static_cast<float>(i / COLUMNS));
      b->kind = i % KIND_COUNT;
      game.field.bubbles.add(b);
    }
    state.ResumeTiming();
    game.step(FRAME);
  }
  state.counters["bubbles"] = game.field.count();
}
BENCHMARK(BM_StepTenfold)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
