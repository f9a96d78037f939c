// Canvas: a float RGBA picture with anti-aliased shape filling, gradients and coverage masks.
// Shapes are signed distance functions in pixel coordinates (origin top-left, y down,
// pixel centres at +0.5); coverage comes from the distance, so every edge is anti-aliased.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

// A straight (not premultiplied) colour, components 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha.
Rgba hex(uint32_t rgb, float alpha = 1.0f);
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba with_alpha(const Rgba& c, float alpha);
Rgba lighten(const Rgba& c, float t);  // towards white
Rgba darken(const Rgba& c, float t);   // towards black

struct Box {
  float x0, y0, x1, y1;
};

// A shape: distance to its edge (negative inside) and a box that holds all of it.
struct Shape {
  std::function<float(float, float)> distance;
  Box box;
};

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape ring(float cx, float cy, float r, float thickness);
Shape rounded_rect(float x0, float y0, float x1, float y1, float radius);
// A stroke along a circle from angle a0 to a1 (radians, a1 > a0, y down) with round caps.
Shape arc(float cx, float cy, float r, float a0, float a1, float thickness);
Shape capsule(float ax, float ay, float bx, float by, float r);
// A segment whose radius runs from ra at a to rb at b (a tapering stroke).
Shape tapered(float ax, float ay, float bx, float by, float ra, float rb);
Shape polygon(std::vector<float> xy);  // x0,y0,x1,y1,... in order
Shape unite(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
// Rounds a shape's corners outwards by r (distance − r).
Shape grow(const Shape& s, float r);

// A paint gives the colour at a pixel.
using Paint = std::function<Rgba(float, float)>;

struct Stop {
  float at;
  Rgba colour;
};

Paint solid(const Rgba& c);
Paint linear_gradient(float x0, float y0, float x1, float y1, std::vector<Stop> stops);
Paint radial_gradient(float cx, float cy, float r, std::vector<Stop> stops);
Rgba sample_stops(const std::vector<Stop>& stops, float t);

// Per-pixel coverage 0..1 over a canvas-sized grid.
class Mask {
 public:
  Mask(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  float& at(int x, int y) { return v_[static_cast<size_t>(y) * w_ + x]; }
  float at(int x, int y) const { return v_[static_cast<size_t>(y) * w_ + x]; }
  void add_shape(const Shape& s, float softness = 1.0f);
  Mask dilated(float radius) const;  // grows the covered area by radius pixels
  Mask blurred(float radius) const;  // box blur, three passes (close to a Gaussian)
  Mask shifted(int dx, int dy) const;

 private:
  int w_, h_;
  std::vector<float> v_;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {});
  int width() const { return w_; }
  int height() const { return h_; }

  // Straight colour of a pixel.
  Rgba pixel(int x, int y) const;

  // Paints the inside of a shape. softness widens the anti-aliased rim (1 = one pixel).
  void fill(const Shape& s, const Paint& p, float softness = 1.0f);
  void fill(const Shape& s, const Rgba& c, float softness = 1.0f) { fill(s, solid(c), softness); }
  // Paints through a mask, with an overall opacity.
  void fill(const Mask& m, const Paint& p, float opacity = 1.0f);
  // Fills the whole canvas (over what is there).
  void wash(const Paint& p);
  // Removes alpha inside a shape: amount 1 clears it, 0.5 halves it.
  void erase(const Shape& s, float amount, float softness = 1.0f);
  // The picture `factor` times smaller, each pixel the mean of a factor x factor block: a
  // sprite drawn large and shrunk to about its size on screen keeps its detail without aliasing.
  Canvas downscaled(int factor) const;
  // Composites another canvas over this one at (x, y).
  void draw(const Canvas& src, int x, int y, float opacity = 1.0f);

  // 8-bit straight RGBA, rows top-first. Fully transparent pixels take the colour of their
  // nearest covered neighbours, so linear texture filtering does not pull dark fringes in.
  std::vector<uint8_t> to_rgba8() const;

 private:
  void blend(int x, int y, const Rgba& c, float coverage);
  int w_, h_;
  std::vector<float> px_;  // premultiplied RGBA
};

// Deterministic pseudo-random numbers for art and sound (the same on every run).
class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t next();
  float uniform() { return (next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float between(float a, float b) { return a + (b - a) * uniform(); }

 private:
  uint64_t s_;
};

}  // namespace artgen
