// The bands of a person's picture: a row-by-row extent of what can show, then the split into
// bands that covers the fewest texels (dynamic programming over the rows).
#include "picture_bands.h"

#include <algorithm>
#include <limits>

namespace {

// The columns [x0, x1) that can show in one row; x0 >= x1 when none can.
struct RowExtent {
  int x0, x1;
  bool empty() const { return x0 >= x1; }
};

// Per row, the columns where a sample can pass: texels above the reference and their neighbours,
// across the edges too, where the picture repeats (a sample on the quad's edge reads the opposite
// edge's texels). A row whose showing texels wrap round its ends takes the whole width.
std::vector<RowExtent> showing_rows(const uint8_t* rgba, int width, int height, float alpha_ref) {
  std::vector<RowExtent> rows(static_cast<size_t>(height), RowExtent{width, 0});
  const auto widen = [&](int y, int x) {
    RowExtent& row = rows[(y + height) % height];
    if (x < 0 || x >= width) {
      row = {0, width};
      return;
    }
    row = {std::min(row.x0, x), std::max(row.x1, x + 1)};
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] / 255.0f <= alpha_ref) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) widen(y + dy, x + dx);
      }
    }
  }
  return rows;
}

// The band over rows [y0, y1), cut to the columns that show in them (x0 >= x1 when none do).
TexelRect band_of(const std::vector<RowExtent>& rows, int y0, int y1) {
  TexelRect band{std::numeric_limits<int>::max(), y0, 0, y1};
  for (int y = y0; y < y1; ++y) {
    if (rows[y].empty()) continue;
    band.x0 = std::min(band.x0, rows[y].x0);
    band.x1 = std::max(band.x1, rows[y].x1);
  }
  return band;
}

}  // namespace

std::vector<TexelRect> alpha_test_bands(const uint8_t* rgba, int width, int height, float alpha_ref, int max_bands) {
  if (rgba == nullptr || width <= 0 || height <= 0 || max_bands <= 0) return {};
  const std::vector<RowExtent> rows = showing_rows(rgba, width, height, alpha_ref);
  // Only the rows from the first to the last that shows; empty rows inside stay in their band.
  int top = 0, bottom = height;
  while (top < height && rows[top].empty()) ++top;
  while (bottom > top && rows[bottom - 1].empty()) --bottom;
  if (top == bottom) return {};

  // cost[k][e]: fewest texels covering rows [top, top + e) with k bands; cut[k][e] where the
  // last of them starts. Each band's width grows as its start moves up, so it is kept running.
  constexpr long NONE = std::numeric_limits<long>::max();
  const int span = bottom - top;
  std::vector<std::vector<long>> cost(max_bands + 1, std::vector<long>(span + 1, NONE));
  std::vector<std::vector<int>> cut(max_bands + 1, std::vector<int>(span + 1, 0));
  cost[0][0] = 0;
  for (int k = 1; k <= max_bands; ++k) {
    for (int end = 1; end <= span; ++end) {
      RowExtent band{width, 0};
      for (int start = end - 1; start >= 0; --start) {
        const RowExtent& row = rows[top + start];
        if (!row.empty()) band = {std::min(band.x0, row.x0), std::max(band.x1, row.x1)};
        if (cost[k - 1][start] == NONE) continue;
        const long area = band.empty() ? 0L : static_cast<long>(band.x1 - band.x0) * (end - start);
        if (cost[k - 1][start] + area < cost[k][end]) {
          cost[k][end] = cost[k - 1][start] + area;
          cut[k][end] = start;
        }
      }
    }
  }
  int best = 1;
  for (int k = 2; k <= max_bands; ++k) {
    if (cost[k][span] < cost[best][span]) best = k;
  }
  std::vector<TexelRect> bands;
  for (int k = best, end = span; k > 0; end = cut[k][end], --k) {
    const TexelRect band = band_of(rows, top + cut[k][end], top + end);
    if (band.x0 < band.x1) bands.push_back(band);  // rows inside that show nothing need no band
  }
  std::reverse(bands.begin(), bands.end());
  return bands;
}
