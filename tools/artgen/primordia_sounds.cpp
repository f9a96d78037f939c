// The creature meadow's sounds: soft shuffling steps in the grass, squirming squeaks, wet
// squishes, a heartbeat for the tool panel, and a slow warm loop for the sunset.
#include <algorithm>
#include <cmath>

#include "primordia_art.h"

namespace artgen::meadow {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr float EFFECT_PEAK_DB = -3.0f;
constexpr float MUSIC_PEAK_DB = -4.0f;

Sound finish(Mix& mix, float peak_db = EFFECT_PEAK_DB) {
  Sound s = mix.to_sound();
  fade_ends(s, 0.002f, 0.02f);
  normalise_peak(s, peak_db);
  return s;
}

// A low thump whose pitch drops: heartbeats and the body of a squish.
void thump(Mix& mix, double start, double length, double hz_from, double hz_to, float gain) {
  const long first = std::lround(start * SAMPLE_RATE), count = std::lround(length * SAMPLE_RATE);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / count;
    phase += (hz_from + (hz_to - hz_from) * u) / SAMPLE_RATE;
    const double env = std::min(1.0, u * 60) * std::exp(-5 * u);
    mix.add(first + i, static_cast<float>(std::sin(TWO_PI * phase) * env * gain));
  }
}

}  // namespace

Sound shuffle(int n) {
  // Two or three light steps through grass: short rustles of band-passed noise.
  Random rnd(300 + n);
  const int steps = 2 + n % 2;
  Mix mix(static_cast<size_t>(0.42 * SAMPLE_RATE), 1);
  for (int k = 0; k < steps; ++k) {
    const double t = 0.01 + k * rnd.between(0.1f, 0.14f);
    noise_burst(mix, t, 0.09, 1800 + 700 * rnd.uniform(), 1.2, 40 + n * 7 + k, 0.8f);
    noise_burst(mix, t, 0.05, 4200, 2.0, 90 + n * 7 + k, 0.3f);
  }
  return finish(mix);
}

Sound squirm(int n) {
  // A little creature's wriggling squeak: a voice gliding up and down with a fast wobble.
  Random rnd(500 + n);
  const double length = 0.28 + 0.12 * rnd.uniform();
  const double base = 520 * std::pow(2.0, (n - 1) / 12.0);
  const double wobble = 9 + 5 * rnd.uniform();
  Mix mix(static_cast<size_t>((length + 0.05) * SAMPLE_RATE), 1);
  const long count = std::lround(length * SAMPLE_RATE);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / count;
    const double contour = n % 2 ? std::sin(u * 3.14159) : 1 - 0.5 * u;
    const double hz = base * (0.8 + 0.5 * contour) * (1 + 0.07 * std::sin(TWO_PI * wobble * u * length));
    phase += hz / SAMPLE_RATE;
    const double env = std::sin(3.14159 * std::pow(u, 0.7));
    const double v = std::sin(TWO_PI * phase) + 0.35 * std::sin(2 * TWO_PI * phase) + 0.15 * std::sin(3 * TWO_PI * phase);
    mix.add(i, static_cast<float>(v * env * 0.5));
  }
  return finish(mix);
}

Sound squish(int n) {
  // A wet crush: a falling low thump under a squelch of noise whose colour sweeps down.
  Random rnd(700 + n);
  Mix mix(static_cast<size_t>(0.55 * SAMPLE_RATE), 1);
  thump(mix, 0, 0.35, 110 + 15 * n, 40, 1.0f);
  Noise noise(800 + n);
  Biquad wet = Biquad::lowpass(900, 1.5);
  const long count = std::lround(0.45 * SAMPLE_RATE);
  for (long i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / count;
    // Decaying, with a fast flutter: the squelch.
    const double env = std::min(1.0, u * 80) * std::exp(-6 * u) * (1 + 0.6 * std::sin(TWO_PI * (18 + n) * u));
    mix.add(i, static_cast<float>(wet.run(noise.next()) * env * 0.6));
  }
  noise_burst(mix, 0.05 + 0.02 * rnd.uniform(), 0.12, 900, 3.0, 850 + n, 0.5f);
  return finish(mix);
}

Sound heartbeat(int) {
  // Lub-dub: two soft low thumps.
  Mix mix(static_cast<size_t>(0.7 * SAMPLE_RATE), 1);
  thump(mix, 0.0, 0.22, 75, 48, 1.0f);
  thump(mix, 0.2, 0.2, 68, 42, 0.75f);
  return finish(mix);
}

Sound ember_loop(int) {
  // A slow, warm loop for the sunset: a reed pad on four chords, a marimba figure over it and a
  // few bell notes, 72 beats a minute, eight bars.
  const double BEAT = 60.0 / 72.0;
  const int BARS = 8;
  const int CHORDS[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59}};  // Am F G Em
  Mix mix(static_cast<size_t>(std::lround(BARS * 4 * BEAT * SAMPLE_RATE)), 2, /*wrap=*/true);
  for (int bar = 0; bar < BARS; ++bar) {
    const int* chord = CHORDS[bar % 4];
    const double t = bar * 4 * BEAT;
    for (int k = 0; k < 3; ++k) play(mix, Voice::Reed, {t, 4 * BEAT * 0.98, midi_hz(chord[k]), 0.09f, -0.3f + 0.3f * k});
    play(mix, Voice::Pluck, {t, 2 * BEAT, midi_hz(chord[0] - 12), 0.3f, 0});
    play(mix, Voice::Pluck, {t + 2 * BEAT, 2 * BEAT, midi_hz(chord[0] - 12 + 7), 0.22f, 0});
    const int FIGURE[8] = {0, 1, 2, 1, 2, 0, 1, 2};
    for (int s = 0; s < 8; ++s) {
      const int note = chord[FIGURE[s]] + 12 + (s == 4 && bar % 2 ? 2 : 0);
      play(mix, Voice::Marimba, {t + s * BEAT / 2, BEAT / 2, midi_hz(note), 0.16f, 0.35f});
    }
    if (bar % 2 == 1) play(mix, Voice::Bell, {t + 3 * BEAT, BEAT, midi_hz(chord[2] + 24), 0.07f, -0.4f});
  }
  add_reverb(mix, 0.3f, 0.8f, /*looping=*/true);
  Sound s = mix.to_sound();
  level(s, -20.0f, MUSIC_PEAK_DB);
  return s;
}

}  // namespace artgen::meadow
