// Small numeric helpers shared by the games: the random functions over rand(), seeded once with
// the time at their first use (or with a fixed seed by seed_random), squared distances and angle
// conversions. Clocks that run for the whole session are doubles: a float counting seconds steps
// by about 8 ms after a day.
#pragma once

constexpr double SUITE_PI = 3.14159265358979323846;

// Seeds the generator with `seed`; no later call reseeds it with the time (repeatable runs).
void seed_random(unsigned seed);
int random_int(int n);                      // 0 when n <= 0, else rand() % n
float random_float(float x);                // one of 10000 equal steps in [0, x)
float random_between(float a, float b);     // one of 10000 steps in [a, b)
float random_near(float c, float x);        // one of 10000 steps in [c - x, c + x)
double dist_sq(double ax, double ay, double bx, double by);
double rad_to_deg(double r);
double deg_to_rad(double d);
// An angle in degrees brought into [0, 360) before it is narrowed to float for OpenGL: an angle
// that keeps growing for a long session would otherwise turn in coarse steps.
float wrap_degrees(double degrees);
