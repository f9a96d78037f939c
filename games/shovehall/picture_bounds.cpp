// The rectangle of a person's picture that the alpha test can let through.
#include "picture_bounds.h"

#include <algorithm>

std::optional<TexelRect> alpha_test_bounds(const uint8_t* rgba, int width, int height, float alpha_ref) {
  if (rgba == nullptr || width <= 0 || height <= 0) return std::nullopt;
  TexelRect bounds{width, height, 0, 0};
  // Takes in a neighbour of a showing texel; one past an edge stands for the opposite edge's
  // texel, which only the whole width (or height) holds.
  const auto take = [&](int x, int y) {
    if (x < 0 || x >= width) bounds.x0 = 0, bounds.x1 = width;
    if (y < 0 || y >= height) bounds.y0 = 0, bounds.y1 = height;
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    bounds = {std::min(bounds.x0, x), std::min(bounds.y0, y), std::max(bounds.x1, x + 1), std::max(bounds.y1, y + 1)};
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] / 255.0f <= alpha_ref) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) take(x + dx, y + dy);
      }
    }
  }
  if (bounds.x0 >= bounds.x1) return std::nullopt;
  return bounds;
}
