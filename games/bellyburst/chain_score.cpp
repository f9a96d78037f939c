// The chain rule and the money.
#include "chain_score.h"

#include <algorithm>
#include <string>

#include "belly_resources.h"
#include "text.h"

// A chain of 2 maps to CHAIN_SLOT and 13 to CHAIN_SLOT + 11; longer chains stay on the slot for
// 13.
int chain_sound_slot(int n) {
  return belly_files::CHAIN_SLOT - 2 + std::min(n, LONGEST_CHAIN_SOUND);
}

void ChainScore::register_burst(float x, float y, FrameCues& cues) {
  // After a reset or a gap of a second or more, the count restarts at 1 without pay. Example: a
  // third burst within the window pays 450.
  if (chain_count == 0 || chain_timer < CHAIN_WINDOW) {
    ++chain_count;
    if (chain_count >= 2) {
      cues.text(x, y, std::to_string(chain_count) + " chain!");
      money += BURST_MONEY * chain_count;
      cues.sound(chain_sound_slot(chain_count));
    }
  } else {
    chain_count = 1;
  }
  chain_timer = 0.0f;
  best_chain = std::max(best_chain, chain_count);
}

void ChainScore::update(float dt) {
  // The timer only runs while a chain exists, so reset_chain freezes it.
  if (chain_count > 0) chain_timer += dt;
  FloatingTextList::instance()->update_all(dt);
  shown_money += dt * (static_cast<float>(money) - shown_money) * SHOWN_MONEY_RATE;
}
