// What both shovehall end-to-end suites look for: the window, the card of keys.
#pragma once

#include "harness.h"

namespace shove_e2e {

constexpr int W = 1024, H = 512;
constexpr double SHOW_TIMEOUT_S = 30.0;
constexpr e2e::Rect CARD_AREA{700, 200, 300, 300};  // where the card of keys hangs in when zoomed
constexpr e2e::Rgb CARD_CREAM{255, 250, 236};

// Share of the card's area covered by the card.
inline double card_share(const e2e::Capture& c) { return c.fraction_near(CARD_CREAM, 20, CARD_AREA); }

// Waits for the title picture to show.
inline e2e::Capture wait_for_title(const e2e::Window& w) {
  return w.wait_until([](const e2e::Capture& c) { return c.mean({0, 0, W, H}).r > 40; }, SHOW_TIMEOUT_S);
}

}  // namespace shove_e2e
