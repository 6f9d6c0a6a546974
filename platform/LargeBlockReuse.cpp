#include "platform/LargeBlockReuse.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace Platform
{

bool KeepLargeFreedBlocks()
{
    // Blocks below the mapping threshold come from the heap; the trim threshold is how much free
    // memory a heap keeps at its top before giving it back. Setting either also stops the
    // allocator from moving the mapping threshold on its own.
    const bool mapped = mallopt(M_MMAP_THRESHOLD, int(kReusedBlockBytes)) == 1;
    const bool trimmed = mallopt(M_TRIM_THRESHOLD, int(kKeptFreeBytes)) == 1;
    return mapped && trimmed;
}

bool LargeBlockReuseAllowed()
{
    const char* value = std::getenv(kKeepFreedBlocksVariable);
    return value == nullptr || std::strcmp(value, "0") != 0;
}

} // namespace Platform
