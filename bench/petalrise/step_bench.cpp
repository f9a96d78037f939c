// The game's play step (input, rules, plant, flowers, kids, bubbles, tweens, camera, dust, rain,
// scenery, labels) at the game's load of 10 kids, 4 rocks, 5 bubbles, 30 flowers, a 300-node stem
// and 100 dust particles, and at ten times it. No window: the step makes no OpenGL or audio call.
// Each timed batch is one second of play from the same scene; "frame" is the time per step.
#include <benchmark/benchmark.h>

#include "engine/app_state.h"
#include "engine/camera.h"
#include "engine/dust.h"
#include "engine/sound.h"
#include "game/game.h"
#include "scene_load.h"

namespace petal {
namespace {

constexpr int BATCH_FRAMES = 60;
constexpr unsigned SEED = 11;

void BM_PlayStep(benchmark::State& state) {
  static const bool ready = [] {
    GpCamera::instance()->set_up();
    AppState::instance()->set_hooks(game_hooks());
    return true;
  }();
  (void)ready;
  const petal_bench::Load load = petal_bench::Load{}.times(static_cast<int>(state.range(0)));
  AppState* app = AppState::instance();
  Scene& s = scene();
  size_t stem = 0, kids = 0, dust = 0;
  for (auto _ : state) {
    state.PauseTiming();
    petal_bench::build_play_scene(load, SEED);
    drop_sound_cues();
    state.ResumeTiming();
    for (int f = 0; f < BATCH_FRAMES; ++f) {
      app->update(petal_bench::FRAME, petal_bench::FRAME);
      drop_sound_cues();
    }
    stem = static_cast<size_t>(s.plant.node_count());
    kids = s.kids.kids.size();
    dust = DustList::instance()->size();
  }
  state.counters["frame"] = benchmark::Counter(BATCH_FRAMES, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
  // What the scene holds after its second of play.
  state.counters["stem_end"] = static_cast<double>(stem);
  state.counters["kids_end"] = static_cast<double>(kids);
  state.counters["dust_end"] = static_cast<double>(dust);
}
BENCHMARK(BM_PlayStep)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace petal
