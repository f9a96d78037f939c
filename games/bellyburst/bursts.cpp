// Burst spawning and the phase step of a burst.
#include "bursts.h"

#include <cmath>

#include "utility.h"

// Each particle starts on the bubble's outline at a random angle. Its x and y speeds are drawn
// separately, each up to timing.speed, so its flight keeps the angle's signs but not always its
// exact direction. Size and alpha start at zero until update sets them.
void BurstList::spawn(float x, float y, float radius, const BurstTiming& timing) {
  BurstEffect& burst = bursts.emplace_back();
  burst.timing = timing;
  for (BurstParticle& p : burst.particles) {
    const float a = random_float(360.0f);
    const float rad = static_cast<float>(deg_to_rad(a));
    const float c = std::cos(rad), s = std::sin(rad);
    p.x = x + radius * c;  // on the bubble's outline
    p.y = y + radius * s;
    const float u1 = random_float(timing.speed);
    const float u2 = random_float(timing.speed);
    p.velocity_x = u1 * c;
    p.velocity_y = u2 * s;
    p.angle = a;
    p.size = 0.0f;
    p.alpha = 0.0f;
  }
}

// Alpha comes from the timer before this call's dt is added, and the phase moves at most one step
// per call. A zero fade_in_end, as in CLICK_BURST, gives full alpha at once.
void BurstEffect::update(float dt) {
  const float t = timer;
  float alpha = 0.0f;
  switch (phase) {
    case 0:
      alpha = timing.fade_in_end > 0.0f ? t / timing.fade_in_end : 1.0f;
      if (t >= timing.fade_in_end) phase = 1;
      break;
    case 1:
      alpha = 1.0f;
      if (t >= timing.hold_end) phase = 2;
      break;
    case 2:
      alpha = 1.0f - t / timing.fade_out_end;
      if (t >= timing.fade_out_end) phase = 3;
      break;
    default:
      alpha = 0.0f;
      break;
  }
  const float size = BURST_FULL_SIZE * alpha;
  for (BurstParticle& p : particles) {
    p.alpha = alpha;
    p.size = size;
    p.x += p.velocity_x * dt;
    p.y += p.velocity_y * dt;
  }
  timer += dt;
}

// An erased burst's slot is refilled by the next one, so the index only advances past bursts that
// are kept.
void BurstList::update_all(float dt) {
  for (size_t i = 0; i < bursts.size();) {
    bursts[i].update(dt);
    if (bursts[i].phase == 3) {
      bursts.erase(bursts.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}
