// Canvas, shapes, paints and masks: the drawing core of the art pack generator.
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// Limits a value to 0..1, so 1.3 becomes 1 and -0.2 becomes 0. Coverage, mask weights and colour
// bytes all pass through it.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Coverage of a pixel whose centre lies d pixels outside an edge (negative inside).
float coverage_at(float d, float softness) { return clamp01(0.5f - d / softness); }

// Gives the smallest box that holds both boxes. The polygon starts from an inverted box (1e9 low,
// -1e9 high), so its first point replaces that box outright.
Box union_box(const Box& a, const Box& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Projects the point onto the segment, with t clamped to 0..1 so that points beyond an end measure
// to that end. For (0,0)-(10,0) and the point (15,3), t is 1.5, clamped to 1, and the distance is
// sqrt(25+9)≈5.83. A zero-length segment gives t=0 and the distance to a.
float segment_distance(float px, float py, float ax, float ay, float bx, float by, float* along) {
  float dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
  if (along) *along = t;
  float qx = ax + t * dx - px, qy = ay + t * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}

}  // namespace

// Unpacks 0xRRGGBB into 0..1 channels and passes alpha through, so 0xFF8000 gives (1,
// 128/255≈0.502, 0).
Rgba hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// Interpolates all four straight (not premultiplied) channels linearly. t=0 gives a, t=1 gives b,
// and t is not clamped.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba with_alpha(const Rgba& c, float alpha) { return {c.r, c.g, c.b, alpha}; }
// Lighten and darken mix toward white or black at c's own alpha, so only the colour moves and
// transparency is kept.
Rgba lighten(const Rgba& c, float t) { return mix(c, {1, 1, 1, c.a}, t); }
Rgba darken(const Rgba& c, float t) { return mix(c, {0, 0, 0, c.a}, t); }

// Returns a signed distance (negative inside, zero on the rim) plus a bounding box; the fill loops
// visit only the box's pixels.
Shape circle(float cx, float cy, float r) {
  return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; },
          {cx - r, cy - r, cx + r, cy + r}};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
  // Distance approximated by scaling the normalised radius by the local gradient length;
  // exact on the edge, which is all anti-aliasing needs.
  return {[=](float x, float y) {
            float u = (x - cx) / rx, v = (y - cy) / ry;
            float k = std::sqrt(u * u + v * v);
            float gu = u / rx, gv = v / ry;
            float g = std::sqrt(gu * gu + gv * gv);
            // At the centre the gradient is zero, so the formula below would divide by zero; an
            // inside value is returned instead. Along an axis the result is exact: with rx=10 and
            // a point 15 out, k=1.5, g=0.15, giving 0.5*1.5/0.15=5.
            if (k == 0) return -std::min(rx, ry);
            return (k - 1.0f) * k / g;
          },
          {cx - rx, cy - ry, cx + rx, cy + ry}};
}

// Measures from the band's centre line at radius r, minus half the thickness. With r=20 and
// thickness 4, the band covers radii 18..22.
Shape ring(float cx, float cy, float r, float thickness) {
  float half = thickness / 2;
  return {[=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - half; },
          {cx - r - half, cy - r - half, cx + r + half, cy + r + half}};
}

