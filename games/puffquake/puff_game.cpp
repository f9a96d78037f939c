// puffquake's frame step.
#include "puff_game.h"

PuffGame::PuffGame(int rain_slots) : rain(rain_slots) {}

void PuffGame::start() {
  for (int i = 0; i < 4; ++i) {
    windmills[i].place(WINDMILL_PLACES[i].x, WINDMILL_PLACES[i].y, WINDMILL_PLACES[i].size);
  }
  girl.target = &boy;
}

void PuffGame::step(float dt, const MicReading& reading) {
  breath.analyze(reading, dt, cues);
  const float b = breath.breath_level;
  rain.update(dt, b);
  for (Windmill& w : windmills) w.update(dt, b);
  boy.step(dt, b);
  girl.update(dt, breath.bang, cues);
  spectrum.update(breath.spectrum);
}

PuffGame& puff_game() {
  static PuffGame* game = new PuffGame();
  return *game;
}
