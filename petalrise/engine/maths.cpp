// Random draws over rand() and the 2-vector helpers.
#include "maths.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace petal {

namespace {
// Stays false until the first seed_random, which random_bits15 calls with the time if nothing has
// seeded yet.
bool g_seeded = false;
}

void seed_random(unsigned seed) {
  std::srand(seed);
  g_seeded = true;
}

int random_bits15() {
  if (!g_seeded) seed_random(static_cast<unsigned>(std::time(nullptr)));
  // Masking keeps the low 15 bits, giving 0..32767 whatever RAND_MAX is.
  return std::rand() & 0x7FFF;
}

// Dividing by 32767 makes both ends reachable: 0 gives 0 and 32767 gives x.
float random01(float x) { return static_cast<float>(random_bits15()) / 32767.0f * x; }

float random_range(float a, float b) { return a + (b - a) * random01(1.0f); }

float random_around(float c, float w) { return random_range(c - w, c + w); }

float random_sign(float p) {
  if (p >= 1.0f) return 1.0f;
  if (p <= 0.0f) return -1.0f;
  // With p = 0.25, the result is +1 only when the draw is below 0.25.
  return p > random01(1.0f) ? 1.0f : -1.0f;
}

void normalize(Vec2& v, float* out_length) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (out_length) *out_length = length;
  // A zero vector is left as it is.
  if (length != 0.0f) {
    v.x /= length;
    v.y /= length;
  }
}

void clamp_length(Vec2& v, float max) {
  const float length_sq = v.x * v.x + v.y * v.y;
  if (length_sq > max * max) {
    const float k = max / std::sqrt(length_sq);
    v.x *= k;
    v.y *= k;
  }
}

Vec2 unit_vector(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Halves round up, so -2.5 gives -2.
float round_to_int(float x) { return std::floor(x + 0.5f); }

}  // namespace petal
