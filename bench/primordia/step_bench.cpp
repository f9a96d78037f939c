// The herd's update (creatures, removal, depth sort) at the starting 18 creatures and at 180,
// with autolife off so the herd stays the same size while it is measured.
#include <benchmark/benchmark.h>

#include "population.h"
#include "utility.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void BM_PopulationUpdate(benchmark::State& state) {
  seed_random(1);
  CreaturePopulation herd;
  herd.autolife_on = false;
  for (int i = 0; i < state.range(0) / STARTING_HERD; ++i) herd.populate();
  for (auto& c : herd.live) c->lifespan_jitter = 1e6f;  // nobody dies while it is measured
  for (auto _ : state) {
    herd.update(FRAME);
    herd.cues.clear();
  }
  state.counters["creatures"] = herd.count();
}
BENCHMARK(BM_PopulationUpdate)->Arg(18)->Arg(180);

}  // namespace
