// libFuzzer entry for the sound decoder from memory, as the BASS operations load samples from
// memory: any bytes give either nothing or finite samples in [-1, 1], at most the length asked
// for, with the mono mix as long as the stereo decode.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "audio_decode.h"

namespace {

constexpr int RATE = 44100;
constexpr double MAX_SECONDS = 1.0;  // keeps each input fast; longer sounds are cut

void check(bool ok) {
  if (!ok) std::abort();
}

void check_samples(const DecodedAudio& audio, int channels) {
  if (audio.empty()) return;
  check(audio.rate == RATE && audio.channels == channels);
  check(audio.samples.size() % static_cast<size_t>(channels) == 0);
  check(audio.frames() <= static_cast<size_t>(MAX_SECONDS * RATE));
  for (float v : audio.samples) check(std::isfinite(v) && v >= -1.0f && v <= 1.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const DecodedAudio stereo = decode_audio_memory(data, size, RATE, 2, MAX_SECONDS);
  check_samples(stereo, 2);
  const DecodedAudio mono = decode_audio_memory(data, size, RATE, 1, MAX_SECONDS);
  check_samples(mono, 1);
  check(mono.frames() == stereo.frames());
  return 0;
}
