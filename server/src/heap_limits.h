#pragma once

namespace plenora::server {

// Keeps the memory the server holds near what it uses: the C library's allocator would
// otherwise give each of the many threads an arena of its own and keep what replies freed
// there. Does nothing where the allocator is not glibc's.
class HeapLimits {
public:
    // Before the threads start.
    static void boundArenas();
    // Gives the pages freed since back to the system; cheap when there are none.
    static void returnFreedPages();
};

} // namespace plenora::server
