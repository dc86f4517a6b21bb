#include "heap.h"

#include <malloc.h>

namespace platform {

void keepFreedMemory()
{
    // Blocks up to 4 MiB come from the heap, not from a mapping of their own
    // made and unmade each time; the heap's top is given back only when more
    // than 16 MiB of it lie free.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
}

} // namespace platform
