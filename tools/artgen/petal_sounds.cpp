// petalrise's sounds: the vine's creaking growth, the rain and the sunny end as seamless loops;
// snaps when a rock cuts the vine, chimes and poofs as flowers open, the children's startled
// "oh!", bubble blups, applause at the end, and a bright, bouncy tune that loops.
//
// Loops are written into wrapping mixes (whatever runs past the end continues at the start) over
// beds whose tails are crossfaded into their heads, so every loop plays on without a seam.
#include <algorithm>
#include <cmath>
#include <vector>

#include "petal_art.h"

namespace artgen::petal {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr float EFFECT_PEAK_DB = -3.0f;
constexpr float LOOP_PEAK_DB = -6.0f;
constexpr float MUSIC_PEAK_DB = -4.0f;

size_t frames_of(double seconds) { return static_cast<size_t>(std::lround(seconds * SAMPLE_RATE)); }

Sound finish(Mix& mix, float fade_out) {
  Sound s = mix.to_sound();
  fade_ends(s, 0.002f, fade_out);
  normalise_peak(s, EFFECT_PEAK_DB);
  return s;
}

// Filtered noise as a seamless loop of `frames`: low-passed at `low_hz`, high-passed at `high_hz`.
std::vector<float> noise_bed(size_t frames, uint32_t seed, double low_hz, double high_hz) {
  const size_t fade = frames / 4;
  Noise noise(seed);
  Biquad low = Biquad::lowpass(low_hz), high = Biquad::highpass(high_hz);
  std::vector<float> bed(frames + fade);
  for (float& v : bed) v = high.run(low.run(noise.next()));
  return crossfade_loop(bed, frames);
}

// A creak: a train of clicks whose rate glides from hz0 to hz1, each ringing a resonance at `ring`
// (a stem bending).
void creak(Mix& mix, double start, double length, double hz0, double hz1, double ring, float gain) {
  Biquad body = Biquad::bandpass(ring, 6);
  const long first = std::lround(start * SAMPLE_RATE), count = std::lround(length * SAMPLE_RATE);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / count;
    phase += (hz0 + (hz1 - hz0) * u) / SAMPLE_RATE;
    const float click = phase >= 1 ? 1.0f : 0.0f;
    phase -= std::floor(phase);
    const double env = std::sin(3.14159265 * u);
    mix.add(first + i, static_cast<float>(body.run(click) * env * gain * 6));
  }
}

// A startled child's vowel: a buzzing voice at pitch `hz` rising then falling, shaped by two
// mouth resonances (f1, f2), with a breath of "h" in front.
void vowel(Mix& mix, double length, double hz, double f1, double f2, uint32_t seed) {
  Biquad r1 = Biquad::bandpass(f1, 4), r2 = Biquad::bandpass(f2, 6), r3 = Biquad::bandpass(2900, 8);
  noise_burst(mix, 0, 0.05, f2, 1.5, seed, 0.25f);
  const long count = std::lround(length * SAMPLE_RATE), start = std::lround(0.02 * SAMPLE_RATE);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / count, t = static_cast<double>(i) / SAMPLE_RATE;
    const double contour = u < 0.35 ? 1 + 0.4 * u / 0.35 : 1.4 - 0.55 * (u - 0.35) / 0.65;
    const double f = hz * contour * (1 + 0.02 * std::sin(TWO_PI * 7 * t));
    phase += f / SAMPLE_RATE;
    const float source = osc_saw(phase, f / SAMPLE_RATE);
    const double env = std::min(1.0, u * 12) * std::pow(1 - u, 1.5);
    const float v = r1.run(source) + 0.6f * r2.run(source) + 0.15f * r3.run(source);
    mix.add(start + i, static_cast<float>(v * env));
  }
}

// A bird's phrase: `notes` quick whistles sweeping between two pitches, some trilled.
void bird_phrase(Mix& mix, Random& rnd, double start, float pan) {
  const int notes = 2 + static_cast<int>(rnd.uniform() * 5);
  const double base = rnd.between(2600, 4200);
  const bool trill = rnd.uniform() < 0.4f;
  double t = start;
  for (int k = 0; k < notes; ++k) {
    const double len = trill ? 0.035 : rnd.between(0.05f, 0.12f);
    const double from = base * rnd.between(0.85f, 1.15f), to = from * (k % 2 ? 0.7 : 1.35);
    glide(mix, t, len, from, to, rnd.between(0.25f, 0.5f), 0.006, pan);
    t += len + (trill ? 0.012 : rnd.between(0.03f, 0.09f));
  }
}

}  // namespace

// ---- loops --------------------------------------------------------------------------------------

