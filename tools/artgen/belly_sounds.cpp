// The bubble chain game's sounds: fourteen wet bloops for merging bubbles, six pops for bursts,
// six squishy pokes for clicks, twelve chain chimes that climb with the chain, and an exotic,
// swirling loop for the music.
#include <algorithm>
#include <cmath>
#include <vector>

#include "belly_art.h"

namespace artgen::belly {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr float EFFECT_PEAK_DB = -3.0f;
constexpr float MUSIC_PEAK_DB = -4.0f;

Sound finish(Mix& mix, float fade_out) {
  Sound s = mix.to_sound();
  fade_ends(s, 0.002f, fade_out);
  normalise_peak(s, EFFECT_PEAK_DB);
  return s;
}

// Filtered noise with a fast decay: the wet part of pops and clicks.
void splash(Mix& mix, double start, double length, double hz, float gain, uint32_t seed) {
  Noise noise(seed);
  Biquad band = Biquad::bandpass(hz, 1.2);
  const long first = std::lround(start * SAMPLE_RATE), count = std::lround(length * SAMPLE_RATE);
  for (long i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / count;
    mix.add(first + i, static_cast<float>(gain * std::pow(1 - u, 3.0) * band.run(noise.next())));
  }
}

}  // namespace

Sound merge(int n) {
  // Two bubbles becoming one: a rising bloop, sometimes with a smaller echo. Pitches are
  // shuffled so neighbours differ.
  const int ORDER[14] = {6, 1, 10, 3, 12, 8, 0, 13, 5, 9, 2, 11, 4, 7};
  const double base = 220.0 * std::pow(2.0, ORDER[(n - 1) % 14] / 13.0);
  Mix mix(static_cast<size_t>(0.3 * SAMPLE_RATE), 1);
  glide(mix, 0.0, 0.16, base, base * 2.3, 0.8f);
  if (n % 3 == 0) glide(mix, 0.07, 0.12, base * 1.5, base * 3.0, 0.35f);
  splash(mix, 0.0, 0.03, base * 6, 0.15f, 40 + n);
  return finish(mix, 0.03f);
}

Sound pop(int n) {
  // A bubble bursting: a sharp crack of noise and a quick falling blip.
  const double base = 700.0 + 110.0 * ((n * 5) % 6);
  Mix mix(static_cast<size_t>(0.22 * SAMPLE_RATE), 1);
  splash(mix, 0.0, 0.05, 2400 + 300 * n, 0.9f, 10 + n);
  glide(mix, 0.002, 0.09, base, base * 0.45, 0.7f, 0.001);
  splash(mix, 0.03, 0.12, 900, 0.2f, 90 + n);
  return finish(mix, 0.04f);
}

Sound click(int n) {
  // A finger poking a bubble: a soft knock with a squelch, its colour set by the file number.
  const double base = 300.0 + 45.0 * n;
  Mix mix(static_cast<size_t>(0.2 * SAMPLE_RATE), 1);
  splash(mix, 0.0, 0.035, 4200 + 200 * n, 1.0f, 30 + n);  // the bright tick of the tap
  play(mix, Voice::Knock, {0.0, 0.08, base * 3, 0.6f, 0});
  glide(mix, 0.005, 0.1, base * 1.6, base * 0.8, 0.45f, 0.002);
  splash(mix, 0.01, 0.07, 1500 + 150 * n, 0.35f, 70 + n);
  return finish(mix, 0.03f);
}

Sound chain(int n) {
  // A chain link: a quick bell arpeggio whose root climbs a step with every link, and grows a
  // note longer as the chain does.
  const int SCALE[12] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19};
  const int root = 72 + SCALE[(n - 1) % 12];
  const int notes = 3 + std::min(n, 12) / 4;
  const int FIGURE[6] = {0, 4, 7, 12, 16, 19};
  const double step = 0.055;
  Mix mix(static_cast<size_t>((step * notes + 0.7) * SAMPLE_RATE), 1);
  for (int i = 0; i < notes; ++i) {
    const bool last = i + 1 == notes;
    play(mix, Voice::Bell, {step * i, last ? 0.45 : 0.1, midi_hz(root + FIGURE[i]), last ? 0.55f : 0.4f, 0});
    play(mix, Voice::Marimba, {step * i, 0.12, midi_hz(root + FIGURE[i] - 12), 0.2f, 0});
  }
  return finish(mix, 0.12f);
}

