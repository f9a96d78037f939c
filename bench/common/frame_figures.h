// The figures every program's frame benchmark reports, each case in a fresh process of its own so
// that no case changes what another measures (a freed buffer moves the allocator's thresholds for
// whatever runs next), over several rounds in alternating order, as the median and the spread:
//   - whole play frame / picture floor, by process CPU per frame (the software renderer draws on
//     threads of its own); the picture floor is one opaque picture over the whole window, the
//     least a frame of these games draws;
//   - the still screen (the title, as the program runs it, paced) in % of a core;
//   - start-up to the first frame / a minimal GLUT program that opens the same window and swaps
//     once (bench/common/minimal_window.cpp), by wall time and by CPU.
// Run with no arguments under a display, e.g.
//   Xvfb :90 -screen 0 1280x1024x24 -nolisten tcp &  DISPLAY=:90 build/bench/primordia/primordia_frame_bench
// Options: --figure_rounds=N (default 5); --figure_cases=a,b runs only those of start_up,
// minimal, floor, play and still; --figure_versus=PATH runs the same cases of another
// build of the benchmark beside this one, alternating, and prints both with the ratios of this
// one to it; --figure_picture=FILE.png writes one play frame from a fixed seed (to compare two
// builds' pictures); any --benchmark_... option runs Google Benchmark in this one process instead.
// --replay FILE makes the play case a recorded session of the program (tests/data/recordings/):
// its process starts the program as it starts for a replay (the recording's seed), then times
// every recorded frame from the first, each as the display callback runs it (the frame's recorded
// events and time step), and ends with the replay's final state check; a recording that diverges
// fails the case. --fast is taken and changes nothing (the frames are timed back to back anyway).
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "game_app.h"

// What a program hands to the figures.
struct FigureProgram {
  int window_width = 0, window_height = 0;  // the window the program opens
  // Opens the window and runs the program's start-up with its own callbacks registered (paced as
  // the program runs), leaving it on its first screen. False (with a message) on failure.
  std::function<bool()> start;
  // Draws one frame through the program's display callback (start-up's first frame).
  std::function<void()> display;
  // The loading a program leaves for after its first frame (the cases past start-up need the
  // whole program); none by default.
  std::function<void()> finish_start = [] {};
  // Brings the started program into the play state the play frame benchmark times.
  std::function<void()> prepare_play;
  std::function<void()> play_frame;  // one whole play frame, as the play benchmark times it
  const char* play_benchmark = "BM_PlayFrame";  // the registered benchmark of a whole play frame
  // For --replay: the name the program's recordings carry, and one display callback inside the
  // session's frame protocol (the next recorded frame). A program without it takes no recording.
  const char* program = "";
  std::function<void()> replay_frame;
};

// Enters `run_dir`, then takes the shell's steps for `config`: opens the window, runs the game's
// start-up (its loading), registers the callbacks (the shell's, or those `callbacks` names) and
// accepts the window size. False (with a message) when the folder is missing.
bool open_game_for_frames(const char* run_dir, const GameConfig& config, const ShellCallbacks& callbacks = {});

// The program of a game on the shell: opens `config`'s window from `run_dir` with the shell's
// callbacks (or those `callbacks` names) and draws its first frame with their display. The caller
// adds prepare_play and play_frame; the replay of its recordings comes with the shell.
FigureProgram shell_program(const char* run_dir, const GameConfig& config, const ShellCallbacks& callbacks = {});

// Lets GLUT map the window (a few passes of its event loop).
void map_window();

// Runs `one_frame` once per iteration, timing each frame alone; records the median in the
// "median_ms" counter and the page faults per frame in "faults". Every frame ends with glFinish,
// so the time includes the rendering.
void time_frames(benchmark::State& state, const std::function<void()>& one_frame);

// Runs the figures for `program` (see the top of this file); returns main's exit status.
int run_frame_figures(int argc, char** argv, const FigureProgram& program);
