// The synthesiser: buffers, oscillators, filters, instrument voices, reverb and levels.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double TWO_PI = 6.283185307179586;

// PolyBLEP correction that removes most of the aliasing of a hard step in an oscillator.
double poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double frac(double x) { return x - std::floor(x); }

// Writes a note of a given length by calling sample(t) for each frame.
template <typename Sample>
void render(Mix& mix, const Note& n, double seconds, Sample sample) {
  // The first frame is rounded from the note's start, and the frame count is truncated. A note at
  // 0.5 s starts at frame 22050, and 0.12 s covers 5292 frames. The callback receives the time
  // since the note began and the frame index.
  long first = std::lround(n.start * SAMPLE_RATE);
  long count = static_cast<long>(seconds * SAMPLE_RATE);
  for (long i = 0; i < count; ++i) mix.add(first + i, sample(static_cast<double>(i) / SAMPLE_RATE, i) * n.gain, n.pan);
}

// A struck tone: partials (frequency ratio, level, decay time), ended by a release.
struct Partial {
  double ratio;
  double level;
  double decay;
};

void struck(Mix& mix, const Note& n, const std::vector<Partial>& partials, double attack) {
  const double RELEASE = 0.08;
  double longest = 0;
  for (const auto& p : partials) longest = std::max(longest, p.decay);
  // The tone ends at the note length plus the release, but never later than five times the slowest
  // decay, where that partial is at about 0.7%. For a bell (longest decay 0.9) a 0.25 s note rings
  // 0.33 s, and any note is capped at 4.5 s.
  double seconds = std::min(n.length + RELEASE, longest * 5.0);
  render(mix, n, seconds, [&](double t, long) {
    double v = 0;
    for (const auto& p : partials) v += p.level * std::exp(-t / p.decay) * std::sin(TWO_PI * n.hz * p.ratio * t);
    double env = std::min(1.0, t / attack);
    // After the note's length the level falls linearly to zero over 80 ms.
    if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / RELEASE);
    return static_cast<float>(v * env);
  });
}

}  // namespace

// Each semitone multiplies by 2^(1/12): 81 gives 880 Hz and 60 about 261.6 Hz.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
float db_to_gain(float db) { return std::pow(10.0f, db / 20.0f); }
// Zero and negative gains are floored at 1e-9, so silence reads as −180 dB instead of minus
// infinity.
float gain_to_db(float gain) { return 20.0f * std::log10(std::max(gain, 1e-9f)); }

Mix::Mix(size_t frames, int channels, bool wrap)
    : frames_(frames), channels_(channels), wrap_(wrap), data_(frames * channels, 0.0f) {}

void Mix::add(long frame, float value, float pan) {
  if (frames_ == 0) return;
  if (wrap_) {
    long n = static_cast<long>(frames_);
    // The double modulo maps negative frames too. With 100 frames, frame −3 becomes 97 and frame
    // 103 becomes 3.
    frame = ((frame % n) + n) % n;
  } else if (frame < 0 || frame >= static_cast<long>(frames_)) {
    return;
  }
  float* p = &data_[static_cast<size_t>(frame) * channels_];
  if (channels_ == 1) {
    p[0] += value;
    return;
  }
  // Equal-power pan: angle 0..π/2 across the field.
  double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * TWO_PI / 8.0;
  // The √2 factor makes a centred sound (angle π/4) reach both channels at unity. Pan −1 puts √2
  // on the left and nothing on the right. Only the first two channels are written.
  p[0] += value * static_cast<float>(std::cos(angle) * std::sqrt(2.0));
  p[1] += value * static_cast<float>(std::sin(angle) * std::sqrt(2.0));
}

Sound Mix::to_sound() const {
  Sound s;
  s.channels = channels_;
  s.samples = data_;
  return s;
}

float Envelope::at(float t, float held) const {
  if (t < 0) return 0;
  auto level_at = [&](float u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0f - (1.0f - sustain) * (u - attack) / decay;
    return sustain;
  };
  // While held, the level follows attack then decay to sustain. After release it falls linearly
  // from whatever level was reached at the release time, so a note shorter than its attack
  // releases from part level.
  if (t < held) return level_at(t);
  // A zero release cuts the note off right at `held`.
  if (release <= 0 || t > held + release) return 0;
  return level_at(held) * (1.0f - (t - held) / release);
}

float osc_sine(double phase) { return static_cast<float>(std::sin(TWO_PI * phase)); }

