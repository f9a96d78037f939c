// The tower game's sounds: the bank's slot table (squeaks, win sounds, the music stream) and
// the one call the simulation makes, which a test can listen to.
#pragma once

// Loads the effects and opens the music (needs nothing but the bank; silent when files are missing).
void init_game_sounds();
void start_music();

// Starts the effect in `slot`; a no-op on a bank that was never initialised.
void play_game_sample(int slot);

// Called with every slot passed to play_game_sample (tests count squeaks and win sounds).
using SampleListener = void (*)(int slot);
void set_sample_listener(SampleListener listener);
