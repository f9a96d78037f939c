// Burst effects: a hundred streaks thrown outward from a bubble's outline that fade in, hold and
// fade out, then leave the list.
#pragma once

#include <array>
#include <vector>

constexpr int BURST_PARTICLES = 100;
constexpr float BURST_FULL_SIZE = 0.25f;

struct BurstParticle {
  float x = 0.0f, y = 0.0f;
  float velocity_x = 0.0f, velocity_y = 0.0f;
  float size = BURST_FULL_SIZE;
  float angle = 0.0f;  // degrees, the direction of flight
  float grey = 0.7f;
  float alpha = 1.0f;
};

// Thresholds are times since creation; phase 0 fades in, 1 holds, 2 fades out, 3 is finished.
struct BurstTiming {
  float fade_in_end;
  float hold_end;
  float fade_out_end;
  float speed;
};
constexpr BurstTiming BUBBLE_BURST = {0.15f, 0.25f, 0.25f, 4.0f};  // burst by growth or by kind
constexpr BurstTiming CLICK_BURST = {0.0f, 0.12f, 0.12f, 4.0f};    // clicked away

struct BurstEffect {
  std::array<BurstParticle, BURST_PARTICLES> particles;
  int phase = 0;
  BurstTiming timing{};
  float timer = 0.0f;

  void update(float dt);
};

class BurstList {
 public:
  void spawn(float x, float y, float radius, const BurstTiming& timing);
  void spawn_bubble_burst(float x, float y, float radius) { spawn(x, y, radius, BUBBLE_BURST); }
  void spawn_click_burst(float x, float y, float radius) { spawn(x, y, radius, CLICK_BURST); }
  void update_all(float dt);  // finished bursts leave at once, in order
  void draw_all() const;

  std::vector<BurstEffect> bursts;  // creation order
  unsigned sprite = 0;              // the shared streak picture
};
