// puffquake's frame step (analysis, rain, windmills, boy in sub-steps, girl, spectrum copy) while
// the player blows, with the game's 200 rain slots and with ten times as many.
#include <benchmark/benchmark.h>

#include "puff_game.h"
#include "utility.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

void BM_PlayStep(benchmark::State& state) {
  seed_random(1);
  PuffGame game(static_cast<int>(state.range(0)));
  game.start();
  float spectrum[512];
  for (int i = 0; i < 512; ++i) spectrum[i] = i < 256 ? 0.01f : 0.003f;  // a steady breath
  const MicReading breath{spectrum, 0x10001000u};
  for (int i = 0; i < 240; ++i) game.step(FRAME, breath);  // the rain has filled its ring
  for (auto _ : state) {
    game.step(FRAME, breath);
    game.cues.clear();
    benchmark::DoNotOptimize(game.boy.y);
  }
}
BENCHMARK(BM_PlayStep)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
