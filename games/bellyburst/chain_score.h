// Money and chains: every burst less than a second after the previous one lengthens the chain and
// pays 150 for each of its links; a click breaks the chain. The HUD shows an eased money figure.
#pragma once

#include "frame_cues.h"

constexpr int START_MONEY = 20000;
constexpr float CHAIN_WINDOW = 1.0f;   // seconds between bursts that still continue a chain
constexpr int BURST_MONEY = 150;       // a disease bubble's burst, and each link of a chain
constexpr float SHOWN_MONEY_RATE = 5.0f;
constexpr int LONGEST_CHAIN_SOUND = 13;  // a chain of 13 and longer plays the last chain sound

class ChainScore {
 public:
  // A burst at (x, y): continues or restarts the chain, pays the chain, and records the chain
  // text and sound.
  void register_burst(float x, float y, FrameCues& cues);
  void add_money(int amount) { money += amount; }
  void reset_chain() { chain_count = 0; }
  // The chain timer, the floating texts, and the shown money easing toward the money.
  void update(float dt);

  float shown_money = 0.0f;
  int money = START_MONEY;
  int best_chain = 0;
  int chain_count = 0;
  float chain_timer = 0.0f;
};

// Sound-bank slot of the chain sound for a chain of n (n >= 2).
int chain_sound_slot(int n);
