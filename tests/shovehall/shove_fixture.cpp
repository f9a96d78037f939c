/*
 * Drives the game through its own input handlers and frame step, and gathers the sound cues it
 * asks for. Each frame, click or key copies the game's pending cues into `cues` and then clears
 * them, so every cue since start() is kept once. To click a person, the fixture projects the floor
 * point under them to a window pixel.
 */
#include "shove_fixture.h"

#include <GL/glu.h>

#include <cmath>

#include "utility.h"

void ShoveFixture::start(unsigned seed, int crowd_size) {
  seed_random(seed);
  game().start(crowd_size);
  // Emptied so the count helpers see only cues from this run.
  cues.clear();
}

void ShoveFixture::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) {
    game().step(dt);
    cues.insert(cues.end(), game().cues().begin(), game().cues().end());
    game().clear_cues();
  }
}

void ShoveFixture::click_pixel(int px, int py, int button) {
  game().on_button(button, true, px, py);
  game().on_button(button, false, px, py);
  cues.insert(cues.end(), game().cues().begin(), game().cues().end());
  game().clear_cues();
}

void ShoveFixture::key(unsigned char k) {
  game().on_key(k);
  cues.insert(cues.end(), game().cues().begin(), game().cues().end());
  game().clear_cues();
}

void ShoveFixture::pixel_of(Vec3 world, int& px, int& py) {
  const ViewMatrices m = game().matrices();
  double wx, wy, wz;
  gluProject(world.x, world.y, world.z, m.modelview, m.projection, m.viewport, &wx, &wy, &wz);
  px = static_cast<int>(std::lround(wx));
  // gluProject measures y up from the window bottom, and window pixels run down, so y is flipped:
  // with a height of 600, wy 0 becomes row 599.
  py = static_cast<int>(std::lround(m.viewport[3] - 1 - wy));
}

void ShoveFixture::click_person(const Person& p) {
  int px, py;
  pixel_of({p.position.x, 0, p.position.z}, px, py);
  game().on_passive_motion(px, py);
  click_pixel(px, py);
}

bool ShoveFixture::zoom_on(Person& p, int max_frames) {
  click_person(p);
  // Stops early once zoomed; false after max_frames frames without arriving.
  for (int i = 0; i < max_frames && game().mode != ZOOMED; ++i) frames(1);
  return game().mode == ZOOMED;
}

int ShoveFixture::count_state(PersonState s) const {
  int n = 0;
  for (const Person& p : shove_game().crowd.people()) n += p.state == s;
  return n;
}

int ShoveFixture::count_sample(int first_slot, int how_many) const {
  int n = 0;
  for (const Cue& c : cues) n += c.kind == Cue::SAMPLE && c.slot >= first_slot && c.slot < first_slot + how_many;
  return n;
}

int ShoveFixture::count_music() const {
  int n = 0;
  for (const Cue& c : cues) n += c.kind == Cue::MUSIC;
  return n;
}

void clear_area(Crowd& crowd, float x, float z) {
  for (Person& p : crowd.people()) {
    if (std::fabs(p.position.x - x) < 40 && std::fabs(p.position.z - z) < 30) {
      // A person near x moves to the far side of the hall, keeping y and z: for x = 30 they go to
      // -95, which is 125 away and well outside the 40-wide area.
      const float far_x = x > 0 ? -95.0f : 95.0f;
      crowd.place(p, {far_x, p.position.y, p.position.z});
    }
  }
}
