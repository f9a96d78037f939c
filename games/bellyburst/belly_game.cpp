// The bubble game's frame order and input hooks.
#include "belly_game.h"

#include <cstdio>

#include "state_hash.h"
#include "text.h"

// Made on first use and never deleted, so every hook reaches the same game until the process ends.
BellyGame& belly_game() {
  static BellyGame* game = new BellyGame();
  return *game;
}

void BellyGame::reset() {
  field.bubbles.items.clear();
  field.selected = nullptr;
  field.clock = 0.0;
  field.accumulator = 0.0f;
  score = ChainScore();
  // The sprites are loaded only once, at start-up; keep their list and texture names across the
  // fresh objects, or a reset would drop them.
  const unsigned burst_sprite = bursts.sprite;
  bursts = BurstList();
  bursts.sprite = burst_sprite;
  const BodySprites body_sprites = body.sprites;
  const unsigned smoke_sprite = body.smoke.sprite, smoke_texture = body.smoke.texture;
  body = BellyCharacter();
  body.sprites = body_sprites;
  body.smoke.sprite = smoke_sprite;
  body.smoke.texture = smoke_texture;
  cues.clear();
  // The floating texts live in a shared list outside the game, so a reset empties it here as well.
  FloatingTextList::instance()->items.clear();
}

void BellyGame::step(float dt) {
  field.step_field(dt);
  bursts.update_all(dt);
  body.update(dt);
  score.update(dt);
}

void BellyGame::on_drag(float x, float y, bool left_held, bool right_only) {
  if (left_held) return;  // the selection stays where it was
  // A drag with the right button alone prints the pointer's world position to the console and
  // leaves the selection as it was.
  if (right_only) {
    std::printf("\nmouse: x: %f, y: %f", x, y);
    std::fflush(stdout);
    return;
  }
  field.selected = field.pick_nearest_bubble(x, y);
}

void BellyGame::on_click(float x, float y, bool left_pressed, bool, bool) {
  if (left_pressed) field.click_pop(x, y);
}

uint64_t BellyGame::state_hash() const {
  StateHash hash;
  // Bubbles are hashed in the field's order, so the same bubbles in another order give another
  // hash.
  for (int i = 0; i < field.count(); ++i) {
    const BellyBubble* b = field.at(i);
    hash.add(b->x).add(b->y).add(b->velocity_x).add(b->velocity_y).add(b->mass).add(b->kind).add(b->special);
  }
  hash.add(score.money).add(score.best_chain).add(field.count());
  return hash.value();
}
