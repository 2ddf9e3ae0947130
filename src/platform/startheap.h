#pragma once

#include <cstddef>

namespace platform {

// What the window's start takes from the heap, in every product mode and view (about 4.4 MiB of
// small blocks at the first activation).
inline constexpr std::size_t kStartHeapBytes = std::size_t(4) << 20;

// Grows the heap by bytes at once and has the kernel fill in its pages in one call, before the
// start asks for them block by block: a page fault per 4 KiB page costs several microseconds on a
// virtualised host, some 9 ms of the start. Call it first thing, before the program's first
// allocations. Where the kernel cannot fill pages in advance (before 5.14) the heap just grows.
void prepareStartHeap(std::size_t bytes = kStartHeapBytes);

// The start is over: blocks are placed and memory handed back as by default again, so that the
// heap kept for the start does not grow the program's peak later. Does nothing without
// prepareStartHeap.
void endStartHeap();

} // namespace platform
