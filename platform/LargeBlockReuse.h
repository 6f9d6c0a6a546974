#pragma once

#include <cstddef>

namespace Platform
{

// Freed blocks of up to kReusedBlockBytes stay with the process for the next allocation instead
// of going back to the system. Entering a location decodes picture after picture into fresh
// pixel arrays of a few megabytes each; handed back to the system at every free, each new array
// is mapped again and every one of its pages faults on its first write, which cost as much as
// decoding them. Kept, the next picture writes into pages already there.
// The cost: freed memory up to kKeptFreeBytes at the top of a heap is not returned to the system
// (it is reused by the next allocations); the process's resident size after a location's pictures
// are dropped stays near its peak instead of falling.
inline constexpr std::size_t kReusedBlockBytes = std::size_t(32) << 20;
inline constexpr std::size_t kKeptFreeBytes = std::size_t(256) << 20;

// Sets the allocator so (once per process is enough; again does no harm). False when the
// allocator in use does not take these settings (a sanitizer's own allocator): nothing changes.
bool KeepLargeFreedBlocks();

// The environment variable that lets whoever starts the program keep the system allocator's own
// settings: "0" leaves them as they are; unset or any other value lets the program set them.
inline constexpr const char kKeepFreedBlocksVariable[] = "PLOX_KEEP_FREED_BLOCKS";
// False when the environment asks to leave the allocator as the system set it.
bool LargeBlockReuseAllowed();

} // namespace Platform
