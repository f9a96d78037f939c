// The bubble field's frame step without drawing: a full belly of 135 bubbles at 60 frames a
// second and at the 0.12 s frame-time limit, and a belly ten times as full (1,350 bubbles, the
// contact pass's pairs a hundred times as many), in one run.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "belly_app.h"
#include "belly_game.h"
#include "utility.h"

namespace {

// A settled, full belly; with `extra` more bubbles stacked above it (a pile no spawn adds to).
void fill(int extra) {
  start_bellyburst();
  seed_random(3);
  BellyGame& game = belly_game();
  for (int i = 0; i < 600; ++i) game.step(1.0f / 60.0f);
  for (int i = 0; i < extra; ++i) {
    auto* b = new BellyBubble();
    b->gravity_y = BUBBLE_GRAVITY;
    b->set_mass(0.5f);
    b->set_x(-3.2f + 0.35f * static_cast<float>(i % 12));
    b->set_y(6.0f + 0.35f * static_cast<float>(i / 12));
    b->kind = i % KIND_COUNT;
    game.field.bubbles.add(b);
  }
  game.cues.clear();
}

void BM_StepField(benchmark::State& state) {
  const float dt = static_cast<float>(state.range(0)) / 1000.0f;
  fill(static_cast<int>(state.range(1)));
  BellyGame& game = belly_game();
  for (auto _ : state) {
    game.step(dt);
    game.cues.clear();
  }
  state.counters["bubbles"] = game.field.count();
}
// Arguments: frame time in ms, bubbles added above the full belly.
BENCHMARK(BM_StepField)->Args({16, 0})->Args({120, 0})->Args({16, 1215})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
