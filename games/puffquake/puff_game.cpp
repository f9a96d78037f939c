// puffquake's frame step.
#include "puff_game.h"

#include "state_hash.h"

PuffGame::PuffGame(int rain_slots) : rain(rain_slots) {}

// Sets each of the four windmills from its WINDMILL_PLACES row and aims the girl at the boy; until
// this runs, the girl's update skips its aiming and shooting.
void PuffGame::start() {
  for (int i = 0; i < 4; ++i) {
    windmills[i].place(WINDMILL_PLACES[i].x, WINDMILL_PLACES[i].y, WINDMILL_PLACES[i].size);
  }
  girl.target = &boy;
}

void PuffGame::step(float dt, const MicReading& reading) {
  // Breath analysis runs first so that every later update sees this frame's breath level and bang
  // flag; sounds from any of them collect in cues.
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

uint64_t PuffGame::state_hash() const {
  StateHash h;
  h.add(boy.y).add(boy.vertical_velocity).add(boy.balloon.x).add(boy.balloon.y);
  h.add(boy.state()).add(rain.wind).add(girl.arm_angle);
  // Fields go in a fixed order, so moving or adding one changes every hash value compared across
  // runs.
  for (const Windmill& w : windmills) h.add(w.angle).add(w.speed);
  for (const RingParticle& p : rain.slots) h.add(p.x).add(p.y).add(p.size);
  h.add(breath.previous_level).add(breath.breath_level).add(breath.windmill_sound_timer);
  return h.value();
}