// hx and hy are the half sizes shrunk by the radius. Outside a corner, the distance runs to the
// shrunk box through ox and oy. Inside, the larger of qx and qy, both negative, is used, and the
// radius is subtracted at the end to round the corners.
Shape rounded_rect(float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  return {[=](float x, float y) {
            float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          {x0, y0, x1, y1}};
}

// Angles are in radians from a0 to a1. mid is the sweep's centre and span is half the sweep. The
// box is the whole circle's, which always contains the arc.
Shape arc(float cx, float cy, float r, float a0, float a1, float thickness) {
  float half = thickness / 2;
  float mid = (a0 + a1) / 2, span = (a1 - a0) / 2;
  float ex0 = cx + r * std::cos(a0), ey0 = cy + r * std::sin(a0);
  float ex1 = cx + r * std::cos(a1), ey1 = cy + r * std::sin(a1);
  return {[=](float x, float y) {
            float a = std::atan2(y - cy, x - cx);
            // Angle from the arc's middle, wrapped to −π..π.
            float off = std::remainder(a - mid, 6.2831853f);
            // Inside the sweep the distance is the ring's. Outside it, the distance is to the
            // nearer end point, which gives round caps of radius half.
            if (std::fabs(off) <= span) return std::fabs(std::hypot(x - cx, y - cy) - r) - half;
            return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - half;
          },
          {cx - r - half, cy - r - half, cx + r + half, cy + r + half}};
}

// Gives a segment swollen by r, with round ends because segment_distance clamps to the end points.
Shape capsule(float ax, float ay, float bx, float by, float r) {
  return {[=](float x, float y) { return segment_distance(x, y, ax, ay, bx, by, nullptr) - r; },
          {std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r}};
}

// The radius is interpolated by the projection t, so with ra=4 and rb=2 the edge sits 3 from the
// axis at the midpoint. The box pads by the larger radius.
Shape tapered(float ax, float ay, float bx, float by, float ra, float rb) {
  float rmax = std::max(ra, rb);
  return {[=](float x, float y) {
            float t;
            float d = segment_distance(x, y, ax, ay, bx, by, &t);
            return d - (ra + (rb - ra) * t);
          },
          {std::min(ax, bx) - rmax, std::min(ay, by) - rmax, std::max(ax, bx) + rmax,
           std::max(ay, by) + rmax}};
}

// Takes a flat x,y list. Both the box loop (i+1 < size) and n = size/2 ignore a trailing odd
// value.
Shape polygon(std::vector<float> xy) {
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (size_t i = 0; i + 1 < xy.size(); i += 2)
    box = union_box(box, {xy[i], xy[i + 1], xy[i], xy[i + 1]});
  return {[pts = std::move(xy)](float x, float y) {
            // Distance to the nearest edge, negative inside (even-odd rule).
            size_t n = pts.size() / 2;
            float best = 1e9f;
            bool inside = false;
            // j starts at the last vertex, so the closing edge from last back to first is tested
            // too.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
              float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
              best = std::min(best, segment_distance(x, y, xi, yi, xj, yj, nullptr));
              // Casts a ray to the right and toggles on each edge that straddles y and crosses
              // right of x. The straddle test excludes horizontal edges, so yj-yi is never zero
              // here.
              if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
            }
            return inside ? -best : best;
          },
          box};
}

// Min of the distances joins the shapes, and the box covers both.
Shape unite(const Shape& a, const Shape& b) {
  return {[da = a.distance, db = b.distance](float x, float y) { return std::min(da(x, y), db(x, y)); },
          union_box(a.box, b.box)};
}

// max(da, -db) cuts b out of a. The result never reaches beyond a, so a's box suffices.
Shape subtract(const Shape& a, const Shape& b) {
  return {[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), -db(x, y)); },
          a.box};
}

// Max of the distances keeps only the common part, and the box is the overlap of the two boxes.
Shape intersect(const Shape& a, const Shape& b) {
  return {[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), db(x, y)); },
          {std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
           std::min(a.box.y1, b.box.y1)}};
}

// Moves the zero contour outward by r (a negative r shrinks the shape) and grows the box to match.
Shape grow(const Shape& s, float r) {
  return {[d = s.distance, r](float x, float y) { return d(x, y) - r; },
          {s.box.x0 - r, s.box.y0 - r, s.box.x1 + r, s.box.y1 + r}};
}

// Returns the same colour at every position.
Paint solid(const Rgba& c) {
  return [c](float, float) { return c; };
}

// Expects stops in ascending order of at. Before the first stop the first colour is used, after
// the last the last colour, and in between the two neighbours are mixed linearly. With stops at 0
// and 0.5, t=0.25 gives f=0.5. Two stops at the same position give span 0 and f=1, a hard edge.
Rgba sample_stops(const std::vector<Stop>& stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().at) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      float span = stops[i].at - stops[i - 1].at;
      float f = span > 0 ? (t - stops[i - 1].at) / span : 1.0f;
      return mix(stops[i - 1].colour, stops[i].colour, f);
    }
  }
  return stops.back().colour;
}

