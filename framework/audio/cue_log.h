// The cue log of a session (--cues): a line per frame naming the sounds the program started and
// stopped, with their volumes, and the texts it put up. Entries are taken where the game asks for
// a sound or a text, before any device is involved, so the log is the same with or without a sound
// card and at any speed. Inactive until opened: every call is then a cheap no-op.
#pragma once

#include <cstdint>

namespace cue_log {

// Starts the log; false when the file cannot be created.
bool open(const char* path);
bool active();

// A sound entry: `what` is "play", "stop", "volume" or "music"; `name` the file (or slot) it is
// about; `volume` 0..1 (ignored for "stop").
void sound(const char* what, const char* name, float volume);
void text(const char* shown);

// Writes the frame's line, "<frame>:" followed by its entries separated by " | ", and starts the
// next frame's.
void end_frame(uint32_t frame);

}  // namespace cue_log
