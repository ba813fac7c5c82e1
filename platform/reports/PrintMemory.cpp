/*
 * Tunes glibc's allocator under call_once, so later or concurrent calls change nothing; without
 * glibc the body is empty.
 */
#include "PrintMemory.h"

#include <mutex>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Reports {

void keepMemoryBetweenPages()
{
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_TOP_PAD, 64 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    });
#endif
}

} // namespace Reports
