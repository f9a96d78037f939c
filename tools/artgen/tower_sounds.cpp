// The goo tower games' sounds: sixteen squeaks for picking up a goo ball, thirteen win jingles
// for a new height, and a light tango that loops for as long as the game runs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tower_art.h"

namespace artgen::tower {

namespace {

constexpr double TWO_PI = 6.283185307179586;

}  // namespace

Sound squeak(int n) {
  // A rubbery chirp or two: a sine gliding in pitch with a fast wobble and a little breath.
  // Pitches spread over about an octave and a half; the order is shuffled so neighbours differ.
  const int ORDER[16] = {5, 12, 1, 9, 14, 3, 7, 15, 0, 10, 6, 13, 2, 8, 11, 4};
  int k = ORDER[(n - 1) % 16];
  double base = 950.0 * std::pow(2.0, 1.5 * k / 15.0);
  int chirps = 1 + (n % 3 == 0) + (n % 7 == 0);
  int contour = n % 4;  // rising, falling, rise-and-fall, fall-and-rise
  Random rnd(1000 + n);
  Noise breath(77 + n);
  Biquad hiss = Biquad::bandpass(base * 2, 2.0);
  double chirp = 0.075 + 0.05 * rnd.uniform(), gap = 0.035;
  double total = chirps * (chirp + gap) + 0.03;
  Mix mix(static_cast<size_t>(total * SAMPLE_RATE), 1);
  double phase = 0;
  for (int c = 0; c < chirps; ++c) {
    double start = c * (chirp + gap);
    double pitch = base * (1.0 + 0.12 * c);
    long first = std::lround(start * SAMPLE_RATE), count = std::lround(chirp * SAMPLE_RATE);
    for (long i = 0; i < count; ++i) {
      double u = static_cast<double>(i) / count;  // 0..1 through the chirp
      double glide = contour == 0 ? u : contour == 1 ? 1 - u : contour == 2 ? std::sin(u * 3.14159) : 1 - std::sin(u * 3.14159);
      double hz = pitch * (0.8 + 0.45 * glide) * (1 + 0.03 * std::sin(TWO_PI * 38 * u * chirp));
      phase += hz / SAMPLE_RATE;
      double env = std::sin(3.14159 * std::pow(u, 0.6)) * std::min(1.0, u * 40);
      double v = std::sin(TWO_PI * phase) + 0.22 * std::sin(2 * TWO_PI * phase) + 0.18 * hiss.run(breath.next());
      mix.add(first + i, static_cast<float>(v * env));
    }
  }
  Sound s = mix.to_sound();
  fade_ends(s, 0.002f, 0.01f);
  normalise_peak(s, EFFECT_PEAK_DB);
  return s;
}

Sound win_jingle(int n) {
  // A bright rising figure on bells over a soft mallet an octave down, ending on a held chord
  // with a few high sparkles. Keys and figures differ from jingle to jingle.
  static const std::vector<std::vector<int>> FIGURES = {
      {0, 4, 7, 12},          {0, 4, 7, 12, 16},     {7, 12, 16, 19},       {0, 7, 12, 16, 19},
      {0, 2, 4, 7, 12},       {12, 7, 4, 7, 12},     {0, 4, 7, 11, 12},     {0, 5, 9, 12},
      {0, 4, 0, 7, 12},       {4, 7, 12},            {0, 12, 7, 16, 12, 19}, {0, 4, 7, 12, 7, 12, 16},
      {0, 2, 4, 5, 7, 9, 11, 12}};
  const int KEYS[13] = {72, 74, 76, 77, 79, 72, 74, 76, 77, 79, 81, 72, 74};
  const auto& figure = FIGURES[(n - 1) % FIGURES.size()];
  int root = KEYS[(n - 1) % 13];
  double step = figure.size() > 5 ? 0.065 : 0.085;
  double end = step * figure.size();
  Mix mix(static_cast<size_t>((end + 1.2) * SAMPLE_RATE), 1);
  for (size_t i = 0; i < figure.size(); ++i) {
    double t = step * i;
    bool last = i + 1 == figure.size();
    double len = last ? 0.6 : step * 1.5;
    play(mix, Voice::Bell, {t, len, midi_hz(root + figure[i]), 0.5f, 0});
    play(mix, Voice::Marimba, {t, len, midi_hz(root + figure[i] - 12), 0.25f, 0});
  }
  // The closing chord and sparkles.
  int top = root + figure.back();
  for (int interval : {-12, -8, -5}) play(mix, Voice::Bell, {end, 0.7, midi_hz(top + interval), 0.16f, 0});
  Random rnd(500 + n);
  for (int i = 0; i < 3; ++i) {
    int note = top + 12 + (rnd.uniform() < 0.5f ? 7 : 12) + (i == 2 ? 4 : 0);
    play(mix, Voice::Bell, {end + 0.05 + 0.07 * i, 0.25, midi_hz(note), 0.12f, 0});
  }
  Sound s = mix.to_sound();
  fade_ends(s, 0.001f, 0.15f);
  normalise_peak(s, EFFECT_PEAK_DB);
  return s;
}

namespace {

// The tango: D minor, 112 beats a minute, sixteen bars of four beats. At this tempo a beat is
// exactly 23625 samples, so the loop is a whole number of samples and every bar lines up.
constexpr double BPM = 112;
constexpr int BARS = 16;
constexpr double BEAT = 60.0 / BPM;

enum Chord { Dm, A7, Gm };
const Chord CHORDS[BARS] = {Dm, Dm, A7, A7, A7, A7, Dm, Dm, Gm, Gm, Dm, Dm, A7, A7, Dm, A7};

struct Harmony {
  int root, fifth;  // bass notes (MIDI)
  int voicing[3];   // reed chord, kept below the melody
};
const Harmony HARMONY[] = {
    {38, 45, {57, 62, 65}},  // Dm: D2, A2; A3 D4 F4
    {33, 40, {55, 61, 64}},  // A7: A1, E2; G3 C#4 E4
    {31, 38, {55, 58, 62}},  // Gm: G1, D2; G3 Bb3 D4
};

struct MelodyNote {
  int bar;
  double beat, length;
  int note;
};

// The tune, bar by bar (beats from the start of the bar). A = 69.
const MelodyNote MELODY[] = {
    {0, 0, 1.5, 69}, {0, 1.5, 0.5, 74}, {0, 2, 1, 77}, {0, 3, 0.5, 76}, {0, 3.5, 0.5, 74},
    {1, 0, 0.75, 73}, {1, 0.75, 0.25, 74}, {1, 1, 1, 76}, {1, 2, 1.75, 69},
    {2, 0, 1.5, 67}, {2, 1.5, 0.5, 69}, {2, 2, 1, 70}, {2, 3, 1, 73},
    {3, 0, 1.5, 76}, {3, 1.5, 0.5, 74}, {3, 2, 1.75, 73},
    {4, 0, 1.5, 76}, {4, 1.5, 0.5, 79}, {4, 2, 1, 77}, {4, 3, 0.5, 76}, {4, 3.5, 0.5, 74},
    {5, 0, 0.75, 73}, {5, 0.75, 0.25, 74}, {5, 1, 1, 76}, {5, 2, 1.75, 81},
    {6, 0, 1.5, 77}, {6, 1.5, 0.5, 76}, {6, 2, 1, 74}, {6, 3, 1, 69},
    {7, 0, 2.5, 74}, {7, 3, 0.5, 65}, {7, 3.5, 0.5, 69},
    {8, 0, 1.5, 70}, {8, 1.5, 0.5, 74}, {8, 2, 1, 79}, {8, 3, 0.5, 77}, {8, 3.5, 0.5, 76},
    {9, 0, 0.75, 74}, {9, 0.75, 0.25, 70}, {9, 1, 2.5, 67}, {9, 3.5, 0.5, 69},
    {10, 0, 1.5, 69}, {10, 1.5, 0.5, 74}, {10, 2, 1, 77}, {10, 3, 1, 81},
    {11, 0, 0.5, 79}, {11, 0.5, 0.5, 77}, {11, 1, 0.5, 76}, {11, 1.5, 0.5, 74}, {11, 2, 2, 77},
    {12, 0, 1.5, 76}, {12, 1.5, 0.5, 77}, {12, 2, 1, 79}, {12, 3, 1, 82},
    {13, 0, 1.5, 81}, {13, 1.5, 0.5, 79}, {13, 2, 0.5, 77}, {13, 2.5, 0.5, 76}, {13, 3, 1, 73},
    {14, 0, 1.5, 74}, {14, 1.5, 0.5, 77}, {14, 2, 0.5, 76}, {14, 2.5, 0.5, 74}, {14, 3, 1, 73},
    {15, 0, 1, 76}, {15, 1, 1, 69}, {15, 2, 0.75, 73}, {15, 2.75, 0.25, 76}, {15, 3, 0.5, 79}, {15, 3.5, 0.5, 76},
};

double at(int bar, double beat) { return (bar * 4 + beat) * BEAT; }

void bass_and_chords(Mix& mix, int bar) {
  const Harmony& h = HARMONY[CHORDS[bar]];
  auto chord = [&](double beat, double len, float accent) {
    for (int i = 0; i < 3; ++i)
      play(mix, Voice::Reed, {at(bar, beat), len * BEAT, midi_hz(h.voicing[i]), 0.09f * accent, -0.35f + 0.1f * i});
  };
  auto bass = [&](double beat, double len, int note, float accent) {
    play(mix, Voice::Pluck, {at(bar, beat), len * BEAT, midi_hz(note), 0.42f * accent, 0.05f});
  };
  if (bar == BARS - 1) {
    // The turn back to the top: the bass walks up to D.
    const int WALK[4] = {40, 33, 35, 37};
    for (int b = 0; b < 4; ++b) {
      bass(b, 0.5, WALK[b], b == 0 ? 1.0f : 0.85f);
      chord(b, 0.35, b % 2 == 0 ? 1.0f : 0.65f);
    }
  } else if (bar % 2 == 0) {
    // Marcato: four strong beats, the first and third leaning harder.
    const int NOTES[4] = {h.root, h.fifth, h.root + 12, h.fifth};
    for (int b = 0; b < 4; ++b) {
      bass(b, 0.45, NOTES[b], b % 2 == 0 ? 1.0f : 0.75f);
      chord(b, 0.32, b % 2 == 0 ? 1.0f : 0.6f);
    }
  } else {
    // Syncopa: three, three and two eighths.
    const double BEATS[3] = {0, 1.5, 3};
    const int NOTES[3] = {h.root, h.root, h.fifth};
    for (int i = 0; i < 3; ++i) {
      bass(BEATS[i], i == 2 ? 0.8 : 1.2, NOTES[i], i == 0 ? 1.0f : 0.85f);
      chord(BEATS[i], 0.4, i == 0 ? 1.0f : 0.8f);
    }
  }
  // A soft wooden knock on the strong beats keeps the walk of the dance.
  play(mix, Voice::Knock, {at(bar, 0), 0.1, 900, 0.08f, -0.1f});
  play(mix, Voice::Knock, {at(bar, 2), 0.1, 1100, 0.05f, 0.1f});
}

}  // namespace

Sound tango_loop(int) {
  size_t frames = static_cast<size_t>(std::lround(BARS * 4 * BEAT * SAMPLE_RATE));
  Mix mix(frames, 2, /*wrap=*/true);
  for (int bar = 0; bar < BARS; ++bar) bass_and_chords(mix, bar);
  for (const MelodyNote& m : MELODY)
    play(mix, Voice::Lead, {at(m.bar, m.beat), m.length * BEAT * 0.95, midi_hz(m.note), 0.2f, 0.25f});
  // A marimba doubles the tune an octave down in the second half, for lift.
  for (const MelodyNote& m : MELODY)
    if (m.bar >= 8) play(mix, Voice::Marimba, {at(m.bar, m.beat), m.length * BEAT, midi_hz(m.note - 12), 0.12f, -0.2f});
  add_reverb(mix, 0.22f, 0.78f, /*looping=*/true);
  Sound s = mix.to_sound();
  level(s, -20.0f, MUSIC_PEAK_DB);
  return s;
}

}  // namespace artgen::tower
