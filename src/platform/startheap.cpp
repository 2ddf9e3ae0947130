#include "platform/startheap.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace platform {

namespace {

// Below the allocator's smallest threshold for a mapping of its own, so pieces come from the heap.
constexpr std::size_t kPiece = 64 * 1024;
void* g_keeper = nullptr;

// The whole pages the piece lies on (the kernel takes whole pages only).
void populate(void* piece, std::size_t size, std::uintptr_t page)
{
    const auto address = reinterpret_cast<std::uintptr_t>(piece);
    const std::uintptr_t before = address & (page - 1);
    const std::uintptr_t after = (page - (address + size) % page) % page;
    madvise(static_cast<char*>(piece) - before, before + size + after, MADV_POPULATE_WRITE); // best effort
}

} // namespace

void prepareStartHeap(std::size_t bytes)
{
    if (bytes < kPiece || g_keeper)
        return;
    std::vector<void*> pieces;
    pieces.reserve(bytes / kPiece);
    for (std::size_t i = 0; i < bytes / kPiece; ++i) {
        void* piece = std::malloc(kPiece);
        if (!piece)
            break;
        pieces.push_back(piece);
    }
    // Freed, the pieces join into one free block; were it the top of the heap, the allocator would
    // hand it back to the system at once.
    g_keeper = std::malloc(1);
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    for (void* piece : pieces)
        populate(piece, kPiece, page);
    for (void* piece : pieces)
        std::free(piece);
}

void endStartHeap()
{
    std::free(g_keeper);
    g_keeper = nullptr;
}

} // namespace platform
