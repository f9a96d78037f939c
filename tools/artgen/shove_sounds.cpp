// The crowd hall's sounds: fire catching, a crackling fire that loops, distant explosions, the
// crowd's "ooo" when someone is picked, and a slow sung piece whose phrases end in real rests
// (the singers' mouths close when the music is quiet).
#include <algorithm>
#include <cmath>
#include <vector>

#include "shove_art.h"

namespace artgen::shove {

namespace {

constexpr double TWO_PI = 6.283185307179586;

size_t frames_of(double seconds) { return static_cast<size_t>(seconds * SAMPLE_RATE); }

// A roar of fire: noise through a low-pass that breathes slowly.
std::vector<float> roar(size_t frames, uint32_t seed, double cutoff) {
  Noise noise(seed);
  Biquad low = Biquad::lowpass(cutoff, 0.8);
  Biquad body = Biquad::bandpass(cutoff * 0.35, 0.9);
  std::vector<float> out(frames);
  for (size_t i = 0; i < frames; ++i) {
    const float n = noise.next();
    out[i] = 0.7f * low.run(n) + 0.5f * body.run(n);
  }
  return out;
}

}  // namespace

Sound fire_start(int n) {
  // A whoosh as the fire catches (a low-pass opening up), then a few seconds of crackling roar.
  Random rnd(900 + n);
  const double length = 1.4 + 0.2 * n;
  Mix mix(frames_of(length), 2);
  Noise noise(40 + n);
  Biquad sweep = Biquad::lowpass(200);
  const double rise = 0.18 + 0.04 * n;
  for (size_t i = 0; i < mix.frames(); ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    if (i % 64 == 0) sweep = Biquad::lowpass(std::min(200.0 + 3800.0 * std::min(t / rise, 1.0), 4000.0) * (t > rise ? std::exp(-(t - rise) * 1.5) + 0.15 : 1.0), 0.9);
    const double env = std::min(t / rise, 1.0) * std::exp(-std::max(t - rise, 0.0) * 2.2);
    const float v = static_cast<float>(sweep.run(noise.next()) * env);
    mix.add(static_cast<long>(i), v, -0.1f);
    mix.add(static_cast<long>(i), v, 0.1f);
  }
  crackles(mix, rnd, rise * 0.6, length - 0.2, 40 + 6 * n, 0.35f);
  Sound s = mix.to_sound();
  fade_ends(s, 0.003f, 0.2f);
  normalise_peak(s, EFFECT_PEAK_DB);
  return s;
}

Sound fire_loop(int) {
  // Four seconds of fire; the roar's end crossfades into its start and the crackles wrap round,
  // so the loop has no seam.
  const double LENGTH = 4.0, FADE = 0.5;
  const size_t n = frames_of(LENGTH), fade = frames_of(FADE);
  const std::vector<float> bed = crossfade_loop(roar(n + fade, 1234, 900), n);
  Mix mix(n, 2, /*wrap=*/true);
  for (size_t i = 0; i < n; ++i) {
    const float v = bed[i];
    const float swell = 0.8f + 0.2f * static_cast<float>(std::sin(TWO_PI * 2 * i / n));  // whole cycles: seamless
    mix.add(static_cast<long>(i), v * swell * 0.6f, -0.2f);
    mix.add(static_cast<long>(i), v * swell * 0.6f, 0.2f);
  }
  Random rnd(77);
  crackles(mix, rnd, 0, LENGTH, 260, 0.3f);
  Sound s = mix.to_sound();
  normalise_peak(s, EFFECT_PEAK_DB - 3);
  return s;
}

Sound distant_explosion(int n) {
  // A far-off blast: a low thump that drops in pitch, a muffled burst and a long rolling rumble.
  Random rnd(300 + n);
  const double length = 3.0 + 0.4 * n;
  Mix mix(frames_of(length), 2);
  Noise noise(60 + n);
  Biquad low = Biquad::lowpass(140 + 30 * n, 0.7);
  Biquad rumble = Biquad::lowpass(70, 0.7);
  double phase = 0;
  for (size_t i = 0; i < mix.frames(); ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double hz = 38 + 30 * std::exp(-t * 6);
    phase += hz / SAMPLE_RATE;
    const double thump = std::sin(TWO_PI * phase) * std::exp(-t * 3.5) * std::min(t / 0.01, 1.0);
    const double burst = low.run(noise.next()) * std::exp(-t * 2.0) * std::min(t / 0.02, 1.0);
    const double roll = rumble.run(noise.next()) * (0.6 + 0.4 * std::sin(TWO_PI * (0.7 + 0.2 * n) * t)) * std::exp(-t * 0.9);
    const float v = static_cast<float>(0.8 * thump + 1.6 * burst + 2.2 * roll);
    mix.add(static_cast<long>(i), v, -0.3f + 0.2f * n);
  }
  Sound s = mix.to_sound();
  fade_ends(s, 0.002f, 0.4f);
  normalise_peak(s, EFFECT_PEAK_DB);
  return s;
}

Sound crowd_ooo(int n) {
  // The crowd's "ooo": a dozen voices on a rounded vowel, each gliding up and down a little.
  Random rnd(700 + n);
  const double length = 1.6;
  Mix mix(frames_of(length + 0.3), 2);
  const int VOICES = 12;
  for (int v = 0; v < VOICES; ++v) {
    const double pitch = rnd.between(0, 1) < 0.5f ? rnd.between(110, 160) : rnd.between(200, 290);
    const double start = rnd.between(0, 0.12f), held = length - start - rnd.between(0, 0.3f);
    const float pan = rnd.between(-0.8f, 0.8f), gain = rnd.between(0.5f, 1.0f);
    const double rise = n == 1 ? 0.25 : -0.12;  // one cry rises in surprise, the other falls
    Biquad f1 = Biquad::bandpass(rnd.between(290, 340), 5), f2 = Biquad::bandpass(rnd.between(760, 900), 7);
    Biquad f3 = Biquad::bandpass(2300, 8);
    double phase = rnd.uniform();
    const size_t count = frames_of(held);
    for (size_t i = 0; i < count; ++i) {
      const double u = static_cast<double>(i) / count;
      const double hz = pitch * (1 + rise * std::sin(3.14159 * u)) * (1 + 0.012 * std::sin(TWO_PI * 5.5 * u * held));
      phase += hz / SAMPLE_RATE;
      const float source = osc_saw(phase, hz / SAMPLE_RATE);
      const double env = std::min(u * 6, 1.0) * std::min((1 - u) * 3, 1.0);
      const float out = (f1.run(source) * 1.0f + f2.run(source) * 0.45f + f3.run(source) * 0.08f);
      mix.add(frames_of(start) + static_cast<long>(i), static_cast<float>(out * env * gain), pan);
    }
  }
  add_reverb(mix, 0.25f, 0.7f);
  Sound s = mix.to_sound();
  fade_ends(s, 0.01f, 0.2f);
  normalise_peak(s, EFFECT_PEAK_DB);
  return s;
}

Sound adagio(int) {
  // A slow piece in D minor: four sung phrases over sustained reed chords, each followed by a rest
  // of true silence. It loops: the last rest leads back to the first phrase.
  const double BEAT = 60.0 / 56;  // 56 beats a minute
  const int PHRASE_BEATS = 8, REST_BEATS = 4;
  struct Chord { int notes[3]; };
  const Chord CHORDS[4][2] = {
      {{{50, 53, 57}}, {{48, 52, 55}}},  // Dm, C
      {{{46, 50, 53}}, {{45, 49, 52}}},  // Bb, A
      {{{50, 53, 57}}, {{43, 46, 50}}},  // Dm, Gm
      {{{45, 49, 52}}, {{50, 53, 57}}},  // A, Dm
  };
  // The voice: (beat in phrase, beats long, midi note), per phrase.
  struct Sung { double at, beats; int note; };
  const std::vector<Sung> MELODY[4] = {
      {{0, 2, 69}, {2, 1, 67}, {3, 1, 65}, {4, 2, 64}, {6, 2, 65}},
      {{0, 1.5, 62}, {1.5, 0.5, 64}, {2, 2, 65}, {4, 1, 64}, {5, 3, 61}},
      {{0, 2, 69}, {2, 1, 70}, {3, 1, 69}, {4, 1, 67}, {5, 3, 65}},
      {{0, 1, 64}, {1, 1, 65}, {2, 2, 67}, {4, 1, 64}, {5, 3, 62}},
  };
  const double phrase_s = PHRASE_BEATS * BEAT, cycle_s = (PHRASE_BEATS + REST_BEATS) * BEAT;
  const double total = 4 * cycle_s;
  Mix mix(frames_of(total), 2);
  for (int p = 0; p < 4; ++p) {
    const double t0 = p * cycle_s;
    for (int half = 0; half < 2; ++half) {
      for (int k = 0; k < 3; ++k) {
        const double at = t0 + half * phrase_s / 2;
        play(mix, Voice::Reed, {at, phrase_s / 2 - 0.05, midi_hz(CHORDS[p][half].notes[k]), 0.16f, -0.4f + 0.4f * k});
      }
      play(mix, Voice::Pluck, {t0 + half * phrase_s / 2, phrase_s / 2 - 0.1, midi_hz(CHORDS[p][half].notes[0] - 12), 0.3f, 0});
    }
    for (const Sung& s : MELODY[p]) {
      play(mix, Voice::Lead, {t0 + s.at * BEAT, s.beats * BEAT - 0.06, midi_hz(s.note), 0.42f, 0.05f});
    }
  }
  add_reverb(mix, 0.2f, 0.7f);
  Sound s = mix.to_sound();
  // Rests are silent: whatever the reverb leaves in them fades out within half a second.
  const size_t rest_from = frames_of(phrase_s), fade = frames_of(0.5), cycle = frames_of(cycle_s);
  for (int p = 0; p < 4; ++p) {
    for (size_t i = rest_from; i < cycle; ++i) {
      const size_t f = p * cycle + i;
      if (f >= s.frames()) break;
      const float g = i - rest_from < fade ? 1 - static_cast<float>(i - rest_from) / fade : 0;
      for (int ch = 0; ch < s.channels; ++ch) s.samples[f * s.channels + ch] *= g;
    }
  }
  normalise_peak(s, MUSIC_PEAK_DB);
  return s;
}

}  // namespace artgen::shove