float osc_triangle(double phase) {
  double p = frac(phase);
  // The output rises from −1 at phase 0 to 1 at phase 0.5 and falls back to −1.
  return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

float osc_saw(double phase, double step) {
  double p = frac(phase);
  return static_cast<float>(2 * p - 1 - poly_blep(p, step));
}

float osc_square(double phase, double step, double width) {
  double p = frac(phase);
  double v = p < width ? 1.0 : -1.0;
  v += poly_blep(p, step);
  // The falling edge at `width` is shifted to phase 0 so the same correction applies. With width
  // 0.35, phase 0.35 maps to 0.
  v -= poly_blep(frac(p + 1 - width), step);
  return static_cast<float>(v);
}

float Noise::next() {
  // Xorshift32 leaves a zero state at zero forever, which is why the constructor replaces a zero
  // seed with 1.
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  // The full 32-bit range maps to −1 up to just under 1.
  return static_cast<float>(s_ / 2147483648.0 - 1.0);
}

// Biquad coefficients after the well-known audio EQ cookbook formulas.
Biquad Biquad::lowpass(double hz, double q) {
  Biquad f;
  // Every coefficient is divided by a0, so run() treats the leading output coefficient as 1.
  double w = TWO_PI * hz / SAMPLE_RATE, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  f.b0 = (1 - c) / 2 / a0;
  f.b1 = (1 - c) / a0;
  f.b2 = f.b0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::highpass(double hz, double q) {
  Biquad f;
  double w = TWO_PI * hz / SAMPLE_RATE, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  f.b0 = (1 + c) / 2 / a0;
  f.b1 = -(1 + c) / a0;
  f.b2 = f.b0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

Biquad Biquad::bandpass(double hz, double q) {
  Biquad f;
  double w = TWO_PI * hz / SAMPLE_RATE, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
  // This band-pass has a peak gain of 1 (0 dB) at `hz`, whatever the q.
  f.b0 = alpha / a0;
  f.b1 = 0;
  f.b2 = -alpha / a0;
  f.a1 = -2 * c / a0;
  f.a2 = (1 - alpha) / a0;
  return f;
}

float Biquad::run(float x) {
  double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  // History must shift oldest first: x2 takes x1 before x1 takes the new input, and likewise for
  // y.
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return static_cast<float>(y);
}

void play(Mix& mix, Voice voice, const Note& n) {
  switch (voice) {
    case Voice::Bell:
      // Each entry is {frequency ratio, level, decay seconds}. The ratios are mostly non-integer,
      // which gives the bell its inharmonic ring.
      struck(mix, n, {{1.0, 0.55, 0.9}, {2.0, 0.25, 0.45}, {3.01, 0.12, 0.25}, {5.43, 0.08, 0.08}, {8.1, 0.05, 0.04}},
             0.002);
      break;
    case Voice::Marimba:
      struck(mix, n, {{1.0, 0.7, 0.35}, {3.93, 0.18, 0.06}, {9.8, 0.05, 0.02}}, 0.003);
      break;
    case Voice::Pluck: {
      // A string: a bright saw whose filter closes as it rings, over a round sine body.
      const double RELEASE = 0.06;
      double step = n.hz / SAMPLE_RATE;
      Biquad tone = Biquad::lowpass(900, 0.9);
      // `tone` keeps filter state and is captured by reference. It only works because render()
      // calls the lambda once per frame in order.
      render(mix, n, n.length + RELEASE, [&](double t, long i) {
        double body = std::sin(TWO_PI * n.hz * t) + 0.35 * std::sin(TWO_PI * 2 * n.hz * t);
        float bright = tone.run(osc_saw(step * i, step));
        double env = std::exp(-t / 0.45) * std::min(1.0, t / 0.004);
        if (t > n.length) env *= std::max(0.0, 1.0 - (t - n.length) / RELEASE);
        return static_cast<float>((0.75 * body + 0.5 * bright * std::exp(-t / 0.12)) * env);
      });
      break;
    }
    case Voice::Reed: {
      // Two slightly detuned reeds, as in a bellows instrument, through a soft low-pass.
      Envelope env{0.012f, 0.08f, 0.75f, 0.07f};
      // The two reeds sit ±0.17% apart, so at 440 Hz they beat at about 1.5 Hz.
      double s1 = n.hz * 1.0017 / SAMPLE_RATE, s2 = n.hz * 0.9983 / SAMPLE_RATE;
      // The cutoff follows pitch but stops at 2400 Hz: 220 Hz gives 1320 Hz, and 500 Hz gives
      // 2400.
      Biquad tone = Biquad::lowpass(std::min(2400.0, n.hz * 6), 0.8);
      render(mix, n, env.length(static_cast<float>(n.length)), [&](double t, long i) {
        float v = 0.55f * osc_saw(s1 * i, s1) + 0.45f * osc_square(s2 * i + 0.3, s2, 0.35);
        return tone.run(v) * env.at(static_cast<float>(t), static_cast<float>(n.length));
      });
      break;
    }
    case Voice::Lead: {
      // A bowed tone: the bow swells in, vibrato arrives a little later.
      Envelope env{0.05f, 0.15f, 0.85f, 0.12f};
      Biquad body = Biquad::lowpass(3200, 0.7);
      Biquad formant = Biquad::bandpass(1400, 1.2);
      // Phase is accumulated rather than computed from t because the vibrato changes the frequency
      // on every sample.
      double phase = 0;
      render(mix, n, env.length(static_cast<float>(n.length)), [&](double t, long) {
        // Vibrato depth is zero until 0.12 s and ramps to 0.5% by 0.37 s, wobbling at 5.6 Hz.
        double depth = 0.005 * std::min(1.0, std::max(0.0, (t - 0.12) / 0.25));
        double hz = n.hz * (1 + depth * std::sin(TWO_PI * 5.6 * t));
        double step = hz / SAMPLE_RATE;
        phase += step;
        float raw = 0.6f * osc_saw(phase, step) + 0.4f * osc_triangle(phase);
        float v = body.run(raw);
        v = 0.7f * v + 0.6f * formant.run(v);
        return v * env.at(static_cast<float>(t), static_cast<float>(n.length));
      });
      break;
    }
    case Voice::Knock: {
      // The seed comes from pitch and start, so knocks at different times get different noise,
      // while the same note always renders the same.
      Noise noise(static_cast<uint32_t>(n.hz * 977 + n.start * 44100));
      Biquad band = Biquad::bandpass(n.hz, 3.0);
      render(mix, n, 0.12, [&](double t, long) {
        double thump = std::sin(TWO_PI * n.hz * 0.25 * t) * std::exp(-t / 0.03);
        return static_cast<float>(band.run(noise.next()) * 2.5 * std::exp(-t / 0.02) + 0.6 * thump);
      });
      break;
    }
  }
}

void noise_burst(Mix& mix, double start, double length, double hz, double q, uint32_t seed, float gain, float pan) {
  Noise noise(seed);
  Biquad band = Biquad::bandpass(hz, q);
  const long first = std::lround(start * SAMPLE_RATE), count = std::lround(length * SAMPLE_RATE);
  for (long i = 0; i < count; ++i) {
    const double u = static_cast<double>(i) / count;
    // The level reaches full at 4% of the length (u × 25 = 1), then falls as (1 − u)^2.2 to zero
    // at the end.
    const double env = std::min(1.0, u * 25) * std::pow(1 - u, 2.2);
    mix.add(first + i, static_cast<float>(band.run(noise.next()) * env * gain), pan);
  }
}

void glide(Mix& mix, double start, double length, double hz0, double hz1, float gain, double attack, float pan) {
  const long first = std::lround(start * SAMPLE_RATE), count = std::lround(length * SAMPLE_RATE);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE, u = static_cast<double>(i) / count;
    // The glide is exponential and reaches hz1 at u = 1/1.4 ≈ 0.71, then holds. From 200 to 800 Hz
    // it passes 400 Hz at u ≈ 0.36.
    const double hz = hz0 * std::pow(hz1 / hz0, std::min(1.0, u * 1.4));
    phase += hz / SAMPLE_RATE;
    const double env = std::min(1.0, t / attack) * std::pow(1 - u, 2.0);
    mix.add(first + i, static_cast<float>(gain * env * (std::sin(TWO_PI * phase) + 0.15 * std::sin(2 * TWO_PI * phase))), pan);
  }
}

void crackles(Mix& mix, Random& rnd, double from, double to, int count, float gain) {
  // OR-ing with 1 keeps the seed odd, hence nonzero. The order of `rnd` draws in this function
  // fixes every crackle, so reordering them changes the output.
  Noise noise(rnd.next() | 1);
  for (int i = 0; i < count; ++i) {
    const long start = static_cast<long>(rnd.between(static_cast<float>(from), static_cast<float>(to)) * SAMPLE_RATE);
    const int length = static_cast<int>(rnd.between(0.002f, 0.012f) * SAMPLE_RATE);
    Biquad tone = Biquad::bandpass(rnd.between(1500, 5000), 1.5);
    const float g = gain * rnd.between(0.3f, 1.0f);
    const float pan = rnd.between(-0.5f, 0.5f);
    for (int k = 0; k < length; ++k) {
      // Each click lasts 2 to 12 ms (88 to 529 frames) and decays to e⁻⁶, about 0.25%, by its end.
      const float env = std::exp(-6.0f * k / length);
      mix.add(start + k, tone.run(noise.next()) * env * g, pan);
    }
  }
}

std::vector<float> crossfade_loop(const std::vector<float>& bed, size_t loop_frames) {
  std::vector<float> out(bed.begin(), bed.begin() + std::min(loop_frames, bed.size()));
  // The fade covers whatever of the bed lies past the loop, capped at the loop length. A bed no
  // longer than the loop gives no fade and a plain copy.
  const size_t fade = std::min(bed.size() - out.size(), out.size());
  for (size_t i = 0; i < fade; ++i) {
    const float t = static_cast<float>(i) / fade;
    // At i = 0 the output is entirely the bed just past the loop, so the loop's last frame runs
    // straight into it. The square-root weights keep the summed power at 1 across the fade.
    out[i] = bed[i] * std::sqrt(t) + bed[loop_frames + i] * std::sqrt(1 - t);
  }
  return out;
}

void add_reverb(Mix& mix, float wet, float room, bool looping) {
  // Comb and all-pass lengths in samples (mutually prime-ish, from a classic room design).
  static const int COMBS[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int ALLPASSES[] = {556, 441, 341, 225};
  const int SPREAD = 23;
  const float DAMP = 0.3f, ALLPASS_FEEDBACK = 0.5f;
  int channels = mix.channels();
  size_t n = mix.frames();
  struct Line {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0;
  };
  std::vector<std::vector<Line>> combs(channels), alls(channels);
  for (int c = 0; c < channels; ++c) {
    // Each channel's delays are 23 samples longer per channel index, which decorrelates left and
    // right from the same summed input.
    for (int len : COMBS) combs[c].push_back({std::vector<float>(len + c * SPREAD), 0, 0});
    for (int len : ALLPASSES) alls[c].push_back({std::vector<float>(len + c * SPREAD), 0, 0});
  }
  std::vector<float> out(n * channels, 0.0f);
  // With looping, the first lap only primes the delay lines with the whole piece. The second lap
  // overwrites `out`, so its start already carries the tail of the end.
  int laps = looping ? 2 : 1;
  for (int lap = 0; lap < laps; ++lap)
    for (size_t i = 0; i < n; ++i) {
      float in = 0;
      for (int c = 0; c < channels; ++c) in += mix.at(i, c);
      in *= 0.015f / channels;
      for (int c = 0; c < channels; ++c) {
        float acc = 0;
        for (Line& l : combs[c]) {
          float y = l.buf[l.pos];
          // Each comb's feedback passes through a one-pole low-pass, which darkens the tail on
          // every round trip.
          l.store = y * (1 - DAMP) + l.store * DAMP;
          l.buf[l.pos] = in + l.store * room;
          l.pos = (l.pos + 1) % l.buf.size();
          acc += y;
        }
        for (Line& l : alls[c]) {
          float b = l.buf[l.pos];
          l.buf[l.pos] = acc + b * ALLPASS_FEEDBACK;
          l.pos = (l.pos + 1) % l.buf.size();
          acc = b - acc;
        }
        out[i * channels + c] = acc;
      }
    }
  // The wet signal is added only after all laps, so the reverb never feeds on its own output.
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c) mix.at(i, c) += out[i * channels + c] * wet * 3.0f;
}

float peak(const Sound& s) {
  float p = 0;
  for (float v : s.samples) p = std::max(p, std::fabs(v));
  return p;
}

float rms(const Sound& s) {
  if (s.samples.empty()) return 0;
  double sum = 0;
  for (float v : s.samples) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / s.samples.size()));
}

