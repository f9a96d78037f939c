// The frame figures every program's frame benchmark reports, side by side in one run: the empty
// frame (clear and swap), the picture floor (one opaque picture over the whole window, the least
// a frame of these games draws) and the program's whole frame, each as the median wall time of a
// frame and the process CPU time of a frame (the software renderer draws on threads of its own).
// The figure to compare across programs and machines is "whole frame / picture floor".
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

#include "game_app.h"

// Enters `run_dir`, then takes the shell's steps for `config` unpaced: opens the window, runs the
// game's start-up (its loading), registers the callbacks, accepts the window size, lets GLUT map
// the window and switches to the play screen. False (with a message) when the folder is missing.
bool open_game_for_frames(const char* run_dir, GameConfig config);

// Runs `one_frame` once per iteration, timing each frame alone; records the median in the
// "median_ms" counter. Every frame ends with glFinish, so the time includes the rendering.
void time_frames(benchmark::State& state, const std::function<void()>& one_frame);

// Registers the empty frame and the picture floor (BM_EmptyFrame, BM_PictureFloor); call once the
// GL window exists.
void register_floor_benchmarks();

// Real play: when the command line names a recording (--replay FILE, taken out of argv here before
// any change of folder), enters `run_dir` and opens the game as its program does (window, start-up
// with the recorded seed, `callbacks`), with no set-up frames of its own, registers the floors and
// BM_ReplayFrame (one iteration per recorded frame, events and time steps as recorded; a
// divergence ends the run with status 3) and returns true; run_frame_figures then reports
// BM_ReplayFrame. False when no recording was given.
bool open_replay_for_frames(int& argc, char** argv, const char* run_dir, GameConfig config,
                            const ShellCallbacks& callbacks = {});

// Runs every registered benchmark with process CPU time, prints the table, then the medians and
// the ratio of `frame_benchmark` to the picture floor and to the empty frame.
int run_frame_figures(int argc, char** argv, const char* frame_benchmark);
