#include "platform/startheap.h"

#include <cstdint>
#include <cstdlib>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace platform {

namespace {

// The allocator's own defaults for both thresholds.
constexpr int kDefaultThreshold = 128 * 1024;
bool g_prepared = false;

} // namespace

void prepareStartHeap(std::size_t bytes)
{
    if (bytes == 0 || g_prepared)
        return;
    // Without these the block would be a mapping of its own, and freeing it would hand it back.
    mallopt(M_MMAP_THRESHOLD, int(bytes * 2));
    mallopt(M_TRIM_THRESHOLD, int(bytes * 2));
    g_prepared = true;
    void* block = std::malloc(bytes);
    if (!block)
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE); // best effort
    std::free(block);
}

void endStartHeap()
{
    if (!g_prepared)
        return;
    g_prepared = false;
    mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
    mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
}

} // namespace platform
