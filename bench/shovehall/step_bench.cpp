// The hall's frame step at 500 and 5,000 people: fresh (check timers far from running out, so
// people only move) and with every check timer run out (the fire and sing checks then run on
// every update, as they do once a crowd has stood still for a while with no one to copy).
#include <benchmark/benchmark.h>

#include "shove_game.h"
#include "utility.h"

namespace {

constexpr float FRAME_MS = 16.0f;

void set_timers(Crowd& crowd, float value) {
  for (Person& p : crowd.people()) p.fire_timer = p.sing_timer = value;
}

void run_step(benchmark::State& state, bool timers_out) {
  seed_random(11);
  ShoveGame game;
  game.start(static_cast<int>(state.range(0)));
  game.started = true;
  // A shove and the walk home keep everyone moving while the step is timed.
  game.crowd.choose_person(game.crowd.people()[0].position);
  game.crowd.flying_in = false;
  set_timers(game.crowd, timers_out ? -1.0f : 1e12f);
  int frame = 0;
  for (auto _ : state) {
    game.step(FRAME_MS);
    game.clear_cues();
    if (++frame % 500 == 0) game.crowd.send_home();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StepFresh(benchmark::State& state) { run_step(state, false); }
void BM_StepTimersOut(benchmark::State& state) { run_step(state, true); }

BENCHMARK(BM_StepFresh)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepTimersOut)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