Sound grow_loop(int) {
  // Three seconds of leaves rustling over a soft swish, with a few creaks of the bending stem.
  const double LENGTH = 3.0;
  const size_t n = frames_of(LENGTH);
  Mix mix(n, 1, /*wrap=*/true);
  const std::vector<float> swish = noise_bed(n, 501, 900, 150);
  for (size_t i = 0; i < n; ++i) {
    const double swell = 0.7 + 0.3 * std::sin(TWO_PI * 3 * i / n);  // whole cycles: seamless
    mix.add(static_cast<long>(i), static_cast<float>(swish[i] * swell * 0.5));
  }
  Random rnd(502);
  for (int k = 0; k < 150; ++k)
    noise_burst(mix, rnd.between(0, LENGTH), rnd.between(0.02f, 0.07f), rnd.between(2200, 5500), rnd.between(1.0f, 2.5f),
                600 + k, rnd.between(0.15f, 0.45f));
  for (int k = 0; k < 4; ++k)
    creak(mix, k * LENGTH / 4 + rnd.between(0, 0.3f), rnd.between(0.25f, 0.45f), rnd.between(18, 30), rnd.between(35, 60),
          rnd.between(500, 950), 0.35f);
  Sound s = mix.to_sound();
  level(s, -20.0f, LOOP_PEAK_DB);
  return s;
}

Sound rain_loop(int) {
  // Four seconds of steady rain: a wide hiss in each ear and hundreds of drops ticking about.
  const double LENGTH = 4.0;
  const size_t n = frames_of(LENGTH);
  Mix mix(n, 2, /*wrap=*/true);
  const std::vector<float> left = noise_bed(n, 511, 7000, 350), right = noise_bed(n, 512, 7000, 350);
  for (size_t i = 0; i < n; ++i) {
    const double flutter = 0.85 + 0.15 * std::sin(TWO_PI * 5 * i / n);
    mix.add(static_cast<long>(i), static_cast<float>(left[i] * flutter * 0.5), -1);
    mix.add(static_cast<long>(i), static_cast<float>(right[i] * flutter * 0.5), 1);
  }
  Random rnd(513);
  for (int k = 0; k < 900; ++k)
    noise_burst(mix, rnd.between(0, LENGTH), rnd.between(0.004f, 0.012f), rnd.between(1800, 7000), rnd.between(1.5f, 4.0f),
                1000 + k, rnd.between(0.2f, 0.8f), rnd.between(-0.9f, 0.9f));
  for (int k = 0; k < 40; ++k) {  // a few fat drops on leaves
    const double hz = rnd.between(900, 1800);
    glide(mix, rnd.between(0, LENGTH), 0.03, hz, hz * 1.8, rnd.between(0.05f, 0.12f), 0.001, rnd.between(-0.8f, 0.8f));
  }
  Sound s = mix.to_sound();
  level(s, -19.0f, LOOP_PEAK_DB);
  return s;
}

Sound sunny_loop(int) {
  // Eight seconds of a warm, still afternoon: a soft breeze and birds calling from both sides.
  const double LENGTH = 8.0;
  const size_t n = frames_of(LENGTH);
  Mix mix(n, 2, /*wrap=*/true);
  const std::vector<float> left = noise_bed(n, 521, 500, 60), right = noise_bed(n, 522, 500, 60);
  for (size_t i = 0; i < n; ++i) {
    const double breeze = 0.6 + 0.4 * std::sin(TWO_PI * 2 * i / n + 1.0);
    mix.add(static_cast<long>(i), static_cast<float>(left[i] * breeze * 0.5), -1);
    mix.add(static_cast<long>(i), static_cast<float>(right[i] * breeze * 0.5), 1);
  }
  Random rnd(523);
  const float BIRDS[3] = {-0.7f, 0.5f, 0.1f};
  for (int k = 0; k < 11; ++k) bird_phrase(mix, rnd, k * LENGTH / 11 + rnd.between(0, 0.4f), BIRDS[k % 3]);
  add_reverb(mix, 0.15f, 0.6f, /*looping=*/true);
  Sound s = mix.to_sound();
  level(s, -24.0f, LOOP_PEAK_DB);
  return s;
}

// ---- effects ------------------------------------------------------------------------------------

Sound plant_hurt(int n) {
  // A green stem snapping: a sharp crack, splintering crackles and a woody thud.
  Mix mix(frames_of(0.4), 1);
  noise_burst(mix, 0, 0.035, 2600 + 500 * n, 0.6, 700 + n, 1.4f);
  Random rnd(710 + n);
  crackles(mix, rnd, 0.01, 0.16 + 0.04 * n, 22 + 8 * n, 0.9f);
  glide(mix, 0, 0.14, 190 - 30 * n, 70, 0.8f, 0.001);
  return finish(mix, 0.05f);
}

