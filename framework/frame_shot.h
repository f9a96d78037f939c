// A frame's picture as a PNG file (the back buffer read before the swap), and the swap that ends
// a frame of a recorded or replayed session.
#pragma once

// Writes the viewport's pixels of the frame being drawn (RGB, top row first) to `path`; prints one
// line and returns false when the file cannot be written. Needs a current OpenGL context.
bool write_frame_shot(const char* path);

// Ends a frame: writes its picture when the session asks for this frame's (--shot), then swaps; a
// replay's frame that gets no pixels (--shots-only) is not swapped. A picture that cannot be
// written ends the program with EXIT_SHOT_FAILED.
void swap_frame();
