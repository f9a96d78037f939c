// The random and 2-vector helpers of the engine and its game. The random functions draw from the
// C library's rand(), taking its low 15 bits (0..32767) so every platform gives the same range;
// the generator is seeded with the time at the first draw unless seed_random chose a seed first.
#pragma once

namespace petal {

constexpr float PI_F = 3.14159265358979323846f;
constexpr float TWO_PI_F = 2.0f * PI_F;

struct Vec2 {
  float x = 0.0f, y = 0.0f;
};

struct Vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Seeds the generator now (tests and benchmarks use it for repeatable runs).
void seed_random(unsigned seed);
// One draw of rand() in 0..32767, seeding with the time on the process's first draw.
int random_bits15();

float random01(float x);                 // uniform in [0, x]
float random_range(float a, float b);    // a + (b - a) * random01(1)
float random_around(float c, float w);   // random_range(c - w, c + w)
float random_sign(float p);              // +1 with probability p (p >= 1: always, p <= 0: never), else -1

// Writes |v| to *out_length (when given) and divides v by it unless it is 0.
void normalize(Vec2& v, float* out_length = nullptr);
// Scales v down to length `max` when it is longer.
void clamp_length(Vec2& v, float max);
Vec2 unit_vector(float angle);           // (cos a, sin a)
float round_to_int(float x);             // floor(x + 0.5)

inline float rad_to_deg(float r) { return r * (180.0f / PI_F); }
inline float lerp(float a, float b, float t) { return a + t * (b - a); }

}  // namespace petal
