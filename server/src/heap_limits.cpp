#include "heap_limits.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plenora::server {

namespace {

#if defined(__GLIBC__)
// A few arenas keep the threads from waiting on one another, more only hold freed memory.
constexpr int arenaCount = 4;
// Bodies of this size and above get pages of their own, given back as soon as they are freed
// (glibc would otherwise raise its threshold after each big free, and keep the next in an arena).
constexpr int ownPagesFrom = 1024 * 1024;
// Freed memory at the top of an arena stays there up to this much, instead of going back to
// the system after every reply of a few hundred kilobytes and faulting in again for the
// next; returnFreedPages() gives it back once the load is over.
constexpr int keptOnFree = 32 * 1024 * 1024;
#endif

} // namespace

void HeapLimits::boundArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, arenaCount);
    mallopt(M_MMAP_THRESHOLD, ownPagesFrom);
    mallopt(M_TRIM_THRESHOLD, keptOnFree);
#endif
}

void HeapLimits::returnFreedPages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace plenora::server