// t is the point's projection on the start-to-end vector over its squared length: 0 at the start,
// 1 at the end, and constant across the line. If start equals end, t stays 0 everywhere.
Paint linear_gradient(float x0, float y0, float x1, float y1, std::vector<Stop> stops) {
  float dx = x1 - x0, dy = y1 - y0;
  float len2 = dx * dx + dy * dy;
  return [=, s = std::move(stops)](float x, float y) {
    float t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0f;
    return sample_stops(s, t);
  };
}

Paint radial_gradient(float cx, float cy, float r, std::vector<Stop> stops) {
  // t is the distance from the centre over r, so t=1 falls on the circle of radius r.
  return [=, s = std::move(stops)](float x, float y) { return sample_stops(s, std::hypot(x - cx, y - cy) / r); };
}

namespace {

// Holds pixel bounds, both ends inclusive.
struct PixelSpan {
  int x0, y0, x1, y1;  // inclusive
};

// The pixels a shape can touch: its box grown by the soft rim, clipped to the picture.
PixelSpan pixels_under(const Box& box, float rim, int width, int height) {
  // floor and ceil keep every partly touched pixel, and the clip keeps loops inside the picture. A
  // box x0 of 3.2 with rim 1 starts at pixel 2.
  return {std::max(0, static_cast<int>(std::floor(box.x0 - rim))),
          std::max(0, static_cast<int>(std::floor(box.y0 - rim))),
          std::min(width - 1, static_cast<int>(std::ceil(box.x1 + rim))),
          std::min(height - 1, static_cast<int>(std::ceil(box.y1 + rim)))};
}

}  // namespace

// ---- Mask ----

Mask::Mask(int width, int height) : w_(width), h_(height), v_(static_cast<size_t>(width) * height, 0.0f) {}

void Mask::add_shape(const Shape& s, float softness) {
  const auto [x0, y0, x1, y1] = pixels_under(s.box, softness, w_, h_);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Samples at pixel centres. The union below means two 0.5 coverages combine to 0.75 and
      // never exceed 1.
      float c = coverage_at(s.distance(x + 0.5f, y + 0.5f), softness);
      float& v = at(x, y);
      v = v + c - v * c;  // union of coverages
    }
}

// Applies a max filter with a soft-edged disc: each pixel takes the strongest weighted neighbour.
Mask Mask::dilated(float radius) const {
  Mask out(w_, h_);
  int r = static_cast<int>(std::ceil(radius));
  // Offsets inside the disc, weighted by how far the disc edge reaches each one.
  std::vector<std::pair<std::pair<int, int>, float>> disc;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      // Weight is 1 up to radius-0.5 and falls to 0 at radius+0.5. For radius 2, offset (2,1) has
      // hypot 2.236 and weight 0.264.
      float w = clamp01(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)));
      if (w > 0) disc.push_back({{dx, dy}, w});
    }
  // Only the covered area, grown by the radius, can change.
  int bx0 = w_, by0 = h_, bx1 = -1, by1 = -1;
  // Finds the bounding box of nonzero pixels. An empty mask returns the all-zero output straight
  // away.
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x)
      if (at(x, y) > 0) {
        bx0 = std::min(bx0, x), by0 = std::min(by0, y);
        bx1 = std::max(bx1, x), by1 = std::max(by1, y);
      }
  if (bx1 < 0) return out;
  // Loops only over that box grown by r and clipped, and neighbours off the picture are skipped.
  for (int y = std::max(0, by0 - r); y <= std::min(h_ - 1, by1 + r); ++y)
    for (int x = std::max(0, bx0 - r); x <= std::min(w_ - 1, bx1 + r); ++x) {
      float best = 0;
      for (const auto& [o, w] : disc) {
        int sx = x + o.first, sy = y + o.second;
        if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
        float v = at(sx, sy) * w;
        if (v > best) best = v;
      }
      out.at(x, y) = best;
    }
  return out;
}

