// The breath analysis of one frame.
#include "breath.h"

#include <algorithm>
#include <cmath>

#include "puff_resources.h"
#include "utility.h"

float BreathInput::unpack_level(std::uint32_t packed) {
  if (packed == LEVEL_FAILED) return 0.0f;
  const float low = static_cast<float>(packed & 0xFFFFu);
  const float high = static_cast<float>(packed >> 16);
  return (low + high) * 0.5f / 32768.0f;
}

void BreathInput::analyze(const MicReading& reading, float dt, FrameCues& cues) {
  // A value that is not a number reads as silence, as a failed level query does: the breath
  // level feeds the balloon's force, and one NaN there would stay in its position for good.
  if (reading.spectrum) {
    std::transform(reading.spectrum, reading.spectrum + WRITTEN_BINS, spectrum,
                   [](float v) { return std::isfinite(v) ? v : 0.0f; });
  }

  bang = false;
  const float level = unpack_level(reading.level);
  if (level > previous_level + BANG_JUMP) bang = true;
  previous_level = level;

  float sum = 0.0f;
  for (int i = BREATH_FIRST; i < WRITTEN_BINS; ++i) sum += spectrum[i];
  breath_level = sensitivity * (sum / static_cast<float>(WRITTEN_BINS - BREATH_FIRST));

  windmill_sound_timer += dt;
  if (windmill_sound_timer > WHOOSH_INTERVAL && breath_level > WHOOSH_LEVEL) {
    cues.sound(puff_files::WINDMILL_SLOT + random_int(puff_files::WINDMILL_COUNT));
    windmill_sound_timer = 0.0f;
  }
}
