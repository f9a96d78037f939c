// puffquake's sounds: six windmill whooshes (air through turning sails), three ink-gun shots and
// a gentle reed-and-whistle tune that loops. All of them are low-passed well below 11 kHz: the
// game reads breath from 11 to 22 kHz, and its own speakers must not blow.
#include <algorithm>
#include <cmath>

#include "puff_art.h"

namespace artgen::puff {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr float EFFECT_PEAK_DB = -3.0f;
constexpr float MUSIC_PEAK_DB = -6.0f;
constexpr double QUIET_ABOVE_HZ = 6000;

}  // namespace

void quiet_above(Sound& s, double hz) {
  for (int ch = 0; ch < s.channels; ++ch) {
    Biquad stages[4] = {Biquad::lowpass(hz, 0.54), Biquad::lowpass(hz, 0.63), Biquad::lowpass(hz, 0.82),
                        Biquad::lowpass(hz, 1.31)};
    for (size_t i = ch; i < s.samples.size(); i += static_cast<size_t>(s.channels)) {
      float v = s.samples[i];
      for (Biquad& b : stages) v = b.run(v);
      s.samples[i] = v;
    }
  }
}

Sound windmill_whoosh(int n) {
  // Noise through a band that rises and falls as each sail sweeps past, swelling and fading.
  const double length = 0.9 + 0.12 * (n % 3);
  const double sweeps = 2.5 + 0.5 * n;  // sails passing per second
  const double centre = 500 + 110 * n;
  Noise noise(300 + n);
  Mix mix(static_cast<size_t>(length * SAMPLE_RATE), 1);
  Biquad body = Biquad::lowpass(centre * 2.2, 0.7);
  for (size_t i = 0; i < mix.frames(); ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double u = t / length;
    const double swell = std::sin(3.14159265 * std::pow(u, 0.7));
    const double sweep = 0.55 + 0.45 * std::sin(TWO_PI * sweeps * t);
    const float v = body.run(noise.next()) * static_cast<float>(swell * sweep);
    mix.add(static_cast<long>(i), v);
  }
  Sound s = mix.to_sound();
  quiet_above(s, QUIET_ABOVE_HZ);
  fade_ends(s, 0.01f, 0.05f);
  normalise_peak(s, EFFECT_PEAK_DB - 3.0f);
  return s;
}

Sound gunshot(int n) {
  // A sharp crack of noise over a low thump that falls in pitch, with a short room tail.
  const double length = 0.55;
  Noise noise(900 + n);
  Mix mix(static_cast<size_t>(length * SAMPLE_RATE), 2);
  Biquad crack = Biquad::lowpass(3500 + 600 * n, 0.8);
  double phase = 0;
  for (size_t i = 0; i < mix.frames(); ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double hz = 55 + 90 * std::exp(-t * 30) + 10 * n;
    phase += hz / SAMPLE_RATE;
    const double thump = std::sin(TWO_PI * phase) * std::exp(-t * 14);
    const double snap = crack.run(noise.next()) * std::exp(-t * (40 - 6 * n));
    mix.add(static_cast<long>(i), static_cast<float>(0.8 * thump + 1.2 * snap), 0.1f * (n - 2));
  }
  add_reverb(mix, 0.18f, 0.5f);
  Sound s = mix.to_sound();
  quiet_above(s, QUIET_ABOVE_HZ);
  fade_ends(s, 0.0005f, 0.05f);
  normalise_peak(s, EFFECT_PEAK_DB);
  return s;
}

Sound reed_whistle_tune(int) {
  // 16 bars of 3/4 at 96 beats a minute in G major: a whistled tune over reed chords and a
  // plucked bass, the last bar turning back to the first.
  constexpr double BEAT = 60.0 / 96;
  constexpr int BARS = 16;
  auto at = [&](int bar, double beat) { return (bar * 3 + beat) * BEAT; };
  const int CHORDS[BARS][3] = {
      {55, 59, 62}, {55, 59, 62}, {60, 64, 67}, {55, 59, 62}, {52, 55, 59}, {57, 60, 64}, {50, 54, 57}, {50, 54, 57},
      {55, 59, 62}, {59, 62, 66}, {60, 64, 67}, {60, 63, 67}, {55, 59, 62}, {52, 55, 59}, {50, 54, 57}, {50, 54, 60},
  };
  struct N {
    int bar;
    double beat, len;
    int note;
  };
  const N MELODY[] = {
      {0, 0, 2, 74}, {0, 2, 1, 71},   {1, 0, 1, 67}, {1, 1, 1, 69}, {1, 2, 1, 71},  {2, 0, 2, 72}, {2, 2, 1, 76},
      {3, 0, 3, 74}, {4, 0, 1, 71},   {4, 1, 1, 72}, {4, 2, 1, 74}, {5, 0, 2, 76},  {5, 2, 1, 72}, {6, 0, 1, 69},
      {6, 1, 1, 71}, {6, 2, 1, 72},   {7, 0, 3, 69}, {8, 0, 2, 74}, {8, 2, 1, 79},  {9, 0, 1, 78}, {9, 1, 1, 76},
      {9, 2, 1, 74}, {10, 0, 2, 76},  {10, 2, 1, 72}, {11, 0, 3, 75}, {12, 0, 1, 74}, {12, 1, 1, 71}, {12, 2, 1, 67},
      {13, 0, 2, 71}, {13, 2, 1, 69}, {14, 0, 1, 66}, {14, 1, 1, 69}, {14, 2, 1, 72}, {15, 0, 3, 74},
  };
  const size_t frames = static_cast<size_t>(std::lround(BARS * 3 * BEAT * SAMPLE_RATE));
  Mix mix(frames, 2, /*wrap=*/true);
  for (int bar = 0; bar < BARS; ++bar) {
    const int* ch = CHORDS[bar];
    play(mix, Voice::Pluck, {at(bar, 0), BEAT * 0.9, midi_hz(ch[0] - 24), 0.4f, 0.0f});
    for (int b = 1; b < 3; ++b) {
      for (int i = 0; i < 3; ++i) play(mix, Voice::Reed, {at(bar, b), BEAT * 0.7, midi_hz(ch[i]), 0.06f, -0.3f + 0.3f * i});
    }
  }
  for (const N& m : MELODY) play(mix, Voice::Lead, {at(m.bar, m.beat), m.len * BEAT * 0.92, midi_hz(m.note), 0.2f, 0.15f});
  add_reverb(mix, 0.25f, 0.8f, /*looping=*/true);
  Sound s = mix.to_sound();
  quiet_above(s, QUIET_ABOVE_HZ);
  normalise_peak(s, MUSIC_PEAK_DB);
  return s;
}

}  // namespace artgen::puff