// Three rounds of horizontal and vertical box blur approach a Gaussian. The half-width is
// round(radius/1.7), at least 1, so radius 6 gives r=4 and 9-wide windows.
Mask Mask::blurred(float radius) const {
  int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
  Mask a = *this, b(w_, h_);
  auto pass = [&](const Mask& src, Mask& dst, bool horizontal) {
    int n = horizontal ? w_ : h_, lines = horizontal ? h_ : w_;
    for (int l = 0; l < lines; ++l) {
      float sum = 0;
      auto get = [&](int i) {
        // Clamping repeats the edge pixel, so the image border does not fade toward zero.
        i = std::clamp(i, 0, n - 1);
        return horizontal ? src.at(i, l) : src.at(l, i);
      };
      // Primes the sum with the window -r..r centred on index 0.
      for (int i = -r; i <= r; ++i) sum += get(i);
      for (int i = 0; i < n; ++i) {
        (horizontal ? dst.at(i, l) : dst.at(l, i)) = sum / (2 * r + 1);
        // Slides the window by adding the entering sample and dropping the leaving one, so each
        // pixel costs constant work whatever r is.
        sum += get(i + r + 1) - get(i - r);
      }
    }
  };
  for (int k = 0; k < 3; ++k) {
    // a and b swap roles each pass, so after every pair of passes the result sits in a again.
    pass(a, b, true);
    pass(b, a, false);
  }
  return a;
}

// Moves content by (dx,dy), so with dx=2, out(5,y) takes in(3,y). Vacated pixels stay 0.
Mask Mask::shifted(int dx, int dy) const {
  Mask out(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      int sx = x - dx, sy = y - dy;
      if (sx >= 0 && sy >= 0 && sx < w_ && sy < h_) out.at(x, y) = at(sx, sy);
    }
  return out;
}

// ---- Canvas ----

Canvas::Canvas(int width, int height, Rgba fill) : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4) {
  // Pixels are stored premultiplied, so a fill of red at alpha 0.5 stores (0.5, 0, 0, 0.5).
  for (size_t i = 0; i < px_.size(); i += 4) {
    px_[i] = fill.r * fill.a;
    px_[i + 1] = fill.g * fill.a;
    px_[i + 2] = fill.b * fill.a;
    px_[i + 3] = fill.a;
  }
}

Rgba Canvas::pixel(int x, int y) const {
  const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  // Un-premultiplies the stored colour. A fully transparent pixel returns zeros, avoiding division
  // by zero.
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Composites source-over in premultiplied form: c is straight colour, and its alpha times the
// coverage sets how much of the destination is replaced. Half-covered opaque white over opaque
// black gives 0.5 grey at alpha 1.
void Canvas::blend(int x, int y, const Rgba& c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  float keep = 1 - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

// Evaluates the paint at pixel centres and only where coverage is positive.
void Canvas::fill(const Shape& s, const Paint& paint, float softness) {
  const auto [x0, y0, x1, y1] = pixels_under(s.box, softness, w_, h_);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float cx = x + 0.5f, cy = y + 0.5f;
      float c = coverage_at(s.distance(cx, cy), softness);
      if (c > 0) blend(x, y, paint(cx, cy), c);
    }
}

void Canvas::fill(const Mask& m, const Paint& paint, float opacity) {
  // Only the area shared by the mask and the canvas is painted, and opacity scales each mask
  // value.
  int w = std::min(w_, m.width()), h = std::min(h_, m.height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float c = m.at(x, y) * opacity;
      if (c > 0) blend(x, y, paint(x + 0.5f, y + 0.5f), c);
    }
}

// Blends paint over every pixel at full coverage, so the paint's own alpha sets the strength.
void Canvas::wash(const Paint& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) blend(x, y, paint(x + 0.5f, y + 0.5f), 1.0f);
}

