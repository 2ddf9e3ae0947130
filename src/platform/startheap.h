#pragma once

#include <cstddef>

namespace platform {

// What the window's start takes from the heap, in every product mode and view (about 4.4 MiB of
// small blocks at the first activation).
inline constexpr std::size_t kStartHeapBytes = std::size_t(4) << 20;

// Grows the heap by about bytes at once and has the kernel fill in its pages in one call per piece,
// before the start asks for them block by block: a page fault per 4 KiB page costs several
// microseconds on a virtualised host, some 9 ms of the start. The memory is left free on the heap
// for the start's blocks; a small block after it keeps the allocator from handing it back until
// endStartHeap. The allocator's settings are left alone. Call it first thing, before the program's
// first allocations. Where the kernel cannot fill pages in advance (before 5.14) the heap just grows.
void prepareStartHeap(std::size_t bytes = kStartHeapBytes);

// The start is over: what it left unused of that memory may go back to the system as usual.
void endStartHeap();

} // namespace platform
