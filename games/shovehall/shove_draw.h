// The hall's drawing: the GL start-up state, the registry's pictures, the people, the hall with
// its light shaft, the title and the option card.
#pragma once

#include <array>

#include "shove_game.h"

// Registry indices of the pictures every person draws with.
struct PeopleImages {
  std::array<int, 12> faces{};  // 2 x tone + variant
  std::array<int, 6> bodies{};  // by tone
  std::array<int, 3> mouths{};
  int gun_left = 0, gun_right = 0;
  std::array<int, 5> fire{};    // the frames every fire animator shows
  int selector = 0, selected = 0, backer = 0, groundplane = 0;
};

// What the title needs, before the first frame: the GL state of the hall (after the framework's),
// the crowd (created first, so its random draws come as they always did) and the title picture.
void init_hall_title(ShoveGame& game);
// After the first frame: every other picture and the card, registered in the fixed order.
void init_hall_graphics();

// One frame's picture: the title, or the hall and the card. `now_ms` sets the bobbing.
void draw_frame(const ShoveGame& game, float now_ms);

// The pictures as registered (for tests of the order).
const PeopleImages& people_images();