// Scaling all four premultiplied channels by 1-c lowers alpha while keeping the straight colour.
// amount 1 at full coverage clears the pixel.
void Canvas::erase(const Shape& s, float amount, float softness) {
  const auto [x0, y0, x1, y1] = pixels_under(s.box, softness, w_, h_);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float c = coverage_at(s.distance(x + 0.5f, y + 0.5f), softness) * amount;
      float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
      for (int k = 0; k < 4; ++k) p[k] *= 1 - c;
    }
}

// Averages factor×factor blocks of premultiplied values, so transparent pixels do not darken
// edges. Integer division drops leftover rows and columns: a width of 101 at factor 2 gives 50. A
// factor below 1 is treated as 1.
Canvas Canvas::downscaled(int factor) const {
  factor = std::max(1, factor);
  Canvas out(w_ / factor, h_ / factor);
  const float share = 1.0f / (factor * factor);
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x)
      for (int k = 0; k < 4; ++k) {
        float sum = 0;  // premultiplied, so colours mix by their coverage
        for (int v = 0; v < factor; ++v)
          for (int u = 0; u < factor; ++u) sum += px_[(static_cast<size_t>(y * factor + v) * w_ + x * factor + u) * 4 + k];
        out.px_[(static_cast<size_t>(y) * out.w_ + x) * 4 + k] = sum * share;
      }
  return out;
}

// Places src at (ox,oy) and skips pixels off this canvas. pixel() un-premultiplies because blend
// takes straight colour, and opacity acts as coverage.
void Canvas::draw(const Canvas& src, int ox, int oy, float opacity) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) {
      int dx = x + ox, dy = y + oy;
      if (dx < 0 || dy < 0 || dx >= w_ || dy >= h_) continue;
      Rgba c = src.pixel(x, y);
      blend(dx, dy, c, opacity);
    }
}

// Produces straight 8-bit RGBA. A pixel counts as covered once its alpha, after rounding to a
// byte, is above 0, and only covered pixels get their own colour.
std::vector<uint8_t> Canvas::to_rgba8() const {
  std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4);
  std::vector<float> rgb(static_cast<size_t>(w_) * h_ * 3);
  std::vector<uint8_t> known(static_cast<size_t>(w_) * h_);
  auto quant = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
  for (int i = 0; i < w_ * h_; ++i) {
    const float* p = &px_[static_cast<size_t>(i) * 4];
    uint8_t a = quant(p[3]);
    out[i * 4 + 3] = a;
    if (a > 0) {
      known[i] = 1;
      for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = p[k] / p[3];
    }
  }
  // Spread the colour of covered pixels into transparent ones, ring by ring.
  bool any_unknown = true;
  // Each round gives uncovered pixels the average colour of their covered 8-neighbours, for at
  // most 8 rounds. Pixels farther than 8 steps from any coverage keep colour 0.
  for (int round = 0; round < 8 && any_unknown; ++round) {
    any_unknown = false;
    // Marks filled pixels in next rather than known, so colour spreads exactly one ring per round.
    std::vector<uint8_t> next = known;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        int i = y * w_ + x;
        if (known[i]) continue;
        float sum[3] = {0, 0, 0};
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_ || !known[sy * w_ + sx]) continue;
            for (int k = 0; k < 3; ++k) sum[k] += rgb[(sy * w_ + sx) * 3 + k];
            ++n;
          }
        // A pixel with no known neighbour yet means another round may be needed.
        if (n == 0) {
          any_unknown = true;
          continue;
        }
        for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = sum[k] / n;
        next[i] = 1;
      }
    known.swap(next);
  }
  for (int i = 0; i < w_ * h_; ++i)
    for (int k = 0; k < 3; ++k) out[i * 4 + k] = quant(rgb[i * 3 + k]);
  return out;
}

uint32_t Random::next() {
  // xorshift64*
  s_ ^= s_ >> 12;
  s_ ^= s_ << 25;
  s_ ^= s_ >> 27;
  // Returns the high 32 bits of the multiplied 64-bit state.
  return static_cast<uint32_t>((s_ * 0x2545F4914F6CDD1Dull) >> 32);
}

}  // namespace artgen