Sound flower_spawn(int n) {
  // A chime on a note of the major pentatonic over a soft pluck an octave down.
  const int NOTES[6] = {79, 84, 76, 86, 81, 88};
  const double hz = midi_hz(NOTES[(n - 1) % 6]);
  Mix mix(frames_of(0.9), 1);
  play(mix, Voice::Bell, {0, 0.6, hz, 0.6f, 0});
  play(mix, Voice::Marimba, {0, 0.3, hz / 2, 0.35f, 0});
  play(mix, Voice::Bell, {0.06, 0.4, hz * 1.5, 0.18f, 0});
  add_reverb(mix, 0.2f, 0.6f);
  return finish(mix, 0.15f);
}

Sound flower_poof(int n) {
  // A soft puff of air, a low round body under it.
  Mix mix(frames_of(0.4), 1);
  noise_burst(mix, 0, 0.3, 500 + 150 * n, 0.6, 720 + n, 1.0f);
  noise_burst(mix, 0, 0.12, 1800 + 200 * n, 0.8, 730 + n, 0.3f);
  glide(mix, 0, 0.2, 170 + 15 * n, 80, 0.35f, 0.01);
  return finish(mix, 0.08f);
}

Sound kid_surprise(int n) {
  // "Oh!", "ah!", "ooh!", "eh!": seven short startled cries at children's pitches.
  struct Cry {
    double hz, f1, f2, length;
  };
  const Cry CRIES[7] = {{340, 600, 1000, 0.3},  {420, 900, 1500, 0.24}, {380, 430, 900, 0.32}, {480, 650, 1100, 0.22},
                        {300, 820, 1400, 0.28}, {450, 500, 2200, 0.26}, {360, 700, 1150, 0.34}};
  const Cry& c = CRIES[(n - 1) % 7];
  Mix mix(frames_of(c.length + 0.1), 1);
  vowel(mix, c.length, c.hz, c.f1, c.f2, 740 + n);
  return finish(mix, 0.03f);
}

Sound bubble_spawn(int n) {
  // Blup: a quick rising bloop, a smaller one after it.
  const double base = 260 + 90 * n;
  Mix mix(frames_of(0.3), 1);
  glide(mix, 0, 0.1, base, base * 2.6, 0.9f, 0.003);
  glide(mix, 0.08, 0.08, base * 1.6, base * 3.2, 0.35f, 0.003);
  return finish(mix, 0.05f);
}

Sound applause(int) {
  // Three seconds of a small crowd clapping: each pair of hands its own pace and place, swelling
  // in and dying away.
  const double LENGTH = 3.2;
  Mix mix(frames_of(LENGTH + 0.3), 2);
  Random rnd(750);
  for (int hands = 0; hands < 36; ++hands) {
    const double period = 1 / rnd.between(3.5f, 5.5f), hz = rnd.between(900, 2200), q = rnd.between(1.2f, 2.2f);
    const float pan = rnd.between(-0.9f, 0.9f), loud = rnd.between(0.4f, 1.0f);
    for (double t = rnd.between(0, 0.25f); t < LENGTH; t += period * rnd.between(0.85f, 1.15f)) {
      const double swell = std::min(1.0, t / 0.25) * std::min(1.0, (LENGTH - t) / 1.4);
      noise_burst(mix, t, rnd.between(0.02f, 0.04f), hz * rnd.between(0.9f, 1.1f), q, rnd.next(),
                  static_cast<float>(loud * swell), pan);
    }
  }
  add_reverb(mix, 0.2f, 0.6f);
  // Claps are all peaks: round the loudest off so the crowd is heard over the music.
  Sound s = mix.to_sound();
  normalise_peak(s, 0);
  for (float& v : s.samples) v = std::tanh(3 * v) / std::tanh(3.0f);
  fade_ends(s, 0.002f, 0.2f);
  normalise_peak(s, EFFECT_PEAK_DB);
  return s;
}

// ---- music --------------------------------------------------------------------------------------

