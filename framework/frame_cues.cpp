// Playing a step's cues after the step.
#include "frame_cues.h"

#include "text.h"

void play_cues(FrameCues& cues, void (*play_sound)(int slot)) {
  for (int slot : cues.sounds) play_sound(slot);
  for (const FrameCues::Text& t : cues.texts) FloatingTextList::instance()->add(t.x, t.y, "%s", t.text.c_str());
  cues.clear();
}
