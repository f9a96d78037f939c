// How the process keeps the memory it frees. Mesa's software renderer allocates each frame's
// working memory afresh and frees it at the end of the frame; by default the C library hands such
// memory back to the kernel and the next frame pays hundreds of page faults to get it again.
#pragma once

#include <cstddef>

// Freed memory up to this much stays with the process for reuse instead of going back to the
// kernel: above what a frame's working memory needs, so a frame never pays page faults for it,
// yet a bound, so resident memory stays flat.
constexpr std::size_t KEPT_FREED_MEMORY = 64u << 20;

// Makes the allocator keep up to KEPT_FREED_MEMORY of freed memory (glibc's trim threshold) and
// serve blocks up to the largest a frame uses from the heap rather than from fresh mappings.
// Call once at start-up, before the first frame; later calls change nothing.
void keep_freed_memory();

// Frames between two hand-backs of the kept freed memory (about ten seconds of play).
constexpr int KEPT_MEMORY_RELEASE_FRAMES = 600;

// Hands the freed memory the allocator keeps back to the kernel (the free top of the heap and the
// whole free pages inside it). Kept memory otherwise only grows: the renderer's working memory
// lands in a different place of the heap from frame to frame, and every free page it has once
// touched stays resident. Released now and then, it costs the next frame its page faults once.
void release_kept_memory();

// Counts the frames; every KEPT_MEMORY_RELEASE_FRAMES-th call releases the kept memory (true then).
bool release_kept_memory_now_and_then();