Sound sunny_music(int) {
  // Sixteen bars of 4/4 at 120 beats a minute in G major (32 s): plucked bass, marimba chords
  // in eighths, a bell tune, a clave and a shaker; the last bar leads back to the first.
  constexpr double BEAT = 0.5;
  constexpr int BARS = 16;
  auto at = [](int bar, double beat) { return (bar * 4 + beat) * BEAT; };
  // G D Em C | G D C D | Em C G D | C D G G, as root and chord tones.
  const int CHORDS[BARS][3] = {
      {55, 59, 62}, {50, 54, 57}, {52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}, {48, 52, 55}, {50, 54, 57},
      {52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}, {48, 52, 55}, {50, 54, 57}, {55, 59, 62}, {50, 54, 57},
  };
  struct N {
    int bar;
    double beat, len;
    int note;
  };
  const N TUNE[] = {
      {0, 0, 1, 74},   {0, 1, 0.5, 76}, {0, 1.5, 0.5, 74}, {0, 2, 1, 71},   {0, 3, 1, 67},   {1, 0, 1.5, 69},
      {1, 1.5, 0.5, 71}, {1, 2, 2, 74}, {2, 0, 1, 76},     {2, 1, 0.5, 79}, {2, 1.5, 0.5, 76}, {2, 2, 1, 74},
      {2, 3, 1, 71},   {3, 0, 3, 72},   {3, 3, 1, 71},     {4, 0, 1, 74},   {4, 1, 0.5, 76}, {4, 1.5, 0.5, 74},
      {4, 2, 1, 79},   {4, 3, 1, 78},   {5, 0, 1.5, 76},   {5, 1.5, 0.5, 74}, {5, 2, 2, 69}, {6, 0, 1, 72},
      {6, 1, 1, 76},   {6, 2, 1, 79},   {6, 3, 1, 76},     {7, 0, 2, 78},   {7, 2, 1, 74},   {7, 3, 1, 78},
      {8, 0, 1, 79},   {8, 1, 0.5, 78}, {8, 1.5, 0.5, 76}, {8, 2, 2, 71},   {9, 0, 1, 72},   {9, 1, 1, 76},
      {9, 2, 2, 79},   {10, 0, 1, 81},  {10, 1, 0.5, 79},  {10, 1.5, 0.5, 78}, {10, 2, 1, 79}, {10, 3, 1, 74},
      {11, 0, 3, 78},  {11, 3, 1, 74},  {12, 0, 1, 76},    {12, 1, 1, 79},  {12, 2, 1, 84},  {12, 3, 1, 83},
      {13, 0, 1, 81},  {13, 1, 0.5, 79}, {13, 1.5, 0.5, 78}, {13, 2, 2, 81}, {14, 0, 1, 83}, {14, 1, 1, 79},
      {14, 2, 1, 74},  {14, 3, 1, 79},  {15, 0, 2, 78},    {15, 2, 0.5, 74}, {15, 2.5, 0.5, 76}, {15, 3, 1, 78},
  };
  Mix mix(frames_of(BARS * 4 * BEAT), 2, /*wrap=*/true);
  const int FIGURE[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  for (int bar = 0; bar < BARS; ++bar) {
    const int* ch = CHORDS[bar];
    play(mix, Voice::Pluck, {at(bar, 0), 0.9 * BEAT, midi_hz(ch[0] - 12), 0.5f, 0});
    play(mix, Voice::Pluck, {at(bar, 1.5), 0.4 * BEAT, midi_hz(ch[0] - 5), 0.3f, 0});
    play(mix, Voice::Pluck, {at(bar, 2), 0.9 * BEAT, midi_hz(ch[0] - 12), 0.42f, 0});
    play(mix, Voice::Pluck, {at(bar, 3), 0.9 * BEAT, midi_hz(ch[2] - 12), 0.35f, 0});
    for (int e = 0; e < 8; ++e)
      play(mix, Voice::Marimba, {at(bar, e * 0.5), 0.5 * BEAT, midi_hz(ch[FIGURE[e]] + 12), e % 2 ? 0.12f : 0.17f, -0.35f});
    // Son clave over two bars (3-2), and a shaker on every eighth, louder off the beat.
    const double CLAVE[2][3] = {{0, 1.5, 3}, {1, 2, -1}};
    for (double b : CLAVE[bar % 2])
      if (b >= 0) play(mix, Voice::Knock, {at(bar, b), 0.1, 1700, 0.12f, 0.3f});
    for (int e = 0; e < 8; ++e)
      noise_burst(mix, at(bar, e * 0.5), 0.05, 7000, 1.2, 800 + bar * 8 + e, e % 2 ? 0.09f : 0.05f, 0.45f);
  }
  for (const N& m : TUNE) play(mix, Voice::Bell, {at(m.bar, m.beat), m.len * BEAT * 0.95, midi_hz(m.note), 0.3f, 0.15f});
  // A singing line doubles the tune an octave down in the second half.
  for (const N& m : TUNE)
    if (m.bar >= 8) play(mix, Voice::Lead, {at(m.bar, m.beat), m.len * BEAT * 0.9, midi_hz(m.note - 12), 0.09f, -0.15f});
  add_reverb(mix, 0.22f, 0.75f, /*looping=*/true);
  Sound s = mix.to_sound();
  level(s, -19.0f, MUSIC_PEAK_DB);
  return s;
}

}  // namespace artgen::petal
