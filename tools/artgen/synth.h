// A small synthesiser: sample buffers, oscillators, envelopes, filters, a few instrument
// voices that render one note each, a room reverb, and level tools. Everything is
// deterministic: the same call gives the same samples on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "canvas.h"  // Random

namespace artgen {

constexpr int SAMPLE_RATE = 44100;

// Interleaved float samples, −1..1.
struct Sound {
  int rate = SAMPLE_RATE;
  int channels = 1;
  std::vector<float> samples;
  size_t frames() const { return samples.size() / channels; }
};

double midi_hz(double note);  // 69 = A4 = 440 Hz
float db_to_gain(float db);
float gain_to_db(float gain);

// A stereo (or mono) mixing buffer. With wrap on, sound written past the end continues at the
// start, so a piece rendered into it loops without a seam.
class Mix {
 public:
  Mix(size_t frames, int channels, bool wrap = false);
  size_t frames() const { return frames_; }
  int channels() const { return channels_; }
  // Adds a mono sample at a frame, placed by pan (−1 left .. 1 right, equal power).
  void add(long frame, float value, float pan = 0);
  float& at(size_t frame, int channel) { return data_[frame * channels_ + channel]; }
  Sound to_sound() const;

 private:
  size_t frames_;
  int channels_;
  bool wrap_;
  std::vector<float> data_;
};

// Attack, decay to a sustain level, release after the note is let go (seconds).
struct Envelope {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.05f;
  float at(float t, float held) const;  // t since the start, held = the note's length
  float length(float held) const { return held + release; }
};

// Oscillators take a phase in cycles; the band-limited ones also take the phase step per sample.
float osc_sine(double phase);
float osc_triangle(double phase);
float osc_saw(double phase, double step);
float osc_square(double phase, double step, double width = 0.5);

// Deterministic white noise.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  float next();

 private:
  uint32_t s_;
};

// A biquad section (direct form I) for low-pass, high-pass and band-pass filtering.
class Biquad {
 public:
  static Biquad lowpass(double hz, double q = 0.707);
  static Biquad highpass(double hz, double q = 0.707);
  static Biquad bandpass(double hz, double q);
  float run(float x);

 private:
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One note of an instrument voice.
struct Note {
  double start = 0;  // seconds
  double length = 0.25;
  double hz = 440;
  float gain = 0.5f;
  float pan = 0;
};

enum class Voice {
  Bell,       // bright struck bell: jingles, sparkles
  Marimba,    // soft wooden mallet
  Pluck,      // plucked string bass
  Reed,       // bandoneon-like reed chord tone
  Lead,       // bowed, singing lead with delayed vibrato
  Knock,      // short percussive wood knock (hz sets its colour)
};

// Renders one note of a voice into a mix.
void play(Mix& mix, Voice voice, const Note& note);

// Noise through a band-pass (centre hz, quality q) under a quick rise and a long fall, added at
// `start` seconds: rustles, puffs, claps.
void noise_burst(Mix& mix, double start, double length, double hz, double q, uint32_t seed, float gain, float pan = 0);
// A sine whose pitch glides from hz0 to hz1 with an exponential shape, under an envelope that
// rises in `attack` and decays over `length`: bloops and blups.
void glide(Mix& mix, double start, double length, double hz0, double hz1, float gain, double attack = 0.004,
           float pan = 0);
// `count` short bright clicks and pops between `from` and `to` seconds (wrapping in a looping mix):
// burning wood, snapping twigs.
void crackles(Mix& mix, Random& rnd, double from, double to, int count, float gain);
// A loop of `loop_frames` from a longer mono bed: the part past the loop is crossfaded (equal
// power, for uncorrelated noise) into its start, so the end runs on into the start.
std::vector<float> crossfade_loop(const std::vector<float>& bed, size_t loop_frames);

// A small stereo room (parallel combs into all-passes). With a looping mix the reverb is run
// over two laps so the tail of the end flows into the start.
void add_reverb(Mix& mix, float wet, float room = 0.75f, bool looping = false);

float peak(const Sound& s);
float rms(const Sound& s);
// Scales to a peak level in dBFS.
void normalise_peak(Sound& s, float peak_db);
// Scales to an RMS level, but never past a peak ceiling (both in dBFS).
void level(Sound& s, float rms_db, float peak_db);
// Short fades so a one-shot starts and ends at zero.
void fade_ends(Sound& s, float in_s, float out_s);

}  // namespace artgen
