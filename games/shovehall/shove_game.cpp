// The hall game's flow: input, keys, option card, explosions and the frame order.
#include "shove_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "state_hash.h"
#include "utility.h"

namespace {

constexpr float CARD_SWING_SECONDS = 0.5f;
constexpr float CARD_SWING_RATE = 160.0f;  // degrees per second
constexpr float CARD_SHOWN_ANGLE = -10.0f;
constexpr float CARD_HIDDEN_ANGLE = 70.0f;
constexpr float FIRST_EXPLOSION_S = 15.0f;
constexpr int EXPLOSION_SPREAD_S = 4;  // the next one comes 15 to 18 seconds later
constexpr float STEP_LEG_MS = 50.0f;   // the longest step the people and the camera take at once

}  // namespace

void OptionCard::set_state(int s) {
  if (state == s) return;
  state = s;
  timer = 0;
}

void OptionCard::update(float dt_s) {
  timer += dt_s;
  switch (state) {
    case SHOWN:
      angle = CARD_SHOWN_ANGLE;
      break;
    case HIDDEN:
      angle = CARD_HIDDEN_ANGLE;
      break;
    case SWINGING_IN:
      angle = CARD_HIDDEN_ANGLE - CARD_SWING_RATE * timer;
      if (timer > CARD_SWING_SECONDS) {
        state = SHOWN;
        timer = 0;
      }
      break;
    case SWINGING_OUT:
      angle = CARD_SWING_RATE * timer + CARD_SHOWN_ANGLE;
      if (timer > CARD_SWING_SECONDS) set_state(HIDDEN);
      break;
  }
}

bool ExplosionTimer::update(float dt_ms) {
  elapsed += dt_ms * 0.001f;
  if (elapsed <= next) return false;
  elapsed = 0;
  return true;
}

void ShoveGame::start(int crowd_size) {
  view = HallView{};
  shake = CameraShake{};
  card = OptionCard{};
  explosions = ExplosionTimer{};
  mode = FREE;
  started = false;
  music_started = false;
  fire_loop_started = false;
  music_level = 0;
  cues_.clear();
  crowd.create(crowd_size);
}

void ShoveGame::on_passive_motion(int px, int py) {
  view.pointer_x = static_cast<float>(px);
  view.pointer_y = static_cast<float>(py);
  if (auto hit = pick_plane(matrices(), view.pointer_x, view.pointer_y)) view.hover_point = *hit;
}

void ShoveGame::on_button(int button, bool down, int px, int py) {
  if (!down && !started) {
    started = true;  // the first release only begins play
    return;
  }
  if (button != BUTTON_LEFT) return;
  const auto hit = pick_plane(matrices(), static_cast<float>(px), static_cast<float>(py));
  if (!hit) return;
  if (!down) {
    std::printf("X:%f Y:%f Z:%f \n", hit->x, hit->y, hit->z);
    std::fflush(stdout);
    if (mode == FREE) {
      crowd.choose_person(*hit);
      cues_.push_back({Cue::SAMPLE, SLOT_CRY + random_int(CRY_COUNT)});
    }
  }
  view.hover_point = *hit;
}

void ShoveGame::give_state(PersonState state) {
  if (crowd.chosen) crowd.chosen->state = state;
}

// Back to the whole hall: everyone walks home, the camera flies home, the card swings out. A
// flight still on its way in is called off, so the camera never settles on the person.
void ShoveGame::end_zoom() {
  crowd.send_home();
  crowd.flying_in = false;
  crowd.flying_home = true;
  card.set_state(OptionCard::SWINGING_OUT);
}

void ShoveGame::on_key(unsigned char key) {
  switch (key) {
    case '1':
      if (mode != ZOOMED) return;
      give_state(SINGING);
      if (!music_started) {
        music_started = true;
        cues_.push_back({Cue::MUSIC});
      }
      end_zoom();
      break;
    case '2':
      if (mode != ZOOMED) return;
      give_state(ARMED);
      end_zoom();
      break;
    case '3':
      if (mode != ZOOMED) return;
      give_state(BURNING);
      cues_.push_back({Cue::SAMPLE, SLOT_FIRE_START + random_int(FIRE_START_COUNT)});
      if (!fire_loop_started) {
        fire_loop_started = true;
        cues_.push_back({Cue::SAMPLE, SLOT_FIRE_LOOP});
      }
      end_zoom();
      break;
    case '4':
      end_zoom();
      break;
    default:
      break;
  }
}

void ShoveGame::step(float dt) {
  if (!started) return;
  view.refresh_pointer(shake.offset);
  if (explosions.update(dt)) {
    cues_.push_back({Cue::SAMPLE, SLOT_EXPLOSION + random_int(EXPLOSION_COUNT)});
    shake.start();
    explosions.next = FIRST_EXPLOSION_S + random_int(EXPLOSION_SPREAD_S);
  }
  // People and the camera go in equal legs of at most 50 ms: a long frame (a hidden or stalled
  // window) plays out as the short frames it stands for, so the damping stays stable and a walk
  // stops where it would. A 60 fps frame is one leg.
  const int legs = std::max(1, static_cast<int>(std::ceil(dt / STEP_LEG_MS)));
  const float leg = dt / legs;
  for (int i = 0; i < legs; ++i) {
    crowd.update_people(leg, mode, music_level);
    if (view.fly(crowd, mode, leg)) card.set_state(OptionCard::SWINGING_IN);
  }
  crowd.update_animators(dt);
  card.update(dt * 0.001f);
  shake.update(dt);
}

float music_level_from_peaks(std::uint32_t peaks) {
  if (peaks == 0xFFFFFFFFu) return 0;
  const float left = static_cast<float>(peaks & 0xFFFF);
  const float right = static_cast<float>(peaks >> 16);
  return (left + right) * 0.5f / 32768.0f;
}

ShoveGame& shove_game() {
  static ShoveGame* game = new ShoveGame();
  return *game;
}

uint64_t ShoveGame::state_hash() const {
  StateHash hash;
  for (const Person& p : crowd.people()) {
    hash.add(p.position.x).add(p.position.y).add(p.position.z).add(p.state).add(p.walking);
    hash.add(p.fire_timer).add(p.sing_timer).add(p.column).add(p.row);
  }
  hash.add(view.translation.x).add(view.translation.z).add(mode).add(started).add(music_level);
  return hash.value();
}
