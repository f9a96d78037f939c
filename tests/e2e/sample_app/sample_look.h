// What the sample program shows, shared by its picture generator, the program and the tests:
// the colours of its pictures, its window and its world.
#pragma once

namespace sample_look {

struct Colour {
  int r, g, b;
};

constexpr const char* TITLE = "E2E Sample";
constexpr int WINDOW_SIZE = 800;

// Title: 24-bit, bottom row first in the file; the top half red, the bottom half white, so a
// picture drawn upside down shows at once.
constexpr Colour TITLE_TOP = {200, 30, 30};
constexpr Colour TITLE_BOTTOM = {235, 235, 235};
// Instructions: run-length 32-bit, top row first; the left half blue, the right half cyan.
constexpr Colour INSTRUCTIONS_LEFT = {30, 60, 200};
constexpr Colour INSTRUCTIONS_RIGHT = {30, 200, 200};
// Background over the world rectangle, uncompressed 32-bit.
constexpr Colour BACKGROUND = {40, 160, 60};
// Clear colour around the world once the view has zoomed out.
constexpr Colour CLEAR = {25, 25, 25};
// The click marker is a white picture tinted per button.
constexpr Colour MARKER_LEFT = {255, 220, 0};
constexpr Colour MARKER_RIGHT = {255, 0, 255};
constexpr float MARKER_SIZE = 0.5f;  // world units

// The world rectangle: exactly the view of the start camera (0, -5, -5).
constexpr double WORLD_TOP = 10.0, WORLD_RIGHT = 5.0, WORLD_BOTTOM = 0.0, WORLD_LEFT = -5.0;
constexpr double START_Y = -5.0, START_Z = -5.0;
constexpr float ZOOM_STEP = 0.55f;

}  // namespace sample_look
