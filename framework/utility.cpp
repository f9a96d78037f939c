// Random numbers through rand(), seeded once with the time at first use; distances and angles.
#include "utility.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

bool g_needs_seed = true;

void seed_once() {
  if (!g_needs_seed) return;
  g_needs_seed = false;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
}

int next_rand() {
  seed_once();
  return std::rand();
}

// One of 10000 equal steps in [0, 1).
float unit_step() { return static_cast<float>((next_rand() % 10000) * 0.0001); }

}  // namespace

void seed_random(unsigned seed) {
  g_needs_seed = false;
  std::srand(seed);
}

int random_int(int n) {
  seed_once();  // the first call seeds even when it consumes no number
  if (n <= 0) return 0;
  return next_rand() % n;
}

float random_float(float x) { return unit_step() * x; }

float random_between(float a, float b) { return a + unit_step() * (b - a); }

float random_near(float c, float x) { return (c - x) + unit_step() * ((c + x) - (c - x)); }

double dist_sq(double ax, double ay, double bx, double by) {
  const double dx = ax - bx;
  const double dy = ay - by;
  return dx * dx + dy * dy;
}

double rad_to_deg(double r) { return r * 180.0 / SUITE_PI; }

double deg_to_rad(double d) { return d * SUITE_PI / 180.0; }

float wrap_degrees(double degrees) {
  const double wrapped = std::fmod(degrees, 360.0);
  return static_cast<float>(wrapped < 0.0 ? wrapped + 360.0 : wrapped);
}
