#include "platform/Allocator.h"

#include <malloc.h>

namespace q58 {

void tuneAllocator()
{
    // glibc raises its threshold after the first large free; fixing it keeps
    // every buffer above 128 KiB on its own mapping.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}

} // namespace q58