void normalise_peak(Sound& s, float peak_db) {
  float p = peak(s);
  // A silent sound is left unchanged instead of dividing by zero.
  if (p <= 0) return;
  float g = db_to_gain(peak_db) / p;
  for (float& v : s.samples) v *= g;
}

void level(Sound& s, float rms_db, float peak_db) {
  const float r = rms(s), p = peak(s);
  if (r <= 0 || p <= 0) return;
  // The smaller gain wins. For RMS 0.1 and peak 0.8 with targets −12 dB (0.251) and −1 dB (0.891),
  // the gains are 2.51 and 1.11, so 1.11 is used.
  const float g = std::min(db_to_gain(rms_db) / r, db_to_gain(peak_db) / p);
  for (float& v : s.samples) v *= g;
}

void fade_ends(Sound& s, float in_s, float out_s) {
  size_t frames = s.frames();
  // Fade lengths are truncated to frames and capped at the sound's length: 0.01 s at 44100 Hz is
  // 441 frames.
  size_t fin = std::min(frames, static_cast<size_t>(in_s * s.rate));
  size_t fout = std::min(frames, static_cast<size_t>(out_s * s.rate));
  for (size_t i = 0; i < frames; ++i) {
    float g = 1;
    if (i < fin) g *= static_cast<float>(i) / fin;
    // The fade-out reaches exactly zero on the last frame. A zero-length fade makes both
    // conditions false, so neither divides.
    if (i >= frames - fout) g *= static_cast<float>(frames - 1 - i) / fout;
    for (int c = 0; c < s.channels; ++c) s.samples[i * s.channels + c] *= g;
  }
}

}  // namespace artgen
