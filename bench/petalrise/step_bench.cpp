// The engine's play step (tweens, camera, dust, the latch) at the game's load of 100 dust
// particles and 60 tweens, and at ten times that. No window: the step makes no OpenGL call.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app_state.h"
#include "engine/camera.h"
#include "engine/dust.h"
#include "engine/tween.h"

namespace petal {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

void BM_PlayStep(benchmark::State& state) {
  const int dust = static_cast<int>(state.range(0));
  const int tweens = static_cast<int>(state.range(1));
  static bool camera_ready = false;
  if (!camera_ready) GpCamera::instance()->set_up();
  camera_ready = true;
  seed_random(5);
  AppState* app = AppState::instance();
  app->set_state(STATE_RESET);
  app->update(FRAME, FRAME);
  app->set_state(STATE_PLAY);
  app->state_time = 2.0f;
  // Particles that outlive the run and persistent tweens keep the load constant.
  DustEmitterSpec spec = kid_burst_spec(0.0f, 0.0f, 1.0f, 1.0f, true);
  spec.lifetime = {1e9f, 0.0f};
  DustList::instance()->emit(dust, spec);
  std::vector<float> driven(tweens);
  for (int i = 0; i < tweens; ++i)
    TweenList::instance()->add(make_approach_tween(&driven[i], 0.0f, 1e6f, 4.0f, true));
  for (auto _ : state) app->update(FRAME, FRAME);
  for (float& v : driven) TweenList::instance()->remove_for(&v);
  DustList::instance()->reset();
  state.counters["dust"] = dust;
  state.counters["tweens"] = tweens;
}
BENCHMARK(BM_PlayStep)->Args({100, 60})->Args({1000, 600})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace petal