namespace {

// The swirl: D Phrygian dominant (D Eb F# G A Bb C), 96 beats a minute, eight bars of four.
// At this tempo a beat is 27562.5 samples, so the loop length is rounded to whole samples once.
constexpr double BPM = 96;
constexpr int BARS = 8;
constexpr double BEAT = 60.0 / BPM;
const int MODE[7] = {0, 1, 4, 5, 7, 8, 10};

double at(int bar, double beat) { return (bar * 4 + beat) * BEAT; }
int degree(int d) { return 62 + 12 * (d >= 0 ? d / 7 : (d - 6) / 7) + MODE[((d % 7) + 7) % 7]; }

}  // namespace

Sound swirl_loop(int) {
  const size_t frames = static_cast<size_t>(std::lround(BARS * 4 * BEAT * SAMPLE_RATE));
  Mix mix(frames, 2, /*wrap=*/true);
  // Bass: a drone on D with a turn to Eb, plucked on the beat with an off-beat fifth.
  for (int bar = 0; bar < BARS; ++bar) {
    const int root = (bar % 4 == 3) ? 39 : 38;
    for (int b = 0; b < 4; ++b) {
      play(mix, Voice::Pluck, {at(bar, b), 0.4 * BEAT, midi_hz(root), b == 0 ? 0.45f : 0.3f, -0.05f});
      play(mix, Voice::Pluck, {at(bar, b + 0.5), 0.3 * BEAT, midi_hz(root + 7), 0.18f, 0.05f});
    }
    // Hand drum: a low knock on one, higher ones on the off-beats.
    play(mix, Voice::Knock, {at(bar, 0), 0.1, 500, 0.16f, -0.2f});
    play(mix, Voice::Knock, {at(bar, 1.5), 0.1, 900, 0.09f, 0.2f});
    play(mix, Voice::Knock, {at(bar, 2.5), 0.1, 900, 0.09f, 0.2f});
    play(mix, Voice::Knock, {at(bar, 3), 0.1, 1300, 0.07f, -0.1f});
  }
  // The swirl: marimba runs winding up and down the mode, two eighths to a beat.
  const int RUNS[BARS][8] = {
      {0, 1, 2, 3, 4, 3, 2, 1},  {0, 2, 4, 5, 4, 2, 1, 0},  {-1, 0, 1, 2, 3, 4, 5, 4},
      {3, 2, 1, 0, 1, 2, 1, 0},  {4, 5, 6, 7, 6, 5, 4, 3},  {4, 3, 2, 1, 2, 3, 4, 5},
      {7, 6, 5, 4, 3, 2, 1, 2},  {1, 0, -1, 0, 1, 2, 1, 0},
  };
  for (int bar = 0; bar < BARS; ++bar)
    for (int i = 0; i < 8; ++i)
      play(mix, Voice::Marimba, {at(bar, i * 0.5), 0.5 * BEAT, midi_hz(degree(RUNS[bar][i]) + 12), 0.2f, 0.3f});
  // A singing lead above it in the second half.
  const int LEAD[][3] = {{4, 0, 4}, {4, 2, 3}, {5, 0, 2}, {5, 2, 5}, {6, 0, 6}, {6, 2, 4}, {7, 0, 2}, {7, 2, 1}};
  for (const auto& l : LEAD) play(mix, Voice::Lead, {at(l[0], l[1]), 1.9 * BEAT, midi_hz(degree(l[2]) + 12), 0.16f, -0.25f});
  add_reverb(mix, 0.25f, 0.8f, /*looping=*/true);
  Sound s = mix.to_sound();
  level(s, -20.0f, MUSIC_PEAK_DB);
  return s;
}

}  // namespace artgen::belly
